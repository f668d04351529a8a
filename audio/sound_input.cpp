/*
 * Turns the capture program's copy-data payloads into keyboard data. Take dispatches by
 * identifier, and spectrum frames are smoothed into m_bands from their difference to m_previous.
 * m_frames counts frames since the last hand-over. The state persists across calls, so the first
 * frame is compared against all zeros.
 */
#include "audio/sound_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
// The payload into the buffer: cut at its size, the rest zero.
template <class T, size_t N>
void CopyPayload(std::array<T, N>& buffer, std::span<const uint8_t> payload) {
    buffer.fill(0);
    // Bytes are copied in host order. For example, a 100-byte spectrum payload fills the first 25
    // values.
    std::memcpy(buffer.data(), payload.data(), std::min(payload.size(), sizeof buffer));
}

uint64_t Distance(int32_t a, int32_t b) {
    // Computed in 64 bits, so INT32_MAX minus INT32_MIN does not overflow.
    return static_cast<uint64_t>(std::llabs(static_cast<int64_t>(a) - b));
}
}  // namespace

bool CSoundInput::Take(uint64_t id, std::span<const uint8_t> payload, ISoundSink& sink) {
    if (payload.empty()) {
        return false;
    }
    if (id == kSpectrumDataId) {
        OnSpectrumFrame(payload, sink);
        return true;
    }
    if (id == kColourDataId) {
        OnAudioColours(payload, sink);
        return true;
    }
    return false;
}

void CSoundInput::OnSpectrumFrame(std::span<const uint8_t> payload, ISoundSink& sink) {
    CopyPayload(m_received, payload);
    ++m_frames;
    std::array<uint64_t, kSpectrumValueCount> differences{};
    for (size_t i = 0; i < kSpectrumValueCount; ++i) {
        differences[i] = Distance(m_received[i], m_previous[i]);
    }
    m_previous = m_received;
    for (size_t j = 0; j < kSpectrumBandCount; ++j) {
        // Wide arithmetic: differences of extreme values neither wrap nor turn the band negative.
        uint64_t sum = static_cast<uint32_t>(m_bands[j]);
        for (size_t k = 0; k < 4; ++k) {
            sum += differences[5 * j + k];
        }
        // For example, a band of 100 with differences 10, 20, 30 and 40 gives (100 + 100) / 4 =
        // 50. The clamp keeps every band non-negative, which the unsigned cast at the start of the
        // sum relies on.
        m_bands[j] = static_cast<int32_t>(std::min<uint64_t>(sum / 4, std::numeric_limits<int32_t>::max()));
    }
    if (m_frames >= kFramesPerHandOver) {
        std::array<uint8_t, kSpectrumValueCount * 4> values{};
        std::memcpy(values.data(), m_bands.data(), sizeof m_bands);
        sink.TakeSpectrum(values);
        m_frames = 0;
    }
}

void CSoundInput::OnAudioColours(std::span<const uint8_t> payload, ISoundSink& sink) {
    CopyPayload(m_colours, payload);
    sink.TakeColours(m_colours);
}
