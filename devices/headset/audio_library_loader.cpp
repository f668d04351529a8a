#include "devices/headset/audio_library_loader.h"

#include <dlfcn.h>

#include "platform/debug.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {
template <typename Function>
void Resolve(void* handle, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr && missing.empty()) {
        missing = name;
    }
}
}  // namespace

std::string CAudioLibraryLoader::DefaultPath() {
    const std::string folder = WideToUtf8(ProgramFolder());
#ifdef PX300_BUILT_AUDIO_LIBRARY
    // A program of the build tree that takes its data from the source tree (px300ctl) finds the
    // library where the build put it: the source tree's SDK folder holds only its sources.
    if (folder == PX300_SOURCE_TREE) {
        return PX300_BUILT_AUDIO_LIBRARY;
    }
#endif
    return folder + "/SDK/libosConfLib.so";
}

CAudioLibraryLoader::CAudioLibraryLoader(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        DebugLine(Utf8ToWide("audio library: cannot load " + path + ": " + (error != nullptr ? error : "?")));
        return;
    }
    std::string missing;
    Resolve(handle, "ConfLibInit", m_init, missing);
    Resolve(handle, "CreateDeviceList", m_createList, missing);
    Resolve(handle, "GetDeviceCount", m_count, missing);
    Resolve(handle, "GetDeviceById", m_byId, missing);
    Resolve(handle, "PropertyControl", m_property, missing);
    if (!missing.empty()) {
        DebugLine(Utf8ToWide("audio library: " + path + " has no entry point " + missing));
        dlclose(handle);
        return;
    }
    m_handle = handle;
}

CAudioLibraryLoader::~CAudioLibraryLoader() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

int32_t CAudioLibraryLoader::ConfLibInit() {
    return Loaded() ? m_init() : kAudioLibraryNotLoaded;
}

int32_t CAudioLibraryLoader::CreateDeviceList() {
    return Loaded() ? m_createList() : kAudioLibraryNotLoaded;
}

int32_t CAudioLibraryLoader::GetDeviceCount(int32_t flow, uint32_t* count) {
    return Loaded() ? m_count(flow, count) : kAudioLibraryNotLoaded;
}

int32_t CAudioLibraryLoader::GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) {
    return Loaded() ? m_byId(flow, index, record) : kAudioLibraryNotLoaded;
}

int32_t CAudioLibraryLoader::PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value,
                                             void** extra, int32_t set) {
    return Loaded() ? m_property(endpoint, property, value, extra, set) : kAudioLibraryNotLoaded;
}

IAudioLibrary* ProgramAudioLibrary() {
    static CAudioLibraryLoader library;
    return library.Loaded() ? &library : nullptr;
}
