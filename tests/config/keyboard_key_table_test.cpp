#include "config/keyboard_key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(KeyboardKeyTable, CapturedKeysFindTheirRowByScanAndExtendedFlag) {
    struct Case {
        uint32_t scan;
        bool extended;
        std::optional<size_t> row;
    };
    const Case cases[] = {
        {0x1E, false, 8},           // A
        {0x1D, false, 0},           // left Ctrl
        {0x1D, true, 4},            // right Ctrl: the same make code, extended
        {0x1C, false, 44},          // Enter
        {0x1C, true, 91},           // keypad Enter
        {0x37, true, 73},           // Print Screen
        {0x37, false, 88},          // keypad *
        {0x48, true, 85},           // Up
        {0x48, false, 99},          // keypad 8
        {0x58, false, 72},          // F12
        {0x72, false, 112},         // K151, the last capturable row
        {0x00, false, std::nullopt},  // rows without a scan code are never captured
        {0x5F, false, std::nullopt},
        {0x1E, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindCapturedKeyRow(c.scan, c.extended), c.row) << std::hex << c.scan << " ext " << c.extended;
    }
}

TEST(KeyboardKeyTable, RowsKeepTheirShape) {
    const auto rows = KeyboardKeyTable();
    ASSERT_EQ(rows.size(), kKeyboardKeyRows);
    std::set<std::wstring> names;
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_TRUE(names.insert(rows[r].nameKey).second) << "duplicate name in row " << r;
        if (r < kModifierRows) {
            EXPECT_EQ(rows[r].data1, 1u << r) << r;
        } else if (rows[r].type == 0x20) {
            EXPECT_EQ(rows[r].data1, 0) << r;
        }
        EXPECT_EQ(rows[r].scan != 0, r < kCapturableRows) << r;
    }
    EXPECT_EQ(std::wstring(rows[130].nameKey), L"wed_stop");
    EXPECT_EQ(rows[130].data2 * 256 + rows[130].data1, 0x226);
}
