/*
 * Tests CAudioStyleFile, which loads a style set (the current style, names and colours) from a
 * user JSON file. When the user file lacks "Device", that member is seeded from the factory file
 * and the rest of the file is kept; without a factory file nothing is written. Store rereads the
 * user file and replaces only Device's AudioLightInfo. Reset writes the factory Device back and
 * returns its set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/audio_style_file.h"
#include "config/json_file.h"
#include "tests/support/temp_dir.h"

namespace {
// The factory set: current style 1, four names, and only a red and a green component; the missing
// blue reads as 0.
const char kFactory[] = R"({"Device": {"AudioLightInfo": {"nAudioStyle": 1, "nStyleName1": "第一组",
    "nStyleName2": "第二组", "nStyleName3": "第三组", "nStyleName4": "第四组", "nStyleR1": 9, "nStyleG1": 3}}})";

class AudioStyleFileTest : public ::testing::Test {
protected:
    // The user file sits in a subfolder, the factory file at the temporary folder's root.
    std::filesystem::path User() const { return m_dir.Path() / "user" / "AudioFile.json"; }
    std::filesystem::path Factory() const { return m_dir.Path() / "AudioFile.json"; }
    void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Each call builds a new object on the same two paths, so its Load sees only what is on disk.
    CAudioStyleFile File() { return CAudioStyleFile(User().wstring(), Factory().wstring()); }

    TempDir m_dir;
};
}  // namespace

// The user folder exists but has no file, so Load copies the factory file, which parses to the
// same JSON.
TEST_F(AudioStyleFileTest, FirstStartCopiesTheFactoryFile) {
    Write(Factory(), kFactory);
    std::filesystem::create_directories(User().parent_path());
    CAudioStyleFile file = File();
    const AudioStyleSet styles = file.Load();
    EXPECT_EQ(styles.current, 1);
    // Names are zero-based: nStyleName2 lands in names[1].
    EXPECT_EQ(styles.names[1], L"第二组");
    EXPECT_EQ(styles.colours[1], (AudioStyleColour{9, 3, 0}));
    ASSERT_TRUE(std::filesystem::exists(User()));
    EXPECT_EQ(LoadJsonFile(User().wstring()), ParseJsonText(kFactory));
}

// Seeding adds Device and keeps the user file's other top-level members.
TEST_F(AudioStyleFileTest, AUserFileWithoutDeviceIsSeededAndKeepsItsOtherMembers) {
    Write(Factory(), kFactory);
    Write(User(), R"({"Other": {"kept": 1}})");
    EXPECT_EQ(File().Load().current, 1);
    const Json::Value user = LoadJsonFile(User().wstring());
    EXPECT_EQ(user["Other"]["kept"].asInt(), 1);
    EXPECT_EQ(user["Device"], ParseJsonText(kFactory)["Device"]);
}

// A user Device wins even when it carries only part of the set; nStyleName4 lands in names[3].
TEST_F(AudioStyleFileTest, TheUserFileWinsOverTheFactoryFile) {
    Write(Factory(), kFactory);
    Write(User(), R"({"Device": {"AudioLightInfo": {"nAudioStyle": 3, "nStyleName4": "Mine"}}})");
    const AudioStyleSet styles = File().Load();
    EXPECT_EQ(styles.current, 3);
    EXPECT_EQ(styles.names[3], L"Mine");
}

// Without a factory file Load gives an empty set and the user file gains no Device.
TEST_F(AudioStyleFileTest, WithoutAFactoryFileTheSetIsEmptyAndNothingIsWritten) {
    Write(User(), R"({"Other": 5})");
    EXPECT_EQ(File().Load(), AudioStyleSet{});
    EXPECT_EQ(LoadJsonFile(User().wstring())["Other"].asInt(), 5);
    EXPECT_FALSE(LoadJsonFile(User().wstring()).isMember("Device"));
}

// Store reads the file from disk again rather than reusing what Load saw, so "Later", written in
// between, survives. AudioLightInfo is replaced by a fresh object of exactly 17 members, dropping
// "stale", while its sibling "Extra" stays.
TEST_F(AudioStyleFileTest, StoringReplacesOnlyTheStyleSet) {
    Write(Factory(), kFactory);
    Write(User(), R"({"Device": {"AudioLightInfo": {"nAudioStyle": 0, "stale": 1}, "Extra": [1, 2]}, "Top": "kept"})");
    CAudioStyleFile file = File();
    AudioStyleSet styles = file.Load();
    // Someone else changes another member of the file meanwhile: the rewrite reads the file again.
    Write(User(), R"({"Device": {"AudioLightInfo": {}, "Extra": [1, 2]}, "Top": "kept", "Later": true})");
    styles.current = 2;
    styles.names[2] = L"Treble";
    styles.colours[2] = {5, 6, 7};
    ASSERT_TRUE(file.Store(styles));
    const Json::Value user = LoadJsonFile(User().wstring());
    EXPECT_EQ(user["Top"].asString(), "kept");
    EXPECT_TRUE(user["Later"].asBool());
    EXPECT_EQ(user["Device"]["Extra"].size(), 2u);
    EXPECT_FALSE(user["Device"]["AudioLightInfo"].isMember("stale"));  // a fresh object
    EXPECT_EQ(user["Device"]["AudioLightInfo"].getMemberNames().size(), 17u);
    EXPECT_EQ(ParseAudioStyles(user["Device"]), styles);
    // The stored set round-trips through a new object as well.
    EXPECT_EQ(File().Load(), styles);
}

// Reset returns the factory set, writes the factory Device to the user file and keeps the other
// top-level member "Top".
TEST_F(AudioStyleFileTest, ResetTakesTheFactorySetBack) {
    Write(Factory(), kFactory);
    Write(User(), R"({"Device": {"AudioLightInfo": {"nAudioStyle": 3}}, "Top": 1})");
    CAudioStyleFile file = File();
    EXPECT_EQ(file.Load().current, 3);
    EXPECT_EQ(file.Reset().current, 1);
    const Json::Value user = LoadJsonFile(User().wstring());
    EXPECT_EQ(user["Device"], ParseJsonText(kFactory)["Device"]);
    EXPECT_EQ(user["Top"].asInt(), 1);
}

// Reads the factory file shipped in the source tree: every name must equal DefaultStyleName and
// every colour component must be at most 9.
TEST_F(AudioStyleFileTest, TheShippedFactoryFileHoldsTheDefaultNames) {
    const std::wstring shipped = std::filesystem::path(PX300_SOURCE_DIR "/DefaultData/AudioFile.json").wstring();
    const AudioStyleSet styles = ParseAudioStyles(LoadJsonFile(shipped)["Device"]);
    for (int style = 0; style < kAudioStyleCount; ++style) {
        EXPECT_EQ(styles.names[static_cast<size_t>(style)], DefaultStyleName(style));
        for (uint8_t component : {styles.colours[style].red, styles.colours[style].green, styles.colours[style].blue}) {
            EXPECT_LE(component, 9);  // the dialog's sliders run 0-9
        }
    }
}
