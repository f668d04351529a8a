/*
 * Runs one discovery pass into a slot list with a target that swallows every message, and words
 * the hint for a node that could not be opened.
 */
#include "link/scan_once.h"

#include "link/discovery.h"
#include "platform/text.h"

namespace {
// Posting reports success and sending answers 0, so discovery runs with no window behind it.
class QuietTarget : public IMessageTarget {
public:
    bool PostMessage(uint32_t, WPARAM, LPARAM) override { return true; }
    LRESULT SendMessage(uint32_t, WPARAM, LPARAM) override { return 0; }
};
}  // namespace

bool ScanSlotsOnce(CSlotList& slots, std::set<std::wstring>* denied) {
    QuietTarget target;
    CDiscovery discovery(slots, target);
    if (!discovery.ScanOnce()) {
        return false;
    }
    if (denied != nullptr) {
        *denied = discovery.DeniedPaths();
    }
    return true;
}

std::string PermissionHint(const std::wstring& path) {
    return "no permission to open " + WideToUtf8(path) +
           ": install the udev rule with 'sudo make install' (packaging/udev/70-px300.rules), then unplug and "
           "replug the device";
}
