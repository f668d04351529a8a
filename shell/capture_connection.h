#pragma once
// The sound capture program as px300 knows it: the local endpoint connection it said hello on. Frames
// to it go back on that connection. The main window drops it when the connection ends, so while it
// exists the program is known.
#include <functional>

#include "audio/capture_window.h"

class CCaptureConnection final : public ICaptureWindow {
public:
    using Reply = std::function<void(const LocalFrame&)>;

    CCaptureConnection(uint64_t connection, Reply reply) : m_connection(connection), m_reply(std::move(reply)) {}
    bool Known() const override { return true; }
    // Queues the frame on the connection; it never waits, so timeoutMs does not matter.
    bool Send(const LocalFrame& frame, int /*timeoutMs*/) override {
        m_reply(frame);
        return true;
    }
    uint64_t Connection() const { return m_connection; }

private:
    uint64_t m_connection;
    Reply m_reply;
};
