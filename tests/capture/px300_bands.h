#pragma once
// What px300 makes of spectrum frames: band j = (band j + sum of |differences to the previous frame|
// of values 5j to 5j + 3) / 4, frame after frame.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "tools/capture/spectrum.h"

using Px300BandValues = std::array<uint32_t, kSpectrumBands>;

// The bands after frames [first, last), starting from zero bands.
inline Px300BandValues Px300Bands(const std::vector<SpectrumFrame>& frames, size_t first, size_t last) {
    Px300BandValues bands{};
    for (size_t f = first; f < last && f < frames.size(); ++f) {
        for (int j = 0; j < kSpectrumBands; ++j) {
            uint32_t sum = bands[j];
            for (int k = 0; k < 4; ++k) {
                const int32_t previous = f > 0 ? frames[f - 1][5 * j + k] : 0;
                sum += static_cast<uint32_t>(std::abs(frames[f][5 * j + k] - previous));
            }
            bands[j] = sum / 4;
        }
    }
    return bands;
}

inline int LoudestOf(const Px300BandValues& bands) {
    return static_cast<int>(std::max_element(bands.begin(), bands.end()) - bands.begin());
}
