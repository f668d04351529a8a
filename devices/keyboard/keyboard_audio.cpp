#include "devices/keyboard/keyboard_audio.h"

#include <algorithm>

namespace {

using Spectrum = std::array<uint32_t, kSpectrumValues>;

constexpr uint8_t kAudioMode = 29;
constexpr uint32_t kRippleLoudness = 71;  // loudness total that starts a ripple
constexpr int kAudioRippleKey = 51;       // the key the loudness ripples start from
constexpr uint8_t kVisibleLevel = 10;     // below it a key shows the background
constexpr uint8_t kFiredDrainLevel = 5;   // display 4: a key fades once the key above is below it
constexpr int kBottomRow = kGridRows - 1;
constexpr uint32_t kColumnPhaseStride = 10;
constexpr uint32_t kSplitPhaseStride = 7;
constexpr uint32_t kRingPhaseStride = 9;
constexpr uint32_t kRipplePhaseStride = 9;
constexpr int kSplitLeftColumn = 8;  // display 1: the left bars run from here to column 0
constexpr int kRowBarColumns = 21;   // display 5: columns 21 and 22 only fade
constexpr std::array<int, 6> kGroupSizes = {2, 3, 3, 4, 5, 7};
constexpr uint32_t kGroupDivisor = 3;

enum AudioPattern : uint8_t {
    ColumnBars,
    SplitRows,
    Ripples,
    RingsPattern,
    FiringColumns,
    RowBars,
    EdgeRows
};

// The bar height of a loudness: 600 silent, 0 at 2000, below 0 when louder.
int64_t BarHeight(uint32_t loudness) {
    return 600 - int64_t{loudness} * 600 / 2000;
}

// How many of a bar's cells a loudness lights.
int BarCells(uint32_t loudness, int cells) {
    const int64_t lit = cells - (BarHeight(loudness) + 100) * cells / 600;
    return static_cast<int>(std::clamp<int64_t>(lit, 0, cells));
}

// The frame's spectrum values; the stored ones become zeros.
Spectrum TakeSpectrum(KeyboardEffectState& state) {
    const Spectrum values = state.audio.spectrum;
    state.audio.spectrum.fill(0);
    return values;
}

// The sound display's foreground colour at a colour phase.
Rgb AudioForeground(const AudioLightRecord& display, uint32_t phase) {
    return display.sevenColor != 0 ? kColourWheel[phase % kWheelSize]
                                   : Rgb{display.foreRed, display.foreGreen, display.foreBlue};
}

// A key outside the bars: the foreground while its level is above 9, else the background at full level.
LightEntry AudioKey(const AudioLightRecord& display, const Rgb& fore, uint8_t level, uint8_t b) {
    return level >= kVisibleLevel
               ? LightEntry{fore[0], fore[1], fore[2], static_cast<uint8_t>(b * level / 256)}
               : LightEntry{display.backRed, display.backGreen, display.backBlue, b};
}

// Draws key at a colour phase: in a bar at full level, otherwise by its level.
void DrawAudioKey(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                  uint8_t key, uint32_t phase, bool inBar) {
    if (inBar) {
        state.level[key] = 255;
    }
    if (key < lights.size()) {
        lights[key] = AudioKey(state.audio.display, AudioForeground(state.audio.display, phase),
                               state.level[key], BrightnessLevel(light.brightness));
    }
}

void AdvanceDisplayPhase(const LightInfoRecord& light, KeyboardEffectState& state) {
    state.counter = StepCounter(state.counter, kWheelSize, light.direction != 0);
}

// Displays 0 and 4: a bar per column rising from the bottom row; with once, a column fires its bar only
// when it has not fired since its bottom key last faded below the visible level.
void StepColumnBars(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                    bool once) {
    const Spectrum values = TakeSpectrum(state);
    AdvanceDisplayPhase(light, state);
    const uint8_t drainBelow = once ? kFiredDrainLevel : kVisibleLevel;
    for (int c = 0; c < kGridColumns; ++c) {
        const int top = kGridRows - BarCells(values[c], kGridRows);
        bool fires = true;
        if (once) {
            if (state.level[kKeyboardGrid[kBottomRow][c]] < kVisibleLevel) {
                state.held[c] = false;
            }
            fires = !state.held[c] && top < kGridRows;
            state.held[c] = state.held[c] || fires;
        }
        for (int r = 0; r < kGridRows; ++r) {
            const uint8_t key = kKeyboardGrid[r][c];
            if (key == kNoKey) {
                continue;
            }
            const uint8_t above = r == 0 ? kNoKey : kKeyboardGrid[r - 1][c];
            if (above == kNoKey || state.level[above] < drainBelow) {
                state.level[key] = FadeLevel(state.level[key], KeyFade::Audio);
            }
            DrawAudioKey(light, state, lights, key, state.counter + kColumnPhaseStride * (c + 1),
                         fires && r >= top);
        }
    }
}

// A bar along a grid row: cells columns from first, one column further by step each.
struct RowBar {
    int row;
    int first;
    int step;
    int cells;
    uint32_t loudness;
};

// Displays 1, 5 and 6: bars along the rows; keys outside them fade at every frame.
void StepRowBars(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                 std::span<const RowBar> bars, uint32_t phaseStride) {
    AdvanceDisplayPhase(light, state);
    std::array<std::array<bool, kGridColumns>, kGridRows> inBar{};
    for (const RowBar& bar : bars) {
        const int lit = BarCells(bar.loudness, bar.cells);
        for (int i = 0; i < lit; ++i) {
            inBar[bar.row][bar.first + bar.step * i] = true;
        }
    }
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const uint8_t key = kKeyboardGrid[r][c];
            if (key == kNoKey) {
                continue;
            }
            if (!inBar[r][c]) {
                state.level[key] = FadeLevel(state.level[key], KeyFade::Audio);
            }
            DrawAudioKey(light, state, lights, key, state.counter + phaseStride * (c + 1), inBar[r][c]);
        }
    }
}

void StepSplitRows(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const Spectrum values = TakeSpectrum(state);
    std::array<RowBar, 2 * kGridRows> bars{};
    for (int r = 0; r < kGridRows; ++r) {
        bars[2 * r] = {r, kSplitLeftColumn, -1, kSplitLeftColumn + 1, values[2 * r]};
        bars[2 * r + 1] = {r, kSplitLeftColumn + 1, 1, kGridColumns - kSplitLeftColumn - 1,
                           values[2 * r + 1]};
    }
    StepRowBars(light, state, lights, bars, kSplitPhaseStride);
}

// The first 24 values summed in groups of 2, 3, 3, 4, 5 and 7, each sum divided by 3.
std::array<uint32_t, kGroupSizes.size()> GroupLoudness(const Spectrum& values) {
    std::array<uint32_t, kGroupSizes.size()> groups{};
    size_t next = 0;
    for (size_t g = 0; g < kGroupSizes.size(); ++g) {
        uint64_t sum = 0;
        for (int i = 0; i < kGroupSizes[g]; ++i) {
            sum += values[next++];
        }
        groups[g] = static_cast<uint32_t>(std::min<uint64_t>(sum / kGroupDivisor, UINT32_MAX));
    }
    return groups;
}

// Displays 5 and 6: row r shows group 5 − r, from the left edge, or with fromBothEdges rows 0, 2 and 4
// from the right edge over the whole row.
void StepGroupRows(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                   bool fromBothEdges) {
    const auto groups = GroupLoudness(TakeSpectrum(state));
    std::array<RowBar, kGridRows> bars{};
    for (int r = 0; r < kGridRows; ++r) {
        const uint32_t loudness = groups[kGridRows - 1 - r];
        const bool fromRight = fromBothEdges && r % 2 == 0;
        bars[r] = {r, fromRight ? kGridColumns - 1 : 0, fromRight ? -1 : 1,
                   fromBothEdges ? kGridColumns : kRowBarColumns, loudness};
    }
    StepRowBars(light, state, lights, bars, kColumnPhaseStride);
}

// The ring of each key, or -1.
std::array<int8_t, kKeyboardLights> MakeRingOfKey() {
    std::array<int8_t, kKeyboardLights> ringOf{};
    ringOf.fill(-1);
    const auto rings = KeyboardRings();
    for (size_t g = 0; g < rings.size(); ++g) {
        for (uint8_t key : rings[g]) {
            ringOf[key] = static_cast<int8_t>(g);
        }
    }
    return ringOf;
}

void StepRings(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    static const std::array<int8_t, kKeyboardLights> ringOf = MakeRingOfKey();
    const Spectrum values = TakeSpectrum(state);
    int64_t heights = 0;
    for (uint32_t s : values) {
        heights += BarHeight(s);
    }
    const int64_t a = heights / kSpectrumValues * 20 / 600;
    const int64_t litRings = std::clamp<int64_t>(20 - a, 0, static_cast<int64_t>(KeyboardRings().size()));
    state.counter = static_cast<uint32_t>((state.counter + std::clamp<int64_t>(a, 0, 20)) % kWheelSize);
    for (const auto& row : kKeyboardGrid) {
        for (uint8_t key : row) {
            if (key == kNoKey) {
                continue;
            }
            const int ring = ringOf[key];
            const bool lit = ring >= 0 && ring < litRings;
            if (!lit) {
                state.level[key] = FadeLevel(state.level[key], KeyFade::Key);
            }
            DrawAudioKey(light, state, lights, key, state.counter + kRingPhaseStride * std::max(ring, 0),
                         lit);
        }
    }
}

void StepAudioRipples(const LightInfoRecord& light, KeyboardEffectState& state,
                      std::span<LightEntry> lights) {
    TakeSpectrum(state);
    MarkRipples(state, light.multiColor != 0);
    MoveRipples(state);
    for (int k = 0; k < kKeyboardLights; ++k) {
        state.level[k] = FadeLevel(state.level[k], KeyFade::Audio);
        state.phase[k] =
            static_cast<uint8_t>((state.phase[k] % kWheelSize + kRipplePhaseStride) % kWheelSize);
        DrawAudioKey(light, state, lights, static_cast<uint8_t>(k), state.phase[k], false);
    }
}

}  // namespace

void FeedAudioSpectrum(const LightInfoRecord& light, KeyboardEffectState& state,
                       std::span<const uint32_t> values) {
    state.audio.spectrum.fill(0);
    std::copy_n(values.begin(), std::min<size_t>(values.size(), kSpectrumValues),
                state.audio.spectrum.begin());
    if (light.mode != kAudioMode || state.audio.display.audioMode != Ripples) {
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
        case ColumnBars:
            StepColumnBars(light, state, lights, false);
            return true;
        case SplitRows:
            StepSplitRows(light, state, lights);
            return true;
        case Ripples:
            StepAudioRipples(light, state, lights);
            return true;
        case RingsPattern:
            StepRings(light, state, lights);
            return true;
        case FiringColumns:
            StepColumnBars(light, state, lights, true);
            return true;
        case RowBars:
            StepGroupRows(light, state, lights, false);
            return true;
        case EdgeRows:
            StepGroupRows(light, state, lights, true);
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
