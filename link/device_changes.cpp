/*
 * Waits for device changes for a discovery loop. When hidraw events and a watch on the virtual
 * device folder are both available, Wait sleeps until one of them fires or the stop descriptor
 * becomes readable. Without them, Wait returns at least once per cycle so the caller can poll. If
 * the folder watch is lost during a Wait, the object switches to the timed cycle for good.
 */
#include "link/device_changes.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "link/virtual_wire.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "platform/tick.h"

CDeviceChanges::CDeviceChanges(DiscoveryWake wake, int cycleMs)
    : m_cycleMs(cycleMs), m_virtualDir(VirtualDeviceDir()) {
    if (wake == DiscoveryWake::Timer) {
        // The timer choice skips opening the monitors entirely. Their descriptors stay closed, and
        // poll then sees only the stop descriptor.
        FallBack("monitors not wanted");
        return;
    }
    std::string problem;
    if (!m_hidraw.Open(&problem)) {
        FallBack("hidraw: " + problem);
    } else if (!m_folder.Open(m_virtualDir)) {
        FallBack("cannot watch " + m_virtualDir);
    } else {
        m_watching = true;
    }
}

void CDeviceChanges::FallBack(const std::string& problem) {
    m_watching = false;
    DebugLine(L"discovery: " + Utf8ToWide(problem) + L"; looking for devices every " +
              std::to_wstring(m_cycleMs) + L" ms");
}

bool CDeviceChanges::Watching() const {
    return m_watching;
}

CDeviceChanges::Wake CDeviceChanges::Wait(int stopFd, int timeoutMs) {
    // With working monitors and a stop descriptor, the caller's limit is used as given, and -1
    // waits with no limit. Otherwise the wait is capped by the cycle. For example, a 5000 ms limit
    // with a 2000 ms cycle waits 2000 ms, and -1 also waits 2000 ms.
    const int limit = m_watching && stopFd >= 0 ? timeoutMs
                      : timeoutMs < 0           ? m_cycleMs
                                                : std::min(timeoutMs, m_cycleMs);
    const uint64_t deadline = GetTickCount64() + static_cast<uint64_t>(std::max(limit, 0));
    for (;;) {
        const uint64_t now = GetTickCount64();
        // The time left is worked out again on each pass. Events that bring no change therefore do
        // not restart the full wait.
        const int left = limit < 0 ? -1 : static_cast<int>(deadline > now ? deadline - now : 0);
        // A closed monitor has fd -1, which poll passes over.
        pollfd fds[3] = {{stopFd, POLLIN, 0}, {m_hidraw.Fd(), POLLIN, 0}, {m_folder.Fd(), POLLIN, 0}};
        const int n = poll(fds, 3, left);
        if (n == 0) {
            return Wake::TimedOut;
        }
        if (n < 0) {
            continue;  // interrupted by a signal (with these arguments poll fails for nothing else)
        }
        // A stop is checked before any change, so it wins when both are ready at once.
        if (fds[0].revents != 0) {
            return Wake::Stopped;
        }
        // A readable monitor whose events bring no change does not end the wait; the loop polls
        // again for the time left.
        const bool hidraw = fds[1].revents != 0 && m_hidraw.TakeChanges();
        const bool folder = fds[2].revents != 0 && m_folder.TakeChanges();
        if (m_watching && !m_folder.Watching()) {
            FallBack("lost the watch on " + m_virtualDir);
            return Wake::Changed;  // what changed is not known: look now, then every cycle
        }
        if (hidraw || folder) {
            return Wake::Changed;
        }
    }
}
