#include "shell/color_select_wnd.h"

#include "config/app_data_folder.h"
#include "config/file_names.h"
#include "config/color_component.h"
#include "ui/color_palette.h"
#include "ui/notifications.h"
#include "ui/option.h"

namespace {
constexpr wchar_t kPresetPrefix[] = L"color_option_";
constexpr wchar_t kCollectedPrefix[] = L"collect_color_option_";
constexpr wchar_t kSevenColorImage[] = L"common/base1.png";
constexpr const wchar_t* kEdits[] = {L"color_edit_r", L"color_edit_g", L"color_edit_b"};

UiColor Component(UiColor color, int index) {
    return (color >> (16 - 8 * index)) & 0xFF;
}
}  // namespace

CColorSelectWnd::CColorSelectWnd()
    : CColorSelectWnd(AppDataFolder() + kPaletteFileName, DefaultDataFolder() + kPaletteFileName) {}

CColorSelectWnd::CColorSelectWnd(std::wstring paletteFile, std::wstring defaultFile)
    : m_file(std::move(paletteFile), std::move(defaultFile)) {}

void CColorSelectWnd::InitWindow() {
    m_palette = FindControl<CColorPaletteUI>(L"Pallet");
}

bool CColorSelectWnd::Prepare(CWindowUI* owner, int scale, UiColor current) {
    if (!Create(owner, L"PalletDialog", {800, 572}, kWindowTool)) {
        return false;
    }
    SetScale(scale, L"SET_WND DPI SET ERROR");
    SetCurrentColor(current);
    EnableSevenColor(false);
    return true;
}

void CColorSelectWnd::OnWindowInit() {
    const PaletteState state = m_file.Load();
    SetCurrentColor(m_current);
    SetSevenColor(m_seven);
    if (state.presetSelection) {
        m_preset = *state.presetSelection;
        if (COptionUI* swatch = Swatch(kPresetPrefix, m_preset)) {
            swatch->Selected(true, false);  // the swatch shows the stored choice
        }
    }
    if (state.loaded) {
        LoadCollectedColors(state);
    }
}

void CColorSelectWnd::LoadCollectedColors(const PaletteState& state) {
    for (int i = 0; i < kPaletteSwatches; ++i) {
        const auto& entry = state.collected[size_t(i)];
        COptionUI* swatch = Swatch(kCollectedPrefix, i);
        if (!entry || swatch == nullptr) {
            continue;
        }
        swatch->SetBkColor(0xFFFFFFFF);
        swatch->SetSelectedBkColor(0xFFFFFFFF);
        swatch->SetUserData(entry->userData);
        if (IsCollectedMark(entry->userData)) {
            swatch->SetBkColor(entry->color);
            swatch->SetSelectedBkColor(entry->color);
            swatch->SetBorderSize(0);
        }
    }
    if (state.hasCollectedSelection) {
        m_collected = -1;  // no collected swatch takes colours until the person selects one
    }
}

COptionUI* CColorSelectWnd::Swatch(const std::wstring& prefix, int index) const {
    return FindControl<COptionUI>(prefix + std::to_wstring(index));
}

void CColorSelectWnd::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::wstring& type = msg.sType;
    const std::wstring& name = msg.pSender->GetName();
    if (type == kNotifyWindowInit) {
        OnWindowInit();
    } else if (type == kNotifyClick && name == L"laterbtn") {
        Close(0);
    } else if (type == kNotifyClick && name == L"okbtn") {
        Close(m_palette != nullptr ? kPaletteChosen : kPaletteNoControl);
    } else if (type == kNotifySelectChanged) {
        if (auto* swatch = dynamic_cast<COptionUI*>(msg.pSender); swatch != nullptr && swatch->IsSelected()) {
            OnSwatchSelected(*swatch);  // the swatch cleared by this choice reports too; it is no choice
        }
    } else if (type == kNotifyCheckClick && name == L"7color") {
        SetSevenColor(msg.wParam != 0);
    } else if (type == kNotifyKillFocus && (name == kEdits[0] || name == kEdits[1] || name == kEdits[2])) {
        OnEditsLeft();
    } else if (type == kNotifyColorChanged && name == L"Pallet" && m_palette != nullptr) {
        m_current = m_palette->GetSelectColor();
        ApplyColorToCollected();
        ShowComponents(m_current);
    }
    CDialogWnd::Notify(msg);
}

void CColorSelectWnd::OnSwatchSelected(COptionUI& swatch) {
    std::wstring prefix;
    int32_t index = 0;
    if (!SplitIndexedName(swatch.GetName(), prefix, index)) {
        return;
    }
    if (prefix == kPresetPrefix) {
        m_preset = index;
        SavePresetColors();
        m_current = swatch.GetBkColor();
        SetPaletteColor(m_current);
        ApplyColorToCollected();
        ShowComponents(m_current);
    } else if (prefix == kCollectedPrefix) {
        m_collected = index;
        if (IsCollectedMark(swatch.GetUserData())) {
            SaveCollectedColors();
            SetPreview(swatch.GetBkColor());
            SetSevenColor(false);
            SetPaletteColor(swatch.GetBkColor());
            ShowComponents(swatch.GetBkColor());
        }
    }
}

void CColorSelectWnd::OnEditsLeft() {
    UiColor color = 0xFF000000;
    for (int i = 0; i < 3; ++i) {
        CControlUI* edit = FindControl(kEdits[i]);
        const ColorComponent component = ReadColorComponent(edit != nullptr ? edit->GetText() : L"");
        if (component.fix && edit != nullptr) {
            edit->SetText(std::to_wstring(component.value));
        }
        color |= UiColor(component.value) << (16 - 8 * i);
    }
    m_current = color;
    SetPaletteColor(m_current);
    ApplyColorToCollected();
}

void CColorSelectWnd::SetCurrentColor(UiColor color) {
    if (CControlUI* preview = FindControl(L"color_show_btn")) {
        preview->SetBkImage(L"");
        preview->SetBkColor(color);
    }
    SetPaletteColor(color);
    m_current = color;
    ShowComponents(color);
}

UiColor CColorSelectWnd::GetChosenColor() const {
    const CControlUI* preview = FindControl(L"color_show_btn");
    return preview != nullptr ? preview->GetBkColor() : 0;
}

void CColorSelectWnd::SetSevenColor(bool on) {
    m_seven = on;
    if (auto* option = FindControl<COptionUI>(L"7color")) {
        option->Selected(on, false);
    }
    if (CControlUI* preview = FindControl(L"color_show_btn")) {
        preview->SetBkImage(on ? kSevenColorImage : L"");
    }
}

void CColorSelectWnd::EnableSevenColor(bool on) {
    if (auto* option = FindControl<COptionUI>(L"7color")) {
        option->SetEnabled(on);
        if (!on) {
            option->Selected(false, false);
        }
    }
    if (CControlUI* layout = FindControl(L"7color_layout")) {
        layout->SetVisible(on);
    }
}

void CColorSelectWnd::ApplyColorToCollected() {
    COptionUI* swatch = Swatch(kCollectedPrefix, m_collected);
    if (swatch != nullptr && swatch->IsSelected()) {
        swatch->SetBkColor(m_current);
        swatch->SetSelectedBkColor(m_current);
        swatch->Selected(true, true);
        swatch->SetUserData(L"1");
        swatch->SetBorderSize(0);
        SaveCollectedColors();
    }
    SetPreview(m_current);
    SetSevenColor(false);
}

void CColorSelectWnd::SavePresetColors() {
    std::array<uint32_t, kPaletteSwatches> colors{};
    for (int i = 0; i < kPaletteSwatches; ++i) {
        const COptionUI* swatch = Swatch(kPresetPrefix, i);
        colors[size_t(i)] = swatch != nullptr ? swatch->GetBkColor() : 0;
    }
    m_file.SavePresets(colors, m_preset);
}

void CColorSelectWnd::SaveCollectedColors() {
    std::array<CollectedSwatch, kPaletteSwatches> swatches{};
    for (int i = 0; i < kPaletteSwatches; ++i) {
        if (const COptionUI* swatch = Swatch(kCollectedPrefix, i)) {
            swatches[size_t(i)] = {swatch->GetBkColor(), swatch->GetUserData()};
        }
    }
    m_file.SaveCollected(swatches, m_collected);
}

void CColorSelectWnd::SetPaletteColor(UiColor color) {
    if (m_palette != nullptr) {
        m_palette->SetSelectColor(color);
    }
}

void CColorSelectWnd::SetPreview(UiColor color) {
    if (CControlUI* preview = FindControl(L"color_show_btn")) {
        preview->SetBkColor(color);
    }
}

void CColorSelectWnd::ShowComponents(UiColor color) {
    for (int i = 0; i < 3; ++i) {
        if (CControlUI* edit = FindControl(kEdits[i])) {
            edit->SetText(std::to_wstring(Component(color, i)));
        }
    }
}
