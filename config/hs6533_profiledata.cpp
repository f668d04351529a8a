/*
 * Reads and writes the headset sections of the current document: the system settings record, the
 * band rows of the preset and custom equaliser sections, and the custom equaliser name list. The
 * row helpers look up through MemberOf and ElementOf, which never create anything, and write
 * through ObjectMember and ArrayElement, which turn nodes of the wrong type into an object or an
 * array. A read that finds no row adds a row of zeros, so the next store of the document writes
 * that row out.
 */
#include "config/hs6533_profiledata.h"

#include "config/json_access.h"
#include "config/record_layouts.h"
#include "platform/text.h"

namespace {
constexpr const char* kPresetRows = "EQHzValueInfo";
constexpr const char* kCustomRows = "CustomEQHzValueInfo";

// The preset row of an equaliser type; -1 for the custom type.
int64_t PresetRow(int32_t type) {
    // The custom type has no preset row, so both the reader and the writer below skip it.
    if (type == kCustomEqType) {
        return -1;
    }
    // Type 0, negative types and types above 12 all fall back to row 1, so row 0 never serves a
    // preset.
    return type >= 1 && type <= 12 ? type : 1;
}

std::vector<int32_t> ReadEqRow(Json::Value& document, const char* section, int64_t row) {
    std::vector<int32_t> bands(kEqBandCount, 0);
    // The first lookup creates nothing, so reading a row that is present leaves the document
    // unchanged.
    const Json::Value& stored = ElementOf(MemberOf(document, section), row);
    // A band that is missing, or whose "value" is not numeric, reads 0 through JsonInt.
    if (stored.isArray()) {
        for (size_t band = 0; band < kEqBandCount; ++band) {
            bands[band] = JsonInt(MemberOf(ElementOf(stored, static_cast<int64_t>(band)), "value"));
        }
        return bands;
    }
    // If the section or the row is not an array it is replaced. Creating row 3 in an empty section
    // leaves rows 0 to 2 null.
    Json::Value& created = ArrayElement(ObjectMember(document, section), row);
    for (size_t band = 0; band < kEqBandCount; ++band) {
        ObjectMember(ArrayElement(created, static_cast<int64_t>(band)), "value") = 0;
    }
    return bands;
}

void WriteEqRow(Json::Value& document, const char* section, int64_t row, const EqBands& values) {
    // The section, row and band objects are created as needed, and only each band's "value" is
    // set, so the band objects keep their other members.
    Json::Value& stored = ArrayElement(ObjectMember(document, section), row);
    for (size_t band = 0; band < kEqBandCount; ++band) {
        ObjectMember(ArrayElement(stored, static_cast<int64_t>(band)), "value") = values[band];
    }
}
}  // namespace

HeadsetSystemSettings CHs6533Profiledata::ReadHeadsetSystem() {
    m_system = ReadRecord(Document(), HeadsetSystemLayout());
    return m_system;
}

void CHs6533Profiledata::WriteHeadsetSystem(const HeadsetSystemSettings& settings) {
    m_system = settings;
    WriteRecordMembers(Document(), HeadsetSystemLayout(), settings);
}

std::vector<int32_t> CHs6533Profiledata::ReadEqPreset(int32_t type) {
    const int64_t row = PresetRow(type);
    // The custom type gives an empty list, not the ten zeros a missing row gives.
    return row < 0 ? std::vector<int32_t>() : ReadEqRow(Document(), kPresetRows, row);
}

void CHs6533Profiledata::WriteEqPreset(int32_t type, const EqBands& values) {
    const int64_t row = PresetRow(type);
    if (row >= 0) {
        WriteEqRow(Document(), kPresetRows, row, values);
    }
}

std::vector<int32_t> CHs6533Profiledata::ReadCustomEq(int32_t slot) {
    // An out-of-range slot gets a debug line from CheckDocumentIndex and ten zeros, and the
    // document is not touched.
    return CheckDocumentIndex(slot, L"custom equaliser slot") ? ReadEqRow(Document(), kCustomRows, slot)
                                                              : std::vector<int32_t>(kEqBandCount, 0);
}

void CHs6533Profiledata::WriteCustomEq(int32_t slot, const EqBands& values) {
    if (CheckDocumentIndex(slot, L"custom equaliser slot")) {
        WriteEqRow(Document(), kCustomRows, slot, values);
    }
}

void CHs6533Profiledata::RemoveCustomEq(int32_t slot) {
    Json::Value& document = Document();
    // A missing section, or a document that is not an object, is left as it is rather than
    // created.
    if (!document.isObject() || !document.isMember(kCustomRows)) {
        return;
    }
    Json::Value& rows = document[kCustomRows];
    if (rows.isArray() && slot >= 0 && static_cast<Json::ArrayIndex>(slot) < rows.size()) {
        Json::Value removed;
        // removeIndex moves each later row down by one index; the removed row is copied into a
        // local and dropped.
        rows.removeIndex(static_cast<Json::ArrayIndex>(slot), &removed);
    }
}

std::vector<std::wstring> CHs6533Profiledata::ReadCustomEqNames() {
    std::vector<std::wstring> names;
    const Json::Value& list = MemberOf(Document(), "CustomEQNameInfo");
    if (list.isArray()) {
        names.reserve(list.size());
        // An entry without a string "Name" gives an empty name, so each name keeps its position in
        // the list.
        for (const Json::Value& entry : list) {
            names.push_back(JsonText(MemberOf(entry, "Name")));
        }
    }
    return names;
}

void CHs6533Profiledata::WriteCustomEqNames(const std::vector<std::wstring>& names) {
    // The section is rebuilt from scratch, so any other members of the old entries are dropped.
    Json::Value list(Json::arrayValue);
    for (const std::wstring& name : names) {
        Json::Value entry(Json::objectValue);
        entry["Name"] = WideToUtf8(name);
        list.append(std::move(entry));
    }
    ObjectMember(Document(), "CustomEQNameInfo") = std::move(list);
}
