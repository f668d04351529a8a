/*
 * Checks how JsonInt, JsonText and JsonFlag read parsed JSON values of every type. JsonInt maps
 * each type to a signed 32-bit integer. JsonText gives text only for strings, and JsonFlag judges
 * truth from the full number before any narrowing.
 */
#include "config/json_access.h"

#include <gtest/gtest.h>

#include <climits>

#include "config/json_file.h"

TEST(NumberRule, EveryJsonTypeReadsAsSigned32Bit) {
    struct Case {
        const char* json;
        int32_t expected;
    };
    // Integers wrap modulo 2^32: 4294967297 = 2^32 + 1 gives 1, 3000000000 - 2^32 gives
    // -1294967296, and -4294967295 = -(2^32 - 1) gives 1.
    const Case cases[] = {
        {"null", 0},
        {"false", 0},
        {"true", 1},
        {"\"12\"", 0},  // wrong types read 0
        {"[1]", 0},
        {"{\"a\": 1}", 0},
        {"300", 300},
        {"-5", -5},
        {"2.9", 2},  // reals truncate toward zero
        {"-2.9", -2},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"4294967297", 1},  // integers beyond 32 bits keep their low bits
        {"3000000000", -1294967296},
        {"-4294967295", 1},
        {"1e10", 0},  // reals outside the range read 0
        {"-1e300", 0},
    };
    for (const Case& c : cases) {
        const Json::Value value = ParseJsonText(c.json);
        EXPECT_EQ(JsonInt(value), c.expected) << c.json;
    }
}

TEST(NumberRule, TextReadsOnlyFromStrings) {
    EXPECT_EQ(JsonText(ParseJsonText("\"Gr\\u00fc\\u00dfe\"")), L"Gr\u00fc\u00dfe");
    EXPECT_EQ(JsonText(ParseJsonText("12")), L"");
    EXPECT_EQ(JsonText(ParseJsonText("null")), L"");
}

TEST(NumberRule, FlagIsAnyNonzeroNumberBeforeNarrowing) {
    struct Case {
        const char* json;
        bool expected;
    };
    // 4294967296 and 1e-300 would become 0 if narrowed to a 32-bit integer, yet they must read
    // true because the test for zero comes first.
    const Case cases[] = {
        {"0", false},         {"0.0", false},      {"-0.0", false},         {"1", true},
        {"0.5", true},        {"-0.5", true},      {"1e-300", true},        {"1e300", true},
        {"4294967296", true}, {"-4294967296", true}, {"18446744073709551615", true},
        {"true", true},       {"false", false},    {"null", false},         {"\"1\"", false},
        {"[1]", false},       {"{\"a\": 1}", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonFlag(ParseJsonText(c.json)), c.expected) << c.json;
    }
}
