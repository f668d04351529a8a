// The recorder from scripted event sequences: delays in the three modes, the four placements, key
// repeats, the stop button's click, the row limit and a recording cut short.
#include <gtest/gtest.h>

#include "config/macro_recorder.h"

namespace {
constexpr uint32_t kScanA = 0x1E;
constexpr uint32_t kScanB = 0x30;
constexpr uint32_t kScanRCtrl = 0x1D;  // extended

// A scripted event: a key (message, scan, extended) or a mouse message, at a time.
struct Event {
    uint64_t ms;
    uint32_t message;
    uint32_t scan = 0;
    bool extended = false;
    uint32_t mouseData = 0;
    bool onStop = false;
};

bool IsKeyMessage(uint32_t message) {
    return message >= kWmKeyDown && message <= kWmSysKeyUp;
}

struct Recording {
    std::vector<MacroEvent> rows;
    int selected = -1;
    CMacroRecorder recorder;

    void Play(const std::vector<Event>& events, MacroPlacement placement = MacroPlacement::Append) {
        for (const Event& e : events) {
            if (IsKeyMessage(e.message)) {
                recorder.Key(e.message, e.scan, e.extended, e.ms, placement, rows, selected);
            } else {
                recorder.Mouse(e.message, e.mouseData, e.onStop, e.ms, placement, rows, selected);
            }
        }
    }
};

MacroEvent Key(uint8_t usage, bool down, uint16_t delay) {
    return {kMacroKey, usage, down, delay};
}
}  // namespace

TEST(MacroRecorder, DelaysInTheThreeModes) {
    // A down at 1000, A up at 1130, B down at 1200 (as a system key), B up at 71000 (beyond 65535 ms).
    const std::vector<Event> script = {{1000, kWmKeyDown, kScanA},    {1130, kWmKeyUp, kScanA},
                                       {1200, kWmSysKeyDown, kScanB}, {71000, kWmSysKeyUp, kScanB}};
    struct Case {
        int mode;
        std::vector<uint16_t> delays;
    };
    const Case cases[] = {
        {kDelayRecorded, {130, 70, 65535, 0}},
        {kDelayFixed, {20, 20, 20, 20}},
        {kDelayNone, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Recording r;
        r.recorder.Begin(c.mode, 20, 900);
        r.Play(script);
        ASSERT_EQ(r.rows.size(), 4u) << c.mode;
        std::vector<uint16_t> delays;
        for (const MacroEvent& row : r.rows) {
            delays.push_back(row.delay);
        }
        EXPECT_EQ(delays, c.delays) << "mode " << c.mode;
        EXPECT_EQ(r.rows[0], Key(0x04, true, c.delays[0]));
        EXPECT_EQ(r.rows[2], Key(0x05, true, c.delays[2]));
        EXPECT_EQ(r.selected, 3);
    }
}

TEST(MacroRecorder, KeysOutsideTheTableAndRepeatsAreIgnored) {
    Recording r;
    r.recorder.Begin(kDelayNone, 0, 0);
    r.Play({{1, kWmKeyDown, kScanA},
            {2, kWmKeyDown, kScanA},          // auto-repeat of the held key
            {3, kWmKeyDown, 0x7F},            // no key of the table
            {4, kWmKeyDown, kScanRCtrl, true},  // right Ctrl: a modifier, bit 10
            {5, kWmKeyDown, kScanA},          // A again after another key: a new press
            {6, kWmKeyUp, kScanA},
            {7, kWmKeyDown, kScanA}});        // released, so pressed anew
    const std::vector<MacroEvent> expected = {Key(0x04, true, 0), {kMacroModifier, 0x10, true, 0},
                                              Key(0x04, true, 0), Key(0x04, false, 0), Key(0x04, true, 0)};
    EXPECT_EQ(r.rows, expected);
}

TEST(MacroRecorder, MouseButtonsRepeatsAndTheStopClick) {
    Recording r;
    r.recorder.Begin(kDelayNone, 0, 0);
    r.Play({{1, kWmLButtonDown},
            {2, kWmLButtonDown},                                 // the same message again
            {3, kWmLButtonUp},
            {4, kWmXButtonDown, 0, false, 2u << 16},              // forward
            {5, kWmXButtonDown, 0, false, 1u << 16},              // back: another button, not a repeat
            {6, kWmXButtonUp, 0, false, 3u << 16},                // no such extra button
            {7, kWmMButtonDown}, {8, kWmRButtonUp},
            {9, kWmLButtonDown, 0, false, 0, true},               // the click on the stop button
            {10, kWmLButtonUp, 0, false, 0, true},
            {11, 0x0200}});                                       // a move: no button
    const std::vector<MacroEvent> expected = {
        {kMacroMouseButton, 1, true, 0}, {kMacroMouseButton, 1, false, 0}, {kMacroMouseButton, 16, true, 0},
        {kMacroMouseButton, 8, true, 0}, {kMacroMouseButton, 4, true, 0},  {kMacroMouseButton, 2, false, 0}};
    EXPECT_EQ(r.rows, expected);
}

TEST(MacroRecorder, PlacementsKeepTheOrderOfASequence) {
    const std::vector<MacroEvent> start = {Key(0x10, true, 5), Key(0x10, false, 5), Key(0x11, true, 5)};
    const std::vector<Event> ab = {{10, kWmKeyDown, kScanA}, {20, kWmKeyDown, kScanB}};
    struct Case {
        MacroPlacement placement;
        std::vector<uint8_t> buttons;
        std::vector<bool> downs;
        int selected;
    };
    const Case cases[] = {
        {MacroPlacement::Append, {0x10, 0x10, 0x11, 0x04, 0x05}, {true, false, true, true, true}, 4},
        // Before row 1: A and B stand before it in the order they came; row 1 stays selected.
        {MacroPlacement::InsertBefore, {0x10, 0x04, 0x05, 0x10, 0x11}, {true, true, true, false, true}, 3},
        {MacroPlacement::InsertAfter, {0x10, 0x10, 0x04, 0x05, 0x11}, {true, false, true, true, true}, 3},
        // Replace changes button and type of the selected row and keeps its action, every time.
        {MacroPlacement::Replace, {0x10, 0x05, 0x11}, {true, false, true}, 1},
    };
    for (const Case& c : cases) {
        Recording r;
        r.rows = start;
        r.selected = 1;
        r.recorder.Begin(kDelayRecorded, 0, 0);
        r.Play(ab, c.placement);
        std::vector<uint8_t> buttons;
        std::vector<bool> downs;
        for (const MacroEvent& row : r.rows) {
            buttons.push_back(row.button);
            downs.push_back(row.down);
        }
        EXPECT_EQ(buttons, c.buttons) << static_cast<int>(c.placement);
        EXPECT_EQ(downs, c.downs) << static_cast<int>(c.placement);
        EXPECT_EQ(r.selected, c.selected) << static_cast<int>(c.placement);
    }
}

TEST(MacroRecorder, TheRowBeforeANewRowCarriesTheWait) {
    Recording r;
    r.rows = {Key(0x10, true, 5), Key(0x10, false, 5)};
    r.selected = 1;
    r.recorder.Begin(kDelayRecorded, 0, 100);
    r.Play({{150, kWmKeyDown, kScanA}, {190, kWmKeyUp, kScanA}}, MacroPlacement::InsertBefore);
    // Row 0 now waits 50 ms for A down, A down 40 ms for A up; A up keeps 0 before the old row 1.
    const std::vector<MacroEvent> expected = {Key(0x10, true, 50), Key(0x04, true, 40), Key(0x04, false, 0),
                                              Key(0x10, false, 5)};
    EXPECT_EQ(r.rows, expected);
}

TEST(MacroRecorder, StopsAddingAtTheRowLimit) {
    Recording r;
    r.rows.assign(kMaxMacroEvents - 1, Key(0x10, true, 0));
    r.recorder.Begin(kDelayNone, 0, 0);
    r.Play({{1, kWmKeyDown, kScanA}, {2, kWmKeyUp, kScanA}, {3, kWmKeyDown, kScanB}});
    EXPECT_EQ(r.rows.size(), kMaxMacroEvents);
    EXPECT_EQ(r.rows.back(), Key(0x04, true, 0));
    r.selected = 0;
    r.Play({{4, kWmLButtonDown}}, MacroPlacement::Replace);  // a replace still works at the limit
    EXPECT_EQ(r.rows[0].type, kMacroMouseButton);
}

TEST(MacroRecorder, AnInterruptedRecordingDropsPressesWithoutRelease) {
    Recording r;
    r.rows = {Key(0x10, true, 0)};  // an older press without release stays: not of this recording
    r.selected = 0;
    r.recorder.Begin(kDelayNone, 0, 0);
    r.Play({{1, kWmKeyDown, kScanA}, {2, kWmLButtonDown}, {3, kWmKeyUp, kScanA}, {4, kWmKeyDown, kScanB}},
           MacroPlacement::InsertAfter);
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(r.recorder.DropUnreleased(r.rows, r.selected), (std::vector<int>{4, 2}));
    const std::vector<MacroEvent> expected = {Key(0x10, true, 0), Key(0x04, true, 0), Key(0x04, false, 0)};
    EXPECT_EQ(r.rows, expected);
    EXPECT_EQ(r.selected, -1);  // B down was selected and went
    EXPECT_TRUE(r.recorder.DropUnreleased(r.rows, r.selected).empty());
}
