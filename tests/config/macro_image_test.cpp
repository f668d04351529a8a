// The macro image: its bytes for a recorded macro, the slot table, and the capacity limit checked
// before anything is built.
#include <gtest/gtest.h>

#include "config/macro_captions.h"
#include "config/macro_image.h"
#include "config/macro_recorder.h"

namespace {
std::vector<MacroEvent> Events(size_t count) {
    return std::vector<MacroEvent>(count, MacroEvent{kMacroKey, 0x04, true, 1});
}
}  // namespace

TEST(MacroImage, ARecordedKeyPressWithFixedTime) {
    std::vector<MacroEvent> rows;
    int selected = -1;
    CMacroRecorder recorder;
    recorder.Begin(kDelayFixed, 20, 0);
    recorder.Key(kWmKeyDown, 0x1E, false, 5, MacroPlacement::Append, rows, selected);
    recorder.Key(kWmKeyUp, 0x1E, false, 9, MacroPlacement::Append, rows, selected);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(MacroEventJson(rows[0])["Delay"].asString(), "20");
    EXPECT_EQ(MacroEventJson(rows[1])["Delay"].asString(), "20");
    const MacroImage image = BuildMacroImage({rows}, 1);
    const std::vector<uint8_t> expected = {0xAA, 0x55, 0x1E, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0x12, 0x00,                     // slot 0 at 18
                                           0x02, 0x00, 0x00, 0x00,         // two events
                                           0x14, 0x00, 0x8A, 0x04, 0x14, 0x00, 0x0A, 0x04};
    EXPECT_EQ(image.tooLarge, 0);
    EXPECT_EQ(image.bytes, expected);
}

TEST(MacroImage, SlotsInOrderWithTheirOffsets) {
    const std::vector<std::vector<MacroEvent>> slots = {
        {{kMacroMoveX, 200, true, 0x1234}}, {}, {{kMacroMouseButton, 16, false, 7}, {kMacroModifier, 0x80, true, 0}}};
    const MacroImage image = BuildMacroImage(slots, 1);
    ASSERT_EQ(image.bytes.size(), 16u + 6 * 3 + 4 * 3);
    const std::vector<uint8_t> table(image.bytes.begin() + 16, image.bytes.begin() + 22);
    EXPECT_EQ(table, (std::vector<uint8_t>{22, 0, 30, 0, 34, 0}));
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin() + 22, image.bytes.begin() + 30),
              (std::vector<uint8_t>{1, 0, 0, 0, 0x34, 0x12, 0x84, 200}));
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin() + 30, image.bytes.begin() + 34), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(image.bytes.begin() + 34, image.bytes.end()),
              (std::vector<uint8_t>{2, 0, 0, 0, 7, 0, 0x01, 16, 0, 0, 0x89, 0x80}));
}

TEST(MacroImage, CapacityLimits) {
    struct Case {
        std::vector<std::vector<MacroEvent>> slots;
        uint8_t units;
        int tooLarge;
        size_t length;
    };
    const Case cases[] = {
        {{}, 1, 0, 16},                       // nothing used: the header alone
        {{{}}, 1, 0, 22},                     // one empty macro
        {{Events(58)}, 2, 0, 254},            // the longest single macro in 256 bytes
        {{Events(58), {}}, 2, 2, 0},          // one slot more: 6 bytes over
        {{Events(59)}, 2, 1, 0},              // one event past: 2 bytes over
        {{Events(60)}, 2, 2, 0},              // 262 bytes in 256: 2
        {{Events(8150)}, 255, 0, 32622},      // the largest capacity
        {{}, 0, 5, 0},                        // no macro memory at all
    };
    for (const Case& c : cases) {
        const MacroImage image = BuildMacroImage(c.slots, c.units);
        EXPECT_EQ(image.tooLarge, c.tooLarge) << c.slots.size() << " slots, " << int(c.units) << " units";
        EXPECT_EQ(image.bytes.size(), c.length);
        if (!image.bytes.empty()) {
            EXPECT_EQ(image.bytes[2] | image.bytes[3] << 8, static_cast<int>(c.length));
        }
    }
}

TEST(MacroCaptions, ASampleOfEachEventType) {
    struct Case {
        MacroEvent event;
        std::wstring key;
        std::wstring suffix;
        bool keyboard;
    };
    const Case cases[] = {
        {{kMacroKey, 0x04, true, 0}, L"keyboard_key_A", L"", true},
        {{kMacroKey, 0x58, false, 0}, L"keyboard_key_Num Enter", L"", true},
        {{kMacroKey, 0x00, false, 0}, L"", L"", true},
        {{kMacroKey, 0xF0, false, 0}, L"", L"", true},
        {{kMacroModifier, 0x10, true, 0}, L"keyboard_key_RCtrl", L"", true},
        {{kMacroModifier, 0x03, true, 0}, L"", L"", true},  // two bits name no row
        {{kMacroMouseButton, 16, true, 0}, L"mouse_key_forward", L"", false},
        {{kMacroMouseButton, 3, true, 0}, L"", L"", false},
        {{kMacroMoveX, 25, true, 0}, L"mouse_move_to_left_text", L" 25", false},
        {{kMacroMoveX, 0, false, 0}, L"mouse_move_to_right_text", L" 0", false},
        {{kMacroMoveY, 255, true, 0}, L"mouse_move_to_up_text", L" 255", false},
        {{kMacroMoveY, 7, false, 0}, L"mouse_move_to_down_text", L" 7", false},
        {{2, 1, true, 0}, L"", L"", false},
    };
    for (const Case& c : cases) {
        const MacroCaption caption = MacroEventCaption(c.event);
        EXPECT_EQ(caption.key, c.key) << int(c.event.type) << "/" << int(c.event.button);
        EXPECT_EQ(caption.suffix, c.suffix);
        EXPECT_EQ(caption.keyboard, c.keyboard);
    }
}
