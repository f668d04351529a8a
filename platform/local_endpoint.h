#pragma once
// The per-user local message endpoint: other processes of the same user reach this program through
// one Unix socket named after an identity, with frames {message name or number, wParam, lParam,
// payload}. A registered message travels by name (numbers differ between processes), any other by
// number; copy-data is number 0x004A with its identifier in lParam and its bytes as the payload.
// A sender learns only whether the endpoint took its frame. The other way, the program broadcasts
// frames to every process connected to its endpoint (px300ctl listen).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_target.h"
#include "platform/worker_thread.h"

struct LocalFrame {
    std::wstring name;    // a registered message name; empty: the number counts
    uint32_t number = 0;  // a plain message number
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::vector<uint8_t> payload;
    // Not on the wire: the endpoint's number of the connection a received frame came on, for Reply.
    uint64_t connection = 0;
};

constexpr size_t kMaxLocalName = 256;  // bytes of UTF-8
constexpr size_t kMaxLocalPayload = 64 * 1024;
constexpr size_t kMaxLocalFrame = 32 + kMaxLocalName + kMaxLocalPayload;  // header, name, payload

// Wire form, little-endian: "PXM1", number (32 bits), wParam (64), lParam (64), name length (16),
// 0 (16), payload length (32), the name in UTF-8, the payload. Empty when a limit is exceeded.
std::vector<uint8_t> EncodeLocalFrame(const LocalFrame& frame);
// False for anything but one whole, well-formed frame within the limits.
bool DecodeLocalFrame(const uint8_t* data, size_t size, LocalFrame& out);

// The per-user folder of the endpoint and lock files: $XDG_RUNTIME_DIR, else /tmp/px300-<uid>
// (created with mode 0700; refused when another user owns it or others may write to it). Empty when
// neither is usable.
std::string LocalRuntimeFolder();
// folder + "/" + identity + suffix, with '/' in the identity replaced by '_'; empty without a folder.
std::string LocalRuntimePath(std::wstring_view identity, const std::string& folder, std::string_view suffix);
// Where the endpoint of the program with that identity listens; empty without a folder.
std::string LocalEndpointPath(std::wstring_view identity, const std::string& folder);

// Sends one frame to the endpoint at path. False when nobody listens there or the frame is not taken
// within timeoutMs.
bool SendLocalFrame(const std::string& path, const LocalFrame& frame, int timeoutMs = 1000);
// One packet from a connection (a non-blocking socket) into out, buffer being the space to receive in.
enum class LocalReceive { Frame, Malformed, Nothing, Ended };
LocalReceive ReceiveLocalFrame(int fd, std::vector<uint8_t>& buffer, LocalFrame& out);
// The frame a connection sends to ask for the endpoint's broadcasts; the endpoint keeps it to itself.
// Only such connections get broadcasts: a process that just sends a frame and closes never has
// unread data that would reset its connection before the endpoint read the frame.
constexpr const wchar_t* kLocalListenName = L"px300:listen";
// A connection to the endpoint at path that asked for its broadcasts; they arrive as packets of one
// frame each (non-blocking, closed on exec). -1 when no process of this user listens there.
int ConnectLocalEndpoint(const std::string& path);
// A connection to the endpoint at path that has sent `first` (a request waiting for its Reply);
// non-blocking, closed on exec. -1 when no process of this user listens there.
int ConnectLocalEndpointWith(const std::string& path, const LocalFrame& first);

class CLocalEndpoint {
public:
    // Runs on the endpoint's worker thread, once per frame; it must not block.
    using Handler = std::function<void(const LocalFrame&)>;

    CLocalEndpoint();
    ~CLocalEndpoint();  // Stop()
    CLocalEndpoint(const CLocalEndpoint&) = delete;
    CLocalEndpoint& operator=(const CLocalEndpoint&) = delete;

    // Listens at path (a socket file left by a dead process is replaced). Frames from processes of
    // other users and malformed frames are dropped with a debug line. False when a live endpoint
    // holds the path, the path is too long, or the socket cannot be made.
    bool Start(const std::string& path, Handler handler);
    // Runs on the endpoint's worker thread, once for each connection that ends (its number, as in a
    // received frame's `connection`); it must not block. Set before Start.
    void SetEndedHandler(std::function<void(uint64_t connection)> ended) { m_ended = std::move(ended); }
    // Ends the worker within a bounded wait and removes the socket file.
    void Stop();
    bool Running() const { return m_thread.Running(); }

    // Sends frame to every connection that asked for broadcasts, from the endpoint's thread in order;
    // one that asks later (or whose request the thread has not read yet) first gets the latest
    // broadcast of each message, so a process that starts after the program still learns, say, who
    // drives the lights. A connection that cannot take a frame at once misses it. False when not
    // running or the frame exceeds the limits. Thread-safe, never waits.
    bool Broadcast(const LocalFrame& frame);
    // Sends frame back on the connection a received frame came on (its `connection`), from the
    // endpoint's thread. False when not running or the frame exceeds the limits; a connection that has
    // gone meanwhile is skipped. Thread-safe, never waits.
    bool Reply(uint64_t connection, const LocalFrame& frame);
    // Broadcast on every endpoint of this process that runs; false when none does.
    static bool BroadcastToAll(const LocalFrame& frame);

private:
    struct Queued {
        std::pair<std::wstring, uint32_t> key;  // name, number
        std::vector<uint8_t> bytes;
        uint64_t connection = 0;  // a reply's connection; 0: a broadcast
    };

    void Wake();
    // The endpoint's thread.
    void Run(const ThreadParam& param);
    void Accept();
    bool Receive(int fd);  // false when the connection ended
    void SendQueued();
    static void SendTo(int fd, const std::vector<uint8_t>& bytes);

    std::string m_path;
    Handler m_handler;
    std::function<void(uint64_t)> m_ended;
    int m_listen = -1;
    int m_wake = -1;  // eventfd: a broadcast is queued or the thread is to stop
    std::mutex m_queueMutex;
    std::vector<Queued> m_queue;
    // The endpoint's thread only.
    std::vector<int> m_clients;
    std::vector<int> m_listeners;  // those of m_clients that asked for broadcasts
    std::map<int, uint64_t> m_connections;  // client socket to its connection number
    uint64_t m_nextConnection = 1;
    std::map<std::pair<std::wstring, uint32_t>, std::vector<uint8_t>> m_latest;
    std::vector<uint8_t> m_buffer;
    CWorkerThread m_thread;
};
