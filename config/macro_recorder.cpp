/*
 * Turns captured key and mouse messages into MacroEvent rows of a macro. Key and Mouse drop inputs
 * that are not recordable or that repeat, then Place inserts or replaces a row at the selection.
 * Place also sets the delay of the row before the new one from the elapsed time. Presses still
 * waiting for their release are tracked in m_pending with their row, so DropUnreleased can take
 * them out when recording stops. Begin must come first; it resets every member, including the time
 * base and the pending list.
 */
#include "config/macro_recorder.h"

#include <algorithm>

#include "config/keyboard_key_table.h"

namespace {
constexpr uint32_t kForwardButton = 2;  // high word of the mouse data of an extra button

// The event of a mouse message; type 0 for a message of no button.
MacroEvent MouseEventOf(uint32_t message, uint32_t mouseData) {
    const uint32_t extra = mouseData >> 16;
    // High word 2 maps to button bit 16 and 1 to bit 8; any other value gives 0, which makes the
    // extra-button message an ignored event (type 0).
    const uint8_t extraBit = extra == kForwardButton ? 16 : extra == 1 ? 8 : 0;
    switch (message) {
    case kWmLButtonDown: return {kMacroMouseButton, 1, true};
    case kWmLButtonUp: return {kMacroMouseButton, 1, false};
    case kWmRButtonDown: return {kMacroMouseButton, 2, true};
    case kWmRButtonUp: return {kMacroMouseButton, 2, false};
    case kWmMButtonDown: return {kMacroMouseButton, 4, true};
    case kWmMButtonUp: return {kMacroMouseButton, 4, false};
    case kWmXButtonDown: return {static_cast<uint8_t>(extraBit ? kMacroMouseButton : 0), extraBit, true};
    case kWmXButtonUp: return {static_cast<uint8_t>(extraBit ? kMacroMouseButton : 0), extraBit, false};
    default: return {};
    }
}
}  // namespace

void CMacroRecorder::Begin(int delayMode, uint16_t fixedTime, uint64_t nowMs) {
    *this = CMacroRecorder();
    m_delayMode = delayMode;
    m_fixedTime = fixedTime;
    m_lastMs = nowMs;
}

CMacroRecorder::Step CMacroRecorder::Key(uint32_t message, uint32_t scan, bool extended, uint64_t nowMs,
                                         MacroPlacement placement, std::vector<MacroEvent>& rows, int& selected) {
    // Any other message, such as a key-up, counts as a release.
    const bool press = message == kWmKeyDown || message == kWmSysKeyDown;
    const std::optional<size_t> row = FindCapturedKeyRow(scan, extended);
    // Keys outside the captured table rows return Step{-1, -1} and leave the held-key state alone.
    if (!row) {
        return {};
    }
    // Only the most recently pressed key is tracked, identified by scan code and extended flag; a
    // press of another key replaces it.
    const bool held = m_keyHeld && m_heldScan == scan && m_heldExtended == extended;
    if (press && held) {
        return {};  // the key repeats while held
    }
    if (press) {
        m_keyHeld = true;
        m_heldScan = scan;
        m_heldExtended = extended;
    } else if (held) {
        m_keyHeld = false;
    }
    const KeyboardKeyRow& key = KeyboardKeyTable()[*row];
    // Table rows below kModifierRows are modifiers and record data1; the others record data2.
    const bool modifier = *row < kModifierRows;
    return Place({modifier ? kMacroModifier : kMacroKey, modifier ? key.data1 : key.data2, press}, nowMs, placement,
                 rows, selected);
}

CMacroRecorder::Step CMacroRecorder::Mouse(uint32_t message, uint32_t mouseData, bool onStopButton, uint64_t nowMs,
                                           MacroPlacement placement, std::vector<MacroEvent>& rows, int& selected) {
    const MacroEvent event = MouseEventOf(message, mouseData);
    // A left click on the stop button is dropped so that stopping does not record itself.
    if (event.type == 0 || (onStopButton && event.button == 1)) {
        return {};
    }
    // The same message with the same button as the last mouse event is dropped. For example, a
    // second left press with no left release between them is ignored; key events do not clear
    // this.
    if (message == m_lastMouseMessage && event.button == m_lastMouseButton) {
        return {};
    }
    m_lastMouseMessage = message;
    m_lastMouseButton = event.button;
    return Place(event, nowMs, placement, rows, selected);
}

uint16_t CMacroRecorder::DelaySince(uint64_t nowMs) {
    // If the clock reads earlier than the last event, the elapsed time is 0 rather than wrapping.
    const uint64_t elapsed = nowMs > m_lastMs ? nowMs - m_lastMs : 0;
    m_lastMs = nowMs;
    switch (m_delayMode) {
    // For example, 350 ms elapsed records 350 unless that exceeds kMaxMacroDelay, which caps it.
    // Modes other than recorded and fixed give 0.
    case kDelayRecorded: return static_cast<uint16_t>(std::min<uint64_t>(elapsed, kMaxMacroDelay));
    case kDelayFixed: return m_fixedTime;
    default: return 0;
    }
}

CMacroRecorder::Step CMacroRecorder::Place(MacroEvent event, uint64_t nowMs, MacroPlacement placement,
                                           std::vector<MacroEvent>& rows, int& selected) {
    // A negative or out-of-range selected counts as no selection.
    const bool hasSelection = selected >= 0 && static_cast<size_t>(selected) < rows.size();
    // Replace changes only type and button; the row keeps its delay and down flag. It also leaves
    // the time base and pending presses untouched.
    if (placement == MacroPlacement::Replace) {
        if (!hasSelection) {
            return {};
        }
        MacroEvent& row = rows[static_cast<size_t>(selected)];
        row.type = event.type;
        row.button = event.button;
        m_recorded = true;
        return {selected, -1};
    }
    // A full list drops the event before the time base moves.
    if (rows.size() >= kMaxMacroEvents) {
        return {};
    }
    // With no selection, or with Replace excluded above, the event is appended.
    int position = static_cast<int>(rows.size());
    if (hasSelection && placement == MacroPlacement::InsertBefore) {
        position = selected;
    } else if (hasSelection && placement == MacroPlacement::InsertAfter) {
        position = selected + 1;
    }
    // The time is taken even for the first row, so the next delay counts from this event.
    const uint16_t delay = DelaySince(nowMs);
    Step step{position, -1};
    event.delay = 0;
    // The first row of an empty list gets delay 0. Otherwise the new row starts with the fixed
    // time in fixed mode (so a last row still waits) or 0, which the next event may overwrite.
    if (!rows.empty()) {
        event.delay = m_delayMode == kDelayFixed ? m_fixedTime : 0;
        // The delay belongs to the row before the new one. For rows [A, B] and an insert at 2
        // after 300 ms, B.delay becomes 300 and delayRow is 1.
        if (position > 0) {
            rows[static_cast<size_t>(position - 1)].delay = delay;
            step.delayRow = position - 1;
        }
    }
    rows.insert(rows.begin() + position, event);
    // Pending rows at or after the insert point move down one, so each still points at its press.
    for (Pending& pending : m_pending) {
        pending.row += pending.row >= position ? 1 : 0;
    }
    if (event.down) {
        m_pending.push_back({position, event});
    } else {
        // A release matches the latest pending press of the same type and button. A release with
        // no pending press is recorded anyway.
        const auto press = std::find_if(m_pending.rbegin(), m_pending.rend(), [&](const Pending& p) {
            return p.press.type == event.type && p.press.button == event.button;
        });
        if (press != m_pending.rend()) {
            // std::next(press).base() is the forward iterator to the same element the reverse
            // iterator points at.
            m_pending.erase(std::next(press).base());
        }
    }
    // After InsertBefore, the selection stays on the row that was selected, now at position + 1,
    // so further events also go before it in order. Otherwise the new row becomes selected.
    selected = hasSelection && placement == MacroPlacement::InsertBefore ? position + 1 : position;
    m_recorded = true;
    return step;
}

std::vector<int> CMacroRecorder::DropUnreleased(std::vector<MacroEvent>& rows, int& selected) {
    std::vector<int> dropped;
    for (const Pending& pending : m_pending) {
        dropped.push_back(pending.row);
    }
    m_pending.clear();
    // Erasing from the highest index down keeps the indexes still to erase valid; rows 2 and 5 are
    // erased as 5, then 2.
    std::sort(dropped.rbegin(), dropped.rend());
    for (int row : dropped) {
        rows.erase(rows.begin() + row);
        if (selected == row) {
            // The selection is cleared if its row went, and moves up one for each removed row
            // above it.
            selected = -1;
        } else if (selected > row) {
            --selected;
        }
    }
    return dropped;
}
