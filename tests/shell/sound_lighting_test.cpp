// Sound-driven lighting in the main window: the sound style dialog and file, the lighting panel's
// audio section on the keyboard page, the capture program's sound data and what it is told.
#include <cstring>
#include <filesystem>
#include <memory>

#include "audio/capture_messages.h"
#include "audio/music_wnd.h"
#include "config/json_file.h"
#include "config/keyboard_profiledata.h"
#include "devices/light_control_ui.h"
#include "main_window_fixture.h"
#include "ui/messages.h"
#include "ui/modal_hook.h"
#include "ui/notifications.h"
#include "ui/combo.h"
#include "ui/option.h"
#include "ui/progress.h"

namespace {
// The capture program as a list of the frames it was sent.
class CFakeCapture : public ICaptureWindow {
public:
    explicit CFakeCapture(std::shared_ptr<std::vector<LocalFrame>> log) : m_log(std::move(log)) {}
    bool Known() const override { return true; }
    bool Send(const LocalFrame& frame, int) override {
        m_log->push_back(frame);
        return true;
    }

private:
    std::shared_ptr<std::vector<LocalFrame>> m_log;
};

class SoundLightingTest : public MainWindowOnVirtual {
protected:
    // The keyboard's page over a virtual keyboard, in the sound display mode.
    CZanithUSBDevice* OpenKeyboard() {
        Start({"keyboard"});
        if (!WaitFor([&] { return Shown(kKeyboardRow) && Device(kKeyboardRow)->LightThreadRunning(); })) {
            return nullptr;
        }
        m_window->ShowDeviceItem(m_window->ItemOfOptionRow(kKeyboardRow), true, true);
        CZanithUSBDevice* keyboard = Device(kKeyboardRow);
        LightInfoRecord light = keyboard->CurrentLightParams();
        light.mode = 29;
        light.brightness = 4;
        keyboard->TakeLightState(light);
        return m_window->CurrentDevice() == keyboard ? keyboard : nullptr;
    }
    void ConnectCapture() { m_window->SetCaptureWindow(std::make_unique<CFakeCapture>(m_sent)); }
    std::filesystem::path UserAudioFile() const { return m_data.Path() / "Plemix PX-300 Device" / "AudioFile.json"; }
    CControlUI* Panel(CZanithUSBDevice* device, const wchar_t* name) {
        return device->LightPanel()->FindSubControl(name);
    }
    // A notification of a panel control, as the toolkit sends it.
    void Notify(CControlUI* sender, const wchar_t* type) {
        TNotifyUI msg;
        msg.sType = type;
        msg.pSender = sender;
        m_window->Notify(msg);
    }
    static AudioLightRecord Stored(CZanithUSBDevice* device) {
        CKeyboardProfiledata profile;
        profile.LoadDocument(device->ProfileFolder() + device->ProfileName() + L".Json");
        return profile.ReadAudioLight();
    }
    void SendCopyData(uintptr_t id, std::vector<uint8_t> bytes) {
        CopyDataUI data{id, std::move(bytes)};
        m_window->SendMessage(kWmCopyData, 0, reinterpret_cast<LPARAM>(&data));
    }
    void SetUp() override {
        TestApplication();
        ClearQuitRequest();  // an earlier test's main window ended the modal loops with its quit
    }
    void TearDown() override {
        SetModalHook(nullptr);
        MainWindowOnVirtual::TearDown();
    }

    std::shared_ptr<std::vector<LocalFrame>> m_sent = std::make_shared<std::vector<LocalFrame>>();
};

std::vector<uint8_t> Spectrum(int32_t level) {
    std::vector<int32_t> values(kSpectrumValueCount, 0);
    std::fill_n(values.begin(), 4, level);  // band 0
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}
}  // namespace

TEST_F(SoundLightingTest, FirstStartCopiesTheFactoryStyleFile) {
    Start({});
    ASSERT_TRUE(std::filesystem::exists(UserAudioFile()));
    const Json::Value factory = LoadJsonFile(Utf8ToWide(PX300_SOURCE_DIR "/DefaultData/AudioFile.json"));
    EXPECT_EQ(LoadJsonFile(UserAudioFile().wstring()), factory);
    EXPECT_EQ(m_window->AudioStyles(), ParseAudioStyles(factory["Device"]));
}

TEST_F(SoundLightingTest, TheMusicDialogChangesAStyleAndOkStoresIt) {
    CZanithUSBDevice* keyboard = OpenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    ConnectCapture();
    CControlUI* button = Panel(keyboard, L"music_setting_btn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsVisible());
    bool ran = false;
    std::wstring firstName;
    SetModalHook([&](CWindowUI& window) {
        auto& dialog = dynamic_cast<CMusicWnd&>(window);
        ran = true;
        CUiPerson person(dialog);
        firstName = dialog.FindControl(L"audio_edit_name1")->GetText();
        EXPECT_EQ(m_window->MusicWindow(), &dialog);
        EXPECT_TRUE(person.Click(L"audio_select_tab2"));
        EXPECT_TRUE(person.MoveSlider(L"audio_r_slider", 7));
        EXPECT_TRUE(person.MoveSlider(L"audio_g_slider", 0));
        EXPECT_TRUE(person.MoveSlider(L"audio_b_slider", 9));
        // The second name emptied and left: its default comes back; the third renamed.
        dialog.FindControl(L"audio_edit_name2")->SetText(L"");
        EXPECT_TRUE(person.TypeInto(L"audio_edit_name2", L""));
        dialog.FindControl(L"audio_edit_name3")->SetText(L"");
        EXPECT_TRUE(person.TypeInto(L"audio_edit_name3", L"Drums"));
        EXPECT_TRUE(person.Click(L"okbtn"));
    });
    m_sent->clear();
    EXPECT_TRUE(CUiPerson(*m_window).Click(button));
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_window->MusicWindow(), nullptr);
    EXPECT_EQ(firstName, L"第一组");

    AudioStyleSet expected = ParseAudioStyles(LoadJsonFile(Utf8ToWide(PX300_SOURCE_DIR "/DefaultData/AudioFile.json"))["Device"]);
    expected.current = 1;
    expected.colours[1] = {7, 0, 9};
    expected.names[1] = L"第二组";
    expected.names[2] = L"Drums";
    EXPECT_EQ(m_window->AudioStyles(), expected);
    EXPECT_EQ(ParseAudioStyles(LoadJsonFile(UserAudioFile().wstring())["Device"]), expected);
    // The capture program got the new colour, green 0 as 1.
    ASSERT_FALSE(m_sent->empty());
    const LocalFrame& colour = m_sent->back();
    EXPECT_EQ(colour.lParam, static_cast<LPARAM>(kCopyStyleColour));
    ASSERT_EQ(colour.payload.size(), kStyleColourBytes);
    EXPECT_EQ(colour.payload[0], 7);
    EXPECT_EQ(colour.payload[4], 1);
    EXPECT_EQ(colour.payload[8], 9);
}

TEST_F(SoundLightingTest, ClosingTheMusicDialogChangesNothing) {
    Start({});
    const AudioStyleSet before = m_window->AudioStyles();
    const Json::Value file = LoadJsonFile(UserAudioFile().wstring());
    bool ran = false;
    SetModalHook([&](CWindowUI& dialog) {
        ran = true;
        CUiPerson person(dialog);
        person.Click(L"audio_select_tab4");
        person.MoveSlider(L"audio_r_slider", 2);
        person.Click(L"closebtn");
    });
    m_window->OpenStyleDialog();
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_window->AudioStyles(), before);
    EXPECT_EQ(LoadJsonFile(UserAudioFile().wstring()), file);
}

TEST_F(SoundLightingTest, TheAudioSectionEditsTheKeyboardsRecord) {
    CZanithUSBDevice* keyboard = OpenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // The factory profile's record: wheel foreground, background edited.
    EXPECT_EQ(keyboard->AudioLight().sevenColor, 1);
    EXPECT_EQ(keyboard->AudioLight().colorType, 0);
    EXPECT_TRUE(static_cast<COptionUI*>(Panel(keyboard, L"audio_BkColor_check"))->IsSelected());
    EXPECT_FALSE(Panel(keyboard, L"deng_7audiocolor_check")->IsEnabled());

    // 300 in the green edit stores 255, an empty red edit 0.
    Panel(keyboard, L"deng_audioedit_G")->SetText(L"300");
    Notify(Panel(keyboard, L"deng_audioedit_G"), kNotifyKillFocus);
    Panel(keyboard, L"deng_audioedit_R")->SetText(L"");
    Notify(Panel(keyboard, L"deng_audioedit_R"), kNotifyKillFocus);
    EXPECT_EQ(Stored(keyboard).backGreen, 255);
    EXPECT_EQ(Stored(keyboard).backRed, 0);
    EXPECT_EQ(Panel(keyboard, L"deng_audioedit_G")->GetText(), L"255");

    // Ticking the foreground edits it, with the wheel check enabled.
    static_cast<COptionUI*>(Panel(keyboard, L"audio_FgColor_check"))->Selected(true, false);
    Notify(Panel(keyboard, L"audio_FgColor_check"), kNotifySelectChanged);
    EXPECT_EQ(Stored(keyboard).colorType, 1);
    EXPECT_FALSE(static_cast<COptionUI*>(Panel(keyboard, L"audio_BkColor_check"))->IsSelected());
    EXPECT_TRUE(Panel(keyboard, L"deng_7audiocolor_check")->IsEnabled());
    EXPECT_EQ(Panel(keyboard, L"deng_audioedit_R")->GetText(), L"255");  // the foreground's numbers

    // A preset colour for the foreground leaves the wheel.
    Notify(Panel(keyboard, L"audiocolor_option_5"), kNotifyClick);  // blue
    EXPECT_EQ(Stored(keyboard).foreBlue, 255);
    EXPECT_EQ(Stored(keyboard).foreRed, 0);
    EXPECT_EQ(Stored(keyboard).sevenColor, 0);
    EXPECT_EQ(Panel(keyboard, L"deng_audiocolordp_btn")->GetBkColor(), 0xFF0000FFu);

    // The rings pattern takes its colours from the wheel: both colour layouts are disabled.
    auto* combo = dynamic_cast<CComboUI*>(Panel(keyboard, L"light_combo_audiomodeSelect"));
    ASSERT_NE(combo, nullptr);
    combo->SelectItem(3, false, false);
    Notify(combo, kNotifyItemSelect);
    EXPECT_EQ(Stored(keyboard).audioMode, 3);
    EXPECT_FALSE(Panel(keyboard, L"light_audiocolor_layout")->IsEnabled());
    EXPECT_FALSE(Panel(keyboard, L"audiocolorpallet_layout")->IsEnabled());
    combo->SelectItem(0, false, false);
    Notify(combo, kNotifyItemSelect);
    EXPECT_TRUE(Panel(keyboard, L"light_audiocolor_layout")->IsEnabled());

    // Clearing the background; the record comes back with the profile.
    Notify(Panel(keyboard, L"Close_bkColor_btn"), kNotifyClick);
    EXPECT_EQ(Stored(keyboard).backGreen, 0);
    const AudioLightRecord stored = Stored(keyboard);
    keyboard->SetAudioLightRecord(AudioLightRecord{});
    keyboard->LoadProfiles();
    const AudioLightRecord loaded = keyboard->AudioLight();
    EXPECT_EQ(std::memcmp(&stored, &loaded, sizeof stored), 0);
}

TEST_F(SoundLightingTest, SpectrumFramesLightTheKeyboardsSoundDisplay) {
    CZanithUSBDevice* keyboard = OpenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    AudioLightRecord record;
    record.foreRed = 255;  // bars in red, wheel off
    keyboard->SetAudioLightRecord(record);
    // Column 0 of the key grid: keys 120-124 from the top row down.
    bool lit = false;
    for (int round = 0; round < 200 && !lit; ++round) {
        SendCopyData(kSpectrumDataId, Spectrum(round % 2 == 0 ? 100000 : 0));
        CUiApplication::DoEvents(5);
        SleepMs(5);  // the light thread's turn
        const LightEntry bottom = keyboard->LightAt(124);
        lit = bottom.red == 255 && bottom.green == 0 && bottom.brightness > 0;
    }
    EXPECT_TRUE(lit);
    EXPECT_LT(m_window->SoundInput().FrameCount(), kFramesPerHandOver);
    // Other identifiers and empty payloads change nothing.
    const auto bands = m_window->SoundInput().Bands();
    const uint32_t frames = m_window->SoundInput().FrameCount();
    SendCopyData(kSpectrumDataId, {});
    SendCopyData(7, Spectrum(5000));
    EXPECT_EQ(m_window->SoundInput().Bands(), bands);
    EXPECT_EQ(m_window->SoundInput().FrameCount(), frames);
}

TEST_F(SoundLightingTest, TheCaptureProgramHearsTheColourTestAndTheExit) {
    Start({});
    CUiPerson person(*m_window);
    // Without a capture program the label still follows.
    ASSERT_TRUE(person.MoveSlider(L"G_light_slider", 40));
    EXPECT_EQ(m_window->FindControl(L"G_light_label")->GetText(),
              L"G " + std::to_wstring(m_window->FindControl<CSliderUI>(L"G_light_slider")->GetValue()));
    ConnectCapture();
    // A program that connects learns the current style's colour.
    ASSERT_EQ(m_sent->size(), 1u);
    EXPECT_EQ(m_sent->front().lParam, static_cast<LPARAM>(kCopyStyleColour));
    const AudioStyleColour style = m_window->AudioStyles().CurrentColour();
    EXPECT_EQ(m_sent->front().payload[0], style.red);
    EXPECT_EQ(m_sent->front().payload[4], style.green == 0 ? 1 : style.green);
    ASSERT_TRUE(person.MoveSlider(L"B_light_slider", 200));
    ASSERT_FALSE(m_sent->empty());
    const LocalFrame& last = m_sent->back();
    EXPECT_EQ(last.name, kCaptureMessageName);
    EXPECT_EQ(last.wParam, 8u);
    EXPECT_EQ(last.lParam, m_window->FindControl<CSliderUI>(L"B_light_slider")->GetValue());
    EXPECT_EQ(m_window->FindControl(L"B_light_label")->GetText(), L"B " + std::to_wstring(last.lParam));

    m_sent->clear();
    m_window->Close(0);
    ASSERT_TRUE(WaitFor([&] { return !m_window->IsWindow(); }));
    ASSERT_EQ(m_sent->size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*m_sent)[i].name, kCaptureMessageName);
        EXPECT_EQ((*m_sent)[i].wParam, kCaptureExitSteps[i]);
        EXPECT_EQ((*m_sent)[i].lParam, 0);
    }
}
