/*
 * Finds where each known mouse control sits in the button table the mouse reports, by matching
 * 3-byte entries against each control's fixed factory code.
 */
#include "config/mouse_buttons.h"

#include <algorithm>

namespace {
// Left, right, middle, forward, back, DPI up, DPI down, DPI cycle, game mode, DPI shift, fire.
constexpr uint8_t kFactoryCodes[kMouseControlCount][3] = {
    {16, 1, 0},  {16, 2, 0},  {16, 4, 0},   {16, 16, 0},  {16, 8, 0},  {19, 1, 0},
    {19, 2, 0},  {19, 3, 0},  {160, 27, 0}, {22, 144, 1}, {20, 120, 2}};
}  // namespace

std::array<uint8_t, kMouseControlCount> BuildKeyPositionMap(const std::vector<uint8_t>& table) {
    std::array<uint8_t, kMouseControlCount> map;
    map.fill(kAbsentPosition);
    // The entry count is capped at kAbsentPosition, so a found position always fits a byte and
    // stays below the sentinel. A 7-byte table has 2 entries. For each control, the first matching
    // entry wins.
    const size_t entries = std::min<size_t>(table.size() / 3, kAbsentPosition);
    for (size_t control = 0; control < kMouseControlCount; ++control) {
        for (size_t position = 0; position < entries; ++position) {
            if (std::equal(kFactoryCodes[control], kFactoryCodes[control] + 3, table.begin() + position * 3)) {
                map[control] = static_cast<uint8_t>(position);
                break;
            }
        }
    }
    return map;
}
