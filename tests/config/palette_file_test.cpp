// The palette file: colour text, the default copy on first use, damaged and wrongly shaped files,
// and the two parts written back without disturbing each other.
#include "config/palette_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/json_file.h"
#include "tests/config/temp_folder.h"

namespace {
const std::wstring kDefault = Utf8ToWide(PX300_SOURCE_DIR) + L"/DefaultData/color_option_info.config";

bool NoCollectedColours(const PaletteState& state) {
    for (const auto& swatch : state.collected) {
        if (swatch && IsCollectedMark(swatch->userData)) {
            return false;
        }
    }
    return true;
}
}  // namespace

TEST(PaletteFile, ColourTextReadsOnlyHexDigits) {
    struct Case {
        std::wstring_view text;
        std::optional<uint32_t> value;
    };
    const Case cases[] = {
        {L"", std::nullopt},        {L"123456789", std::nullopt}, {L"GG0099FF", std::nullopt},
        {L"0xFF", std::nullopt},    {L" FF0099FF", std::nullopt}, {L"FF0099F-", std::nullopt},
        {L"FF0099FF", 0xFF0099FFu}, {L"ff0099ff", 0xFF0099FFu},   {L"F", 0xFu},
        {L"00000000", 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColorHex(c.text), c.value) << WideToUtf8(c.text);
    }
    EXPECT_EQ(ColorHexText(0xFF0099FF), L"FF0099FF");
    EXPECT_EQ(ColorHexText(0x0000000A), L"0000000A");
}

TEST(PaletteFile, MissingFileIsCopiedFromTheDefault) {
    CTempFolder folder;
    CPaletteFile file(folder.Path("user/color_option_info.config"), kDefault);
    const PaletteState state = file.Load();
    EXPECT_TRUE(state.loaded);
    EXPECT_EQ(state.presetSelection, kDefaultPresetSelection);
    EXPECT_TRUE(state.hasCollectedSelection);
    EXPECT_TRUE(NoCollectedColours(state));
    EXPECT_EQ(LoadJsonFile(file.Path()), LoadJsonFile(kDefault));
}

TEST(PaletteFile, DamagedFileIsKeptAsideAndReadsAsTheDefault) {
    CTempFolder folder;
    folder.Write("color_option_info.config", "{\"coloroptioninfo\": {\"palletDialog");
    CPaletteFile file(folder.Path("color_option_info.config"), kDefault);
    const PaletteState state = file.Load();
    EXPECT_TRUE(NoCollectedColours(state));
    EXPECT_EQ(folder.Read("color_option_info.config.bad"), "{\"coloroptioninfo\": {\"palletDialog");
    EXPECT_EQ(LoadJsonFile(file.Path()), LoadJsonFile(kDefault));
}

TEST(PaletteFile, NeitherFileNorDefaultLoadsNothingAndTheFirstSaveStartsANewDocument) {
    CTempFolder folder;
    CPaletteFile file(folder.Path("color_option_info.config"), folder.Path("missing.config"));
    const PaletteState state = file.Load();
    EXPECT_FALSE(state.loaded);
    EXPECT_FALSE(folder.Exists("color_option_info.config"));
    std::array<uint32_t, kPaletteSwatches> presets{};
    presets.fill(0xFF112233);
    ASSERT_EQ(file.SavePresets(presets, 7), 1);
    const Json::Value saved = LoadJsonFile(file.Path());
    EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption"].size(), 20u);
    EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption"][19]["color"], "FF112233");
    EXPECT_EQ(saved["coloroptioninfo"]["palletDialogcoloroption_selectitem"], 7);
    EXPECT_FALSE(saved["coloroptioninfo"].isMember("palletDialogcollectcoloroption"));
}

TEST(PaletteFile, WrongShapesReadAsNoColoursAndNoSelection) {
    const char* shapes[] = {
        R"([1, 2, 3])",
        R"("coloroptioninfo")",
        R"({"coloroptioninfo": "palletDialogcollectcoloroption"})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [1, 2, 3]}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": {"color": "FF0099FF", "UserData": "1"}}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": 4278229503, "UserData": "1"}]}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": "GG0099FF", "UserData": "1"}]}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": ["FF0099FF"], "UserData": "1"}]}})",
        R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [{"color": "FF0099FF", "UserData": 1}]}})",
        R"({"coloroptioninfo": {"palletDialogcoloroption_selectitem": "3"}})",
        R"({"coloroptioninfo": {"palletDialogcoloroption_selectitem": 20}})",
        R"({"coloroptioninfo": {"palletDialogcoloroption_selectitem": -1}})",
        R"({"coloroptioninfo": {"palletDialogcoloroption_selectitem": 4294967300}})",
    };
    for (const char* shape : shapes) {
        CTempFolder folder;
        folder.Write("color_option_info.config", shape);
        const PaletteState state = CPaletteFile(folder.Path("color_option_info.config"), kDefault).Load();
        EXPECT_TRUE(state.loaded) << shape;
        EXPECT_TRUE(NoCollectedColours(state)) << shape;
        EXPECT_FALSE(state.presetSelection.has_value()) << shape;
        EXPECT_EQ(folder.Read("color_option_info.config"), shape) << "a JSON file is not replaced";
    }
}

TEST(PaletteFile, HugeArraysAreReadAndWrittenAsTwentySwatches) {
    CTempFolder folder;
    std::string huge = R"({"coloroptioninfo": {"palletDialogcollectcoloroption": [)";
    for (int i = 0; i < 100000; ++i) {
        huge += i == 0 ? "0" : ",0";
    }
    huge += "]}}";
    folder.Write("color_option_info.config", huge);
    CPaletteFile file(folder.Path("color_option_info.config"), kDefault);
    EXPECT_TRUE(NoCollectedColours(file.Load()));
    std::array<CollectedSwatch, kPaletteSwatches> swatches{};
    swatches[3] = {0xFF0099FF, L"1"};
    ASSERT_EQ(file.SaveCollected(swatches, 3), 1);
    const PaletteState state = file.Load();
    ASSERT_TRUE(state.collected[3].has_value());
    EXPECT_EQ(*state.collected[3], (CollectedSwatch{0xFF0099FF, L"1"}));
    EXPECT_EQ(LoadJsonFile(file.Path())["coloroptioninfo"]["palletDialogcollectcoloroption"].size(), 20u);
}

TEST(PaletteFile, CollectedColourIsReadAndWrittenBackBesideThePresets) {
    CTempFolder folder;
    folder.Write("color_option_info.config",
                 R"({"coloroptioninfo": {"palletDialogcoloroption": [{"color": "FF123456"}],
                     "palletDialogcoloroption_selectitem": 2,
                     "palletDialogcollectcoloroption": [{}, {"color": "FF0099FF", "UserData": "1"},
                                                        {"color": "FFFFFFFF", "UserData": ""}],
                     "palletDialogcollectcoloroption_selectitem": 9}})");
    CPaletteFile file(folder.Path("color_option_info.config"), kDefault);
    const PaletteState state = file.Load();
    EXPECT_EQ(state.presetSelection, 2);
    EXPECT_TRUE(state.hasCollectedSelection);
    EXPECT_FALSE(state.collected[0].has_value());  // no "color": skipped
    ASSERT_TRUE(state.collected[1].has_value());
    EXPECT_EQ(state.collected[1]->color, 0xFF0099FFu);
    EXPECT_TRUE(IsCollectedMark(state.collected[1]->userData));
    EXPECT_FALSE(IsCollectedMark(state.collected[2]->userData));

    std::array<CollectedSwatch, kPaletteSwatches> swatches{};
    swatches[1] = *state.collected[1];
    ASSERT_EQ(file.SaveCollected(swatches, 1), 1);
    const Json::Value saved = LoadJsonFile(file.Path())["coloroptioninfo"];
    EXPECT_EQ(saved["palletDialogcollectcoloroption"][1]["color"], "FF0099FF");
    EXPECT_EQ(saved["palletDialogcollectcoloroption"][1]["UserData"], "1");
    EXPECT_EQ(saved["palletDialogcollectcoloroption"][0]["UserData"], "");
    EXPECT_EQ(saved["palletDialogcollectcoloroption_selectitem"], 1);
    EXPECT_EQ(saved["palletDialogcoloroption"][0]["color"], "FF123456");
    EXPECT_EQ(saved["palletDialogcoloroption_selectitem"], 2);
}

TEST(PaletteFile, AnUnreadableFileIsNeverReplaced) {
    CTempFolder folder;
    std::filesystem::create_directories(folder.Utf8Path("color_option_info.config"));
    CPaletteFile file(folder.Path("color_option_info.config"), kDefault);
    const PaletteState state = file.Load();
    EXPECT_TRUE(state.loaded);  // the default copy is read
    EXPECT_EQ(file.SavePresets({}, 0), 0);
    EXPECT_EQ(file.SaveCollected({}, 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Utf8Path("color_option_info.config")));
}
