/*
 * Drives the headset's audio through CAudioProperties. InitAudio starts the library and, when it
 * reports playback endpoints, runs SelectEndpoints, which fills m_render and m_capture, queries
 * their features and then runs SyncAudioDefaults. Every later read and write goes to one of those
 * two endpoint records, so the start-up must come first; before it, both records are all zero.
 * ReadAudioState turns library values into page settings, and the Write methods turn page values
 * back into library properties.
 */
#include "devices/headset/headset_audio.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {
// The flow numbers passed to GetDeviceCount and GetDeviceById for playback and recording.
constexpr int32_t kPlayback = 0;
constexpr int32_t kRecording = 1;
// The first type with an active playback endpoint wins; later types are tried only when earlier
// ones find none.
constexpr int32_t kPlaybackTypes[] = {1, 12, 7, 4};  // in order of preference
constexpr int32_t kRecordingType = 2;
// A feature reply needs at least this many comma-separated items, since item 6 is the last one
// read.
constexpr size_t kFeatureItems = 7;
constexpr int32_t kSurroundExtra[] = {4, -1, 0};

enum class Side { Render, Capture };
// A property the start-up checks, and its extra buffer.
struct StartupProperty {
    Side side;
    const wchar_t* name;
    AudioExtra extra;
};

// Band 0 gives "EQ_Slider1", band 9 gives "EQ_Slider10".
std::wstring EqSliderName(size_t band) {
    return L"EQ_Slider" + std::to_wstring(band + 1);
}

// A volume read as a level 0-100 (value x 100, truncated); nothing for a value that is no number.
std::optional<int32_t> LevelOf(std::optional<float> value) {
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // 0.456 scales to 45.6 and is cut to 45. 1.5 gives 150, held at 100, and a negative value
    // gives 0.
    const float scaled = *value * 100.0f;
    return static_cast<int32_t>(std::clamp(std::trunc(scaled), 0.0f, 100.0f));
}
}  // namespace

CHeadsetAudio::CHeadsetAudio(IAudioLibrary* library, std::function<void(const std::wstring&)> message)
    : m_properties(library), m_message(std::move(message)) {}

bool CHeadsetAudio::InitAudio() {
    IAudioLibrary* library = m_properties.Library();
    if (library == nullptr) {
        return false;
    }
    // A failed ConfLibInit only shows the message, and the start-up goes on. With no message
    // callback the failure passes silently.
    if (library->ConfLibInit() != 0 && m_message) {
        m_message(L"ConfLibInit called failed!");
    }
    library->CreateDeviceList();
    uint32_t count = 0;
    // No playback endpoint, or a failed count, stops the start-up before any endpoint is chosen,
    // so both records stay zero.
    if (library->GetDeviceCount(kPlayback, &count) != 0 || count == 0) {
        return false;
    }
    SelectEndpoints();
    SyncAudioDefaults();
    return true;
}

// Only called after InitAudio has checked the library, so the library is not tested for null here.
// The first matching index wins, records that fail to read are skipped, and out is untouched when
// nothing matches.
bool CHeadsetAudio::FindEndpoint(int32_t flow, int32_t type, bool anyState, AudioEndpoint& out) {
    IAudioLibrary* library = m_properties.Library();
    uint32_t count = 0;
    if (library->GetDeviceCount(flow, &count) != 0) {
        return false;
    }
    for (uint32_t index = 0; index < count; ++index) {
        OsConfEndpoint record{};
        if (library->GetDeviceById(flow, index, &record) == 0 && record.type == type &&
            (anyState || record.state == 1)) {
            out = AudioEndpoint{record};
            return true;
        }
    }
    return false;
}

void CHeadsetAudio::SelectEndpoints() {
    for (const int32_t type : kPlaybackTypes) {
        if (FindEndpoint(kPlayback, type, false, m_render)) {
            break;
        }
    }
    // Recording takes an endpoint of type 2 in any state. Playback needs state 1.
    FindEndpoint(kRecording, kRecordingType, true, m_capture);
    QueryEndpointFeatures(m_capture);
    QueryEndpointFeatures(m_render);
}

void CHeadsetAudio::QueryEndpointFeatures(AudioEndpoint& endpoint) {
    // An endpoint left unfound has type 0, so no feature query is sent for it.
    if (endpoint.record.type <= 0) {
        return;
    }
    const std::optional<std::wstring> text = m_properties.ReadText(endpoint.record, L"GetSupportFeature", {},
                                                                   kAudioFeatureBufferBytes);
    if (!text) {
        return;
    }
    std::vector<std::wstring> items;
    size_t start = 0;
    // When no comma follows, find returns npos, which is cut to the text's end. start then passes
    // the size and the loop stops. Empty items between adjacent commas are dropped, which shifts
    // the later indices.
    while (start <= text->size()) {
        const size_t comma = std::min(text->find(L',', start), text->size());
        if (comma > start) {
            items.push_back(text->substr(start, comma - start));
        }
        start = comma + 1;
    }
    // With too few items, the features keep their earlier values.
    if (items.size() < kFeatureItems) {
        if (m_message) {
            m_message(L"UpdateAPOAvailable failed!");
        }
        return;
    }
    auto number = [](const std::wstring& item) {
        return static_cast<int32_t>(std::wcstol(item.c_str(), nullptr, 10));
    };
    // "5,0,0,0,9,0,3" gives featureA 5, featureB 9 and featureC 3. An item that is no number gives
    // 0.
    endpoint.featureA = number(items[0]);
    endpoint.featureB = number(items[4]);
    endpoint.featureC = number(items[6]);
}

void CHeadsetAudio::SyncAudioDefaults() {
    std::vector<StartupProperty> properties = {
        {Side::Render, L"VirtualSurroundEffectControl", kSurroundExtra},
        {Side::Capture, L"Enable_ENC_LFX", {}},
        {Side::Capture, L"VolumeControl", kAllChannelsExtra},
        {Side::Render, L"Enable_EQ_GFX", {}},
    };
    // All slider names are built before any c_str is taken. Growing the vector afterwards could
    // move the strings and leave the stored name pointers dangling. The vector lives until the
    // loop below ends.
    std::vector<std::wstring> sliders;
    for (size_t band = 0; band < kEqBandCount; ++band) {
        sliders.push_back(EqSliderName(band));
    }
    for (const std::wstring& slider : sliders) {
        properties.push_back({Side::Render, slider.c_str(), {}});
    }
    const StartupProperty rest[] = {
        {Side::Render, L"Enable_RFX_GFX", {}},
        {Side::Render, L"RFX_ENVIRONMENT", {}},
        {Side::Render, L"RFX_ROOMSIZE", {}},
        {Side::Capture, L"MuteControl", {}},
        {Side::Capture, L"VolumeScalarControl", kAllChannelsExtra},
        {Side::Capture, L"AAVolumeControl", kFirstChannelExtra},
        {Side::Capture, L"AAMuteControl", {}},
        {Side::Capture, L"AAVolumeScalarControl", kFirstChannelExtra},
        {Side::Capture, L"Enable_MAGICVOICE", {}},
        {Side::Capture, L"MagicVoice_Selection", {}},
    };
    properties.insert(properties.end(), std::begin(rest), std::end(rest));
    // A property the driver does not hold yet gets its default; 0 reads the same as an integer or a
    // real, so one write serves both.
    for (const StartupProperty& p : properties) {
        // Each property goes to the endpoint of its side, even one left unfound with a zero
        // record.
        const OsConfEndpoint& endpoint = p.side == Side::Render ? m_render.record : m_capture.record;
        // The read only tests whether the driver holds the property. The write's result is not
        // checked.
        if (!m_properties.ReadText(endpoint, p.name, p.extra)) {
            m_properties.WriteInt(endpoint, p.name, 0, p.extra);
        }
    }
}

void CHeadsetAudio::ReadAudioState(HeadsetAudioState& state) {
    const OsConfEndpoint& capture = m_capture.record;
    HeadsetSystemSettings& s = state.settings;
    if (const auto muted = m_properties.ReadInt(capture, L"MuteControl")) {
        state.micMuted = *muted;
        // The page's option is the inverse of the mute flag: unmuted (0) shows as selected (1).
        s.micInSelect = *muted == 0 ? 1 : 0;
    }
    if (const auto level =
            LevelOf(m_properties.ReadReal(capture, L"VolumeScalarControl", kAllChannelsExtra))) {
        s.micInValue = *level;
    }
    // The monitoring values are read only when the "GetAAMaxVol" read succeeds.
    if (m_properties.ReadText(capture, L"GetAAMaxVol")) {
        if (const auto muted = m_properties.ReadInt(capture, L"AAMuteControl")) {
            state.monitorMuted = *muted;
            s.micMonitorSelect = *muted == 0 ? 1 : 0;
        }
        if (const auto level =
                LevelOf(m_properties.ReadReal(capture, L"AAVolumeScalarControl", kFirstChannelExtra))) {
            s.micMonitorValue = *level;
        }
    }
    if ((m_capture.featureA & kVoiceChangerFeature) != 0) {
        if (const auto on = m_properties.ReadInt(capture, L"Enable_MAGICVOICE")) {
            s.magicEnable = *on;
        }
    }
    // Selections 0-3 become voice types 1-4. Any other value leaves magicType as it was.
    if (const auto voice = m_properties.ReadInt(capture, L"MagicVoice_Selection");
        voice && *voice >= 0 && *voice <= 3) {
        s.magicType = *voice + 1;
    }
}

bool CHeadsetAudio::WriteMicMute(int32_t muted) {
    return m_properties.WriteInt(m_capture.record, L"MuteControl", muted);
}

bool CHeadsetAudio::WriteMicLevel(int32_t level) {
    // Level 75 is sent as 0.75.
    return m_properties.WriteFloat(m_capture.record, L"VolumeScalarControl",
                                   static_cast<float>(level) / 100.0f, kAllChannelsExtra);
}

bool CHeadsetAudio::WriteMonitorMute(int32_t muted) {
    return m_properties.WriteInt(m_capture.record, L"AAMuteControl", muted);
}

bool CHeadsetAudio::WriteMonitorLevel(int32_t level) {
    return m_properties.WriteFloat(m_capture.record, L"AAVolumeScalarControl",
                                   static_cast<float>(level) / 100.0f, kFirstChannelExtra);
}

void CHeadsetAudio::WriteVoiceChanger(bool on) {
    // Neither write's result is checked. The echo is only switched off, never back on.
    m_properties.WriteInt(m_capture.record, L"Enable_MAGICVOICE", on ? 1 : 0);
    if (on) {
        m_properties.WriteInt(m_capture.record, L"Enable_MICECHO", 0);
    }
}

void CHeadsetAudio::WriteVoice(int32_t voice) {
    // Voice 1 is sent as selection 0. No range is checked here.
    m_properties.WriteInt(m_capture.record, L"MagicVoice_Selection", voice - 1);
}

void CHeadsetAudio::WriteEqualiser(const EqBands& bands) {
    // The equaliser is switched on before the bands are sent, and no write's result is checked.
    m_properties.WriteInt(m_render.record, L"Enable_EQ_GFX", 1);
    for (size_t band = 0; band < kEqBandCount; ++band) {
        WriteEqBand(band, bands[band]);
    }
}

void CHeadsetAudio::WriteEqBand(size_t band, int32_t gain) {
    // A band at or beyond kEqBandCount is ignored. The gain goes as an integer.
    if (band < kEqBandCount) {
        m_properties.WriteInt(m_render.record, EqSliderName(band).c_str(), gain);
    }
}
