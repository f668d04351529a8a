#include <gtest/gtest.h>

#include "audio/capture_messages.h"

namespace {
int32_t ValueAt(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}
}  // namespace

TEST(CaptureMessages, TheStyleColourGoesAsFortyBytesWithGreenZeroSentAsOne) {
    struct Case {
        AudioStyleColour colour;
        int32_t red, green, blue;
    };
    const Case cases[] = {{{0, 0, 0}, 0, 1, 0}, {{9, 0, 9}, 9, 1, 9}, {{0, 5, 0}, 0, 5, 0}, {{255, 1, 7}, 255, 1, 7}};
    for (const Case& c : cases) {
        AudioStyleSet styles;
        styles.current = 2;
        styles.colours[2] = c.colour;
        styles.colours[0] = {3, 3, 3};  // not the current style
        const LocalFrame frame = StyleColourFrame(styles, 77);
        EXPECT_TRUE(frame.name.empty());
        EXPECT_EQ(frame.number, 0x004Au);
        EXPECT_EQ(frame.lParam, 10);
        EXPECT_EQ(frame.wParam, 77u);
        ASSERT_EQ(frame.payload.size(), 40u);
        EXPECT_EQ(ValueAt(frame.payload, 0), c.red);
        EXPECT_EQ(ValueAt(frame.payload, 4), c.green);
        EXPECT_EQ(ValueAt(frame.payload, 8), c.blue);
        for (size_t i = 12; i < 40; ++i) {
            ASSERT_EQ(frame.payload[i], 0) << i;
        }
    }
}

TEST(CaptureMessages, RegisteredMessagesGoByName) {
    const LocalFrame frame = CaptureMessage(7, 200);
    EXPECT_EQ(frame.name, L"{4695579F-999A-41d4-9FAF-EFFCE93EBE19}");
    EXPECT_EQ(frame.wParam, 7u);
    EXPECT_EQ(frame.lParam, 200);
    EXPECT_TRUE(frame.payload.empty());
    EXPECT_FALSE(EncodeLocalFrame(frame).empty());
}
