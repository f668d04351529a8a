#include "devices/keyboard/keyboard_key_reports.h"

namespace {

constexpr uint32_t kPressReport = 0x05;
constexpr uint32_t kReleaseReport = 0x06;
constexpr uint8_t kPositions = 170;

std::array<uint8_t, 256> MakeIdentityMap() {
    std::array<uint8_t, 256> map{};
    for (size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(i < kPositions ? i : kPositions);
    }
    return map;
}

}  // namespace

std::optional<KeyPress> DecodeKeyReport(uint32_t report, std::span<const uint8_t> positionOf) {
    const uint32_t kind = report >> 8;
    const uint32_t index = report & 0xFF;
    if ((kind != kPressReport && kind != kReleaseReport) || index >= positionOf.size() ||
        positionOf[index] >= kPositions) {
        return std::nullopt;
    }
    return KeyPress{positionOf[index], kind == kPressReport};
}

std::span<const uint8_t> IdentityKeyMap() {
    static const std::array<uint8_t, 256> map = MakeIdentityMap();
    return map;
}

void KeyPressInbox::Post(KeyPress press) {
    std::lock_guard lock(m_mutex);
    if (m_count == kCapacity) {
        // Full: the oldest press gives way, so the latest state of each key survives.
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    m_ring[(m_first + m_count) % kCapacity] = press;
    ++m_count;
}

size_t KeyPressInbox::Take(Batch& batch) {
    std::lock_guard lock(m_mutex);
    const size_t count = m_count;
    for (size_t i = 0; i < count; ++i) {
        batch[i] = m_ring[(m_first + i) % kCapacity];
    }
    m_first = 0;
    m_count = 0;
    return count;
}
