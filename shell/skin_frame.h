#pragma once
// CSkinFrame: the pop-up under the main window's skin button ("skin.xml"). Its image and colour
// buttons change the background of every skin receiver; an image choice and the reset are kept in
// "main.ini" of the user's data folder. It closes when it loses the focus and deletes itself then.
#include <string>

#include "ui/window.h"

class CControlUI;

inline constexpr wchar_t kSkinSettingsFile[] = L"main.ini";
inline constexpr wchar_t kDefaultSkinImage[] = L"common/background.png";

class CSkinFrame : public CWindowUI {
public:
    // Opens the frame with its top-right corner at the anchor's bottom-right corner, at the owner's
    // scale. An open frame is closed first (a second click on the button closes it). Null when the
    // layout cannot be built.
    static CSkinFrame* Open(CWindowUI& owner, const CControlUI& anchor);
    // The open frame, or null.
    static CSkinFrame* Current();

    std::wstring GetWindowClassName() const override { return L"UISkinFrame"; }
    std::wstring GetSkinFile() const override { return L"XML/skin.xml"; }
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void OnFinalMessage() override;

private:
    CSkinFrame() = default;
    ~CSkinFrame() override;
    void ShowTab(int page);
    void ChooseImage(const std::wstring& image, bool keep);
    void ChooseCustomImage();

    CWindowUI* m_owner = nullptr;
    bool m_choosingFile = false;  // a file dialog is open: losing the focus to it keeps the frame
    bool m_deleteAfterDialog = false;
};

// Writes "FLAGS" and "IMAGE" of section "SKINIMAGE" to main.ini in the user's data folder.
int WriteSkinSettings(bool imageChosen, const std::wstring& image);
