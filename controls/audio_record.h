#pragma once
// CAudioRecordUI ("AudioRecord"): a label that shows 500 values as a white field with a black
// one-pixel line every two pixels, rising from the bottom by value × height / 8192. The values are
// set once: i for value i below 256, 0 for the rest.
#include <array>
#include <cstdint>

#include "ui/label.h"

class CAudioRecordUI : public CLabelUI {
public:
    static constexpr int kValueCount = 500;
    static constexpr int kFullScale = 8192;

    CAudioRecordUI();
    std::wstring GetClass() const override { return L"AudioRecord"; }

    const std::array<int32_t, kValueCount>& Values() const { return m_values; }
    void PaintStatusImage(CRenderUI& render) override;

private:
    std::array<int32_t, kValueCount> m_values{};
};

// The top of value's line in a control of that height, top at 0 (below 0 or past height: clamped).
int AudioRecordLineTop(int32_t value, int height);
