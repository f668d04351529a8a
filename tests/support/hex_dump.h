#pragma once
// The bytes of px300-virtual's "ctl dump" output: two-digit hex words separated by blanks.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> ParseDump(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}
