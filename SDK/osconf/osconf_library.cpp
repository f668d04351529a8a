/*
 * Implements the headset configuration library: Init loads the value file, CreateDeviceList
 * decides whether a playback and a recording endpoint exist, and PropertyControl looks a property
 * up, checks that the record matches a listed endpoint on the property's side, then reads or
 * writes it. Properties with a mixer role go to the card's mixer, opened anew for each call;
 * values without a role, and all values in simulation or when the card lacks the control, live in
 * the value store. Init must succeed and CreateDeviceList must run before any endpoint is listed
 * or any property answers.
 */
#include "SDK/osconf/osconf_library.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "SDK/osconf/alsa_mixer.h"
#include "SDK/osconf/card_lookup.h"
#include "platform/debug.h"
#include "platform/text.h"

namespace {
constexpr uint32_t kRenderId = 0x16300001;
constexpr uint32_t kCaptureId = 0x16300002;
constexpr int32_t kRenderType = 1;
constexpr int32_t kCaptureType = 2;
constexpr int32_t kUsable = 1;
// A Presence read in simulation reports this as the monitoring volume's top.
constexpr long kSimulatedMaxVolume = 100;

bool EnvironmentFlag(const char* name) {
    const char* value = std::getenv(name);
    // Only the exact text "1" turns a flag on; "true" or "yes" leave it off.
    return value != nullptr && std::string_view(value) == "1";
}

// Writes ASCII text as wide text with its NUL; false when it does not fit the caller's buffer.
bool PutText(std::string_view ascii, wchar_t* out) {
    // The size plus the NUL must not exceed kOsConfMaxReadChars, so a text of exactly that many
    // characters is refused.
    if (ascii.size() + 1 > kOsConfMaxReadChars) {
        return false;
    }
    for (size_t i = 0; i < ascii.size(); ++i) {
        // Plain widening is enough here because the texts are numbers and the feature list, all
        // ASCII.
        out[i] = wchar_t(ascii[i]);
    }
    out[ascii.size()] = L'\0';
    return true;
}

bool PutNumber(const PropertyInfo& property, double value, wchar_t* out) {
    char text[64];
    // Real and Scalar print as float in the shortest text that reads back to it; the other kinds
    // are truncated to long, so 2.7 would print as 2.
    const bool real = property.kind == ValueKind::Real || property.kind == ValueKind::Scalar;
    const auto result = real ? std::to_chars(text, text + sizeof text, float(value))
                             : std::to_chars(text, text + sizeof text, long(value));
    return result.ec == std::errc() && PutText(std::string_view(text, size_t(result.ptr - text)), out);
}

// The value a write carries: a 32-bit little-endian integer, or a single-precision real for the real
// kinds; nullopt when it is out of the property's range.
std::optional<double> TakeValue(const PropertyInfo& property, const void* buffer) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    // The bytes are assembled by hand, so the number is read as little-endian on any host and
    // needs no alignment.
    const uint32_t word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
    switch (property.kind) {
    case ValueKind::Integer:
        // The word is taken as signed, so the bytes FF FF FF FF give -1.
        return double(int32_t(word));
    case ValueKind::Switch:
        // Any nonzero word is kept as 1.
        return word != 0 ? 1.0 : 0.0;
    case ValueKind::Real:
    case ValueKind::Scalar: {
        // A non-finite real is refused for both real kinds, and Scalar also needs 0 to 1
        // inclusive: 1.5 gives nullopt, and the write fails with OSCONF_BAD_VALUE.
        const float real = std::bit_cast<float>(word);
        const bool inRange = property.kind == ValueKind::Real || (real >= 0.0f && real <= 1.0f);
        return std::isfinite(real) && inRange ? std::optional(double(real)) : std::nullopt;
    }
    case ValueKind::FeatureList:
    // The read-only kinds carry no write value; PropertyControl already stops them through
    // IsWritable.
    case ValueKind::Presence:
        break;
    }
    return std::nullopt;
}

// The channel an extra buffer carries; -1 (all) without one.
int ChannelOf(void** extra) {
    if (extra == nullptr || *extra == nullptr) {
        return -1;
    }
    int32_t channel = 0;
    // memcpy reads the caller's buffer without needing int32_t alignment; any number is passed on,
    // and the mixer refuses channels it lacks.
    std::memcpy(&channel, *extra, sizeof channel);
    return channel;
}

std::string NameOf(const PropertyInfo& property) {
    // Store keys are the property names in UTF-8.
    return WideToUtf8(property.name);
}
}  // namespace

COsConfLibrary& OsConfLibrary() {
    // A function-local static, built on first use with thread-safe initialization.
    static COsConfLibrary library;
    return library;
}

int32_t COsConfLibrary::Init() {
    std::lock_guard lock(m_lock);
    // The endpoints are dropped first, so a failed or repeated Init lists none until
    // CreateDeviceList runs again.
    m_render.reset();
    m_capture.reset();
    if (EnvironmentFlag("PX300_AUDIO_FAIL_INIT")) {
        m_ready = false;
        return OSCONF_INIT_FAILED;
    }
    // The store is rebuilt on the default path and reloaded, discarding values held only in
    // memory.
    m_store = CValueStore(CValueStore::DefaultPath());
    m_store.Load();
    m_ready = true;
    return OSCONF_OK;
}

int32_t COsConfLibrary::CreateDeviceList() {
    std::lock_guard lock(m_lock);
    if (!m_ready) {
        return OSCONF_NOT_READY;
    }
    m_simulated = EnvironmentFlag("PX300_AUDIO_SIMULATE");
    // Simulation never looks for a card and leaves m_control empty; otherwise an empty name means
    // no headset, and the list is emptied with success rather than an error.
    m_control = m_simulated ? std::string() : HeadsetControlName();
    if (!m_simulated && m_control.empty()) {
        m_render.reset();
        m_capture.reset();
        return OSCONF_OK;
    }
    // Both endpoints are fixed records; when a record comes back, only its id and type are
    // compared.
    m_render = OsConfEndpoint{kRenderId, kRenderType, 0, kUsable};
    m_capture = OsConfEndpoint{kCaptureId, kCaptureType, 0, kUsable};
    DebugLine(Utf8ToWide("osConfLib: headset endpoints on " + (m_simulated ? "the simulation" : m_control)));
    return OSCONF_OK;
}

const std::optional<OsConfEndpoint>& COsConfLibrary::EndpointOfFlow(int32_t flow) const {
    // Only 0 picks playback; both callers have already limited flow to 0 or 1.
    return flow == 0 ? m_render : m_capture;
}

int32_t COsConfLibrary::GetDeviceCount(int32_t flow, uint32_t* count) {
    // Arguments are checked before the lock is taken; the count does not need Init, and before
    // CreateDeviceList it is 0.
    if (count == nullptr || (flow != 0 && flow != 1)) {
        return OSCONF_BAD_ARGUMENT;
    }
    std::lock_guard lock(m_lock);
    *count = EndpointOfFlow(flow) ? 1 : 0;
    return OSCONF_OK;
}

int32_t COsConfLibrary::GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) {
    if (record == nullptr || (flow != 0 && flow != 1)) {
        return OSCONF_BAD_ARGUMENT;
    }
    std::lock_guard lock(m_lock);
    const std::optional<OsConfEndpoint>& endpoint = EndpointOfFlow(flow);
    // Each flow has at most one endpoint, so only index 0 is valid.
    if (!endpoint || index != 0) {
        return OSCONF_UNKNOWN_ENDPOINT;
    }
    *record = *endpoint;
    return OSCONF_OK;
}

bool COsConfLibrary::IsListed(const OsConfEndpoint& endpoint, const PropertyInfo& property) const {
    const auto matches = [&endpoint](const std::optional<OsConfEndpoint>& listed) {
        // The third and state fields of the passed record are ignored.
        return listed && listed->id == endpoint.id && listed->type == endpoint.type;
    };
    // A Both property is listed on either endpoint, a Render one only on playback, a Capture one
    // only on recording.
    const bool render = property.side != EndpointSide::Capture && matches(m_render);
    const bool capture = property.side != EndpointSide::Render && matches(m_capture);
    return render || capture;
}

int32_t COsConfLibrary::PropertyControl(const OsConfEndpoint& endpoint, const wchar_t* name, void** value,
                                        void** extra, int32_t set) {
    // The value pointer and its buffer must exist for reads and writes alike; extra may be null,
    // giving channel -1.
    if (name == nullptr || value == nullptr || *value == nullptr) {
        return OSCONF_BAD_ARGUMENT;
    }
    std::lock_guard lock(m_lock);
    if (!m_ready) {
        return OSCONF_NOT_READY;
    }
    const PropertyInfo* property = FindProperty(name);
    if (property == nullptr) {
        return OSCONF_UNKNOWN_PROPERTY;
    }
    // The name is checked before the endpoint, so a known property on the wrong side gives
    // OSCONF_UNKNOWN_ENDPOINT.
    if (!IsListed(endpoint, *property)) {
        return OSCONF_UNKNOWN_ENDPOINT;
    }
    if (set == 0) {
        return Read(*property, ChannelOf(extra), static_cast<wchar_t*>(*value));
    }
    // Any nonzero set counts as a write.
    return IsWritable(*property) ? Write(*property, ChannelOf(extra), *value) : OSCONF_READ_ONLY;
}

bool COsConfLibrary::OpenMixer(const PropertyInfo& property, std::unique_ptr<CAlsaMixer>& mixer) const {
    // True with a null mixer means the store answers; this covers simulation and every property
    // without a role.
    if (m_simulated || property.role == MixerRole::None) {
        return true;
    }
    // A new mixer is opened for each call, so the card's current controls are seen; it closes when
    // the caller's unique_ptr ends.
    mixer = CAlsaMixer::Open(m_control);
    if (mixer == nullptr) {
        DebugLine(Utf8ToWide("osConfLib: cannot open the mixer of " + m_control));
    }
    return mixer != nullptr;
}

int32_t COsConfLibrary::Read(const PropertyInfo& property, int channel, wchar_t* text) {
    if (property.kind == ValueKind::FeatureList) {
        // Feature word 0 carries the voice-changer bit and the six other words are 0; the text is
        // the same in simulation.
        return PutText(std::to_string(kFeatureVoiceChanger) + ",0,0,0,0,0,0", text) ? OSCONF_OK : OSCONF_BAD_VALUE;
    }
    std::unique_ptr<CAlsaMixer> mixer;
    if (!OpenMixer(property, mixer)) {
        return OSCONF_MIXER_FAILED;
    }
    if (property.kind == ValueKind::Presence) {
        // Simulation reports the fixed maximum; on a card, a missing monitoring volume gives
        // OSCONF_NO_CONTROL.
        const std::optional<long> max = mixer ? mixer->MaxVolume(property.role) : kSimulatedMaxVolume;
        return max && PutText(std::to_string(*max), text) ? OSCONF_OK : OSCONF_NO_CONTROL;
    }
    std::optional<double> number;
    // A card that lacks the control falls back to the store, so the property still answers; a
    // control that exists but cannot be read is an error.
    if (mixer && mixer->Has(property.role)) {
        if (property.kind == ValueKind::Scalar) {
            number = mixer->ReadVolume(property.role, channel);
        } else if (const std::optional<bool> mute = mixer->ReadMute(property.role)) {
            number = *mute ? 1.0 : 0.0;
        }
        if (!number) {
            return OSCONF_MIXER_FAILED;
        }
    } else {
        // A value never written reads as 0.
        number = m_store.Get(NameOf(property)).value_or(0.0);
    }
    return PutNumber(property, *number, text) ? OSCONF_OK : OSCONF_BAD_VALUE;
}

int32_t COsConfLibrary::Write(const PropertyInfo& property, int channel, const void* value) {
    // The value is decoded and range-checked before any mixer is opened.
    const std::optional<double> number = TakeValue(property, value);
    if (!number) {
        return OSCONF_BAD_VALUE;
    }
    std::unique_ptr<CAlsaMixer> mixer;
    if (!OpenMixer(property, mixer)) {
        return OSCONF_MIXER_FAILED;
    }
    if (mixer && mixer->Has(property.role)) {
        // Scalar values go to the volume; for a Switch, any nonzero value mutes.
        const bool written = property.kind == ValueKind::Scalar ? mixer->WriteVolume(property.role, channel, *number)
                                                                : mixer->WriteMute(property.role, *number != 0);
        return written ? OSCONF_OK : OSCONF_MIXER_FAILED;
    }
    // In simulation, without a role, or when the card lacks the control, the value goes to the
    // file; a failed file write also restores the old value in memory.
    return m_store.Set(NameOf(property), *number) ? OSCONF_OK : OSCONF_STORE_FAILED;
}
