// The mouse page: the five DPI rows, the polling-rate options and the pointer settings, shown from the
// profile and changed through the stage and pointer operations. Without a page nothing here finds a
// control.
#include <string>

#include "devices/mouse/mouse_device.h"
#include "devices/page_names.h"
#include "platform/text.h"
#include "ui/edit.h"
#include "ui/notifications.h"
#include "ui/option.h"
#include "ui/progress.h"

namespace {
// The current stage's thumb is lit, the others grey.
constexpr wchar_t kCurrentThumb[] = L"#FF00E5FF";
constexpr wchar_t kOtherThumb[] = L"#FF808890";

// The pointer controls and the field each one keeps; the checks keep 0 or 1.
struct PointerControl {
    std::wstring_view name;
    uint16_t MouseSystemSettings::*field;
    bool check;
};
constexpr PointerControl kPointerControls[] = {
    {L"pointer_speed_slider", &MouseSystemSettings::mouseSpeed, false},
    {L"double_click_slider", &MouseSystemSettings::doubleClickTime, false},
    {L"scroll_speed_slider", &MouseSystemSettings::wheelLines, false},
    {L"pointer_precision_check", &MouseSystemSettings::pointerPrecision, true},
    {L"scrolls_page_check", &MouseSystemSettings::scrollPage, true},
};

const PointerControl* PointerControlNamed(std::wstring_view name) {
    for (const PointerControl& control : kPointerControls) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

UiColor StageColour(const DpiStage& stage) {
    return 0xFF000000u | static_cast<uint32_t>(stage.red) << 16 | static_cast<uint32_t>(stage.green) << 8 | stage.blue;
}

}  // namespace

void CZanithMouseDevice::ShowStageRows() {
    if (FindSubControl(L"DPI_layout_0") == nullptr) {
        return;  // no page (px300ctl): nothing to show, and the profile is left to the caller's thread
    }
    const std::vector<DpiStage> stages = GetStages();
    const int32_t current = CurrentStage();
    for (int i = 0; i < static_cast<int>(kMouseStageCount); ++i) {
        ShowStageRow(i, stages, current);
    }
}

void CZanithMouseDevice::ShowStageRow(int index, const std::vector<DpiStage>& stages, int32_t current) {
    const DpiStage stage = static_cast<size_t>(index) < stages.size() ? stages[index] : DpiStage{};
    const DpiScale scale = Scale();
    const bool isCurrent = index == current;
    if (auto* slider = FindSubControlAs<CSliderUI>(this, Named(L"DPI_slider_", index))) {
        slider->SetMinValue(0);
        slider->SetMaxValue(scale.steps > 0 ? scale.steps : std::max<int>(stage.x, 1));
        slider->SetValue(stage.x);
        slider->SetAttribute(L"thumbcolor", isCurrent ? kCurrentThumb : kOtherThumb);
    }
    if (auto* edit = FindSubControlAs<CEditUI>(this, Named(L"DPI_edit_", index))) {
        edit->SetText(std::to_wstring(DpiOfSteps(scale, stage.x)));
    }
    if (auto* enable = FindSubControlAs<COptionUI>(this, Named(L"DPI_enable_check_", index))) {
        enable->Selected(stage.enabled != 0, false);
        enable->SetEnabled(StageSwitchable(stages, current, static_cast<size_t>(index)));
    }
    if (auto* select = FindSubControlAs<COptionUI>(this, Named(L"DPI_select_check_", index))) {
        select->Selected(isCurrent, false);
    }
    if (CControlUI* row = FindSubControl(Named(L"DPI_layout_", index))) {
        row->SetEnabled(stage.enabled != 0);
    }
    if (CControlUI* colour = FindSubControl(Named(L"DPI_color_option_", index))) {
        colour->SetBkColor(StageColour(stage));
    }
}

void CZanithMouseDevice::ShowPollingRate() {
    if (FindSubControl(L"polling_rate_option_0") == nullptr) {
        return;
    }
    const uint16_t rate = ClampReportRate(GetSystemStages()[2] >> 16);
    if (auto* option = FindSubControlAs<COptionUI>(this, Named(L"polling_rate_option_", rate))) {
        option->Selected(true, false);
    }
}

void CZanithMouseDevice::ShowPointerSettings() {
    CMouseProfiledata* profile = MouseProfile();
    if (profile == nullptr || FindSubControl(L"pointer_speed_slider") == nullptr) {
        return;
    }
    const MouseSystemSettings system = profile->ReadMouseSystem();
    for (const PointerControl& control : kPointerControls) {
        const std::wstring name(control.name);
        if (auto* check = control.check ? FindSubControlAs<COptionUI>(this, name) : nullptr) {
            check->Selected(system.*control.field != 0, false);
        } else if (auto* slider = FindSubControlAs<CSliderUI>(this, name)) {
            slider->SetValue(system.*control.field);
        }
    }
    SetScrollControls(system.scrollPage != 0, system.wheelLines);
}

void CZanithMouseDevice::SetScrollControls(bool byPage, int lines) {
    if (auto* page = FindSubControlAs<COptionUI>(this, L"scrolls_page_check")) {
        page->Selected(byPage, false);
    }
    if (auto* slider = FindSubControlAs<CSliderUI>(this, L"scroll_speed_slider")) {
        slider->SetValue(lines);
        slider->SetEnabled(!byPage);
    }
}

void CZanithMouseDevice::PickStageColour(int index) {
    const std::vector<DpiStage> stages = GetStages();
    const DpiStage stage = static_cast<size_t>(index) < stages.size() ? stages[index] : DpiStage{};
    IDeviceHost* host = Host();
    const std::optional<UiColor> chosen =
        host != nullptr ? host->PickColour(StageColour(stage))
                        : std::nullopt;
    if (chosen && SetStageColor(index, *chosen)) {
        ShowStageRows();  // the option takes the colour as its background
    }
}

void CZanithMouseDevice::OnPageNotify(TNotifyUI& msg) {
    const std::wstring& name = msg.pSender->GetName();
    const std::wstring& type = msg.sType;
    if (int i = IndexAfter(name, L"DPI_enable_check_"); i >= 0 && type == kNotifySelectChanged) {
        const auto* check = static_cast<COptionUI*>(msg.pSender);
        SetStageEnabled(i, check->IsSelected());  // a refused switch is undone by the rows below
        ShowStageRows();
    } else if (int i = IndexAfter(name, L"DPI_select_check_"); i >= 0 && type == kNotifySelectChanged) {
        if (static_cast<COptionUI*>(msg.pSender)->IsSelected()) {
            SelectStage(i);
        }
        ShowStageRows();  // only the current stage's check stays selected
    } else if (int i = IndexAfter(name, L"DPI_slider_"); i >= 0) {
        const int value = static_cast<CSliderUI*>(msg.pSender)->GetValue();
        if (type == kNotifyMoveValueChanged) {
            if (auto* edit = FindSubControlAs<CEditUI>(this, Named(L"DPI_edit_", i))) {
                edit->SetText(std::to_wstring(DpiOfSteps(Scale(), value)));
            }
        } else if (type == kNotifyValueChanged) {
            SetStageSlider(i, value);
            ShowStageRows();
        }
    } else if (int i = IndexAfter(name, L"DPI_edit_"); i >= 0 && (type == kNotifyReturn || type == kNotifyKillFocus)) {
        SetStageDpi(i, WideToUtf8(msg.pSender->GetText()));  // text that is no number: the row shows the stage again
        ShowStageRows();
    } else if (int i = IndexAfter(name, L"DPI_color_option_"); i >= 0 && type == kNotifyClick) {
        PickStageColour(i);
    } else if (const PointerControl* control = PointerControlNamed(name)) {
        if (control->check && type == kNotifySelectChanged) {
            SetPointerSetting(control->field, static_cast<COptionUI*>(msg.pSender)->IsSelected() ? 1 : 0);
            ShowPointerSettings();  // scrolling by page sets the lines slider aside
        } else if (!control->check && type == kNotifyValueChanged) {
            SetPointerSetting(control->field, static_cast<CSliderUI*>(msg.pSender)->GetValue());
        }
    } else if (int i = IndexAfter(name, L"polling_rate_option_"); i >= 0 && type == kNotifySelectChanged) {
        if (static_cast<COptionUI*>(msg.pSender)->IsSelected()) {
            SelectPollingRate(i);
        }
    }
}
