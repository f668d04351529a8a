// Key functions packed for the profile, the code tables and the factory layouts.
#include "config/key_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "config/key_layouts.h"

// Every function type survives the profile's packing, and only the three device bytes count.
TEST(KeyFunctionPacking, EveryTypeRoundTrips) {
    struct Case {
        uint8_t type, data1, data2;
        int32_t packed;
    };
    const Case cases[] = {
        {KEY_TYPE_NONE, 0, 0, 0},
        {KEY_TYPE_MOUSE_BUTTON, 0x10, 0, 0x101000},
        {KEY_TYPE_SWING, 0x21, 0x83, 0x112183},
        {KEY_TYPE_WHEEL, 0x21, 0xFD, 0x1221FD},
        {KEY_TYPE_DPI, 3, 0, 0x130300},
        {KEY_TYPE_FIRE, 0x78, 2, 0x147802},
        {KEY_TYPE_MOUSE_MOVE, 0, 0x84, 0x150084},
        {KEY_TYPE_DPI_SHIFT, 0x90, 0x01, 0x169001},
        {KEY_TYPE_KEYBOARD, 0x01, 0x04, 2097412},  // left Ctrl + A
        {KEY_TYPE_SHORTCUT, 0, 8, 0x220008},
        {KEY_TYPE_SHOW_WINDOW, 0, 0, 0x230000},
        {KEY_TYPE_CONSUMER, 0x92, 0x01, 0x309201},
        {KEY_TYPE_SYSTEM, 4, 0, 0x400400},
        {KEY_TYPE_MACRO, 5, 3, 0x700503},
        {KEY_TYPE_MACRO_COUNT, 49, 255, 0x7131FF},
        {KEY_TYPE_GUN, 3, 0, 0x720300},
        {KEY_TYPE_SPECIAL, 0x1B, 0, 0xA01B00},
        {KEY_TYPE_MKEY, 0xA2, 5, 0xD0A205},
    };
    for (const Case& c : cases) {
        const KeyFunction f{7, c.type, c.data1, c.data2, 0};
        EXPECT_EQ(PackAssignment(f), c.packed) << int{c.type};
        const KeyFunction back = UnpackAssignment(7, c.packed);
        EXPECT_EQ(back, f) << int{c.type};
        EXPECT_EQ(back.code, 7);
        // Bits above the three bytes are dropped, not carried into the type.
        EXPECT_EQ(UnpackAssignment(7, c.packed | 0x7F000000), f) << int{c.type};
    }
}

TEST(KeyCodeTables, RowsAsTheEditorOffersThem) {
    struct TableCase {
        const char* name;
        std::span<const NamedFunction> table;
        size_t rows;
        uint8_t type;
    };
    const TableCase tables[] = {
        {"mouse buttons", MouseButtonTable(), 5, KEY_TYPE_MOUSE_BUTTON},
        {"dpi", DpiFunctionTable(), 3, KEY_TYPE_DPI},
        {"system", SystemFunctionTable(), 3, KEY_TYPE_SYSTEM},
        {"media", MediaFunctionTable(), 18, KEY_TYPE_CONSUMER},
        {"combo keys", ComboKeyTable(), 11, KEY_TYPE_KEYBOARD},
        {"office", OfficeShortcutTable(), 9, KEY_TYPE_SHORTCUT},
    };
    for (const TableCase& t : tables) {
        ASSERT_EQ(t.table.size(), t.rows) << t.name;
        std::set<std::tuple<uint8_t, uint8_t>> seen;
        for (const NamedFunction& row : t.table) {
            EXPECT_EQ(row.function.type, t.type) << t.name;
            EXPECT_NE(row.nameKey, nullptr) << t.name;
            EXPECT_TRUE(seen.insert({row.function.data1, row.function.data2}).second) << t.name << " repeats a row";
            EXPECT_EQ(FindFunctionRow(t.table, row.function), &row) << t.name;
        }
    }
    // Sample rows fixed by the device's codes.
    EXPECT_EQ(MouseButtonTable()[1].function, (KeyFunction{0, KEY_TYPE_MOUSE_BUTTON, 0x04, 0}));  // middle
    EXPECT_EQ(MediaFunctionTable()[16].function, (KeyFunction{0, KEY_TYPE_CONSUMER, 0x92, 0x01}));  // calculator
    EXPECT_EQ(ComboKeyTable()[10].function, (KeyFunction{0, KEY_TYPE_KEYBOARD, 0x01, 0x2E}));     // Ctrl + =
    EXPECT_EQ(OfficeShortcutTable()[0].function.code, 21);
    EXPECT_EQ(FindFunctionRow(MediaFunctionTable(), {0, KEY_TYPE_CONSUMER, 0x01, 0x92}), nullptr);  // bytes swapped
}

TEST(KeyLayouts, FactoryFunctionsByPosition) {
    const auto mouse = MouseLayoutTable();
    ASSERT_EQ(mouse.size(), kMouseKeyPositions);
    EXPECT_EQ(mouse[0], (KeyFunction{0, KEY_TYPE_MOUSE_BUTTON, 0x01, 0}));
    EXPECT_EQ(mouse[9], (KeyFunction{0, KEY_TYPE_DPI_SHIFT, 0x90, 0x01}));  // DPI shift 400
    EXPECT_EQ(mouse[10], (KeyFunction{0, KEY_TYPE_FIRE, 0x78, 0x02}));
    const auto keyboard = KeyboardLayoutTable();
    ASSERT_EQ(keyboard.size(), kKeyboardKeyPositions);
    for (size_t p = 0; p < keyboard.size(); ++p) {
        EXPECT_EQ(keyboard[p].code, p);
    }
    EXPECT_EQ(keyboard[110], (KeyFunction{0, KEY_TYPE_SPECIAL, 0x01, 0}));  // FN
    EXPECT_EQ(keyboard[125], (KeyFunction{0, KEY_TYPE_KEYBOARD, 0x80, 0}));  // RWin
    EXPECT_EQ(keyboard[126], (KeyFunction{0, KEY_TYPE_KEYBOARD, 0, 0}));     // no key
}
