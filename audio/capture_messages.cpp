/*
 * Builds the frames the main window sends the capture program. The style colour goes as a
 * fixed-size copy-data payload; the other messages carry only wParam and lParam.
 */
#include "audio/capture_messages.h"

#include "ui/messages.h"

namespace {
void PutValue(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        // Writes little-endian whatever the host order: byte i takes bits 8i to 8i+7. For example,
        // 258 gives 02 01 00 00.
        bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}
}  // namespace

LocalFrame StyleColourFrame(const AudioStyleSet& styles, WPARAM sender) {
    const AudioStyleColour& colour = styles.CurrentColour();
    LocalFrame frame{L"", kWmCopyData, sender, static_cast<LPARAM>(kCopyStyleColour),
                     std::vector<uint8_t>(kStyleColourBytes, 0)};
    PutValue(frame.payload, 0, colour.red);
    PutValue(frame.payload, 4, colour.green == 0 ? 1 : colour.green);
    PutValue(frame.payload, 8, colour.blue);
    return frame;
}

LocalFrame CaptureMessage(WPARAM wParam, LPARAM lParam) {
    return LocalFrame{kCaptureMessageName, 0, wParam, lParam, {}};
}
