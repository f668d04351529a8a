#pragma once
// CAudioLibraryLoader: the headset audio library (SDK/libosConfLib.so beside the program) loaded at run
// time. Used on the UI thread; the library itself is thread-safe.
#include <string>

#include "devices/headset/audio_library.h"

// What every entry point returns while the library is not loaded (nothing is called then).
constexpr int32_t kAudioLibraryNotLoaded = -1000;

class CAudioLibraryLoader final : public IAudioLibrary {
public:
    // ProgramFolder() + "/SDK/libosConfLib.so" (UTF-8).
    static std::string DefaultPath();

    // Loads the library (RTLD_NOW | RTLD_LOCAL) and looks up its five entry points. A missing or
    // unloadable file, or any entry point missing, leaves it not loaded, with a debug line naming the
    // path and the cause.
    explicit CAudioLibraryLoader(const std::string& path = DefaultPath());
    ~CAudioLibraryLoader() override;
    CAudioLibraryLoader(const CAudioLibraryLoader&) = delete;
    CAudioLibraryLoader& operator=(const CAudioLibraryLoader&) = delete;

    bool Loaded() const { return m_handle != nullptr; }

    int32_t ConfLibInit() override;
    int32_t CreateDeviceList() override;
    int32_t GetDeviceCount(int32_t flow, uint32_t* count) override;
    int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) override;
    int32_t PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value, void** extra,
                            int32_t set) override;

private:
    void* m_handle = nullptr;
    OsConfLibInitFn m_init = nullptr;
    OsConfCreateDeviceListFn m_createList = nullptr;
    OsConfGetDeviceCountFn m_count = nullptr;
    OsConfGetDeviceByIdFn m_byId = nullptr;
    OsConfPropertyControlFn m_property = nullptr;
};

// The program's one audio library, loaded from DefaultPath() at first use and kept for the program's
// life; null when it cannot be loaded. Every headset object uses it.
IAudioLibrary* ProgramAudioLibrary();
