#pragma once
// A stand-in for the headset's audio library: endpoints and property values the test sets, every call
// recorded. Reads answer the stored value as wide decimal text; writes store the number they carry.
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devices/headset/audio_library.h"

class FakeAudioLibrary : public IAudioLibrary {
public:
    struct Call {
        std::wstring property;
        int32_t set;
        uint32_t bits;               // a write's 32-bit value
        std::vector<int32_t> extra;  // the first three numbers of the extra buffer, when there is one
        int32_t endpointType;
    };

    int32_t initResult = 0;
    std::vector<OsConfEndpoint> playback{{1, 1, 0, 1}};
    std::vector<OsConfEndpoint> recording{{2, 2, 0, 1}};
    std::map<std::wstring, std::wstring> values;  // property -> the text a read answers
    std::set<std::wstring> failing;               // properties whose every call fails
    std::vector<Call> calls;
    int initCalls = 0;

    int32_t ConfLibInit() override {
        ++initCalls;
        return initResult;
    }
    int32_t CreateDeviceList() override { return 0; }
    int32_t GetDeviceCount(int32_t flow, uint32_t* count) override {
        *count = static_cast<uint32_t>(flow == 0 ? playback.size() : recording.size());
        return 0;
    }
    int32_t GetDeviceById(int32_t flow, uint32_t index, OsConfEndpoint* record) override {
        const auto& list = flow == 0 ? playback : recording;
        if (index >= list.size()) {
            return -1;
        }
        *record = list[index];
        return 0;
    }
    int32_t PropertyControl(OsConfEndpoint endpoint, const wchar_t* property, void** value, void** extra,
                            int32_t set) override {
        Call call{property, set, 0, {}, endpoint.type};
        if (extra != nullptr) {
            call.extra.resize(3);
            std::memcpy(call.extra.data(), *extra, 3 * sizeof(int32_t));
        }
        std::memcpy(&call.bits, *value, sizeof call.bits);
        calls.push_back(call);
        if (failing.count(property) != 0 || endpoint.type == 0) {
            return -1;
        }
        if (set != 0) {
            values[property] = std::to_wstring(call.bits);
            return 0;
        }
        const auto it = values.find(property);
        if (it == values.end()) {
            return -1;
        }
        std::wcsncpy(static_cast<wchar_t*>(*value), it->second.c_str(), 255);
        return 0;
    }

    // The writes of a property, in order.
    std::vector<Call> Writes(const std::wstring& property) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.set != 0 && c.property == property) {
                out.push_back(c);
            }
        }
        return out;
    }
    size_t WriteCount() const {
        size_t n = 0;
        for (const Call& c : calls) {
            n += c.set != 0 ? 1 : 0;
        }
        return n;
    }
};
