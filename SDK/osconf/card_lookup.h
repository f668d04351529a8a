#pragma once
// Which ALSA card is the headset: the USB audio chip 0c76:1630.
#include <optional>
#include <string>

// The number N of the first card folder "cardN" below asoundRoot (normally /proc/asound) whose
// "usbid" file names the headset chip; nullopt when there is none.
std::optional<int> FindHeadsetCard(const std::string& asoundRoot);

// The ALSA control device of the headset: the value of PX300_AUDIO_CARD when it is set (any ctl name
// of the ALSA configuration: tests point it at a card without sound hardware), else "hw:N" of the
// card found below /proc/asound; empty when there is no headset.
std::string HeadsetControlName();
