#include "tools/capture/colour_choice.h"

#include <algorithm>

#include "tools/capture/spectrum.h"

namespace {
constexpr int32_t kStyleLevels = 9;

uint8_t StyleLevel(int32_t level) {
    return static_cast<uint8_t>(std::clamp(level, 0, kStyleLevels) * 255 / kStyleLevels);
}
}  // namespace

void CColourChoice::SetStyle(int32_t red, int32_t green, int32_t blue) {
    std::lock_guard lock(m_mutex);
    m_style = {StyleLevel(red), StyleLevel(green), StyleLevel(blue)};
    m_testing = false;
}

void CColourChoice::SetTest(int component, int64_t value) {
    if (component < 0 || component > 2) {
        return;
    }
    std::lock_guard lock(m_mutex);
    if (!m_testing) {
        m_test = m_style;  // the other two sliders start from the style's colour
        m_testing = true;
    }
    m_test[static_cast<size_t>(component)] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

CColourChoice::Rgb CColourChoice::Current() const {
    std::lock_guard lock(m_mutex);
    return m_testing ? m_test : m_style;
}

std::array<uint32_t, 6> ColourWords(const CColourChoice::Rgb& colour, int32_t loudness, int loudestBand,
                                    uint32_t sequence) {
    const uint32_t level = static_cast<uint32_t>(std::clamp(loudness, 0, kLevelFull));
    std::array<uint32_t, 6> words{};
    for (size_t c = 0; c < 3; ++c) {
        words[c] = colour[c] * level / kLevelFull;
    }
    words[3] = level * 255 / kLevelFull;
    words[4] = static_cast<uint32_t>(std::clamp(loudestBand, 0, kSpectrumBands - 1));
    words[5] = sequence;
    return words;
}
