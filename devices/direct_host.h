#pragma once
// A device host without a window (px300ctl, tests): results posted back run at once on the thread
// that posts them, and messages to the main window go nowhere.
#include "devices/device_host.h"

class CDirectHost : public IDeviceHost {
public:
    void PostToUi(std::function<void()> call) override { call(); }
    LRESULT SendToMain(uint32_t, WPARAM, LPARAM) override { return 0; }
};
