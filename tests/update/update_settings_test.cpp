// What the update check reads and keeps: the installed version and server URL in the settings
// store, the date file, and the products built from the model table.
#include <gtest/gtest.h>

#include "config/json_access.h"
#include "config/json_file.h"
#include "config/registry_store.h"
#include "platform/app_identity.h"
#include "tests/support/temp_dir.h"
#include "update/check_date_file.h"
#include "update/update_products.h"
#include "update/update_service.h"

namespace {
class UpdateStoreTest : public ::testing::Test {
protected:
    // A store whose file holds the value under key.
    void Store(const std::wstring& key, const char* value, const Json::Value& data) {
        Json::Value root;
        root[WideToUtf8(key)][value] = data;
        ASSERT_EQ(WriteJsonFile(m_file, root), 1);
    }
    TempDir m_dir;
    std::wstring m_file = Utf8ToWide(m_dir.Str()) + L"/registry.json";
    CRegistryStore m_store{m_file};
};

TEST_F(UpdateStoreTest, InstalledVersionWithoutItsDots) {
    struct Case {
        Json::Value stored;
        int32_t version;
    };
    const Case cases[] = {
        {"1.0.2.3", 1023}, {1023, 1023}, {"2.10", 210}, {"", 0}, {"beta", 0}, {"1.2-rc1", 12}, {Json::Value(), 0},
        {Json::Value(Json::arrayValue), 0},
    };
    for (const Case& c : cases) {
        Store(AppUninstallKey(), "DisplayVersion", c.stored);
        EXPECT_EQ(GetInstalledAppVersion(m_store), c.version) << c.stored.toStyledString();
    }
}

TEST_F(UpdateStoreTest, MissingStoreHasNoInstalledVersionAndTheBuiltInServer) {
    EXPECT_EQ(GetInstalledAppVersion(m_store), 0);
    EXPECT_EQ(UpdateServerUrl(m_store), kDefaultUpdateServer);
}

TEST_F(UpdateStoreTest, ServerUrlFromTheProgramsKeyWhenItIsOne) {
    struct Case {
        Json::Value stored;
        std::wstring url;
    };
    const Case cases[] = {
        {"https://mirror.example.com/updates/api/", L"https://mirror.example.com/updates/api/"},
        {"http://127.0.0.1:8080/api/", L"http://127.0.0.1:8080/api/"},
        {"https://mirror.example.com/", kDefaultUpdateServer},
        {"file:///tmp/api/", kDefaultUpdateServer},
        {"https:///api/", kDefaultUpdateServer},
        {"https://host/api/?x=1/api/", kDefaultUpdateServer},
        {"", kDefaultUpdateServer},
        {7, kDefaultUpdateServer},
    };
    for (const Case& c : cases) {
        Store(AppRegistryKey(), "UpdateServer", c.stored);
        EXPECT_EQ(UpdateServerUrl(m_store), c.url) << c.stored.toStyledString();
    }
}

TEST(UpdateDateFile, CreatedWithTodayWhenMissingOtherwiseKept) {
    TempDir dir;
    const std::wstring file = Utf8ToWide(dir.Str()) + L"/" + kCheckDateFileName;
    EXPECT_EQ(ReadOrCreateCheckDate(file), TodayDateText());
    EXPECT_EQ(JsonText(LoadJsonFile(file)["updatelasttime"]["value"]), TodayDateText());

    ASSERT_TRUE(WriteCheckDate(file, L"2024-3-7"));
    EXPECT_EQ(ReadOrCreateCheckDate(file), L"2024-3-7");

    for (const char* broken : {"{\"updatelasttime\": {\"value\": 5}}", "{\"updatelasttime\": 1}", "not json"}) {
        DiskFiles().Replace(file, broken);
        EXPECT_EQ(ReadOrCreateCheckDate(file), TodayDateText()) << broken;
    }
}

TEST(UpdateDateFile, TodayHasNoLeadingZeros) {
    const std::wstring today = TodayDateText();
    EXPECT_EQ(std::count(today.begin(), today.end(), L'-'), 2);
    EXPECT_EQ(today.find(L"-0"), std::wstring::npos);
}

TEST(UpdateProducts, ModelRowsWithDeviceVersionsAndTheApplicationLast) {
    const uint16_t versions[] = {0x0107, 0, 0x0203, 0x0999};
    const std::vector<UpdateProduct> products = BuildUpdateProducts(versions, 1023);
    ASSERT_EQ(products.size(), 4u);
    EXPECT_EQ(products[0].model, L"NOVAM");
    EXPECT_EQ(products[0].currentVersion, 0x0107);
    EXPECT_EQ(products[2].numberFormat, 2);
    EXPECT_EQ(products[3].model, L"ALL");
    EXPECT_EQ(products[3].currentVersion, 1023);  // the application's version, not item 3's
    EXPECT_EQ(products[3].versionText, L"V1.0.0.0");

    const std::vector<UpdateProduct> checked = ProductsToCheck(products);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[1].model, L"NOVAP_1");
    EXPECT_TRUE(ProductsToCheck(BuildUpdateProducts({}, 0)).empty());
}

TEST(UpdateProducts, FirmwareVersionFromTheInformationBlock) {
    const uint8_t block[34] = {0x07, 0x01, 2};
    EXPECT_EQ(FirmwareVersionOf(block), 0x0107);
    EXPECT_EQ(FirmwareVersionOf(std::span<const uint8_t>(block, 1)), 0);
    EXPECT_EQ(FirmwareVersionOf({}), 0);
}
}  // namespace
