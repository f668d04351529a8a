#pragma once
// The colour the capture program puts into its colour words: the sound style's colour px300 sends
// (copy-data 10), or, once a colour test slider has moved (registered message wParam 6, 7, 8), the test
// colour of the three sliders until the next style colour arrives. Thread-safe.
#include <array>
#include <cstdint>
#include <mutex>

class CColourChoice {
public:
    using Rgb = std::array<uint8_t, 3>;
    // Style components are the music dialog's levels 0-9 (larger ones count as 9), scaled to 0-255.
    void SetStyle(int32_t red, int32_t green, int32_t blue);
    // component 0 red, 1 green, 2 blue; value clamped to 0-255.
    void SetTest(int component, int64_t value);
    Rgb Current() const;

private:
    mutable std::mutex m_mutex;
    Rgb m_style{255, 255, 255};  // white until px300 sends a style
    Rgb m_test{0, 0, 0};
    bool m_testing = false;
};

// The six colour words of one frame: red, green and blue of colour scaled by the loudness (0-1000),
// the loudness itself as 0-255, the loudest band (0-24) and the frame's sequence number.
std::array<uint32_t, 6> ColourWords(const CColourChoice::Rgb& colour, int32_t loudness, int loudestBand,
                                    uint32_t sequence);
