#include "shell/skin_frame.h"

#include "config/app_data_folder.h"
#include "config/ini_file.h"
#include "shell/skin_observer.h"
#include "ui/control.h"
#include "ui/file_dialog.h"
#include "ui/layouts.h"
#include "ui/messages.h"
#include "ui/notifications.h"

namespace {
CSkinFrame* g_current = nullptr;
}  // namespace

CSkinFrame* CSkinFrame::Open(CWindowUI& owner, const CControlUI& anchor) {
    if (g_current != nullptr) {
        g_current->Close(0);
        return nullptr;
    }
    auto* frame = new CSkinFrame;
    frame->m_owner = &owner;
    if (!frame->Create(nullptr, L"skinframe", {}, kWindowTool | kWindowTopMost)) {
        delete frame;
        return nullptr;
    }
    g_current = frame;
    frame->PaintManager().SetDPI(owner.PaintManager().GetDPI());
    const UiRect ownerRect = owner.GetWindowRect();  // frameless: the client area
    const UiRect& at = anchor.GetPos();
    const int width = frame->PaintManager().Scale(frame->PaintManager().GetInitSize().cx);
    frame->MoveTo(ownerRect.left + at.right - width, ownerRect.top + at.bottom);
    frame->ShowWindow(true);
    return frame;
}

CSkinFrame* CSkinFrame::Current() {
    return g_current;
}

CSkinFrame::~CSkinFrame() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

void CSkinFrame::InitWindow() {
    SetIcon(L"common/logo.svg");
}

void CSkinFrame::OnFinalMessage() {
    if (m_choosingFile) {
        m_deleteAfterDialog = true;  // closed while its file dialog runs: it goes when the dialog returns
        return;
    }
    delete this;
}

LRESULT CSkinFrame::HandleMessage(uint32_t msg, WPARAM wParam, LPARAM, bool& handled) {
    handled = false;
    if (msg == kWmActivate && wParam == 0 && !m_choosingFile) {
        Close(0);
    } else if (msg == kWmDestroy && g_current == this) {
        g_current = nullptr;  // a click on the skin button opens a new frame from now on
    }
    return 0;
}

void CSkinFrame::Notify(TNotifyUI& msg) {
    if (msg.sType != kNotifyClick || msg.pSender == nullptr) {
        return;
    }
    const std::wstring& name = msg.pSender->GetName();
    if (name == L"skin_image") {
        ShowTab(0);
    } else if (name == L"skin_color") {
        ShowTab(1);
    } else if (name == L"skin_image_btn") {
        ChooseImage(msg.pSender->GetUserData(), true);
    } else if (name == L"skin_color_btn") {
        BroadcastSkinChange({true, msg.pSender->GetBkColor(), L""});
    } else if (name == L"skin_reset") {
        BroadcastSkinChange({false, 0, kDefaultSkinImage});
        WriteSkinSettings(false, kDefaultSkinImage);
    } else if (name == L"skin_Custom") {
        ChooseCustomImage();
    }
}

void CSkinFrame::ShowTab(int page) {
    if (auto* tab = FindControl<CTabLayoutUI>(L"skin_tab")) {
        tab->SelectItem(page);
    }
}

void CSkinFrame::ChooseImage(const std::wstring& image, bool keep) {
    BroadcastSkinChange({false, 0, image});
    if (keep) {
        WriteSkinSettings(true, image);
    }
}

void CSkinFrame::ChooseCustomImage() {
    m_choosingFile = true;
    const std::optional<std::wstring> file =
        ShowOpenFileDialog(m_owner, {L"png", L"*.png", L"(*.png) | *.png |(*.*)|*.*||"});
    m_choosingFile = false;
    if (m_deleteAfterDialog) {
        delete this;
        return;
    }
    if (file) {
        ChooseImage(*file, false);
    }
}

int WriteSkinSettings(bool imageChosen, const std::wstring& image) {
    const std::wstring path = AppDataFolder() + kSkinSettingsFile;
    if (WriteIniString(path, L"SKINIMAGE", L"FLAGS", imageChosen ? L"1" : L"0") == 0) {
        return 0;
    }
    return WriteIniString(path, L"SKINIMAGE", L"IMAGE", image);
}
