#pragma once
// The headset's live lights: twelve 17-byte HID output reports per frame, one colour plane of one
// half of the LEDs on one of its two light controllers each. Pure functions.
#include <array>
#include <cstdint>
#include <span>

constexpr size_t kHeadsetLightReportSize = 17;
constexpr size_t kHeadsetLightReportCount = 12;
constexpr size_t kHeadsetLitPositions = 13;  // positions 13 and above are not sent
constexpr uint8_t kHeadsetLightReportId = 0xFF;
constexpr uint8_t kHeadsetLightTop = 247;  // the controllers take no channel value above it
using HeadsetLightReport = std::array<uint8_t, kHeadsetLightReportSize>;

// The reports of one frame (3 bytes a position, already scaled by brightness, as EncodeLightFrame
// builds it), in sending order: report id, selector (0x22 or 0x44), register (0xAA/0xAD red of
// positions 0-6/7-12, 0xAB/0xAE green, 0xAC/0xAF blue), 0, then the plane's values, each capped at
// 247; missing positions send 0.
std::array<HeadsetLightReport, kHeadsetLightReportCount> EncodeHeadsetLightReports(
    std::span<const uint8_t> frame);
