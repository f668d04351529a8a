#include "shell/device_option_ui.h"

#include "devices/usb_device.h"
#include "platform/debug.h"
#include "platform/tick.h"
#include "ui/label.h"
#include "ui/notifications.h"
#include "ui/option.h"

namespace {
struct IconSet {
    const wchar_t* stem;  // image name without the "normal.png" ending
    const wchar_t* label;
};

// The icon set of a selector type; null stem: the images stay as they are.
IconSet IconSetOf(int type, int subtype) {
    switch (type) {
        case 1: return {L"common/device_ico/kb_device_", L"kb_device_name_text"};
        case 2: return {L"common/device_ico/ms_device_", L"ms_device_name_text"};
        case 3:
            if (subtype == 0) return {L"common/device_ico/hard_mp_device_", L"hard_mp_device_name_text"};
            if (subtype == 1) return {L"common/device_ico/soft_mp_device_", L"soft_mp_device_name_text"};
            return {nullptr, nullptr};
        case 4:
        case 7: return {L"common/device_ico/hd_device_", L"hd_device_name_text"};
        case 5: return {L"common/device_ico/hub_device_", L"hub_device_name_text"};
        default: return {L"common/device_ico/unknow_device_", L"unknow_device_name_text"};
    }
}
}  // namespace

COptionUI* CDeviceOptionUI::Button() {
    if (m_button == nullptr) {
        m_button = FindSubControlAs<COptionUI>(this, L"device_select");
    }
    return m_button;
}

CCheckBoxUI* CDeviceOptionUI::SynchroBox() {
    if (m_synchro == nullptr) {
        m_synchro = FindSubControlAs<CCheckBoxUI>(this, L"synchro_device_select");
    }
    return m_synchro;
}

CLabelUI* CDeviceOptionUI::Label() {
    if (m_label == nullptr) {
        m_label = FindSubControlAs<CLabelUI>(this, L"device_select_name");
    }
    return m_label;
}

void CDeviceOptionUI::SetDevice(CZanithUSBDevice* device) {
    m_device = device;
    m_preview = device != nullptr ? device->PreviewControl() : nullptr;
    if (device != nullptr) {
        // From the thread that changed the lights: on the UI thread the new lights go out at once and
        // the timer takes up its frame pace again.
        device->SetLightWake([this, device] {
            if (IDeviceHost* host = device->Host()) {
                host->PostToUi([this] {
                    if (m_device != nullptr) {
                        OnLightTick();
                    }
                });
            }
        });
    }
}

void CDeviceOptionUI::SetKind(int type, int subtype) {
    m_type = type;
    m_subtype = subtype;
    const IconSet set = IconSetOf(type, subtype);
    if (set.stem == nullptr) {
        return;
    }
    const std::wstring stem = set.stem;
    m_images[0] = stem + L"normal.png";
    m_images[1] = stem + L"selected.png";
    m_images[2] = stem + L"synchro_normal.png";
    m_images[3] = stem + L"synchro_selected.png";
    if (CLabelUI* label = Label()) {
        label->SetName(set.label);
    }
    ApplyImages();
}

void CDeviceOptionUI::ApplyImages() {
    COptionUI* button = Button();
    if (button == nullptr || m_images[0].empty()) {
        return;
    }
    const bool synchro = SynchroBox() != nullptr && SynchroBox()->IsSelected();
    button->SetNormalImage(m_images[synchro ? 2 : 0]);
    button->SetSelectedImage(m_images[synchro ? 3 : 1]);
}

void CDeviceOptionUI::SetSynchro(bool on) {
    if (CCheckBoxUI* box = SynchroBox()) {
        box->SetCheck(on, false);
        ApplyImages();
    }
}

bool CDeviceOptionUI::IsSynchro() {
    return SynchroBox() != nullptr && SynchroBox()->IsSelected();
}

void CDeviceOptionUI::Select(bool on) {
    if (COptionUI* button = Button()) {
        button->Selected(on, true);
    }
}

bool CDeviceOptionUI::IsSelected() {
    return Button() != nullptr && Button()->IsSelected();
}

void CDeviceOptionUI::BindTab(std::wstring layoutName, int page) {
    m_tabName = std::move(layoutName);
    m_tabPage = page;
}

void CDeviceOptionUI::SetPowerPage(std::wstring layoutName, int page) {
    m_powerName = std::move(layoutName);
    if (page >= 0) {
        m_powerPage = page;
    }
}

void CDeviceOptionUI::SetGroup(const std::wstring& name) {
    if (COptionUI* button = Button()) {
        button->SetGroup(name);
    }
}

void CDeviceOptionUI::SetLabel(const std::wstring& text) {
    if (CLabelUI* label = Label()) {
        label->SetText(text);
    }
}

void CDeviceOptionUI::SetVisible(bool visible) {
    m_shown = visible;
    CHorizontalLayoutUI::SetVisible(visible);
}

bool CDeviceOptionUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) {
        return false;
    }
    SendNotify(kNotifySelectChanged);
    return true;
}

void CDeviceOptionUI::StartFirstContact() {
    SetTimer(kItemTimerFirstContact, 500);
}

void CDeviceOptionUI::StartLinkWatch(uint32_t ms) {
    if (m_device != nullptr && m_device->Link().IsOpen()) {
        SetTimer(kItemTimerLinkWatch, ms);
    }
}

void CDeviceOptionUI::DoEvent(TEventUI& event) {
    if (event.Type == UiEvent::Timer) {
        OnTimer(static_cast<uint32_t>(event.wParam));
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CDeviceOptionUI::OnTimer(uint32_t id) {
    // The light timer keeps running while its period stays; OnLightTick changes or stops it.
    if (id != kItemTimerLight) {
        KillTimer(id);
    }
    if (m_device == nullptr) {
        return;
    }
    switch (id) {
        case kItemTimerLight:
            OnLightTick();
            break;
        case kItemTimerFirstContact:
            OnFirstContact();
            break;
        case kItemTimerRefresh:
            m_device->RefreshFromDevice();
            break;
        case kItemTimerStatus:
            m_device->PollStatus();
            if (m_device->ReportsStatus()) {
                SetTimer(kItemTimerStatus, 5000);
            }
            break;
        case kItemTimerLinkWatch:
            OnLinkWatch();
            break;
        default:
            break;
    }
}

void CDeviceOptionUI::OnLightTick() {
    m_device->PushLightFrame();
    // The preview is repainted when the page has taken new lights, not on every tick.
    if (IsSelected() && m_device->Preview() && m_preview != nullptr &&
        m_device->PaintedGeneration() != m_previewGeneration) {
        m_previewGeneration = m_device->PaintedGeneration();
        m_preview->Invalidate();
    }
    if (!m_device->Link().IsOpen()) {
        SetLightTimer(0);
        return;
    }
    const uint64_t now = GetTickCount64();
    const uint64_t generation = m_device->LightGeneration();
    if (generation != m_lightGeneration || m_device->PaintPending()) {
        m_lightGeneration = generation;
        m_lightChangedMs = now;
    }
    uint32_t period = m_device->IsWireless() ? 500 : m_device->LightFrameMs();
    // Once the lights have stood still for a while the timer rests (the frame is repeated once a
    // second); their next change wakes it at once.
    if (now - m_lightChangedMs >= kLightRestAfterMs) {
        m_device->ArmLightWake();
        if (m_device->LightGeneration() == generation) {
            period = kLightRestMs;
        } else {
            m_device->DisarmLightWake();
        }
    }
    SetLightTimer(period);
}

void CDeviceOptionUI::SetLightTimer(uint32_t periodMs) {
    if (periodMs == m_lightPeriod) {
        return;
    }
    m_lightPeriod = periodMs;
    if (periodMs == 0) {
        KillTimer(kItemTimerLight);
    } else {
        SetBeatTimer(kItemTimerLight, periodMs);  // devices at the same pace tick in one wake-up
    }
}

void CDeviceOptionUI::OnFirstContact() {
    if (m_device->IsWireless() && m_device->Link().IsOpen()) {
        if (m_reachPending) {
            SetTimer(kItemTimerFirstContact, 3000);  // an earlier question is still out: ask later
            return;
        }
        // The receiver's answer may take its whole time limit: ask on the device's worker.
        AskReachable([this](bool reachable) { OnFirstContactAnswer(reachable); });
        return;
    }
    ContactDevice();
}

void CDeviceOptionUI::AskReachable(std::function<void(bool)> answer) {
    if (m_reachPending) {
        return;  // one question at a time: a silent receiver would let them pile up
    }
    m_reachPending = true;
    m_device->RequestReachable([this, answer = std::move(answer)](bool reachable) {
        m_reachPending = false;
        // The device may have been removed or put on its cable meanwhile: the answer is stale then.
        if (m_device->IsWireless() && m_device->Link().IsOpen()) {
            answer(reachable);
        }
    });
}

void CDeviceOptionUI::OnFirstContactAnswer(bool reachable) {
    if (!reachable) {
        m_failures = (m_failures + 1) % kFailureCycle;
        if (IsVisible()) {
            SendItemMessage(false);
        }
        SetTimer(kItemTimerFirstContact, 3000);
        return;
    }
    SendItemMessage(true);
    ContactDevice();
}

void CDeviceOptionUI::ContactDevice() {
    m_device->ReadAllFromDevice();
    m_failures = 0;
    m_lightPeriod = 0;  // the timer starts anew
    SetLightTimer(m_device->LightFrameMs());
    if (m_device->ReportsStatus() && m_device->Link().IsOpen()) {
        SetTimer(kItemTimerStatus, 50);
    }
    if (m_device->IsWireless()) {
        StartLinkWatch(2000);
    }
}

void CDeviceOptionUI::OnLinkWatch() {
    if (!m_device->IsWireless()) {
        if (m_device->Link().IsOpen()) {
            DebugLine(L"2.4gcesvdfherhue  12312423");
        }
        return;
    }
    AskReachable([this](bool reachable) {
        if (reachable && !IsVisible()) {
            SendItemMessage(true);
            if (m_device->ReportsStatus()) {
                m_device->PollStatus();
            }
            DebugLine(L"2.4gcesvdfherhue  12312423 123342341");
        } else if (!reachable && IsVisible()) {
            SendItemMessage(false);
            DebugLine(L"2.4gcesvdfherhue");
        }
    });
    StartLinkWatch(3000);
}

void CDeviceOptionUI::SendItemMessage(bool show) {
    if (IDeviceHost* host = m_device->Host()) {
        host->SendToMain(kWmDeviceItem, static_cast<WPARAM>(m_device->OptionIndex()), show ? 1 : 0);
    }
}
