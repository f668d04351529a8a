#include "config/key_light_mask.h"

KeyLightMask BuildKeyLightMask(const std::vector<CustomLightColor>& lights, const KeyPositionMap& map) {
    KeyLightMask mask{};
    const uint8_t none = KeyPositionNone(KeyDeviceKind::Keyboard);
    for (size_t position = 0; position < lights.size() && position < map.size(); ++position) {
        const uint8_t index = map[position];
        if (lights[position].isBright != 0 && index != none && index < kKeyLightMaskSize * 8) {
            mask[index % kKeyLightMaskSize] |= static_cast<uint8_t>(1u << (index / kKeyLightMaskSize));
        }
    }
    return mask;
}
