#pragma once
// CZanithHS6533Device ("ZanithHS6533Device"): the USB headset on its audio chip; its page is
// "hs6533_device_key_light". Three paths reach the hardware: the audio settings (equaliser,
// microphone, monitoring, voice changer) through the audio library, the light state in the on-board
// 21-byte block the mouse pad has too, and live lights as HID output reports on the wired channel.
//
// Every operation runs on the UI thread (px300ctl's thread when detached). Each audio operation
// changes the page, the settings in memory and the profile as the page's control would; without the
// audio library (null) nothing is sent and what depends on the library's answer keeps the profile's
// values.
#include <memory>
#include <string>
#include <vector>

#include "config/hs6533_profiledata.h"
#include "devices/headset/headset_audio.h"
#include "devices/light_sender.h"
#include "devices/mousepad/light_block_device.h"

class CMagicControlUI;
class CVoice6533ControlUI;

class CZanithHS6533Device final : public CZanithLightBlockDevice {
public:
    static constexpr int kMaxCustomEqs = 20;

    CZanithHS6533Device();
    ~CZanithHS6533Device() override { Shutdown(); }
    std::wstring GetClass() const override { return L"ZanithHS6533Device"; }

    // The audio library the object uses (null: not loaded); set before BindLayout, it must outlive
    // the object.
    void SetAudioLibrary(IAudioLibrary* library);

    // Binds the page, then runs the audio start-up once.
    void BindLayout() override;
    void BindDeviceLayout() override;
    // Loads the profile, reads the audio state, shows the page, reads the light block's own bytes and
    // restarts the light thread.
    void ReadAllFromDevice() override;
    // Also the headset settings, the equaliser values (the custom row when the custom equaliser is
    // chosen, else the preset row) and the custom names.
    int LoadProfiles() override;
    void ShowSettings() override;
    // Reads the library's state into the settings in memory (nothing is saved).
    void ReadAudioState();

    // --- the page's operations (px300ctl calls them too) ---
    void SetVoiceChanger(bool on);
    // Voice 1-4; 0 does nothing.
    void SelectVoice(int voice);
    // Mute or unmute; false (nothing stored) when the library did not take it.
    bool SetMicMuted(bool muted);
    // Level 0-100 (outside is kept within); false (nothing stored) when the library did not take it.
    bool SetMicLevel(int level);
    bool SetMonitorMuted(bool muted);
    bool SetMonitorLevel(int level);
    // Preset 1-12, or 13 for the chosen custom equaliser; others do nothing.
    void SelectEqType(int type);
    // One band (0-9) moved: a preset gives way to the custom equaliser with no entry chosen; only
    // that band is sent and nothing is stored.
    void SetEqBand(int band, int gain);
    // Applies custom entry index (-1 does nothing): its bands are sent and stored as the choice.
    void ApplyCustomEq(int index);
    // Saves the bands shown: under a new name (1), over the chosen entry when the name is empty (1);
    // -1 for an empty name with no entry chosen or when 20 entries exist, 0 for a name that exists
    // already in any letter case (the user is told).
    int SaveCustomEq(const std::wstring& name);
    // Deletes custom entry index (-1 does nothing). The band rows move up with the names, so each
    // entry keeps its own bands; deleting the last one clears the names and shows preset 1.
    void DeleteCustomEq(int index);

    // --- what the object holds ---
    const HeadsetSystemSettings& Settings() const { return m_state.settings; }
    bool MicMuted() const { return m_state.micMuted != 0; }
    bool MonitorMuted() const { return m_state.monitorMuted != 0; }
    // The equaliser values of the choice, and the bands the sliders show (and the headset has).
    const EqBands& EqValues() const { return m_eq; }
    const EqBands& ShownBands() const { return m_shown; }
    const std::vector<std::wstring>& CustomEqNames() const { return m_names; }
    int CustomEqSelection() const { return m_customSelection; }
    const CHeadsetAudio* Audio() const { return m_audio.get(); }

    // The microphone or its monitoring, as the mute and level operations see them.
    struct AudioInput;

protected:
    std::unique_ptr<CBasicProfiledata> MakeProfile() const override { return std::make_unique<CHs6533Profiledata>(); }
    const PadWaveShape& WaveShape() const override { return kHeadsetWaveShape; }
    const wchar_t* DebugName() const override { return L"headset"; }
    // Live lights go out as output reports, not as the protocol's light frame.
    void HandFrame(std::vector<uint8_t> frame) override;
    void OnPageNotify(TNotifyUI& msg) override;

private:
    CHs6533Profiledata* HeadsetProfile();
    // The audio library's start-up, once per object.
    void StartAudio();
    // The settings written into the profile, which is saved.
    void Store();
    void ShowBands(const EqBands& bands);
    bool SetMuted(const AudioInput& input, bool muted);
    bool SetLevel(const AudioInput& input, int level);
    void ChooseCustomEq(int index);
    void TellUser(const std::wstring& text, bool textIsKey);
    int SendLightReports(const std::vector<uint8_t>& frame);

    IAudioLibrary* m_library = nullptr;
    std::unique_ptr<CHeadsetAudio> m_audio;
    bool m_audioStarted = false;
    bool m_endpointsChosen = false;
    HeadsetAudioState m_state;
    EqBands m_eq{};
    EqBands m_shown{};
    std::vector<std::wstring> m_names;
    int m_customSelection = -1;
    CVoice6533ControlUI* m_voicePanel = nullptr;
    CMagicControlUI* m_magicPanel = nullptr;
    CLightFrameSender m_reportSender;
};
