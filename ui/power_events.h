#pragma once
// The system's sleep and wake-up as the power broadcast message of a window: logind's PrepareForSleep
// signal on the system bus becomes message 0x0218 with wParam 4 (suspend) or 18 (resume). Where the
// system bus or logind is missing nothing arrives.
#include <cstdint>
#include <memory>

class CWindowUI;

class CPowerEvents {
public:
    static constexpr uint32_t kWmPowerBroadcast = 0x0218;
    static constexpr uintptr_t kSuspend = 4;
    static constexpr uintptr_t kResume = 18;

    CPowerEvents();
    ~CPowerEvents();
    CPowerEvents(const CPowerEvents&) = delete;
    CPowerEvents& operator=(const CPowerEvents&) = delete;

    // Posts the power messages to window from now on (UI thread); false when logind cannot be heard.
    bool Start(CWindowUI& window);
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
