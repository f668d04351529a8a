#pragma once
// The 21-byte on-board light block of the mouse pad, which the headset keeps too: what each byte
// means, apart from how the block travels. Pure functions, callable from any thread.
//
//   0      on-board profile index (as read)
//   1      light mode as its device code
//   2      brightness level
//   3      4 - speed level
//   4      kept as last read (the light direction stays on the host)
//   5      multi-colour flag
//   6-8    red, green, blue
//   9-20   kept as last read
#include <array>
#include <cstdint>
#include <vector>

#include "config/light_modes.h"
#include "config/profile_records.h"

constexpr size_t kPadBlockSize = 21;
constexpr size_t kPadReadSize = 26;         // one read moves the block and the start of the next
constexpr uint16_t kPadWriteStride = 64;    // on-board profile p is written at p x 64
constexpr uint16_t kPadReadStride = 25;     // and read back at p x 25
constexpr uint8_t kPadLastBuiltInMode = 8;  // modes above it play a user effect
using PadBlock = std::array<uint8_t, kPadBlockSize>;

// The light state's bytes of the block in memory (mode and speed as the host numbers them).
void MirrorPadLight(PadBlock& mirror, const LightInfoRecord& light);

// The block as the device takes it: the mode as its device code (a user effect mode as the code at
// position 0) and the speed inverted; every other byte as the mirror holds it.
PadBlock EncodePadBlock(const PadBlock& mirror, const std::vector<BuiltInLightMode>& modes);

// A block read back (its first 21 bytes) into the host's numbering: the mode from its code (the
// first mode holding it, 0 when none does) and the speed inverted back.
PadBlock DecodePadBlock(const uint8_t* read21, const std::vector<BuiltInLightMode>& modes);

// Copies the bytes the host never changes (0, 4 and 9-20) from a block the device gave.
void KeepDevicePadBytes(PadBlock& block, const PadBlock& fromDevice);

// The light state a mirror holds: its bytes over `before`, whose direction and other fields stay.
LightInfoRecord LightOfPadMirror(const PadBlock& mirror, const LightInfoRecord& before);
