#include "platform/local_follower.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
// Whether cancelFd becomes readable within timeoutMs.
bool CancelledWithin(int cancelFd, int timeoutMs) {
    pollfd p{cancelFd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

// Hands over the frames of one connection until it ends (false) or cancelFd is readable (true).
bool FollowConnection(int fd, int cancelFd, const std::function<void(const LocalFrame&)>& onFrame) {
    std::vector<uint8_t> buffer;
    for (;;) {
        pollfd fds[2] = {{cancelFd, POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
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
}  // namespace

void FollowLocalBroadcasts(const std::string& path, int cancelFd,
                           const std::function<void(const LocalFrame&)>& onFrame) {
    for (;;) {
        const int fd = ConnectLocalEndpoint(path);
        bool cancelled = false;
        if (fd >= 0) {
            cancelled = FollowConnection(fd, cancelFd, onFrame);
            close(fd);
        }
        if (cancelled || CancelledWithin(cancelFd, kFollowRetryMs)) {
            return;
        }
    }
}
