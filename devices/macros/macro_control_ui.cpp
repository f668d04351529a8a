#include "devices/macros/macro_control_ui.h"

void CMacroControlUI::BeginRecording(int) {}
void CMacroControlUI::EndRecording(bool) {}
void CMacroControlUI::SaveMacro() {}
void CMacroControlUI::OnKeyEvent(uint32_t, const KbdHookRecord&, MacroPlacement) {}
void CMacroControlUI::OnMouseEvent(uint32_t, const MouseHookRecord&, MacroPlacement) {}
