/*
 * Each edit returns a changed copy and never touches the caller's record. The channels of the
 * edited colour come from EditedColour. When the foreground is edited, sevenColor becomes 0; the
 * palette edit does this only when a channel really changed.
 */
#include "audio/audio_light_edits.h"

#include <array>

#include "config/color_component.h"

namespace {
// The pointers point into the record passed in, in red, green, blue order. They are valid only
// while that record lives.
std::array<uint8_t*, 3> EditedColour(AudioLightRecord& record) {
    if (record.colorType != 0) {
        return {&record.foreRed, &record.foreGreen, &record.foreBlue};
    }
    return {&record.backRed, &record.backGreen, &record.backBlue};
}

// True when the colour changed.
bool SetEditedColour(AudioLightRecord& record, uint32_t colour) {
    // Takes bits 16-23, 8-15 and 0-7, and the top byte is dropped. For example, 0xFF102030 gives
    // 0x10, 0x20 and 0x30.
    const std::array<uint8_t, 3> channels = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                             static_cast<uint8_t>(colour)};
    bool changed = false;
    const std::array<uint8_t*, 3> edited = EditedColour(record);
    for (size_t i = 0; i < channels.size(); ++i) {
        // Each channel is compared before it is written, so the result shows whether any of the
        // three differed.
        changed = changed || *edited[i] != channels[i];
        *edited[i] = channels[i];
    }
    return changed;
}
}  // namespace

AudioLightRecord WithPaletteColour(AudioLightRecord record, uint32_t colour) {
    if (SetEditedColour(record, colour) && record.colorType != 0) {
        record.sevenColor = 0;
    }
    return record;
}

AudioLightRecord WithPresetColour(AudioLightRecord record, uint32_t colour) {
    SetEditedColour(record, colour);
    if (record.colorType != 0) {
        record.sevenColor = 0;
    }
    return record;
}

AudioLightRecord WithEditedComponent(AudioLightRecord record, int component, std::wstring_view text) {
    if (component < 0 || component > 2) {
        return record;
    }
    *EditedColour(record)[static_cast<size_t>(component)] = static_cast<uint8_t>(ReadColorComponent(text).value);
    if (record.colorType != 0) {
        record.sevenColor = 0;
    }
    return record;
}

AudioLightRecord WithoutBackground(AudioLightRecord record) {
    record.backRed = record.backGreen = record.backBlue = 0;
    return record;
}
