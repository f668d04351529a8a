#pragma once
// The capture program's sound data as the main window takes it: spectrum frames (copy-data
// identifier 1, 500 signed 32-bit values) become 25 band values handed to the keyboard every third
// frame; colour messages (identifier 2, six 32-bit words) go to it as they come. A payload shorter
// than its buffer fills the rest with zeros, a longer one is cut; empty payloads and other
// identifiers are ignored.
//
// Threads: UI thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

constexpr uint64_t kSpectrumDataId = 1;
constexpr uint64_t kColourDataId = 2;
constexpr size_t kSpectrumValueCount = 500;
constexpr size_t kSpectrumBandCount = 25;
constexpr size_t kColourWordCount = 6;
constexpr uint32_t kFramesPerHandOver = 3;

// Where the sound data goes: the first keyboard.
class ISoundSink {
public:
    virtual ~ISoundSink() = default;
    // 500 values, little-endian 32 bits each: the 25 bands, then zeros.
    virtual void TakeSpectrum(std::span<const uint8_t> values) = 0;
    virtual void TakeColours(std::span<const uint32_t> words) = 0;
};

class CSoundInput {
public:
    // One copy-data message. True when it was a spectrum frame or a colour message.
    bool Take(uint64_t id, std::span<const uint8_t> payload, ISoundSink& sink);

    // One spectrum frame: each band j becomes (band j + |Δ5j| + |Δ5j+1| + |Δ5j+2| + |Δ5j+3|) / 4, the
    // differences to the previous frame (value 5j + 4 and values from 125 on do not count), so a band
    // keeps a share of its history. Every third frame the bands go to the sink.
    void OnSpectrumFrame(std::span<const uint8_t> payload, ISoundSink& sink);
    void OnAudioColours(std::span<const uint8_t> payload, ISoundSink& sink);

    const std::array<int32_t, kSpectrumBandCount>& Bands() const { return m_bands; }
    uint32_t FrameCount() const { return m_frames; }

private:
    std::array<int32_t, kSpectrumValueCount> m_received{};
    std::array<int32_t, kSpectrumValueCount> m_previous{};
    std::array<int32_t, kSpectrumBandCount> m_bands{};
    std::array<uint32_t, kColourWordCount> m_colours{};
    uint32_t m_frames = 0;
};
