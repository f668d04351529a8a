#pragma once
// Typed property calls on the headset audio library, so that callers never handle its raw buffers.
// Each call takes fresh zero-filled buffers: a value buffer of kAudioValueBufferBytes (reads of
// "GetSupportFeature" pass kAudioFeatureBufferBytes to ReadText), and, when extra words are given, an
// extra buffer of kAudioValueBufferBytes that starts with them; with no extra words the library gets a
// null extra. Typical extras: {kAllChannels} for "VolumeScalarControl", {0} for the monitoring
// volumes, {4, -1, 0} for "VirtualSurroundEffectControl".
//
// Reads: the library writes wide decimal text; nullopt when the call fails (nonzero result) or the
// text is no number (see ParseWideInt/ParseWideReal). Writes: the number goes as a 32-bit
// little-endian integer, or a single-precision real; true when the library returns 0.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "devices/headset/audio_library.h"

constexpr size_t kAudioValueBufferBytes = 1024;
constexpr size_t kAudioFeatureBufferBytes = 2048;
constexpr int32_t kAllChannels = -1;

// The extra words of a call: none, a channel, or a property's own list; from a braced list at the call
// ({kAllChannels}) or from an array kept by the caller.
class AudioExtra {
public:
    AudioExtra() = default;
    AudioExtra(std::initializer_list<int32_t> words) : m_words(words.begin(), words.size()) {}
    template <size_t N>
    AudioExtra(const int32_t (&words)[N]) : m_words(words) {}
    std::span<const int32_t> Words() const { return m_words; }

private:
    std::span<const int32_t> m_words;
};

std::optional<int32_t> ReadInt(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                               AudioExtra extra = {});
std::optional<float> ReadReal(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                              AudioExtra extra = {});
// The text up to its NUL; nullopt when the call fails or the buffer holds no NUL.
std::optional<std::wstring> ReadText(IAudioLibrary& library, const OsConfEndpoint& endpoint,
                                     const wchar_t* property, size_t bufferBytes = kAudioValueBufferBytes,
                                     AudioExtra extra = {});

bool WriteInt(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property, int32_t value,
              AudioExtra extra = {});
bool WriteReal(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property, float value,
               AudioExtra extra = {});

// The parses the reads use, on a buffer of capacity wide characters. Both skip leading white space,
// take an optional sign and read as far as the number goes, so trailing text is ignored. Nullopt when
// the buffer holds no NUL, no digit comes first, or the number does not fit (int32 overflow, a real
// beyond float range); ParseWideReal takes plain decimal or exponent notation, never inf or nan.
std::optional<int32_t> ParseWideInt(const wchar_t* text, size_t capacity);
std::optional<float> ParseWideReal(const wchar_t* text, size_t capacity);
