#pragma once
// The keyboard's own light steps: the 23 × 6 key grid and its tables, per-key fading, ripples over the
// grid and one step of each keyboard mode. Pure functions over caller-owned state, called from the
// keyboard's light thread only; the interval between two steps is KindLightMode(LightKind::Keyboard, …)
// (config/light_tables.h).
#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "config/profile_records.h"
#include "devices/keyboard/keyboard_key_reports.h"
#include "devices/led_entries.h"
#include "devices/light_effects.h"

constexpr int kGridColumns = 23;
constexpr int kGridRows = 6;
constexpr int kKeyboardLights = 170;
constexpr uint8_t kNoKey = 170;  // a grid cell without a key

constexpr int kSnakeKeys = 107;
constexpr uint32_t kHumpSteps = 112;

// Key position of each grid cell, row 0 at the top.
extern const std::array<std::array<uint8_t, kGridColumns>, kGridRows> kKeyboardGrid;

// The keys as the snake-wise modes walk them: the rows in turn, alternating direction.
extern const std::array<uint8_t, kSnakeKeys> kSnakeOrder;
// A fast rise, the falling half of the wave curve (kWaveCurve), a tail, then dark to the end.
const std::array<uint8_t, kWheelSize>& PulseCurve();
// The wave curve between a short rising foot (8 … 20) and its mirror.
const std::array<uint8_t, kHumpSteps>& HumpCurve();
// Twelve rings of key positions around key 51, innermost first.
std::span<const std::vector<uint8_t>> KeyboardRings();

// How a key's level drops per step. Key (light mode 0): 40 at 128 or more, 30 at 64-127, 15 at 32-63,
// 8 at 17-31, 1 at 1-16. Audio (light mode 29): 45 with bit 7 or 4 set, else 35 with bit 5 or 6 set,
// else 1 at 1-15. General (every other mode): as Key but 10 at 32-63. 0 stays 0.
enum class KeyFade : uint8_t { Key, Audio, General };
uint8_t FadeLevel(uint8_t level, KeyFade rule);

// Ripple planes, in this order: up-left, up-right, down-right, down-left. Bit r of a column byte stands
// for grid row r.
using RipplePlane = std::array<uint8_t, kGridColumns>;

constexpr int kSpectrumValues = 25;

// What the sound-driven lighting feeds the host-driven modes: spectrum values (each display frame takes
// them and leaves zeros), colour words (red, green, blue in the low bytes of the first three) and the
// sound display's settings.
struct KeyboardAudioInput {
    std::array<uint32_t, kSpectrumValues> spectrum{};
    std::array<uint32_t, 6> colours{};
    AudioLightRecord display{};
    uint32_t loudness = 0;  // the ripple display's running total; a ripple starts when it reaches 71
};

// Where a scripted sequence (modes 13 and 43) is: its stage, the step within it and a stage's count.
struct KeyboardScript {
    uint8_t stage = 0;
    uint32_t step = 0;
    uint32_t count = 0;
    uint8_t inner = 0;  // mode 13: the level of the two innermost rings while they pulse and blink
};

// What a mode builds up from step to step; a new mode starts from a fresh one.
struct KeyboardEffectSteps {
    std::array<uint8_t, kKeyboardLights> level{};  // 255 = just lit, fading towards 0
    std::array<uint8_t, kKeyboardLights> phase{};  // colour-wheel position of each key, 0-191
    std::array<uint8_t, kKeyboardLights> pulse{};  // each key's own position on its curve
    std::array<RipplePlane, 4> planes{};
    std::array<bool, kGridColumns> held{};                // sound display 4: the columns whose bar has fired
    std::array<LedEntryState, kKeyboardLights> custom{};  // the custom-group animation, per light
    KeyboardScript script;
    uint32_t counter = 0;  // the display's step counter
    int mode = -1;         // the mode of the last step; -1 before the first
    std::minstd_rand random;
};

// The light thread's state; audio input, held keys and posted key presses outlast a change of mode.
struct KeyboardEffectState : KeyboardEffectSteps {
    KeyboardAudioInput audio;
    std::array<bool, kKeyboardLights> pressed{};  // keys marked pressed for the glow modes
    KeyPressInbox keyPresses;                     // posted by the listening thread, taken by the next step
};

// Starts a ripple at the first grid cell holding key (columns left to right, rows top to bottom). A key
// not on the grid starts nothing.
void StartRipple(KeyboardEffectState& state, int key);
// Every key under a set bit of any plane takes level 255; with multiColor a random colour phase too.
void MarkRipples(KeyboardEffectState& state, bool multiColor);
// Moves each plane one row up or down and one column sideways (each column keeps its own bits shifted and
// takes its neighbour's old bits); what leaves the grid is lost, except with bounceAtEdges, where bits
// leaving the first or last column come back in the plane that runs the other way.
void MoveRipples(KeyboardEffectState& state, bool bounceAtEdges = false);

// Marks a key pressed or released for the glow modes; a key outside 0-169 is ignored.
void MarkKey(KeyboardEffectState& state, int key, bool pressed);
// A key press or release: the key is marked for the glow modes (8, 10) in any mode, and a press starts a
// ripple at the key in the ripple modes 9, 16, 22 and 44.
void ApplyKeyPress(const LightInfoRecord& light, KeyboardEffectState& state, KeyPress press);

// Every key at brightness × its level, in its colour phase (multi-colour) or the fixed colour.
void DrawKeyLevels(const LightInfoRecord& light, const KeyboardEffectState& state,
                   std::span<LightEntry> lights);

// The custom lighting list the custom-group animation runs (entry i drives light i), and the time of the
// step for the entries' blink timing.
struct KeyboardCustomLights {
    std::span<const LightZoneEntry> entries;
    uint64_t nowMs = 0;
};

// One step of keyboard light mode light.mode over lights (at most 170 are written). The key presses posted
// since the last step are applied first (ApplyKeyPress). A step in another mode than the last one then
// clears the state (KeyboardEffectSteps). False, and nothing written, for the shared effects' modes (5, 6,
// 23, 26, 27, 28, 40) and the user effects (46 and above), which are rendered elsewhere.
//   1 colour wave along the columns; 2 the same with the pulse curve; 3 twelve rings around key 51
//   pulsing in (0, 180, 255); 4 the wave along kSnakeOrder; 7 fixed-colour ramp along the columns;
//   8 and 10 pressed keys glow (+15 per step), released keys dim (-5); 9 and 16 ripples; 14 ripples moved
//   every second step; 15 and 20 each key pulsing on its own (by 2 and by 1 per step), a random colour at
//   each restart; 17 rain: six random snake keys light per step and fade; 18 each key through the hump
//   curve in the fixed colour; 19 fixed-colour ramp running along the rows; 21 custom colours at the
//   brightness level; 22 ripples bounced at the first and last columns; 24 a trail walking kSnakeOrder
//   (backwards when the direction is 0); 29 the sound display and 30 the colour fill (keyboard_audio.h);
//   41 colour wave along the rows; 42 each key's own colour phase cycling; 44 ripples lighting only their
//   fronts; 45 one colour chosen by ZZCCLedMode; 13 and 43 the scripted shows (keyboard_scripts.h); every
//   other mode (0, 11, 12, 25, 31-39) the custom-group animation: each light with an entry in custom runs
//   that entry (RenderLedEntries), the others are left as they are.
bool StepKeyboardMode(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights,
                      const KeyboardCustomLights& custom = {});
