// Arbitrary bytes as every file of a profile object, held in memory: the readers and writers at full
// speed, without file system cost.
#include <cstdint>

#include "fuzz/config/profile_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemoryFiles files;
    ExerciseProfiles(std::string_view(reinterpret_cast<const char*>(data), size), files, L"/profiles/");
    return 0;
}
