#pragma once
// What the power panel shows for a device's 6-byte status block: charge text and ring, charging
// state image, the wireless logo and, on the mouse pad, the phone lying on it. A pure function.
//
// Status bytes: 0 charge level in percent, 1 charge state (0, 1 charging, 2), 3 the wireless flag
// (1 through the receiver), 5 the phone type on the pad (1 iPhone, 2 Samsung, 3 other, else none).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

constexpr size_t kPowerStatusSize = 6;

struct PowerDisplay {
    std::wstring levelText;  // "30%"
    int progress = 0;        // 100 - level: the ring shows the part that is used up
    bool progressShown = true;
    std::wstring stateImage;  // empty: the state image is left as it is
    bool wireless = false;
    std::optional<bool> wirelessLogo;  // set for the mouse (panel kind 2) only
    std::wstring phoneImage;           // set for the mouse pad (panel kind 3) only
    std::wstring phoneTip;
};

// panelKind is the device type code. A block shorter than 6 bytes reads its missing bytes as 0; a
// level above 100 shows 100.
PowerDisplay PowerDisplayOf(int panelKind, std::span<const uint8_t> status);
