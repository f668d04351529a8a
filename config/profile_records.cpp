/*
 * Packs a key function's three bytes into one integer and back: type 2, data1 3, data2 4 gives
 * 131844.
 */
#include "config/profile_records.h"

int32_t PackAssignment(const KeyFunction& assignment) {
    return assignment.type * 65536 + assignment.data1 * 256 + assignment.data2;
}

KeyFunction UnpackAssignment(uint16_t position, int32_t packed) {
    return KeyFunction{position, static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                         static_cast<uint8_t>(packed)};
}
