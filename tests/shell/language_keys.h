#pragma once
// Checks that a page's texts exist in both language files: every text key its layouts name and the
// keys its code shows (message boxes, captions).
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

inline void ExpectTextKeysInBothLanguages(std::initializer_list<const char*> layouts,
                                          std::initializer_list<const char*> keys) {
    const auto read = [](const char* name) {
        std::stringstream text;
        text << std::ifstream(std::string(PX300_SOURCE_DIR "/skin/") + name).rdbuf();
        return text.str();
    };
    const std::string languages[] = {read("lan_en.xml"), read("lan_cn.xml")};
    for (const char* layout : layouts) {
        const std::string xml = read(layout);
        ASSERT_FALSE(xml.empty()) << layout;
        for (size_t at = xml.find(" text=\""); at != std::string::npos; at = xml.find(" text=\"", at + 1)) {
            const size_t start = at + 7;
            const std::string key = xml.substr(start, xml.find('"', start) - start);
            if (key.find_first_not_of("0123456789") == std::string::npos) {
                continue;  // an edit's number, no text key
            }
            for (const std::string& language : languages) {
                EXPECT_NE(language.find("key=\"" + key + "\""), std::string::npos) << key << " of " << layout;
            }
        }
    }
    for (const char* key : keys) {
        for (const std::string& language : languages) {
            EXPECT_NE(language.find("key=\"" + std::string(key) + "\""), std::string::npos) << key;
        }
    }
}
