/*
 * Keeps a process following an endpoint's broadcasts across the program's restarts.
 * FollowLocalBroadcasts connects and hands every frame of the connection to onFrame. When the
 * connection ends or cannot be made, it waits for a change in the socket's folder or for a retry
 * period, then connects again. cancelFd becoming readable ends the whole loop.
 */
#include "platform/local_follower.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/folder_watch.h"

namespace {
// Hands over the frames of one connection until it ends (false) or cancelFd is readable (true).
bool FollowConnection(int fd, int cancelFd, const std::function<void(const LocalFrame&)>& onFrame) {
    // The buffer is reused for every receive of this connection.
    std::vector<uint8_t> buffer;
    for (;;) {
        pollfd fds[2] = {{cancelFd, POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // Cancel is checked before data, so it wins when both are ready; malformed packets and
        // empty reads are skipped.
        if (fds[0].revents != 0) {
            return true;
        }
        LocalFrame frame;
        const LocalReceive got = ReceiveLocalFrame(fd, buffer, frame);
        if (got == LocalReceive::Frame) {
            onFrame(frame);
        } else if (got == LocalReceive::Ended) {
            return false;
        }
    }
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}
}  // namespace

void FollowLocalBroadcasts(const std::string& path, int cancelFd,
                           const std::function<void(const LocalFrame&)>& onFrame) {
    CFolderWatch folder;  // opened before the first try: a program that starts after it is seen
    const bool watching = folder.Open(ParentFolder(path));
    int retries = 0;
    for (;;) {
        if (const int fd = ConnectLocalEndpoint(path); fd >= 0) {
            const bool cancelled = FollowConnection(fd, cancelFd, onFrame);
            close(fd);
            if (cancelled) {
                return;
            }
            retries = 0;
        }
        // Polls with a timeout when changes cannot be watched for, or when the socket file exists
        // but connecting failed fewer than kFollowRetries times in a row. Otherwise it waits
        // without limit for cancel or a folder change. Without a watch, Fd() is -1, which poll
        // ignores.
        const bool retry = !watching || !folder.Watching() || (Exists(path) && retries < kFollowRetries);
        pollfd fds[2] = {{cancelFd, POLLIN, 0}, {folder.Fd(), POLLIN, 0}};
        const int n = poll(fds, 2, retry ? kFollowRetryMs : -1);
        if (n > 0 && fds[0].revents != 0) {
            return;
        }
        // Only a timeout counts as a retry; a real change in the folder resets the count.
        if (n > 0 && fds[1].revents != 0 && folder.TakeChanges()) {
            retries = 0;
        } else if (n == 0) {
            ++retries;
        }
    }
}
