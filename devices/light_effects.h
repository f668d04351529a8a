#pragma once
// The light effects every lighted device shares, and the synchronised effects that give all synchronised
// devices one common colour. Pure functions over caller-owned state: the caller keeps one EffectState per
// light thread and calls from that thread only. No function here blocks or keeps time itself; the caller
// passes the millisecond clock (any monotonic counter) and decides when a render is due (light_tables.h).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "config/light_tables.h"
#include "config/profile_records.h"

// One light position: colour and LED level, 0-255 each. The frame sends each channel × brightness / 256.
struct LightEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t brightness = 0;

    bool operator==(const LightEntry&) const = default;
};

// What the effects remember between renders. A value-initialised state starts an effect from its beginning;
// values out of range (a stale state) are brought back into range by the next render.
struct EffectState {
    uint32_t phase = 0;       // breathing phase, 0-127
    uint32_t wheel = 0;       // colour-wheel position, 0-191
    uint32_t fourColour = 0;  // index into kFourColours, 0-3
    bool on = false;          // flash phase; a flash starts dark and lights at its first toggle
    uint64_t lastToggleMs = 0;
};

// One render of a shared effect, with the light state's brightness and speed levels (clamped, see
// light_tables.h), direction (non-zero steps forward) and colour choice (multiColor non-zero: the wheel;
// zero: red, green, blue). Returns the colour and level every light takes, or nothing for a renderer that
// is not shared (wave, comets, user effect), which leaves the state alone.
//   Spectrum: wheel position steps in the direction (192 positions); wheel colour at the brightness level.
//   Breathing: the phase steps in the direction (128 steps); each time it comes to 0 the wheel position
//     moves on by 16 (back to 0 at 192); wheel or chosen colour at curve[phase] × brightness level / 256.
//   FourColourBreathing: as Breathing, but the phase coming to 0 moves to the next of the four colours.
//   Static: the chosen colour at the brightness level.
//   Flash: once FlashPeriodMs(speed) have passed since the last toggle, toggle and move the wheel position
//     on by 16 (back to 0 at 192); lit: wheel or chosen colour at the brightness level; dark: all zero.
//   FourColourFlash: as Flash, but the lit phases show the four colours in turn, starting with the first:
//     the colour moves on with each toggle to dark.
//   Off: all zero.
std::optional<LightEntry> StepSharedEffect(LightRenderer renderer, const LightInfoRecord& light,
                                           EffectState& state, uint64_t nowMs);

// StepSharedEffect, then every light takes the result. False, and the lights untouched, for a renderer
// that is not shared.
bool RenderSharedEffect(LightRenderer renderer, const LightInfoRecord& light, EffectState& state,
                        uint64_t nowMs, std::span<LightEntry> lights);

// The synchronised effects, one render each:
//   0 Breathing as above; 1 Static; 2 blink: Flash with the wheel position moving on by 14 per toggle;
//   3 colour wheel: the position moves forward by one whatever the direction; 4 off.
// Any other effect number renders off. Renders are due every RenderTicks(speed) ticks.
LightEntry StepSyncEffect(int effect, const LightInfoRecord& light, EffectState& state, uint64_t nowMs);

// The light frame a device takes: 3 bytes per light, red, green and blue each × brightness / 256.
std::vector<uint8_t> EncodeLightFrame(std::span<const LightEntry> lights);
