#pragma once
// Typed reads and writes of the headset audio library's properties: reads parse the wide decimal text
// the library writes into the value buffer, writes put a 32-bit number at the start of it, and the
// extra buffer carries the channel (or the numbers a property takes there). With no library every
// call fails and nothing is called.
//
// UI thread only (the library is not thread-safe); the buffers belong to this object.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/headset/audio_library.h"

class CAudioProperties {
public:
    static constexpr size_t kBufferBytes = 1024;
    static constexpr size_t kFeatureBufferBytes = 2048;
    static constexpr int32_t kAllChannels = -1;

    // library may be null (not loaded); it must outlive this object.
    explicit CAudioProperties(IAudioLibrary* library);

    bool Loaded() const { return m_library != nullptr; }
    IAudioLibrary* Library() const { return m_library; }

    // The extra buffer of a call: nothing, or 32-bit numbers (a channel, or a property's own list).
    using Extra = std::span<const int32_t>;

    // The value as text (bounded by the buffer, whatever the library wrote); nothing on failure.
    std::optional<std::wstring> ReadText(const OsConfEndpoint& endpoint, const wchar_t* name,
                                         Extra extra = {}, size_t bufferBytes = kBufferBytes);
    // The text read as a base-10 integer (text that is no number reads as 0, as the library's
    // callers always took it) or a real.
    std::optional<int32_t> ReadInt(const OsConfEndpoint& endpoint, const wchar_t* name, Extra extra = {});
    std::optional<double> ReadReal(const OsConfEndpoint& endpoint, const wchar_t* name, Extra extra = {});
    // True when the library took the value.
    bool WriteInt(const OsConfEndpoint& endpoint, const wchar_t* name, int32_t value, Extra extra = {});
    bool WriteFloat(const OsConfEndpoint& endpoint, const wchar_t* name, float value, Extra extra = {});

private:
    bool Call(const OsConfEndpoint& endpoint, const wchar_t* name, Extra extra, int32_t set);

    IAudioLibrary* m_library;
    std::vector<uint8_t> m_value = std::vector<uint8_t>(kFeatureBufferBytes, 0);
    std::vector<uint8_t> m_extra = std::vector<uint8_t>(kBufferBytes, 0);
};

// Extra buffers the headset uses: all channels, the first channel.
constexpr int32_t kAllChannelsExtra[] = {CAudioProperties::kAllChannels};
constexpr int32_t kFirstChannelExtra[] = {0};
