#pragma once
// The macro image a keyboard or mouse keeps its macros in (all 16-bit values little-endian): magic
// AA 55, total length, macro count, 10 reserved bytes, one block offset per slot, then per slot its
// block: event count, 2 reserved bytes, 4 bytes per event (delay, type with bit 7 set for a press,
// button). Pure; callable from any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/macro_events.h"

constexpr size_t kMacroImageHeader = 16;
constexpr size_t kMacroCapacityUnit = 128;  // the information block gives the capacity in these units
constexpr size_t kEventBlockHeader = 4;     // event count, 2 reserved bytes
constexpr size_t kEventBytes = 4;

// The header both device images start with: magic AA 55, the image's length (its size) and count.
void PutImageHeader(std::vector<uint8_t>& bytes, size_t count);
// Puts the 16-bit value at offset of bytes, low byte first.
void PutLittle16(std::vector<uint8_t>& bytes, size_t offset, size_t value);
// Writes one event block at offset `at` of bytes (sized for it): the event count, 2 reserved bytes
// and 4 bytes per event (delay, type with bit 7 set for a press, button). The offset after it. The
// recoil image's gun sections have the same shape.
size_t PutEventBlock(std::vector<uint8_t>& bytes, size_t at, const std::vector<MacroEvent>& events);

// The image length of these slots: 16 + 6 per macro + 4 per event.
size_t MacroImageLength(const std::vector<std::vector<MacroEvent>>& slots);

struct MacroImage {
    // 0: bytes is the image. n > 0: the image exceeds the capacity by about n - 1 events; bytes is
    // empty and nothing may be sent.
    int tooLarge = 0;
    std::vector<uint8_t> bytes;
};

// The image of the macros in slot order, checked against a capacity of capacityUnits * 128 bytes
// before anything is built.
MacroImage BuildMacroImage(const std::vector<std::vector<MacroEvent>>& slots, uint8_t capacityUnits);
