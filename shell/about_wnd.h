#pragma once
// CAboutWnd: the about window ("AboutWnd.xml") with the program's version. "homepage_btn" and
// "menubtn" have no action.
#include <string>

#include "shell/dialog_wnd.h"

class CAboutWnd : public CDialogWnd {
public:
    std::wstring GetWindowClassName() const override { return L"AboutWnd"; }
    std::wstring GetSkinFile() const override { return L"XML/AboutWnd.xml"; }

    // Creates the window (800 × 572 at 96 DPI) over owner. False when the layout cannot be built.
    bool Prepare(CWindowUI* owner);
    // "software_ver_label" shows the text of "software_rev_text" followed by the version.
    void SetVersionText(const std::wstring& version);

protected:
    void OnLanguageChanged() override;

private:
    std::wstring m_version;
};

// The version text of the model table's application row ("V1.0.0.0").
std::wstring ApplicationVersionText();
