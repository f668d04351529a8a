#pragma once
// A device object's I/O worker: runs the command sequences of one device in the order they were
// posted, on a thread of its own, so no window ever waits on a slow or silent device. Results go back
// through the poster the owner gives (the UI thread in the window; the worker itself in px300ctl).
//
// Threads: Post and WaitIdle from any thread; jobs run on the worker, one at a time. Stop waits at most
// its bound; a job blocked in a device write is woken by closing the device's link first.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CDeviceIo {
public:
    using Job = std::function<void()>;

    explicit CDeviceIo(std::wstring name);
    ~CDeviceIo();  // Stop()
    CDeviceIo(const CDeviceIo&) = delete;
    CDeviceIo& operator=(const CDeviceIo&) = delete;

    // Queues a job; the worker starts on the first one. False after Stop.
    bool Post(Job job);
    // Waits until every job posted so far has run; false when timeoutMs passed first.
    bool WaitIdle(int timeoutMs);
    // Jobs queued or running.
    size_t Pending() const;
    // Drops the jobs not started, lets the running one end (at most timeoutMs) and ends the thread.
    bool Stop(int timeoutMs = 1000);

private:
    void Run();

    const std::wstring m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_running = false;  // a job is running
    bool m_stopping = false;
    bool m_ended = false;
    std::thread m_thread;
};

// One command sequence: once a command got no answer at all (the device is absent or silent), the
// rest of the sequence is not sent and returns that same result.
class CCommandSequence {
public:
    template <class Command>
    int operator()(Command&& command) {
        if (m_silent) {
            return m_silentResult;
        }
        const int result = command();
        if (IsNoAnswer(result)) {
            m_silent = true;
            m_silentResult = result;
        }
        return result;
    }
    bool Silent() const { return m_silent; }
    // Not read, not written, or answered by the receiver for an absent device.
    static bool IsNoAnswer(int result);

private:
    bool m_silent = false;
    int m_silentResult = 0;
};
