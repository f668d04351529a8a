#include "config/macro_list.h"

#include <algorithm>

#include "platform/text.h"

std::vector<std::wstring> MacroNamesOf(const Json::Value& macroList) {
    std::vector<std::wstring> names;
    if (!macroList.isObject() || !macroList["MacroInfo"].isArray()) {
        return names;
    }
    for (const Json::Value& macro : macroList["MacroInfo"]) {
        const Json::Value& name = macro.isObject() ? macro["MacroName"] : Json::Value::nullSingleton();
        names.push_back(name.isString() ? Utf8ToWide(name.asString()) : std::wstring());
    }
    return names;
}

bool ResetMissingMacros(std::vector<KeyEntry>& keys, size_t macroCount) {
    bool changed = false;
    for (KeyEntry& key : keys) {
        const bool macro = key.current.type == kKeyTypeMacro || key.current.type == kKeyTypeMacroCount;
        if (macro && key.current.data1 >= macroCount) {
            const uint16_t code = key.current.code;
            key.current = key.factory;
            key.current.code = code;
            changed = true;
        }
    }
    return changed;
}

std::vector<uint8_t> CollectUsedMacros(const std::vector<KeyEntry>& keys, const std::vector<size_t>& positions,
                                       size_t macroCount) {
    std::vector<uint8_t> used;
    for (size_t position : positions) {
        if (position >= keys.size()) {
            continue;
        }
        const KeyFunction& f = keys[position].current;
        const bool macro = f.type == kKeyTypeMacro || f.type == kKeyTypeMacroCount;
        if (macro && f.data1 < macroCount && std::find(used.begin(), used.end(), f.data1) == used.end()) {
            used.push_back(f.data1);
        }
    }
    return used;
}
