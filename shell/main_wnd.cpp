#include "shell/main_wnd.h"

#include "devices/device_factory.h"
#include "devices/headset/magic_control_ui.h"
#include "devices/headset/voice6533_control_ui.h"
#include "devices/keys/key_set_control_ui.h"
#include "devices/light_control_ui.h"
#include "devices/macros/macro_control_ui.h"
#include "devices/mouse/shoot_control_ui.h"
#include "devices/mousepad/mp_device_power_ui.h"
#include "devices/profiles/device_profile_ui.h"
#include "devices/usb_device.h"
#include "platform/app_identity.h"
#include "platform/debug.h"
#include "platform/local_broadcast.h"
#include "platform/tick.h"
#include "shell/device_option_ui.h"
#include "shell/tray_menu_anchor.h"
#include "shell/window_scale.h"
#include "ui/application.h"
#include "ui/control.h"
#include "ui/control_factory.h"
#include "ui/dialog_builder.h"
#include "ui/messages.h"
#include "ui/paint_manager.h"
#include "ui/resource_index.h"
#include "ui/resource_manager.h"
#include "ui/screen.h"

namespace {
constexpr const wchar_t* kTrayImage = L"common/logo.svg";
constexpr const wchar_t* kHostLightingOn = L"控制灯光";
constexpr const wchar_t* kHostLightingOff = L"不控制灯光";
constexpr const wchar_t* kLightPanelLayout = L"XML\\CustomControlXML\\LightControl.xml";
constexpr const wchar_t* kKeyEditorLayout = L"XML\\CustomControlXML\\KeySetControl.xml";
constexpr const wchar_t* kMacroPageLayout = L"XML\\CustomControlXML\\MacroControl.xml";
constexpr const wchar_t* kProfilePanelLayout = L"XML\\CustomControlXML\\DeviceProfile.xml";
constexpr const wchar_t* kVoicePanelLayout = L"XML\\CustomControlXML\\Voice6533Control.xml";
constexpr const wchar_t* kMagicPanelLayout = L"XML\\CustomControlXML\\MagicControl.xml";
constexpr const wchar_t* kShootPanelLayout = L"XML\\CustomControlXML\\ShootControl.xml";
}  // namespace

CMainWnd::CMainWnd(CLanguageSettings& language, const AppMessages& messages)
    : m_language(language), m_messages(messages) {
    for (auto& event : m_stopEvents) {
        event = std::make_unique<CEvent>(true, false);
    }
    m_language.SetAfterApply([this] {
        PaintManager().Invalidate();
        Relayout();
    });
    m_sync.SetDeviceSource([this] { return AllDevices(); });
    m_hook.SetLostHandler([this](int mode) { OnCaptureLost(mode); });
}

CMainWnd::~CMainWnd() {
    m_language.SetAfterApply(nullptr);
    StopWorkers();
}

std::wstring CMainWnd::GetSkinFile() const {
    return CResourceIndex::Instance().File(L"XML_MAIN");
}

void CMainWnd::InitWindow() {
    DebugLine(L"InitWindow");
    CResourceManager::Instance().LoadLanguage(L"lan_cn.xml");
    AddSkinReceiver(this);
    SetIcon(kTrayImage);
    m_tray.Create(this, kTrayImage, kAppIdentity);
}

CControlUI* CMainWnd::BuildFrom(CContainerUI* control, const wchar_t* layout) {
    CDialogBuilder::Create(layout, this, &PaintManager(), control);
    return control;
}

CControlUI* CMainWnd::CreateControl(const std::wstring& tag) {
    if (CControlUI* device = CreateDeviceControl(tag)) {
        return device;
    }
    std::wstring lower = tag;
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    if (lower == L"deviceoption") {
        return new CDeviceOptionUI;
    }
    // Every kind's page shares one lighting panel, one key editor and one macro page layout.
    if (lower == L"lightcontrol") {
        return BuildFrom(new CLightControlUI, kLightPanelLayout);
    }
    if (lower == L"keysetcontrol") {
        return BuildFrom(new CKeySetControlUI, kKeyEditorLayout);
    }
    if (lower == L"macrocontrol") {
        return BuildFrom(new CMacroControlUI, kMacroPageLayout);
    }
    if (lower == L"deviceprofile") {
        return BuildFrom(new CDeviceProfileUI, kProfilePanelLayout);
    }
    if (lower == L"voicecontrol") {
        return BuildFrom(new CVoice6533ControlUI, kVoicePanelLayout);
    }
    if (lower == L"magiccontrol") {
        return BuildFrom(new CMagicControlUI, kMagicPanelLayout);
    }
    if (lower == L"mpdevicepower") {
        return new CMpDevicePowerUI;
    }
    if (lower == L"shootcontrol") {
        return BuildFrom(new CShootControlUI, kShootPanelLayout);
    }
    return CControlFactory::Instance().CreateControl(tag);
}

std::vector<CZanithUSBDevice*> CMainWnd::DeviceList(DeviceListKind kind) const {
    std::lock_guard lock(m_listMutex);
    return m_lists[kind];
}

std::vector<CZanithUSBDevice*> CMainWnd::AllDevices() const {
    std::lock_guard lock(m_listMutex);
    std::vector<CZanithUSBDevice*> all;
    for (const auto& list : m_lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

void CMainWnd::OnWindowInit() {
    // Other processes of the user may send these.
    for (uint32_t m : {m_messages.identity, m_messages.guid15, m_messages.guid16, m_messages.guid18}) {
        ChangeWindowMessageFilter(m, true);
    }
    for (const wchar_t* name : kHookMessageNames) {
        ChangeWindowMessageFilter(RegisterWindowMessage(name), true);
    }
    BroadcastHostLighting();
    m_language.ApplyLanguage(m_language.ReadLanguageIndex());
    // The mouse and keyboard objects exist ahead of any arrival.
    for (int row = 0; row < 2; ++row) {
        const DeviceOptionRow& option = kDeviceOptionTable[row];
        const int match = FindMatchRow(static_cast<uint16_t>(option.vendor), static_cast<uint16_t>(option.product),
                                       static_cast<uint16_t>(option.selectorType),
                                       static_cast<uint16_t>(option.selectorSubtype));
        if (match >= 0) {
            CreateDevice(kMatchTable[match], static_cast<uint16_t>(option.selectorType));
        }
    }
    SetHostLighting(true);
    ShowWindow(false);
    // Slot 0: discovery; its first scan posts the identity message, which brings the window up.
    m_discovery.Start(*m_stopEvents[0]);
    m_sync.Start(*m_stopEvents[kSyncLightingSlot]);
    SetTimer(kTimerScale, 100);
    m_initialised = true;
    LoadSoundLightingSettings();
}

void CMainWnd::SetHostLighting(bool on) {
    m_hostLighting = on;
    if (CControlUI* button = FindControl(L"control_light_status")) {
        button->SetText(on ? kHostLightingOn : kHostLightingOff);
    }
}

void CMainWnd::ApplyHostLighting(bool on) {
    for (CZanithUSBDevice* device : AllDevices()) {
        if (device->TypeCode() != DEVICE_HEADSET) {
            device->SetHostLighting(on);
        }
    }
}

void CMainWnd::BroadcastHostLighting() {
    // Other lighting software learns who drives the lights; wParam 1, lParam the state.
    BroadcastMessage(m_messages.guid16, 1, m_hostLighting ? 1 : 0);
}

void CMainWnd::SetStatusPaused(bool on) {
    for (DeviceListKind kind : {LIST_MICE, LIST_KEYBOARDS}) {
        for (CZanithUSBDevice* device : DeviceList(kind)) {
            device->SetStatusPaused(on);
        }
    }
}

void CMainWnd::SetPreviewFlags(bool on) {
    for (DeviceListKind kind : {LIST_MICE, LIST_PADS, LIST_KEYBOARDS}) {
        for (CZanithUSBDevice* device : DeviceList(kind)) {
            device->SetPreview(on);
        }
    }
}

void CMainWnd::ShowNoDeviceHint() {
    if (CControlUI* hint = FindControl(L"No_device_Link")) {
        hint->SetVisible(FirstVisibleDevice().second == 0);
    }
}

void CMainWnd::ComeToFront() {
    ShowNoDeviceHint();
    SetStatusPaused(false);
    Raise();
}

void CMainWnd::Raise() {
    Restore();
    ShowWindow(true);
    SetTopMost(true);
    SleepMs(10);
    SetTopMost(false);
    BringToFront();
}

void CMainWnd::ApplyScaleAndSize() {
    const bool shown = IsVisible() && !IsMinimized();
    if (!shown) {
        Restore();
    }
    const int dpi = MainWindowDpi(UiSize{GetScreenRect().Width(), GetScreenRect().Height()});
    CPaintManagerUI::SetAllDPI(96);
    ResizeClient(kMainWidth96, kMainHeight96);
    CPaintManagerUI::SetAllDPI(dpi);  // enlarges the window with the scale
    m_scale = dpi;
    CenterWindow();
    ShowWindow(shown);
}

void CMainWnd::OpenTrayMenu() {
    const UiPoint cursor = CursorScreenPos();
    const MenuAnchor anchor = TrayMenuAnchor(cursor, ScreenRectAt(cursor), AvailableRectAt(cursor));
    m_menu.Close();
    m_menu.Open(this, L"menu.xml", anchor.point, anchor.alignment);
}

void CMainWnd::OnTrayIcon(LPARAM mouseMessage) {
    if (mouseMessage == kWmRButtonUp) {
        SetTimer(kTimerTrayMenu, 10);
        return;
    }
    if (mouseMessage != kWmLButtonUp) {
        return;
    }
    ShowNoDeviceHint();
    const bool shown = IsVisible() && !IsMinimized();
    CloseChildWindows();
    if (shown) {
        ShowWindow(false);
        SetStatusPaused(true);
        return;
    }
    ApplyScaleAndSize();
    Raise();
    PaintManager().Invalidate();
    SetStatusPaused(false);
    Relayout();
}

void CMainWnd::OnMenuCommand(const std::wstring& name) {
    if (name == L"exit") {
        CloseChildWindows();
        Close(0);
    } else if (name == L"about_menu") {
        OnAboutMenu();
    } else if (name == L"setwnd_menu") {
        OnSettingsMenu();
    } else {
        OnMacroMenu(name);  // the macro editor's action menu
    }
}

void CMainWnd::OnTimer(uint32_t id) {
    KillTimer(id);
    switch (id) {
        case kTimerScale:
            ApplyScaleAndSize();
            PaintManager().Invalidate();
            break;
        case kTimerTrayMenu:
            OpenTrayMenu();
            break;
        case kTimerGameLighting:
            RestoreGameLighting();
            break;
        case kTimerProfileSwitch:
            OnProfileSwitchTimer();
            break;
        default:
            break;
    }
}

void CMainWnd::StopWorkers() {
    if (m_workersStopped) {
        return;
    }
    m_workersStopped = true;
    EndCaptureProgram(true);
    for (auto& event : m_stopEvents) {
        event->Set();
    }
    const bool discoveryEnded = m_discovery.Stop(1000);
    const bool syncEnded = m_sync.Stop(1000);
    for (CZanithUSBDevice* device : AllDevices()) {
        device->Shutdown();
    }
    for (auto [ended, slot] : {std::pair{discoveryEnded, 0}, std::pair{syncEnded, kSyncLightingSlot}}) {
        if (ended) {
            DebugLine(L"所有对象处于激发状态\n");
        } else {
            DebugLine(L"所有对象处于非激发状态，超时\n");
            DebugLine(L"错误\n" + std::to_wstring(slot));
        }
    }
}
