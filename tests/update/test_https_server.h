#pragma once
// A local HTTPS server for the update tests: certificates made by the openssl program (a test
// authority and a server certificate it signed, plus a self-signed one no client trusts), and a
// one-connection-at-a-time server on 127.0.0.1 that answers each request with what the test's
// handler returns.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestCertificates {
    std::string authority;  // the test authority's certificate (give it as CURL_CA_BUNDLE)
    std::string serverCert, serverKey;
    std::string untrustedCert, untrustedKey;  // self-signed for 127.0.0.1
};

// Made once per test program in a folder below /tmp; empty paths when openssl failed.
const TestCertificates& TestCertificatesOnce();

struct SeenRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// A complete HTTP/1.1 response with Content-Length and Connection: close.
std::string HttpResponse(const std::string& body, int status = 200, const std::string& type = "application/json");

class CTestHttpsServer {
public:
    // The handler's text goes out as the response; an empty text means the server never answers
    // (it holds the connection open until it is destroyed).
    using Handler = std::function<std::string(const SeenRequest&)>;

    CTestHttpsServer(const std::string& cert, const std::string& key, Handler handler);
    ~CTestHttpsServer();
    CTestHttpsServer(const CTestHttpsServer&) = delete;
    CTestHttpsServer& operator=(const CTestHttpsServer&) = delete;

    bool Listening() const { return m_port != 0; }
    int Port() const { return m_port; }
    std::wstring BaseUrl() const;  // https://127.0.0.1:PORT/api/
    std::vector<SeenRequest> Requests() const;

private:
    void Serve();
    void ServeConnection(int fd);

    void* m_ctx = nullptr;  // SSL_CTX
    Handler m_handler;
    int m_listen = -1;
    int m_stop = -1;  // eventfd
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedLocalPort();
