#pragma once
// The audio library loaded from the build tree for one test, with its value file in a fresh folder
// and the environment it reads set by the test (and restored afterwards).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "devices/headset/audio_library_loader.h"
#include "devices/headset/audio_library_values.h"
#include "tests/support/temp_dir.h"

class OsConfFixture : public ::testing::Test {
protected:
    OsConfFixture() {
        for (const char* name : {"PX300_AUDIO_SIMULATE", "PX300_AUDIO_FAIL_INIT", "PX300_AUDIO_CARD"}) {
            SetEnv(name, nullptr);
        }
        SetEnv("XDG_CONFIG_HOME", (m_dir.Str() + "/config").c_str());
    }
    ~OsConfFixture() override {
        m_library.reset();
        for (const auto& [name, value] : m_savedEnv) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

    // Sets (or with nullptr removes) a variable until the end of the test.
    void SetEnv(const char* name, const char* value) {
        if (!m_savedEnv.contains(name)) {
            const char* old = std::getenv(name);
            m_savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }

    // Loads the library, initialises it, lists its endpoints and takes the first of each flow.
    void StartLibrary() {
        m_library = std::make_unique<CAudioLibraryLoader>(OSCONF_LIBRARY_PATH);
        ASSERT_TRUE(m_library->Loaded());
        ASSERT_EQ(m_library->ConfLibInit(), 0);
        ASSERT_EQ(m_library->CreateDeviceList(), 0);
        m_render = m_capture = OsConfEndpoint{};
        m_library->GetDeviceById(0, 0, &m_render);
        m_library->GetDeviceById(1, 0, &m_capture);
    }

    // Unloads the library (its state goes with it) and starts it again.
    void RestartLibrary() {
        m_library.reset();
        StartLibrary();
    }

    std::string ValueFile() const { return m_dir.Str() + "/config/Plemix PX-300 Device/osConfLib.json"; }

    TempDir m_dir;
    std::unique_ptr<CAudioLibraryLoader> m_library;
    OsConfEndpoint m_render{};
    OsConfEndpoint m_capture{};

private:
    std::map<std::string, std::optional<std::string>> m_savedEnv;
};
