#include "config/json_utf8.h"

#include <algorithm>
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
        const size_t length = unit < 0 ? std::min<size_t>(2, text.size() - at) : kEscapeLength;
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
    for (;;) {
        const size_t special = std::min(text.find_first_of("\"\\", i), text.size());
        out.append(text.substr(i, special - i));
        if (special == text.size()) {
            return special;
        }
        if (text[special] == '"') {
            out.push_back('"');
            return special + 1;
        }
        i = special + CopyEscape(text, special, out);
    }
}

// The end of the comment that opens at `at` (just after it); `at` itself when none opens there.
size_t CommentEnd(std::string_view text, size_t at) {
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (next == '/') {
        return std::min(text.find('\n', at), text.size());
    }
    if (next == '*') {
        const size_t end = text.find("*/", at + 2);
        return end == std::string_view::npos ? text.size() : end + 2;
    }
    return at;
}
}  // namespace

std::string StyledTextToUtf8(std::string_view styled) {
    if (styled.find("\\u") == std::string_view::npos) {
        return std::string(styled);  // nothing to turn back: ASCII content
    }
    std::string out;
    out.reserve(styled.size());
    size_t i = 0;
    while (i < styled.size()) {
        const size_t special = std::min(styled.find_first_of("\"/", i), styled.size());
        out.append(styled.substr(i, special - i));
        if (special == styled.size()) {
            break;
        }
        if (styled[special] == '"') {
            i = CopyString(styled, special, out);
            continue;
        }
        // A comment, copied whole; a '/' that opens none is copied alone.
        const size_t end = std::max(CommentEnd(styled, special), special + 1);
        out.append(styled.substr(special, end - special));
        i = end;
    }
    return out;
}
