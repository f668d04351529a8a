#pragma once
// The keyboard's host-driven light modes fed by the sound-driven lighting: the sound display (mode 29)
// and the colour fill (mode 30). Pure functions over the keyboard's effect state, on its light thread;
// the caller passes the audio input in (KeyboardAudioInput) from the same thread or under its own lock.
#include <cstdint>
#include <span>

#include "devices/keyboard/keyboard_effects.h"

// Stores the first 25 spectrum values (missing ones read 0). With light mode 29 and audio mode 2 it also
// adds the frame's loudness (25 − a × 25 / 600, a the average of 600 − s × 600 / 2000 per value, 500 for
// a value past 2000 × 600 / 600) to the running total, and starts a ripple at key 51 when the total
// reaches 71, restarting the total.
void FeedAudioSpectrum(const LightInfoRecord& light, KeyboardEffectState& state,
                       std::span<const uint32_t> values);

// One frame of the sound display in its audio mode (the display's audioMode). Each frame takes the 25
// stored spectrum values and leaves zeros, so without new input every pattern decays to the background.
// A loudness s makes a bar of cells − (h + 100) × cells / 600 of its cells (none to all), h = 600 − s ×
// 600 / 2000: for a column of six, 0 lights nothing, 2000 rows 1-5, 4000 all six. Keys in a bar take the
// foreground colour (the wheel at the cell's colour phase with sevenColor, else the foreground colour) at
// full level; the others fade and show the foreground while above level 9, else the background colour.
//   0 a bar per grid column rising from row 5, from value c; a key fades once the key above it is below
//     level 10 (the bar drains from its top); colour phase P + 10 (c + 1).
//   1 two bars per grid row from the middle outwards, over columns 8 … 0 from value 2r and over columns
//     9 … 22 from value 2r + 1; colour phase P + 7 (c + 1); keys outside a bar fade at every frame.
//   2 ripples started by the loudness, marked and moved each frame, every key fading by the Audio rule
//     with its colour phase moving on by 9.
//   3 the twelve rings of KeyboardRings: with a = (average h) × 20 / 600, rings 0 to 19 − a are lit
//     (none when silent, all twelve from full loudness), ring g at colour phase P + 9g, P moving on by a;
//     keys of unlit rings and the grid's other keys fade by the Key rule.
//   4 the bars of 0, firing once: a column lights its bar only while it has not fired since its row-5
//     key last faded below level 10; a key fades once the key above it is below level 5.
//   5 a bar per grid row over columns 0 … 20 (21 and 22 only fade), row r from group 5 − r of the first
//     24 values summed in groups of 2, 3, 3, 4, 5 and 7 and divided by 3; colour phase as in 0.
//   6 a bar per grid row over all 23 columns from the groups of 5, rows 0, 2 and 4 from the right edge,
//     rows 1, 3 and 5 from the left edge.
// P, the display's colour phase, moves on by 1 per frame in the light state's direction (3: by a). False,
// and nothing written, for other audio modes.
bool StepAudioDisplay(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);

// Every light in the colour of the first three audio colour words (their low bytes) at the brightness level.
void StepAudioFill(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);
