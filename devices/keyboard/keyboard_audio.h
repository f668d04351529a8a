#pragma once
// The keyboard's host-driven light modes fed by the sound-driven lighting: the sound display (mode 29)
// and the colour fill (mode 30). Pure functions over the keyboard's effect state, on its light thread;
// the caller passes the audio input in (KeyboardAudioInput) from the same thread or under its own lock.
#include <cstdint>
#include <span>

#include "devices/keyboard/keyboard_effects.h"

// One frame of the sound display in its audio mode: 0 the bars above, 2 ripples (started by the loudness,
// marked and moved each frame, every key fading by the Audio rule with its colour phase moving on by 9).
// False, and nothing written, for the other audio modes.
bool StepAudioDisplay(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);

// Every light in the colour of the first three audio colour words (their low bytes) at the brightness level.
void StepAudioFill(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);
