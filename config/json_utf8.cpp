#include "config/json_utf8.h"

#include <cstdint>

namespace {
constexpr size_t kEscapeLength = 6;  // \uXXXX

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The UTF-16 unit of the \uXXXX escape at `at`; -1 when there is none.
int32_t EscapedUnit(std::string_view text, size_t at) {
    if (at + kEscapeLength > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    int32_t unit = 0;
    for (size_t i = at + 2; i < at + kEscapeLength; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsSurrogate(int32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// Decodes the escape at `at` (a backslash inside a string) into `out`; returns its length.
size_t CopyEscape(std::string_view text, size_t at, std::string& out) {
    const int32_t unit = EscapedUnit(text, at);
    if (unit < 0xA0) {  // \" \\ \n and the like, or a control character
        const size_t length = unit < 0 ? 2 : kEscapeLength;
        out.append(text.substr(at, length));
        return length;
    }
    if (!IsSurrogate(unit)) {
        AppendUtf8(out, static_cast<char32_t>(unit));
        return kEscapeLength;
    }
    const int32_t low = EscapedUnit(text, at + kEscapeLength);
    if (unit < 0xDC00 && low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        return 2 * kEscapeLength;
    }
    AppendUtf8(out, 0xFFFD);
    return kEscapeLength;
}

// Copies the string that opens at `at` up to its closing quote; returns the position after it.
size_t CopyString(std::string_view text, size_t at, std::string& out) {
    out.push_back('"');
    size_t i = at + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            i += CopyEscape(text, i, out);
            continue;
        }
        out.push_back(c);
        ++i;
        if (c == '"') {
            break;
        }
    }
    return i;
}

// The end of the comment that opens at `at` (just after it); `at` itself when none opens there.
size_t CommentEnd(std::string_view text, size_t at) {
    if (text.substr(at, 2) == "//") {
        const size_t end = text.find('\n', at);
        return end == std::string_view::npos ? text.size() : end;
    }
    if (text.substr(at, 2) == "/*") {
        const size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return at;
}
}  // namespace

std::string StyledTextToUtf8(std::string_view styled) {
    std::string out;
    out.reserve(styled.size());
    size_t i = 0;
    while (i < styled.size()) {
        if (styled[i] == '"') {
            i = CopyString(styled, i, out);
            continue;
        }
        const size_t end = CommentEnd(styled, i);
        if (end > i) {
            out.append(styled.substr(i, end - i));
            i = end;
            continue;
        }
        out.push_back(styled[i]);
        ++i;
    }
    return out;
}
