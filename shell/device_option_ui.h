#pragma once
// CDeviceOptionUI ("DeviceOption"): a device's entry in the main window's selector list. Its timers
// drive the device object's periodic work (first contact, light frames, status polls, the receiver
// link watch) and its visibility tells whether the device can be used now. It owns only its children;
// the device object is referenced. UI thread only.
#include <functional>
#include <string>

#include "ui/layouts.h"

class CZanithUSBDevice;
class COptionUI;
class CCheckBoxUI;
class CLabelUI;

constexpr uint32_t kItemTimerLight = 1000;
constexpr uint32_t kItemTimerFirstContact = 1001;
constexpr uint32_t kItemTimerStatus = 1005;
constexpr uint32_t kItemTimerLinkWatch = 1007;
constexpr uint32_t kWmDeviceItem = 3331;  // wParam: option row index, lParam: 1 show, 0 hide

class CDeviceOptionUI : public CHorizontalLayoutUI {
public:
    static constexpr int kFailureCycle = 20;
    static constexpr uint32_t kLightRestMs = 1000;      // light tick while the lights stand still
    static constexpr uint64_t kLightRestAfterMs = 100;  // still that long before the timer rests

    std::wstring GetClass() const override { return L"DeviceOption"; }

    void SetDevice(CZanithUSBDevice* device);
    CZanithUSBDevice* GetDevice() const { return m_device; }
    // Chooses and applies the icon set of a selector type and subtype.
    void SetKind(int type, int subtype);
    int Type() const { return m_type; }
    int Subtype() const { return m_subtype; }
    void SetSynchro(bool on);
    bool IsSynchro();
    void Select(bool on);
    bool IsSelected();
    void BindTab(std::wstring layoutName, int page);
    const std::wstring& GetTabName() const { return m_tabName; }
    int GetTabIndex() const { return m_tabPage; }
    // A negative page keeps the previous one.
    void SetPowerPage(std::wstring layoutName, int page);
    const std::wstring& GetPowerPageName() const { return m_powerName; }
    int GetPowerPage() const { return m_powerPage; }
    void SetGroup(const std::wstring& name);
    void SetLabel(const std::wstring& text);
    void SetVisible(bool visible = true) override;
    bool IsVisible() const override { return m_shown; }
    void StartFirstContact();
    void StartLinkWatch(uint32_t ms);
    int FailureCount() const { return m_failures; }
    // The image names of the icon set: normal, selected, synchro normal, synchro selected.
    const std::wstring& Image(int which) const { return m_images[which]; }

    bool Activate() override;
    void DoEvent(TEventUI& event) override;

private:
    COptionUI* Button();
    CCheckBoxUI* SynchroBox();
    CLabelUI* Label();
    void ApplyImages();
    void OnTimer(uint32_t id);
    void OnLightTick();
    // Runs the light timer with that period (0: stopped); nothing when it runs so already.
    void SetLightTimer(uint32_t periodMs);
    void OnFirstContact();
    void OnFirstContactAnswer(bool reachable);
    // Asks the device on its worker whether the receiver reaches it; answer runs on the UI thread
    // only while the device is still wireless and open. Nothing when a question is still out.
    void AskReachable(std::function<void(bool)> answer);
    void ContactDevice();
    void OnLinkWatch();
    void SendItemMessage(bool show);

    CZanithUSBDevice* m_device = nullptr;
    CControlUI* m_preview = nullptr;
    COptionUI* m_button = nullptr;
    CCheckBoxUI* m_synchro = nullptr;
    CLabelUI* m_label = nullptr;
    int m_type = 0;
    int m_subtype = 0;
    std::wstring m_images[4];
    std::wstring m_tabName;
    int m_tabPage = -1;
    std::wstring m_powerName;
    int m_powerPage = -1;
    bool m_shown = true;
    int m_failures = 0;
    uint64_t m_lightGeneration = 0;    // the light array at the last light tick
    uint64_t m_lightChangedMs = 0;     // when a light tick last found new lights
    uint32_t m_lightPeriod = 0;        // the light timer's period now (0: stopped)
    bool m_reachPending = false;       // a reachability question is out on the device's worker
    uint64_t m_previewGeneration = 0;  // the lights the preview was last repainted for
};
