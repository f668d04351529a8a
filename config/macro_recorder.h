#pragma once
// The macro recorder: captured key and mouse events, with the time they came, become rows of a
// macro's action list. Each row carries the wait between itself and the next event, so a new event
// sets the delay of the row before it. Pure (the caller keeps the rows and the time); UI thread.
#include <cstdint>
#include <vector>

#include "config/macro_events.h"
#include "input/hook_records.h"

// How a recording times its rows.
enum MacroDelayMode : int { kDelayRecorded = 1, kDelayFixed = 2, kDelayNone = 3 };

class CMacroRecorder {
public:
    // What one event did to the rows: the row it added or replaced (-1: the event was ignored) and
    // the row whose delay it set (-1: none).
    struct Step {
        int row = -1;
        int delayRow = -1;
    };

    // A recording starts at nowMs; the fixed time counts in delay mode kDelayFixed only.
    void Begin(int delayMode, uint16_t fixedTime, uint64_t nowMs);

    // A key event: press for a key-down message (plain or system), else a release. Keys outside the
    // capturable rows of the keyboard key table and repeated presses of the held key are ignored.
    Step Key(uint32_t message, uint32_t scan, bool extended, uint64_t nowMs, MacroPlacement placement,
             std::vector<MacroEvent>& rows, int& selected);
    // A mouse button event (a mouse message and the record's mouse data). The same message twice in
    // a row, messages of no button, and a left press or release on the stop button are ignored.
    Step Mouse(uint32_t message, uint32_t mouseData, bool onStopButton, uint64_t nowMs, MacroPlacement placement,
               std::vector<MacroEvent>& rows, int& selected);

    // Removes the rows of presses added since Begin whose release has not come; returns their former
    // indexes, highest first. selected follows its row (-1 when its row went).
    std::vector<int> DropUnreleased(std::vector<MacroEvent>& rows, int& selected);

    // True once an event was added or replaced since Begin.
    bool Recorded() const { return m_recorded; }

private:
    Step Place(MacroEvent event, uint64_t nowMs, MacroPlacement placement, std::vector<MacroEvent>& rows,
               int& selected);
    uint16_t DelaySince(uint64_t nowMs);

    struct Pending {
        int row;
        MacroEvent press;
    };

    int m_delayMode = kDelayRecorded;
    uint16_t m_fixedTime = 0;
    uint64_t m_lastMs = 0;
    bool m_keyHeld = false;
    uint32_t m_heldScan = 0;
    bool m_heldExtended = false;
    uint32_t m_lastMouseMessage = 0;
    uint32_t m_lastMouseButton = 0;
    bool m_recorded = false;
    std::vector<Pending> m_pending;  // presses of this recording still waiting for their release
};
