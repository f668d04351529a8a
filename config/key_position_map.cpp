#include "config/key_position_map.h"

#include <algorithm>

namespace {
constexpr size_t kKeyboardFnPosition = 110;
constexpr uint8_t kKeyboardFnIndex = 113;
constexpr size_t kKeyboardWrittenPositions = 126;
}  // namespace

uint8_t KeyPositionNone(KeyDeviceKind kind) {
    return kind == KeyDeviceKind::Keyboard ? 255 : 170;
}

std::span<const KeyFunction> KeyLayoutOf(KeyDeviceKind kind) {
    return kind == KeyDeviceKind::Keyboard ? KeyboardLayoutTable() : MouseLayoutTable();
}

KeyPositionMap BuildKeyPositionMap(KeyDeviceKind kind, const std::vector<uint8_t>& image) {
    KeyPositionMap map;
    map.fill(KeyPositionNone(kind));
    const std::span<const KeyFunction> layout = KeyLayoutOf(kind);
    const size_t entries = std::min(image.size() / 3, kKeyboardKeyPositions);
    for (size_t p = 0; p < layout.size() && p < map.size(); ++p) {
        const KeyFunction& f = layout[p];
        for (size_t k = 0; k < entries; ++k) {
            if (image[3 * k] == f.type && image[3 * k + 1] == f.data1 && image[3 * k + 2] == f.data2) {
                map[p] = static_cast<uint8_t>(k);
                break;
            }
        }
    }
    if (kind == KeyDeviceKind::Keyboard && map[kKeyboardFnPosition] == KeyPositionNone(kind)) {
        map[kKeyboardFnPosition] = kKeyboardFnIndex;
    }
    return map;
}

std::vector<size_t> MappedKeyPositions(const KeyPositionMap& map, KeyDeviceKind kind, size_t keyCount) {
    const size_t limit = kind == KeyDeviceKind::Keyboard ? std::min(keyCount, kKeyboardWrittenPositions) : keyCount;
    std::vector<size_t> positions;
    for (size_t p = 0; p < limit && p < map.size(); ++p) {
        if (map[p] != KeyPositionNone(kind)) {
            positions.push_back(p);
        }
    }
    return positions;
}
