#pragma once
// The headset card's mixer controls behind the properties that have one: the microphone's capture
// volume and switch, and its playback volume and switch (monitoring).
#include <memory>
#include <optional>
#include <string>

#include "SDK/osconf/property_table.h"

struct _snd_mixer;
struct _snd_mixer_elem;

class CAlsaMixer {
public:
    // The mixer of an ALSA ctl device ("hw:1", or a name of the ALSA configuration); nullptr when it
    // cannot be opened or loaded.
    static std::unique_ptr<CAlsaMixer> Open(const std::string& controlName);
    ~CAlsaMixer();
    CAlsaMixer(const CAlsaMixer&) = delete;
    CAlsaMixer& operator=(const CAlsaMixer&) = delete;

    // Whether the card has the control of that role (a switch role needs a switch, a volume role a
    // volume).
    bool Has(MixerRole role) const;

    // Volumes as a share 0–1 of the control's range, on one channel (0 = first) or all (-1). A read of
    // all channels gives the first. Nullopt / false when the control or the channel is missing (any
    // other negative channel included) or ALSA refuses.
    std::optional<double> ReadVolume(MixerRole role, int channel) const;
    bool WriteVolume(MixerRole role, int channel, double share);
    // The highest raw value of the volume control.
    std::optional<long> MaxVolume(MixerRole role) const;

    // Mute is the switch turned off; written on all channels.
    std::optional<bool> ReadMute(MixerRole role) const;
    bool WriteMute(MixerRole role, bool mute);

private:
    explicit CAlsaMixer(_snd_mixer* mixer);
    _snd_mixer_elem* Element(MixerRole role) const;

    _snd_mixer* m_mixer;
    _snd_mixer_elem* m_capture = nullptr;  // the microphone's capture controls
    _snd_mixer_elem* m_monitor = nullptr;  // the microphone's playback controls
};
