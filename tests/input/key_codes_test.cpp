// The key code table: what a captured key reports, and that every key the key table can name is
// reachable from an evdev code and finds its own row again.
#include "input/key_codes.h"

#include <gtest/gtest.h>

#include <set>

#include "config/keyboard_key_table.h"

namespace {
// One evdev code with the virtual key, scan code and extended flag the hook is expected to report.
// Rows such as Enter and keypad Enter share both codes and differ only in the flag.
struct KeyCase {
    const char* what;
    uint32_t evdev;
    uint32_t virtualKey;
    uint32_t scan;
    bool extended;
};

// clang-format off
const KeyCase kKeys[] = {
    {"A", 30, 0x41, 0x1E, false},
    {"Z", 44, 0x5A, 0x2C, false},
    {"M", 50, 0x4D, 0x32, false},
    {"1", 2, 0x31, 0x02, false},
    {"0", 11, 0x30, 0x0B, false},
    {"F1", 59, 0x70, 0x3B, false},
    {"F10", 68, 0x79, 0x44, false},
    {"F11", 87, 0x7A, 0x57, false},
    {"F12", 88, 0x7B, 0x58, false},
    {"F13", 183, 0x7C, 0x64, false},
    {"F24", 194, 0x87, 0x76, false},
    {"keypad 0", 82, 0x60, 0x52, false},
    {"keypad 9", 73, 0x69, 0x49, false},
    {"keypad *", 55, 0x6A, 0x37, false},
    {"keypad /", 98, 0x6F, 0x35, true},
    {"keypad Enter", 96, 0x0D, 0x1C, true},
    {"keypad .", 83, 0x6E, 0x53, false},
    {"Enter", 28, 0x0D, 0x1C, false},
    {"Right Ctrl", 97, 0xA3, 0x1D, true},
    {"Right Alt", 100, 0xA5, 0x38, true},
    {"Left Windows", 125, 0x5B, 0x5B, true},
    {"Menu", 127, 0x5D, 0x5D, true},
    {"Insert", 110, 0x2D, 0x52, true},
    {"Delete", 111, 0x2E, 0x53, true},
    {"Up", 103, 0x26, 0x48, true},
    {"Print Screen", 99, 0x2C, 0x37, true},
    {"Pause", 119, 0x13, 0x45, false},
    {"Caps Lock", 58, 0x14, 0x3A, false},
    {"Num Lock", 69, 0x90, 0x45, true},
    {"Scroll Lock", 70, 0x91, 0x46, false},
    {"Mute", 113, 0xAD, 0x20, true},
    {"Volume Down", 114, 0xAE, 0x2E, true},
    {"Volume Up", 115, 0xAF, 0x30, true},
    {"Play/Pause", 164, 0xB3, 0x22, true},
    {"Next Track", 163, 0xB0, 0x19, true},
    {"Previous Track", 165, 0xB1, 0x10, true},
    {"Media Stop", 166, 0xB2, 0x24, true},
    {"Mail", 155, 0xB4, 0x6C, true},
    {"Calculator", 140, 0xB7, 0x21, true},
    {"Browser Home", 172, 0xAC, 0x32, true},
    {"Browser Search", 217, 0xAA, 0x65, true},
    {"ISO 102nd key", 86, 0xE2, 0x56, false},
    {"JIS Ro", 89, 0xC1, 0x73, false},
    {"JIS Yen", 124, 0xDC, 0x7D, false},
};
// clang-format on
}  // namespace

TEST(KeyCodes, EvdevCodesGiveTheCodesTheHookReports) {
    for (const KeyCase& k : kKeys) {
        // The time passed in must come back unchanged in the record.
        const KbdHookRecord record = KeyRecordOfEvdev(k.evdev, 1234);
        EXPECT_EQ(record.virtualKey, k.virtualKey) << k.what;
        EXPECT_EQ(record.scanCode, k.scan) << k.what;
        EXPECT_EQ(record.flags, k.extended ? kKeyExtendedFlag : 0u) << k.what;
        EXPECT_EQ(record.time, 1234u) << k.what;
    }
}

TEST(KeyCodes, UnknownCodesGiveARecordThatNamesNoKey) {
    // Covers zero, gaps in the table (84, 101, 240) and the largest values. Each must give an
    // all-zero record rather than a neighbouring row.
    for (uint32_t evdev : {0u, 84u, 101u, 240u, 0xFFFFu, 0xFFFFFFFFu}) {
        const KbdHookRecord record = KeyRecordOfEvdev(evdev, 7);
        EXPECT_EQ(record.virtualKey, 0u) << evdev;
        EXPECT_EQ(record.scanCode, 0u) << evdev;
        EXPECT_EQ(record.flags, 0u) << evdev;
    }
}

TEST(KeyCodes, TableIsSortedAndEachCodeAppearsOnce) {
    const auto rows = KeyCodeTable();
    for (size_t i = 1; i < rows.size(); ++i) {
        // Strictly rising evdev codes mean no code appears twice.
        EXPECT_LT(rows[i - 1].evdev, rows[i].evdev) << "row " << i;
    }
    for (const KeyCodeRow& row : rows) {
        // Every row must be found by its own code with the same scan, so the lookup agrees with
        // the table row by row.
        ASSERT_TRUE(FindEvdevKey(row.evdev).has_value()) << row.evdev;
        EXPECT_EQ(FindEvdevKey(row.evdev)->scan, row.scan);
    }
}

TEST(KeyCodes, EveryCapturableKeyTableRowIsReachableAndFoundAgain) {
    const auto keyRows = KeyboardKeyTable();
    for (size_t row = 0; row < kCapturableRows; ++row) {
        bool reached = false;
        for (const KeyCodeRow& code : KeyCodeTable()) {
            // Folds the extended flag into the scan the way the key table stores it. Num Lock
            // (0x45, extended) and Pause (0x45, plain) therefore reach different rows.
            const uint16_t scan = static_cast<uint16_t>(code.scan + (code.extended ? kExtendedScan : 0));
            if (scan != keyRows[row].scan) {
                continue;
            }
            reached = true;
            const KbdHookRecord record = KeyRecordOfEvdev(code.evdev, 0);
            // A key reached through a record must find the same row it was matched against, not
            // merely some row with that scan.
            EXPECT_EQ(FindCapturedKeyRow(record.scanCode, (record.flags & kKeyExtendedFlag) != 0), row)
                << "evdev " << code.evdev;
        }
        EXPECT_TRUE(reached) << "no evdev code reaches key table row " << row;
    }
}

TEST(KeyCodes, OnlyTheThreeLockKeysGoOn) {
    std::set<uint32_t> passing;
    for (const KeyCodeRow& row : KeyCodeTable()) {
        // IsLockKey is applied to every row's virtual key, so the expected set also proves no
        // other key counts as a lock key.
        if (IsLockKey(row.virtualKey)) {
            passing.insert(row.evdev);
        }
    }
    EXPECT_EQ(passing, (std::set<uint32_t>{58, 69, 70}));
}

TEST(KeyCodes, SystemKeyMessagesWhileAltIsHeld) {
    struct Case {
        bool press;
        uint32_t vk;
        bool alt;
        bool ctrl;
        uint32_t message;
    };
    // Alt held without Ctrl turns a key into a system key message. Alt itself goes down as a
    // system key and comes up as a plain key up even with the alt flag set. Ctrl together with Alt
    // always gives a plain message.
    const Case cases[] = {
        {true, 0x41, false, false, kWmKeyDown},    {false, 0x41, false, false, kWmKeyUp},
        {true, 0x41, true, false, kWmSysKeyDown},  {false, 0x41, true, false, kWmSysKeyUp},
        {true, 0x41, true, true, kWmKeyDown},       // Ctrl+Alt is no system key
        {true, 0xA4, false, false, kWmSysKeyDown},  // Alt itself goes down as a system key
        {false, 0xA4, true, false, kWmKeyUp},       // and comes up as a plain one
        {true, 0xA5, false, true, kWmKeyDown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyboardMessageOf(c.press, c.vk, c.alt, c.ctrl), c.message)
            << std::hex << c.vk << " press " << c.press << " alt " << c.alt << " ctrl " << c.ctrl;
    }
}
