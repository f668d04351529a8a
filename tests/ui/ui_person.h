#pragma once
// Test helper that acts on a window as a person would: the mouse and the keyboard go through the
// window's native widget at the place of a control found by name, and the queued work that follows
// is handled before each call returns. Every action returns false when the control is missing.
#include <string_view>

#include "ui/application.h"
#include "ui/window.h"

class CMenuWnd;
class CControlUI;

// The process's toolkit application, created on first use (offscreen in tests).
CUiApplication& TestApplication();
// A window that posted the quit message (the main window when it closes) leaves every later modal
// loop ending at once; this runs the message loop once so that the request is used up.
void ClearQuitRequest();

class CUiPerson {
public:
    explicit CUiPerson(CWindowUI& window) : m_window(window) {}

    bool Click(std::wstring_view name);
    // The same for a control found otherwise (one of several of the same name).
    bool Click(CControlUI* control);
    bool DoubleClick(std::wstring_view name);
    bool RightClick(std::wstring_view name);
    // Drags the slider's thumb (horizontal or vertical) to where the value lies.
    bool MoveSlider(std::wstring_view name, int value);
    // Clicks into the edit and types the text (the edit keeps the focus).
    bool TypeInto(std::wstring_view name, std::wstring_view text);
    // Presses a key where the keyboard focus is (the native editor of an edit, else the window).
    void PressKey(int qtKey);
    // Opens the combo's drop-down and clicks the row of the element at index.
    bool PickComboItem(std::wstring_view name, int index);
    // Clicks the list's element at index.
    bool PickListItem(std::wstring_view name, int index);
    // Clicks the item with that name in an open menu.
    static bool PickMenuItem(CMenuWnd& menu, std::wstring_view itemName);

private:
    CControlUI* Find(std::wstring_view name);

    CWindowUI& m_window;
};
