// Key captions: a sample of each function type on both kinds, and the text both languages give them.
#include "config/key_captions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "config/key_tables.h"
#include "config/keyboard_key_table.h"
#include "platform/text.h"

namespace {
using Keys = std::vector<std::wstring>;
// Macro names that CaptionOfFunction indexes by data1 for types 0x70 and 0x71: index 0 is
// "Reload", index 1 is "Burst", and 2 is past the end.
const std::vector<std::wstring> kMacros = {L"Reload", L"Burst"};

// One function, given as its type and two data bytes, the device kind it is read for, and the
// caption expected.
struct CaptionCase {
    uint8_t type, data1, data2;
    KeyDeviceKind kind;
    KeyCaption caption;
};

// &amp; is replaced last, so "&amp;lt;" becomes "&lt;" rather than "<". Each search resumes one
// character past the replacement.
std::string Unescaped(std::string text) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#x27;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : kEntities) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::string(entity).size(), plain);
        }
    }
    return text;
}

// The texts of a language file of the skin by key.
std::map<std::wstring, std::wstring> LanguageTexts(const char* file) {
    // If the file can't be opened the stream reads nothing, so the map is empty and textOf then
    // reports every key as missing.
    std::ifstream in(std::string(PX300_SOURCE_DIR) + "/skin/" + file);
    std::stringstream content;
    content << in.rdbuf();
    const std::string xml = content.str();
    // Only Text elements whose content holds no '<' are matched; the key and the text are
    // unescaped, then converted from UTF-8.
    static const std::regex kText(R"re(<Text key="([^"]*)">([^<]*)</Text>)re");
    std::map<std::wstring, std::wstring> texts;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kText); it != std::sregex_iterator(); ++it) {
        texts[Utf8ToWide(Unescaped((*it)[1]))] = Utf8ToWide(Unescaped((*it)[2]));
    }
    return texts;
}

constexpr KeyDeviceKind M = KeyDeviceKind::Mouse;
constexpr KeyDeviceKind K = KeyDeviceKind::Keyboard;

// For type 0x20, data1 holds modifier bits and data2 a usage. Bit 0x01 is LCtrl, 0x02 LShift and
// 0x10 RCtrl, so 0xCD (bits 0, 2, 3, 6 and 7) names five modifiers. For type 0x30 the usage is
// data2:data1, so 0x92, 0x01 gives 0x0192. Type 0xD0 gives M3 on a keyboard and the off name on a
// mouse.
const CaptionCase kCases[] = {
    {0x20, 0x00, 0x04, K, {Keys{L"keyboard_key_A"}, {}}},
    {0x20, 0x01, 0x04, M, {Keys{L"keyboard_key_LCtrl", L"keyboard_key_A"}, {}}},  // LCtrl + A
    {0x20, 0x10, 0x00, K, {Keys{L"keyboard_key_RCtrl"}, {}}},
    // Two modifiers: both named, not every modifier row.
    {0x20, 0x03, 0x00, K, {Keys{L"keyboard_key_LCtrl", L"keyboard_key_LShift"}, {}}},
    // Modifier bits equal to a consumer usage's low byte still name modifiers.
    {0x20, 0xCD, 0x00, K,
     {Keys{L"keyboard_key_LCtrl", L"keyboard_key_LAlt", L"keyboard_key_LWin", L"keyboard_key_RAlt",
           L"keyboard_key_RWin"},
      {}}},
    {0x20, 0x00, 0xFF, K, {}},  // an unknown usage names nothing rather than every key
    {0x20, 0x00, 0x00, K, {Keys{L"close_text"}, {}}},
    {0x00, 0x00, 0x29, M, {Keys{L"keyboard_key_Esc"}, {}}},
    {0x10, 0x02, 0x00, M, {Keys{L"mouse_key_right"}, {}}},
    {0x10, 0x03, 0x00, M, {}},  // two buttons at once: no row
    {0x11, 0x21, 0x83, M, {Keys{L"mouse_key_right_Swing"}, {}}},
    {0x11, 0x21, 0x03, M, {Keys{L"mouse_key_left_Swing"}, {}}},
    {0x12, 0x21, 0xFD, M, {Keys{L"mouse_key_down_Swing"}, {}}},
    {0x12, 0x21, 0x03, M, {Keys{L"mouse_key_up_Swing"}, {}}},
    {0x13, 0x03, 0x00, M, {Keys{L"mouse_key_DPI_loop"}, {}}},
    {0x14, 0x78, 0x02, M, {Keys{L"mouse_key_fire_key"}, {}}},
    {0x16, 0x90, 0x01, M, {Keys{L"mouse_key_DPI_shift"}, {}}},
    {0x22, 0x00, 0x08, K, {Keys{L"custem_open"}, {}}},
    {0x22, 0x00, 0x09, K, {}},
    {0x23, 0x00, 0x00, M, {Keys{L"show_window"}, {}}},
    {0x30, 0x92, 0x01, M, {Keys{L"media_calc"}, {}}},  // usage 0x0192
    {0x40, 0x04, 0x00, K, {Keys{L"system_wake_up"}, {}}},
    {0x70, 0x01, 0x02, M, {{}, L"Burst"}},
    {0x71, 0x02, 0x05, M, {}},  // past the macro list
    {0x72, 0x03, 0x00, M, {Keys{L"gun_4_txt"}, {}}},
    {0x72, 0x04, 0x00, M, {}},
    {0x72, 0x01, 0x00, K, {Keys{kKeyOffName}, {}}},
    {0xA0, 0x02, 0x00, M, {Keys{L"mouse_key_smart_key"}, {}}},
    {0xA0, 0x00, 0x00, K, {Keys{L"close_text"}, {}}},
    {0xA0, 0x1B, 0x00, M, {Keys{L"keyboard_key_GM"}, {}}},
    {0xA0, 0x01, 0x00, K, {Keys{L"keyboard_key_FN"}, {}}},
    {0xD0, 0xA2, 0x03, K, {Keys{L"keyboard_key_M3"}, {}}},
    {0xD0, 0xA2, 0x03, M, {Keys{kKeyOffName}, {}}},
    {0x15, 0x00, 0x84, M, {}},
    {0xB0, 0x00, 0x00, K, {}},
    {0x99, 0x00, 0x00, K, {Keys{kKeyOffName}, {}}},
};
}  // namespace

TEST(KeyCaptions, EachTypeOnBothKinds) {
    for (const CaptionCase& c : kCases) {
        // Bytes are printed in hex so that a failing case is easy to find in the table.
        EXPECT_EQ(CaptionOfFunction({0, c.type, c.data1, c.data2}, c.kind, kMacros), c.caption)
            << std::hex << int{c.type} << " " << int{c.data1} << " " << int{c.data2};
    }
}

// The captions read in both language files: every name key a caption or an editor table uses has a
// text there, and a sample reads as expected.
TEST(KeyCaptions, TextsInBothLanguages) {
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        const std::map<std::wstring, std::wstring> texts = LanguageTexts(file);
        // A missing key records a failure, then falls back to the key itself so that the other
        // checks still run.
        const auto textOf = [&](const std::wstring& key) {
            const auto it = texts.find(key);
            EXPECT_NE(it, texts.end()) << file << " lacks " << std::string(key.begin(), key.end());
            return it != texts.end() ? it->second : key;
        };
        for (const CaptionCase& c : kCases) {
            // The text is discarded; the call is there so that textOf looks up every key that each
            // caption uses.
            CaptionText(CaptionOfFunction({0, c.type, c.data1, c.data2}, c.kind, kMacros), textOf);
        }
        for (const KeyboardKeyRow& row : KeyboardKeyTable()) {
            textOf(row.nameKey);
        }
        for (auto table : {MouseButtonTable(), DpiFunctionTable(), SystemFunctionTable(), MediaFunctionTable(),
                           ComboKeyTable(), OfficeShortcutTable()}) {
            for (const NamedFunction& row : table) {
                textOf(row.nameKey);
            }
        }
        const KeyCaption ctrlA = CaptionOfFunction({0, 0x20, 0x01, 0x04}, K, kMacros);
        const std::wstring text = CaptionText(ctrlA, textOf);
        // A caption of several keys joins their texts with "+".
        EXPECT_EQ(text, textOf(L"keyboard_key_LCtrl") + L"+" + textOf(L"keyboard_key_A")) << file;
        EXPECT_EQ(CaptionText(CaptionOfFunction({0, 0x70, 0, 0}, M, kMacros), textOf), L"Reload") << file;
    }
    // With no macros and a text function that always gives "x", a single mouse button caption must
    // come only from that function.
    EXPECT_EQ(CaptionText(CaptionOfFunction({0, 0x10, 0x01, 0}, M, {}), [](const std::wstring&) { return L"x"; }),
              L"x");
}
