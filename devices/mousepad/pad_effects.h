#pragma once
// The light effects of the mouse pad and the headset: the wave over every LED and the comets over
// the pad's seven LED columns or over single LEDs. Pure functions over caller-owned state (the
// light thread's).
#include <cstdint>
#include <span>

#include "config/profile_records.h"
#include "devices/light_effects.h"

constexpr int kPadColumns = 7;

// The LEDs of column c (0-6): {c + 1, 14 - c}; empty outside 0-6.
std::span<const int> PadColumnLeds(int column);

// How the wave runs over a device's LEDs: LED i shows wheel colour (position + 1 + wheelStride x i)
// with multi-colour; without, the light colour at the curve value (position + curveOffset +
// curveStride x i) and the position moves curveStep places a render.
struct PadWaveShape {
    uint32_t wheelStride;
    uint32_t curveStep;
    uint32_t curveStride;
    uint32_t curveOffset;
};
constexpr PadWaveShape kPadWaveShape{7, 1, 7, 1};
constexpr PadWaveShape kHeadsetWaveShape{16, 3, 10, 0};

// Mode 0: the position steps in the direction (192 positions multi-colour, 96 else); every LED takes
// its colour at the brightness level, or the light colour at brightness level x curve / 256.
void RenderPadWave(const LightInfoRecord& light, const PadWaveShape& shape, uint32_t& position,
                   std::span<LightEntry> lights);

// The comets, after their slot levels were aged (levels[g], 0-255, one per group): the colour
// position steps in the direction; single colour: the light colour; multi-colour: each group moves
// the position on by 12 and takes that wheel colour, except that while the entering group (0 when
// the direction is set, the last else) is lit every group keeps the colour its first LED shows. Each
// LED of group g gets level brightness level x levels[g] / 256; LEDs past the array are skipped.
// Columns: group g is PadColumnLeds(g) (mode 7). Single LEDs: group g is LED g (mode 6).
enum class PadCometGroups { Columns, Leds };
void RenderPadComet(const LightInfoRecord& light, PadCometGroups groups, std::span<const uint8_t> levels,
                    uint32_t& colourPosition, std::span<LightEntry> lights);
