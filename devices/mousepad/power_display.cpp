#include "devices/mousepad/power_display.h"

#include <algorithm>

namespace {
constexpr int kMousePanel = 2;
constexpr int kPadPanel = 3;

uint8_t ByteAt(std::span<const uint8_t> status, size_t index) {
    return index < status.size() ? status[index] : 0;
}

struct Phone {
    const wchar_t* image;
    const wchar_t* tip;
};
constexpr Phone kPhones[] = {
    {L"file='power/Phone_type_no_device.png'", L"Phone_type_no_device"},
    {L"file='power/Phone_type_iphone.png'", L"Phone_type_iphone"},
    {L"file='power/Phone_type_samsung.png'", L"Phone_type_samsung"},
    {L"file='power/Phone_type_other.png'", L"Phone_type_other"},
};
}  // namespace

PowerDisplay PowerDisplayOf(int panelKind, std::span<const uint8_t> status) {
    PowerDisplay d;
    const int level = std::min<int>(ByteAt(status, 0), 100);
    d.levelText = std::to_wstring(level) + L"%";
    d.progress = 100 - level;
    d.wireless = ByteAt(status, 3) != 0;
    if (panelKind == kMousePanel) {
        d.wirelessLogo = d.wireless;
    }
    switch (ByteAt(status, 1)) {
        case 0:
            d.stateImage = L"file='power/powered.png'";
            break;
        case 1:
            d.stateImage = d.wireless ? L"file='power/wuxian_powering.png'" : L"file='power/powering.png'";
            d.progressShown = !d.wireless;
            break;
        case 2:
            d.stateImage = L"file='power/power.png'";
            break;
        default:
            break;
    }
    if (panelKind == kPadPanel) {
        const uint8_t type = ByteAt(status, 5);
        const Phone& phone = type >= 1 && type <= 3 ? kPhones[type] : kPhones[0];
        d.phoneImage = phone.image;
        d.phoneTip = phone.tip;
    }
    return d;
}
