/*
 * Turns four guns' event lists into the mouse's recoil image. Every gun's count is checked before
 * any byte is written. A zeroed buffer of ShootBlockLength bytes then gets the header, and for
 * each gun its section offset goes into the table while PutEventBlock writes the section and
 * returns where the next one starts.
 */
#include "config/shoot_block.h"

#include "config/macro_image.h"

namespace {
// 2 signature + 2 length + 2 count + 10 zero bytes put the offset table at byte 16; gun g's offset
// is at 16 + 2g, so four guns end the header at 24.
constexpr size_t kOffsetTable = 16;
constexpr size_t kOffsetBytes = 2;
}  // namespace

size_t ShootBlockLength(const ShootGuns& guns) {
    size_t length = kShootBlockHeader;
    for (const std::vector<MacroEvent>& events : guns) {
        // For example, a gun of 6 events adds 4 + 4 × 6 = 28 bytes.
        length += kEventBlockHeader + kEventBytes * events.size();
    }
    return length;
}

ShootBlock BuildShootBlock(const ShootGuns& guns) {
    for (size_t gun = 0; gun < guns.size(); ++gun) {
        if (guns[gun].size() > kMaxShootGunEvents) {
            return {{}, "gun " + std::to_string(gun) + " has " + std::to_string(guns[gun].size()) +
                            " events; the mouse takes at most " + std::to_string(kMaxShootGunEvents) + " (" +
                            std::to_string(kShootBullets) + " bullets)"};
        }
    }
    // 24 + 4 × (4 + 4 × 180) = 2920 for four full guns.
    const size_t length = ShootBlockLength(guns);  // at most 2920, so every field fits 16 bits
    ShootBlock block;
    std::vector<uint8_t>& bytes = block.bytes;
    bytes.assign(length, 0);
    PutImageHeader(bytes, guns.size());
    size_t section = kShootBlockHeader;
    for (size_t gun = 0; gun < guns.size(); ++gun) {
        PutLittle16(bytes, kOffsetTable + kOffsetBytes * gun, section);
        section = PutEventBlock(bytes, section, guns[gun]);
    }
    return block;
}
