/*
 * Virtual HID interfaces live in one folder as file pairs sharing a stem: a regular info file
 * holding vendor, product, interface number and descriptor, and a Unix socket. Listing builds a
 * raw node for each complete pair, with an identity taken from both files' metadata. Reading fills
 * the node from the info file; opening reads that file again and connects to the socket.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/hid_transports.h"
#include "link/virtual_wire.h"
#include "platform/text.h"

namespace {
// Empty when path does not end in suffix or is exactly suffix, so every stem returned is
// non-empty.
std::string Stem(const std::string& path, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return path.size() > n && path.compare(path.size() - n, n, suffix) == 0 ? path.substr(0, path.size() - n)
                                                                            : std::string();
}

bool ReadInfo(const std::string& infoPath, VirtualInterfaceInfo& info) {
    std::string text;
    // ReadSmallFile is given a cap of twice kMaxDescriptorSize plus 256 bytes; a failed read or
    // parse makes the whole info unusable.
    return ReadSmallFile(infoPath, 2 * kMaxDescriptorSize + 256, text) && ParseVirtualInfo(text, info);
}
}  // namespace

bool ListVirtualNodes(const std::string& dirPath, std::vector<RawHidNode>& out) {
    DIR* dir = opendir(dirPath.c_str());
    if (dir == nullptr) {
        // A missing folder, or a path that is not a folder, just means there are no virtual nodes;
        // any other error fails the listing.
        return errno == ENOENT || errno == ENOTDIR;
    }
    std::vector<std::string> stems;
    while (const dirent* e = readdir(dir)) {
        std::string stem = Stem(e->d_name, kVirtualInfoSuffix);
        if (!stem.empty()) {
            stems.push_back(std::move(stem));
        }
    }
    closedir(dir);
    std::sort(stems.begin(), stems.end());
    for (const auto& stem : stems) {
        RawHidNode raw;
        raw.identity = VirtualIdentity(dirPath + "/" + stem);
        // Skips stems whose info file is not regular or whose socket is missing or is not a
        // socket.
        if (raw.identity.empty()) {
            continue;
        }
        raw.source = dirPath + "/" + stem + kVirtualInfoSuffix;
        raw.node.transport = L"virtual";
        raw.node.node = Utf8ToWide(dirPath + "/" + stem + kVirtualSocketSuffix);
        out.push_back(std::move(raw));
    }
    return true;
}

std::string VirtualIdentity(const std::string& stem) {
    // Plugging binds a new socket and renames a new identity file into place: both inodes change.
    struct stat info {}, socket {};
    if (stat((stem + kVirtualInfoSuffix).c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        stat((stem + kVirtualSocketSuffix).c_str(), &socket) != 0 || !S_ISSOCK(socket.st_mode)) {
        return {};
    }
    // Any change to either file gives a new string: a rewritten info file changes its inode, size
    // or modification time, and a rebound socket changes its device or inode.
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + "/" +
           std::to_string(socket.st_dev) + ":" + std::to_string(socket.st_ino);
}

bool ReadVirtualNode(RawHidNode& raw, std::vector<uint8_t>& descriptor) {
    VirtualInterfaceInfo info;
    if (!ReadInfo(raw.source, info)) {
        return false;
    }
    raw.node.vendor = info.vendor;
    raw.node.product = info.product;
    raw.node.interfaceNumber = info.interfaceNumber;
    descriptor = std::move(info.descriptor);
    return true;
}

bool OpenVirtualNode(const std::string& socketPath, OpenedHidNode& out, std::vector<uint8_t>& descriptor,
                     int& error) {
    const std::string stem = Stem(socketPath, kVirtualSocketSuffix);
    VirtualInterfaceInfo info;
    sockaddr_un addr{};
    // sun_path needs room for the path and its closing NUL, so a path as long as the array is
    // refused.
    if (stem.empty() || socketPath.size() >= sizeof addr.sun_path) {
        error = ENOENT;
        return false;
    }
    if (!ReadInfo(stem + kVirtualInfoSuffix, info)) {
        // EACCES passes through so a permission problem can be told from an absent node; every
        // other read or parse failure counts as ENOENT.
        error = errno == EACCES ? EACCES : ENOENT;
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        error = errno;
        close(fd);
        return false;
    }
    out.fd = fd;
    out.vendor = info.vendor;
    out.product = info.product;
    descriptor = std::move(info.descriptor);
    return true;
}
