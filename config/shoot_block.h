#pragma once
// The recoil image the mouse keeps its four guns in (all numbers little-endian): signature AA 55,
// total length L, gun count 4, 10 bytes 0, the offset of each gun's section, then the sections in gun
// order, each an event block (event count, 2 bytes 0, 4 bytes per event). So L = 24 + the sum of
// 4 + 4n over the guns. Pure; callable from any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/macro_events.h"
#include "config/shoot_file.h"

constexpr size_t kShootBlockHeader = 24;
using ShootGuns = std::array<std::vector<MacroEvent>, kShootGuns>;

// The image length of these guns.
size_t ShootBlockLength(const ShootGuns& guns);

struct ShootBlock {
    std::vector<uint8_t> bytes;  // empty when problem is set
    std::string problem;         // why nothing may be sent
};

// The image of the guns. A gun of more than kMaxShootGunEvents events gets a problem naming it and no
// bytes: the mouse has room for thirty bullets a gun, and a longer image would be cut or overrun it.
ShootBlock BuildShootBlock(const ShootGuns& guns);
