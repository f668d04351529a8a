#pragma once
// What the mouse pad and the headset share: the light state kept on board in the 21-byte block
// (written from the profile, read back on the device's request), and their renderers for the wave
// and the comets over the pad's seven LED columns.
//
// Threads: the operations run on the UI thread (px300ctl's thread when detached) and post their
// exchanges to the I/O worker; the renderers run on the light thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "config/pad_settings_block.h"
#include "devices/kind_device.h"
#include "devices/mousepad/pad_effects.h"

class CZanithLightBlockDevice : public CZanithKindDevice {
public:
    // First contact: the information block, then the block of the active on-board profile, whose
    // bytes the host does not own (profile index, byte 4, bytes 9-20) are kept for every later write.
    void ReadAllFromDevice() override;
    // Also puts the light state into the block mirror.
    int LoadProfileState() override;
    // Writes the block of on-board profile 0 from the current light state (BeginTransfer,
    // WriteSettings at 0, EndTransfer), with the device's own bytes as last read (zeros when the block
    // was never read). 1 when posted, 0 without a profile or an open link; how the write ended is
    // LastSettingsWrite().
    int StoreSettings() override;
    // Reads the active on-board profile's block back: the mirror takes it, the light state and the
    // profile follow where the device holds another, and the main window hears the on-board profile
    // (message 3328). A failed read changes nothing.
    void RefreshFromDevice() override;
    // LINK_OK or the failing command's code of the last write; LINK_NOT_READY before any.
    int LastSettingsWrite() const { return m_lastWrite.load(); }
    // The block as the device is known to hold it, in the host's numbering (UI thread).
    const PadBlock& Mirror() const { return m_mirror; }

    void RenderWave() override;
    void RenderColumnComet() override;
    void RenderLedEffect() override;

protected:
    // Reads the active on-board profile and its block on the I/O worker; the device's own bytes are
    // kept. Nothing when a read fails.
    std::optional<std::pair<uint8_t, std::array<uint8_t, kPadReadSize>>> ReadBlock(CCommandLink& link);
    // How the wave runs over this kind's LEDs.
    virtual const PadWaveShape& WaveShape() const = 0;
    // The kind's name in debug lines ("pad", "headset").
    virtual const wchar_t* DebugName() const = 0;

private:
    void TakeReadBack(uint8_t onBoardProfile, const std::array<uint8_t, kPadReadSize>& read);
    // The comet operations on the slot levels: every second frame the slots of lit flags light up and
    // the flags move on (rotate); then the first `count` slots age and are returned.
    std::vector<uint8_t> CometLevels(int count, int markCount, const std::function<void()>& rotate);

    PadBlock m_mirror{};  // UI thread
    std::mutex m_deviceBytesMutex;
    std::optional<PadBlock> m_deviceBytes;  // the block as last read (I/O worker)
    std::atomic<int> m_lastWrite{0};
    // The light thread's.
    uint32_t m_wavePosition = 0;
    uint32_t m_cometColour = 0;
    uint32_t m_cometFrames = 0;
};
