// Report descriptors of real public devices (tests/link/data/descriptors, sources in SOURCES.md),
// each with the collections, report ids, report lengths and capability counts the HID rules give.
// The expected values were worked out from the descriptor bytes, not taken from the parser.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "link/hid_channel.h"
#include "link/report_decode.h"
#include "link/report_descriptor.h"

namespace {

// One expected top-level collection; each array is indexed by report type in the order input,
// output, feature, and CheckDescriptor compares it field by field with the parser's capabilities.
struct Tlc {
    uint16_t usagePage;
    uint16_t usage;
    std::vector<uint8_t> reportIds;  // {0}: unnumbered
    // A length counts the leading report id byte, so the first keyboard entry's input length 2 is
    // the id plus one data byte.
    uint16_t length[kHidReportTypes];  // input, output, feature bytes with the id byte; 0: none
    // Counts the top-level collection itself, so 1 means nothing is nested in it.
    uint16_t linkNodes;
    uint16_t buttonCaps[kHidReportTypes];
    uint16_t valueCaps[kHidReportTypes];
    // Data indices count one per usage a capability covers, so one range capability can give many:
    // the keyboard entries with one input button capability have 232 indices.
    uint16_t dataIndices[kHidReportTypes];
};

// name is the file stem under tests/link/data/descriptors, with .hex appended, and size the
// decoded byte count, checked before parsing so a damaged or missing file fails on its length
// alone.
struct RealDescriptor {
    const char* name;
    size_t size;
    std::vector<Tlc> collections;
};

// Only the first line is read, and every character that is not a hex digit is dropped before
// digits are taken in pairs, so separators between bytes do not matter.
std::vector<uint8_t> LoadDescriptor(const std::string& name) {
    // A file that cannot be opened leaves the line empty and so returns an empty vector, which the
    // size check in CheckDescriptor reports.
    std::ifstream in(std::string(PX300_SOURCE_DIR) + "/tests/link/data/descriptors/" + name + ".hex");
    std::string hex, digits;
    std::getline(in, hex);
    for (char c : hex) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    std::vector<uint8_t> bytes;
    // i + 1 < size stops before an odd last digit, which is dropped: five digits give two bytes.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The parse result goes through EXPECT_TRUE, not ASSERT, so a failed parse is reported with the
// file name and the parser's message and still returns whatever collections were produced, which
// then fail the count check.
std::vector<HidPreparsedData> ParseFile(const std::string& name) {
    const auto bytes = LoadDescriptor(name);
    std::vector<HidPreparsedData> out;
    std::string error;
    EXPECT_TRUE(ParseReportDescriptor(bytes.data(), bytes.size(), out, &error)) << name << ": " << error;
    return out;
}

// clang-format off
const RealDescriptor kRealDescriptors[] = {
    {"coolermaster_masterkeys_s_if3", 134, {
        {0x0001, 0x80, {1}, {2, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0x000C, 0x01, {2}, {5, 0, 0}, 1, {18, 0, 0}, {0, 0, 0}, {18, 0, 0}},
        {0x0001, 0x06, {4}, {31, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {232, 0, 0}},
    }},
    {"dell_xps9360_touchpad", 665, {
        {0x0001, 0x02, {2}, {4, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}},
        {0x000D, 0x05, {3, 7, 8, 0x0D}, {30, 0, 257}, 6, {11, 0, 1}, {17, 0, 3}, {28, 0, 4}},
        {0x000D, 0x0E, {4, 6}, {0, 0, 2}, 3, {0, 0, 2}, {0, 0, 1}, {0, 0, 3}},
        {0xFF00, 0x01, {9, 0x0A, 0x0B, 0x0C, 0x0E, 0x0F}, {62, 21, 4}, 1, {0, 0, 0}, {2, 2, 2}, {2, 2, 2}},
    }},
    {"elan_xps9360_touchscreen", 945, {
        {0x000D, 0x04, {1, 0x0A, 0x44}, {116, 0, 257}, 11, {10, 0, 0}, {52, 0, 2}, {62, 0, 2}},
        {0x01FF, 0x01, {2}, {65, 0, 0}, 1, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {0xFF00, 0x01, {3}, {0, 32, 0}, 1, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {0xFF01, 0x01, {4}, {20, 0, 0}, 1, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    }},
    {"glorious_model_o_minus_if2", 213, {
        {0x0001, 0x06, {1}, {8, 0, 0}, 1, {2, 0, 0}, {0, 0, 0}, {264, 0, 0}},
        {0x000C, 0x01, {2}, {4, 0, 0}, 1, {24, 0, 0}, {0, 0, 0}, {24, 0, 0}},
        {0xFF00, 0x01, {4}, {0, 0, 520}, 1, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        {0xFF00, 0x01, {7}, {8, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {0xFF00, 0x01, {5}, {0, 0, 6}, 1, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
    }},
    {"huion_vendor_if0", 18, {
        {0xFF00, 0x01, {8}, {12, 0, 0}, 1, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
    }},
    {"jabra_link_380c", 356, {
        {0x000B, 0x05, {2}, {3, 3, 0}, 2, {9, 8, 0}, {0, 0, 0}, {20, 8, 0}},
        {0xFF00, 0x01, {4, 5}, {63, 63, 2}, 2, {11, 8, 1}, {1, 1, 0}, {23, 9, 1}},
        {0x000C, 0x01, {1}, {3, 0, 0}, 1, {9, 0, 0}, {0, 0, 0}, {9, 0, 0}},
    }},
    {"logitech_g203_if2", 151, {
        {0x0001, 0x06, {1}, {9, 0, 0}, 1, {2, 0, 0}, {0, 0, 0}, {173, 0, 0}},
        {0x000C, 0x01, {3}, {5, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {652, 0, 0}},
        {0x0001, 0x80, {4}, {2, 0, 0}, 1, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0xFF00, 0x01, {0x10}, {7, 7, 0}, 1, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
        {0xFF00, 0x02, {0x11}, {20, 20, 0}, 1, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
    }},
    {"logitech_g305_if2", 148, {
        {0x0001, 0x02, {2}, {9, 0, 0}, 2, {1, 0, 0}, {4, 0, 0}, {20, 0, 0}},
        {0x000C, 0x01, {3}, {5, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {767, 0, 0}},
        {0x0001, 0x80, {4}, {2, 0, 0}, 1, {3, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0xFFBC, 0x88, {8}, {2, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {255, 0, 0}},
    }},
    {"logitech_g305_if3", 98, {
        {0xFF00, 0x01, {0x10}, {7, 7, 0}, 1, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
        {0xFF00, 0x02, {0x11}, {20, 20, 0}, 1, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
        {0xFF00, 0x04, {0x20, 0x21}, {32, 32, 0}, 1, {2, 2, 0}, {0, 0, 0}, {2, 2, 0}},
    }},
    {"mistel_md770_nkro", 203, {
        {0x0001, 0x80, {1}, {2, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0x000C, 0x01, {2}, {5, 0, 0}, 1, {18, 0, 0}, {0, 0, 0}, {18, 0, 0}},
        {0x0001, 0x02, {3}, {8, 0, 0}, 2, {1, 0, 0}, {4, 0, 0}, {12, 0, 0}},
        {0x0001, 0x06, {4}, {31, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {232, 0, 0}},
    }},
    {"ms_optical_mouse_tilt", 196, {
        {0x000C, 0x01, {0x13, 0x17, 0x18}, {2, 0, 2}, 2, {0, 0, 2}, {1, 0, 1}, {1, 0, 3}},
        {0x0001, 0x02, {0x11, 0x12}, {6, 0, 2}, 4, {2, 0, 0}, {4, 0, 1}, {8, 0, 1}},
    }},
    {"ms_surface_dial", 488, {
        {0x0001, 0x0E, {1, 2}, {9, 5, 11}, 7, {2, 0, 0}, {4, 3, 12}, {6, 3, 12}},
        {0xFF07, 0x70, {0x30}, {0, 2, 0}, 1, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {0xFF07, 0x71, {0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F}, {73, 73, 53}, 1, {0, 0, 0}, {6, 5, 5}, {18, 14, 14}},
        {0x0001, 0x80, {0x32}, {2, 0, 0}, 1, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}},
        {0x0001, 0x72, {0x31}, {11, 11, 0}, 1, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
    }},
    {"ms_transceiver_v9", 223, {
        {0x0001, 0x02, {0x12, 0x1A}, {10, 0, 2}, 5, {1, 0, 0}, {4, 0, 2}, {9, 0, 2}},
        {0x000C, 0x01, {0x17, 0x1F}, {3, 0, 2}, 2, {0, 0, 1}, {1, 0, 2}, {1, 0, 3}},
    }},
    {"ntrig_1b96_0c01", 1492, {
        {0xFF0B, 0x0B, {0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x35, 0x48}, {4095, 0, 511}, 1, {0, 0, 0}, {6, 0, 6}, {6, 0, 6}},
        {0x000D, 0x02, {1, 0x0B, 0x0C, 0x11, 0x15, 0x18}, {10, 0, 13}, 2, {5, 0, 0}, {4, 0, 5}, {9, 0, 5}},
        {0x000D, 0x04, {3, 4, 0x0A, 0x1B}, {198, 0, 257}, 11, {30, 0, 0}, {63, 0, 3}, {93, 0, 3}},
        {0x0001, 0x02, {2}, {4, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}},
    }},
    {"pcsensor_footswitch", 212, {
        {0x0001, 0x06, {1}, {9, 2, 0}, 1, {2, 1, 0}, {0, 0, 0}, {264, 3, 0}},
        {0x0001, 0x02, {2}, {5, 0, 0}, 2, {1, 0, 0}, {3, 0, 0}, {8, 0, 0}},
        {0x0001, 0x05, {4}, {3, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}},
        {0x000C, 0x01, {3}, {4, 0, 0}, 1, {3, 0, 0}, {0, 0, 0}, {561, 0, 0}},
    }},
    {"pixart_093a_8002", 402, {
        {0x0001, 0x02, {0x0D}, {14, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}},
        {0x000D, 0x04, {1, 2}, {14, 0, 2}, 3, {6, 0, 0}, {7, 0, 1}, {13, 0, 1}},
        {0x000D, 0x0E, {3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0E, 0x0F, 0x10, 0x11, 0x12}, {0, 0, 1024}, 2, {0, 0, 0}, {0, 0, 16}, {0, 0, 16}},
    }},
    {"rapoo_m50_plus_silent", 186, {
        {0x0001, 0x02, {1}, {7, 0, 0}, 2, {1, 0, 0}, {3, 0, 0}, {6, 0, 0}},
        {0x000C, 0x01, {2}, {3, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {652, 0, 0}},
        {0x0001, 0x80, {3}, {2, 0, 0}, 1, {4, 0, 0}, {0, 0, 0}, {6, 0, 0}},
        {0x0001, 0x00, {5}, {0, 0, 8}, 1, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        {0xFF00, 0x0E, {0xBA}, {32, 32, 0}, 1, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
    }},
    {"razer_pro_click_mini_if2", 314, {
        {0x0001, 0x06, {1}, {16, 2, 0}, 1, {2, 1, 0}, {0, 0, 0}, {264, 3, 0}},
        {0x0001, 0x02, {0x0A}, {9, 0, 0}, 2, {1, 0, 0}, {4, 0, 0}, {10, 0, 0}},
        {0x000C, 0x01, {2}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {573, 0, 0}},
        {0x0001, 0x80, {3}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0x0001, 0x00, {4}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {0x0001, 0x00, {5}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {0x0001, 0x00, {8}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {0x0001, 0x00, {9}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    }},
    {"razer_pro_click_mini_if4", 348, {
        {0x0059, 0x01, {1, 2, 3, 4, 5, 6, 7}, {0, 0, 64}, 7, {0, 0, 0}, {0, 0, 53}, {0, 0, 53}},
        {0x000C, 0x01, {8}, {2, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {8, 0, 0}},
    }},
    {"razer_viper_ultimate_if1", 94, {
        {0x0001, 0x02, {0}, {9, 0, 91}, 2, {1, 0, 1}, {4, 0, 0}, {9, 0, 1}},
    }},
    {"razer_viper_ultimate_if2", 159, {
        {0x0001, 0x06, {1}, {16, 0, 0}, 1, {2, 0, 0}, {0, 0, 0}, {264, 0, 0}},
        {0x000C, 0x01, {2}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {573, 0, 0}},
        {0x0001, 0x80, {3}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {3, 0, 0}},
        {0x0001, 0x00, {4}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {0x0001, 0x00, {5}, {16, 0, 0}, 1, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    }},
    {"rndplus_2512_5004", 614, {
        {0x000D, 0x04, {4, 5}, {62, 0, 2}, 7, {18, 0, 0}, {31, 0, 1}, {49, 0, 1}},
        {0x000D, 0x0E, {6}, {0, 0, 3}, 2, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}},
        {0x0001, 0x02, {3}, {6, 0, 0}, 2, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}},
        {0xFF00, 0x01, {1, 2}, {64, 64, 0}, 1, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
    }},
    {"sony_ds4_usb", 507, {
        {0x0001, 0x05, {1, 2, 4, 5, 8, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x90, 0x91, 0x92, 0x93, 0x94, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB0, 0xB3, 0xB4, 0xB5, 0xD0, 0xD4, 0xE0, 0xF0, 0xF1, 0xF2}, {64, 32, 64}, 1, {1, 0, 0}, {9, 1, 48}, {23, 1, 48}},
    }},
};
// clang-format on

}  // namespace

namespace {
// A separate void function, so each ASSERT in it returns only from this descriptor's check and the
// loop in the test goes on to the next descriptor.
void CheckDescriptor(const RealDescriptor& d) {
    ASSERT_EQ(LoadDescriptor(d.name).size(), d.size);
    const auto cols = ParseFile(d.name);
    // Collections are matched by position, so the table must list them in the order the parser
    // returns them; a count mismatch stops the check before any indexing.
    ASSERT_EQ(cols.size(), d.collections.size());
    for (size_t i = 0; i < cols.size(); ++i) {
        // Numbered from 1 in failure messages, while the collection indices in ReadOnlyKeysDecode
        // start at 0.
        SCOPED_TRACE("collection " + std::to_string(i + 1));
        const HidCaps& caps = cols[i].caps;
        const Tlc& want = d.collections[i];
        EXPECT_EQ(caps.usagePage, want.usagePage);
        EXPECT_EQ(caps.usage, want.usage);
        EXPECT_EQ(cols[i].reportIds, want.reportIds);
        EXPECT_EQ(caps.numberLinkCollectionNodes, want.linkNodes);
        // t indexes report types in the same input, output, feature order as the expected arrays,
        // and every count is compared per type.
        for (int t = 0; t < kHidReportTypes; ++t) {
            SCOPED_TRACE("report type " + std::to_string(t));
            EXPECT_EQ(caps.reportByteLength[t], want.length[t]);
            EXPECT_EQ(caps.numberButtonCaps[t], want.buttonCaps[t]);
            EXPECT_EQ(caps.numberValueCaps[t], want.valueCaps[t]);
            EXPECT_EQ(caps.numberDataIndices[t], want.dataIndices[t]);
        }
    }
}
}  // namespace

// Checks every table entry in one test, each under a trace with its file name so a failure names
// the descriptor.
TEST(RealDescriptors, CollectionsReportsAndCapabilities) {
    for (const auto& d : kRealDescriptors) {
        SCOPED_TRACE(d.name);
        CheckDescriptor(d);
    }
}

// Keys these devices declare constant decode like any other input.
TEST(RealDescriptors, ReadOnlyKeysDecode) {
    // Each case gives a file, a 0-based collection index into its parse, a raw input report
    // starting with its id, the usage page to query, and the usages expected in the order
    // HidGetUsages lists them.
    const struct {
        const char* name;
        size_t collection;
        std::vector<uint8_t> report;
        uint16_t page;
        std::vector<uint16_t> pressed;
    } cases[] = {
        // mouse consumer keys: play/pause (bit 3 of the first group), AC Search (bit 0 of the third)
        {"glorious_model_o_minus_if2", 1, {2, 0x08, 0x00, 0x01}, 0x0C, {0xCD, 0x221}},
        // headset dongle: hook switch (bit 0) and phone mute (bit 3); the programmable-button array
        // (bits 7..10) holds 15, outside its logical range, so names no key
        {"jabra_link_380c", 0, {2, 0x89, 0x07}, 0x0B, {0x20, 0x2F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cols = ParseFile(c.name);
        // Guards the index before cols[c.collection]; in a TEST body a failed ASSERT ends the
        // whole test, later cases included.
        ASSERT_GT(cols.size(), c.collection);
        // length is capacity in and count out: 16 slots are offered, and only the first length
        // entries the call reports are compared.
        uint16_t usages[16] = {};
        uint32_t length = 16;
        // Decodes the input report against the chosen collection's parsed data and lists only
        // usages of the given page.
        EXPECT_EQ(HidGetUsages(HidReportType::Input, c.page, usages, &length, cols[c.collection],
                               c.report.data(), static_cast<uint32_t>(c.report.size())),
                  HIDP_STATUS_SUCCESS);
        // For the headset case the bytes 0x89 and 0x07 set bits 0, 3, 7, 8, 9 and 10; bits 0 and 3
        // give 0x20 and 0x2F, while bits 7 to 10 read 1111, that is 15, and add nothing.
        EXPECT_EQ(std::vector<uint16_t>(usages, usages + length), c.pressed);
    }
}

// The tablet's 88-bit vendor field keeps the interface usable; only its value is not decoded.
TEST(RealDescriptors, EightyEightBitFieldOfATablet) {
    const auto cols = ParseFile("huion_vendor_if0");
    ASSERT_EQ(cols.size(), 1u);
    // The buffer takes the collection's full input length, 12 bytes per the table: one id byte and
    // 11 data bytes, the 88 bits of the field.
    std::vector<uint8_t> report(cols[0].caps.InputReportByteLength(), 0);
    // Report id 8 is the only id the table lists for this collection; the data bytes stay zero
    // because no value is expected back.
    report[0] = 8;
    uint32_t value = 0;
    // The parse has succeeded with a full report length, yet the value call reports
    // HIDP_STATUS_NOT_IMPLEMENTED, and value is not checked afterwards.
    EXPECT_EQ(HidGetUsageValue(HidReportType::Input, 0xFF00, 1, &value, cols[0], report.data(),
                               static_cast<uint32_t>(report.size())),
              HIDP_STATUS_NOT_IMPLEMENTED);
}
