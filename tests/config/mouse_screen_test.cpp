#include "config/mouse_screen.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

TEST(MouseScreen, KeptSizeOrTheDefault) {
    TempDir dir;
    CRegistryStore store((dir.Path() / "registry.json").wstring());
    EXPECT_EQ(KeptScreenSize(store), (std::pair<uint16_t, uint16_t>{1920, 1080}));  // nothing kept
    KeepScreenSize(store, 2560, 1440);
    EXPECT_EQ(KeptScreenSize(store), (std::pair<uint16_t, uint16_t>{2560, 1440}));
    for (const auto& [w, h] : {std::pair{0, 900}, std::pair{1600, -1}, std::pair{70000, 900}}) {
        KeepScreenSize(store, w, h);  // not a size: the kept one stays
        EXPECT_EQ(KeptScreenSize(store), (std::pair<uint16_t, uint16_t>{2560, 1440})) << w << "x" << h;
    }
    store.WriteDword(AppRegistryKey(), L"ScreenWidth", 0);  // a damaged store reads as none kept
    EXPECT_EQ(KeptScreenSize(store), (std::pair<uint16_t, uint16_t>{1920, 1080}));
}
