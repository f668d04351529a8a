#pragma once
// Changes the lighting panel's audio section makes to the keyboard's sound display record. The
// colour they change is the one being edited: the foreground when colorType is set, else the
// background. Colours are 0xAARRGGBB.
#include <cstdint>
#include <string_view>

#include "config/profile_records.h"

// A palette colour; a changed foreground leaves the colour wheel (sevenColor 0).
AudioLightRecord WithPaletteColour(AudioLightRecord record, uint32_t colour);
// A preset colour; editing the foreground leaves the colour wheel.
AudioLightRecord WithPresetColour(AudioLightRecord record, uint32_t colour);
// Component 0 (red), 1 (green) or 2 (blue) from an edit's text: above 255 is 255, empty is 0;
// editing the foreground leaves the colour wheel. Another component changes nothing.
AudioLightRecord WithEditedComponent(AudioLightRecord record, int component, std::wstring_view text);
// The background black.
AudioLightRecord WithoutBackground(AudioLightRecord record);
