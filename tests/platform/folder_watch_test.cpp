#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
class FolderWatchTest : public ::testing::Test {
protected:
    fs::path Folder() const { return m_root.Path() / "run" / "px300-virtual"; }
    void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    TempDir m_root;
    CFolderWatch m_watch;
};
}  // namespace

TEST_F(FolderWatchTest, EveryKindOfEntryChangeIsReportedOnce) {
    fs::create_directories(Folder());
    ASSERT_TRUE(m_watch.Open(Folder().string() + "/"));
    EXPECT_TRUE(m_watch.WatchingFolder());
    EXPECT_FALSE(m_watch.TakeChanges());
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"create", [&] { Touch(Folder() / "a.hid.tmp"); }},
        {"rename into place", [&] { fs::rename(Folder() / "a.hid.tmp", Folder() / "a.hid"); }},
        {"move in from elsewhere",
         [&] {
             Touch(m_root.Path() / "b.hid");
             fs::rename(m_root.Path() / "b.hid", Folder() / "b.hid");
         }},
        {"move out", [&] { fs::rename(Folder() / "b.hid", m_root.Path() / "b.hid"); }},
        {"remove", [&] { fs::remove(Folder() / "a.hid"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        EXPECT_TRUE(m_watch.TakeChanges());
        EXPECT_FALSE(m_watch.TakeChanges());  // all of it was read
    }
    std::ofstream(m_root.Path() / "b.hid") << "outside the folder";
    EXPECT_FALSE(m_watch.TakeChanges());
}

TEST_F(FolderWatchTest, AFolderNotYetThereIsAwaitedThroughItsAncestors) {
    ASSERT_TRUE(m_watch.Open(Folder().string()));
    EXPECT_TRUE(m_watch.Watching());
    EXPECT_FALSE(m_watch.WatchingFolder());
    Touch(m_root.Path() / "unrelated");
    fs::create_directory(m_root.Path() / "other");
    EXPECT_FALSE(m_watch.TakeChanges());
    fs::create_directory(m_root.Path() / "run");
    EXPECT_FALSE(m_watch.TakeChanges());  // one level nearer, still no folder
    EXPECT_FALSE(m_watch.WatchingFolder());
    Touch(Folder());  // a file of that name is no folder
    EXPECT_FALSE(m_watch.TakeChanges());
    EXPECT_FALSE(m_watch.WatchingFolder());
    fs::remove(Folder());
    fs::create_directory(Folder());
    EXPECT_TRUE(m_watch.TakeChanges());  // the folder's entries are to be looked at now
    EXPECT_TRUE(m_watch.WatchingFolder());
    Touch(Folder() / "a.sock");
    EXPECT_TRUE(m_watch.TakeChanges());
}

TEST_F(FolderWatchTest, AFolderThatGoesIsReportedAndAwaitedAgain) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved away" : "removed");
        fs::create_directories(Folder());
        ASSERT_TRUE(m_watch.Open(Folder().string()));
        if (moved) {
            fs::rename(Folder(), m_root.Path() / "elsewhere");
        } else {
            fs::remove(Folder());
        }
        EXPECT_TRUE(m_watch.TakeChanges());
        EXPECT_FALSE(m_watch.WatchingFolder());
        Touch(m_root.Path() / "elsewhere-file");
        EXPECT_FALSE(m_watch.TakeChanges());
        fs::create_directory(Folder());
        EXPECT_TRUE(m_watch.TakeChanges());
        EXPECT_TRUE(m_watch.WatchingFolder());
        Touch(Folder() / "x");
        EXPECT_TRUE(m_watch.TakeChanges());
        fs::remove_all(Folder());
        fs::remove_all(m_root.Path() / "elsewhere");
        fs::remove(m_root.Path() / "elsewhere-file");
    }
}
