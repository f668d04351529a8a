#include "tests/config/kill_save.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "config/atomic_file.h"
#include "config/json_file.h"

namespace {
constexpr int kProfiles = 3;

// A profile document of some tens of kilobytes, so a save takes long enough to be cut.
std::string ProfileText(int profile, int version) {
    std::string text = "{\n   \"Profile\" : " + std::to_string(profile) + ",\n   \"Version\" : " +
                       std::to_string(version) + ",\n   \"Keys\" : [";
    for (int i = 0; i < 4000; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string((i * 7 + version) % 256);
    }
    return text + "]\n}\n";
}

std::string ProfilePath(const std::string& folder, int profile) {
    return folder + "/profile" + std::to_string(profile) + ".json";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int CountTemporaries(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        long pid = 0;
        count += IsReplacementTemporary(entry.path().filename().string(), pid) ? 1 : 0;
    }
    return count;
}

[[noreturn]] void SaveForever(const std::string& folder) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
    for (int version = 0;; version ^= 1) {
        for (int p = 0; p < kProfiles; ++p) {
            ReplaceFileContents(ProfilePath(folder, p), ProfileText(p, version));
        }
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

KillSaveResult RunKillSaves(const std::string& folder, int kills, unsigned seed) {
    KillSaveResult result;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < kProfiles; ++p) {
        ReplaceFileContents(ProfilePath(folder, p), ProfileText(p, 0));
    }
    // Kill moments spread over the child's start and a whole round of saves.
    const auto roundStart = std::chrono::steady_clock::now();
    for (int p = 0; p < kProfiles; ++p) {
        ReplaceFileContents(ProfilePath(folder, p), ProfileText(p, 0));
    }
    const auto roundUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                               roundStart).count();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> offsetUs(0, 300 + roundUs);

    for (int k = 0; k < kills; ++k) {
        const pid_t child = fork();
        if (child < 0) {
            result.faults.push_back("cannot fork");
            break;
        }
        if (child == 0) {
            SaveForever(folder);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(offsetUs(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ++result.kills;

        for (int p = 0; p < kProfiles; ++p) {
            const std::string text = ReadAll(ProfilePath(folder, p));
            if (ParseJsonText(text).isNull() || (text != ProfileText(p, 0) && text != ProfileText(p, 1))) {
                result.faults.push_back("kill " + std::to_string(k) + ": profile " + std::to_string(p) +
                                        " is damaged");
            }
        }
        result.killsLeavingTemporary += CountTemporaries(folder) > 0 ? 1 : 0;
        ReplaceFileContents(ProfilePath(folder, k % kProfiles), ProfileText(k % kProfiles, 0));
        if (const int left = CountTemporaries(folder); left > 0) {
            result.faults.push_back("kill " + std::to_string(k) + ": " + std::to_string(left) +
                                    " temporary files after the next save");
        }
    }
    result.seconds = SecondsSince(start);
    return result;
}
