// The headset's twelve light output reports of a frame: register order, the brightness-scaled
// values capped at 247, and positions 13 and above never sent.
#include <gtest/gtest.h>

#include <vector>

#include "devices/headset/headset_light_reports.h"
#include "devices/light_effects.h"

TEST(HeadsetLightReports, FrameGoesOutAsTwelveCappedRegisterReports) {
    // Position i: red 255 at brightness 255 (254, capped to 247), green 10i (10i x 255 / 256), blue 0.
    std::vector<LightEntry> lights(15);
    for (size_t i = 0; i < lights.size(); ++i) {
        lights[i] = LightEntry{255, static_cast<uint8_t>(10 * i), 0, 255};
    }
    lights[14] = LightEntry{255, 255, 255, 255};  // never sent
    const auto reports = EncodeHeadsetLightReports(EncodeLightFrame(lights));

    struct Expected {
        uint8_t selector, reg;
        size_t first, count, channel;
    };
    const Expected order[kHeadsetLightReportCount] = {
        {0x22, 0xAA, 0, 7, 0}, {0x22, 0xAD, 7, 6, 0}, {0x44, 0xAA, 0, 7, 0}, {0x44, 0xAD, 7, 6, 0},
        {0x22, 0xAB, 0, 7, 1}, {0x22, 0xAE, 7, 6, 1}, {0x44, 0xAB, 0, 7, 1}, {0x44, 0xAE, 7, 6, 1},
        {0x22, 0xAC, 0, 7, 2}, {0x22, 0xAF, 7, 6, 2}, {0x44, 0xAC, 0, 7, 2}, {0x44, 0xAF, 7, 6, 2},
    };
    for (size_t r = 0; r < kHeadsetLightReportCount; ++r) {
        SCOPED_TRACE(r);
        const HeadsetLightReport& report = reports[r];
        const Expected& e = order[r];
        EXPECT_EQ(report[0], 0xFF);
        EXPECT_EQ(report[1], e.selector);
        EXPECT_EQ(report[2], e.reg);
        EXPECT_EQ(report[3], 0);
        for (size_t k = 0; k < e.count; ++k) {
            const size_t position = e.first + k;
            const uint8_t expected = e.channel == 0   ? 247
                                     : e.channel == 1 ? static_cast<uint8_t>(10 * position * 255 / 256)
                                                      : 0;
            EXPECT_EQ(report[4 + k], expected) << "position " << position;
        }
        for (size_t k = 4 + e.count; k < kHeadsetLightReportSize; ++k) {
            EXPECT_EQ(report[k], 0) << "byte " << k << ": nothing past the plane, position 13 up unsent";
        }
    }
}

TEST(HeadsetLightReports, ShortFrameSendsZerosForMissingPositions) {
    const std::vector<uint8_t> frame = {100, 110, 120};  // position 0 only
    const auto reports = EncodeHeadsetLightReports(frame);
    EXPECT_EQ(reports[0][4], 100);
    EXPECT_EQ(reports[4][4], 110);
    EXPECT_EQ(reports[8][4], 120);
    EXPECT_EQ(reports[0][5], 0);
    EXPECT_EQ(reports[1][4], 0);
}
