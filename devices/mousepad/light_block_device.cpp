#include "devices/mousepad/light_block_device.h"

#include <algorithm>

#include "devices/device_io.h"
#include "platform/debug.h"

int CZanithLightBlockDevice::LoadProfileState() {
    const int loaded = CZanithKindDevice::LoadProfileState();
    MirrorPadLight(m_mirror, CurrentLightParams());
    return loaded;
}

int CZanithLightBlockDevice::StoreSettings() {
    if (!HasProfile() || !Link().IsOpen()) {
        return 0;
    }
    if (LightModes().empty()) {
        LoadDefaults();
    }
    MirrorPadLight(m_mirror, CurrentLightParams());
    PadBlock block = EncodePadBlock(m_mirror, LightModes());
    PostExchange([this, block](CCommandLink& link) mutable {
        {
            std::lock_guard lock(m_deviceBytesMutex);
            if (m_deviceBytes) {
                KeepDevicePadBytes(block, *m_deviceBytes);
            }
        }
        CCommandSequence run;
        int result = run([&] { return link.BeginTransfer(); });
        if (result == LINK_OK) {
            result = run([&] { return link.WriteSettings(block.data(), kPadBlockSize, 0); });
        }
        const int end = run([&] { return link.EndTransfer(); });
        m_lastWrite = result != LINK_OK ? result : end;
        if (m_lastWrite != LINK_OK) {
            DebugLine(std::wstring(DebugName()) + L": writing the settings failed: " +
                      std::to_wstring(m_lastWrite.load()));
        }
    });
    return 1;
}

std::optional<std::pair<uint8_t, std::array<uint8_t, kPadReadSize>>> CZanithLightBlockDevice::ReadBlock(
    CCommandLink& link) {
    CCommandSequence run;
    uint8_t profile = 0;
    std::array<uint8_t, kPadReadSize> read{};
    int result = run([&] { return link.ReadSettings(&profile, 1, 0); });
    if (result == LINK_OK) {
        result = run([&] {
            return link.ReadSettings(read.data(), kPadReadSize,
                                     static_cast<uint16_t>(profile * kPadReadStride));
        });
    }
    if (result != LINK_OK) {
        DebugLine(std::wstring(DebugName()) + L": reading the settings failed: " + std::to_wstring(result));
        return std::nullopt;
    }
    PadBlock block{};
    std::copy(read.begin(), read.begin() + kPadBlockSize, block.begin());
    std::lock_guard lock(m_deviceBytesMutex);
    m_deviceBytes = block;
    return std::make_pair(profile, read);
}

void CZanithLightBlockDevice::ReadAllFromDevice() {
    LoadProfiles();
    ShowSettings();
    FirstContact([this](CCommandLink& link, CCommandSequence&) { ReadBlock(link); });
}

void CZanithLightBlockDevice::RefreshFromDevice() {
    PostExchange([this](CCommandLink& link) {
        const auto read = ReadBlock(link);
        if (!read) {
            return;
        }
        if (IDeviceHost* host = Host()) {
            host->PostToUi([this, read] { TakeReadBack(read->first, read->second); });
        }
    });
}

void CZanithLightBlockDevice::TakeReadBack(uint8_t onBoardProfile,
                                           const std::array<uint8_t, kPadReadSize>& read) {
    if (LightModes().empty()) {
        LoadDefaults();
    }
    const PadBlock known = m_mirror;
    m_mirror = DecodePadBlock(read.data(), LightModes());
    // A device that holds what the profile says leaves the profile file and the effect alone.
    if (HasProfile() && m_mirror != known) {
        SetLightRecord(LightOfPadMirror(m_mirror, CurrentLightParams()));
        SaveProfile();
        ShowSettings();
    }
    if (IDeviceHost* host = Host()) {
        host->SendToMain(kDeviceProfileMessage, onBoardProfile, 0);
    }
}

// --- renderers ---

void CZanithLightBlockDevice::RenderWave() {
    RenderPadWave(CurrentLightParams(), WaveShape(), m_wavePosition, m_renderBuffer);
}

std::vector<uint8_t> CZanithLightBlockDevice::CometLevels(int count, int markCount,
                                                          const std::function<void()>& rotate) {
    const int mode = CurrentLightParams().mode;
    if (m_cometFrames++ % 2 == 0) {
        MarkKeySlots(markCount);
        rotate();
    }
    std::vector<uint8_t> levels(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        KeyEffectStep(i, mode);
        levels[static_cast<size_t>(i)] = KeyValue(i);
    }
    return levels;
}

void CZanithLightBlockDevice::RenderColumnComet() {
    constexpr int kColumnFlags = 8;
    const LightInfoRecord light = CurrentLightParams();
    // The column comet runs against the light direction over the first flags only.
    const std::vector<uint8_t> levels = CometLevels(
        kPadColumns, kPadColumns, [this, &light] { RotateRingPart(kColumnFlags, light.direction == 0); });
    RenderPadComet(light, PadCometGroups::Columns, levels, m_cometColour, m_renderBuffer);
}

void CZanithLightBlockDevice::RenderLedEffect() {
    const LightInfoRecord light = CurrentLightParams();
    const int leds = static_cast<int>(m_renderBuffer.size());
    const std::vector<uint8_t> levels =
        CometLevels(leds, leds, [this, &light] { RotateRing(light.direction != 0); });
    RenderPadComet(light, PadCometGroups::Leds, levels, m_cometColour, m_renderBuffer);
}
