#pragma once
// The mouse's own light effects over its seven LED columns: the column wave, the column comet's colours
// and the reactive effect. Pure functions over caller-owned state (the light thread's).
#include <cstdint>
#include <span>

#include "config/profile_records.h"
#include "devices/light_effects.h"

constexpr int kMouseColumns = 7;
constexpr int kMouseLeds = 15;

// The LEDs of column c (0-6): (0, 13), (1, 12) ... (5, 8), (6, 14, 7); empty outside 0-6.
std::span<const int> MouseColumnLeds(int column);

struct MouseEffectState {
    uint32_t wave = 0;         // wave position
    uint32_t cometColour = 0;  // wheel position of the comet's colours
    enum class Reaction : uint8_t { Idle, Rising, Falling };
    struct Led {
        Reaction state = Reaction::Idle;
        uint8_t level = 0;
        uint8_t colour = 0;  // wheel position
    };
    Led leds[kMouseLeds]{};
};

// Mode 0: the position steps in the direction (192 positions multi-colour, 96 else); column c shows
// wheel colour (position + 1 + 7c) at the brightness level, or the light colour at the brightness level
// scaled by the wave curve at (position + 1 + 7c).
void RenderMouseWave(const LightInfoRecord& light, MouseEffectState& state, std::span<LightEntry> lights);

// Mode 5, after the comet levels of the columns were aged (levels[c], 0-255): the colour position steps
// in the direction; single colour: the light colour; multi-colour: each column moves the position on by
// 12 and takes that wheel colour, except that every column keeps its colour while the entering column
// (0 when the direction is set, 6 else) is lit. Level: brightness level × column level / 256.
void RenderMouseComet(const LightInfoRecord& light, const uint8_t (&levels)[kMouseColumns], MouseEffectState& state,
                      std::span<LightEntry> lights);

// Mode 6: a click (random: any number; its value modulo 192 is the colour) sets every LED rising from
// 255; then each rising LED climbs by 15 and turns falling at 255, each falling LED drops by 15 to 0.
// Colour: wheel colour (multi-colour) or the light colour; level: brightness level × LED level / 256.
void RenderMouseReactive(const LightInfoRecord& light, MouseEffectState& state, bool clicked, uint32_t random,
                         std::span<LightEntry> lights);
