// The lighting panel of the device pages, used as a person uses it: what it shows, what a change
// stores in the profile and the device, and the same-mode control across devices.
#include <Qt>

#include <functional>

#include "config/basic_profiledata.h"
#include "devices/light_control_ui.h"
#include "main_window_fixture.h"
#include "ui/option.h"

namespace {
class LightingPanelTest : public MainWindowOnVirtual {
protected:
    // Starts the window over the whole virtual set (the mouse and the pad only come in whole) and
    // selects the page of one device after every first contact.
    CZanithUSBDevice* Open(int row) {
        Start({"keyboard", "keyboard-receiver", "mouse", "mouse-receiver", "mousepad", "headset"});
        if (!WaitFor([&] {
                for (int each : {kMouseRow, kKeyboardRow, kPadRow, kHeadsetRow}) {
                    if (!Shown(each) || !Device(each)->LightThreadRunning()) {
                        return false;
                    }
                }
                return true;
            })) {
            return nullptr;
        }
        m_window->ShowDeviceItem(m_window->ItemOfOptionRow(row), true, true);
        return m_window->CurrentDevice() == Device(row) ? Device(row) : nullptr;
    }
    // The mouse's page over the whole set, its light state changed first as from outside the panel.
    CZanithUSBDevice* MouseWith(const std::function<void(LightInfoRecord&)>& change) {
        CZanithUSBDevice* mouse = Open(kMouseRow);
        if (mouse != nullptr) {
            LightInfoRecord light = mouse->CurrentLightParams();
            change(light);
            mouse->TakeLightState(light);
        }
        return mouse;
    }
    // The light state in the device's profile file.
    static LightInfoRecord Stored(CZanithUSBDevice* device) {
        CBasicProfiledata profile;
        profile.LoadDocument(device->ProfileFolder() + device->ProfileName() + L".Json");
        return profile.ReadLightInfo();
    }
    CControlUI* PanelControl(CZanithUSBDevice* device, const wchar_t* name) {
        return device->LightPanel()->FindSubControl(name);
    }
    // Empties a colour edit, types into it and confirms with Enter.
    bool Confirm(CZanithUSBDevice* device, const wchar_t* edit, const wchar_t* text) {
        PanelControl(device, edit)->SetText(L"");
        CUiPerson person(*m_window);
        if (!person.TypeInto(edit, text)) {
            return false;
        }
        person.PressKey(Qt::Key_Return);
        return true;
    }
};

TEST_F(LightingPanelTest, ThePanelShowsTheProfilesStateAndTheModeList) {
    CZanithUSBDevice* mouse = Open(kMouseRow);
    ASSERT_NE(mouse, nullptr);
    CLightControlUI* panel = mouse->LightPanel();
    ASSERT_NE(panel, nullptr);
    const LightInfoRecord light = mouse->CurrentLightParams();
    EXPECT_EQ(panel->GetMode(), light.mode);
    EXPECT_EQ(panel->GetBrightness(), light.brightness);
    EXPECT_EQ(panel->GetSpeed(), light.speed);
    EXPECT_EQ(panel->GetRed(), light.red);
    EXPECT_EQ(panel->GetMultiColor(), light.multiColor);
    EXPECT_EQ(PanelControl(mouse, L"deng_colordp_btn")->GetBkColor(), PanelColourOf(light));
    // The built-in modes and the user's effects after them.
    auto* combo = dynamic_cast<CContainerUI*>(PanelControl(mouse, L"light_combo_modeSelect"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), static_cast<int>(mouse->LightModes().size() + mouse->UserEffectNames().size()));
    EXPECT_GE(combo->GetCount(), 10);
}

TEST_F(LightingPanelTest, ColourEditsClampEmptyAndStoreOneChannel) {
    CZanithUSBDevice* mouse = MouseWith([](LightInfoRecord& light) {
        light.mode = 2;  // breathing: colour enabled
        light.red = 10;
        light.blue = 30;
        light.multiColor = 1;
    });
    ASSERT_NE(mouse, nullptr);

    ASSERT_TRUE(Confirm(mouse, L"deng_edit_G", L"300"));
    EXPECT_EQ(PanelControl(mouse, L"deng_edit_G")->GetText(), L"255");
    LightInfoRecord stored = Stored(mouse);
    EXPECT_EQ(stored.green, 255);
    EXPECT_EQ(stored.red, 10);
    EXPECT_EQ(stored.blue, 30);
    EXPECT_EQ(stored.multiColor, 0);
    EXPECT_EQ(mouse->LightPanel()->GetMultiColor(), 0);

    ASSERT_TRUE(Confirm(mouse, L"deng_edit_G", L""));
    EXPECT_EQ(PanelControl(mouse, L"deng_edit_G")->GetText(), L"0");
    stored = Stored(mouse);
    EXPECT_EQ(stored.green, 0);
    EXPECT_EQ(stored.red, 10);
    EXPECT_EQ(mouse->CurrentLightParams().green, 0);
}

TEST_F(LightingPanelTest, APresetColourReplacesTheColourAndClearsMultiColour) {
    CZanithUSBDevice* mouse = MouseWith([](LightInfoRecord& light) {
        light.mode = 2;  // breathing: colour enabled
        light.multiColor = 1;
    });
    ASSERT_NE(mouse, nullptr);
    ASSERT_EQ(mouse->LightPanel()->GetMultiColor(), 1);

    CUiPerson person(*m_window);
    ASSERT_TRUE(person.Click(L"color_option_5"));
    const UiColor preset = mouse->LightPanel()->GetPresetColor(5);
    const LightInfoRecord stored = Stored(mouse);
    EXPECT_EQ(PanelColourOf(stored), preset);
    EXPECT_EQ(stored.multiColor, 0);
    EXPECT_EQ(mouse->LightPanel()->GetMultiColor(), 0);
    EXPECT_EQ(mouse->LightPanel()->GetBlue(), static_cast<int>(preset & 0xFF));
    EXPECT_EQ(PanelControl(mouse, L"deng_colordp_btn")->GetBkColor(), preset);
}

TEST_F(LightingPanelTest, PickingAModeStoresItAndAppliesItsLayout) {
    CZanithUSBDevice* mouse = Open(kMouseRow);
    ASSERT_NE(mouse, nullptr);
    CUiPerson person(*m_window);
    ASSERT_TRUE(person.PickComboItem(L"light_combo_modeSelect", 3));
    EXPECT_EQ(Stored(mouse).mode, 3);
    EXPECT_EQ(mouse->CurrentLightParams().mode, 3);
    // Static: colour on, no speed, no direction.
    EXPECT_FALSE(PanelControl(mouse, L"deng_speed_layout")->IsEnabled());
    EXPECT_FALSE(PanelControl(mouse, L"deng_fx_layout")->IsEnabled());
    EXPECT_TRUE(PanelControl(mouse, L"deng_color_layout")->IsEnabled());

    ASSERT_TRUE(person.MoveSlider(L"deng_light_slider", 1));
    EXPECT_EQ(Stored(mouse).brightness, 1);
}

TEST_F(LightingPanelTest, DirectionOptionsStoreTheirSide) {
    CZanithUSBDevice* mouse = MouseWith([](LightInfoRecord& light) {
        light.mode = 0;  // wave: direction enabled
        light.direction = 0;
    });
    ASSERT_NE(mouse, nullptr);
    auto* right = dynamic_cast<COptionUI*>(PanelControl(mouse, L"deng_FXR_check"));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->IsSelected());

    CUiPerson person(*m_window);
    ASSERT_TRUE(person.Click(L"deng_FXL_check"));
    EXPECT_EQ(Stored(mouse).direction, 1);
    EXPECT_FALSE(right->IsSelected());
    ASSERT_TRUE(person.Click(L"deng_FXR_check"));
    EXPECT_EQ(Stored(mouse).direction, 0);
    // A click on the chosen side keeps it chosen.
    ASSERT_TRUE(person.Click(L"deng_FXR_check"));
    EXPECT_TRUE(right->IsSelected());
    EXPECT_EQ(Stored(mouse).direction, 0);
    // The pair of another page is its own.
    auto* padRight = dynamic_cast<COptionUI*>(Device(kPadRow)->LightPanel()->FindSubControl(L"deng_FXR_check"));
    auto* padLeft = dynamic_cast<COptionUI*>(Device(kPadRow)->LightPanel()->FindSubControl(L"deng_FXL_check"));
    EXPECT_NE(padRight->IsSelected(), padLeft->IsSelected());
}

TEST_F(LightingPanelTest, SameModeCarriesTheCommonTypeToEveryDevice) {
    CZanithUSBDevice* mouse = Open(kMouseRow);
    ASSERT_NE(mouse, nullptr);
    CZanithUSBDevice* keyboard = Device(kKeyboardRow);
    CZanithUSBDevice* pad = Device(kPadRow);
    const uint8_t keyboardMode = keyboard->CurrentLightParams().mode;

    // Four-colour breathing has no common type: nothing changes anywhere.
    LightInfoRecord light = mouse->CurrentLightParams();
    light.mode = 7;
    mouse->TakeLightState(light);
    EXPECT_FALSE(PanelControl(mouse, L"deng_same_mode")->IsVisible());
    m_window->PropagateSameMode();
    EXPECT_EQ(keyboard->CurrentLightParams().mode, keyboardMode);
    EXPECT_FALSE(keyboard->IsSynchronised());

    // Off: the keyboard's off is 28, the pad's 8; the colour and levels go along.
    light.mode = 9;
    light.brightness = 2;
    light.red = 40;
    mouse->TakeLightState(light);
    CUiPerson person(*m_window);
    ASSERT_TRUE(person.Click(L"deng_same_mode"));
    EXPECT_EQ(keyboard->CurrentLightParams().mode, 28);
    EXPECT_EQ(Stored(keyboard).mode, 28);
    EXPECT_EQ(keyboard->CurrentLightParams().brightness, 2);
    EXPECT_EQ(keyboard->LightPanel()->GetMode(), 28);
    EXPECT_EQ(pad->CurrentLightParams().mode, 8);
    EXPECT_EQ(pad->CurrentLightParams().red, 40);
    for (CZanithUSBDevice* device : {mouse, keyboard, pad}) {
        EXPECT_TRUE(device->IsSynchronised()) << device->GetClass();
    }
    EXPECT_EQ(m_window->SyncLighting().Effect(), 4);

    // A change of its own takes a device out of synchronised lighting.
    ASSERT_TRUE(person.PickComboItem(L"light_combo_modeSelect", 3));
    EXPECT_FALSE(mouse->IsSynchronised());
    EXPECT_TRUE(keyboard->IsSynchronised());
}

TEST_F(LightingPanelTest, SameModeShowsOnlyWithAnotherDeviceShown) {
    CZanithUSBDevice* mouse = MouseWith([](LightInfoRecord& light) { light.mode = 2; });  // offers same-mode
    ASSERT_NE(mouse, nullptr);
    CControlUI* sameMode = PanelControl(mouse, L"deng_same_mode");
    EXPECT_TRUE(sameMode->IsVisible());
    for (int row : {kPadRow, kKeyboardRow, kHeadsetRow}) {
        EXPECT_TRUE(sameMode->IsVisible());
        m_window->HideDeviceItem(m_window->ItemOfOptionRow(row));
    }
    EXPECT_FALSE(sameMode->IsVisible());
    EXPECT_FALSE(mouse->IsSynchronised());
}
}  // namespace
