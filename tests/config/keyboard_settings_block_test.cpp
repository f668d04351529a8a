// The keyboard's 26-byte settings transfer: what each byte carries and what a read back changes.
#include <gtest/gtest.h>

#include <cstring>

#include "config/keyboard_settings_block.h"

namespace {
// Mode i has code 10 + i; 31 modes, so the host-driven modes 29 and 30 have codes of their own.
std::vector<BuiltInLightMode> Modes() {
    std::vector<BuiltInLightMode> modes;
    for (int i = 0; i < 31; ++i) {
        modes.push_back({L"m", true, static_cast<uint8_t>(10 + i)});
    }
    return modes;
}

LightInfoRecord Light(uint8_t mode) {
    LightInfoRecord l;
    l.mode = mode;
    l.brightness = 3;
    l.speed = 1;
    l.direction = 1;
    l.multiColor = 1;
    l.red = 0x11;
    l.green = 0x22;
    l.blue = 0x33;
    l.zzccLedMode = 7;
    l.customGroup = 2;
    return l;
}
}  // namespace

TEST(KeyboardSettingsBlock, TransferCarriesLightAndFlagsAtTheirBytes) {
    KeyboardSystemSettings system;
    system.wFlag = 1;
    system.key6Flag = 1;
    system.winFlag = 1;
    system.pollingRate = 3;
    system.repeat = 9;  // kept on the host only
    system.repeatDelay = 2;
    const KeyboardTransfer t = EncodeKeyboardTransfer(Light(5), system, 0, Modes());
    const KeyboardTransfer expected = {0, 15, 3, 3, 1, 1, 0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       7, 1, 1, 1, 3, 0, 0, 2};
    EXPECT_EQ(t, expected);
    EXPECT_EQ(KeyboardTransferAddress(0), 0);
    EXPECT_EQ(KeyboardTransferAddress(1), 25);
}

TEST(KeyboardSettingsBlock, EdgeValuesAreSentSafely) {
    struct Case {
        uint8_t mode;
        uint16_t pollingRate;
        uint8_t speed;
        uint8_t modeByte, pollingByte, speedByte;
    };
    const Case cases[] = {
        {29, 0, 0, kHostDrivenModeCode, 0, 4},  // the sound display is host-driven
        {30, 2, 4, kHostDrivenModeCode, 2, 0},  // so is the colour fill
        {28, 4, 5, 38, 0, 0},                   // polling rate and speed out of range go as 0
        {200, 1, 2, 10, 1, 2},                  // a user effect sends the code of mode 0
    };
    for (const Case& c : cases) {
        LightInfoRecord light = Light(c.mode);
        light.speed = c.speed;
        KeyboardSystemSettings system;
        system.pollingRate = c.pollingRate;
        const KeyboardTransfer t = EncodeKeyboardTransfer(light, system, 0, Modes());
        EXPECT_EQ(t[1], c.modeByte) << int{c.mode};
        EXPECT_EQ(t[22], c.pollingByte) << int{c.mode};
        EXPECT_EQ(t[3], c.speedByte) << int{c.mode};
    }
}

TEST(KeyboardSettingsBlock, ReadBackChangesTheLightAndFlagsOnly) {
    KeyboardSystemSettings system;
    system.wFlag = 1;
    system.winFlag = 1;
    system.pollingRate = 2;
    const LightInfoRecord sent = Light(5);
    const KeyboardTransfer t = EncodeKeyboardTransfer(sent, system, 0, Modes());
    const KeyboardReading back = DecodeKeyboardTransfer(t, Light(0), Modes());
    EXPECT_EQ(std::memcmp(&back.light, &sent, sizeof sent), 0);
    EXPECT_EQ(back.wFlag, 1);
    EXPECT_EQ(back.key6Flag, 0);
    EXPECT_EQ(back.winFlag, 1);

    struct Case {
        uint8_t modeByte;
        uint8_t speedByte;
        uint8_t mode;
        uint8_t speed;
    };
    const Case cases[] = {
        {kHostDrivenModeCode, 0, 12, 4},  // host-driven: the mode before stays
        {99, 1, 12, 3},                   // a code no mode has: the mode before stays
        {13, 9, 3, 0},                    // a speed byte past 4 reads as speed 0
    };
    for (const Case& c : cases) {
        KeyboardTransfer read = t;
        read[1] = c.modeByte;
        read[3] = c.speedByte;
        const KeyboardReading r = DecodeKeyboardTransfer(read, Light(12), Modes());
        EXPECT_EQ(r.light.mode, c.mode) << int{c.modeByte};
        EXPECT_EQ(r.light.speed, c.speed) << int{c.modeByte};
    }
}
