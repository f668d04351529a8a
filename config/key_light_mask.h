#pragma once
// The keyboard's key light mask: which keys light in the custom per-key mode, as the keyboard takes it.
// Device key index k lives in byte k mod 21, bit k div 21, so 168 indexes can be named. Pure functions.
#include <array>
#include <cstdint>
#include <vector>

#include "config/key_position_map.h"
#include "config/profile_records.h"

constexpr size_t kKeyLightMaskSize = 21;
using KeyLightMask = std::array<uint8_t, kKeyLightMaskSize>;

// The mask of the selected ("IsBright") lights, each light position through map to its device index;
// positions without an index, or with one past the mask, light nothing.
KeyLightMask BuildKeyLightMask(const std::vector<CustomLightColor>& lights, const KeyPositionMap& map);
