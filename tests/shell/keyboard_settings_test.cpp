// The keyboard's settings memory with the window: the keyboard's own reports of its on-board profile,
// and a sync request taking the keyboard's settings back into the profile.
#include "devices/keyboard/keyboard_device.h"
#include "link/command_link.h"
#include "main_window_fixture.h"

namespace {
class KeyboardSettingsTest : public MainWindowOnVirtual {
protected:
    CZanithKeyboardDevice* Open() {
        Start({"keyboard"});
        if (!WaitFor([&] { return Shown(kKeyboardRow) && Device(kKeyboardRow)->InfoBlock()[2] == DEVICE_KEYBOARD; })) {
            return nullptr;
        }
        return dynamic_cast<CZanithKeyboardDevice*>(Device(kKeyboardRow));
    }
};
}  // namespace

TEST_F(KeyboardSettingsTest, ProfileReportsSetTheOnBoardProfileAndByte17) {
    CZanithKeyboardDevice* keyboard = Open();
    ASSERT_NE(keyboard, nullptr);
    struct Case {
        const char* usage;
        uint8_t profile;
        uint8_t byte17;
    };
    const Case cases[] = {{"0x1103", 3, 0}, {"0x1125", 5, 2}, {"0x1001", 1, 2}};  // 0x10xx keeps byte 17
    for (const Case& c : cases) {
        ASSERT_EQ(m_server->Control(std::string("event keyboard ") + c.usage), "");
        EXPECT_TRUE(WaitFor([&] { return keyboard->OnBoardProfile() == c.profile; })) << c.usage;
        EXPECT_EQ(keyboard->SettingsByte17(), c.byte17) << c.usage;
    }
}

TEST_F(KeyboardSettingsTest, ASyncRequestTakesTheKeyboardsSettingsIntoTheProfile) {
    CZanithKeyboardDevice* keyboard = Open();
    ASSERT_NE(keyboard, nullptr);
    // What the program wrote is what a later read finds: the profile keeps its light.
    LightInfoRecord light = keyboard->CurrentLightParams();
    light.mode = 3;
    light.red = 0x12;
    uint32_t words[4];
    LightWordsOf(light, words);
    keyboard->SetLightSettings(words[0], words[1], words[2], words[3]);
    ASSERT_EQ(keyboard->StoreSettings(), 1);
    ASSERT_TRUE(keyboard->WaitIdle(5000));
    ASSERT_EQ(m_server->Control("event keyboard 1025"), "");
    WaitFor([] { return false; }, 300);  // the read back has come and gone
    EXPECT_EQ(keyboard->CurrentLightParams().mode, 3);
    EXPECT_EQ(keyboard->CurrentLightParams().red, 0x12);
    EXPECT_EQ(keyboard->LastSettingsWrite(), LINK_OK);
    // The keyboard switched to a profile of its own holds its factory block there: the page follows it.
    ASSERT_EQ(m_server->Control("profile keyboard 1"), "");
    ASSERT_EQ(m_server->Control("event keyboard 1025"), "");
    EXPECT_TRUE(WaitFor([&] { return keyboard->CurrentLightParams().red != 0x12; }));
    EXPECT_EQ(keyboard->OnBoardProfile(), 1);
}
