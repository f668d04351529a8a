#include "update/update_info_list_item.h"

#include "ui/notifications.h"
#include "ui/option.h"
#include "ui/paint_manager.h"
#include "ui/render.h"

namespace {
struct StatusLook {
    const wchar_t* textKey;
    bool progress;
    bool done;
    bool checkEnabled;
    bool blue;
};

constexpr StatusLook kLooks[] = {
    {L"LessUpdateText", false, false, false, false},   {L"NeedUpdateText", false, false, true, true},
    {L"NeedUpdateText", false, false, true, true},     {L"DownloadWaitText", false, false, false, true},
    {L"DownloadIngText", true, false, false, true},    {L"DownloadOkText", false, true, false, true},
    {L"UpdateIngText", true, false, false, true},      {L"UpdateOkText", false, false, false, false},
    {L"UpdateFailText", false, false, true, true},
};

void ShowControl(CControlUI* row, const wchar_t* name, bool show) {
    if (CControlUI* control = row->FindSubControl(name)) {
        control->SetVisible(show);
    }
}
}  // namespace

std::wstring CUpdateInfoListItemUI::GetClass() const {
    return L"UpdateInfoListItemUI";
}

CCheckBoxUI* CUpdateInfoListItemUI::Check() {
    if (m_check == nullptr) {
        m_check = FindSubControlAs<CCheckBoxUI>(this, L"check_name_select");
    }
    return m_check;
}

CLabelUI* CUpdateInfoListItemUI::Label(const wchar_t* name, CLabelUI*& kept) {
    if (kept == nullptr) {
        kept = FindSubControlAs<CLabelUI>(this, name);
    }
    return kept;
}

void CUpdateInfoListItemUI::SetItemName(const std::wstring& name) {
    if (CCheckBoxUI* check = Check()) {
        check->SetText(name);
    }
}

void CUpdateInfoListItemUI::SetOldVersionText(const std::wstring& text) {
    if (CLabelUI* label = Label(L"OldRev", m_oldRev)) {
        label->SetText(text);
    }
}

void CUpdateInfoListItemUI::SetNewVersionText(const std::wstring& text) {
    if (CLabelUI* label = Label(L"updateRev", m_newRev)) {
        label->SetText(text);
        label->SetVisible(!text.empty());
    }
}

std::wstring CUpdateInfoListItemUI::GetNewVersionText() {
    CLabelUI* label = Label(L"updateRev", m_newRev);
    return label != nullptr ? label->GetText() : std::wstring();
}

void CUpdateInfoListItemUI::SetItemStatus(int32_t status) {
    if (status == m_status) {
        return;
    }
    m_status = status;
    if (status < 0 || status >= static_cast<int32_t>(std::size(kLooks))) {
        return;
    }
    const StatusLook& look = kLooks[status];
    if (CLabelUI* text = Label(L"update_status_text", m_statusText)) {
        text->SetResourceText(true);
        text->SetText(look.textKey);
    }
    ShowControl(this, L"update_status_ing", look.progress);
    ShowControl(this, L"update_progress_value", look.progress);
    ShowControl(this, L"update_status_ok", look.done);
    if (CCheckBoxUI* check = Check()) {
        check->SetEnabled(look.checkEnabled);
        check->SetTextColor(look.blue ? 0xFF0099FF : 0xFFFFFFFF);
        check->SetSelectedTextColor(look.blue ? 0xFF0099FF : 0xFFFFFFFF);
        check->SetDisabledTextColor(look.blue ? 0xFF0078C8 : 0xFF666666);
    }
}

void CUpdateInfoListItemUI::SetItemProgress(int percent) {
    if (CLabelUI* label = Label(L"update_progress_value", m_progressText)) {
        label->SetText(std::to_wstring(percent) + L"%");
    }
}

bool CUpdateInfoListItemUI::IsItemChecked() {
    CCheckBoxUI* check = Check();
    return check != nullptr && check->GetCheck();
}

void CUpdateInfoListItemUI::SetItemChecked(bool checked) {
    if (CCheckBoxUI* check = Check()) {
        check->SetCheck(checked, true);
    }
}

void CUpdateInfoListItemUI::EnableItemCheck(bool enable) {
    if (CCheckBoxUI* check = Check()) {
        check->SetEnabled(enable);
    }
}

void CUpdateInfoListItemUI::DoEvent(TEventUI& event) {
    if (event.Type == UiEvent::ContextMenu && IsContextMenuUsed()) {
        SendNotify(kNotifyMenu, static_cast<WPARAM>(event.ptMouse.x), static_cast<LPARAM>(event.ptMouse.y));
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CUpdateInfoListItemUI::DoPaint(CRenderUI& render, const UiRect& paint) {
    CListContainerElementUI::DoPaint(render, paint);
    // A hot row whose box is not ticked gets a one-pixel frame in the list's selected-text colour.
    if (m_hot && m_owner != nullptr && !IsItemChecked()) {
        render.DrawBorder(GetPos(), 1, m_owner->GetListInfo().selectedTextColor);
    }
}
