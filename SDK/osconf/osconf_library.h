#pragma once
// The library behind the five entry points: the headset's endpoints and their properties. Every call
// takes one lock, so any thread may call; results are 0 on success, else one of the codes below.
//
// Environment, read when the calls run:
//   PX300_AUDIO_SIMULATE=1   a playback and a recording endpoint without a sound card; every value
//                            lives in the value file (a full headset for tests and `make run`).
//   PX300_AUDIO_FAIL_INIT=1  ConfLibInit fails (OSCONF_INIT_FAILED) and no endpoint is listed.
//   PX300_AUDIO_CARD=NAME    the ALSA ctl device to use instead of the card found by its USB ids.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "SDK/osconf/osconf_abi.h"
#include "SDK/osconf/property_table.h"
#include "SDK/osconf/value_store.h"

constexpr int32_t OSCONF_OK = 0;
constexpr int32_t OSCONF_BAD_ARGUMENT = -1;      // a null pointer, an unknown flow
constexpr int32_t OSCONF_NOT_READY = -2;         // ConfLibInit has not succeeded
constexpr int32_t OSCONF_INIT_FAILED = -3;       // PX300_AUDIO_FAIL_INIT
constexpr int32_t OSCONF_UNKNOWN_ENDPOINT = -4;  // not a record of the current list, or an index past it
constexpr int32_t OSCONF_UNKNOWN_PROPERTY = -5;  // no such property on that endpoint
constexpr int32_t OSCONF_READ_ONLY = -6;         // a write of a property that is only read
constexpr int32_t OSCONF_BAD_VALUE = -7;         // a real that is not finite, a level outside 0–1
constexpr int32_t OSCONF_MIXER_FAILED = -8;      // the card's mixer cannot be opened or refused the value
constexpr int32_t OSCONF_STORE_FAILED = -9;      // the value file cannot be written; the value is not kept
constexpr int32_t OSCONF_NO_CONTROL = -10;       // GetAAMaxVol on a card without a monitoring volume
constexpr int32_t OSCONF_INTERNAL_ERROR = -11;   // an exception (out of memory) stopped the call

// A read writes at most this many wide characters, the terminating NUL included, so that it fits the
// 1024-byte value buffer the callers hand in.
constexpr size_t kOsConfMaxReadChars = 1024 / sizeof(wchar_t);

class CAlsaMixer;

class COsConfLibrary {
public:
    int32_t Init();
    int32_t CreateDeviceList();
    int32_t GetDeviceCount(int32_t flow, uint32_t* count);
    int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record);
    int32_t PropertyControl(const OsConfEndpoint& endpoint, const wchar_t* property, void** value, void** extra,
                            int32_t set);

private:
    const std::optional<OsConfEndpoint>& EndpointOfFlow(int32_t flow) const;
    bool IsListed(const OsConfEndpoint& endpoint, const PropertyInfo& property) const;
    // The card's mixer for a property with a control; nullptr in simulation (values then live in the
    // file). Fails (false) when the card's mixer cannot be opened.
    bool OpenMixer(const PropertyInfo& property, std::unique_ptr<CAlsaMixer>& mixer) const;
    int32_t Read(const PropertyInfo& property, int channel, wchar_t* text);
    int32_t Write(const PropertyInfo& property, int channel, const void* value);

    std::mutex m_lock;
    bool m_ready = false;
    bool m_simulated = false;
    std::string m_control;  // the card's ALSA ctl device; empty in simulation
    std::optional<OsConfEndpoint> m_render;
    std::optional<OsConfEndpoint> m_capture;
    CValueStore m_store{std::string()};
};

// The one instance the entry points use.
COsConfLibrary& OsConfLibrary();
