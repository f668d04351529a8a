#pragma once
// The headset's audio settings through the audio library: the start-up (initialise the library, pick
// the playback and recording endpoints, query their features, put defaults where the driver has
// none), reading the microphone, monitoring and voice-changer state, and the writes of the page's
// operations. Nothing here touches the profile or the page.
//
// UI thread only. With no library (not loaded) every operation does nothing and every read and
// write fails, so the caller keeps what it has.
#include <cstdint>
#include <functional>
#include <string>

#include "config/profile_records.h"
#include "devices/headset/audio_properties.h"

// An endpoint the library reported, with the features read for it (all zero until found).
struct AudioEndpoint {
    OsConfEndpoint record{};
    int32_t featureA = 0;
    int32_t featureB = 0;
    int32_t featureC = 0;
};

// What reading the audio state changes: the headset settings and the two mute flags (1 = muted).
struct HeadsetAudioState {
    HeadsetSystemSettings settings;
    int32_t micMuted = 0;
    int32_t monitorMuted = 0;
};

class CHeadsetAudio {
public:
    // The voice changer's state is readable only when the capture endpoint has this feature.
    static constexpr int32_t kVoiceChangerFeature = 0x20000;

    // message shows a text to the user (the start-up's failure messages); library may be null.
    CHeadsetAudio(IAudioLibrary* library, std::function<void(const std::wstring&)> message);

    bool Loaded() const { return m_properties.Loaded(); }
    // The start-up: ConfLibInit (a failure shows "ConfLibInit called failed!" and the start-up goes
    // on), CreateDeviceList, then, when the library reports playback endpoints, the endpoint choice,
    // their features and the defaults. True when endpoints were chosen (the state can be read).
    bool InitAudio();
    // Reads the state into `state`; each field changes only when its read succeeds.
    void ReadAudioState(HeadsetAudioState& state);

    const AudioEndpoint& Render() const { return m_render; }
    const AudioEndpoint& Capture() const { return m_capture; }

    // Writes of the page's operations; true when the library took the value.
    bool WriteMicMute(int32_t muted);
    bool WriteMicLevel(int32_t level);  // level 0-100, sent as level / 100
    bool WriteMonitorMute(int32_t muted);
    bool WriteMonitorLevel(int32_t level);
    // Voice changer on or off; switching it on also switches the microphone echo off.
    void WriteVoiceChanger(bool on);
    // Voice n (1-4) as the library's selection n - 1.
    void WriteVoice(int32_t voice);
    // Switches the equaliser on and sends the ten bands.
    void WriteEqualiser(const EqBands& bands);
    // One band (0-9) of the equaliser.
    void WriteEqBand(size_t band, int32_t gain);

private:
    void SelectEndpoints();
    void QueryEndpointFeatures(AudioEndpoint& endpoint);
    void SyncAudioDefaults();
    // The first endpoint of the flow of a type (and state 1 unless anyState); false when none is.
    bool FindEndpoint(int32_t flow, int32_t type, bool anyState, AudioEndpoint& out);

    CAudioProperties m_properties;
    std::function<void(const std::wstring&)> m_message;
    AudioEndpoint m_render;
    AudioEndpoint m_capture;
};
