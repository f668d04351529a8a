#pragma once
// Sounds made in code for the capture tests: tones and sweeps as mono float samples.
#include <cmath>
#include <numbers>
#include <vector>

inline std::vector<float> Tone(double hz, double seconds, int rate, double amplitude = 0.5) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / rate));
    }
    return samples;
}

// A tone rising exponentially from fromHz to toHz over seconds.
inline std::vector<float> Sweep(double fromHz, double toHz, double seconds, int rate, double amplitude = 0.5) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    const double k = std::log(toHz / fromHz) / seconds;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2.0 * std::numbers::pi * fromHz * (std::exp(k * t) - 1.0) / k;
        samples[i] = static_cast<float>(amplitude * std::sin(phase));
    }
    return samples;
}
