// Which ALSA card is the headset: its folder below /proc/asound names the chip's USB ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SDK/osconf/card_lookup.h"
#include "tests/support/temp_dir.h"

namespace {
// Makes a card folder under the root and, unless usbId is null, writes its "usbid" file there; a
// null usbId leaves a card folder with no id file.
void Card(const TempDir& root, const std::string& folder, const char* usbId) {
    std::filesystem::create_directories(root.Path() / folder);
    if (usbId != nullptr) {
        std::ofstream(root.Path() / folder / "usbid") << usbId;
    }
}
}  // namespace

// Expecting 3 means four things. The id comparison ignores the hex case of "0C76:1630". card10
// loses to card3 by number, though "card10" sorts before "card3" as text. Folders without a number
// ("cardx", "card") are passed over. The "cards" listing plays no part in the choice.
TEST(HeadsetCardLookup, TakesTheLowestCardNamingTheChip) {
    TempDir root;
    Card(root, "card0", "046d:0825\n");
    Card(root, "card1", nullptr);
    Card(root, "card10", "0c76:1630\n");
    Card(root, "card3", "0C76:1630\n");
    Card(root, "cardx", "0c76:1630\n");
    Card(root, "card", "0c76:1630\n");
    std::ofstream(root.Path() / "cards") << "0 [Webcam ]\n";
    EXPECT_EQ(FindHeadsetCard(root.Str()), 3);
}

// "0c76:16300" must not match by prefix, an empty id file is no match, and a root that does not
// exist gives nullopt rather than an error.
TEST(HeadsetCardLookup, NoCardOrNoFolderIsNone) {
    TempDir root;
    Card(root, "card0", "0c76:16300\n");
    Card(root, "card1", "");
    EXPECT_EQ(FindHeadsetCard(root.Str()), std::nullopt);
    EXPECT_EQ(FindHeadsetCard(root.Str() + "/missing"), std::nullopt);
}
