// The update query's wire format: product key, request body and the reading of replies.
#include <gtest/gtest.h>

#include "update/update_reply.h"

namespace {
UpdateProduct Mouse(int32_t version) {
    return {1, 1, version, L"VELMOR", L"NOVAM", L"MS", L"MS", L""};
}

TEST(UpdateKey, NullUntilTheVersionIsKnownThenTheProductFields) {
    EXPECT_EQ(MakeAppKey(Mouse(0)), L"NULL");
    EXPECT_EQ(MakeAppKey(Mouse(0x0102)), L"VELMOR_1_NOVAM_MS_1");
    EXPECT_EQ(MakeAppKey({0, 7, 1023, L"VELMOR", L"ALL", L"KB", L"AP", L"V1.0.0.0"}), L"VELMOR_0_ALL_KB_7");
}

TEST(UpdateBody, TextWithItsTerminatingZero) {
    struct Case {
        std::wstring key;
        int32_t version;
        bool hex;
        std::string text;
    };
    const Case cases[] = {
        {L"NULL", 0, false, "app_key=NULL&version=0"},
        {L"VELMOR_1_NOVAM_MS_1", 0x0102, true, "app_key=VELMOR_1_NOVAM_MS_1&version=102"},
        {L"VELMOR_0_ALL_KB_1", 1023, false, "app_key=VELMOR_0_ALL_KB_1&version=1023"},
        // A key from an edited device table cannot add fields of its own.
        {L"A&version=9 B", 5, false, "app_key=A%26version%3D9%20B&version=5"},
    };
    for (const Case& c : cases) {
        const std::string body = UpdateRequestBody(c.key, c.version, c.hex);
        EXPECT_EQ(body, c.text + '\0');
    }
    EXPECT_EQ(UpdateRequestBody(L"NULL", 0, false).size(), 23u);
}

TEST(UpdateVersionNumber, LeadingDigitsOfTheBase) {
    struct Case {
        std::string text;
        bool hex;
        uint32_t value;
    };
    const Case cases[] = {
        {"", false, 0},        {"x12", true, 0},          {"0103", true, 0x103}, {"01ag", true, 0x1a},
        {"1023", false, 1023}, {"10a", false, 10},        {"FFFF", true, 0xFFFF},
        {"123456789abcdef", true, 0xFFFFFFFFu},          {"99999999999", false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadVersionNumber(c.text, c.hex), c.value) << c.text;
    }
}

TEST(UpdateReply, MalformedRepliesGiveNoAnswer) {
    const std::string cases[] = {
        "",
        "<html><body>502 Bad Gateway</body></html>",
        "[1, 2, 3]",
        "42",
        "{\"version\": ",
        std::string("{\"version\":\"0103\"") + '\0' + "}",  // the text ends at the zero byte
    };
    for (const std::string& reply : cases) {
        const UpdateInfo info = ParseUpdateReply(reply, static_cast<int>(reply.size()), 0x0102, true);
        EXPECT_EQ(info.status, UPDATE_NO_ANSWER) << reply;
        EXPECT_EQ(info.name, L"") << reply;
        EXPECT_EQ(info.path, L"") << reply;
    }
}

TEST(UpdateReply, NothingReceivedKeepsTheClientsTextAsName) {
    const UpdateInfo info = ParseUpdateReply("NO_LINK_SERVER", 0, 1023, false);
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
    EXPECT_EQ(info.name, L"NO_LINK_SERVER");
}

TEST(UpdateReply, ServerVersionAgainstTheLocalOne) {
    struct Case {
        const char* reply;
        int32_t local;
        bool hex;
        int32_t status;
        std::wstring current;
        std::wstring server;
    };
    const Case cases[] = {
        {R"({"version":"0103","version_name":"1.3","name":"MS"})", 0x0102, true, UPDATE_NEWER, L"V0102", L"V0103"},
        {R"({"version":"0102","version_name":"1.2"})", 0x0102, true, UPDATE_CURRENT, L"V0102", L"V0102"},
        {R"({"version":"0101"})", 0x0102, true, UPDATE_CURRENT, L"V0102", L"V0101"},
        {R"({"version":"1024","version_name":"V1.0.2.4"})", 1023, false, UPDATE_NEWER, L"V1023", L"V1.0.2.4"},
        {R"({"version":1023,"version_name":"V1.0.2.3"})", 1023, false, UPDATE_CURRENT, L"V1023", L"V1.0.2.3"},
        // Above the signed range the server's number reads negative: not newer.
        {R"({"version":"FFFFFFFF"})", 0x0102, true, UPDATE_CURRENT, L"V0102", L"VFFFFFFFF"},
        {R"(/* mirror */ {"version":"0200"})", 0x0102, true, UPDATE_NEWER, L"V0102", L"V0200"},
        {R"({"version":{"major":2}})", 0x0102, true, UPDATE_CURRENT, L"V0102", L"V"},
    };
    for (const Case& c : cases) {
        const UpdateInfo info = ParseUpdateReply(c.reply, static_cast<int>(strlen(c.reply)), c.local, c.hex);
        EXPECT_EQ(info.status, c.status) << c.reply;
        EXPECT_EQ(info.currentVersionText, c.current) << c.reply;
        EXPECT_EQ(info.serverVersionText, c.server) << c.reply;
    }
}

TEST(UpdateReply, FieldsOfAnAnswer) {
    const std::string reply =
        R"({"device_id":12,"name":"Maus ü","version_name":"1.3","version":"0103","path":"https://dl/x.exe"})";
    const UpdateInfo info = ParseUpdateReply(reply, static_cast<int>(reply.size()), 0x0102, true);
    EXPECT_EQ(info.deviceId, 12);
    EXPECT_EQ(info.name, L"Maus ü");
    EXPECT_EQ(info.versionName, L"1.3");
    EXPECT_EQ(info.path, L"https://dl/x.exe");
    EXPECT_EQ(info.localFile, L"");
}
}  // namespace
