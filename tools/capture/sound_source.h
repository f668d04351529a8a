#pragma once
// Where the capture program's sound comes from: the sound server's default output (pulse_source.h)
// or a WAV file (file_source.h). A source delivers mono float samples on a thread of its own until it
// ends or is stopped.
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "platform/event.h"

class ISoundSource {
public:
    using Feed = std::function<void(std::span<const float>)>;
    virtual ~ISoundSource() = default;
    virtual int SampleRate() const = 0;
    // Starts delivering samples to feed (on the source's thread). False with a reason in error.
    virtual bool Start(Feed feed, std::string& error) = 0;
    // Set once the source has ended by itself: a file played to its end (Error() empty) or the sound
    // server went away (Error() says so).
    CEvent& Ended() { return m_ended; }
    std::string Error() const {
        std::lock_guard lock(m_errorMutex);
        return m_error;
    }
    // Stops delivering within a bounded wait; feed is not called after it returns.
    virtual void Stop() = 0;

protected:
    void End(std::string error) {
        {
            std::lock_guard lock(m_errorMutex);
            m_error = std::move(error);
        }
        m_ended.Set();
    }

private:
    CEvent m_ended{true, false};
    // Written before m_ended is set and read after; the lock makes that order visible to the reader,
    // which learns of the end through the event's descriptor, not through a lock.
    mutable std::mutex m_errorMutex;
    std::string m_error;
};
