#pragma once
// Light states and entries the effect tests build, and how a failing check prints an entry.
#include <ostream>

#include "config/light_tables.h"
#include "config/profile_records.h"
#include "devices/light_effects.h"

inline void PrintTo(const LightEntry& entry, std::ostream* out) {
    *out << "(" << int{entry.red} << ", " << int{entry.green} << ", " << int{entry.blue} << " at "
         << int{entry.brightness} << ")";
}

// Colour 10, 20, 30 at the given levels (brightness 4: LED level 255).
inline LightInfoRecord Light(uint8_t multiColor, uint8_t direction = 1, uint8_t brightness = kTopLevel,
                             uint8_t speed = 0) {
    LightInfoRecord light;
    light.brightness = brightness;
    light.speed = speed;
    light.direction = direction;
    light.multiColor = multiColor;
    light.red = 10;
    light.green = 20;
    light.blue = 30;
    return light;
}

inline LightEntry At(const Rgb& colour, uint8_t level) {
    return {colour[0], colour[1], colour[2], level};
}
