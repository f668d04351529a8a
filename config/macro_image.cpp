/*
 * Lays out the macro image. BuildMacroImage sizes it with MacroImageLength and refuses it when it
 * exceeds the capacity. Otherwise it writes the header, the offset table and each slot's event
 * block through the put helpers, which write into bytes that are already sized.
 */
#include "config/macro_image.h"

#include <climits>

namespace {
constexpr size_t kSlotBytes = 2;  // the block offset
constexpr uint8_t kPressBit = 0x80;
}  // namespace

void PutLittle16(std::vector<uint8_t>& bytes, size_t offset, size_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void PutImageHeader(std::vector<uint8_t>& bytes, size_t count) {
    bytes[0] = 0xAA;
    bytes[1] = 0x55;
    // The length field comes from bytes.size(), so the vector must already be at its final size
    // when the header is written.
    PutLittle16(bytes, 2, bytes.size());
    PutLittle16(bytes, 4, count);
}

size_t PutEventBlock(std::vector<uint8_t>& bytes, size_t at, const std::vector<MacroEvent>& events) {
    PutLittle16(bytes, at, events.size());
    at += kEventBlockHeader;
    for (const MacroEvent& event : events) {
        PutLittle16(bytes, at, event.delay);
        // Masking the type to 7 bits leaves bit 7 for the press flag, so type 10 pressed writes
        // 0x8A.
        bytes[at + 2] = static_cast<uint8_t>((event.type & 0x7F) | (event.down ? kPressBit : 0));
        bytes[at + 3] = event.button;
        at += kEventBytes;
    }
    return at;
}

size_t MacroImageLength(const std::vector<std::vector<MacroEvent>>& slots) {
    size_t length = kMacroImageHeader;
    for (const std::vector<MacroEvent>& events : slots) {
        length += kSlotBytes + kEventBlockHeader + kEventBytes * events.size();
    }
    return length;
}

MacroImage BuildMacroImage(const std::vector<std::vector<MacroEvent>>& slots, uint8_t capacityUnits) {
    const size_t length = MacroImageLength(slots);
    const size_t capacity = kMacroCapacityUnit * capacityUnits;  // at most 32640, so every field fits 16 bits
    if (length > capacity) {
        // For example, a capacity of 256 and a length of 262 give 6 / 4 + 1 = 2.
        const size_t over = (length - capacity) / kEventBytes + 1;
        return {over > INT_MAX ? INT_MAX : static_cast<int>(over), {}};
    }
    MacroImage image;
    std::vector<uint8_t>& bytes = image.bytes;
    bytes.assign(length, 0);
    PutImageHeader(bytes, slots.size());
    // The first block starts right after the offset table. Each slot's offset is written before
    // its block, and PutEventBlock returns where the next block begins.
    size_t block = kMacroImageHeader + kSlotBytes * slots.size();
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        PutLittle16(bytes, kMacroImageHeader + kSlotBytes * slot, block);
        block = PutEventBlock(bytes, block, slots[slot]);
    }
    return image;
}
