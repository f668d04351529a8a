#include "platform/local_request.h"

#include <poll.h>
#include <unistd.h>

#include <vector>

LocalRequestResult RequestLocalFrame(const std::string& path, const LocalFrame& request, LocalFrame& reply,
                                     int cancelFd) {
    const int fd = ConnectLocalEndpointWith(path, request);
    if (fd < 0) {
        return LocalRequestResult::NoProgram;
    }
    std::vector<uint8_t> buffer;
    LocalRequestResult result = LocalRequestResult::Ended;
    while (true) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        if (poll(fds, cancelFd >= 0 ? 2 : 1, -1) < 0) {
            continue;  // a signal that is not the cancel one
        }
        if (cancelFd >= 0 && (fds[1].revents & POLLIN) != 0) {
            result = LocalRequestResult::Cancelled;
            break;
        }
        const LocalReceive received = ReceiveLocalFrame(fd, buffer, reply);
        if (received == LocalReceive::Frame) {
            result = LocalRequestResult::Replied;
            break;
        }
        if (received == LocalReceive::Ended) {
            break;
        }
    }
    close(fd);
    return result;
}
