/*
 * Implements the frame wire format and both sides of a Unix seqpacket socket, where each packet
 * holds exactly one frame. Clients connect, send frames, and may send the listen frame to receive
 * broadcasts. CLocalEndpoint binds the socket in Start and runs Run on its worker thread, which
 * polls the listening socket, an eventfd and every client. Other threads only append to m_queue
 * under m_queueMutex and then signal the eventfd through Wake. So all socket traffic, and the
 * client, listener, connection and latest-frame maps, stay on the worker thread.
 */
#include "platform/local_endpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/debug.h"
#include "platform/text.h"

namespace {
constexpr uint8_t kMagic[4] = {'P', 'X', 'M', '1'};
// 4 magic + 4 number + 8 wParam + 8 lParam + 2 name length + 2 reserved + 4 payload length = 32.
constexpr size_t kHeaderSize = 32;
static_assert(kMaxLocalFrame == kHeaderSize + kMaxLocalName + kMaxLocalPayload);
// Serves as the listen backlog and as the cap on accepted clients: once 16 are held, a 17th is
// closed as soon as it is accepted.
constexpr size_t kMaxClients = 16;

// The endpoints of this process that run, for BroadcastToAll.
std::mutex g_runningMutex;
// Start inserts an endpoint last and Stop erases it first, both under g_runningMutex, so
// BroadcastToAll, which holds the same mutex, only reaches endpoints between those two points.
std::set<CLocalEndpoint*> g_running;

// Appends the low `bytes` bytes of v, least significant first: v=0x0102 with bytes=2 gives 02 01.
void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Reads from the last byte down so that p[0] ends up lowest: 02 01 gives 0x0102 again.
uint64_t GetLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // A path of sizeof(sun_path) bytes or more is refused so that the zeroed array keeps a
    // terminating NUL.
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        return false;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

std::wstring Describe(const std::string& path) {
    return Utf8ToWide(path);
}

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Recomputed on each round so that a poll cut short by EINTR resumes with only the time
        // left; the cast truncates, so under 1 ms left counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            return false;
        }
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n > 0) {
            // True only when a requested event is reported; an error or hangup alone gives false.
            return (p.revents & events) != 0;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool SameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    // SO_PEERCRED gives the peer's credentials from when it connected, compared here with this
    // process's effective uid.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Whether a process listens at path (connecting succeeds).
bool SomeoneListens(const std::string& path) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // On a Unix socket, EAGAIN from connect means a listener exists whose backlog is full, so it
    // counts as live; a file left by a dead process is refused instead.
    const bool live = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 || errno == EAGAIN;
    close(fd);
    return live;
}

bool UsableFolder(const std::string& folder) {
    struct stat st {};
    // lstat keeps a symlink from passing as a folder; the folder must belong to this user, and
    // neither group nor others may write to it.
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

std::vector<uint8_t> EncodeLocalFrame(const LocalFrame& frame) {
    // Converted first so that the name limit counts UTF-8 bytes rather than wide characters.
    const std::string name = WideToUtf8(frame.name);
    if (name.size() > kMaxLocalName || frame.payload.size() > kMaxLocalPayload) {
        return {};
    }
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutLe(out, frame.number, 4);
    PutLe(out, frame.wParam, 8);
    // A negative lParam keeps its bit pattern in the 64-bit field, and DecodeLocalFrame casts it
    // back.
    PutLe(out, static_cast<uint64_t>(frame.lParam), 8);
    PutLe(out, name.size(), 2);
    // The reserved field at offset 26, which DecodeLocalFrame requires to be zero.
    PutLe(out, 0, 2);
    PutLe(out, frame.payload.size(), 4);
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

bool DecodeLocalFrame(const uint8_t* data, size_t size, LocalFrame& out) {
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        return false;
    }
    // Offsets follow the encoder: name length at 24, reserved at 26, payload length at 28, number
    // at 4, wParam at 8, lParam at 16.
    const size_t nameSize = GetLe(data + 24, 2);
    const size_t payloadSize = GetLe(data + 28, 4);
    // The size must match exactly: a 5-byte name and a 10-byte payload need exactly 47 bytes, so
    // trailing or missing bytes reject the frame.
    if (nameSize > kMaxLocalName || payloadSize > kMaxLocalPayload || GetLe(data + 26, 2) != 0 ||
        size != kHeaderSize + nameSize + payloadSize) {
        return false;
    }
    LocalFrame frame;
    frame.number = static_cast<uint32_t>(GetLe(data + 4, 4));
    frame.wParam = static_cast<WPARAM>(GetLe(data + 8, 8));
    frame.lParam = static_cast<LPARAM>(GetLe(data + 16, 8));
    frame.name = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data + kHeaderSize), nameSize));
    frame.payload.assign(data + kHeaderSize + nameSize, data + size);
    // A frame with neither name nor number names no message; it is refused like other bad input.
    if (frame.name.empty() && frame.number == 0) {
        return false;
    }
    // out is assigned only here, so it stays untouched on every false return.
    out = std::move(frame);
    return true;
}

std::string LocalRuntimeFolder() {
    // XDG_RUNTIME_DIR is used only when it is absolute and passes UsableFolder; otherwise a
    // per-uid folder in /tmp is tried.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        if (UsableFolder(runtime)) {
            return runtime;
        }
    }
    const std::string fallback = "/tmp/px300-" + std::to_string(geteuid());
    mkdir(fallback.c_str(), 0700);  // fails harmlessly when it exists; checked below
    if (!UsableFolder(fallback)) {
        DebugLine(L"platform: no private runtime folder (" + Describe(fallback) + L" is not ours alone)");
        return {};
    }
    return fallback;
}

std::string LocalRuntimePath(std::wstring_view identity, const std::string& folder, std::string_view suffix) {
    if (folder.empty()) {
        return {};  // never a file in the root folder
    }
    // Each '/' becomes '_' so the identity cannot add path components: identity "a/b" in folder
    // "/run/user/1000" with ".socket" gives "/run/user/1000/a_b.socket".
    std::string name = WideToUtf8(identity);
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return folder + "/" + name + std::string(suffix);
}

std::string LocalEndpointPath(std::wstring_view identity, const std::string& folder) {
    return LocalRuntimePath(identity, folder, ".socket");
}

bool SendLocalFrame(const std::string& path, const LocalFrame& frame, int timeoutMs) {
    const std::vector<uint8_t> bytes = EncodeLocalFrame(frame);
    sockaddr_un addr;
    if (bytes.empty() || !MakeAddress(path, addr)) {
        return false;
    }
    // Non-blocking, so that neither a full backlog nor a full receive queue can hold the caller
    // past the one deadline shared by connect and send.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool sent = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 ||
        ((errno == EAGAIN || errno == EINPROGRESS) && WaitFor(fd, POLLOUT, deadline))) {
        for (;;) {
            // The whole frame must go out in one send; any short count ends the attempt as
            // failure. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
            const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n == static_cast<ssize_t>(bytes.size())) {
                sent = true;
                break;
            }
            if (n >= 0 || (errno != EAGAIN && errno != EINTR) || !WaitFor(fd, POLLOUT, deadline)) {
                break;
            }
        }
    }
    close(fd);
    return sent;
}

int ConnectLocalEndpoint(const std::string& path) {
    // Number 0 with the listen name; the endpoint recognises the frame by name alone.
    return ConnectLocalEndpointWith(path, LocalFrame{kLocalListenName, 0, 0, 0, {}});
}

int ConnectLocalEndpointWith(const std::string& path, const LocalFrame& first) {
    sockaddr_un addr;
    const std::vector<uint8_t> bytes = EncodeLocalFrame(first);
    if (!MakeAddress(path, addr) || bytes.empty()) {
        return -1;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Unlike SendLocalFrame, nothing here waits: a connect that cannot finish at once, a peer of
    // another user, or a send that does not take the whole frame immediately all give -1. When
    // socket fails, fd is already -1 and is returned.
    if (fd >= 0 && (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || !SameUser(fd) ||
                    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))) {
        close(fd);
        return -1;
    }
    return fd;
}

LocalReceive ReceiveLocalFrame(int fd, std::vector<uint8_t>& buffer, LocalFrame& out) {
    // One byte above the largest valid frame. With MSG_TRUNC, recv returns the packet's real
    // length, which min clamps to the bytes actually stored.
    buffer.resize(kMaxLocalFrame + 1);
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
    if (n > 0) {
        // An oversize frame arrives cut to the buffer, one byte above any valid frame: it fails.
        return DecodeLocalFrame(buffer.data(), std::min(static_cast<size_t>(n), buffer.size()), out)
                   ? LocalReceive::Frame
                   : LocalReceive::Malformed;
    }
    // recv returns 0 when the peer closed; that and any error other than EAGAIN or EINTR end the
    // connection.
    return n < 0 && (errno == EAGAIN || errno == EINTR) ? LocalReceive::Nothing : LocalReceive::Ended;
}

CLocalEndpoint::CLocalEndpoint() : m_thread(L"local endpoint") {}

CLocalEndpoint::~CLocalEndpoint() {
    Stop();
}

bool CLocalEndpoint::Start(const std::string& path, Handler handler) {
    sockaddr_un addr;
    // Refused while running, so a second Start cannot leak the current socket and thread.
    if (Running() || !handler || !MakeAddress(path, addr)) {
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return false;
    }
    bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    // The socket file is replaced only when connecting to it fails, so a live endpoint keeps its
    // path.
    if (!bound && errno == EADDRINUSE && !SomeoneListens(path)) {
        unlink(path.c_str());  // left by a process that ended without cleaning up
        bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    }
    const int wake = bound ? eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    // 0600 limits connecting to the owner; SameUser still checks each peer. On failure, the file
    // is unlinked only when this call bound it, never when another endpoint holds the path.
    if (wake < 0 || chmod(path.c_str(), 0600) != 0 || listen(fd, static_cast<int>(kMaxClients)) != 0) {
        DebugLine(L"platform: cannot listen at " + Describe(path) + L": " + Utf8ToWide(std::strerror(errno)));
        if (bound) {
            unlink(path.c_str());
        }
        if (wake >= 0) {
            close(wake);
        }
        close(fd);
        return false;
    }
    m_listen = fd;
    m_wake = wake;
    m_path = path;
    m_handler = std::move(handler);
    // Every member the thread reads is set before it starts; the endpoint becomes visible to
    // BroadcastToAll only afterwards.
    m_thread.Start([this](const ThreadParam& param) { Run(param); }, this);
    std::lock_guard lock(g_runningMutex);
    g_running.insert(this);
    return true;
}

void CLocalEndpoint::Stop() {
    // m_listen is set only by a successful Start, so a stopped or never-started endpoint returns
    // here, which makes the destructor's call harmless.
    if (m_listen < 0) {
        return;
    }
    {
        std::lock_guard lock(g_runningMutex);
        g_running.erase(this);
    }
    // The stop event is set before the wake so that the woken poll loop finds it set and leaves.
    m_thread.StopEvent()->Set();
    Wake();
    m_thread.Stop(1000);
    close(m_listen);
    m_listen = -1;
    {
        std::lock_guard lock(m_queueMutex);
        // Closed under the queue mutex: a concurrent Broadcast or Reply has either queued already,
        // cleared just below, or sees m_wake < 0 and returns false.
        close(m_wake);
        m_wake = -1;
        m_queue.clear();
    }
    unlink(m_path.c_str());
}

bool CLocalEndpoint::Broadcast(const LocalFrame& frame) {
    // Encoded before taking the lock, so the mutex is held only for the append.
    std::vector<uint8_t> bytes = EncodeLocalFrame(frame);
    if (bytes.empty()) {
        return false;
    }
    {
        std::lock_guard lock(m_queueMutex);
        if (m_wake < 0) {
            return false;
        }
        m_queue.push_back({{frame.name, frame.number}, std::move(bytes)});
    }
    Wake();
    return true;
}

bool CLocalEndpoint::Reply(uint64_t connection, const LocalFrame& frame) {
    std::vector<uint8_t> bytes = EncodeLocalFrame(frame);
    // Connection numbers start at 1, and 0 marks a broadcast in Queued, so 0 cannot name a
    // connection.
    if (bytes.empty() || connection == 0) {
        return false;
    }
    {
        std::lock_guard lock(m_queueMutex);
        if (m_wake < 0) {
            return false;
        }
        m_queue.push_back({{frame.name, frame.number}, std::move(bytes), connection});
    }
    Wake();
    return true;
}

bool CLocalEndpoint::BroadcastToAll(const LocalFrame& frame) {
    std::lock_guard lock(g_runningMutex);
    bool any = false;
    for (CLocalEndpoint* endpoint : g_running) {
        // Called under g_runningMutex, so each endpoint's queue mutex is taken inside the global
        // one; Broadcast is evaluated first so that every endpoint is tried even after one
        // succeeded.
        any = endpoint->Broadcast(frame) || any;
    }
    return any;
}

void CLocalEndpoint::Wake() {
    // Holding the mutex keeps Stop from closing m_wake between the check and the write.
    std::lock_guard lock(m_queueMutex);
    const uint64_t one = 1;
    if (m_wake >= 0) {
        [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof(one));  // fails only when woken already
    }
}

void CLocalEndpoint::Run(const ThreadParam& param) {
    while (!param.stopEvent->IsSet()) {
        // Rebuilt on each round because clients come and go: index 0 is the listening socket,
        // index 1 the eventfd, and the rest are clients in m_clients order.
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wake, POLLIN, 0}};
        for (int c : m_clients) {
            fds.push_back({c, POLLIN, 0});
        }
        // No timeout: a stop or a broadcast wakes the thread through m_wake.
        if (poll(fds.data(), fds.size(), -1) <= 0) {
            continue;
        }
        // Queued frames go out before accepting, and a client accepted in this round is polled
        // from the next round on.
        if (fds[1].revents & POLLIN) {
            SendQueued();
        }
        if (fds[0].revents & POLLIN) {
            Accept();
        }
        for (size_t i = 2; i < fds.size(); ++i) {
            // Any reported event, hangup and error included, leads to a Receive; only a connection
            // that Receive reports ended is closed and dropped from all three tables.
            if (fds[i].revents != 0 && !Receive(fds[i].fd)) {
                // Read before the erase below so the ended handler gets the closed connection's
                // number.
                const uint64_t connection = m_connections[fds[i].fd];
                close(fds[i].fd);
                std::erase(m_clients, fds[i].fd);
                std::erase(m_listeners, fds[i].fd);
                m_connections.erase(fds[i].fd);
                if (m_ended) {
                    m_ended(connection);
                }
            }
        }
    }
    // Tables are cleared so that a later Start begins empty; m_nextConnection is never reset, so
    // numbers stay unique across restarts.
    for (int c : m_clients) {
        close(c);
    }
    m_clients.clear();
    m_listeners.clear();
    m_connections.clear();
    m_latest.clear();
}

void CLocalEndpoint::Accept() {
    const int c = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // Over the cap or from another user: the connection is closed right after accepting and gets
    // no number.
    if (c >= 0 && (m_clients.size() >= kMaxClients || !SameUser(c))) {
        DebugLine(L"platform: local endpoint refused a connection");
        close(c);
    } else if (c >= 0) {
        m_clients.push_back(c);
        m_connections[c] = m_nextConnection++;
    }
}

bool CLocalEndpoint::Receive(int fd) {
    LocalFrame frame;
    switch (ReceiveLocalFrame(fd, m_buffer, frame)) {
    case LocalReceive::Frame:
        // Any frame other than the listen frame goes to the handler, tagged with its connection's
        // number for Reply.
        if (frame.name != kLocalListenName) {
            frame.connection = m_connections[fd];
            m_handler(frame);
            return true;
        }
        m_listeners.push_back(fd);
        // A new listener first gets the latest broadcast of each (name, number) key, in key order.
        for (const auto& [key, bytes] : m_latest) {
            SendTo(fd, bytes);
        }
        return true;
    // A malformed frame is dropped but keeps the connection open.
    case LocalReceive::Malformed:
        DebugLine(L"platform: local endpoint dropped a malformed frame");
        return true;
    case LocalReceive::Nothing:
        return true;
    case LocalReceive::Ended:
        break;
    }
    return false;
}

void CLocalEndpoint::SendQueued() {
    std::vector<Queued> queue;
    {
        std::lock_guard lock(m_queueMutex);
        uint64_t count = 0;
        // Reading the eventfd resets its counter to zero, and swapping the queue out lets other
        // threads keep queueing while this thread sends without the lock.
        [[maybe_unused]] const ssize_t n = read(m_wake, &count, sizeof(count));  // resets the wake
        queue.swap(m_queue);
    }
    for (Queued& q : queue) {
        if (q.connection != 0) {
            // A reply goes only to the socket with that connection number; if the connection has
            // ended, nothing matches and the reply is dropped.
            for (const auto& [fd, connection] : m_connections) {
                if (connection == q.connection) {
                    SendTo(fd, q.bytes);
                }
            }
            continue;
        }
        for (int c : m_listeners) {
            SendTo(c, q.bytes);
        }
        // Only broadcasts are remembered, one per key: after two broadcasts of the same name, a
        // later listener gets only the second.
        m_latest[q.key] = std::move(q.bytes);
    }
}

void CLocalEndpoint::SendTo(int fd, const std::vector<uint8_t>& bytes) {
    // A listener that does not read misses frames rather than holding up the others.
    if (send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0 && errno == EAGAIN) {
        DebugLine(L"platform: a connection of the local endpoint missed a broadcast");
    }
}
