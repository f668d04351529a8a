// The INI writer behind "main.ini": keys are set in place, other lines stay, bad names and values
// are refused.
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include "tests/config/temp_folder.h"

TEST(IniFile, WritesSetKeysInPlaceAndKeepTheRest) {
    struct Case {
        const char* before;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
        const char* after;
    };
    // The cases expect these rules. Output lines end in CRLF even when the input used LF. Section
    // and key names match regardless of case; the section line keeps its spelling, while the key
    // line is rewritten as given and loses the spaces around '='. A new key goes after the
    // section's last key, before any blank line. A missing section is appended at the end, and
    // non-ASCII text is written as UTF-8.
    const Case cases[] = {
        {"", L"SKINIMAGE", L"FLAGS", L"1", "[SKINIMAGE]\r\nFLAGS=1\r\n"},
        {"[SKINIMAGE]\r\nFLAGS=1\r\n", L"SKINIMAGE", L"IMAGE", L"a b.png",
         "[SKINIMAGE]\r\nFLAGS=1\r\nIMAGE=a b.png\r\n"},
        {"[skinimage]\nflags = 1\nIMAGE=x\n", L"SKINIMAGE", L"FLAGS", L"0",
         "[skinimage]\r\nFLAGS=0\r\nIMAGE=x\r\n"},
        {"[OTHER]\r\nFLAGS=7\r\n\r\n[SKINIMAGE]\r\nIMAGE=x\r\n", L"SKINIMAGE", L"FLAGS", L"0",
         "[OTHER]\r\nFLAGS=7\r\n\r\n[SKINIMAGE]\r\nIMAGE=x\r\nFLAGS=0\r\n"},
        {"[SKINIMAGE]\r\nIMAGE=x\r\n\r\n[OTHER]\r\nA=1\r\n", L"SKINIMAGE", L"FLAGS", L"1",
         "[SKINIMAGE]\r\nIMAGE=x\r\nFLAGS=1\r\n\r\n[OTHER]\r\nA=1\r\n"},
        {"[OTHER]\r\nA=1\r\n", L"SKINIMAGE", L"IMAGE", L"皮肤.png",
         "[OTHER]\r\nA=1\r\n[SKINIMAGE]\r\nIMAGE=皮肤.png\r\n"},
    };
    for (const Case& c : cases) {
        CTempFolder folder;
        folder.Write("main.ini", c.before);
        // A return of 1 marks success, and the value must read back unchanged.
        ASSERT_EQ(WriteIniString(folder.Path("main.ini"), c.section, c.key, c.value), 1) << c.before;
        EXPECT_EQ(folder.Read("main.ini"), c.after) << c.before;
        EXPECT_EQ(ReadIniString(folder.Path("main.ini"), c.section, c.key), c.value) << c.before;
    }
}

TEST(IniFile, RefusesWhatWouldBreakTheFileAndReadsMissingAsNothing) {
    CTempFolder folder;
    folder.Write("main.ini", "[SKINIMAGE]\r\nFLAGS=1\r\n");
    // A value containing CRLF could start a new section line, so it is refused with 0.
    EXPECT_EQ(
        WriteIniString(folder.Path("main.ini"), L"SKINIMAGE", L"IMAGE", L"x.png\r\n[SKINIMAGE]\r\nFLAGS=0"),
        0);
    // A section name containing ']', a key containing '=' and an empty key are each refused too.
    EXPECT_EQ(WriteIniString(folder.Path("main.ini"), L"SKIN]IMAGE", L"IMAGE", L"x"), 0);
    EXPECT_EQ(WriteIniString(folder.Path("main.ini"), L"SKINIMAGE", L"A=B", L"x"), 0);
    EXPECT_EQ(WriteIniString(folder.Path("main.ini"), L"SKINIMAGE", L"", L"x"), 0);
    // No refused write may change the file.
    EXPECT_EQ(folder.Read("main.ini"), "[SKINIMAGE]\r\nFLAGS=1\r\n");
    // A missing key and a missing file both read as nullopt rather than an empty string.
    EXPECT_EQ(ReadIniString(folder.Path("main.ini"), L"SKINIMAGE", L"IMAGE"), std::nullopt);
    EXPECT_EQ(ReadIniString(folder.Path("none.ini"), L"SKINIMAGE", L"FLAGS"), std::nullopt);
    // A new file's folder is made.
    EXPECT_EQ(WriteIniString(folder.Path("sub/main.ini"), L"SKINIMAGE", L"FLAGS", L"0"), 1);
    EXPECT_EQ(folder.Read("sub/main.ini"), "[SKINIMAGE]\r\nFLAGS=0\r\n");
}
