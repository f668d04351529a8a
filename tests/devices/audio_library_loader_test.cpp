// Loading the headset audio library: a missing file or entry point leaves it unloaded and calls
// nothing; a loaded library's failures come back as they are.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/headset/audio_library_loader.h"
#include "devices/headset/audio_library_values.h"
#include "platform/debug.h"

namespace {
void ExpectNothingCalled(CAudioLibraryLoader& library) {
    uint32_t count = 5;
    OsConfEndpoint record{1, 2, 3, 4};
    EXPECT_EQ(library.ConfLibInit(), kAudioLibraryNotLoaded);
    EXPECT_EQ(library.CreateDeviceList(), kAudioLibraryNotLoaded);
    EXPECT_EQ(library.GetDeviceCount(0, &count), kAudioLibraryNotLoaded);
    EXPECT_EQ(library.GetDeviceById(0, 0, &record), kAudioLibraryNotLoaded);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(record.id, 1u);
    EXPECT_FALSE(ReadInt(library, record, L"MuteControl"));
    EXPECT_FALSE(WriteInt(library, record, L"MuteControl", 1));
}
}  // namespace

TEST(AudioLibraryLoader, AnAbsentLibraryIsNotLoadedAndCallsNothing) {
    CDebugCapture debug;
    CAudioLibraryLoader library("/nonexistent/SDK/libosConfLib.so");
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(debug.Count(L"/nonexistent/SDK/libosConfLib.so"), 1u);
    ExpectNothingCalled(library);
}

TEST(AudioLibraryLoader, ALibraryWithoutOneEntryPointIsNotLoaded) {
    CDebugCapture debug;
    CAudioLibraryLoader library(PARTIAL_LIBRARY_PATH);
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(debug.Count(L"has no entry point PropertyControl"), 1u);
    ExpectNothingCalled(library);
}

TEST(AudioLibraryLoader, AFailingInitialisationIsReported) {
    CAudioLibraryLoader library(OSCONF_LIBRARY_PATH);
    ASSERT_TRUE(library.Loaded());
    setenv("PX300_AUDIO_FAIL_INIT", "1", 1);
    EXPECT_NE(library.ConfLibInit(), 0);
    unsetenv("PX300_AUDIO_FAIL_INIT");
    EXPECT_EQ(library.ConfLibInit(), 0);
}

TEST(AudioLibraryLoader, LooksInTheSdkFolderOfTheProgram) {
    const char* old = std::getenv("PX300_PROGRAM_DIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("PX300_PROGRAM_DIR", "/opt/px300", 1);
    EXPECT_EQ(CAudioLibraryLoader::DefaultPath(), "/opt/px300/SDK/libosConfLib.so");
    old != nullptr ? setenv("PX300_PROGRAM_DIR", saved.c_str(), 1) : unsetenv("PX300_PROGRAM_DIR");
}
