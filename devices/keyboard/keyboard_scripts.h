#pragma once
// The keyboard's two scripted shows: fixed sequences of stages that start again at their end. Pure steps
// over the keyboard's effect state (KeyboardScript says where a show is), on the light thread.
#include <array>
#include <span>

#include "devices/keyboard/keyboard_effects.h"

// Every key of the grid once, row by row, turning at the end of each row (left to right on row 0).
extern const std::array<uint8_t, 132> kShowPath;

// Mode 13, in the fixed colour, every key faded by the General rule at each step:
//   0 stack: a light runs along kShowPath and stops at the end of the free part, where 22 keys join the
//     lit stack, until the whole path is lit (six runs);
//   1 empty: the stack gives up its last key at each step until none is left;
//   2 rings: one ring of KeyboardRings per step lights, from the outside in;
//   3 wait: until key 51 has faded to 0;
//   4 pulse: the two innermost rings go three times through the 128-step breathing curve;
//   5 blink: their level is inverted every 8 steps, ten times on and off;
//   6 ripple: a ripple from key 51 spreads for 21 steps; then the show starts again at stage 0.
void StepKeyboardShow(const LightInfoRecord& light, KeyboardEffectState& state, std::span<LightEntry> lights);

// Mode 43, in the colours of the glow modes (each key's colour phase or the fixed colour), every key faded
// by the General rule at each step:
//   0 sweep: the keys of grid columns 1 to 20 light one column (up to six keys) per step;
//   1 pairs: the keys of rows 2 and 3 light two at a time along columns 3 to 18 and back, 31 steps;
//   2 ripple: a ripple from key 52 spreads until key 125 has lit and faded to 0; then stage 0 again.
void StepKeyboardIntro(const LightInfoRecord& light, KeyboardEffectState& state,
                       std::span<LightEntry> lights);
