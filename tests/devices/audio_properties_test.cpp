// The typed reads and writes over the audio library: the library's text is parsed within the buffer
// whatever it wrote, and writes carry the number and the extra buffer as the library expects.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/headset/audio_properties.h"

namespace {
// A library that answers every read with raw bytes and keeps the last write.
class RawLibrary : public IAudioLibrary {
public:
    std::vector<uint8_t> answer;
    uint32_t written = 0;
    int32_t extra0 = 0;
    bool hadExtra = false;

    int32_t ConfLibInit() override { return 0; }
    int32_t CreateDeviceList() override { return 0; }
    int32_t GetDeviceCount(int32_t, uint32_t* count) override {
        *count = 0;
        return 0;
    }
    int32_t GetDeviceById(int32_t, uint32_t, OsConfEndpoint*) override { return -1; }
    int32_t PropertyControl(OsConfEndpoint, const wchar_t*, void** value, void** extra,
                            int32_t set) override {
        hadExtra = extra != nullptr;
        if (extra != nullptr) {
            std::memcpy(&extra0, *extra, sizeof extra0);
        }
        if (set != 0) {
            std::memcpy(&written, *value, sizeof written);
        } else {
            std::memcpy(*value, answer.data(), std::min(answer.size(), CAudioProperties::kBufferBytes));
        }
        return 0;
    }
};

std::vector<uint8_t> Wide(const std::wstring& text) {
    std::vector<uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(bytes.data(), text.c_str(), text.size() * sizeof(wchar_t));
    return bytes;
}
}  // namespace

TEST(AudioProperties, ReadsParseTheLibrarysTextWithinTheBuffer) {
    RawLibrary library;
    CAudioProperties properties(&library);
    const OsConfEndpoint endpoint{1, 1, 0, 1};
    struct Case {
        const char* name;
        std::vector<uint8_t> answer;
        int32_t integer;
    };
    std::vector<uint8_t> unterminated(CAudioProperties::kBufferBytes, 0);
    for (size_t i = 0; i < unterminated.size(); i += sizeof(wchar_t)) {
        const wchar_t seven = L'7';
        std::memcpy(unterminated.data() + i, &seven, sizeof seven);
    }
    const Case cases[] = {
        {"a number", Wide(L"-5"), -5},
        {"no number", Wide(L"abc"), 0},
        {"empty", {}, 0},
        {"beyond 32 bits", Wide(L"99999999999"), INT32_MAX},
        {"a whole buffer without its end", unterminated, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library.answer = c.answer;
        EXPECT_EQ(properties.ReadInt(endpoint, L"X"), c.integer);
    }
    library.answer = unterminated;
    EXPECT_EQ(properties.ReadText(endpoint, L"X")->size(), CAudioProperties::kBufferBytes / sizeof(wchar_t));
    library.answer = Wide(L"0.5");
    EXPECT_DOUBLE_EQ(*properties.ReadReal(endpoint, L"X"), 0.5);
}

TEST(AudioProperties, WritesCarryTheNumberAndTheChannel) {
    RawLibrary library;
    CAudioProperties properties(&library);
    const OsConfEndpoint endpoint{1, 1, 0, 1};
    ASSERT_TRUE(properties.WriteFloat(endpoint, L"V", 0.25f, kAllChannelsExtra));
    float value = 0;
    std::memcpy(&value, &library.written, sizeof value);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(library.hadExtra);
    EXPECT_EQ(library.extra0, -1);
    ASSERT_TRUE(properties.WriteInt(endpoint, L"M", -3));
    EXPECT_EQ(static_cast<int32_t>(library.written), -3);
    EXPECT_FALSE(library.hadExtra) << "no extra buffer where the property has none";

    CAudioProperties absent(nullptr);
    EXPECT_FALSE(absent.ReadInt(endpoint, L"X"));
    EXPECT_FALSE(absent.WriteInt(endpoint, L"X", 1));
}
