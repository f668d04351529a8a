#include "tests/update/test_https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TestCertificates MakeCertificates() {
    char pattern[] = "/tmp/px300-update-certs-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return {};
    }
    const std::string dir = pattern;
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    std::ofstream(dir + "/san.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
    const bool made =
        Run("openssl req -x509" + ec + " -keyout " + dir + "/ca.key -out " + dir +
            "/ca.pem -days 2 -subj /CN=px300-test-authority") &&
        Run("openssl req" + ec + " -keyout " + dir + "/server.key -out " + dir + "/server.csr -subj /CN=127.0.0.1") &&
        Run("openssl x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.pem -CAkey " + dir +
            "/ca.key -CAcreateserial -days 2 -extfile " + dir + "/san.cnf -out " + dir + "/server.pem") &&
        Run("openssl req -x509" + ec + " -keyout " + dir + "/untrusted.key -out " + dir +
            "/untrusted.pem -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    if (!made) {
        return {};
    }
    return {dir + "/ca.pem", dir + "/server.pem", dir + "/server.key", dir + "/untrusted.pem", dir + "/untrusted.key"};
}

struct CertificateFolder {
    TestCertificates certs = MakeCertificates();
    ~CertificateFolder() {
        if (!certs.authority.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(certs.authority).parent_path(), ignored);
        }
    }
};

// Waits until fd is readable or the stop descriptor fires; false on stop or after timeoutMs.
bool WaitReadable(int fd, int stop, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    return poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN) == 0;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Parses the head of a request; false until the blank line has arrived.
bool ParseHead(const std::string& data, SeenRequest& request, size_t& bodyStart) {
    const size_t end = data.find("\r\n\r\n");
    if (end == std::string::npos) {
        return false;
    }
    size_t line = data.find("\r\n");
    const std::string first = data.substr(0, line);
    const size_t space1 = first.find(' ');
    const size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.path = first.substr(space1 + 1, space2 - space1 - 1);
    while (line < end) {
        const size_t next = data.find("\r\n", line + 2);
        const std::string header = data.substr(line + 2, next - line - 2);
        if (const size_t colon = header.find(':'); colon != std::string::npos) {
            size_t value = colon + 1;
            while (value < header.size() && header[value] == ' ') {
                ++value;
            }
            request.headers[Lower(header.substr(0, colon))] = header.substr(value);
        }
        line = next;
    }
    bodyStart = end + 4;
    return true;
}
}  // namespace

const TestCertificates& TestCertificatesOnce() {
    static CertificateFolder folder;
    return folder.certs;
}

std::string HttpResponse(const std::string& body, int status, const std::string& type) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

int UnusedLocalPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

CTestHttpsServer::CTestHttpsServer(const std::string& cert, const std::string& key, Handler handler)
    : m_handler(std::move(handler)) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that stops reading must not end the test program
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr || SSL_CTX_use_certificate_chain_file(ctx, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(ctx);
        return;
    }
    m_ctx = ctx;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, 8) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    m_stop = eventfd(0, EFD_CLOEXEC);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CTestHttpsServer::~CTestHttpsServer() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    for (int fd : {m_listen, m_stop}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

std::wstring CTestHttpsServer::BaseUrl() const {
    return L"https://127.0.0.1:" + std::to_wstring(m_port) + L"/api/";
}

std::vector<SeenRequest> CTestHttpsServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void CTestHttpsServer::Serve() {
    while (WaitReadable(m_listen, m_stop, -1)) {
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            ServeConnection(fd);
            close(fd);
        }
    }
}

void CTestHttpsServer::ServeConnection(int fd) {
    timeval limit{5, 0};  // a client that stalls the handshake cannot hold the server
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        std::string data;
        SeenRequest request;
        size_t bodyStart = 0;
        char chunk[4096];
        bool complete = false;
        while (!complete) {
            const int n = SSL_read(ssl, chunk, sizeof chunk);
            if (n <= 0) {
                break;
            }
            data.append(chunk, static_cast<size_t>(n));
            if (ParseHead(data, request, bodyStart)) {
                const size_t length = std::strtoul(request.headers["content-length"].c_str(), nullptr, 10);
                complete = data.size() >= bodyStart + length;
                if (complete) {
                    request.body = data.substr(bodyStart, length);
                }
            }
        }
        if (complete) {
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            const std::string response = m_handler(request);
            if (response.empty()) {
                WaitReadable(m_stop, m_stop, -1);  // never answer: hold on until the server ends
            } else {
                for (size_t sent = 0; sent < response.size();) {
                    const int n = SSL_write(ssl, response.data() + sent,
                                            static_cast<int>(std::min<size_t>(response.size() - sent, 16384)));
                    if (n <= 0) {
                        break;
                    }
                    sent += static_cast<size_t>(n);
                }
            }
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
}
