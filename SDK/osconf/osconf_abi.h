#pragma once
// The five entry points of the headset audio chip's configuration library, as the program calls them
// after loading it at run time. Results are signed 32-bit, 0 = success. Reads write the value as wide
// decimal text into the value buffer; writes take a 32-bit little-endian number (an integer, or a
// single-precision real for volumes) at the start of the value buffer. The extra buffer, where a
// property has one, carries a 32-bit channel number (-1 = all channels).
#include <cstdint>

extern "C" {

// The endpoint record the library fills and takes back by value on every property call.
struct OsConfEndpoint {
    uint32_t id;
    int32_t type;    // 0 while not found
    uint32_t third;  // handed back unchanged
    int32_t state;   // 1 = usable
};
static_assert(sizeof(OsConfEndpoint) == 16);

using OsConfLibInitFn = int32_t (*)();
using OsConfCreateDeviceListFn = int32_t (*)();
// flow 0 = playback endpoints, 1 = recording endpoints.
using OsConfGetDeviceCountFn = int32_t (*)(int32_t flow, uint32_t* count);
using OsConfGetDeviceByIdFn = int32_t (*)(int32_t flow, uint32_t index, OsConfEndpoint* record);
// value and extra are addresses of pointers to the caller's buffers (extra may be null); set 0 reads,
// 1 writes.
using OsConfPropertyControlFn = int32_t (*)(OsConfEndpoint endpoint, const wchar_t* property, void** value,
                                            void** extra, int32_t set);

// The exported names, looked up with dlsym.
int32_t ConfLibInit();
int32_t CreateDeviceList();
int32_t GetDeviceCount(int32_t flow, uint32_t* count);
int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record);
int32_t PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value, void** extra, int32_t set);
}
