// The check the settings window runs: rows, answers and the overall status against a local server.
#include <gtest/gtest.h>

#include "config/json_access.h"
#include "config/json_file.h"
#include "platform/event.h"
#include "tests/support/temp_dir.h"
#include "tests/update/update_server_fixture.h"
#include "update/check_date_file.h"
#include "update/update_check.h"
#include "update/update_products.h"

namespace {
struct RecordingReport : IUpdateCheckReport {
    void CheckStarted() override { events.push_back("started"); }
    void RowAdded(const UpdateInfo& provisional) override {
        events.push_back("added");
        rows.push_back(provisional);
    }
    void RowAnswered(const UpdateInfo& answer, size_t row) override {
        events.push_back("answered " + std::to_string(row));
        rows.at(row) = answer;
    }
    void CheckEnded(int status) override {
        events.push_back("ended");
        overall = status;
    }
    std::vector<std::string> events;
    std::vector<UpdateInfo> rows;
    int overall = -1;
};

// The mouse at firmware 0x0102 and the application at 1023 (1.0.2.3 installed).
std::vector<UpdateProduct> MouseAndApplication() {
    const uint16_t versions[] = {0x0102};
    return ProductsToCheck(BuildUpdateProducts(versions, 1023));
}

// Answers the mouse with mouseVersion and the application with appVersion.
CTestHttpsServer::Handler ByKey(std::string mouseVersion, std::string appVersion) {
    return [=](const SeenRequest& request) {
        const bool mouse = request.body.find("NOVAM") != std::string::npos;
        return HttpResponse(R"({"name":"x","version_name":"V)" + (mouse ? mouseVersion : appVersion) +
                            R"(","version":")" + (mouse ? mouseVersion : appVersion) + R"(","path":"p"})");
    };
}

class UpdateCheckTest : public UpdateServerTest {
protected:
    RecordingReport Check(const std::vector<UpdateProduct>& products, const std::wstring& url) {
        CHttpClient client(QuickSettings());
        RecordingReport report;
        RunUpdateCheck(products, client, {url, m_dateFile, nullptr}, report);
        return report;
    }
    TempDir m_dir;
    std::wstring m_dateFile = Utf8ToWide(m_dir.Str()) + L"/updatetime.config";
};

TEST_F(UpdateCheckTest, ProvisionalRowsThenOneAnswerPerProductInOrder) {
    auto server = Serve(ByKey("0103", "1023"));
    const RecordingReport report = Check(MouseAndApplication(), server->BaseUrl());
    EXPECT_EQ(report.events, (std::vector<std::string>{"started", "added", "added", "answered 0", "answered 1", "ended"}));
    ASSERT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(server->Requests()[0].body, std::string("app_key=VELMOR_1_NOVAM_MS_1&version=102") + '\0');
    EXPECT_EQ(server->Requests()[1].body, std::string("app_key=VELMOR_0_ALL_KB_1&version=1023") + '\0');
    ASSERT_EQ(report.rows.size(), 2u);
    EXPECT_EQ(report.rows[0].status, UPDATE_NEWER);
    EXPECT_EQ(report.rows[0].name, L"MS");
    EXPECT_EQ(report.rows[0].serverVersionText, L"V0103");
    EXPECT_EQ(report.rows[1].status, UPDATE_CURRENT);
    EXPECT_EQ(report.rows[1].name, L"AP");
    EXPECT_EQ(report.rows[1].currentVersionText, L"V1023");
    EXPECT_EQ(report.overall, UPDATE_OFFERED);
    EXPECT_EQ(JsonText(LoadJsonFile(m_dateFile)["updatelasttime"]["value"]), TodayDateText());
}

TEST_F(UpdateCheckTest, ProvisionalRowShowsTheModelTablesVersionText) {
    const std::vector<UpdateProduct> products = MouseAndApplication();
    EXPECT_EQ(ProvisionalAnswer(products[0]).currentVersionText, L"V0102");
    EXPECT_EQ(ProvisionalAnswer(products[1]).currentVersionText, L"V1.0.0.0");
    EXPECT_EQ(ProvisionalAnswer(products[1]).name, L"AP");
    EXPECT_EQ(ProvisionalAnswer(products[1]).status, UPDATE_CURRENT);
}

TEST_F(UpdateCheckTest, OverallStatusOfTheWholeCheck) {
    struct Case {
        const char* what;
        CTestHttpsServer::Handler handler;  // null: no server at all
        int overall;
    };
    const Case cases[] = {
        {"all current", ByKey("0102", "1023"), UPDATE_UP_TO_DATE},
        {"application newer", ByKey("0102", "1100"), UPDATE_OFFERED},
        {"error pages", [](const SeenRequest&) { return HttpResponse("<html/>", 503, "text/html"); }, UPDATE_UP_TO_DATE},
        {"no server", nullptr, UPDATE_UNREACHABLE},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CTestHttpsServer> server = c.handler ? Serve(c.handler) : nullptr;
        const std::wstring url =
            server ? server->BaseUrl() : L"https://127.0.0.1:" + std::to_wstring(UnusedLocalPort()) + L"/api/";
        const RecordingReport report = Check(MouseAndApplication(), url);
        EXPECT_EQ(report.overall, c.overall) << c.what;
        for (const UpdateInfo& row : report.rows) {
            if (c.overall != UPDATE_OFFERED) {
                EXPECT_EQ(row.status, UPDATE_CURRENT) << c.what;
            }
            if (!c.handler) {
                EXPECT_EQ(row.serverVersionText, L"") << c.what;
            }
        }
    }
}

TEST_F(UpdateCheckTest, NothingToCheckCountsAsUnreachable) {
    const RecordingReport report = Check({}, L"https://127.0.0.1:1/api/");
    EXPECT_EQ(report.events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(report.overall, UPDATE_UNREACHABLE);
}

TEST_F(UpdateCheckTest, StoppedCheckReportsNoMoreAndLeavesTheDateFile) {
    auto server = Serve(ByKey("0103", "1023"));
    CEvent stop(true, true);
    CHttpClient client(QuickSettings());
    client.SetStopEvent(&stop);
    RecordingReport report;
    RunUpdateCheck(MouseAndApplication(), client, {server->BaseUrl(), m_dateFile, &stop}, report);
    EXPECT_EQ(report.events, (std::vector<std::string>{"started", "added", "added"}));
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(LoadJsonFile(m_dateFile).isNull());
}
}  // namespace
