// The 21-byte light block of the mouse pad and the headset: what each byte carries, the mode code
// and speed translations both ways, and the bytes the host never changes.
#include <gtest/gtest.h>

#include "config/pad_settings_block.h"

namespace {
// Mode i has code 20 + i, so a mode sent untranslated shows.
std::vector<BuiltInLightMode> Modes() {
    std::vector<BuiltInLightMode> modes;
    for (uint8_t i = 0; i <= kPadLastBuiltInMode; ++i) {
        modes.push_back({L"m", true, static_cast<uint8_t>(20 + i)});
    }
    return modes;
}

LightInfoRecord Light(uint8_t mode, uint8_t speed) {
    LightInfoRecord l;
    l.mode = mode;
    l.brightness = 3;
    l.speed = speed;
    l.direction = 1;
    l.multiColor = 1;
    l.red = 0x11;
    l.green = 0x22;
    l.blue = 0x33;
    return l;
}

// A mirror as last read from the device: every byte non-zero, so a byte the host must keep shows.
PadBlock ReadMirror() {
    PadBlock mirror{};
    for (size_t i = 0; i < mirror.size(); ++i) {
        mirror[i] = static_cast<uint8_t>(0xA0 + i);
    }
    return mirror;
}
}  // namespace

TEST(PadSettingsBlock, EncodesTheLightStateAtItsBytesAndKeepsTheRest) {
    struct Case {
        uint8_t mode, speed;
        uint8_t modeByte, speedByte;
    };
    const Case cases[] = {
        {0, 0, 20, 4},   // first mode, slowest
        {7, 4, 27, 0},   // column comet, fastest
        {8, 2, 28, 2},   // off: the last built-in mode
        {5, 1, 25, 3},   // the user effect slot among the built-in modes keeps its own code
        {9, 3, 20, 1},   // a user effect past the built-in modes: the code at position 0
        {40, 9, 20, 0},  // a speed above the top level sends 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " speed " << int(c.speed));
        PadBlock mirror = ReadMirror();
        MirrorPadLight(mirror, Light(c.mode, c.speed));
        const PadBlock block = EncodePadBlock(mirror, Modes());
        EXPECT_EQ(block[0], 0xA0) << "on-board profile as read";
        EXPECT_EQ(block[1], c.modeByte);
        EXPECT_EQ(block[2], 3);
        EXPECT_EQ(block[3], c.speedByte);
        EXPECT_EQ(block[4], 0xA4) << "the direction is not sent";
        EXPECT_EQ(block[5], 1);
        EXPECT_EQ(block[6], 0x11);
        EXPECT_EQ(block[7], 0x22);
        EXPECT_EQ(block[8], 0x33);
        for (size_t i = 9; i < kPadBlockSize; ++i) {
            EXPECT_EQ(block[i], 0xA0 + i) << "byte " << i;
        }
        EXPECT_EQ(mirror[1], c.mode) << "the mirror keeps the host's numbering";
        EXPECT_EQ(mirror[3], c.speed);
    }
}

TEST(PadSettingsBlock, ReadBackTurnsCodesIntoModesAndKeepsTheDirection) {
    struct Case {
        uint8_t code, speedByte;
        uint8_t mode, speed;
    };
    const Case cases[] = {
        {27, 0, 7, 4}, {20, 4, 0, 0}, {99, 2, 0, 2},  // a code no mode holds reads as mode 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        PadBlock read = ReadMirror();
        read[1] = c.code;
        read[3] = c.speedByte;
        const PadBlock mirror = DecodePadBlock(read.data(), Modes());
        EXPECT_EQ(mirror[0], 0xA0);
        EXPECT_EQ(mirror[20], 0xA0 + 20);
        const LightInfoRecord light = LightOfPadMirror(mirror, Light(3, 1));
        EXPECT_EQ(light.mode, c.mode);
        EXPECT_EQ(light.speed, c.speed);
        EXPECT_EQ(light.brightness, 0xA2);
        EXPECT_EQ(light.direction, 1) << "the block carries no direction";
        EXPECT_EQ(light.red, 0xA6);
        // Written again, the block is the one read.
        EXPECT_EQ(EncodePadBlock(mirror, Modes())[3], c.speedByte <= 4 ? c.speedByte : 0);
    }
}

TEST(PadSettingsBlock, DeviceBytesAreKeptAndTheLightBytesLeftAlone) {
    PadBlock block{};
    MirrorPadLight(block, Light(7, 1));
    const PadBlock encoded = EncodePadBlock(block, Modes());
    PadBlock out = encoded;
    KeepDevicePadBytes(out, ReadMirror());
    for (size_t i = 0; i < kPadBlockSize; ++i) {
        const bool kept = i == 0 || i == 4 || i >= 9;
        EXPECT_EQ(out[i], kept ? ReadMirror()[i] : encoded[i]) << "byte " << i;
    }
}
