#include "devices/keyboard/keyboard_scripts.h"

namespace {

constexpr uint32_t kStackChunk = 22;
constexpr uint32_t kInnerRings = 2;
constexpr uint32_t kPulses = 3;
constexpr uint32_t kBlinkHold = 8;    // steps between two inversions of a blink
constexpr uint32_t kBlinkTurns = 20;  // ten times on and off
constexpr uint32_t kShowRippleSteps = 21;
constexpr int kShowCentre = 51;

constexpr int kSweepFirstColumn = 1;
constexpr uint32_t kSweepSteps = 20;
constexpr int kPairFirstColumn = 3;
constexpr uint32_t kPairPath = 16;
constexpr uint32_t kPairSteps = 2 * kPairPath - 1;
constexpr int kPairRow = 2;  // and the row below it
constexpr uint32_t kSweepPhaseStride = 9;
constexpr int kIntroRippleKey = 52;
constexpr uint8_t kIntroWatchedKey = 125;

enum ShowStage : uint8_t { Stack, Empty, Rings, Wait, Pulse, Blink, ShowRipple };
enum IntroStage : uint8_t { Sweep, Pairs, IntroRipple };

std::array<uint8_t, 132> MakeShowPath() {
    std::array<uint8_t, 132> path{};
    size_t n = 0;
    for (int row = 0; row < kGridRows; ++row) {
        for (int i = 0; i < kGridColumns; ++i) {
            const uint8_t key = kKeyboardGrid[row][row % 2 == 0 ? i : kGridColumns - 1 - i];
            if (key != kNoKey && n < path.size()) {
                path[n++] = key;
            }
        }
    }
    return path;
}

void FadeAll(KeyboardEffectState& state) {
    for (uint8_t& level : state.level) {
        level = FadeLevel(level, KeyFade::General);
    }
}

void LightKey(KeyboardEffectState& state, uint8_t key, uint8_t level) {
    if (key < kKeyboardLights) {
        state.level[key] = level;
    }
}

void LightRings(KeyboardEffectState& state, size_t first, size_t count, uint8_t level) {
    const auto rings = KeyboardRings();
    for (size_t g = first; g < first + count && g < rings.size(); ++g) {
        for (uint8_t key : rings[g]) {
            LightKey(state, key, level);
        }
    }
}

// Moves a script on to a stage's first step.
void Enter(KeyboardScript& script, uint8_t stage) {
    script.stage = stage;
    script.step = 0;
}

// Mode 13, stage 0: the runner's key, the stack, and what follows when the runner has arrived.
void StepStack(KeyboardEffectState& state) {
    KeyboardScript& script = state.script;
    const uint32_t free = static_cast<uint32_t>(kShowPath.size()) - script.count;
    LightKey(state, kShowPath[script.step], 255);
    if (++script.step >= free) {
        script.count += kStackChunk;
        script.step = 0;
    }
    for (uint32_t n = kShowPath.size() - std::min<uint32_t>(script.count, kShowPath.size());
         n < kShowPath.size(); ++n) {
        LightKey(state, kShowPath[n], 255);
    }
    if (script.count >= kShowPath.size()) {
        script.count = kShowPath.size();
        Enter(script, Empty);
    }
}

// Mode 13, stages 4 and 5: the two innermost rings pulse, then blink.
void StepInnerRings(KeyboardEffectState& state) {
    KeyboardScript& script = state.script;
    if (script.stage == Pulse) {
        script.inner = kBreathingCurve[script.step % kBreathingSteps];
        if (++script.step >= kPulses * kBreathingSteps) {
            Enter(script, Blink);
        }
    } else {
        if (script.step % kBlinkHold == 0) {
            script.inner = static_cast<uint8_t>(255 - script.inner);
        }
        if (++script.step >= kBlinkTurns * kBlinkHold) {
            Enter(script, ShowRipple);
        }
    }
    LightRings(state, 0, kInnerRings, script.inner);
}

void StepShowRipple(KeyboardEffectState& state) {
    KeyboardScript& script = state.script;
    if (script.step == 0) {
        state.planes = {};
        StartRipple(state, kShowCentre);
    }
    MarkRipples(state, false);
    MoveRipples(state);
    if (++script.step >= kShowRippleSteps) {
        state.planes = {};
        script = KeyboardScript{};
    }
}

void LightColumn(KeyboardEffectState& state, int column, int firstRow, int rows, uint8_t phase) {
    for (int row = firstRow; row < firstRow + rows; ++row) {
        const uint8_t key = kKeyboardGrid[row][column];
        if (key != kNoKey) {
            state.level[key] = 255;
            state.phase[key] = phase;
        }
    }
}

}  // namespace

const std::array<uint8_t, 132> kShowPath = MakeShowPath();

void StepKeyboardShow(const LightInfoRecord& light, KeyboardEffectState& state,
                      std::span<LightEntry> lights) {
    KeyboardScript& script = state.script;
    FadeAll(state);
    switch (script.stage) {
        case Stack:
            StepStack(state);
            break;
        case Empty:
            script.count = script.count > 0 ? script.count - 1 : 0;
            for (uint32_t n = 0; n < script.count; ++n) {
                LightKey(state, kShowPath[n], 255);
            }
            if (script.count == 0) {
                Enter(script, Rings);
            }
            break;
        case Rings: {
            const size_t rings = KeyboardRings().size();
            LightRings(state, rings - 1 - script.step, 1, 255);
            if (++script.step >= rings) {
                Enter(script, Wait);
            }
            break;
        }
        case Wait:
            if (state.level[kShowCentre] == 0) {
                Enter(script, Pulse);
            }
            break;
        case Pulse:
        case Blink:
            StepInnerRings(state);
            break;
        default:
            StepShowRipple(state);
            break;
    }
    LightInfoRecord fixed = light;
    fixed.multiColor = 0;
    DrawKeyLevels(fixed, state, lights);
}

void StepKeyboardIntro(const LightInfoRecord& light, KeyboardEffectState& state,
                       std::span<LightEntry> lights) {
    KeyboardScript& script = state.script;
    FadeAll(state);
    const auto phase = static_cast<uint8_t>(script.step * kSweepPhaseStride % kWheelSize);
    switch (script.stage) {
        case Sweep:
            LightColumn(state, kSweepFirstColumn + static_cast<int>(script.step), 0, kGridRows, phase);
            if (++script.step >= kSweepSteps) {
                Enter(script, Pairs);
            }
            break;
        case Pairs: {
            const uint32_t along = script.step < kPairPath ? script.step : kPairSteps - 1 - script.step;
            LightColumn(state, kPairFirstColumn + static_cast<int>(along), kPairRow, 2, phase);
            if (++script.step >= kPairSteps) {
                Enter(script, IntroRipple);
            }
            break;
        }
        default:
            if (script.step++ == 0) {
                state.planes = {};
                StartRipple(state, kIntroRippleKey);
            }
            MarkRipples(state, light.multiColor != 0);
            MoveRipples(state);
            if (state.level[kIntroWatchedKey] == 255) {
                script.count = 1;  // lit; now wait for it to go dark
            } else if (script.count == 1 && state.level[kIntroWatchedKey] == 0) {
                state.planes = {};
                script = KeyboardScript{};
            }
            break;
    }
    DrawKeyLevels(light, state, lights);
}
