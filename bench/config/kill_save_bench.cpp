// Kills a saving process a thousand times (or argv[1] times) at random moments and prints how many
// kills landed inside a save and whether any profile was damaged or any temporary file outlived the
// next save. Exit status 1 when one was.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/config/kill_save.h"

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::string folder = (std::filesystem::temp_directory_path() / "px300-kill-save-XXXXXX").string();
    if (kills <= 0 || mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "usage: config_kill_save_bench [KILLS]\n");
        return 2;
    }
    const KillSaveResult result = RunKillSaves(folder, kills, 1000);
    std::filesystem::remove_all(folder);
    for (const std::string& fault : result.faults) {
        std::printf("fault: %s\n", fault.c_str());
    }
    std::printf("kills %d  mid-save %d  damaged or left behind %zu  %.2f s  (%.2f ms per kill)\n",
                result.kills, result.killsLeavingTemporary, result.faults.size(), result.seconds,
                result.kills > 0 ? 1000 * result.seconds / result.kills : 0.0);
    return result.faults.empty() ? 0 : 1;
}
