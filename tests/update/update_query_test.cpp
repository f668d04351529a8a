// The update query against a local HTTPS server: what goes on the wire, how replies become answers,
// and that bad servers give a bounded, clear result.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/event.h"
#include "tests/update/update_server_fixture.h"
#include "update/update_reply.h"
#include "update/update_service.h"

namespace {
using namespace std::chrono_literals;

// The reply a handler gives for each app_key, as a version text.
std::string VersionReply(const std::string& version) {
    return HttpResponse(R"({"device_id":3,"name":"MS","version_name":"new","version":")" + version +
                        R"(","path":"https://example.invalid/fw.exe"})");
}

using UpdateQueryTest = UpdateServerTest;

TEST_F(UpdateQueryTest, NullKeyRequestOnTheWire) {
    auto server = Serve([](const SeenRequest&) { return VersionReply("0"); });
    CHttpClient client;
    const UpdateInfo info = QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0);
    ASSERT_EQ(server->Requests().size(), 1u);
    const SeenRequest request = server->Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/updates");
    EXPECT_EQ(request.headers.at("content-length"), "23");
    EXPECT_EQ(request.body, std::string("app_key=NULL&version=0") + '\0');
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.at("accept"), "application/prs.Velmor.v1+json");
    EXPECT_EQ(request.headers.at("user-agent"), "WinHTTP Client/1.0");
    EXPECT_EQ(info.status, UPDATE_CURRENT);
    EXPECT_EQ(client.GetLastHttpError(), 0u);
}

TEST_F(UpdateQueryTest, HexadecimalFirmwareAgainstTheServersVersion) {
    struct Case {
        std::string server;
        int32_t status;
    };
    for (const Case& c : {Case{"0103", UPDATE_NEWER}, Case{"0102", UPDATE_CURRENT}}) {
        auto server = Serve([&](const SeenRequest&) { return VersionReply(c.server); });
        CHttpClient client;
        const UpdateInfo info = QueryUpdate(client, server->BaseUrl(), L"VELMOR_1_NOVAM_MS_1", 0x0102, 1);
        ASSERT_EQ(server->Requests().size(), 1u);
        EXPECT_EQ(server->Requests()[0].body, std::string("app_key=VELMOR_1_NOVAM_MS_1&version=102") + '\0');
        EXPECT_EQ(info.status, c.status) << c.server;
        EXPECT_EQ(info.currentVersionText, L"V0102");
        EXPECT_EQ(info.serverVersionText, L"V" + std::wstring(c.server.begin(), c.server.end()));
        EXPECT_EQ(info.path, L"https://example.invalid/fw.exe");
        EXPECT_EQ(info.deviceId, 3);
    }
}

TEST_F(UpdateQueryTest, ErrorPageGivesNoAnswer) {
    auto server = Serve([](const SeenRequest&) {
        return HttpResponse("<html><body><h1>500 Internal Server Error</h1></body></html>", 500, "text/html");
    });
    CHttpClient client;
    const UpdateInfo info = QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0);
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
    EXPECT_EQ(info.name, L"");
}

TEST_F(UpdateQueryTest, UntrustedCertificateIsRefusedBeforeAnythingIsSent) {
    const TestCertificates& certs = TestCertificatesOnce();
    CTestHttpsServer server(certs.untrustedCert, certs.untrustedKey,
                            [](const SeenRequest&) { return VersionReply("FFFF"); });
    CHttpClient client;
    const UpdateInfo info = QueryUpdate(client, server.BaseUrl(), L"VELMOR_1_NOVAM_MS_1", 0x0102, 1);
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
    EXPECT_EQ(info.name, L"NO_LINK_SERVER");
    EXPECT_EQ(info.path, L"");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_NE(client.GetLastHttpError(), 0u);
}

TEST_F(UpdateQueryTest, NoServerAtAll) {
    CHttpClient client(QuickSettings());
    const std::wstring url = L"https://127.0.0.1:" + std::to_wstring(UnusedLocalPort()) + L"/api/";
    const UpdateInfo info = QueryUpdate(client, url, L"NULL", 0, 0);
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
    EXPECT_EQ(info.name, L"NO_LINK_SERVER");
    EXPECT_NE(client.GetLastHttpError(), 0u);
}

TEST_F(UpdateQueryTest, SilentServerIsGivenUpAfterTheReceiveLimit) {
    auto server = Serve([](const SeenRequest&) { return std::string(); });
    CHttpClient client(QuickSettings());
    auto query = std::async(std::launch::async, [&] { return QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0); });
    ASSERT_EQ(query.wait_for(20s), std::future_status::ready) << "the query waited on a silent server";
    const UpdateInfo info = query.get();
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
    EXPECT_EQ(info.name, L"");  // the request went out: the server was reached, it said nothing
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(UpdateQueryTest, StopEventCutsOffAWaitingRequest) {
    auto server = Serve([](const SeenRequest&) { return std::string(); });
    CHttpClient client;  // the real thirty-second limits: only the stop event can end it early
    CEvent stop(true, false);
    client.SetStopEvent(&stop);
    std::vector<char> reply(64, 'x');
    auto request = std::async(std::launch::async, [&] {
        return client.SendHttpRequest(L"POST", server->BaseUrl() + L"updates", {}, reply, false);
    });
    while (server->Requests().empty() && request.wait_for(10ms) != std::future_status::ready) {
    }
    stop.Set();
    ASSERT_EQ(request.wait_for(10s), std::future_status::ready) << "the stop event did not end the request";
    EXPECT_EQ(request.get(), -1);
    EXPECT_EQ(client.GetLastHttpError(), kHttpErrorStopped);
    // A stopped client refuses further requests at once.
    EXPECT_EQ(client.SendHttpRequest(L"GET", server->BaseUrl(), {}, reply, false), -1);
}

TEST_F(UpdateQueryTest, LongReplyStopsAtTheBuffersSize) {
    const std::string megabyte(1024 * 1024, '7');
    auto server = Serve([&](const SeenRequest&) { return HttpResponse(megabyte); });
    CHttpClient client(QuickSettings());
    // Guard bytes after the reply buffer show any write past its end.
    std::vector<char> memory(kUpdateReplyBytes + 64, 'G');
    const int received = client.SendHttpRequest(L"POST", server->BaseUrl() + L"updates", {},
                                                {memory.data(), kUpdateReplyBytes}, false);
    EXPECT_EQ(received, static_cast<int>(kUpdateReplyBytes - 1));
    EXPECT_EQ(memory[kUpdateReplyBytes - 2], '7');
    EXPECT_EQ(memory[kUpdateReplyBytes - 1], '\0');
    EXPECT_EQ(std::string(memory.begin() + kUpdateReplyBytes, memory.end()), std::string(64, 'G'));

    const UpdateInfo info = QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0);
    EXPECT_EQ(info.status, UPDATE_NO_ANSWER);
}

TEST_F(UpdateQueryTest, ProxyComesFromTheEnvironment) {
    auto server = Serve([](const SeenRequest&) { return VersionReply("0102"); });
    const std::string proxy = "http://127.0.0.1:" + std::to_string(UnusedLocalPort());
    setenv("https_proxy", proxy.c_str(), 1);
    unsetenv("no_proxy");
    CHttpClient client(QuickSettings());
    const UpdateInfo throughProxy = QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    const UpdateInfo direct = QueryUpdate(client, server->BaseUrl(), L"NULL", 0, 0);
    unsetenv("https_proxy");
    EXPECT_EQ(throughProxy.name, L"NO_LINK_SERVER");  // the proxy named there does not answer
    EXPECT_EQ(direct.status, UPDATE_NEWER);
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(UpdateQueryTest, MethodAndUrlAreCheckedBeforeAnythingIsSent) {
    auto server = Serve([](const SeenRequest&) { return HttpResponse("{}"); });
    CHttpClient client;
    std::vector<char> reply(256);
    EXPECT_EQ(client.SendHttpRequest(L"POST", L"", {}, reply, false), -1);
    EXPECT_EQ(client.GetLastHttpError(), kHttpErrorEmptyUrl);
    EXPECT_EQ(client.SendHttpRequest(L"PUT", server->BaseUrl(), {}, reply, false), -1);
    EXPECT_EQ(client.GetLastHttpError(), kHttpErrorBadMethod);
    EXPECT_TRUE(server->Requests().empty());
    // Other schemes are not fetched (a settings-store URL must not read local files).
    EXPECT_EQ(client.SendHttpRequest(L"GET", L"file:///etc/passwd", {}, reply, false), 0);
    EXPECT_EQ(std::string(reply.data()), "NO_LINK_SERVER");

    client.ResetHttpClient();
    EXPECT_EQ(client.GetLastHttpError(), 0u);
    EXPECT_EQ(client.SendHttpRequest(L"get", server->BaseUrl(), {}, reply, false), 2);
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0].method, "GET");
    EXPECT_EQ(std::string(reply.data()), "{}");
}
}  // namespace
