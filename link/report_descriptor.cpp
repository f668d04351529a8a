/*
 * Parses a HID report descriptor into one HidPreparsedData per top-level collection. Parser walks
 * the short items, keeping global state (with a push/pop stack) and local usages that each main
 * item consumes and clears. Input, output and feature items become fields placed at running bit
 * offsets per report type and id, and collection items open top-level entries and number link
 * collections. Once the descriptor is read, Finish derives capability lists, counts and report
 * byte lengths. ParseReportDescriptor checks the size and runs a Parser.
 */
#include "link/report_descriptor.h"

#include <algorithm>
#include <map>

namespace {

// Limit on Push items still waiting for a Pop.
constexpr size_t kMaxGlobalStack = 16;
// Limit on single Usage items before one main item.
constexpr size_t kMaxLocalUsages = 1024;

// Global items persist across main items until changed or popped; reportId stays 0 until a Report
// ID item appears.
struct GlobalState {
    uint16_t usagePage = 0;
    int32_t logicalMin = 0;
    int32_t logicalMax = 0;
    int32_t physicalMin = 0;
    int32_t physicalMax = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// A local usage before the main item fixes its page: extended usages carry their own page.
struct PendingUsage {
    // Raw item data. An extended usage, from a 4-byte item, keeps its page in the upper 16 bits.
    uint32_t value = 0;
    bool extended = false;
};

struct LocalState {
    std::vector<PendingUsage> usages;  // single usages in order
    bool haveMin = false, haveMax = false;
    PendingUsage min, max;
    // Run after every main item, since local items apply only to the next one.
    void Clear() { *this = LocalState{}; }
};

// Single use: Finish moves the collections out. m_data is not copied and has to outlive Run.
class Parser {
public:
    Parser(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Run(std::vector<HidPreparsedData>& out, std::string& error) {
        size_t pos = 0;
        while (pos < m_size) {
            const uint8_t prefix = m_data[pos];
            // A long item is prefix, data size, tag, then data, so it spans 3 + size bytes. Byte
            // pos + 1 is checked before its size is read.
            if (prefix == 0xFE) {  // long item: size, tag, data; nothing we use
                if (pos + 1 >= m_size) {
                    return Fail(error, "truncated long item");
                }
                const size_t len = m_data[pos + 1];
                if (pos + 3 + len > m_size) {
                    return Fail(error, "truncated long item");
                }
                pos += 3 + len;
                continue;
            }
            // The low two bits code the data size, with 3 meaning 4 bytes.
            static constexpr size_t kSizes[4] = {0, 1, 2, 4};
            const size_t len = kSizes[prefix & 3];
            if (pos + 1 + len > m_size) {
                return Fail(error, "truncated item at byte " + std::to_string(pos));
            }
            // Data is little-endian and also kept sign-extended: 0x26 0xFF 0x00 gives u = 255 and
            // s = 255, while 0x15 0x81 gives u = 0x81 and s = -127.
            uint32_t u = 0;
            for (size_t k = 0; k < len; ++k) {
                u |= uint32_t(m_data[pos + 1 + k]) << (8 * k);
            }
            int32_t s = static_cast<int32_t>(u);
            if (len == 1)
                s = static_cast<int8_t>(u);
            if (len == 2)
                s = static_cast<int16_t>(u);
            // Bits 2-3 give the item type and bits 4-7 the tag: prefix 0x81 is type 0 (main) with
            // tag 8 and one data byte.
            const int type = (prefix >> 2) & 3;
            const int tag = prefix >> 4;
            bool ok = true;
            switch (type) {
                case 0:
                    ok = Main(tag, u, error);
                    break;
                case 1:
                    ok = Global(tag, u, s, len, error);
                    break;
                case 2:
                    ok = Local(tag, u, len, error);
                    break;
                default:
                    ok = Fail(error, "reserved item type at byte " + std::to_string(pos));
                    break;
            }
            if (!ok) {
                return false;
            }
            pos += 1 + len;
        }
        // Every Collection needs its End Collection before the descriptor ends.
        if (m_depth != 0) {
            return Fail(error, "collection not closed");
        }
        if (m_collections.empty()) {
            return Fail(error, "no top-level collection");
        }
        return Finish(out, error);
    }

private:
    static bool Fail(std::string& error, std::string reason) {
        error = std::move(reason);
        return false;
    }

    bool Global(int tag, uint32_t u, int32_t s, size_t len, std::string& error) {
        switch (tag) {
            case 0:
                m_global.usagePage = static_cast<uint16_t>(u);
                break;
            case 1:
                m_global.logicalMin = s;
                break;
            case 2:
                // The maximum is read as signed only when the minimum is negative. With min 0, a
                // one-byte 0xFF gives 255; with min -127 it would give -1, and 0x7F gives 127.
                m_global.logicalMax = (m_global.logicalMin < 0 ? s : static_cast<int32_t>(u));
                break;
            case 3:
                m_global.physicalMin = s;
                break;
            case 4:
                m_global.physicalMax = (m_global.physicalMin < 0 ? s : static_cast<int32_t>(u));
                break;
            case 5:
            case 6:
                break;  // unit exponent, unit
            case 7:  // fields wider than 32 bits are kept; only their value decoding is refused
                if (u == 0 || u > kMaxReportSize) {
                    return Fail(error, "report size " + std::to_string(u) + " out of range");
                }
                m_global.reportSize = u;
                break;
            case 8:
                // A Report ID with no data, or with id 0, is rejected. Any valid one marks the
                // whole descriptor as numbered.
                if (len == 0 || u == 0 || u > 255) {
                    return Fail(error, "report id " + std::to_string(u) + " out of range");
                }
                m_global.reportId = static_cast<uint8_t>(u);
                m_numbered = true;
                break;
            case 9:
                // Kept within the 16-bit count that fields store.
                if (u > 0xFFFF) {
                    return Fail(error, "report count " + std::to_string(u) + " out of range");
                }
                m_global.reportCount = u;
                break;
            case 10:
                if (m_stack.size() >= kMaxGlobalStack) {
                    return Fail(error, "push nested too deep");
                }
                // Push saves the whole global state, and Pop restores it whole.
                m_stack.push_back(m_global);
                break;
            case 11:
                if (m_stack.empty()) {
                    return Fail(error, "pop without push");
                }
                m_global = m_stack.back();
                m_stack.pop_back();
                break;
            default:
                return Fail(error, "unknown global item");
        }
        return true;
    }

    bool Local(int tag, uint32_t u, size_t len, std::string& error) {
        // Only 4-byte usage items carry their own page.
        const PendingUsage usage{u, len == 4};
        switch (tag) {
            case 0:
                if (m_local.usages.size() >= kMaxLocalUsages) {
                    return Fail(error, "too many usages");
                }
                m_local.usages.push_back(usage);
                break;
            case 1:
                m_local.haveMin = true;
                m_local.min = usage;
                break;
            case 2:
                m_local.haveMax = true;
                m_local.max = usage;
                break;
            default:
                break;  // designators, strings, delimiters: not used
        }
        return true;
    }

    uint16_t PageOf(const PendingUsage& u) const {
        return u.extended ? static_cast<uint16_t>(u.value >> 16) : m_global.usagePage;
    }

    // Single usages come first in order, then one range from Usage Minimum/Maximum. If only one
    // end is given, it becomes a range of one usage, and reversed ends are swapped: min 0x20 and
    // max 0x10 give 0x10..0x20. The page comes from the low end. m_local is left for the caller to
    // clear.
    std::vector<HidUsageSpan> TakeUsages() {
        std::vector<HidUsageSpan> spans;
        for (const auto& u : m_local.usages) {
            const auto id = static_cast<uint16_t>(u.value);
            spans.push_back({PageOf(u), id, id, false});
        }
        if (m_local.haveMin || m_local.haveMax) {
            const PendingUsage lo = m_local.haveMin ? m_local.min : m_local.max;
            const PendingUsage hi = m_local.haveMax ? m_local.max : m_local.min;
            uint16_t a = static_cast<uint16_t>(lo.value), b = static_cast<uint16_t>(hi.value);
            if (a > b)
                std::swap(a, b);
            spans.push_back({PageOf(lo), a, b, true});
        }
        return spans;
    }

    bool Main(int tag, uint32_t flags, std::string& error) {
        switch (tag) {
            // Tags 8, 9 and 11 are Input, Output and Feature. Locals are cleared even when the
            // field is rejected.
            case 8:
            case 9:
            case 11: {
                const HidReportType type = tag == 8   ? HidReportType::Input
                                           : tag == 9 ? HidReportType::Output
                                                      : HidReportType::Feature;
                const bool ok = AddField(type, flags, error);
                m_local.Clear();
                return ok;
            }
            case 10: {  // collection
                if (m_depth >= kMaxNesting) {
                    return Fail(error, "collections nested too deep");
                }
                auto spans = TakeUsages();
                // Only an outermost collection starts a new top-level entry. Its usage page and
                // usage come from the first usage before it, and link numbering restarts at 0.
                if (m_depth == 0) {
                    HidPreparsedData top;
                    if (!spans.empty()) {
                        top.caps.usagePage = spans.front().page;
                        top.caps.usage = spans.front().min;
                    }
                    m_collections.push_back(std::move(top));
                    m_linkCount = 0;
                }
                // Each collection takes the next link index, and fields read it from the top of
                // this stack.
                m_linkStack.push_back(m_linkCount++);
                ++m_depth;
                m_local.Clear();
                return true;
            }
            case 12:  // end collection
                if (m_depth == 0) {
                    return Fail(error, "end collection without collection");
                }
                --m_depth;
                m_linkStack.pop_back();
                // Each end updates the count, so after the outermost end it equals the number of
                // collections in the entry.
                m_collections.back().caps.numberLinkCollectionNodes = static_cast<uint16_t>(m_linkCount);
                m_local.Clear();
                return true;
            default:
                return Fail(error, "unknown main item");
        }
    }

    bool AddField(HidReportType type, uint32_t flags, std::string& error) {
        if (m_depth == 0) {
            return Fail(error, "data item outside a collection");
        }
        // Computed in 64 bits: a report size up to kMaxReportSize times a count up to 0xFFFF.
        const uint64_t bits = uint64_t(m_global.reportSize) * m_global.reportCount;
        const auto key = std::make_pair(static_cast<int>(type), m_global.reportId);
        // Offsets are kept per report type and id, so Input id 1 and Feature id 1 are laid out
        // separately; the first use starts at 0.
        uint64_t& offset = m_offsets[key];
        // The body may use at most kMaxReportBytes - 1 bytes, since the first byte holds the
        // report id.
        if (offset + bits > (kMaxReportBytes - 1) * 8ull) {
            return Fail(error, "report longer than " + std::to_string(kMaxReportBytes) + " bytes");
        }
        HidPreparsedData& top = m_collections.back();
        // The id and end are recorded before padding is dropped, so padding still counts toward
        // report lengths.
        if (std::find(top.reportIds.begin(), top.reportIds.end(), m_global.reportId) == top.reportIds.end()) {
            top.reportIds.push_back(m_global.reportId);
        }
        const uint32_t start = static_cast<uint32_t>(offset);
        offset += bits;
        m_ends[key] = offset;
        const bool constant = flags & 1;
        // A constant item without usages is padding; one that declares usages is a read-only field.
        if ((constant && m_local.usages.empty() && !m_local.haveMin && !m_local.haveMax) || bits == 0) {
            return true;
        }
        HidField f;
        f.isConstant = constant;
        f.type = type;
        f.reportId = m_global.reportId;
        f.linkCollection = static_cast<uint16_t>(m_linkStack.back());
        f.bitOffset = start;
        f.bitSize = static_cast<uint16_t>(m_global.reportSize);
        f.count = static_cast<uint16_t>(m_global.reportCount);
        // Main item flag bit 0 marks constant, and bit 1 clear means array, set means variable.
        f.isArray = !(flags & 2);
        // Arrays and one-bit variables are read as buttons; wider variables are values.
        f.isButton = f.isArray || f.bitSize == 1;
        f.logicalMin = m_global.logicalMin;
        f.logicalMax = m_global.logicalMax;
        f.physicalMin = m_global.physicalMin;
        f.physicalMax = m_global.physicalMax;
        f.usages = TakeUsages();
        if (f.usages.empty()) {
            // A field without usages gets a placeholder usage 0 on the current page.
            f.usages.push_back({m_global.usagePage, 0, 0, false});
        }
        top.fields.push_back(std::move(f));
        return true;
    }

    // Capabilities and lengths, once every field is known.
    bool Finish(std::vector<HidPreparsedData>& out, std::string& error) {
        for (auto& top : m_collections) {
            // Sorted for HasReportId's binary search.
            std::sort(top.reportIds.begin(), top.reportIds.end());
            // Numbering is a property of the whole descriptor, so every collection gets the same
            // flag.
            top.numberedReports = m_numbered;
            size_t dataItems = 0;
            for (const auto& f : top.fields) {
                const int t = static_cast<int>(f.type);
                if (f.isButton) {
                    for (const auto& span : f.usages) {
                        // A button field gives one capability per usage span.
                        top.buttonCaps[t].push_back({span.page, f.reportId, f.linkCollection, span.isRange,
                                                     span.min, span.max, f.isConstant});
                    }
                    dataItems += f.usages.size();
                } else {
                    AddValueCaps(top, f, dataItems);
                }
            }
            if (dataItems > kMaxDataItems) {
                return Fail(error, "more than " + std::to_string(kMaxDataItems) + " data items");
            }
            // Bounds the combined usage-list sizes that BuildDataItems would allocate.
            if (UsageListEntries(top) > kMaxUsageListEntries) {
                return Fail(error,
                            "usage lists longer than " + std::to_string(kMaxUsageListEntries) + " entries");
            }
            for (int t = 0; t < kHidReportTypes; ++t) {
                uint64_t longest = 0;
                for (uint8_t id : top.reportIds) {
                    auto it = m_ends.find({t, id});
                    if (it != m_ends.end()) {
                        longest = std::max(longest, it->second);
                    }
                }
                // Longest end bit across the collection's ids, rounded up to whole bytes, plus the
                // id byte: 20 bits gives 3 + 1 = 4. It is 0 when the type has no items.
                top.caps.reportByteLength[t] =
                    longest == 0 ? 0 : static_cast<uint16_t>((longest + 7) / 8 + 1);
                top.caps.numberButtonCaps[t] = static_cast<uint16_t>(top.buttonCaps[t].size());
                top.caps.numberValueCaps[t] = static_cast<uint16_t>(top.valueCaps[t].size());
                uint32_t indices = 0;
                for (const auto& c : top.buttonCaps[t])
                    indices += uint32_t(c.usageMax) - c.usageMin + 1;
                for (const auto& c : top.valueCaps[t])
                    indices += uint32_t(c.usageMax) - c.usageMin + 1;
                // Clamped so that the 16-bit count cannot wrap.
                top.caps.numberDataIndices[t] = static_cast<uint16_t>(std::min<uint32_t>(indices, 0xFFFF));
            }
        }
        out = std::move(m_collections);
        return true;
    }

    // The most usage-list entries the button items of one report type allocate together.
    static uint64_t UsageListEntries(const HidPreparsedData& top) {
        // Each button capability allocates its page's full list length. The map computes that
        // length once per page while still adding it once per capability, and the largest per-type
        // total is returned.
        uint64_t largest = 0;
        for (int t = 0; t < kHidReportTypes; ++t) {
            std::map<uint16_t, uint64_t> lengthOfPage;
            uint64_t entries = 0;
            for (const auto& c : top.buttonCaps[t]) {
                const auto [it, fresh] = lengthOfPage.try_emplace(c.usagePage, 0);
                if (fresh) {
                    it->second = top.MaxUsageListLength(static_cast<HidReportType>(t), c.usagePage);
                }
                entries += it->second;
            }
            largest = std::max(largest, entries);
        }
        return largest;
    }

    // A value field gives one capability per usage span; single usages cover one slot each, and the
    // last capability covers the slots that remain.
    static void AddValueCaps(HidPreparsedData& top, const HidField& f, size_t& dataItems) {
        const int t = static_cast<int>(f.type);
        uint32_t slot = 0;
        for (size_t i = 0; i < f.usages.size() && slot < f.count; ++i) {
            const auto& span = f.usages[i];
            const bool last = i + 1 == f.usages.size();
            // With count 6 and spans X, Y and range 0x32..0x35, X and Y take one slot each and the
            // last range takes the remaining 4, ending at 0x35. With count 8 it takes 6 slots, but
            // usageMax stays 0x35. Spans after count is reached get no capability.
            uint32_t slots = span.isRange ? std::min<uint32_t>(span.Size(), f.count - slot) : 1;
            if (last) {
                slots = f.count - slot;
            }
            HidValueCaps c;
            c.usagePage = span.page;
            c.reportId = f.reportId;
            c.linkCollection = f.linkCollection;
            c.isRange = span.isRange;
            c.usageMin = span.min;
            c.usageMax = span.isRange
                             ? static_cast<uint16_t>(span.min + std::min<uint32_t>(span.Size(), slots) - 1)
                             : span.max;
            c.bitSize = f.bitSize;
            c.reportCount = static_cast<uint16_t>(slots);
            c.logicalMin = f.logicalMin;
            c.logicalMax = f.logicalMax;
            c.physicalMin = f.physicalMin;
            c.physicalMax = f.physicalMax;
            c.isConstant = f.isConstant;
            top.valueCaps[t].push_back(c);
            // Data items count usages, not slots.
            dataItems += uint32_t(c.usageMax) - c.usageMin + 1;
            slot += slots;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    GlobalState m_global;
    std::vector<GlobalState> m_stack;
    LocalState m_local;
    size_t m_depth = 0;
    uint32_t m_linkCount = 0;
    std::vector<uint32_t> m_linkStack;
    bool m_numbered = false;
    std::map<std::pair<int, uint8_t>, uint64_t> m_offsets;
    std::map<std::pair<int, uint8_t>, uint64_t> m_ends;
    std::vector<HidPreparsedData> m_collections;
};

}  // namespace

// Indexes the concatenated spans: with spans 0x30 and 0x31..0x33, index 2 gives 0x32.
bool HidField::UsageAt(uint32_t index, uint16_t& page, uint16_t& usage) const {
    for (const auto& span : usages) {
        if (index < span.Size()) {
            page = span.page;
            usage = static_cast<uint16_t>(span.min + index);
            return true;
        }
        index -= span.Size();
    }
    // For an array, an index past the list names no usage.
    if (isArray || usages.empty()) {
        return false;
    }
    page = usages.back().page;  // variable slots beyond the list reuse the last usage
    usage = usages.back().max;
    return true;
}

// Relies on reportIds being sorted, which Finish ensures.
bool HidPreparsedData::HasReportId(uint8_t id) const {
    return std::binary_search(reportIds.begin(), reportIds.end(), id);
}

// Upper bound on usages of a page pressed at once: the slot counts of every button field of the
// type with any span on that page. A 6-slot key array plus 8 one-bit modifiers on the same page
// gives 14.
uint32_t HidPreparsedData::MaxUsageListLength(HidReportType type, uint16_t usagePage) const {
    uint32_t length = 0;
    for (const auto& f : fields) {
        if (f.type != type || !f.isButton) {
            continue;
        }
        const bool onPage = std::any_of(f.usages.begin(), f.usages.end(),
                                        [&](const HidUsageSpan& s) { return s.page == usagePage; });
        if (onPage) {
            length += f.count;
        }
    }
    return length;
}

// Null, empty and oversized descriptors are rejected before parsing. On any failure collections is
// left unchanged and the reason goes to error when one is given.
bool ParseReportDescriptor(const uint8_t* data, size_t size, std::vector<HidPreparsedData>& collections,
                           std::string* error) {
    std::string reason;
    if (data == nullptr || size == 0) {
        reason = "empty descriptor";
    } else if (size > kMaxDescriptorSize) {
        reason = "descriptor larger than " + std::to_string(kMaxDescriptorSize) + " bytes";
    } else {
        Parser parser(data, size);
        std::vector<HidPreparsedData> parsed;
        if (parser.Run(parsed, reason)) {
            collections = std::move(parsed);
            return true;
        }
    }
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}
