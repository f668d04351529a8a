// The command link against px300-virtual's firmware models, on every virtual device that speaks the
// command protocol, on its cable or through its receiver.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "link/command_link.h"
#include "link/hid_path.h"
#include "platform/event.h"
#include "platform/text.h"
#include "platform/tick.h"
#include "tests/support/hex_dump.h"
#include "tests/support/temp_dir.h"
#include "tools/virtual/device_description.h"
#include "tools/virtual/virtual_server.h"

namespace {
// Parameter list: the word of each virtual device with a nonzero command report id, in
// VirtualDevices order; a device whose id is 0 gets no test instance.
std::vector<std::string> CommandDevices() {
    std::vector<std::string> words;
    for (const auto& d : VirtualDevices()) {
        if (d.commandReportId != 0)
            words.push_back(d.word);
    }
    return words;
}

// Each test gets a fresh temporary directory, a server holding only the parameter device, and a
// link opened on that device's command collection before the body runs; an assertion failing in
// SetUp keeps gtest from running the body.
class LinkOnVirtualDevice : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_device = FindVirtualDevice(GetParam());
        ASSERT_NE(m_device, nullptr);
        m_server = std::make_unique<CVirtualServer>(CVirtualServer::Options{m_dir.Str(), "", 0});
        ASSERT_TRUE(m_server->Add(GetParam()));
        ASSERT_TRUE(m_server->Start());
        // The vendor collection is the fourth top-level collection of a keyboard-like interface; the
        // headset's single collection carries the protocol itself and its path names no collection.
        const std::wstring node = Utf8ToWide(m_dir.Str() + "/" + GetParam() + "-if" +
                                             std::to_string(m_device->interfaceNumber) + ".sock");
        const bool single = m_device->interfaceNumber == 3;
        // For the word keyboard-receiver on interface 1 the node is
        // <dir>/keyboard-receiver-if1.sock, the same socket the closing test opens by hand; only
        // an interface-3 device leaves the collection out, any other names collection 4.
        const std::wstring path = FormatInterfacePath(L"virtual", node, m_device->vendor, m_device->product,
                                                      m_device->interfaceNumber,
                                                      single ? std::nullopt : std::optional<uint16_t>(4));
        ASSERT_TRUE(m_link.OpenLink(path, m_device->receiver)) << WideToUtf8(path);
    }

    // Asks the server to dump one named memory area of this device and parses the reply into
    // bytes, so tests check device memory without going through the link.
    std::vector<uint8_t> Dump(const char* area) {
        return ParseDump(m_server->Control("dump " + GetParam() + " " + area));
    }

    // Members are destroyed in reverse order: the link first, then the server, and the temporary
    // directory last.
    TempDir m_dir;
    const VirtualDeviceDescription* m_device = nullptr;
    std::unique_ptr<CVirtualServer> m_server;
    CCommandLink m_link;
};
}  // namespace

TEST_P(LinkOnVirtualDevice, InformationKeyTableAndExtraTableAsStored) {
    uint8_t info[kDeviceInfoSize];
    ASSERT_EQ(m_link.ReadDeviceInfo(info), LINK_OK);
    EXPECT_EQ(std::vector<uint8_t>(info, info + kDeviceInfoSize), m_device->info);
    if (KeyCount(*m_device) == 0) {
        return;  // no keys: no key tables
    }
    // Byte 5 of the information block times three sets the key table size, and the extra table is
    // a third of it: byte 5 equal to 20 gives 60 and 20 bytes.
    ASSERT_TRUE(m_link.SetKeyTableSize(static_cast<uint16_t>(info[5] * 3)));
    std::vector<uint8_t> keys(m_link.KeyTableSize()), extra(m_link.KeyTableSize() / 3);
    ASSERT_EQ(m_link.ReadKeyTable(keys.data()), LINK_OK);
    EXPECT_EQ(keys, Dump("keytable"));
    ASSERT_EQ(m_link.ReadKeyExtraTable(extra.data()), LINK_OK);
    EXPECT_EQ(extra, Dump("extra"));
}

TEST_P(LinkOnVirtualDevice, SettingsTransferRoundTrips) {
    // Each byte is 0xA0 XOR its index (byte 16 is 0xB0), so all 66 bytes differ and a shifted copy
    // cannot match.
    std::vector<uint8_t> block(66);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0xA0 ^ i);
    ASSERT_EQ(m_link.BeginTransfer(), LINK_OK);
    ASSERT_EQ(m_link.WriteSettings(block.data(), block.size(), 128), LINK_OK);
    ASSERT_EQ(m_link.EndTransfer(), LINK_OK);
    std::vector<uint8_t> back(block.size());
    ASSERT_EQ(m_link.ReadSettings(back.data(), back.size(), 128), LINK_OK);
    EXPECT_EQ(back, block);
    const auto memory = Dump("settings");
    // The offset 128 given to WriteSettings puts the block at settings bytes 128 to 193, as 128 +
    // 66 = 194.
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 128, memory.begin() + 194), block);
}

TEST_P(LinkOnVirtualDevice, ImagesLandInDeviceMemory) {
    const struct {
        MemoryArea area;
        const char* name;
        int (CCommandLink::*write)(const uint8_t*, uint32_t);
    } images[] = {{MemoryArea::Shoot, "shoot", &CCommandLink::WriteShootData},
                  {MemoryArea::Macro, "macro", &CCommandLink::WriteMacroData}};
    for (const auto& image : images) {
        // Areas shorter than the 300-byte image, size 0 included, are skipped.
        if (AreaSize(*m_device, image.area) < 300) {
            continue;  // the device has no such memory
        }
        std::vector<uint8_t> bytes(300);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 3 + image.name[0]);
        ASSERT_EQ((m_link.*image.write)(bytes.data(), bytes.size()), LINK_OK) << image.name;
        const auto memory = Dump(image.name);
        EXPECT_EQ(std::vector<uint8_t>(memory.begin(), memory.begin() + 300), bytes) << image.name;
    }
}

TEST_P(LinkOnVirtualDevice, InjectedFaultsMapToResults) {
    const struct {
        const char* fault;
        int result;
    } cases[] = {{"status-ff", LINK_STATUS_FF}, {"status-fe", LINK_STATUS_FE}};
    for (const auto& c : cases) {
        // The trailing 1 goes with the expectation that only the next BeginTransfer fails and the
        // one after it succeeds again.
        m_server->Control("fault " + GetParam() + " " + c.fault + " 1");
        EXPECT_EQ(m_link.BeginTransfer(), c.result) << c.fault;
        EXPECT_EQ(m_link.BeginTransfer(), LINK_OK) << c.fault;
    }
}

TEST_P(LinkOnVirtualDevice, ReceiverReportsAnUnreachableDevice) {
    if (!m_device->receiver) {
        EXPECT_TRUE(m_link.QueryReceiverLink());
        return;
    }
    EXPECT_TRUE(m_link.QueryReceiverLink());
    // Once the device is marked unreachable, the receiver reports the link down and info reads
    // give LINK_DEVICE_ABSENT until it is marked reachable again.
    m_server->Control("reachable " + GetParam() + " no");
    EXPECT_FALSE(m_link.QueryReceiverLink());
    uint8_t info[kDeviceInfoSize];
    EXPECT_EQ(m_link.ReadDeviceInfo(info), LINK_DEVICE_ABSENT);
    m_server->Control("reachable " + GetParam() + " yes");
    EXPECT_EQ(m_link.ReadDeviceInfo(info), LINK_OK);
}

// The name generator turns each '-' into '_', since gtest parameter names hold only letters,
// digits and underscores: keyboard-receiver becomes keyboard_receiver.
INSTANTIATE_TEST_SUITE_P(Devices, LinkOnVirtualDevice, ::testing::ValuesIn(CommandDevices()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

TEST(LinkClosing, CloseDoesNotWaitOutAnExchangeThatWaitsForItsReply) {
    TempDir dir;
    CVirtualServer server(CVirtualServer::Options{dir.Str(), "", 0});
    ASSERT_TRUE(server.Add("keyboard-receiver"));
    ASSERT_TRUE(server.Start());
    const std::wstring node = Utf8ToWide(dir.Str() + "/keyboard-receiver-if1.sock");
    CCommandLink link;
    ASSERT_TRUE(link.OpenLink(FormatInterfacePath(L"virtual", node, 0, 0, 1, 4), true));
    server.Control("fault keyboard-receiver no-reply 10");
    // Through the receiver an unanswered read waits 5 s, twice.
    std::thread exchange([&] { link.BeginTransfer(); });
    // Polls at most 500 times 5 ms, 2.5 s in all, until a read is pending, so CloseLink runs
    // during the wait and not before it.
    for (int i = 0; i < 500 && !link.ReceiverChannel().IsReadPending(); ++i) {
        SleepMs(5);
    }
    ASSERT_TRUE(link.ReceiverChannel().IsReadPending());
    CEvent closed(true, false);
    std::thread closer([&] {
        link.CloseLink();
        closed.Set();
    });
    EXPECT_TRUE(closed.Wait(2500));  // well before the read's 5 s
    closer.join();
    // Joined after the close, so the test ends only once the blocked exchange has returned as
    // well.
    exchange.join();
    EXPECT_FALSE(link.IsOpen());
}
