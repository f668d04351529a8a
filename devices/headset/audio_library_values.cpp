#include "devices/headset/audio_library_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <string_view>
#include <vector>

namespace {
constexpr int32_t kRead = 0;
constexpr int32_t kWrite = 1;

std::optional<std::wstring_view> Terminated(const wchar_t* text, size_t capacity) {
    if (text == nullptr) {
        return std::nullopt;
    }
    const wchar_t* end = std::find(text, text + capacity, L'\0');
    return end == text + capacity ? std::nullopt : std::optional(std::wstring_view(text, size_t(end - text)));
}

// The characters after leading white space that may belong to a number of the given alphabet, as
// ASCII; the first character of any other kind ends them.
std::string NumberCharacters(std::wstring_view text, std::string_view alphabet) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(wint_t(text[i]))) {
        ++i;
    }
    std::string ascii;
    for (; i < text.size() && text[i] < 0x80 && alphabet.find(char(text[i])) != std::string_view::npos; ++i) {
        ascii += char(text[i]);
    }
    return ascii;
}

template <typename Number>
std::optional<Number> ParseNumber(const wchar_t* text, size_t capacity, std::string_view alphabet) {
    const std::optional<std::wstring_view> terminated = Terminated(text, capacity);
    if (!terminated) {
        return std::nullopt;
    }
    const std::string ascii = NumberCharacters(*terminated, alphabet);
    std::string_view digits = ascii;
    // from_chars takes a minus but no plus.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-')) {
            return std::nullopt;
        }
    }
    Number number{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end == digits.data()) {
        return std::nullopt;
    }
    return number;
}

// One property call with fresh zero-filled buffers; the value buffer is handed in so the caller can put
// a number into it or take the text out of it.
int32_t Call(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
             std::vector<wchar_t>& value, AudioExtra extra, int32_t set) {
    std::array<int32_t, kAudioValueBufferBytes / sizeof(int32_t)> extraWords{};
    const std::span<const int32_t> words = extra.Words();
    std::copy_n(words.begin(), std::min(words.size(), extraWords.size()), extraWords.begin());
    void* valueBuffer = value.data();
    void* extraBuffer = extraWords.data();
    return library.PropertyControl(endpoint, property, &valueBuffer, !words.empty() ? &extraBuffer : nullptr,
                                   set);
}

std::vector<wchar_t> ValueBuffer(size_t bytes) {
    return std::vector<wchar_t>(bytes / sizeof(wchar_t), L'\0');
}

template <typename Number>
std::optional<Number> ReadNumber(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                                 AudioExtra extra,
                                 std::optional<Number> (*parse)(const wchar_t*, size_t)) {
    std::vector<wchar_t> value = ValueBuffer(kAudioValueBufferBytes);
    if (Call(library, endpoint, property, value, extra, kRead) != 0) {
        return std::nullopt;
    }
    return parse(value.data(), value.size());
}

bool WriteWord(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property, uint32_t word,
               AudioExtra extra) {
    std::vector<wchar_t> value = ValueBuffer(kAudioValueBufferBytes);
    auto* bytes = reinterpret_cast<unsigned char*>(value.data());
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(word >> (8 * i));
    }
    return Call(library, endpoint, property, value, extra, kWrite) == 0;
}
}  // namespace

std::optional<int32_t> ParseWideInt(const wchar_t* text, size_t capacity) {
    return ParseNumber<int32_t>(text, capacity, "+-0123456789");
}

std::optional<float> ParseWideReal(const wchar_t* text, size_t capacity) {
    const std::optional<float> real = ParseNumber<float>(text, capacity, "+-0123456789.eE");
    return real && std::isfinite(*real) ? real : std::nullopt;
}

std::optional<std::wstring> ReadText(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                                     size_t bufferBytes, AudioExtra extra) {
    std::vector<wchar_t> value = ValueBuffer(bufferBytes);
    if (Call(library, endpoint, property, value, extra, kRead) != 0) {
        return std::nullopt;
    }
    const std::optional<std::wstring_view> text = Terminated(value.data(), value.size());
    return text ? std::optional(std::wstring(*text)) : std::nullopt;
}

std::optional<int32_t> ReadInt(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                               AudioExtra extra) {
    return ReadNumber(library, endpoint, property, extra, ParseWideInt);
}

std::optional<float> ReadReal(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property,
                              AudioExtra extra) {
    return ReadNumber(library, endpoint, property, extra, ParseWideReal);
}

bool WriteInt(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property, int32_t value,
              AudioExtra extra) {
    return WriteWord(library, endpoint, property, uint32_t(value), extra);
}

bool WriteReal(IAudioLibrary& library, const OsConfEndpoint& endpoint, const wchar_t* property, float value,
               AudioExtra extra) {
    return WriteWord(library, endpoint, property, std::bit_cast<uint32_t>(value), extra);
}
