#pragma once
// The main window with a stand-in for its spectrum handling (until the real one is built), for the
// capture link's test and bench.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "devices/usb_device.h"
#include "shell/main_wnd.h"
#include "ui/messages.h"

// Stands in for the main window's spectrum handling until it is built: the 25 bands from the frame-to-
// frame differences of values 5j to 5j + 3, handed to the first keyboard every third frame.
class SpectrumStandIn : public CMainWnd {
public:
    using CMainWnd::CMainWnd;
    LRESULT HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        if (msg == kWmCopyData) {
            if (const auto* data = reinterpret_cast<const CopyDataUI*>(lParam); data != nullptr && data->dwData == 1) {
                OnFrame(data->data);
                if (onFrame) {
                    onFrame(m_bands);
                }
            }
        }
        return CMainWnd::HandleMessage(msg, wParam, lParam, handled);
    }

    // Called after each spectrum frame with the bands (tests and benches watch them).
    std::function<void(const std::array<uint32_t, 25>&)> onFrame;

private:
    void OnFrame(const std::vector<uint8_t>& payload) {
        std::array<int32_t, 500> frame{};
        std::memcpy(frame.data(), payload.data(), std::min(payload.size(), sizeof frame));
        for (int j = 0; j < 25; ++j) {
            uint32_t sum = m_bands[j];
            for (int k = 0; k < 4; ++k) {
                sum += static_cast<uint32_t>(std::abs(frame[5 * j + k] - m_previous[5 * j + k]));
            }
            m_bands[j] = sum / 4;
        }
        m_previous = frame;
        if (++m_count == 3) {
            m_count = 0;
            std::array<uint8_t, 2000> out{};
            std::memcpy(out.data(), m_bands.data(), sizeof m_bands);
            DeviceList(LIST_KEYBOARDS).front()->AudioSpectrum(out.data(), static_cast<int>(out.size()));
        }
    }

    std::array<int32_t, 500> m_previous{};
    std::array<uint32_t, 25> m_bands{};
    int m_count = 0;
};
