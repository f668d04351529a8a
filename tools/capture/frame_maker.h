#pragma once
// Cuts the captured sound into frames: every sampleRate / framesPerSecond samples it makes the
// spectrum of the latest window and the colour words, and hands both to its sink (on the calling
// thread).
//
// px300 turns frame-to-frame differences into its bands, so a steady sound would vanish there. The
// values therefore alternate in sign from frame to frame: the difference of two frames is then the sum
// of their levels, and a steady tone keeps its band lit for as long as it sounds.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "tools/capture/colour_choice.h"
#include "tools/capture/spectrum.h"

class CFrameMaker {
public:
    using Words = std::array<uint32_t, 6>;
    using Sink = std::function<void(const SpectrumFrame&, const Words&)>;

    // A hop longer than the spectrum's window is cut to the window (at 48 kHz, below 12 frames a second).
    CFrameMaker(int sampleRate, int framesPerSecond, const CColourChoice& colour, Sink sink);
    void Feed(std::span<const float> samples);
    size_t Hop() const { return m_hop; }

private:
    void MakeFrame();

    CSpectrumMaker m_spectrum;
    const CColourChoice& m_colour;
    Sink m_sink;
    size_t m_hop;
    std::vector<float> m_history;  // the latest window of samples, oldest first
    size_t m_sinceFrame = 0;
    uint32_t m_sequence = 0;
};
