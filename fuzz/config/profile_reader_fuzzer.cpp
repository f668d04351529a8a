// Arbitrary bytes parsed once as a profile file's content, then every section reader of the profile
// kinds on its "Device"[0]: no files, no writes and no text building, so the readers meet millions of
// documents in minutes. The round trip through files and writers is the profile fuzzers' work.
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "config/hs6533_profiledata.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "config/keyboard_profiledata.h"
#include "config/mouse_profiledata.h"

namespace {
// The base sections (the mouse pad's whole profile) and the mouse's own.
void ReadMouse(const Json::Value& document) {
    CMouseProfiledata mouse;
    mouse.SetDocument(document);
    mouse.ReadLightInfo();
    mouse.ReadAudioLight();
    mouse.ReadLightZones();
    mouse.ReadKeyAssignments();
    mouse.ReadDpiStages();
    mouse.ReadMouseSystem();
    mouse.ReadCorrections();
}

// The group index comes from the file, so it is any number, and the colour list is mended around it.
// A few colours take every path of the reader; the program's 170 would only repeat them.
void ReadKeyboard(const Json::Value& document) {
    constexpr int32_t kColors = 8;
    CKeyboardProfiledata keyboard;
    keyboard.SetDocument(document);
    keyboard.ReadKeyboardSystem();
    const int32_t group = keyboard.ReadCustomGroupIndex();
    if (keyboard.ReadCustomColors(group, kColors).size() != kColors) {
        abort();
    }
}

// Every kind of equaliser type (preset rows, the custom type, others) and the custom slot the file
// selects; a row always has ten bands, whatever the document held.
void ReadHeadset(Json::Value document) {
    CHs6533Profiledata headset;
    headset.SetDocument(std::move(document));
    const HeadsetSystemSettings settings = headset.ReadHeadsetSystem();
    for (int32_t type : {settings.eqType, 0, 1, 12, kCustomEqType, 20}) {
        const size_t bands = headset.ReadEqPreset(type).size();
        if (bands != (type == kCustomEqType ? 0 : kEqBandCount)) {
            abort();
        }
    }
    if (headset.ReadCustomEq(settings.customEqSelectIndex).size() != kEqBandCount) {
        abort();
    }
    headset.ReadCustomEqNames();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json::Value root = ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Json::Value& document = ElementOf(MemberOf(root, "Device"), 0);
    if (document.isNull()) {
        return 0;
    }
    ReadMouse(document);
    ReadKeyboard(document);
    ReadHeadset(document);
    return 0;
}
