#include "shell/sync_lighting.h"

#include <algorithm>

#include "devices/usb_device.h"
#include "platform/debug.h"
#include "platform/tick.h"

namespace {
constexpr int kTickMs = 2;  // a tick: the millisecond counter moved on by more than 1
}

CSyncLighting::CSyncLighting() {
    // Breathing through the colour wheel at a middle pace until the lighting panel chooses.
    m_light.brightness = 4;
    m_light.speed = 2;
    m_light.direction = 1;
    m_light.multiColor = 1;
}

CSyncLighting::~CSyncLighting() {
    m_thread.Stop(1000);
}

void CSyncLighting::SetDeviceSource(DeviceSource source) {
    std::lock_guard lock(m_mutex);
    m_source = std::move(source);
}

void CSyncLighting::SetEffect(int effect, const LightInfoRecord& light) {
    {
        std::lock_guard lock(m_mutex);
        m_effect = effect;
        m_light = light;
    }
    Wake();
}

int CSyncLighting::Effect() const {
    std::lock_guard lock(m_mutex);
    return m_effect;
}

bool CSyncLighting::Start(CEvent& stopEvent) {
    stopEvent.Reset();
    return m_thread.Start([this](const ThreadParam& p) { Run(p); }, this, &stopEvent);
}

bool CSyncLighting::Stop(int timeoutMs) {
    return m_thread.Stop(timeoutMs);
}

std::vector<CZanithUSBDevice*> CSyncLighting::Followers() {
    DeviceSource source;
    {
        std::lock_guard lock(m_mutex);
        source = m_source;
    }
    std::vector<CZanithUSBDevice*> out;
    if (source) {
        for (CZanithUSBDevice* device : source()) {
            if (device->IsSynchronised() && device->Link().IsOpen()) {
                out.push_back(device);
            }
        }
    }
    return out;
}

void CSyncLighting::Run(const ThreadParam& param) {
    while (true) {
        const std::vector<CZanithUSBDevice*> followers = Followers();
        int effect;
        LightInfoRecord light;
        {
            std::lock_guard lock(m_mutex);
            effect = m_effect;
            light = m_light;
        }
        // A speed past the table reads 0 ticks: render on every tick, never spin.
        const int waitMs = followers.empty() ? kWaitInfinite : std::max(1, RenderTicks(light.speed)) * kTickMs;
        const int woken = CEvent::WaitAny({param.stopEvent, &m_wake}, waitMs);
        if (woken == 0) {
            break;
        }
        if (woken == 1 || followers.empty()) {
            continue;
        }
        LightEntry colour;
        {
            std::lock_guard lock(m_mutex);
            colour = StepSyncEffect(effect, light, m_state, GetTickCount64());
        }
        for (CZanithUSBDevice* device : followers) {
            device->WriteLights(std::vector<LightEntry>(static_cast<size_t>(device->LightCount()), colour));
        }
        m_steps.fetch_add(1, std::memory_order_relaxed);
    }
    DebugLine(L"同步灯光线程设定退出");
}
