/*
 * Wraps one ALSA simple mixer of the headset card and maps each MixerRole to a mixer element and
 * to the capture or playback family of simple-element calls. Open attaches, registers and loads
 * the mixer, and the constructor then walks the elements once to pick the index-0 "Mic" element
 * for capture and for monitoring, falling back to the first capture element. Every public query
 * goes through Element and DirectionOf, so a role chooses both the element and the call table.
 * Volumes are converted between the control's raw range and a 0–1 share, and mute is the inverted
 * switch.
 */
#include "SDK/osconf/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <string_view>

namespace {
// The simple-mixer calls of one direction: a capture role and a playback role differ only in these.
struct Direction {
    // Each member is an ALSA simple-mixer function; the has* calls return nonzero when the control
    // exists, and the others return a negative code on failure, which is what the callers test.
    int (*hasVolume)(snd_mixer_elem_t*);
    int (*hasSwitch)(snd_mixer_elem_t*);
    int (*hasChannel)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t);
    int (*range)(snd_mixer_elem_t*, long*, long*);
    int (*getVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*setVolume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long);
    int (*setVolumeAll)(snd_mixer_elem_t*, long);
    int (*getSwitch)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, int*);
    int (*setSwitchAll)(snd_mixer_elem_t*, int);
};

// kCapture and kPlayback list the same nine calls in member order, so choosing a table switches
// the direction without any other change.
constexpr Direction kCapture{
    snd_mixer_selem_has_capture_volume,    snd_mixer_selem_has_capture_switch,
    snd_mixer_selem_has_capture_channel,   snd_mixer_selem_get_capture_volume_range,
    snd_mixer_selem_get_capture_volume,    snd_mixer_selem_set_capture_volume,
    snd_mixer_selem_set_capture_volume_all, snd_mixer_selem_get_capture_switch,
    snd_mixer_selem_set_capture_switch_all};
constexpr Direction kPlayback{
    snd_mixer_selem_has_playback_volume,    snd_mixer_selem_has_playback_switch,
    snd_mixer_selem_has_playback_channel,   snd_mixer_selem_get_playback_volume_range,
    snd_mixer_selem_get_playback_volume,    snd_mixer_selem_set_playback_volume,
    snd_mixer_selem_set_playback_volume_all, snd_mixer_selem_get_playback_switch,
    snd_mixer_selem_set_playback_switch_all};

// USB audio names the microphone path "Mic" on both sides: its capture controls, and the playback
// controls that mix it into the headphones.
constexpr std::string_view kMicrophone = "Mic";

// Both capture roles use the capture calls; every other role, None included, gets the playback
// table, but None has no element, so Has stops before any call is made.
const Direction& DirectionOf(MixerRole role) {
    return role == MixerRole::CaptureSwitch || role == MixerRole::CaptureVolume ? kCapture : kPlayback;
}

// Volume roles need the volume calls; the two switch roles, and None, count as switch roles here.
bool IsVolumeRole(MixerRole role) {
    return role == MixerRole::CaptureVolume || role == MixerRole::MonitorVolume;
}

// Only an element of exactly that name with index 0 counts, so a second "Mic" element with index 1
// is ignored.
bool IsMicrophone(snd_mixer_elem_t* element) {
    return snd_mixer_selem_get_index(element) == 0 && snd_mixer_selem_get_name(element) == kMicrophone;
}

// A channel number as ALSA takes it; -1 (all) reads the first channel.
std::optional<snd_mixer_selem_channel_id_t> Channel(snd_mixer_elem_t* element, const Direction& side,
                                                    int channel) {
    // -1 is mapped to channel id 0, so a read of all channels reads the first. The range check
    // then rejects any other negative and any number past the last ALSA channel, and hasChannel
    // rejects a channel the element lacks: channel 1 on a mono element gives nullopt.
    const auto id = snd_mixer_selem_channel_id_t(channel < 0 ? 0 : channel);
    if (channel < -1 || channel > SND_MIXER_SCHN_LAST || side.hasChannel(element, id) == 0) {
        return std::nullopt;
    }
    return id;
}
}  // namespace

std::unique_ptr<CAlsaMixer> CAlsaMixer::Open(const std::string& controlName) {
    snd_mixer_t* mixer = nullptr;
    if (controlName.empty() || snd_mixer_open(&mixer, 0) < 0) {
        return nullptr;
    }
    // The steps must succeed in this order: attach the ctl device, register the simple-element
    // layer so the selem calls work, then load the elements the constructor walks. On any failure
    // the handle is closed here, since no object owns it yet.
    if (snd_mixer_attach(mixer, controlName.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    // The constructor is private, so the object is built with new inside Open rather than with
    // make_unique.
    return std::unique_ptr<CAlsaMixer>(new CAlsaMixer(mixer));
}

CAlsaMixer::CAlsaMixer(snd_mixer_t* mixer) : m_mixer(mixer) {
    snd_mixer_elem_t* firstCapture = nullptr;
    // One pass over all elements: firstCapture keeps the first element with any capture control,
    // while a "Mic" element sets the capture and monitor members only for the directions it has,
    // leaving the other member as it was.
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr; e = snd_mixer_elem_next(e)) {
        const bool capture = snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e);
        const bool playback = snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_playback_switch(e);
        if (capture && firstCapture == nullptr) {
            firstCapture = e;
        }
        if (IsMicrophone(e)) {
            m_capture = capture ? e : m_capture;
            m_monitor = playback ? e : m_monitor;
        }
    }
    // A card whose only recording path has another name still records from the headset's microphone.
    if (m_capture == nullptr) {
        m_capture = firstCapture;
    }
}

CAlsaMixer::~CAlsaMixer() {
    // The element pointers belong to this mixer handle and cannot be used after it is closed.
    snd_mixer_close(m_mixer);
}

// Both roles of one direction share a single element; None gives nullptr, which makes every query
// on it fail.
snd_mixer_elem_t* CAlsaMixer::Element(MixerRole role) const {
    switch (role) {
    case MixerRole::CaptureSwitch:
    case MixerRole::CaptureVolume:
        return m_capture;
    case MixerRole::MonitorSwitch:
    case MixerRole::MonitorVolume:
        return m_monitor;
    case MixerRole::None:
        break;
    }
    return nullptr;
}

bool CAlsaMixer::Has(MixerRole role) const {
    snd_mixer_elem_t* element = Element(role);
    if (element == nullptr) {
        return false;
    }
    const Direction& side = DirectionOf(role);
    // An element may carry a volume without a switch or the reverse, so the role decides which
    // capability is checked.
    return (IsVolumeRole(role) ? side.hasVolume(element) : side.hasSwitch(element)) != 0;
}

std::optional<double> CAlsaMixer::ReadVolume(MixerRole role, int channel) const {
    if (!IsVolumeRole(role) || !Has(role)) {
        return std::nullopt;
    }
    snd_mixer_elem_t* element = Element(role);
    const Direction& side = DirectionOf(role);
    const auto id = Channel(element, side, channel);
    long low = 0, high = 0, raw = 0;
    // The channel is resolved first; a missing channel, or a failing range or volume call, gives
    // nullopt.
    if (!id || side.range(element, &low, &high) < 0 || side.getVolume(element, *id, &raw) < 0) {
        return std::nullopt;
    }
    // The raw value is mapped linearly onto 0–1: with range 0–62 and raw 31 the result is 0.5. A
    // range where high is not above low reads as 0.
    return high > low ? double(raw - low) / double(high - low) : 0.0;
}

bool CAlsaMixer::WriteVolume(MixerRole role, int channel, double share) {
    if (!IsVolumeRole(role) || !Has(role)) {
        return false;
    }
    snd_mixer_elem_t* element = Element(role);
    const Direction& side = DirectionOf(role);
    long low = 0, high = 0;
    if (side.range(element, &low, &high) < 0) {
        return false;
    }
    // The share is mapped back into the raw range and rounded: 0.5 on a range 0–31 gives 0 +
    // lround(15.5) = 16. Scalar writes reach this point already limited to 0–1 by TakeValue.
    const long raw = low + std::lround(share * double(high - low));
    // -1 writes every channel in one call without the per-channel check; other numbers go through
    // Channel.
    if (channel == -1) {
        return side.setVolumeAll(element, raw) >= 0;
    }
    const auto id = Channel(element, side, channel);
    return id && side.setVolume(element, *id, raw) >= 0;
}

std::optional<long> CAlsaMixer::MaxVolume(MixerRole role) const {
    long low = 0, high = 0;
    if (!IsVolumeRole(role) || !Has(role) || DirectionOf(role).range(Element(role), &low, &high) < 0) {
        return std::nullopt;
    }
    // Only the top of the range is returned, not its width; the Presence read prints this number.
    return high;
}

std::optional<bool> CAlsaMixer::ReadMute(MixerRole role) const {
    // Mute belongs to the two switch roles only.
    if (IsVolumeRole(role) || !Has(role)) {
        return std::nullopt;
    }
    int on = 0;
    // Only the front-left channel's switch is read, while WriteMute sets every channel.
    if (DirectionOf(role).getSwitch(Element(role), SND_MIXER_SCHN_FRONT_LEFT, &on) < 0) {
        return std::nullopt;
    }
    // A switch that is on lets sound through, so 0 reads as muted.
    return on == 0;
}

bool CAlsaMixer::WriteMute(MixerRole role, bool mute) {
    // Muting writes 0 (switch off) to every channel, unmuting writes 1; a volume role or a missing
    // switch gives false.
    return !IsVolumeRole(role) && Has(role) && DirectionOf(role).setSwitchAll(Element(role), mute ? 0 : 1) >= 0;
}
