#pragma once
// What wakes the discovery thread: udev's hidraw monitor and a watch on the virtual-device folder.
// Where either cannot be used the thread also looks every cycle, as it did before it had monitors.
#include <string>

#include "link/hidraw_monitor.h"
#include "platform/folder_watch.h"

// How discovery learns of changes; Timer refuses the monitors and looks every cycle (tests of that
// path, and the way things go where the monitors cannot be opened).
enum class DiscoveryWake { Monitors, Timer };

class CDeviceChanges {
public:
    enum class Wake { Changed, TimedOut, Stopped };

    // Opens the monitors (with DiscoveryWake::Monitors) on the folder VirtualDeviceDir() names now.
    // Writes one debug line when they are not both used.
    CDeviceChanges(DiscoveryWake wake, int cycleMs);

    // Both monitors are open and watching.
    bool Watching() const;

    // Waits until a monitor reports a change, stopFd becomes readable or timeoutMs passes (-1: no
    // limit). Without both monitors (or without stopFd) the wait ends after the cycle at the latest.
    // A notification about something else does not end it.
    Wake Wait(int stopFd, int timeoutMs);

private:
    void FallBack(const std::string& problem);

    const int m_cycleMs;
    const std::string m_virtualDir;
    CHidrawMonitor m_hidraw;
    CFolderWatch m_folder;
    bool m_watching = false;
};
