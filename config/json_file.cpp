#include "config/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "config/json_utf8.h"
#include "platform/debug.h"

namespace {
// Reads exactly `size` bytes; anything less gives an empty string.
std::string ReadExactly(int fd, size_t size) {
    std::string bytes(size, '\0');
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, bytes.data() + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return {};
        }
        done += static_cast<size_t>(got);
    }
    return bytes;
}
}  // namespace

std::string readjsonFile(const std::wstring& path) {
    const std::string name = WideToUtf8(path);
    // Non-blocking so that a FIFO in place of the file cannot hang the open.
    const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    DebugLine(L"readjsonFile 错误吗：：" + std::to_wstring(fd < 0 ? errno : 0));
    if (fd < 0) {
        return {};
    }
    std::string bytes;
    struct stat info = {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<size_t>(info.st_size) <= kMaxJsonFileBytes) {
        bytes = ReadExactly(fd, static_cast<size_t>(info.st_size));
    }
    close(fd);
    return bytes;
}

namespace {
// Mends what the styled writer would not write back faithfully. It takes a line that ends in a
// blank as already indented and writes the next value onto it, so a "//" comment loses its trailing
// blanks (else it would swallow that value). It cuts a member name at a NUL, which could merge two
// members, so a NUL in a name becomes U+FFFD.
void MendForRewriting(Json::Value& value) {
    if (value.hasComment(Json::commentAfterOnSameLine)) {
        std::string comment = value.getComment(Json::commentAfterOnSameLine);
        comment.erase(comment.find_last_not_of(" \t") + 1);
        value.setComment(std::move(comment), Json::commentAfterOnSameLine);
    }
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            if (name.find('\0') == std::string::npos) {
                continue;
            }
            Json::Value member;
            value.removeMember(name.data(), name.data() + name.size(), &member);
            std::string mended;
            for (const char c : name) {
                mended += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
            }
            value[mended] = std::move(member);
        }
    }
    for (Json::Value& child : value) {
        MendForRewriting(child);
    }
}
}  // namespace

Json::Value ParseJsonText(std::string_view text) {
    // A reader keeps parse state, so each thread has its own.
    thread_local const std::unique_ptr<Json::CharReader> reader = [] {
        Json::CharReaderBuilder builder;
        builder["allowComments"] = true;
        return std::unique_ptr<Json::CharReader>(builder.newCharReader());
    }();
    Json::Value root;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) {
            return Json::Value();
        }
    } catch (const std::exception&) {
        // The reader throws when nesting exceeds its depth limit.
        return Json::Value();
    }
    if (text.find("//") != std::string_view::npos || text.find('\0') != std::string_view::npos ||
        text.find("\\u0000") != std::string_view::npos) {
        MendForRewriting(root);
    }
    return root;
}

Json::Value LoadJsonFile(const std::wstring& path, CFileAccess& files) {
    const std::string text = files.Read(path);
    if (text.empty()) {
        DebugLine(path);
        return Json::Value();
    }
    return ParseJsonText(text);
}

std::string FormatJsonFile(const Json::Value& value) {
    const std::string text = StyledTextToUtf8(Json::StyledWriter().write(value));
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 8);
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        crlf.append(text, start, end - start).append("\r\n");
        start = end + 1;
    }
    crlf.append(text, start);
    return crlf;
}

std::optional<Json::Value> LoadRootForUpdate(const std::wstring& path, CFileAccess& files) {
    const std::string bytes = files.Read(path);
    Json::Value root = ParseJsonText(bytes);
    if (root.isObject()) {
        return root;
    }
    if (bytes.empty() && files.HoldsUnreadable(path)) {
        DebugLine(L"config: " + path + L" exists but cannot be read; it is left as it is");
        return std::nullopt;
    }
    if (!bytes.empty()) {
        const std::wstring aside = path + L".bad";
        if (files.Replace(aside, bytes)) {
            DebugLine(L"config: " + path + L" held no JSON object; its content is kept in " + aside);
        }
    }
    return Json::Value(Json::objectValue);
}

int WriteJsonFile(const std::wstring& path, const Json::Value& value, CFileAccess& files) {
    return files.Replace(path, FormatJsonFile(value)) ? 1 : 0;
}
