#pragma once
// The keyboard's on-board settings: byte 0 of its settings memory is the active on-board profile,
// profile p's 25-byte block starts at 1 + 25p, and every transfer moves the 26 bytes from 25p, so
// transfer byte 0 is the byte before the block. Pure functions, callable from any thread.
#include <array>
#include <cstdint>
#include <vector>

#include "config/light_modes.h"
#include "config/profile_records.h"

constexpr size_t kKeyboardTransferSize = 26;
constexpr size_t kKeyboardBlockSize = 25;
constexpr uint8_t kHostDrivenModeCode = 0xFE;
constexpr uint8_t kKeyboardSoundMode = 29;  // host-driven: the sound display
constexpr uint8_t kKeyboardFillMode = 30;   // host-driven: the colour fill
constexpr uint16_t kKeyboardPollingRates = 4;
using KeyboardTransfer = std::array<uint8_t, kKeyboardTransferSize>;

constexpr uint16_t KeyboardTransferAddress(uint8_t profile) {
    return static_cast<uint16_t>(kKeyboardBlockSize * profile);
}

// The 26 transfer bytes: firstByte, the light mode as its device code (the host-driven modes as FE),
// brightness, speed inverted, effect option, multi-colour, colour, ZZCCLedMode, the W, 6-key and
// Win-lock flags, the polling rate (one out of range as 0) and the custom group.
KeyboardTransfer EncodeKeyboardTransfer(const LightInfoRecord& light, const KeyboardSystemSettings& system,
                                        uint8_t firstByte, const std::vector<BuiltInLightMode>& modes);

// What a transfer read back changes: the light state (the mode unchanged when its code is FE or no
// mode has it; a speed byte above 4 reads as speed 0) and the three flags the keyboard keeps. The
// polling rate is not taken from the keyboard.
struct KeyboardReading {
    LightInfoRecord light;
    uint16_t key6Flag = 0;
    uint16_t wFlag = 0;
    uint16_t winFlag = 0;
};
KeyboardReading DecodeKeyboardTransfer(const KeyboardTransfer& transfer, const LightInfoRecord& before,
                                       const std::vector<BuiltInLightMode>& modes);

// True for the modes whose lights the host sends.
constexpr bool IsHostDrivenKeyboardMode(uint8_t mode) {
    return mode == kKeyboardSoundMode || mode == kKeyboardFillMode;
}
