/*
 * Paints a bar graph of the stored values. The whole rect is filled white, then each value gets a
 * one-pixel black line from its AudioRecordLineTop to the bottom, two pixels apart, until the
 * width runs out.
 */
#include "controls/audio_record.h"

#include <algorithm>

#include "ui/render.h"

namespace {
constexpr UiColor kWhite = 0xFFFFFFFF;
constexpr UiColor kBlack = 0xFF000000;
}  // namespace

int AudioRecordLineTop(int32_t value, int height) {
    // 64-bit arithmetic keeps value × height from overflowing; value 4096 with height 100 rises
    // 50, so the top is 50.
    const int64_t rise = static_cast<int64_t>(value) * height / CAudioRecordUI::kFullScale;
    // A negative value would land below the bottom and a value above 8192 above the top, so both
    // are clamped.
    return static_cast<int>(std::clamp<int64_t>(height - rise, 0, height));
}

CAudioRecordUI::CAudioRecordUI() {
    for (int i = 0; i < 256; ++i) {
        // The remaining values stay 0 from the brace initializer.
        m_values[static_cast<size_t>(i)] = i;
    }
}

void CAudioRecordUI::PaintStatusImage(CRenderUI& render) {
    render.FillRect(m_pos, kWhite);
    const int height = m_pos.Height();
    // A width of 300 draws 150 lines, however many values there are.
    for (int k = 0; k < kValueCount && 2 * k < m_pos.Width(); ++k) {
        const int left = m_pos.left + 2 * k;
        const int top = m_pos.top + AudioRecordLineTop(m_values[static_cast<size_t>(k)], height);
        render.FillRect(UiRect{left, top, left + 1, m_pos.bottom}, kBlack);
    }
}
