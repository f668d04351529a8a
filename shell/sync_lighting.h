#pragma once
// The synchronised-lighting thread (worker slot 8): while some device with an open link follows it,
// it computes one colour and brightness of the main window's synchronised effect at the effect's pace
// and writes it into every synchronised device's light array. With no device to drive it sleeps until
// woken (a device joins or leaves, a link opens or closes) or stopped.
#include <functional>
#include <mutex>
#include <vector>

#include "config/profile_records.h"
#include "devices/light_effects.h"
#include "platform/event.h"
#include "platform/worker_thread.h"

class CZanithUSBDevice;

class CSyncLighting {
public:
    // Every device object of the four lists; called on the thread, so it must be thread-safe.
    using DeviceSource = std::function<std::vector<CZanithUSBDevice*>()>;

    CSyncLighting();
    ~CSyncLighting();

    void SetDeviceSource(DeviceSource source);
    // The synchronised effect (0 breathing, 1 static, 2 blink, 3 colour wheel, 4 off) and its state.
    void SetEffect(int effect, const LightInfoRecord& light);
    int Effect() const;
    // Starts the thread on the given stop event (reset first).
    bool Start(CEvent& stopEvent);
    bool Stop(int timeoutMs);
    // Something changed that may start or end the thread's work.
    void Wake() { m_wake.Set(); }
    uint64_t Steps() const { return m_steps.load(); }

private:
    void Run(const ThreadParam& param);
    std::vector<CZanithUSBDevice*> Followers();

    mutable std::mutex m_mutex;
    DeviceSource m_source;
    int m_effect = 0;
    LightInfoRecord m_light{};
    EffectState m_state{};
    CEvent m_wake{false, false};
    std::atomic<uint64_t> m_steps{0};
    CWorkerThread m_thread{L"synchronised lighting"};
};
