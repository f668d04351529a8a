#include "config/key_table_image.h"

#include <algorithm>

#include "config/macro_list.h"

std::vector<uint8_t> BuildKeyTableImage(std::vector<uint8_t> base, const std::vector<KeyEntry>& keys,
                                        const KeyPositionMap& map, KeyDeviceKind kind, size_t macroCount) {
    const std::vector<size_t> positions = MappedKeyPositions(map, kind, keys.size());
    const std::vector<uint8_t> used = CollectUsedMacros(keys, positions, macroCount);
    for (size_t p : positions) {
        KeyFunction f = keys[p].current;
        if (IsMacroType(f.type)) {
            if (f.data1 < macroCount) {
                f.data1 = static_cast<uint8_t>(std::find(used.begin(), used.end(), f.data1) - used.begin());
            } else {
                f = keys[p].factory;
            }
        }
        const size_t at = 3 * static_cast<size_t>(map[p]);
        if (at + 3 <= base.size()) {
            base[at] = f.type;
            base[at + 1] = f.data1;
            base[at + 2] = f.data2;
        }
    }
    return base;
}
