#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/sound_input.h"

namespace {
// What the keyboard was handed.
struct RecordingSink : ISoundSink {
    void TakeSpectrum(std::span<const uint8_t> values) override {
        std::vector<int32_t> decoded(values.size() / 4);
        std::memcpy(decoded.data(), values.data(), decoded.size() * 4);
        spectra.push_back(decoded);
    }
    void TakeColours(std::span<const uint32_t> words) override { colours.emplace_back(words.begin(), words.end()); }
    std::vector<std::vector<int32_t>> spectra;
    std::vector<std::vector<uint32_t>> colours;
};

std::vector<uint8_t> Bytes(const std::vector<int32_t>& values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::vector<int32_t> Frame(std::initializer_list<std::pair<size_t, int32_t>> set) {
    std::vector<int32_t> values(kSpectrumValueCount, 0);
    for (auto [index, value] : set) {
        values[index] = value;
    }
    return values;
}

class SoundInputTest : public ::testing::Test {
protected:
    void Feed(const std::vector<int32_t>& values) { input.OnSpectrumFrame(Bytes(values), sink); }
    CSoundInput input;
    RecordingSink sink;
};
}  // namespace

TEST_F(SoundInputTest, TwoIdenticalFramesAfterSilenceQuarterTheFirstBands) {
    // Band 0 sums values 0-3, band 2 values 10-13.
    const auto frame = Frame({{0, 100}, {1, 200}, {2, 300}, {3, 400}, {10, 8}, {13, 8}});
    Feed(frame);
    EXPECT_EQ(input.Bands()[0], 250);
    EXPECT_EQ(input.Bands()[2], 4);
    Feed(frame);  // no differences: each band drops to a quarter
    EXPECT_EQ(input.Bands()[0], 62);
    EXPECT_EQ(input.Bands()[2], 1);
    Feed(frame);
    EXPECT_EQ(input.Bands()[0], 15);
    EXPECT_EQ(input.Bands()[2], 0);
}

TEST_F(SoundInputTest, OnlyTheFirstFourValuesOfEachGroupOfFiveUpTo124Count) {
    struct Case {
        size_t index;
        bool counts;
    };
    const Case cases[] = {{0, true}, {3, true}, {4, false}, {9, false}, {120, true}, {123, true},
                          {124, false}, {125, false}, {300, false}, {499, false}};
    for (const Case& c : cases) {
        CSoundInput fresh;
        RecordingSink ignored;
        fresh.OnSpectrumFrame(Bytes(Frame({{c.index, 400}})), ignored);
        int32_t total = 0;
        for (int32_t band : fresh.Bands()) {
            total += band;
        }
        EXPECT_EQ(total, c.counts ? 100 : 0) << "value " << c.index;
    }
}

TEST_F(SoundInputTest, DifferencesCountBothWaysAndExtremesNeitherWrapNorGoNegative) {
    Feed(Frame({{0, 1000}}));
    Feed(Frame({{0, 0}}));  // a fall counts as much as a rise: (250 + 1000) / 4
    EXPECT_EQ(input.Bands()[0], 312);
    CSoundInput extreme;
    RecordingSink ignored;
    extreme.OnSpectrumFrame(Bytes(Frame({{0, INT32_MIN}, {1, INT32_MIN}, {2, INT32_MIN}, {3, INT32_MIN}})), ignored);
    extreme.OnSpectrumFrame(Bytes(Frame({{0, INT32_MAX}, {1, INT32_MAX}, {2, INT32_MAX}, {3, INT32_MAX}})), ignored);
    EXPECT_EQ(extreme.Bands()[0], INT32_MAX);
}

TEST_F(SoundInputTest, EveryThirdFrameGoesToTheKeyboardAsFiveHundredValues) {
    for (int frame = 1; frame <= 9; ++frame) {
        Feed(Frame({{5, 40 * frame}}));
        EXPECT_EQ(sink.spectra.size(), static_cast<size_t>(frame / 3)) << "frame " << frame;
    }
    ASSERT_EQ(sink.spectra.size(), 3u);
    const std::vector<int32_t>& handed = sink.spectra.back();
    ASSERT_EQ(handed.size(), kSpectrumValueCount);
    EXPECT_EQ(handed[1], input.Bands()[1]);
    EXPECT_NE(handed[1], 0);
    for (size_t i = kSpectrumBandCount; i < handed.size(); ++i) {
        ASSERT_EQ(handed[i], 0) << i;
    }
    EXPECT_EQ(input.FrameCount(), 0u);
}

TEST_F(SoundInputTest, PayloadsAreCutOrZeroFilledAndOthersIgnored) {
    // A short frame: the values it leaves out are zero, not the last frame's.
    Feed(Frame({{0, 400}, {1, 400}}));
    EXPECT_TRUE(input.Take(kSpectrumDataId, Bytes({400}), sink));
    EXPECT_EQ(input.Bands()[0], (200 + 400) / 4);
    // A long frame is cut at 500 values.
    std::vector<int32_t> longFrame = Frame({});
    longFrame.resize(kSpectrumValueCount + 100, 7777);
    EXPECT_TRUE(input.Take(kSpectrumDataId, Bytes(longFrame), sink));
    EXPECT_EQ(input.Bands()[0], (150 + 400) / 4);
    // Empty payloads and other identifiers change nothing.
    const auto bands = input.Bands();
    const uint32_t frames = input.FrameCount();
    EXPECT_FALSE(input.Take(kSpectrumDataId, {}, sink));
    EXPECT_FALSE(input.Take(kColourDataId, {}, sink));
    EXPECT_FALSE(input.Take(3, Bytes(Frame({{0, 9999}})), sink));
    EXPECT_FALSE(input.Take(10, Bytes(Frame({{0, 9999}})), sink));
    EXPECT_EQ(input.Bands(), bands);
    EXPECT_EQ(input.FrameCount(), frames);
    EXPECT_TRUE(sink.colours.empty());
}

TEST_F(SoundInputTest, ColourWordsGoToTheKeyboardSixAtATime) {
    EXPECT_TRUE(input.Take(kColourDataId, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), sink));  // cut
    EXPECT_TRUE(input.Take(kColourDataId, Bytes({9, 10}), sink));                   // zero-filled
    ASSERT_EQ(sink.colours.size(), 2u);
    EXPECT_EQ(sink.colours[0], (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(sink.colours[1], (std::vector<uint32_t>{9, 10, 0, 0, 0, 0}));
}
