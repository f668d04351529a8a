#include "config/macro_list.h"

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
