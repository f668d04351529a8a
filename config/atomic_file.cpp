#include "config/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/debug.h"
#include "platform/text.h"

namespace {
bool Fail(const std::string& path, const char* step, int error) {
    DebugLine(
        Utf8ToWide("WriteJsonFile: cannot " + std::string(step) + " " + path + ": " + std::strerror(error)));
    return false;
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// The folder part of a path, with its final separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes the decimal number after the last dot of text and drops both; false when there is none.
bool TakeLastNumber(std::string_view& text, long& number) {
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) {
        return false;
    }
    const char* first = text.data() + dot + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || *first == '-' || *first == '+') {
        return false;
    }
    text = text.substr(0, dot);
    return true;
}

// Removes the temporaries in the folder that were left by writers no longer running. A process of
// the same id that is running (ours included) keeps its files: they may be a save in progress.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        long pid = 0;
        if (!IsReplacementTemporary(entry->d_name, pid) || pid == getpid()) {
            continue;
        }
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// A name in the target's folder that no other writer (thread or process) picks at the same time.
std::string TemporaryName(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path);
    const std::string name = path.substr(folder.size());
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%d.%u.%u", static_cast<int>(getpid()), counter++, attempt);
    return folder + "." + name + suffix + std::string(kTemporarySuffix);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}
}  // namespace

bool IsReplacementTemporary(std::string_view name, long& pid) {
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    name.remove_suffix(kTemporarySuffix.size());
    long attempt = 0, counter = 0;
    // ".", the target's name (not empty), then ".PID.COUNTER.ATTEMPT".
    return TakeLastNumber(name, attempt) && TakeLastNumber(name, counter) && TakeLastNumber(name, pid) &&
           name.size() > 1 && pid > 0;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    RemoveStaleTemporaries(FolderOf(path));
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = TemporaryName(path, attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Fail(path, "create a temporary file for", errno);
    }
    struct stat old = {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        fchmod(fd, old.st_mode & 07777);
    }
    const char* step = nullptr;
    if (!WriteAll(fd, bytes)) {
        step = "write";
    } else if (fdatasync(fd) != 0) {
        step = "flush";
    }
    int error = step != nullptr ? errno : 0;
    if (close(fd) != 0 && step == nullptr) {
        step = "close";
        error = errno;
    }
    if (step == nullptr && rename(temporary.c_str(), path.c_str()) != 0) {
        step = "replace";
        error = errno;
    }
    if (step != nullptr) {
        unlink(temporary.c_str());
        return Fail(path, step, error);
    }
    return true;
}
