#pragma once
// The spectrum frame px300 takes from the capture program: 500 signed 32-bit values, of which the
// first 125 carry the audible range on a log scale. px300 sums values 5j to 5j + 3 into band j (0-24)
// and ignores value 5j + 4, so the range 40 Hz - 16 kHz is cut into 25 bands of equal log width and
// each band into four quarters: value 5j + k (k 0-3) is quarter k of band j, value 5j + 4 the whole
// band again (for readers that look at all values). Values 125-499 are 0.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

constexpr size_t kFrameValues = 500;
constexpr size_t kAudibleValues = 125;
constexpr int kSpectrumBands = 25;
constexpr double kLowestHz = 40.0;
constexpr double kHighestHz = 16000.0;
// A full-scale sine gives kLevelFull in its value, a sine kLevelFloorDb quieter (or silence) 0.
constexpr int32_t kLevelFull = 1000;
constexpr double kLevelFloorDb = -70.0;

using SpectrumFrame = std::array<int32_t, kFrameValues>;

// The frequencies value i (0-124) covers: [first, second).
std::pair<double, double> ValueRangeHz(size_t value);
// The band (0-24) of a frequency; -1 outside 40 Hz - 16 kHz.
int BandOfFrequency(double hz);

// Turns a block of samples (mono, -1.0 to 1.0) into a spectrum frame: the last kWindow samples are
// Hann-windowed and transformed, each value gets the strongest bin of its range (the bin nearest its
// centre when the range falls between two bins) as a level 0-1000 on a dB scale. Fewer samples than
// kWindow are taken as preceded by silence. Not thread-safe: one maker per thread.
class CSpectrumMaker {
public:
    static constexpr size_t kWindow = 4096;

    explicit CSpectrumMaker(int sampleRate);
    ~CSpectrumMaker();
    CSpectrumMaker(const CSpectrumMaker&) = delete;
    CSpectrumMaker& operator=(const CSpectrumMaker&) = delete;

    SpectrumFrame Make(std::span<const float> samples);
    int SampleRate() const { return m_rate; }

private:
    // A value's bins: [first, last] of the transform, or the one nearest its centre.
    struct BinRange {
        size_t first;
        size_t last;
    };

    int m_rate;
    std::vector<float> m_window;
    std::vector<BinRange> m_ranges;  // kAudibleValues
    float* m_in;                     // FFTW's aligned buffers and plan
    void* m_out;
    void* m_plan;
    std::vector<float> m_magnitudes;
};
