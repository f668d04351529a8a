/*
 * Tests CSpectrumMaker, the frequency layout of SpectrumFrame, CFrameMaker and CColourChoice,
 * using tones made in code. Single frames are judged through LoudestBand and BandLevel, which, as
 * px300 does, read only values 5j to 5j + 3 of each band. The CFrameMaker tests collect frames or
 * colour words through its callback, and Px300Bands then replays the frames the way the keyboard
 * sees them.
 */
#include "tools/capture/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/capture/px300_bands.h"
#include "tests/capture/tone.h"
#include "tools/capture/colour_choice.h"
#include "tools/capture/frame_maker.h"

namespace {
constexpr int kRate = 48000;

// The band px300 sees: the strongest of values 5j to 5j + 3 (it never reads 5j + 4).
int LoudestBand(const SpectrumFrame& frame) {
    int best = 0;
    // Starting below any absolute value makes an all-zero frame give band 0, and the strict
    // comparison keeps the lowest band on ties.
    int32_t bestLevel = -1;
    for (int j = 0; j < kSpectrumBands; ++j) {
        for (int k = 0; k < 4; ++k) {
            if (std::abs(frame[5 * j + k]) > bestLevel) {
                bestLevel = std::abs(frame[5 * j + k]);
                best = j;
            }
        }
    }
    return best;
}

// Gives the largest absolute value among the band's four read values, so a silent band gives 0.
int32_t BandLevel(const SpectrumFrame& frame, int band) {
    int32_t level = 0;
    for (int k = 0; k < 4; ++k) {
        level = std::max(level, std::abs(frame[5 * band + k]));
    }
    return level;
}

struct ToneCase {
    double hz;
    int band;
};

class ToneBand : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ToneBand, ATonePutsItsBandAboveAllOthers) {
    const ToneCase c = GetParam();
    CSpectrumMaker maker(kRate);
    const SpectrumFrame frame = maker.Make(Tone(c.hz, 0.2, kRate));
    EXPECT_EQ(BandOfFrequency(c.hz), c.band);
    EXPECT_EQ(LoudestBand(frame), c.band);
    // Half of full scale is 6 dB down: about 914 on the 70 dB scale.
    EXPECT_GT(BandLevel(frame, c.band), 880);
    for (int j = 0; j < kSpectrumBands; ++j) {
        if (std::abs(j - c.band) >= 3) {
            // Bands within two of the tone may catch its leakage and are left unchecked; every
            // band three or more away must stay below 300.
            EXPECT_LT(BandLevel(frame, j), 300) << "band " << j;
        }
    }
}

// Each case pairs a frequency with the band that BandOfFrequency is expected to give it.
INSTANTIATE_TEST_SUITE_P(Frequencies, ToneBand,
                         ::testing::Values(ToneCase{60, 1}, ToneCase{250, 7}, ToneCase{1000, 13}, ToneCase{5000, 20},
                                           ToneCase{12000, 23}));

TEST(Spectrum, SilenceAndMissingSamplesGiveZeros) {
    CSpectrumMaker maker(kRate);
    const std::vector<float> silence(CSpectrumMaker::kWindow, 0.0f);
    EXPECT_EQ(maker.Make(silence), SpectrumFrame{});
    EXPECT_EQ(maker.Make({}), SpectrumFrame{});
    // NaN samples must give the same all-zero frame as silence and as no samples at all.
    const std::vector<float> broken(100, std::nanf(""));
    EXPECT_EQ(maker.Make(broken), SpectrumFrame{});
}

TEST(Spectrum, OnlyTheFirst125ValuesCarrySound) {
    CSpectrumMaker maker(kRate);
    std::vector<float> noise(CSpectrumMaker::kWindow);
    // A fixed-seed linear congruential generator repeats the same noise on every run: seed >> 8
    // keeps 24 bits, dividing by 2^24 gives [0, 1), and subtracting 0.5 centres it on zero.
    uint32_t seed = 1;
    for (float& s : noise) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(seed >> 8) / (1u << 24) - 0.5f;
    }
    const SpectrumFrame frame = maker.Make(noise);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.begin() + kAudibleValues, [](int32_t v) { return v > 0; }));
    EXPECT_TRUE(std::all_of(frame.begin() + kAudibleValues, frame.end(), [](int32_t v) { return v == 0; }));
}

TEST(Spectrum, TheFirst125ValuesCover40HzTo16kHzOnALogScale) {
    EXPECT_DOUBLE_EQ(ValueRangeHz(0).first, 40.0);
    EXPECT_NEAR(ValueRangeHz(123).second, 16000.0, 1e-6);
    const double ratio = std::pow(16000.0 / 40.0, 1.0 / 100);  // a quarter band
    double edge = 40.0;
    for (size_t band = 0; band < kSpectrumBands; ++band) {
        // Remembers the band's low edge so that the fifth value can be checked to span all four
        // quarters.
        const double bandStart = edge;
        for (size_t quarter = 0; quarter < 4; ++quarter) {
            const auto [low, high] = ValueRangeHz(5 * band + quarter);
            EXPECT_NEAR(low, edge, 1e-6);
            EXPECT_NEAR(high / low, ratio, 1e-9);
            edge = high;
        }
        // The fifth value, which px300 skips, covers the whole band again.
        EXPECT_NEAR(ValueRangeHz(5 * band + 4).first, bandStart, 1e-6);
        EXPECT_NEAR(ValueRangeHz(5 * band + 4).second, edge, 1e-6);
    }
    // The range includes 40 Hz and excludes 16000 Hz; anything outside it gives -1.
    EXPECT_EQ(BandOfFrequency(39.9), -1);
    EXPECT_EQ(BandOfFrequency(40.0), 0);
    EXPECT_EQ(BandOfFrequency(15999.0), 24);
    EXPECT_EQ(BandOfFrequency(16000.0), -1);
}

TEST(Spectrum, FilesBelow32kHzLeaveTheBandsAboveTheirLimitQuiet) {
    // A 22050 Hz file holds nothing above 11025 Hz, while band 24 starts near 40 * 400^(24/25),
    // about 12.6 kHz, so that band should stay quiet.
    CSpectrumMaker maker(22050);
    const SpectrumFrame frame = maker.Make(Tone(1000, 0.3, 22050));
    EXPECT_EQ(LoudestBand(frame), 13);
    EXPECT_LT(BandLevel(frame, 24), 300);
}

TEST(FrameMaker, ASteadyToneKeepsItsBandLitInPx300) {
    CColourChoice colour;
    std::vector<SpectrumFrame> frames;
    CFrameMaker maker(kRate, 30, colour, [&](const SpectrumFrame& frame, const auto&) { frames.push_back(frame); });
    // 48000 samples / 30 frames per second = 1600 samples per hop, so one second of tone yields 30
    // frames.
    EXPECT_EQ(maker.Hop(), 1600u);
    maker.Feed(Tone(1000, 1.0, kRate));
    ASSERT_EQ(frames.size(), 30u);
    for (size_t i = 1; i < frames.size(); ++i) {
        // Value 66 is the second quarter of band 13 (5 * 13 = 65). Px300Bands counts only change
        // between frames, so a steady value would add nothing; the product being at most 0 means
        // the value changes sign from frame to frame.
        EXPECT_LE(static_cast<int64_t>(frames[i][66]) * frames[i - 1][66], 0) << "frame " << i;
    }
    // A tone 6 dB below full scale fills half the keyboard's bar (2000 fills it) in its band alone.
    const Px300BandValues bands = Px300Bands(frames, 0, frames.size());
    // Each frame sets a band to (band + S) / 4, so with S steady the band settles at S / 3;
    // passing 1000 needs the four differences to sum to about 3000.
    EXPECT_GT(bands[13], 1000u);
    EXPECT_LT(bands[5], 200u);
    EXPECT_LT(bands[20], 200u);
}

TEST(FrameMaker, ColourWordsFollowTheStyleAndTheLoudness) {
    CColourChoice colour;
    colour.SetStyle(9, 0, 30);  // levels 0-9; larger ones count as 9
    std::vector<std::array<uint32_t, 6>> words;
    CFrameMaker maker(kRate, 30, colour, [&](const SpectrumFrame&, const auto& w) { words.push_back(w); });
    // Two hops of silence (3200 samples) come first, so the first word comes from silence alone.
    std::vector<float> sound(1600 * 2, 0.0f);
    const std::vector<float> tone = Tone(5000, 0.2, kRate, 1.0);
    sound.insert(sound.end(), tone.begin(), tone.end());
    maker.Feed(sound);
    ASSERT_GE(words.size(), 6u);
    EXPECT_EQ(words[0], (std::array<uint32_t, 6>{0, 0, 0, 0, 0, 0}));
    const auto& loud = words.back();
    EXPECT_GT(loud[0], 240u);
    EXPECT_EQ(loud[1], 0u);
    EXPECT_EQ(loud[0], loud[2]);
    EXPECT_GT(loud[3], 240u);
    EXPECT_EQ(loud[4], 20u);
    // Entry 5 equals words.size() - 1 for the last word, so it is expected to match the word's own
    // index.
    EXPECT_EQ(loud[5], words.size() - 1);
}

TEST(ColourChoice, TestSlidersOverrideTheStyleUntilTheNextStyle) {
    CColourChoice colour;
    EXPECT_EQ(colour.Current(), (CColourChoice::Rgb{255, 255, 255}));
    colour.SetStyle(0, 9, 3);
    // Style values scale as 255 * v / 9, truncated: 9 gives 255 and 3 gives 85.
    EXPECT_EQ(colour.Current(), (CColourChoice::Rgb{0, 255, 85}));
    colour.SetTest(0, 300);
    colour.SetTest(2, -4);
    colour.SetTest(3, 7);  // no such component
    // 300 clamps to 255, -4 clamps to 0, component 3 is ignored, and component 1 keeps the style's
    // 255.
    EXPECT_EQ(colour.Current(), (CColourChoice::Rgb{255, 255, 0}));
    // A new style drops the test overrides: -1 gives 0, and 255 * 1 / 9 = 28.3 truncates to 28.
    colour.SetStyle(-1, 1, 9);
    EXPECT_EQ(colour.Current(), (CColourChoice::Rgb{0, 28, 255}));
}
}  // namespace
