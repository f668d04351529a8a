#pragma once
// The main window, telling its watcher the spectrum bands after each spectrum frame it took (for the
// capture link's test and bench).
#include <array>
#include <functional>

#include "shell/main_wnd.h"
#include "ui/messages.h"

class BandWatchingWindow : public CMainWnd {
public:
    using CMainWnd::CMainWnd;
    LRESULT HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        const LRESULT result = CMainWnd::HandleMessage(msg, wParam, lParam, handled);
        if (msg == kWmCopyData && onFrame) {
            if (const auto* data = reinterpret_cast<const CopyDataUI*>(lParam); data != nullptr && data->dwData == 1) {
                onFrame(SoundInput().Bands());
            }
        }
        return result;
    }

    std::function<void(const std::array<int32_t, kSpectrumBandCount>&)> onFrame;
};
