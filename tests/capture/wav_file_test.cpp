/*
 * Tests ParseWav and ReadWavFile against WAV bytes built in memory. PutLe writes little-endian
 * integers, and Wav assembles a RIFF file with a 16-byte format chunk followed by a data chunk, so
 * each test can set the format code, channel count, rate and bit depth directly. MakeWav16
 * supplies 16-bit files. The tests check mixing to mono, the conversion of each depth to floats,
 * and that every broken input fails with a reason and leaves no samples.
 */
#include "tools/capture/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/capture/tone.h"

namespace {
// Writes the low `bytes` bytes of v, lowest first; higher bits are dropped.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// A WAV file with the given format chunk fields and data bytes.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 for
    // the data header make 36, plus the data.
    PutLe(out, static_cast<uint32_t>(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, format, 2);
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    // Byte rate and block align are derived with integer division: for 12-bit mono at 8000 Hz they
    // are 12000 and 12 / 8 = 1.
    PutLe(out, rate * channels * bits / 8, 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, static_cast<uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavFile, ASixteenBitFileReadsBackAsItsSamples) {
    const std::vector<float> tone = Tone(440, 0.05, 44100);
    WavSound sound;
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav16(44100, tone), sound, error)) << error;
    EXPECT_EQ(sound.sampleRate, 44100);
    ASSERT_EQ(sound.samples.size(), tone.size());
    for (size_t i = 0; i < tone.size(); ++i) {
        // 16-bit quantisation should leave each sample within one step, 1/32767, of the tone.
        EXPECT_NEAR(sound.samples[i], tone[i], 1.0 / 32767);
    }
}

TEST(WavFile, StereoFloatAndOtherDepthsAreMixedToMono) {
    std::vector<uint8_t> floats;
    for (float f : {0.5f, -0.25f, 1.0f, 1.0f}) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutLe(floats, bits, 4);
    }
    WavSound sound;
    std::string error;
    ASSERT_TRUE(ParseWav(Wav(3, 2, 48000, 32, floats), sound, error)) << error;
    // Each stereo pair is averaged: (0.5 - 0.25) / 2 = 0.125 and (1 + 1) / 2 = 1.
    EXPECT_EQ(sound.samples, (std::vector<float>{0.125f, 1.0f}));
    ASSERT_TRUE(ParseWav(Wav(1, 1, 8000, 8, {0, 128, 255}), sound, error)) << error;
    // 8-bit samples are unsigned, read as (b - 128) / 128: 0 gives -1, 128 gives 0 and 255 gives
    // 127/128.
    EXPECT_EQ(sound.samples, (std::vector<float>{-1.0f, 0.0f, 127.0f / 128}));
    // The 24-bit samples 0x800000 and 0x7FFFFF sit at the two ends of the signed range, so they
    // should read as -1 and just under 1.
    ASSERT_TRUE(ParseWav(Wav(1, 1, 8000, 24, {0, 0, 0x80, 0xFF, 0xFF, 0x7F}), sound, error)) << error;
    EXPECT_FLOAT_EQ(sound.samples[0], -1.0f);
    EXPECT_NEAR(sound.samples[1], 1.0f, 1e-6);
}

TEST(WavFile, BrokenFilesGiveAReasonAndNoSound) {
    std::vector<uint8_t> truncated = MakeWav16(8000, std::vector<float>(100, 0.1f));
    truncated.resize(truncated.size() - 10);
    // The data chunk appears with no format chunk before it.
    std::vector<uint8_t> dataFirst{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2};
    std::vector<uint8_t> hugeChunk = Wav(1, 1, 8000, 16, {});
    // Offset 40 holds the data chunk size: 12 bytes of RIFF header, 8 + 16 for the format chunk
    // and 4 for "data" come before it.
    hugeChunk[40] = 0xFF;  // the data chunk claims 4 GB
    hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", std::vector<uint8_t>(64, 'x')},
        {"truncated data", truncated},
        {"data before format", dataFirst},
        {"chunk past the end", hugeChunk},
        {"12-bit samples", Wav(1, 1, 8000, 12, {0, 0})},
        {"no channels", Wav(1, 0, 8000, 16, {0, 0})},
        {"rate zero", Wav(1, 1, 0, 16, {0, 0})},
        {"compressed", Wav(2, 1, 8000, 16, {0, 0})},
    };
    for (const auto& c : cases) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, sound, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(sound.samples.empty()) << c.what;
    }
    WavSound sound;
    std::string error;
    // A file that can't be opened must also fail, with its path in the reason.
    EXPECT_FALSE(ReadWavFile("/nonexistent/x.wav", sound, error));
    EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos);
}
}  // namespace
