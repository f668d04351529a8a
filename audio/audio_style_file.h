#pragma once
// "AudioFile.json": the user's copy in the user data folder, seeded from the factory copy below the
// program folder. The file's "Device" member is held while the program runs; members of the file and
// of "Device" that are not the style set's survive every rewrite.
//
// Threads: UI thread only.
#include <json/value.h>

#include <string>

#include "audio/audio_styles.h"

// The user's file (the user data folder + "AudioFile.json") and the factory file (the program's
// "DefaultData" folder + "AudioFile.json").
std::wstring UserAudioStyleFile();
std::wstring FactoryAudioStyleFile();

class CAudioStyleFile {
public:
    CAudioStyleFile(std::wstring userPath, std::wstring factoryPath);

    // The user file's style set. A user file without a "Device" member (missing, unreadable, not
    // JSON) first takes the factory file's: written into the user file, which keeps its other
    // members. Without a factory file the set is empty and the user file is left as it is.
    AudioStyleSet Load();
    // The factory style set, written into the user file as Load seeds it.
    AudioStyleSet Reset();
    // The set becomes the held "Device" member's "AudioLightInfo" (a fresh object with all its
    // members), and the user file, read again, takes that "Device" member. False when the file could
    // not be written (a file that exists but cannot be read is not replaced).
    bool Store(const AudioStyleSet& styles);

    const Json::Value& Device() const { return m_device; }

private:
    // The factory file's "Device" member into the user file; the member, or null without one.
    Json::Value SeedFromFactory();
    bool WriteDevice();

    std::wstring m_userPath;
    std::wstring m_factoryPath;
    Json::Value m_device;
};
