/*
 * Holds the fixed table of properties and looks names up in it by exact comparison. Each entry
 * names the endpoint side that carries it, how its value is encoded and the mixer role, if any,
 * that backs it; entries with role None are kept only in the value store, apart from the read-only
 * feature list.
 */
#include "SDK/osconf/property_table.h"

#include <array>

namespace {
using enum EndpointSide;
using enum ValueKind;
using enum MixerRole;

// Names must be unique, since FindProperty returns the first match. Five entries have a role other
// than None; VolumeControl and AAVolumeControl are Real values kept in the store, not on the card.
constexpr std::array kProperties = {
    PropertyInfo{L"GetSupportFeature", Both, FeatureList, None},
    PropertyInfo{L"Enable_EQ_GFX", Render, Switch, None},
    PropertyInfo{L"EQ_Slider1", Render, Integer, None},
    PropertyInfo{L"EQ_Slider2", Render, Integer, None},
    PropertyInfo{L"EQ_Slider3", Render, Integer, None},
    PropertyInfo{L"EQ_Slider4", Render, Integer, None},
    PropertyInfo{L"EQ_Slider5", Render, Integer, None},
    PropertyInfo{L"EQ_Slider6", Render, Integer, None},
    PropertyInfo{L"EQ_Slider7", Render, Integer, None},
    PropertyInfo{L"EQ_Slider8", Render, Integer, None},
    PropertyInfo{L"EQ_Slider9", Render, Integer, None},
    PropertyInfo{L"EQ_Slider10", Render, Integer, None},
    PropertyInfo{L"Enable_RFX_GFX", Render, Switch, None},
    PropertyInfo{L"RFX_ENVIRONMENT", Render, Integer, None},
    PropertyInfo{L"RFX_ROOMSIZE", Render, Integer, None},
    PropertyInfo{L"VirtualSurroundEffectControl", Render, Integer, None},
    PropertyInfo{L"VolumeControl", Capture, Real, None},
    PropertyInfo{L"MuteControl", Capture, Switch, CaptureSwitch},
    PropertyInfo{L"VolumeScalarControl", Capture, Scalar, CaptureVolume},
    PropertyInfo{L"GetAAMaxVol", Capture, Presence, MonitorVolume},
    PropertyInfo{L"AAVolumeControl", Capture, Real, None},
    PropertyInfo{L"AAMuteControl", Capture, Switch, MonitorSwitch},
    PropertyInfo{L"AAVolumeScalarControl", Capture, Scalar, MonitorVolume},
    PropertyInfo{L"Enable_MAGICVOICE", Capture, Switch, None},
    PropertyInfo{L"Enable_MICECHO", Capture, Switch, None},
    PropertyInfo{L"MagicVoice_Selection", Capture, Integer, None},
    PropertyInfo{L"Enable_ENC_LFX", Capture, Switch, None},
};
}  // namespace

const PropertyInfo* FindProperty(std::wstring_view name) {
    // A linear scan over the table; wstring_view compares whole names, so a prefix or a name
    // differing in case does not match.
    for (const PropertyInfo& property : kProperties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

bool IsWritable(const PropertyInfo& property) {
    // FeatureList and Presence are read only, so PropertyControl answers OSCONF_READ_ONLY for
    // them.
    return property.kind != FeatureList && property.kind != Presence;
}
