// The profile fuzzer's work through real files, so that reading, the atomic replacement and the
// keeping aside of unusable content meet arbitrary bytes too. Slower than the memory target.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>

#include "fuzz/config/profile_exercise.h"
#include "platform/text.h"

namespace {
// A private folder, on tmpfs when there is one so that the writes' flushes cost little.
class CFuzzFolder {
public:
    CFuzzFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "px300-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            abort();
        }
        m_path = pattern;
    }
    ~CFuzzFolder() { std::filesystem::remove_all(m_path); }

    std::wstring Path() const { return Utf8ToWide(m_path.string()) + L"/"; }

private:
    std::filesystem::path m_path;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CFuzzFolder folder;
    ExerciseProfiles(std::string_view(reinterpret_cast<const char*>(data), size), DiskFiles(), folder.Path());
    return 0;
}
