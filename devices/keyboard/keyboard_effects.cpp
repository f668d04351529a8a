#include "devices/keyboard/keyboard_effects.h"

#include "devices/keyboard/keyboard_audio.h"
#include "devices/keyboard/keyboard_scripts.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t N = kNoKey;

constexpr std::array<uint8_t, kGridColumns> kColumnRamp = {
    255, 242, 229, 216, 203, 190, 177, 164, 151, 138, 125, 112, 99, 86, 73, 60, 47, 34, 21, 8, 4, 2, 0};
constexpr std::array<uint8_t, 24> kRowRamp = {255, 242, 229, 216, 203, 190, 177, 164, 151, 138, 125, 112,
                                              99,  86,  80,  75,  68,  61,  55,  48,  34,  22,  10,  0};
constexpr uint32_t kRowRampSteps = 23;
constexpr std::array<uint8_t, 5> kZzccWheel = {174, 25, 70, 95, 174};
constexpr uint8_t kPulseRise[] = {0,   4,   8,   14,  22,  33,  45,  61,  77,  84,  100, 110, 120,
                                  130, 140, 150, 158, 166, 175, 182, 191, 204, 220, 234, 255};
constexpr uint8_t kPulseTail[] = {20, 18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 1};
constexpr uint8_t kHumpFoot[] = {8, 9, 10, 12, 14, 16, 18, 20};

// A fast rise, the falling half of the wave curve, a tail and darkness to the end.
std::array<uint8_t, kWheelSize> MakePulseCurve() {
    std::array<uint8_t, kWheelSize> curve{};
    auto out = std::copy(std::begin(kPulseRise), std::end(kPulseRise), curve.begin());
    out = std::copy(kWaveCurve.begin() + kWaveSteps / 2 + 1, kWaveCurve.end(), out);
    std::copy(std::begin(kPulseTail), std::end(kPulseTail), out);
    return curve;
}

// The wave curve between a rising and a falling foot.
std::array<uint8_t, kHumpSteps> MakeHumpCurve() {
    std::array<uint8_t, kHumpSteps> curve{};
    auto out = std::copy(std::begin(kHumpFoot), std::end(kHumpFoot), curve.begin());
    out = std::copy(kWaveCurve.begin(), kWaveCurve.end(), out);
    std::reverse_copy(std::begin(kHumpFoot), std::end(kHumpFoot), out);
    return curve;
}

// Twelve rings of keys around key 51, innermost first.
const std::vector<std::vector<uint8_t>> kKeyRings = {
    {51},
    {30, 50, 71, 72, 52, 31},
    {8, 29, 49, 70, 91, 92, 93, 73, 53, 32},
    {7, 28, 48, 69, 90, 109, 94, 74, 54, 33, 9, 62},
    {6, 27, 47, 68, 89, 110, 95, 75, 55, 34, 10, 11},
    {5, 26, 46, 67, 88, 108, 111, 112, 56, 35, 12, 125},
    {4, 25, 45, 66, 87, 113, 96, 57, 36, 13},
    {3, 24, 44, 65, 86, 114, 115, 58, 37, 15, 14},
    {2, 23, 43, 64, 85, 107, 97, 76, 59, 38},
    {1, 22, 42, 63, 84, 106, 116, 98, 77, 60, 39, 102},
    {0, 21, 105, 117, 99, 78, 61, 40},
    {118, 119, 41},
};
const Rgb kRingColour = {0, 180, 255};
constexpr uint32_t kRingStride = 2;
constexpr uint8_t kTrailLevel = 254;
constexpr int kRainDrops = 6;
constexpr uint32_t kRainSpan = 111;  // drops fall on snake entries 0-110; those past its end light nothing
constexpr uint8_t kGlowRise = 15;
constexpr uint8_t kAudioMode = 29;
constexpr uint8_t kAudioFill = 30;
constexpr uint8_t kGlowFall = 5;

LightEntry Lit(const Rgb& colour, uint32_t level) {
    return {colour[0], colour[1], colour[2], static_cast<uint8_t>(level)};
}

Rgb FixedColour(const LightInfoRecord& light) {
    return {light.red, light.green, light.blue};
}

// Every light of the keyboard takes entry.
void FillKeys(std::span<LightEntry> lights, const LightEntry& entry) {
    std::fill(lights.begin(), lights.begin() + std::min<size_t>(lights.size(), kKeyboardLights), entry);
}

// Every key of grid cells (column, row) for which pick gives a light.
template <typename Pick>
void DrawGrid(std::span<LightEntry> lights, Pick pick) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const uint8_t key = kKeyboardGrid[row][column];
            if (key < lights.size()) {
                lights[key] = pick(column, row);
            }
        }
    }
}

// Mode 1 and 41: position i of the wave (a column or a row) at counter P.
LightEntry WaveEntry(const LightInfoRecord& light, uint32_t counter, int i) {
    const uint8_t b = BrightnessLevel(light.brightness);
    if (light.multiColor != 0) {
        return Lit(kColourWheel[(counter + 1 + 7 * i) % kWheelSize], b);
    }
    return Lit(FixedColour(light), b * kWaveCurve[(counter + 1 + 7 * i) % kWaveSteps] / 256);
}

void StepWave(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
              bool alongRows) {
    const uint32_t limit = light.multiColor != 0 ? kWheelSize : kWaveSteps;
    state.counter = StepCounter(state.counter, limit, light.direction != 0);
    DrawGrid(lights,
             [&](int column, int row) { return WaveEntry(light, state.counter, alongRows ? row : column); });
}

// Each key in its colour phase (multi-colour) or the fixed colour, at brightness × its level.
void DrawKeyLevel(const LightInfoRecord& light, const KeyboardEffectState& state,
                  std::span<LightEntry> lights, size_t key) {
    if (key < lights.size()) {
        const Rgb colour =
            light.multiColor != 0 ? kColourWheel[state.phase[key] % kWheelSize] : FixedColour(light);
        lights[key] = Lit(colour, BrightnessLevel(light.brightness) * state.level[key] / 256);
    }
}

void DrawKeyLevels(const LightInfoRecord& light, const KeyboardEffectState& state,
                   std::span<LightEntry> lights, std::span<const uint8_t> keys) {
    for (uint8_t key : keys) {
        DrawKeyLevel(light, state, lights, key);
    }
}

// How a ripple mode moves and fades its ripples.
enum class RippleKind : uint8_t { EveryStep, EverySecondStep, Bounced, NoTrail };

// Ripples: mark, move (every step, or every second step), then every key fades (or, without a trail, only
// the front stays lit) and its colour moves on by 7.
void StepRipples(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                 RippleKind kind) {
    if (kind == RippleKind::NoTrail) {
        state.level.fill(0);
    }
    MarkRipples(state, light.multiColor != 0);
    state.counter = kind == RippleKind::EverySecondStep ? (state.counter + 1) % 2 : 0;
    if (state.counter == 0) {
        MoveRipples(state, kind == RippleKind::Bounced);
    }
    for (int k = 0; k < kKeyboardLights; ++k) {
        if (kind != RippleKind::NoTrail) {
            state.level[k] = FadeLevel(state.level[k], KeyFade::General);
        }
        state.phase[k] = static_cast<uint8_t>((state.phase[k] % kWheelSize + 7) % kWheelSize);
    }
    DrawKeyLevels(light, state, lights);
}

// Mode 2: the column wave with a wider colour stride and the pulse curve.
void StepPulseWave(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const uint8_t b = BrightnessLevel(light.brightness);
    const bool multi = light.multiColor != 0;
    state.counter = StepCounter(state.counter, multi ? kWheelSize : kWaveSteps, light.direction != 0);
    DrawGrid(lights, [&](int column, int) {
        if (multi) {
            return Lit(kColourWheel[(state.counter + 22 * column) % kWheelSize], b);
        }
        return Lit(FixedColour(light), b * PulseCurve()[(state.counter + 25 * column) % kWaveSteps] / 256);
    });
}

// Mode 4: the wave along the snake order.
void StepSnakeWave(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const uint8_t b = BrightnessLevel(light.brightness);
    const bool multi = light.multiColor != 0;
    state.counter = StepCounter(state.counter, multi ? kWheelSize : kWaveSteps, light.direction != 0);
    for (uint32_t n = 0; n < kSnakeOrder.size(); ++n) {
        if (kSnakeOrder[n] < lights.size()) {
            lights[kSnakeOrder[n]] =
                multi ? Lit(kColourWheel[(state.counter + 5 * n) % kWheelSize], b)
                      : Lit(FixedColour(light), b * kWaveCurve[(state.counter + 5 * n) % kWaveSteps] / 256);
        }
    }
}

// Modes 15 and 20: each key pulses on its own phase; at the wrap it takes a random colour phase.
void StepKeyPulse(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                  uint32_t stride) {
    for (uint8_t key : kSnakeOrder) {
        const uint32_t next = state.pulse[key] % kWheelSize + stride;
        if (next >= kWheelSize) {
            state.phase[key] = static_cast<uint8_t>(state.random() % kWheelSize);
        }
        state.pulse[key] = static_cast<uint8_t>(next % kWheelSize);
        state.level[key] = PulseCurve()[state.pulse[key]];
    }
    DrawKeyLevels(light, state, lights, kSnakeOrder);
}

// Mode 18: each key runs through the hump curve, faded once, in the fixed colour.
void StepKeyHump(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    LightInfoRecord fixed = light;
    fixed.multiColor = 0;
    for (uint8_t key : kSnakeOrder) {
        state.pulse[key] = static_cast<uint8_t>((state.pulse[key] + 1) % kHumpSteps);
        state.level[key] = FadeLevel(HumpCurve()[state.pulse[key]], KeyFade::General);
    }
    DrawKeyLevels(fixed, state, lights, kSnakeOrder);
}

// Mode 3: the rings pulse outwards (or inwards) in one colour; Q moves by 2 and restarts at its far end.
void StepRings(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const uint8_t b = BrightnessLevel(light.brightness);
    const uint32_t q = state.counter % kWaveSteps;
    if (light.direction != 0) {
        state.counter = q + kRingStride < kWaveSteps ? q + kRingStride : 0;
    } else {
        state.counter = q >= kRingStride ? q - kRingStride : kWaveSteps - 1;
    }
    const auto rings = KeyboardRings();
    for (size_t g = 0; g < rings.size(); ++g) {
        const uint8_t level =
            static_cast<uint8_t>(b * kWaveCurve[(state.counter + 11 * g) % kWaveSteps] / 256);
        for (uint8_t key : rings[g]) {
            state.level[key] = level;
            if (key < lights.size()) {
                lights[key] = Lit(kRingColour, level);
            }
        }
    }
}

void FadeSnakeKeys(KeyboardEffectState& state) {
    for (uint8_t key : kSnakeOrder) {
        state.level[key] = FadeLevel(state.level[key], KeyFade::General);
    }
}

// Mode 17: six drops at random snake entries light with a random colour, then every key fades.
void StepRain(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    for (int drop = 0; drop < kRainDrops; ++drop) {
        const uint32_t n = state.random() % kRainSpan;
        if (n < kSnakeOrder.size()) {
            state.level[kSnakeOrder[n]] = 255;
            state.phase[kSnakeOrder[n]] = static_cast<uint8_t>(state.random() % kWheelSize);
        }
    }
    FadeSnakeKeys(state);
    DrawKeyLevels(light, state, lights, kSnakeOrder);
}

// Mode 24: a cursor walks the snake order lighting each key it reaches; the keys behind it fade.
void StepTrail(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    const uint32_t cursor = state.counter % kSnakeOrder.size();
    state.level[kSnakeOrder[cursor]] = kTrailLevel;
    FadeSnakeKeys(state);
    DrawKeyLevels(light, state, lights, kSnakeOrder);
    state.counter = StepCounter(cursor, kSnakeOrder.size(), light.direction != 0);
}

// Modes 8 and 10: pressed keys glow up, released keys dim.
void StepGlow(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights) {
    for (int k = 0; k < kKeyboardLights; ++k) {
        const int level = state.level[k];
        state.level[k] = static_cast<uint8_t>(state.pressed[k] ? std::min(255, level + kGlowRise)
                                                               : std::max(0, level - kGlowFall));
    }
    DrawKeyLevels(light, state, lights);
}

// The modes whose keys a press starts a ripple from.
bool StartsRipples(uint8_t mode) {
    return mode == 9 || mode == 16 || mode == 22 || mode == 44;
}

}  // namespace

void DrawKeyLevels(const LightInfoRecord& light, const KeyboardEffectState& state,
                   std::span<LightEntry> lights) {
    for (size_t k = 0; k < kKeyboardLights; ++k) {
        DrawKeyLevel(light, state, lights, k);
    }
}

std::span<const std::vector<uint8_t>> KeyboardRings() {
    return kKeyRings;
}

void ApplyKeyPress(const LightInfoRecord& light, KeyboardEffectState& state, KeyPress press) {
    MarkKey(state, press.position, press.pressed);
    if (press.pressed && StartsRipples(light.mode)) {
        StartRipple(state, press.position);
    }
}

void MarkKey(KeyboardEffectState& state, int key, bool pressed) {
    if (key >= 0 && key < kKeyboardLights) {
        state.pressed[key] = pressed;
    }
}

const std::array<uint8_t, kSnakeKeys> kSnakeOrder = {
    15,  14,  13,  12,  11,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   0,  21, 42, 63, 84, 105, 106,
    107, 108, 109, 125, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 41,  40, 39, 38, 37, 36, 35,  34,
    33,  32,  31,  30,  29,  28,  27,  26,  25,  24,  23,  22,  43,  64,  102, 85, 86, 87, 88, 89, 90,  91,
    92,  93,  94,  95,  96,  97,  98,  99,  78,  61,  60,  59,  58,  57,  56,  55, 54, 53, 52, 51, 50,  49,
    48,  47,  46,  45,  44,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  62, 75, 76, 77};

const std::array<uint8_t, kWheelSize>& PulseCurve() {
    static const std::array<uint8_t, kWheelSize> curve = MakePulseCurve();
    return curve;
}

const std::array<uint8_t, kHumpSteps>& HumpCurve() {
    static const std::array<uint8_t, kHumpSteps> curve = MakeHumpCurve();
    return curve;
}

const std::array<std::array<uint8_t, kGridColumns>, kGridRows> kKeyboardGrid = {{
    {N, N, 0, 1, 2, 3, 4, 18, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, N, N, N, N},
    {120, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 101, 35, 36, 37, 38, 39, 40, 41},
    {121, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 103, 56, 57, 58, 59, 60, 61, 16},
    {122, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 62, 75, 79, 82, 83, 17, 76, 77, 78, 119},
    {123, 84, 102, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 100, 19, 95, 80, 96, 81, 97, 98, 99, 118},
    {124, 105, 106, 20,  107, 126, 127, 108, 128, 129, 109, 125,
     110, 111, 130, 112, 113, 114, 115, 116, 104, 117, 131},
}};

uint8_t FadeLevel(uint8_t level, KeyFade rule) {
    int drop = 0;
    if (rule == KeyFade::Audio) {
        drop = (level & 0x90) != 0 ? 45 : (level & 0x60) != 0 ? 35 : level >= 1 ? 1 : 0;
    } else {
        const int middle = rule == KeyFade::Key ? 15 : 10;
        drop = level >= 128  ? 40
               : level >= 64 ? 30
               : level >= 32 ? middle
               : level >= 17 ? 8
               : level >= 1  ? 1
                             : 0;
    }
    return static_cast<uint8_t>(level - drop);
}

void StartRipple(KeyboardEffectState& state, int key) {
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            if (kKeyboardGrid[row][column] == key) {
                for (RipplePlane& plane : state.planes) {
                    plane[column] |= static_cast<uint8_t>(1u << row);
                }
                return;
            }
        }
    }
}

void MarkRipples(KeyboardEffectState& state, bool multiColor) {
    for (int column = 0; column < kGridColumns; ++column) {
        uint8_t bits = 0;
        for (const RipplePlane& plane : state.planes) {
            bits |= plane[column];
        }
        for (int row = 0; row < kGridRows; ++row) {
            const uint8_t key = kKeyboardGrid[row][column];
            if ((bits >> row & 1) != 0 && key != kNoKey) {
                state.level[key] = 255;
                if (multiColor) {
                    state.phase[key] = static_cast<uint8_t>(state.random() % kWheelSize);
                }
            }
        }
    }
}

void MoveRipples(KeyboardEffectState& state, bool bounceAtEdges) {
    // Up halves a column byte (towards row 0), down doubles it; the left planes take from column c + 1,
    // the right planes from column c - 1. Returns the bits that left the first or last column.
    const auto move = [](RipplePlane& plane, bool up, bool left) {
        const RipplePlane old = plane;
        for (int c = 0; c < kGridColumns; ++c) {
            const uint8_t shifted = up ? old[c] >> 1 : static_cast<uint8_t>(old[c] << 1);
            const int from = left ? c + 1 : c - 1;
            plane[c] = from >= 0 && from < kGridColumns ? shifted | old[from] : shifted;
        }
        return left ? old.front() : old.back();
    };
    const uint8_t upLeft = move(state.planes[0], true, true);
    const uint8_t upRight = move(state.planes[1], true, false);
    const uint8_t downRight = move(state.planes[2], false, false);
    const uint8_t downLeft = move(state.planes[3], false, true);
    if (bounceAtEdges) {
        // What left the grid sideways comes back in the plane running the other way.
        state.planes[1].front() |= upLeft;
        state.planes[0].back() |= upRight;
        state.planes[3].back() |= downRight;
        state.planes[2].front() |= downLeft;
    }
}

bool StepKeyboardMode(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                      const KeyboardCustomLights& custom) {
    if (KindLightMode(LightKind::Keyboard, light.mode, light.speed).renderer != LightRenderer::KeyboardStep) {
        return false;
    }
    if (state.mode >= 0 && state.mode != light.mode) {
        // A new mode starts from dark keys and empty ripples; keys held down and audio input stay.
        static_cast<KeyboardEffectSteps&>(state) = KeyboardEffectSteps{};
    }
    state.mode = light.mode;
    KeyPressInbox::Batch presses;
    const size_t posted = state.keyPresses.Take(presses);
    for (size_t i = 0; i < posted; ++i) {
        ApplyKeyPress(light, state, presses[i]);
    }
    const uint8_t b = BrightnessLevel(light.brightness);
    const Rgb fixed = FixedColour(light);
    switch (light.mode) {
        case kAudioMode:
            return StepAudioDisplay(light, state, lights);
        case kAudioFill:
            StepAudioFill(light, state, lights);
            return true;
        case 1:
            StepWave(light, state, lights, false);
            return true;
        case 41:
            StepWave(light, state, lights, true);
            return true;
        case 7:
            DrawGrid(lights, [&](int column, int) { return Lit(fixed, b * kColumnRamp[column] / 256); });
            return true;
        case 19:
            state.counter = StepCounter(state.counter, kRowRampSteps, light.direction != 0);
            DrawGrid(lights, [&](int, int row) {
                return Lit(fixed, b * kRowRamp[(state.counter + 1 + 4 * row) % kRowRamp.size()] / 256);
            });
            return true;
        case 3:
            StepRings(light, state, lights);
            return true;
        case 8:
        case 10:
            StepGlow(light, state, lights);
            return true;
        case 2:
            StepPulseWave(light, state, lights);
            return true;
        case 4:
            StepSnakeWave(light, state, lights);
            return true;
        case 15:
            StepKeyPulse(light, state, lights, 2);
            return true;
        case 20:
            StepKeyPulse(light, state, lights, 1);
            return true;
        case 18:
            StepKeyHump(light, state, lights);
            return true;
        case 9:
        case 16:
            StepRipples(light, state, lights, RippleKind::EveryStep);
            return true;
        case 14:
            StepRipples(light, state, lights, RippleKind::EverySecondStep);
            return true;
        case 22:
            StepRipples(light, state, lights, RippleKind::Bounced);
            return true;
        case 44:
            StepRipples(light, state, lights, RippleKind::NoTrail);
            return true;
        case 17:
            StepRain(light, state, lights);
            return true;
        case 24:
            StepTrail(light, state, lights);
            return true;
        case 21:
            for (LightEntry& entry : lights.first(std::min<size_t>(lights.size(), kKeyboardLights))) {
                entry.brightness = b;
            }
            return true;
        case 42:
            for (uint8_t& phase : state.phase) {
                phase = static_cast<uint8_t>(AdvanceWheelPosition(phase, 1));
            }
            for (size_t k = 0; k < std::min<size_t>(lights.size(), kKeyboardLights); ++k) {
                lights[k] = Lit(kColourWheel[state.phase[k]], b);
            }
            return true;
        case 45: {
            const LightEntry entry = Lit(kColourWheel[kZzccWheel[std::min<int>(light.zzccLedMode, 4)]], b);
            FillKeys(lights, entry);
            return true;
        }
        case 13:
            StepKeyboardShow(light, state, lights);
            return true;
        case 43:
            StepKeyboardIntro(light, state, lights);
            return true;
        default:
            RenderLedEntries(custom.entries, state.custom, custom.nowMs, lights);
            return true;
    }
}
