#pragma once
// The sound capture program as px300 knows it: the local endpoint connection it said hello on. Frames
// to it go back on that connection; once the connection ends it is no longer known.
#include <functional>

#include "audio/capture_window.h"

class CCaptureConnection final : public ICaptureWindow {
public:
    using Reply = std::function<void(const LocalFrame&)>;

    CCaptureConnection(uint64_t connection, Reply reply) : m_connection(connection), m_reply(std::move(reply)) {}
    bool Known() const override { return m_known; }
    // Queues the frame on the connection (never waits, so timeoutMs is not needed); false once ended.
    bool Send(const LocalFrame& frame, int /*timeoutMs*/) override {
        if (m_known) {
            m_reply(frame);
        }
        return m_known;
    }
    uint64_t Connection() const { return m_connection; }
    void Ended() { m_known = false; }

private:
    uint64_t m_connection;
    Reply m_reply;
    bool m_known = true;
};
