// The exported entry points: each hands over to the one library object, and no exception crosses the
// C boundary.
#include "SDK/osconf/osconf_abi.h"
#include "SDK/osconf/osconf_library.h"

namespace {
// Runs the call on the one library object; any exception becomes OSCONF_INTERNAL_ERROR, so
// noexcept holds and nothing unwinds into the C caller.
template <typename Call>
int32_t Guarded(Call call) noexcept {
    try {
        return call(OsConfLibrary());
    } catch (...) {
        return OSCONF_INTERNAL_ERROR;
    }
}
}  // namespace

extern "C" {
// Each entry point follows this pattern, its lambda capturing the arguments by reference and
// returning the library's code unchanged.
int32_t ConfLibInit() {
    return Guarded([](COsConfLibrary& library) { return library.Init(); });
}

int32_t CreateDeviceList() {
    return Guarded([](COsConfLibrary& library) { return library.CreateDeviceList(); });
}

int32_t GetDeviceCount(int32_t flow, uint32_t* count) {
    return Guarded([&](COsConfLibrary& library) { return library.GetDeviceCount(flow, count); });
}

int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) {
    return Guarded([&](COsConfLibrary& library) { return library.GetDeviceById(flow, index, record); });
}

// The endpoint record arrives by value and is passed on as a const reference.
int32_t PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value, void** extra, int32_t set) {
    return Guarded(
        [&](COsConfLibrary& library) { return library.PropertyControl(endpoint, property, value, extra, set); });
}
}
