#include "tools/capture/spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

namespace {
constexpr size_t kBins = CSpectrumMaker::kWindow / 2 + 1;

double BandEdgeHz(double band) {
    return kLowestHz * std::pow(kHighestHz / kLowestHz, band / kSpectrumBands);
}

int32_t LevelOf(float magnitude) {
    if (!(magnitude > 0.0f)) {
        return 0;
    }
    const double db = 20.0 * std::log10(magnitude);
    const double level = (db - kLevelFloorDb) / -kLevelFloorDb * kLevelFull;
    return static_cast<int32_t>(std::clamp(level, 0.0, static_cast<double>(kLevelFull)));
}

// FFTW's planner is not thread-safe; the transform itself is.
std::mutex g_plannerMutex;
}  // namespace

std::pair<double, double> ValueRangeHz(size_t value) {
    const double band = static_cast<double>(value / 5);
    const size_t part = value % 5;
    if (part == 4) {
        return {BandEdgeHz(band), BandEdgeHz(band + 1)};
    }
    return {BandEdgeHz(band + part / 4.0), BandEdgeHz(band + (part + 1) / 4.0)};
}

int BandOfFrequency(double hz) {
    if (!(hz >= kLowestHz && hz < kHighestHz)) {
        return -1;
    }
    const int band = static_cast<int>(std::log(hz / kLowestHz) / std::log(kHighestHz / kLowestHz) * kSpectrumBands);
    return std::clamp(band, 0, kSpectrumBands - 1);
}

CSpectrumMaker::CSpectrumMaker(int sampleRate)
    : m_rate(sampleRate > 0 ? sampleRate : 48000), m_window(kWindow), m_magnitudes(kBins) {
    for (size_t i = 0; i < kWindow; ++i) {
        m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kWindow - 1)));
    }
    const double binHz = static_cast<double>(m_rate) / kWindow;
    for (size_t v = 0; v < kAudibleValues; ++v) {
        const auto [low, high] = ValueRangeHz(v);
        const size_t first = static_cast<size_t>(std::ceil(low / binHz));
        const size_t last = static_cast<size_t>(std::ceil(high / binHz)) - 1;  // bins below high
        if (first <= last) {
            m_ranges.push_back({std::min(first, kBins - 1), std::min(last, kBins - 1)});
        } else {
            const size_t nearest = std::min(static_cast<size_t>(std::lround(std::sqrt(low * high) / binHz)), kBins - 1);
            m_ranges.push_back({nearest, nearest});
        }
    }
    std::lock_guard lock(g_plannerMutex);
    m_in = fftwf_alloc_real(kWindow);
    fftwf_complex* out = fftwf_alloc_complex(kBins);
    m_out = out;
    m_plan = fftwf_plan_dft_r2c_1d(static_cast<int>(kWindow), m_in, out, FFTW_ESTIMATE);
}

CSpectrumMaker::~CSpectrumMaker() {
    std::lock_guard lock(g_plannerMutex);
    fftwf_destroy_plan(static_cast<fftwf_plan>(m_plan));
    fftwf_free(static_cast<fftwf_complex*>(m_out));
    fftwf_free(m_in);
}

SpectrumFrame CSpectrumMaker::Make(std::span<const float> samples) {
    const size_t taken = std::min(samples.size(), kWindow);
    const size_t silence = kWindow - taken;
    std::fill(m_in, m_in + silence, 0.0f);
    const float* source = samples.data() + (samples.size() - taken);
    for (size_t i = 0; i < taken; ++i) {
        const float s = std::isfinite(source[i]) ? std::clamp(source[i], -1.0f, 1.0f) : 0.0f;
        m_in[silence + i] = s * m_window[silence + i];
    }
    fftwf_execute(static_cast<fftwf_plan>(m_plan));
    const auto* out = static_cast<const fftwf_complex*>(m_out);
    // A full-scale sine peaks at N/4 through the Hann window (its coherent gain is 1/2).
    constexpr float kScale = 4.0f / kWindow;
    for (size_t b = 0; b < kBins; ++b) {
        m_magnitudes[b] = std::hypot(out[b][0], out[b][1]) * kScale;
    }
    SpectrumFrame frame{};
    for (size_t v = 0; v < kAudibleValues; ++v) {
        const BinRange r = m_ranges[v];
        const float peak = *std::max_element(m_magnitudes.begin() + r.first, m_magnitudes.begin() + r.last + 1);
        frame[v] = LevelOf(peak);
    }
    return frame;
}
