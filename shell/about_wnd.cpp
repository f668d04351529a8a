#include "shell/about_wnd.h"

#include "link/device_tables.h"
#include "ui/control.h"

bool CAboutWnd::Prepare(CWindowUI* owner) {
    return Create(owner, L"  ", {800, 572}, kWindowTool);
}

void CAboutWnd::SetVersionText(const std::wstring& version) {
    m_version = version;
    CControlUI* label = FindControl(L"software_ver_label");
    CControlUI* resolver = FindControl(L"text_test");
    if (label == nullptr || resolver == nullptr) {
        return;
    }
    resolver->SetResourceText(true);
    resolver->SetText(L"software_rev_text");
    label->SetText(resolver->GetText() + version);
}

void CAboutWnd::OnLanguageChanged() {
    SetVersionText(m_version);  // the label holds a resolved text: resolve it in the new language
    CDialogWnd::OnLanguageChanged();
}

std::wstring ApplicationVersionText() {
    return kModelTable[kModelRowCount - 1].version;
}
