#pragma once
// CMacroControlUI ("MacroControlUI"): the macro page of a keyboard or mouse page. It lists the
// device's macros, shows the selected macro's actions and turns captured key and mouse events into
// actions while a recording runs.
#include <cstdint>

#include "input/hook_records.h"
#include "ui/layouts.h"

class CMacroControlUI : public CHorizontalLayoutUI {
public:
    std::wstring GetClass() const override { return L"MacroControlUI"; }

    // A recording starts with a delay mode (1 record time, 2 fixed time, 3 no delay): the page notes
    // the time and the fixed delay and shows its recording state; EndRecording shows the idle state.
    // interrupted: the capture was lost (focus went to another program, the screen locked), so the
    // presses of this recording whose release never came are dropped before the macro is saved.
    void BeginRecording(int delayMode);
    void EndRecording(bool interrupted);
    // Writes the selected macro's file from the action rows.
    void SaveMacro();
    // A captured event (wParam of its report, the record) placed as the placement says.
    void OnKeyEvent(uint32_t message, const KbdHookRecord& record, MacroPlacement placement);
    void OnMouseEvent(uint32_t message, const MouseHookRecord& record, MacroPlacement placement);
};
