// Arbitrary bytes as the settings store and as the language list, and through the JSON text
// helpers themselves. Nothing may crash or throw; a store of any content must take the program's
// key and its language value afterwards; whatever parses must be written so that it reads back.
#include <json/writer.h>

#include <cstdint>
#include <cstdlib>

#include "config/json_file.h"
#include "config/language_list.h"
#include "config/registry_store.h"

namespace {
void ReadLanguages(std::string_view bytes) {
    CMemoryFiles files;
    files.Replace(L"Language.config", bytes);
    const std::vector<LanguageEntry> list = ReadLanguageList(L"Language.config", files);
    for (const LanguageEntry& entry : list) {
        if (entry.file.find_first_of(L"/\\") != std::wstring::npos) {
            abort();
        }
    }
    LanguageIndexForId(list, kDefaultLanguageId);
}

void UseSettingsStore(std::string_view bytes) {
    CMemoryFiles files;
    files.Replace(L"registry.json", bytes);
    CRegistryStore store(L"registry.json", files);
    const std::wstring key = AppRegistryKey();
    const bool existed = store.KeyExists(key);
    store.ReadDword(key, L"LANGUAGE");
    if (store.WriteDword(key, L"LANGUAGE", 1033) != existed) {
        abort();
    }
    if (!store.CreateKey(key) || !store.KeyExists(key) || !store.WriteDword(key, L"LANGUAGE", 2052) ||
        store.ReadDword(key, L"LANGUAGE") != 2052u) {
        abort();
    }
}

// The written text reads back to the value that jsoncpp's own (escaped) styled text gives.
void CheckWrittenTextReadsBack(std::string_view bytes) {
    const Json::Value value = ParseJsonText(bytes);
    if (value.isNull()) {
        return;
    }
    const Json::Value written = ParseJsonText(FormatJsonFile(value));
    if (written.isNull() || written != ParseJsonText(Json::StyledWriter().write(value))) {
        abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadLanguages(bytes);
    UseSettingsStore(bytes);
    CheckWrittenTextReadsBack(bytes);
    return 0;
}
