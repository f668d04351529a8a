// Creating a device's profile list never destroys a list file that is there but unusable.
#include "config/profile_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/json_file.h"
#include "tests/config/temp_folder.h"

namespace {
class ProfileListTest : public ::testing::Test {
protected:
    ProfileListTest() : m_list(m_folder.Path(""), m_folder.Path("default.Json")) {
        m_folder.Write("default.Json", R"({"Device": [{"LightInfo": {"Red": 7}}]})");
    }

    CTempFolder m_folder;
    CProfileList m_list;
};
}  // namespace

TEST_F(ProfileListTest, ListThatIsNoJsonIsKeptAsideWhenReplaced) {
    m_folder.Write("ProfileList.ini", "{\"profilelist\": [ hand-edited typo");
    ASSERT_TRUE(m_list.Load());
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_folder.Read("ProfileList.ini.bad"), "{\"profilelist\": [ hand-edited typo");
}

TEST_F(ProfileListTest, ListThatCannotBeReadIsNeverReplaced) {
    // Larger than the reader takes (sparse, so it costs no disk).
    m_folder.Write("ProfileList.ini", "{}");
    std::filesystem::resize_file(m_folder.Utf8Path("ProfileList.ini"), kMaxJsonFileBytes + 1);
    EXPECT_FALSE(m_list.Load());
    EXPECT_EQ(std::filesystem::file_size(m_folder.Utf8Path("ProfileList.ini")), kMaxJsonFileBytes + 1);
}
