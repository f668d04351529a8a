#pragma once
// The headset's twelve built-in equaliser presets: the gain of each of the ten bands.
#include <cstdint>
#include <vector>

#include "config/profile_records.h"

constexpr int32_t kEqPresetCount = 12;

// The gains of preset type 1-12; nullptr for any other type.
const EqBands* EqPresetGains(int32_t type);

// The bands of a row read from the profile: a short row is filled with zeros, a long one cut.
EqBands EqBandsOfRow(const std::vector<int32_t>& row);
