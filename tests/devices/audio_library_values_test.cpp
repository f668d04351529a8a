// Typed property calls: the wide text a library writes parsed safely, and the buffers a call hands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/headset/audio_library_values.h"

namespace {
// A library that answers every read with scripted buffer content and records what each call got.
class ScriptedLibrary : public IAudioLibrary {
public:
    std::vector<wchar_t> reply;  // copied into the value buffer on a read, up to bufferChars
    size_t bufferChars = kAudioValueBufferBytes / sizeof(wchar_t);
    int32_t result = 0;
    // What the last call saw.
    bool valueBufferWasZero = false;
    bool extraWasNull = false;
    std::vector<unsigned char> valueBytes;  // the first four bytes of the value buffer
    std::vector<int32_t> extraWords;        // the first three words of the extra buffer

    int32_t ConfLibInit() override { return 0; }
    int32_t CreateDeviceList() override { return 0; }
    int32_t GetDeviceCount(int32_t, uint32_t*) override { return 0; }
    int32_t GetDeviceById(int32_t, uint32_t, OsConfEndpoint*) override { return 0; }
    int32_t PropertyControl(OsConfEndpoint, const wchar_t*, void** value, void** extra, int32_t set) override {
        auto* bytes = static_cast<unsigned char*>(*value);
        valueBufferWasZero = std::all_of(bytes + 4, bytes + kAudioValueBufferBytes, [](auto b) { return b == 0; }) &&
                             (set == 1 || std::all_of(bytes, bytes + 4, [](auto b) { return b == 0; }));
        valueBytes.assign(bytes, bytes + 4);
        extraWasNull = extra == nullptr;
        extraWords.clear();
        if (extra != nullptr) {
            const auto* words = static_cast<const int32_t*>(*extra);
            extraWords.assign(words, words + 3);
        }
        if (set == 0) {
            std::copy_n(reply.begin(), std::min(reply.size(), bufferChars), static_cast<wchar_t*>(*value));
        }
        return result;
    }
    void Reply(const std::wstring& text) { reply.assign(text.c_str(), text.c_str() + text.size() + 1); }
};

std::vector<wchar_t> Terminated(const std::wstring& text) {
    return std::vector<wchar_t>(text.c_str(), text.c_str() + text.size() + 1);
}

const OsConfEndpoint kEndpoint{1, 2, 0, 1};
}  // namespace

TEST(AudioLibraryValues, IntegersParseFromJunkyWideTextOrFailClearly) {
    const struct {
        const wchar_t* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {L"", std::nullopt},
        {L"abc", std::nullopt},
        {L"-", std::nullopt},
        {L"+-3", std::nullopt},
        {L"--3", std::nullopt},
        {L"\x0661\x0662", std::nullopt},  // digits of another script
        {L"2147483648", std::nullopt},
        {L"-2147483649", std::nullopt},
        {L"99999999999999999999999", std::nullopt},
        {L"42", 42},
        {L"  \t\n42", 42},
        {L"-7xyz", -7},
        {L"+5", 5},
        {L"12,0,0", 12},
        {L"3.9", 3},
        {L"0007", 7},
        {L"2147483647", 2147483647},
        {L"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases) {
        const std::vector<wchar_t> text = Terminated(c.text);
        EXPECT_EQ(ParseWideInt(text.data(), text.size()), c.expected) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(AudioLibraryValues, RealsParseFromJunkyWideTextOrFailClearly) {
    const struct {
        const wchar_t* text;
        std::optional<float> expected;
    } cases[] = {
        {L"", std::nullopt},   {L"nan", std::nullopt},  {L"inf", std::nullopt}, {L"-inf", std::nullopt},
        {L"1e39", std::nullopt}, {L"e5", std::nullopt}, {L"+-0.5", std::nullopt}, {L"0.5", 0.5f},
        {L" 0.25abc", 0.25f},  {L"1e-3", 0.001f},       {L"-0", 0.0f},          {L"+.5", 0.5f},
        {L"1", 1.0f},          {L"0.5,0.7", 0.5f},
    };
    for (const auto& c : cases) {
        const std::vector<wchar_t> text = Terminated(c.text);
        EXPECT_EQ(ParseWideReal(text.data(), text.size()), c.expected) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(AudioLibraryValues, TextWithoutATerminatorInItsBufferIsNoValue) {
    const std::vector<wchar_t> unterminated(8, L'7');
    EXPECT_EQ(ParseWideInt(unterminated.data(), unterminated.size()), std::nullopt);
    EXPECT_EQ(ParseWideReal(unterminated.data(), unterminated.size()), std::nullopt);
    EXPECT_EQ(ParseWideInt(nullptr, 4), std::nullopt);

    ScriptedLibrary library;
    library.bufferChars = kAudioFeatureBufferBytes / sizeof(wchar_t);
    library.reply.assign(library.bufferChars, L'1');
    EXPECT_EQ(ReadText(library, kEndpoint, L"GetSupportFeature", kAudioFeatureBufferBytes), std::nullopt);
    library.bufferChars = kAudioValueBufferBytes / sizeof(wchar_t);
    EXPECT_EQ(ReadInt(library, kEndpoint, L"MuteControl"), std::nullopt);
}

TEST(AudioLibraryValues, ReadsParseTheLibrarysTextAndFailWithIt) {
    ScriptedLibrary library;
    library.Reply(L" 131072,0,0,0,1,0,2");
    EXPECT_EQ(ReadText(library, kEndpoint, L"GetSupportFeature", kAudioFeatureBufferBytes),
              L" 131072,0,0,0,1,0,2");
    EXPECT_EQ(ReadInt(library, kEndpoint, L"GetSupportFeature"), 131072);
    EXPECT_TRUE(library.valueBufferWasZero);
    EXPECT_TRUE(library.extraWasNull);

    library.Reply(L"0.5");
    EXPECT_EQ(ReadReal(library, kEndpoint, L"VolumeScalarControl", {kAllChannels}), 0.5f);
    EXPECT_EQ(library.extraWords, (std::vector<int32_t>{-1, 0, 0}));

    library.result = 3;
    EXPECT_EQ(ReadReal(library, kEndpoint, L"VolumeScalarControl", {kAllChannels}), std::nullopt);
    EXPECT_EQ(ReadText(library, kEndpoint, L"GetSupportFeature"), std::nullopt);
}

TEST(AudioLibraryValues, WritesPutLittleEndianNumbersAndTheirExtraWords) {
    ScriptedLibrary library;
    ASSERT_TRUE(WriteInt(library, kEndpoint, L"EQ_Slider1", -2));
    EXPECT_EQ(library.valueBytes, (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(library.valueBufferWasZero);
    EXPECT_TRUE(library.extraWasNull);

    ASSERT_TRUE(WriteReal(library, kEndpoint, L"AAVolumeScalarControl", 0.5f, {0}));
    EXPECT_EQ(library.valueBytes, (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x3F}));
    EXPECT_EQ(library.extraWords, (std::vector<int32_t>{0, 0, 0}));

    ASSERT_TRUE(WriteInt(library, kEndpoint, L"VirtualSurroundEffectControl", 0, {4, -1, 0}));
    EXPECT_EQ(library.extraWords, (std::vector<int32_t>{4, -1, 0}));

    library.result = -5;
    EXPECT_FALSE(WriteInt(library, kEndpoint, L"MuteControl", 1));
}
