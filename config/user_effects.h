#pragma once
// The user's light effects: "velmor_light.config" lists, per light-list index, the effects of one kind of
// device ("LightInfo"[index], each {"LightName", "Guid"}); the steps of an effect are in the file named by
// its Guid plus ".light", in the configuration file's folder. Pure functions over parsed documents.
#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/profile_records.h"

struct UserEffectEntry {
    std::wstring name;  // "LightName"
    std::wstring guid;  // "Guid"

    bool operator==(const UserEffectEntry&) const = default;
};

// Entry `index` of "LightInfo", one effect per element (non-text members read empty). Empty when missing.
std::vector<UserEffectEntry> ReadUserEffects(const Json::Value& config, int index);

// True when a Guid may name a step file in the configuration's folder: a plain file stem that neither
// starts with '.' nor holds "..", so no Guid reaches a file outside the folder or a hidden one.
bool IsEffectGuid(std::wstring_view guid);

// The step file of an effect: folder + guid + ".light"; empty when the Guid is not an effect Guid.
std::wstring EffectStepFile(const std::wstring& folder, std::wstring_view guid);

// Appends {"LightName": name, "Guid": guid} to entry `index` of "LightInfo" (created when missing).
// False, the document unchanged, when the index is out of the document range.
bool AddUserEffect(Json::Value& config, int index, const std::wstring& name, const std::wstring& guid);

// A parsed ".light" document is an effect when its "LEDEffectList" is an array.
bool IsEffectDocument(const Json::Value& document);
// The steps of a parsed ".light" document, one per element of "LEDEffectList"; empty when it has none.
std::vector<EffectStep> ReadEffectStepList(const Json::Value& document);
