#pragma once
// The headset's typed property calls on the audio library it was given (audio_library_values.h), so
// the headset object needs no check of its own for a library that is not loaded: with none every call
// fails and nothing is called. UI thread only (the library is not thread-safe).
#include <cstdint>
#include <optional>
#include <string>

#include "devices/headset/audio_library_values.h"

class CAudioProperties {
public:
    // library may be null (not loaded); it must outlive this object.
    explicit CAudioProperties(IAudioLibrary* library) : m_library(library) {}

    bool Loaded() const { return m_library != nullptr; }
    IAudioLibrary* Library() const { return m_library; }

    std::optional<std::wstring> ReadText(const OsConfEndpoint& endpoint, const wchar_t* name, AudioExtra extra = {},
                                         size_t bufferBytes = kAudioValueBufferBytes) {
        return m_library ? ::ReadText(*m_library, endpoint, name, bufferBytes, extra) : std::nullopt;
    }
    std::optional<int32_t> ReadInt(const OsConfEndpoint& endpoint, const wchar_t* name, AudioExtra extra = {}) {
        return m_library ? ::ReadInt(*m_library, endpoint, name, extra) : std::nullopt;
    }
    std::optional<float> ReadReal(const OsConfEndpoint& endpoint, const wchar_t* name, AudioExtra extra = {}) {
        return m_library ? ::ReadReal(*m_library, endpoint, name, extra) : std::nullopt;
    }
    // True when the library took the value.
    bool WriteInt(const OsConfEndpoint& endpoint, const wchar_t* name, int32_t value, AudioExtra extra = {}) {
        return m_library && ::WriteInt(*m_library, endpoint, name, value, extra);
    }
    bool WriteFloat(const OsConfEndpoint& endpoint, const wchar_t* name, float value, AudioExtra extra = {}) {
        return m_library && ::WriteReal(*m_library, endpoint, name, value, extra);
    }

private:
    IAudioLibrary* m_library;
};

// Extra buffers the headset uses: all channels, the first channel.
constexpr int32_t kAllChannelsExtra[] = {kAllChannels};
constexpr int32_t kFirstChannelExtra[] = {0};
