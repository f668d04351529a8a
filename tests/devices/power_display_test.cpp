// What the power panel shows for a status block, per panel kind.
#include <gtest/gtest.h>

#include <vector>

#include "devices/mousepad/power_display.h"

TEST(PowerDisplay, StatusBlocksShowLevelStateAndPhone) {
    struct Case {
        const char* name;
        int kind;
        std::vector<uint8_t> status;
        std::wstring text;
        int progress;
        bool progressShown;
        std::wstring state;
        std::wstring phoneTip;  // empty: no phone shown (not a pad)
    };
    // The expected progress is 100 minus the shown level, after the level is clamped to 100: 30
    // gives 70, 250 shows 100% and gives 0, and an empty block reads as level 0 and gives 100.
    // Byte 1 picks the state image (1 powering, 0 powered, 2 power). On a pad, byte 5 picks the
    // phone tip; 7, or a block too short to reach byte 5, gives the no-device tip.
    const Case cases[] = {
        {"pad charging an iPhone",
         3,
         {30, 1, 0, 0, 0, 1},
         L"30%",
         70,
         true,
         L"file='power/powering.png'",
         L"Phone_type_iphone"},
        {"pad, Samsung",
         3,
         {100, 0, 0, 0, 0, 2},
         L"100%",
         0,
         true,
         L"file='power/powered.png'",
         L"Phone_type_samsung"},
        {"pad, other phone",
         3,
         {50, 2, 0, 0, 0, 3},
         L"50%",
         50,
         true,
         L"file='power/power.png'",
         L"Phone_type_other"},
        {"pad, phone type 7: none",
         3,
         {50, 2, 0, 0, 0, 7},
         L"50%",
         50,
         true,
         L"file='power/power.png'",
         L"Phone_type_no_device"},
        {"mouse charging wirelessly hides the ring",
         2,
         {80, 1, 0, 1, 0, 1},
         L"80%",
         20,
         false,
         L"file='power/wuxian_powering.png'",
         L""},
        {"unknown charge state keeps the image", 2, {10, 9, 0, 0}, L"10%", 90, true, L"", L""},
        {"level over 100 and a short block",
         3,
         {250},
         L"100%",
         0,
         true,
         L"file='power/powered.png'",
         L"Phone_type_no_device"},
        {"empty block", 1, {}, L"0%", 100, true, L"file='power/powered.png'", L""},
    };
    for (const Case& c : cases) {
        // Attaches the case name to every failure in this pass, since the loop has no other way to
        // tell cases apart.
        SCOPED_TRACE(c.name);
        const PowerDisplay d = PowerDisplayOf(c.kind, c.status);
        EXPECT_EQ(d.levelText, c.text);
        EXPECT_EQ(d.progress, c.progress);
        EXPECT_EQ(d.progressShown, c.progressShown);
        EXPECT_EQ(d.stateImage, c.state);
        EXPECT_EQ(d.phoneTip, c.phoneTip);
        // Checked in every case, so kinds 1 and 3 must have no wireless logo whatever their status
        // bytes.
        EXPECT_EQ(d.wirelessLogo.has_value(), c.kind == 2) << "only the mouse shows the wireless logo";
    }
}
