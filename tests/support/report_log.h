#pragma once
// The command ids of the reports the host sent, in order, from px300-virtual's report log
// ("> RR 00 00 ID ..." lines: report id, two bytes, then the command id).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/hex_dump.h"

inline std::vector<int> SentCommandIds(const std::string& logFile) {
    std::ifstream in(logFile);
    std::vector<int> ids;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("> ", 0) == 0) {
            const std::vector<uint8_t> bytes = ParseDump(line.substr(2));
            if (bytes.size() > 3) {
                ids.push_back(bytes[3]);
            }
        }
    }
    return ids;
}
