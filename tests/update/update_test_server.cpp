// update_test_server SUBSTRING=VERSION...: the tests' local HTTPS update server as a program, for
// driving px300 by hand or for screenshots. A request whose body contains SUBSTRING is answered with
// that version (the first match wins; none: version 0). Prints "PORT AUTHORITY-FILE" on one line and
// serves until its standard input closes.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/update/test_https_server.h"

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> answers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t equals = arg.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "usage: update_test_server SUBSTRING=VERSION...\n");
            return 2;
        }
        answers.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
    }
    const TestCertificates& certs = TestCertificatesOnce();
    if (certs.authority.empty()) {
        std::fprintf(stderr, "update_test_server: the openssl program could not make the certificates\n");
        return 1;
    }
    CTestHttpsServer server(certs.serverCert, certs.serverKey, [&](const SeenRequest& request) {
        std::string version = "0";
        for (const auto& [needle, answer] : answers) {
            if (request.body.find(needle) != std::string::npos) {
                version = answer;
                break;
            }
        }
        return HttpResponse(R"({"name":"x","version":")" + version + R"(","version_name":"V)" + version +
                            R"(","path":"https://downloads.example/)" + version + R"(.bin"})");
    });
    if (!server.Listening()) {
        return 1;
    }
    std::printf("%d %s\n", server.Port(), certs.authority.c_str());
    std::fflush(stdout);
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
