// The discovery thread reports arrivals and removals within 100 ms, woken by the monitors or, where
// they are refused, by its 100 ms passes.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "link/discovery.h"
#include "link/hid_nodes.h"
#include "platform/debug.h"
#include "platform/tick.h"
#include "tests/support/temp_dir.h"
#include "tools/virtual/virtual_server.h"

namespace {
constexpr int kReportLimitMs = 100;
// A timed pass comes a cycle after the last one ended: a change that comes just after a listing is
// seen a cycle, a pass and the scheduler's delays later, which on a loaded machine can pass 100 ms.
constexpr int kTimedLimitMs = 2 * kDiscoveryCycleMs;
constexpr size_t kHeadsetSlot = 10;

// Keeps the time each arrival or removal came.
class TimedTarget : public IMessageTarget {
public:
    bool PostMessage(uint32_t, WPARAM, LPARAM) override { return true; }
    LRESULT SendMessage(uint32_t msg, WPARAM slot, LPARAM) override {
        std::lock_guard lock(m_mutex);
        m_seen.push_back({msg, slot, GetTickCount64()});
        m_changed.notify_all();
        return 0;
    }
    // When the count-th message msg for slot came (counting from 1); 0 when it has not within 2 s.
    uint64_t WaitFor(uint32_t msg, WPARAM slot, size_t count) {
        std::unique_lock lock(m_mutex);
        uint64_t at = 0;
        m_changed.wait_for(lock, std::chrono::seconds(2), [&] {
            size_t n = 0;
            for (const Seen& s : m_seen) {
                if (s.msg == msg && s.slot == slot && ++n == count) {
                    at = s.tick;
                    return true;
                }
            }
            return false;
        });
        return at;
    }

private:
    struct Seen {
        uint32_t msg;
        WPARAM slot;
        uint64_t tick;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Seen> m_seen;
};

struct WakeCase {
    const char* name;
    DiscoveryWake wake;
    int limitMs;
    size_t fallbackLines;  // "looking for devices every 100 ms"
};

class DiscoveryThreadTest : public ::testing::TestWithParam<WakeCase> {
protected:
    void SetUp() override { SetHidSysfsRoot(m_sysfs.Str()); }
    void TearDown() override {
        m_discovery.Stop();
        m_server.reset();
        SetHidSysfsRoot("");
    }

    void Serve(const std::string& dir, std::initializer_list<const char*> words) {
        m_server = std::make_unique<CVirtualServer>(CVirtualServer::Options{dir, "", 0});
        for (const char* w : words)
            ASSERT_TRUE(m_server->Add(w)) << w;
        std::string error;
        ASSERT_TRUE(m_server->Start(&error)) << error;
    }

    // How long msg for the headset's slot (its count-th) took to come after start.
    int Latency(uint32_t msg, size_t count, uint64_t start) {
        const uint64_t at = m_target.WaitFor(msg, kHeadsetSlot, count);
        return at == 0 ? 10000 : static_cast<int>(at - start);
    }

    CDebugCapture m_capture;
    TempDir m_dir;
    TempDir m_sysfs;
    std::unique_ptr<CVirtualServer> m_server;
    CSlotList m_slots;
    TimedTarget m_target;
    CDiscovery m_discovery{m_slots, m_target, GetParam().wake};
    CEvent m_stop{true, false};
};
}  // namespace

TEST_P(DiscoveryThreadTest, ArrivalsAndRemovalsAreReportedWithinTheLimit) {
    const std::string dir = m_dir.Str() + "/virtual";
    setenv("PX300_VIRTUAL_DIR", dir.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Serve(dir, {"keyboard", "headset"}));
    ASSERT_TRUE(m_discovery.Start(m_stop));
    ASSERT_NE(m_target.WaitFor(WM_DEVICE_ARRIVED, kHeadsetSlot, 1), 0u);
    for (size_t cycle = 1; cycle <= 5; ++cycle) {
        SCOPED_TRACE(cycle);
        uint64_t start = GetTickCount64();
        m_server->Control("unplug headset");
        EXPECT_LE(Latency(WM_DEVICE_REMOVED, cycle, start), GetParam().limitMs);
        SleepMs(static_cast<uint32_t>(7 * cycle));  // lands at another point of a timed cycle each time
        start = GetTickCount64();
        m_server->Control("plug headset");
        EXPECT_LE(Latency(WM_DEVICE_ARRIVED, cycle + 1, start), GetParam().limitMs);
    }
    EXPECT_EQ(m_capture.Count(L"looking for devices every 100 ms"), GetParam().fallbackLines);
    EXPECT_TRUE(m_discovery.Stop(1000));
}

TEST_P(DiscoveryThreadTest, AFolderMadeAfterTheStartIsWatchedForDevices) {
    const std::string dir = m_dir.Str() + "/not/yet/virtual";
    setenv("PX300_VIRTUAL_DIR", dir.c_str(), 1);
    ASSERT_TRUE(m_discovery.Start(m_stop));
    SleepMs(50);
    const uint64_t start = GetTickCount64();
    ASSERT_NO_FATAL_FAILURE(Serve(dir, {"headset"}));  // makes the folders, then plugs
    EXPECT_LE(Latency(WM_DEVICE_ARRIVED, 1, start), GetParam().limitMs);
    m_server.reset();  // unplugs
    ASSERT_NE(m_target.WaitFor(WM_DEVICE_REMOVED, kHeadsetSlot, 1), 0u);
    std::filesystem::remove_all(m_dir.Path() / "not");
    std::filesystem::create_directories(dir);  // the folder again, awaited from its ancestors
    const uint64_t again = GetTickCount64();
    ASSERT_NO_FATAL_FAILURE(Serve(dir, {"headset"}));
    EXPECT_LE(Latency(WM_DEVICE_ARRIVED, 2, again), GetParam().limitMs);
}

TEST_P(DiscoveryThreadTest, OnlyTheTimedPassesLookWhileNothingChanges) {
    const std::string dir = m_dir.Str() + "/virtual";
    setenv("PX300_VIRTUAL_DIR", dir.c_str(), 1);
    ASSERT_NO_FATAL_FAILURE(Serve(dir, {"headset"}));
    ASSERT_TRUE(m_discovery.Start(m_stop));
    ASSERT_NE(m_target.WaitFor(WM_DEVICE_ARRIVED, kHeadsetSlot, 1), 0u);
    const uint64_t scans = m_discovery.ScanCount();
    SleepMs(500);
    if (GetParam().wake == DiscoveryWake::Monitors) {
        EXPECT_EQ(m_discovery.ScanCount(), scans);
    } else {
        EXPECT_GE(m_discovery.ScanCount(), scans + 3);
    }
    const uint64_t stopping = GetTickCount64();
    EXPECT_TRUE(m_discovery.Stop(1000));
    EXPECT_LT(GetTickCount64() - stopping, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Wakes, DiscoveryThreadTest,
                         ::testing::Values(WakeCase{"Monitors", DiscoveryWake::Monitors, kReportLimitMs, 0},
                                           WakeCase{"Timer", DiscoveryWake::Timer, kTimedLimitMs, 1}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) {
                             return std::string(info.param.name);
                         });
