/*
 * Builds the twelve light reports from one RGB frame, three bytes per position. kOrder fixes each
 * report's place: for each colour in turn, selector 0x22 first half, 0x22 second half, 0x44 first
 * half, 0x44 second half. Both selectors get the same frame values.
 */
#include "devices/headset/headset_light_reports.h"

#include <algorithm>

namespace {
// The first half fills seven data bytes (4-10). The second half fills six (4-9), leaving bytes
// 10-16 at zero.
constexpr size_t kFirstHalf = 7;  // positions 0-6; the second half is 7-12
constexpr size_t kDataByte = 4;

struct ReportSlot {
    uint8_t selector;
    uint8_t reg;
    size_t channel;  // 0 red, 1 green, 2 blue
    bool secondHalf;
};
// clang-format off
constexpr ReportSlot kOrder[kHeadsetLightReportCount] = {
    {0x22, 0xAA, 0, false}, {0x22, 0xAD, 0, true}, {0x44, 0xAA, 0, false}, {0x44, 0xAD, 0, true},
    {0x22, 0xAB, 1, false}, {0x22, 0xAE, 1, true}, {0x44, 0xAB, 1, false}, {0x44, 0xAE, 1, true},
    {0x22, 0xAC, 2, false}, {0x22, 0xAF, 2, true}, {0x44, 0xAC, 2, false}, {0x44, 0xAF, 2, true},
};
// clang-format on
}  // namespace

std::array<HeadsetLightReport, kHeadsetLightReportCount> EncodeHeadsetLightReports(
    std::span<const uint8_t> frame) {
    std::array<HeadsetLightReport, kHeadsetLightReportCount> reports{};
    for (size_t r = 0; r < kHeadsetLightReportCount; ++r) {
        const ReportSlot& slot = kOrder[r];
        HeadsetLightReport& report = reports[r];
        report[0] = kHeadsetLightReportId;
        report[1] = slot.selector;
        report[2] = slot.reg;
        // Green of position 8 is read from frame[8 * 3 + 1] = frame[25] and lands in byte 4 + 8 -
        // 7 = 5 of a second-half report.
        const size_t first = slot.secondHalf ? kFirstHalf : 0;
        const size_t last = slot.secondHalf ? kHeadsetLitPositions : kFirstHalf;
        for (size_t position = first; position < last; ++position) {
            const size_t at = position * 3 + slot.channel;
            // A frame too short for a position sends 0 there, and a value of 255 is sent as 247.
            const uint8_t value = at < frame.size() ? frame[at] : 0;
            report[kDataByte + position - first] = std::min(value, kHeadsetLightTop);
        }
    }
    return reports;
}
