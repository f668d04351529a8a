#pragma once
// Tells when the entries of one folder change (inotify), also for a folder that does not exist yet:
// until it does, its nearest existing ancestor is watched for the next part of the folder's path to
// appear, and the folder itself once it has. A folder that goes away is awaited again the same way.
#include <string>

// The folder path is in: "." for a bare name, "/" for an entry of the root (and for "/" itself).
std::string ParentFolder(const std::string& path);

class CFolderWatch {
public:
    CFolderWatch() = default;
    ~CFolderWatch();
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    // Starts watching folder. False when inotify cannot be used or no part of the path can be
    // watched; nothing is then open.
    bool Open(const std::string& folder);
    // Readable when notifications are pending (non-blocking); -1 when not open.
    int Fd() const { return m_fd; }
    // Reads every pending notification. True when the folder's entries may have changed since the
    // last call: an entry came, went or was renamed, the folder appeared or went, or the system's
    // queue overflowed. Notifications about other entries of an ancestor give false.
    bool TakeChanges();
    // Whether anything is watched: false once the path could not be watched again after a change, so
    // changes may go unnoticed.
    bool Watching() const { return m_wd >= 0; }
    // Whether the folder itself is watched (false while it is awaited in an ancestor).
    bool WatchingFolder() const { return m_wd >= 0 && m_awaited.empty(); }

private:
    // Watches the folder or, while it is no folder, its nearest existing ancestor. False when not
    // even the root can be watched.
    bool Arm();

    std::string m_folder;
    std::string m_awaited;  // in an ancestor: the name whose arrival changes what to watch
    int m_fd = -1;
    int m_wd = -1;
};
