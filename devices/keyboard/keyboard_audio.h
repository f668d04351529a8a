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

// One frame of the sound display's vertical bars (mode 29, audio mode 0): column c's bar rises from row 5
// to row (h + 100) × 6 / 600, h = 600 − s[c] × 600 / 2000; keys in a bar take the foreground colour at
// full level, the others drain from the top of each column by the Audio rule, showing the foreground
// while above level 9 and the background colour otherwise.
void StepAudioBars(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);

// One frame of the sound display in its audio mode: 0 the bars above, 2 ripples (started by the loudness,
// marked and moved each frame, every key fading by the Audio rule with its colour phase moving on by 9).
// False, and nothing written, for the other audio modes.
bool StepAudioDisplay(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);

// Every light in the colour of the first three audio colour words (their low bytes) at the brightness level.
void StepAudioFill(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);
