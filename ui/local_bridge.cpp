#include "ui/local_bridge.h"

#include "platform/debug.h"
#include "ui/messages.h"
#include "ui/window.h"

bool CLocalMessageBridge::Start(const std::string& path) {
    return m_endpoint.Start(path, [this](const LocalFrame& frame) { OnFrame(frame); });
}

void CLocalMessageBridge::SetRequestHandler(std::wstring name, RequestHandler handler) {
    m_requests[std::move(name)] = std::move(handler);
}

void CLocalMessageBridge::SetEndedHandler(std::function<void(uint64_t connection)> handler) {
    m_endpoint.SetEndedHandler([this, handler = std::move(handler)](uint64_t connection) {
        m_window.PostCall([handler, connection] { handler(connection); });
    });
}

void CLocalMessageBridge::OnFrame(const LocalFrame& frame) {
    if (auto request = m_requests.find(frame.name); request != m_requests.end()) {
        CLocalEndpoint* endpoint = &m_endpoint;
        const uint64_t connection = frame.connection;
        RequestHandler handler = request->second;
        m_window.PostCall([handler, frame, endpoint, connection] {
            handler(frame, [endpoint, connection](const LocalFrame& answer) { endpoint->Reply(connection, answer); });
        });
        return;
    }
    const uint32_t msg = frame.name.empty() ? frame.number : RegisterWindowMessage(frame.name);
    if (msg == 0 || !m_window.IsMessageAllowedFromOutside(msg)) {
        DebugLine(L"ui: message " + std::to_wstring(msg) + L" from another process is not let in");
        return;
    }
    CWindowUI* window = &m_window;
    m_window.PostCall([window, msg, frame] {
        if (msg != kWmCopyData) {
            window->DispatchMessage(msg, frame.wParam, frame.lParam);
            return;
        }
        CopyDataUI data;
        data.dwData = static_cast<uintptr_t>(frame.lParam);
        data.data = frame.payload;
        window->DispatchMessage(kWmCopyData, frame.wParam, reinterpret_cast<LPARAM>(&data));
    });
}
