#include "devices/device_io.h"

#include <chrono>

#include "link/command_link.h"
#include "platform/debug.h"
#include "platform/worker_thread.h"

CDeviceIo::CDeviceIo(std::wstring name) : m_name(std::move(name)) {}

CDeviceIo::~CDeviceIo() {
    Stop();
}

bool CDeviceIo::Post(Job job) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return false;
    }
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] {
            NameThisThread(m_name);
            Run();
        });
    }
    m_jobs.push_back(std::move(job));
    m_wake.notify_one();
    return true;
}

bool CDeviceIo::WaitIdle(int timeoutMs) {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return (m_jobs.empty() && !m_running) || m_ended; });
}

size_t CDeviceIo::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + (m_running ? 1 : 0);
}

void CDeviceIo::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) {
            break;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
    m_ended = true;
    m_idle.notify_all();
}

bool CDeviceIo::Stop(int timeoutMs) {
    bool ended = true;
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
        m_wake.notify_one();
        if (!m_thread.joinable()) {
            return true;
        }
        ended = m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ended; });
        if (!ended) {
            DebugLine(m_name + L": I/O job did not end within " + std::to_wstring(timeoutMs) + L" ms");
        }
    }
    // Every wait in a job is bounded by the link's timeouts, so the join ends.
    m_thread.join();
    return ended;
}

bool CCommandSequence::IsNoAnswer(int result) {
    return result == LINK_NOT_READY || result == LINK_WRITE_FAILED || result == LINK_DEVICE_ABSENT;
}
