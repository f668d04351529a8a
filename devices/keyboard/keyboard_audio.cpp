#include "devices/keyboard/keyboard_audio.h"

#include <algorithm>

namespace {

constexpr uint8_t kAudioMode = 29;
constexpr uint8_t kAudioBars = 0;
constexpr uint8_t kAudioRipples = 2;
constexpr uint32_t kRippleLoudness = 71;  // loudness total that starts a ripple
constexpr int kAudioRippleKey = 51;       // the key the loudness ripples start from


// The sound display's foreground colour at a colour phase.
Rgb AudioForeground(const AudioLightRecord& display, uint32_t phase) {
    return display.sevenColor != 0 ? kColourWheel[phase % kWheelSize]
                                   : Rgb{display.foreRed, display.foreGreen, display.foreBlue};
}

// A key outside the bars: the foreground while its level is above 9, else the background at full level.
LightEntry AudioKey(const AudioLightRecord& display, const Rgb& fore, uint8_t level, uint8_t b) {
    return level > 9 ? LightEntry{fore[0], fore[1], fore[2], static_cast<uint8_t>(b * level / 256)}
                     : LightEntry{display.backRed, display.backGreen, display.backBlue, b};
}

void StepAudioRipples(const LightInfoRecord& light, KeyboardEffectState& state,
                      std::span<LightEntry> lights) {
    state.audio.spectrum.fill(0);
    MarkRipples(state, light.multiColor != 0);
    MoveRipples(state);
    const uint8_t b = BrightnessLevel(light.brightness);
    for (int k = 0; k < kKeyboardLights; ++k) {
        state.level[k] = FadeLevel(state.level[k], KeyFade::Audio);
        state.phase[k] = static_cast<uint8_t>((state.phase[k] % kWheelSize + 9) % kWheelSize);
        if (static_cast<size_t>(k) < lights.size()) {
            lights[k] = AudioKey(state.audio.display, AudioForeground(state.audio.display, state.phase[k]),
                                 state.level[k], b);
        }
    }
}

}  // namespace

void StepAudioBars(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const std::array<uint32_t, kSpectrumValues> values = state.audio.spectrum;
    state.audio.spectrum.fill(0);
    state.counter = StepCounter(state.counter, kWheelSize, light.direction != 0);
    const AudioLightRecord& display = state.audio.display;
    const uint8_t b = BrightnessLevel(light.brightness);
    for (int c = 0; c < kGridColumns; ++c) {
        const int64_t h = 600 - int64_t{values[c]} * 600 / 2000;
        const int64_t top = (h + 100) * 6 / 600;
        const Rgb fore = AudioForeground(display, state.counter + 10 * (c + 1));
        for (int r = 0; r < kGridRows; ++r) {
            const uint8_t key = kKeyboardGrid[r][c];
            if (key == kNoKey) {
                continue;
            }
            const uint8_t above = r == 0 ? kNoKey : kKeyboardGrid[r - 1][c];
            if (above == kNoKey || state.level[above] < 10) {
                state.level[key] = FadeLevel(state.level[key], KeyFade::Audio);
            }
            LightEntry entry;
            if (r >= top) {
                state.level[key] = 255;
                entry = {fore[0], fore[1], fore[2], static_cast<uint8_t>(b * 255 / 256)};
            } else {
                entry = AudioKey(display, fore, state.level[key], b);
            }
            if (key < lights.size()) {
                lights[key] = entry;
            }
        }
    }
}

void FeedAudioSpectrum(const LightInfoRecord& light, KeyboardEffectState& state,
                       std::span<const uint32_t> values) {
    state.audio.spectrum.fill(0);
    std::copy_n(values.begin(), std::min<size_t>(values.size(), kSpectrumValues),
                state.audio.spectrum.begin());
    if (light.mode != kAudioMode || state.audio.display.audioMode != kAudioRipples) {
        return;
    }
    uint64_t sum = 0;
    for (uint32_t s : state.audio.spectrum) {
        const uint64_t q = uint64_t{s} * 600 / 2000;
        sum += q > 600 ? 500 : 600 - q;
    }
    const uint64_t average = sum / kSpectrumValues;
    state.audio.loudness += static_cast<uint32_t>(25 - average * 25 / 600);
    if (state.audio.loudness >= kRippleLoudness) {
        state.audio.loudness = 0;
        StartRipple(state, kAudioRippleKey);
    }
}

bool StepAudioDisplay(const LightInfoRecord& light, KeyboardEffectState& state,
                      std::span<LightEntry> lights) {
    switch (state.audio.display.audioMode) {
        case kAudioBars:
            StepAudioBars(light, state, lights);
            return true;
        case kAudioRipples:
            StepAudioRipples(light, state, lights);
            return true;
        default:
            return false;
    }
}

void StepAudioFill(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const auto& words = state.audio.colours;
    const LightEntry entry{static_cast<uint8_t>(words[0]), static_cast<uint8_t>(words[1]),
                           static_cast<uint8_t>(words[2]), BrightnessLevel(light.brightness)};
    std::fill(lights.begin(), lights.begin() + std::min<size_t>(lights.size(), kKeyboardLights), entry);
}
