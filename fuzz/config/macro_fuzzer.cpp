// Arbitrary bytes as an imported macro file, as a macro file in the profile folder and as the macro
// list, then the macro image of every listed macro. Nothing may crash; an import is taken only when
// its events are what the device can play and it lands byte for byte in a file of the folder; an
// image is built only within its capacity, with the length its header names.
#include <cstdint>
#include <cstdlib>

#include "config/json_file.h"
#include "config/macro_image.h"
#include "config/macro_store.h"

namespace {
const std::wstring kFolder = L"/profile/";

void Check(bool holds) {
    if (!holds) {
        abort();
    }
}

void ImportBytes(std::string_view bytes) {
    CMemoryFiles files;
    CMacroStore store(kFolder, files);
    const CMacroStore::Imported imported = store.Import(bytes);
    Check(imported.index.has_value() == MacroFileProblem(bytes).empty());
    if (!imported.index) {
        Check(files.Read(store.ListPath()).empty());
        return;
    }
    const std::wstring path = store.MacroPath(*imported.index);
    Check(path.rfind(kFolder, 0) == 0 && path.find(L'/', kFolder.size()) == std::wstring::npos);
    Check(store.FileBytes(*imported.index) == std::string(bytes));
    const std::vector<MacroEvent> events = store.Events(*imported.index);
    Check(events.size() <= kMaxMacroEvents);
    for (const MacroEvent& event : events) {
        Check(event.type == kMacroMouseButton || event.type == kMacroMoveX || event.type == kMacroMoveY ||
              event.type == kMacroModifier || event.type == kMacroKey);
    }
}

// The bytes as the macro list and as every macro file it can name, then the image of its macros.
void ImageOfList(std::string_view bytes, uint8_t units) {
    CMemoryFiles files;
    CMacroStore store(kFolder, files);
    files.Replace(store.ListPath(), bytes);
    std::vector<std::vector<MacroEvent>> slots;
    const size_t count = store.Entries().size();
    for (size_t i = 0; i < count && i < kMaxMacros; ++i) {
        const std::wstring path = store.MacroPath(i);
        if (!path.empty()) {
            Check(path.rfind(kFolder, 0) == 0 && path.find(L'/', kFolder.size()) == std::wstring::npos);
            files.Replace(path, bytes);
        }
        slots.push_back(store.Events(i));
    }
    const MacroImage image = BuildMacroImage(slots, units);
    const size_t length = MacroImageLength(slots);
    if (image.tooLarge > 0) {
        Check(image.bytes.empty() && length > kMacroCapacityUnit * units);
        return;
    }
    Check(image.bytes.size() == length && length <= kMacroCapacityUnit * units);
    Check(image.bytes[0] == 0xAA && image.bytes[1] == 0x55 && (image.bytes[2] | image.bytes[3] << 8) == length);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportBytes(bytes);
    ImageOfList(bytes, size > 0 ? data[size - 1] : 0);
    return 0;
}
