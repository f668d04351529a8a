/*
 * Reads and extends the per-index effect lists of the light configuration and reads effect step
 * documents. The readers return empty results for missing or wrongly typed members instead of
 * failing. Step file paths are built only from Guids that pass IsEffectGuid.
 */
#include "config/user_effects.h"

#include "config/file_names.h"
#include "config/json_access.h"
#include "config/json_file.h"
#include "config/record_layout.h"
#include "config/record_layouts.h"

std::vector<UserEffectEntry> ReadUserEffects(const Json::Value& config, int index) {
    const Json::Value& entry = ElementOf(MemberOf(config, "LightInfo"), index);
    std::vector<UserEffectEntry> effects;
    if (!entry.isArray()) {
        return effects;
    }
    for (const Json::Value& element : entry) {
        // Every element yields an entry, even one that is not an object.
        effects.push_back({JsonText(MemberOf(element, "LightName")), JsonText(MemberOf(element, "Guid"))});
    }
    return effects;
}

bool IsEffectGuid(std::wstring_view guid) {
    return IsVisibleFileStem(guid);
}

std::wstring EffectStepFile(const std::wstring& folder, std::wstring_view guid) {
    if (!IsEffectGuid(guid)) {
        return {};
    }
    // For example, a Guid "abc" gives folder + "abc.light".
    return folder + std::wstring(guid) + L".light";
}

bool AddUserEffect(Json::Value& config, int index, const std::wstring& name, const std::wstring& guid) {
    // The range is checked before ObjectMember so that a rejected index leaves the document
    // unchanged.
    if (!IsDocumentIndex(index)) {
        return false;
    }
    Json::Value& list = ArrayElement(ObjectMember(config, "LightInfo"), index);
    // An element that is not an array is replaced by an empty one, dropping what it held.
    if (!list.isArray()) {
        list = Json::Value(Json::arrayValue);
    }
    Json::Value effect(Json::objectValue);
    effect["LightName"] = WideToUtf8(name);
    effect["Guid"] = WideToUtf8(guid);
    list.append(effect);
    return true;
}

bool IsEffectDocument(const Json::Value& document) {
    return MemberOf(document, "LEDEffectList").isArray();
}

std::vector<EffectStep> ReadEffectStepList(const Json::Value& document) {
    const Json::Value& list = MemberOf(document, "LEDEffectList");
    std::vector<EffectStep> steps;
    if (!list.isArray()) {
        return steps;
    }
    // Sized first so each step starts default-constructed; ReadFields then sets every member in
    // EffectStepFields in place, and members outside that table keep their defaults.
    steps.resize(list.size());
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        ReadFields(list[i], EffectStepFields(), steps[i]);
    }
    return steps;
}
