/*
 * Wraps a udev netlink monitor filtered to hidraw: Open creates the udev context and monitor, Fd
 * exposes its socket for polling, and TakeChanges drains queued events. Only the fact that
 * something changed is reported, so the caller has to rescan the nodes itself.
 */
#include "link/hidraw_monitor.h"

#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CHidrawMonitor::~CHidrawMonitor() {
    Close();
}

// Safe to call repeatedly: each handle is released once and then nulled, so the destructor, Open's
// restart and Open's failure path can all run it.
void CHidrawMonitor::Close() {
    if (m_monitor != nullptr) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (m_udev != nullptr) {
        udev_unref(m_udev);
        m_udev = nullptr;
    }
}

bool CHidrawMonitor::Open(std::string* problem) {
    // Reopening drops any monitor that is already open before a new one is made.
    Close();
    // udev's own events only reach a monitor while its daemon runs; it makes this file when it starts.
    const char* source = access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
    m_udev = udev_new();
    // When udev_new fails, the monitor stays null and the first branch below reports errno.
    m_monitor = m_udev != nullptr ? udev_monitor_new_from_netlink(m_udev, source) : nullptr;
    if (m_monitor == nullptr) {
        *problem = std::string("no ") + source + " monitor: " + std::strerror(errno);
    } else if (const int error =
                   udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr);
               error < 0) {
        *problem = std::string("cannot filter the ") + source + " monitor: " + std::strerror(-error);
    } else if (const int error = udev_monitor_enable_receiving(m_monitor); error < 0) {
        *problem = std::string("cannot listen to the ") + source + " monitor: " + std::strerror(-error);
    } else {
        return true;
    }
    // Any failure after creation releases both handles, so Fd returns -1 afterwards.
    Close();
    return false;
}

int CHidrawMonitor::Fd() const {
    return m_monitor != nullptr ? udev_monitor_get_fd(m_monitor) : -1;
}

bool CHidrawMonitor::TakeChanges() {
    bool any = false;
    while (m_monitor != nullptr) {
        // Never waits: the monitor's socket does not block.
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (device == nullptr) {
            break;
        }
        // The device's details are discarded; each received device only marks that a change
        // happened.
        udev_device_unref(device);
        any = true;
    }
    return any;
}
