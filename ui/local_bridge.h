#pragma once
// Brings the frames of the per-user local endpoint to a window, on the UI thread: a named frame as
// the registered message of that name, a numbered one when the window's message filter allows it,
// copy-data as kWmCopyData with a CopyDataUI whose bytes live while the window handles it. The
// endpoint's thread never waits for the window.
#include <functional>
#include <map>
#include <string>

#include "platform/local_endpoint.h"

class CWindowUI;

class CLocalMessageBridge {
public:
    explicit CLocalMessageBridge(CWindowUI& window) : m_window(window) {}
    ~CLocalMessageBridge() { Stop(); }
    CLocalMessageBridge(const CLocalMessageBridge&) = delete;
    CLocalMessageBridge& operator=(const CLocalMessageBridge&) = delete;

    // Listens at path (CSingleInstance::EndpointPath in the program); false as CLocalEndpoint::Start.
    bool Start(const std::string& path);
    // Requests of other processes by frame name (they pass the message filter): handler runs on the
    // UI thread and may answer at once or later, from any thread, through reply.
    using Reply = std::function<void(const LocalFrame&)>;
    using RequestHandler = std::function<void(const LocalFrame& request, Reply reply)>;
    void SetRequestHandler(std::wstring name, RequestHandler handler);
    // A connection that sent requests ended: handler gets its number (a request's `connection`) on the
    // UI thread. Set before Start.
    void SetEndedHandler(std::function<void(uint64_t connection)> handler);
    void Stop() { m_endpoint.Stop(); }

private:
    void OnFrame(const LocalFrame& frame);  // endpoint thread

    CWindowUI& m_window;
    std::map<std::wstring, RequestHandler> m_requests;  // set before Start
    CLocalEndpoint m_endpoint;
};
