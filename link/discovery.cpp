#include "link/discovery.h"

#include "link/hid_nodes.h"
#include "link/hid_path.h"
#include "platform/app_identity.h"
#include "platform/debug.h"

CDiscovery::CDiscovery(CSlotList& slots, IMessageTarget& target, DiscoveryWake wake)
    : m_slots(slots),
      m_target(target),
      m_identityMessage(RegisterWindowMessage(kAppIdentity)),
      m_wake(wake) {}

CDiscovery::~CDiscovery() {
    Stop();
}

bool CDiscovery::Start(CEvent& stopEvent) {
    stopEvent.Reset();
    m_firstScanDone = false;
    return m_thread.Start([this](const ThreadParam& p) { Run(p); }, this, &stopEvent);
}

bool CDiscovery::Stop(int timeoutMs) {
    return m_thread.Stop(timeoutMs);
}

void CDiscovery::Run(const ThreadParam& param) {
    CDeviceChanges changes(m_wake, kDiscoveryCycleMs);  // before the first pass: no change falls between
    const int stopFd = param.stopEvent->PollFd();
    int retries = 0;
    while (!param.stopEvent->IsSet()) {
        ScanOnce();
        const bool retry = m_retryWanted && retries < kDiscoveryRetries;
        const auto wake = changes.Wait(stopFd, retry ? kDiscoveryCycleMs : kWaitInfinite);
        if (wake == CDeviceChanges::Wake::Stopped) {
            break;
        }
        retries = wake == CDeviceChanges::Wake::Changed ? 0 : retries + 1;
    }
    DebugLine(L"抓取设备线程设定退出");
}

bool CDiscovery::ScanOnce() {
    bool listed = true;
    m_retryWanted = false;
    if (m_slots.AnyFree()) {
        listed = m_scanner.EnumerateInterfaces();
        if (listed) {
            ++m_scans;
            Scan();
            if (!m_firstScanDone) {
                m_firstScanDone = true;
                m_target.PostMessage(m_identityMessage, 0, 0);
            }
        }
        m_scanner.FreePathList();
    }
    CheckLiveness();
    m_retryWanted = m_retryWanted || !listed;
    return listed;
}

void CDiscovery::Scan() {
    while (const wchar_t* p = m_scanner.NextPath()) {
        const std::wstring path = p;
        const uint16_t vendor = ParseVid(path), product = ParsePid(path);
        const uint16_t collection = ParseCollectionNumber(path), interfaceNumber = ParseInterfaceNumber(path);
        // The path text rules out most interfaces without opening them. A path that already fills a
        // slot is not offered again: with rows sharing their numbers it would fill each of them.
        bool rowMatches = false;
        for (const auto& row : kMatchTable) {
            rowMatches =
                rowMatches || (row.vendor == vendor && row.product == product &&
                               row.collection == collection && row.interfaceNumber == interfaceNumber);
        }
        if (!rowMatches || !m_slots.FreeSlotFor(vendor, product, collection, interfaceNumber) ||
            m_slots.Holds(path)) {
            continue;
        }
        // Taken before the open: should the node be replaced in between, the next liveness check
        // sees another identity and frees the slot again.
        const auto parts = SplitInterfacePath(path);
        const std::string identity = parts ? HidNodeIdentity(parts->transport, parts->node) : std::string();
        if (identity.empty()) {
            continue;  // gone since the listing
        }
        if (!m_scanner.Open(path, true, false, true, false)) {
            // Access comes with a udev event (a rule applied, a replug); anything else may pass soon.
            m_retryWanted = m_retryWanted || !m_scanner.LastOpenDenied();
            if (m_scanner.LastOpenDenied() && m_deniedReported.insert(path).second) {
                DebugLine(L"discovery: no access to " + path +
                          L" (install the udev rule 70-px300.rules, then replug the device)");
            }
            continue;
        }
        ConnectionSlot seen;
        seen.nodeIdentity = identity;
        seen.vendor = m_scanner.Attributes().vendorId;
        seen.product = m_scanner.Attributes().productId;
        seen.interfaceNumber = interfaceNumber;
        seen.collection = collection;
        seen.usagePage = m_scanner.Capabilities().usagePage;
        seen.usage = m_scanner.Capabilities().usage;
        m_scanner.Close();
        for (const auto& row : kMatchTable) {
            if (!row.SameInterface(seen)) {
                continue;
            }
            seen.type = row.type;
            seen.role = row.role;
            if (const auto slot = m_slots.Claim(seen, path)) {
                m_target.SendMessage(WM_DEVICE_ARRIVED, *slot, 0);
            }
            break;
        }
    }
}

void CDiscovery::CheckLiveness() {
    for (size_t index : m_slots.Connected()) {
        const ConnectionSlot slot = m_slots.Get(index);
        const auto parts = SplitInterfacePath(slot.path);
        // The same name is not enough: a node unplugged and plugged again since is another device.
        if (parts && !slot.nodeIdentity.empty() &&
            HidNodeIdentity(parts->transport, parts->node) == slot.nodeIdentity) {
            continue;
        }
        m_slots.Release(index);
        m_target.SendMessage(WM_DEVICE_REMOVED, index, 0);
    }
}
