// The key light mask: device index k at byte k mod 21, bit k div 21.
#include <gtest/gtest.h>

#include "config/key_light_mask.h"

TEST(KeyLightMask, SelectedLightsSetTheBitsOfTheirDeviceIndexes) {
    KeyPositionMap map;
    map.fill(KeyPositionNone(KeyDeviceKind::Keyboard));
    std::vector<CustomLightColor> lights(170);
    const auto select = [&](size_t position, uint8_t index) {
        map[position] = index;
        lights[position].isBright = 1;
    };
    select(5, 22);    // byte 1, bit 1
    select(6, 0);     // byte 0, bit 0
    select(7, 167);   // the last addressable index: byte 20, bit 7
    select(8, 168);   // past the mask: nothing
    lights[9].isBright = 1;  // a position without an index: nothing
    map[10] = 3;             // an index that is not selected: nothing
    KeyLightMask expected{};
    expected[1] = 0x02;
    expected[0] = 0x01;
    expected[20] = 0x80;
    EXPECT_EQ(BuildKeyLightMask(lights, map), expected);
    EXPECT_EQ(BuildKeyLightMask({}, map), KeyLightMask{});
}
