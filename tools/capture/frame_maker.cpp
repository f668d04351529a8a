#include "tools/capture/frame_maker.h"

#include <algorithm>

CFrameMaker::CFrameMaker(int sampleRate, int framesPerSecond, const CColourChoice& colour, Sink sink)
    : m_spectrum(sampleRate),
      m_colour(colour),
      m_sink(std::move(sink)),
      m_hop(std::min(CSpectrumMaker::kWindow, static_cast<size_t>(std::max(1, m_spectrum.SampleRate() / std::clamp(framesPerSecond, 1, 1000))))),
      m_history(CSpectrumMaker::kWindow, 0.0f) {}

void CFrameMaker::Feed(std::span<const float> samples) {
    while (!samples.empty()) {
        const size_t take = std::min(samples.size(), m_hop - m_sinceFrame);
        // Shift the window and append: the window is small, a plain move is cheap next to the transform.
        std::move(m_history.begin() + static_cast<std::ptrdiff_t>(take), m_history.end(), m_history.begin());
        std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take), m_history.end() - static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        m_sinceFrame += take;
        if (m_sinceFrame == m_hop) {
            m_sinceFrame = 0;
            MakeFrame();
        }
    }
}

void CFrameMaker::MakeFrame() {
    SpectrumFrame frame = m_spectrum.Make(m_history);
    int32_t loudness = 0;
    int loudestBand = 0;
    for (size_t v = 0; v < kAudibleValues; ++v) {
        if (frame[v] > loudness) {
            loudness = frame[v];
            loudestBand = static_cast<int>(v / 5);
        }
    }
    const Words words = ColourWords(m_colour.Current(), loudness, loudestBand, m_sequence);
    if (m_sequence % 2 == 1) {
        for (int32_t& value : frame) {
            value = -value;
        }
    }
    ++m_sequence;
    m_sink(frame, words);
}
