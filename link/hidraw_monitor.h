#pragma once
// Tells when hidraw nodes come, go or change, through udev's monitor (subsystem hidraw). With a udev
// daemon running the events come from it, after its rules have given a node its permissions; without
// one they come from the kernel, as nobody else would send them.
#include <string>

struct udev;
struct udev_monitor;

class CHidrawMonitor {
public:
    CHidrawMonitor() = default;
    ~CHidrawMonitor();
    CHidrawMonitor(const CHidrawMonitor&) = delete;
    CHidrawMonitor& operator=(const CHidrawMonitor&) = delete;

    // False, with the reason in *problem, when the monitor cannot be opened; nothing is then open.
    bool Open(std::string* problem);
    // Readable when events are pending (non-blocking); -1 when not open.
    int Fd() const;
    // Reads every pending event; true when any came.
    bool TakeChanges();

private:
    void Close();

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};
