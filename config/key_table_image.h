#pragma once
// The key table a device receives: its last reported table with every mapped position's current
// function written at the position's index. Macros are renumbered densely in the order the macro image
// holds them (CollectUsedMacros), and a key playing a macro the list does not have sends its factory
// function instead. Pure, callable from any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/key_position_map.h"
#include "config/profile_records.h"

// base: the table as last read (n × 3 bytes); the result has its size. An index whose entry lies past
// the base is not written.
std::vector<uint8_t> BuildKeyTableImage(std::vector<uint8_t> base, const std::vector<KeyEntry>& keys,
                                        const KeyPositionMap& map, KeyDeviceKind kind, size_t macroCount);
