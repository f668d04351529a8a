// Input capture: key capture for the key editor and the macro recorder's capture.
#include "shell/main_wnd.h"

void CMainWnd::StartRecording(int, int) {}
void CMainWnd::StopRecording(bool) {}
