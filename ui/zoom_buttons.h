#pragma once
// The title buttons a dialog shares: "minbtn" minimises the window, "maxbtn" maximises and
// "restorebtn" restores it, and the maximise and restore buttons swap visibility with the state.
#include <string_view>

class CWindowUI;

// Acts on a click of one of the three; false (nothing done) for any other control name.
bool HandleZoomButton(CWindowUI& window, std::wstring_view name);
