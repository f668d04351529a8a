#pragma once
// Tests that talk to a local HTTPS server: the test authority is trusted the way curl is told to
// (CURL_CA_BUNDLE) and no proxy stands between the client and 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/update/test_https_server.h"
#include "update/http_client.h"

class UpdateServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("CURL_CA_BUNDLE", TestCertificatesOnce().authority.c_str(), 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    void SetUp() override {
        if (TestCertificatesOnce().authority.empty()) {
            GTEST_FAIL() << "the openssl program could not make the test certificates";
        }
    }
    // A server with the trusted certificate.
    static std::unique_ptr<CTestHttpsServer> Serve(CTestHttpsServer::Handler handler) {
        const TestCertificates& certs = TestCertificatesOnce();
        auto server = std::make_unique<CTestHttpsServer>(certs.serverCert, certs.serverKey, std::move(handler));
        EXPECT_TRUE(server->Listening());
        return server;
    }
    // Short limits so that a silent server is given up in a second.
    static HttpSettings QuickSettings() {
        HttpSettings settings;
        settings.connectTimeoutMs = 2000;
        settings.receiveTimeoutMs = 1000;
        return settings;
    }
};
