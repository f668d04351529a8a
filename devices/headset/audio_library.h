#pragma once
// The headset's audio library as the headset object uses it: the five entry points behind one
// interface, so the object runs against the loaded library or a test double alike.
#include <cstdint>

#include "SDK/osconf/osconf_abi.h"

class IAudioLibrary {
public:
    virtual ~IAudioLibrary() = default;
    virtual int32_t ConfLibInit() = 0;
    virtual int32_t CreateDeviceList() = 0;
    virtual int32_t GetDeviceCount(int32_t flow, uint32_t* count) = 0;
    virtual int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) = 0;
    virtual int32_t PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value, void** extra,
                                    int32_t set) = 0;
};
