#include "config/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/config/kill_save.h"
#include "tests/config/temp_folder.h"

namespace {
// The id of a process that has ended and been reaped.
long EndedPid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}
}  // namespace

TEST(AtomicFileTest, RecognisesOnlyItsOwnTemporaryNames) {
    struct Case {
        const char* name;
        bool temporary;
        long pid;
    };
    const Case cases[] = {
        {".mouse.json.1234.0.0.tmp", true, 1234},
        {".a.b.json.77.12.3.tmp", true, 77},
        {"mouse.json.1234.0.0.tmp", false, 0},   // no leading dot: a user's file
        {"..1234.0.0.tmp", false, 0},            // no target name
        {".mouse.json.1234.0.tmp", false, 0},    // one number short
        {".mouse.json.12x4.0.0.tmp", false, 0},  // not a number
        {".mouse.json.-5.0.0.tmp", false, 0},
        {".mouse.json.0.0.0.tmp", false, 0},  // no process has id 0
        {".mouse.json.1234.0.0.tmp~", false, 0},
        {".mouse.json.1234.0.0.", false, 0},
        {".mouse.json.99999999999999999999.0.0.tmp", false, 0},
    };
    for (const Case& c : cases) {
        long pid = 0;
        EXPECT_EQ(IsReplacementTemporary(c.name, pid), c.temporary) << c.name;
        if (c.temporary) {
            EXPECT_EQ(pid, c.pid) << c.name;
        }
    }
}

TEST(AtomicFileTest, SaveRemovesOnlyTheTemporariesOfEndedWriters) {
    CTempFolder folder;
    const std::string ended = ".other.json." + std::to_string(EndedPid()) + ".0.0.tmp";
    const std::string running = ".other.json." + std::to_string(getppid()) + ".0.0.tmp";
    const std::string ours = ".other.json." + std::to_string(getpid()) + ".9.0.tmp";
    for (const std::string& name : {ended, running, ours, std::string("notes.tmp")}) {
        folder.Write(name, "x");
    }
    ASSERT_TRUE(ReplaceFileContents(folder.Utf8Path("profile.json"), "{}"));
    EXPECT_FALSE(folder.Exists(ended));
    EXPECT_TRUE(folder.Exists(running));  // may be a save in progress
    EXPECT_TRUE(folder.Exists(ours));     // another thread of ours may be saving
    EXPECT_TRUE(folder.Exists("notes.tmp"));
    EXPECT_EQ(folder.Read("profile.json"), "{}");
}

// A save killed at any moment leaves every profile whole and nothing that outlives the next save.
TEST(AtomicFileTest, KilledSavesLeaveWholeProfilesAndNoTemporaries) {
    CTempFolder folder;
    const KillSaveResult result = RunKillSaves(folder.Utf8Path(""), 100, 18);
    for (const std::string& fault : result.faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(result.kills, 100);
    EXPECT_GT(result.killsLeavingTemporary, 0);  // the kills did land inside saves
    std::printf("%d kills in %.2f s, %d of them mid-save\n", result.kills, result.seconds,
                result.killsLeavingTemporary);
}
