#pragma once
// Key presses the keyboard reports on its consumer collection, for the reactive light modes: 0x05kk is a
// press and 0x06kk a release of device key index kk. Decoding is pure; the inbox carries decoded presses
// from the listening thread to the light thread.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

struct KeyPress {
    uint8_t position = 0;  // key position on the keyboard's light array, 0-169
    bool pressed = false;  // false: released
};

// The key of a press (0x0500-0x05FF) or release (0x0600-0x06FF) report; positionOf[device key index] is
// its key position, where an index past the map's end or a position of 170 or more means the device key
// has no position. Nothing for other report values and for keys without a position.
std::optional<KeyPress> DecodeKeyReport(uint32_t report, std::span<const uint8_t> positionOf);

// Device key index i at key position i, for the indexes 0-169; the others have no position.
std::span<const uint8_t> IdentityKeyMap();

// Presses handed from one thread to another. Post never blocks for long and keeps the latest kCapacity
// presses when nobody takes them (the light thread may be stopped); Take hands them over oldest first and
// empties the inbox. Either may be called from any thread.
class KeyPressInbox {
public:
    static constexpr size_t kCapacity = 64;
    void Post(KeyPress press);
    using Batch = std::array<KeyPress, kCapacity>;
    // Copies the presses into batch and returns how many there were.
    size_t Take(Batch& batch);

private:
    std::mutex m_mutex;
    std::array<KeyPress, kCapacity> m_ring{};
    size_t m_first = 0;  // index of the oldest press
    size_t m_count = 0;
};
