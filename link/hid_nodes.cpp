/*
 * Finds the HID nodes of the hidraw and virtual transports, opens them and tells their identities.
 * A cache keyed by node path, guarded by g_mutex together with the sysfs root, keeps each node's
 * parsed collections for as long as its identity stays the same, so repeated listings skip
 * descriptor reads. OpenHidNode chooses the transport by name and always parses the descriptor
 * again.
 */
#include "link/hid_nodes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "link/hid_path.h"
#include "link/hid_transports.h"
#include "link/virtual_wire.h"
#include "platform/text.h"

namespace {
std::mutex g_mutex;
std::string g_sysfsRoot;

struct CachedNode {
    std::string identity;
    HidNode node;
    bool usable = false;  // descriptor read and parsed
};
std::map<std::wstring, CachedNode> g_cache;  // by node path

// Fills the node from the cache, reading and parsing the descriptor only for a node not seen before
// under this identity. Caller holds g_mutex.
bool Resolve(RawHidNode& raw, HidNode& node) {
    CachedNode& cached = g_cache[raw.node.node];
    // An empty identity never matches, so such a node is read again on every listing. A node whose
    // read or parse failed is stored as unusable under its identity and stays left out until the
    // identity changes.
    if (cached.identity != raw.identity || raw.identity.empty()) {
        cached = CachedNode{raw.identity, raw.node, false};
        std::vector<uint8_t> descriptor;
        std::vector<HidPreparsedData> collections;
        const bool read = raw.node.transport == L"hidraw" ? ReadHidrawNode(raw, descriptor)
                                                          : ReadVirtualNode(raw, descriptor);
        if (read && ParseReportDescriptor(descriptor.data(), descriptor.size(), collections)) {
            cached.node = raw.node;
            for (const auto& c : collections) {
                cached.node.collections.push_back({c.caps.usagePage, c.caps.usage});
            }
            cached.usable = true;
        }
    }
    node = cached.node;
    return cached.usable;
}
}  // namespace

uint16_t CollectionNumberOf(const HidNode& node, size_t index) {
    // A node with a single collection gets 0, so its path carries no collection part.
    return node.collections.size() > 1 ? static_cast<uint16_t>(index + 1) : 0;
}

std::wstring CollectionPath(const HidNode& node, size_t index) {
    const uint16_t number = CollectionNumberOf(node, index);
    return FormatInterfacePath(node.transport, node.node, node.vendor, node.product, node.interfaceNumber,
                               number != 0 ? std::optional<uint16_t>(number) : std::nullopt);
}

void SetHidSysfsRoot(std::string root) {
    std::lock_guard lock(g_mutex);
    g_sysfsRoot = std::move(root);
    // The cache is cleared because entries read under the old root are no longer valid.
    g_cache.clear();
}

bool ListHidNodes(std::vector<HidNode>& nodes) {
    std::vector<RawHidNode> raw;
    std::lock_guard lock(g_mutex);
    // Either transport failing returns false before nodes is cleared, so the caller's list is left
    // unchanged.
    if (!ListHidrawNodes(g_sysfsRoot, raw) || !ListVirtualNodes(VirtualDeviceDir(), raw)) {
        return false;
    }
    nodes.clear();
    nodes.reserve(raw.size());
    for (auto& r : raw) {
        HidNode node;
        if (Resolve(r, node)) {
            nodes.push_back(std::move(node));
        }
    }
    // Example: with 10 nodes listed, the cache is emptied once it holds more than 104 entries.
    if (g_cache.size() > 4 * raw.size() + 64) {  // forget nodes long gone
        g_cache.clear();
    }
    return true;
}

bool OpenHidNode(const std::wstring& transport, const std::wstring& node, bool read, bool write,
                 OpenedHidNode& out, bool* accessDenied) {
    const std::string path = WideToUtf8(node);
    // With neither read nor write the node opens as O_RDONLY; the virtual transport does not use
    // this flag.
    const int access = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    OpenedHidNode opened;
    std::vector<uint8_t> descriptor;
    int error = 0;
    bool ok = false;
    if (transport == L"hidraw") {
        ok = OpenHidrawNode(path, access, opened, descriptor, error);
    } else if (transport == L"virtual") {
        ok = OpenVirtualNode(path, opened, descriptor, error);
    } else {
        // An unknown transport counts as not found, so it is never reported as denied.
        error = ENOENT;
    }
    if (accessDenied != nullptr) {
        *accessDenied = !ok && (error == EACCES || error == EPERM);
    }
    if (!ok) {
        return false;
    }
    if (!ParseReportDescriptor(descriptor.data(), descriptor.size(), opened.collections)) {
        close(opened.fd);
        return false;
    }
    out = std::move(opened);
    return true;
}

std::string HidNodeIdentity(const std::wstring& transport, const std::wstring& node) {
    const std::string path = WideToUtf8(node);
    if (transport == L"hidraw") {
        const size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Names not starting with hidraw give an empty identity, which means the node is gone.
        if (name.rfind("hidraw", 0) != 0) {
            return {};
        }
        std::string root;
        {
            std::lock_guard lock(g_mutex);
            // The root is copied under the lock, so the identity lookup itself runs without
            // holding g_mutex.
            root = g_sysfsRoot;
        }
        return HidrawIdentity(root + "/sys/class/hidraw/" + name);
    }
    if (transport == L"virtual") {
        const size_t n = std::char_traits<char>::length(kVirtualSocketSuffix);
        // The path must be longer than the suffix and end with it; the stem passed on drops the
        // suffix.
        if (path.size() <= n || path.compare(path.size() - n, n, kVirtualSocketSuffix) != 0) {
            return {};
        }
        return VirtualIdentity(path.substr(0, path.size() - n));
    }
    return {};
}
