#pragma once
// Per-LED custom entries (the profile's "LightList"): each LED runs its own small effect, over whatever
// the light mode rendered. Pure functions over caller-owned state; the caller keeps one LedEntryState per
// LED and calls from one thread at a time (the device's light lock).
#include <cstdint>
#include <span>
#include <vector>

#include "config/profile_records.h"
#include "devices/light_effects.h"

// Entry kinds ("LEDREGMode").
enum LedEntryMode : uint8_t {
    LED_BREATHING = 0,
    LED_STATIC = 1,
    LED_BLINK = 2,
    LED_COLOUR_CYCLE = 3,
    LED_OFF = 4,
};

struct LedEntryState {
    uint32_t phase = 0;    // breathing phase, 0-127
    uint32_t colour = 0;   // colour-wheel index, 0-191
    uint32_t counter = 0;  // colour-cycle frames since the last colour change
    bool on = false;       // blink: a blink starts dark and lights at its first toggle
    uint64_t lastToggleMs = 0;
};

// One frame of every entry that exists (present != 0) into lights[i], for i below the smaller of the
// three sizes; LEDs without an entry keep their colour. At the entry's brightness level:
//   breathing: phase += speed + 4; at 128 or more it restarts at 0 and the colour index moves on by 16;
//     wheel (multi-colour) or the entry's colour at curve128[phase] × brightness / 256.
//   static: the entry's colour.  off: black, level 0.
//   blink: once FlashPeriodMs(speed) has passed since the last toggle, toggle and move the colour index on
//     by 14; lit: wheel or the entry's colour; dark: black.
//   colour cycle: after RenderTicks(speed) frames the colour index moves on by 1; wheel colour.
// The colour index restarts at 0 past 191. Unknown kinds leave their LED alone.
void RenderLedEntries(std::span<const LightZoneEntry> entries, std::span<LedEntryState> states, uint64_t nowMs,
                      std::span<LightEntry> lights);

// True when no present entry changes from frame to frame (only static, off and unknown kinds), so a
// light thread need not render them again.
bool LedEntriesStill(std::span<const LightZoneEntry> entries);
