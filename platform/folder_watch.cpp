/*
 * Watches a folder's entries with inotify even while the folder or its parents are missing: the
 * watch then sits on the nearest existing ancestor, awaiting the next part of the path, and moves
 * as parts appear or the watched folder goes. Open arms the watch; TakeChanges drains the
 * non-blocking descriptor and re-arms when needed.
 */
#include "platform/folder_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfChanges = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Each new watch first looks whether the awaited folder appeared meanwhile; a folder that keeps
// appearing and going could otherwise hold Arm for ever.
constexpr int kMaxArmTries = 16;

std::string Name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // Examples: "/a/b" gives "/a", "/a" gives "/", "a" gives ".", and "/" gives "/" itself, which
    // ends Arm's climb.
    return slash == 0 ? "/" : path.substr(0, slash);
}

CFolderWatch::~CFolderWatch() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool CFolderWatch::Open(const std::string& folder) {
    if (m_fd >= 0) {
        close(m_fd);
    }
    m_folder = folder;
    // Trailing slashes go so that Name and ParentFolder see the last real part: "/a/b/" becomes
    // "/a/b", while "/" stays.
    while (m_folder.size() > 1 && m_folder.back() == '/') {
        m_folder.pop_back();
    }
    m_wd = -1;
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && !m_folder.empty() && Arm()) {
        return true;
    }
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    return false;
}

bool CFolderWatch::Arm() {
    if (m_wd >= 0) {
        inotify_rm_watch(m_fd, m_wd);
        m_wd = -1;
    }
    for (int tries = 0; tries < kMaxArmTries; ++tries) {
        std::string path = m_folder;
        std::string awaited;
        int wd = -1;
        // Up from the folder to the first part of its path that exists.
        for (;;) {
            // Ancestors get only IN_CREATE and IN_MOVED_TO, enough to see the awaited part arrive;
            // IN_ONLYDIR makes a watch on a non-folder fail with ENOTDIR, which is handled like a
            // missing part.
            const uint32_t mask = kSelfChanges | (awaited.empty() ? kEntryChanges : IN_CREATE | IN_MOVED_TO);
            wd = inotify_add_watch(m_fd, path.c_str(), mask);
            if (wd >= 0) {
                break;
            }
            if ((errno != ENOENT && errno != ENOTDIR) || ParentFolder(path) == path) {
                return false;
            }
            awaited = Name(path);
            path = ParentFolder(path);
        }
        // Example: for /a/b/c with only /a present, the climb fails on /a/b/c and /a/b and watches
        // /a awaiting b; if b appeared before that watch was added, its creation was missed, so
        // the loop starts over.
        if (awaited.empty() || !IsFolder(path + "/" + awaited)) {
            m_wd = wd;
            m_awaited = awaited;
            return true;
        }
        inotify_rm_watch(m_fd, wd);  // the next part came meanwhile: start again from the folder
    }
    return false;
}

bool CFolderWatch::TakeChanges() {
    if (m_fd < 0) {
        return false;
    }
    bool changed = false;
    bool rearm = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // all read
        }
        // Each record is a fixed header followed by len bytes of name, and a read returns only
        // whole records.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = rearm = true;  // anything may have happened, the folder's arrival too
            } else if (event->wd != m_wd) {
                continue;  // the end of a watch given up
            } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                rearm = true;
            } else if (m_awaited.empty()) {
                changed = true;
            } else if (event->len > 0 && m_awaited == event->name) {
                rearm = true;
            }
        }
    }
    if (rearm) {
        const bool wasFolder = WatchingFolder();
        Arm();
        // A change is also reported when the watch was, or now is, on the folder itself (per
        // WatchingFolder), so the folder's going or arrival counts.
        changed = changed || wasFolder || WatchingFolder();
    }
    return changed;
}
