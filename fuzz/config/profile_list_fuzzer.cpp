// Arbitrary bytes as a device's profile list file and as an imported profile. Nothing may crash;
// a loaded list always has a profile, no identifier from the file names a path outside the folder,
// an import is stored only when its check passed, and the last profile is never deleted.
#include <cstdint>
#include <cstdlib>

#include "config/profile_import.h"
#include "config/profile_list.h"

namespace {
constexpr const wchar_t* kFolder = L"/profiles/";

void Require(bool condition) {
    if (!condition) {
        abort();
    }
}

void CheckPaths(const CProfileList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const std::wstring path = list.ProfilePathAt(i);
        Require(path.empty() || (path.rfind(kFolder, 0) == 0 && path.find(L'/', wcslen(kFolder)) == std::wstring::npos));
    }
}

void UseList(std::string_view bytes) {
    CMemoryFiles files;
    files.Replace(std::wstring(kFolder) + CProfileList::kFileName, bytes);
    files.Replace(L"/data/default.Json", R"({"Device": [{"LightInfo": {"Red": 7}}]})");
    CProfileList list(kFolder, L"/data/default.Json", files);
    Require(list.Load());
    Require(list.Count() > 0 && list.Selected() >= 0 && list.Selected() < list.Count());
    CheckPaths(list);
    const int count = list.Count();
    list.Add();
    list.Copy(list.Selected());
    list.Rename(0, L"renamed");
    list.Select(count);
    list.Export(0, L"/out/export.json");
    list.Reset(list.Selected(), true);
    CheckPaths(list);
    while (list.Count() > 1) {
        Require(list.Remove(list.Count() - 1) == ProfileResult::Done);
    }
    Require(list.Remove(0) == ProfileResult::LastProfile);
}

void UseImport(std::string_view bytes) {
    std::string problem;
    const bool passes = CheckProfileImport(bytes, problem).has_value();
    Require(passes == problem.empty());
    CMemoryFiles files;
    files.Replace(L"/in/set.json", bytes);
    CProfileList list(kFolder, L"/data/default.Json", files);
    Require(list.Load());
    const ProfileResult result = list.Import(L"/in/set.json", problem);
    Require((result == ProfileResult::Done) == passes);
    Require(list.Count() == (passes ? 2 : 1));
    CheckPaths(list);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    UseList(bytes);
    UseImport(bytes);
    return 0;
}
