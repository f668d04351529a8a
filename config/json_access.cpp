/*
 * Gives lenient JSON access for profile documents. The readers return the shared null value when a
 * key is missing or a type is wrong, and turn numbers, booleans and strings into values by fixed
 * rules. The writers replace a node of the wrong type with an empty object or array before
 * indexing into it. The readers never change a document.
 */
#include "config/json_access.h"

#include <cstring>

#include "platform/debug.h"
#include "platform/text.h"

bool CheckDocumentIndex(int64_t index, std::wstring_view what) {
    if (IsDocumentIndex(index)) {
        return true;
    }
    DebugLine(L"profile: " + std::wstring(what) + L" " + std::to_wstring(index) + L" is out of range");
    return false;
}

const Json::Value& MemberOf(const Json::Value& object, const char* key) {
    if (!object.isObject()) {
        return Json::Value::nullSingleton();
    }
    // find looks up the key without inserting it, so a missing key gives the shared null value,
    // not a new member.
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found != nullptr ? *found : Json::Value::nullSingleton();
}

const Json::Value& ElementOf(const Json::Value& array, int64_t index) {
    // Negative and past-the-end indexes read null instead of reaching operator[].
    if (!array.isArray() || index < 0 || index >= static_cast<int64_t>(array.size())) {
        return Json::Value::nullSingleton();
    }
    return array[static_cast<Json::ArrayIndex>(index)];
}

int32_t JsonInt(const Json::Value& value) {
    switch (value.type()) {
        case Json::intValue:
            // Integers beyond 32 bits wrap through uint32_t: 4294967297 reads 1, and -1 stays -1.
            return static_cast<int32_t>(static_cast<uint32_t>(value.asLargestInt()));
        case Json::uintValue:
            return static_cast<int32_t>(static_cast<uint32_t>(value.asLargestUInt()));
        case Json::realValue: {
            const double real = value.asDouble();
            // NaN fails both comparisons and reads 0.
            if (real > -2147483649.0 && real < 2147483648.0) {
                return static_cast<int32_t>(real);
            }
            return 0;
        }
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        default:
            return 0;
    }
}

bool JsonFlag(const Json::Value& value) {
    switch (value.type()) {
        case Json::intValue:
            return value.asLargestInt() != 0;
        case Json::uintValue:
            return value.asLargestUInt() != 0;
        case Json::realValue: {
            const double real = value.asDouble();
            // Written as two comparisons, so NaN, which fails both, reads false, and so does -0.0.
            return real < 0.0 || real > 0.0;
        }
        case Json::booleanValue:
            return value.asBool();
        default:
            return false;
    }
}

std::wstring JsonText(const Json::Value& value) {
    if (!value.isString()) {
        return {};
    }
    const char* begin = nullptr;
    const char* end = nullptr;
    // getString gives the raw bytes with their end, so a string that holds NUL keeps its full
    // length.
    if (!value.getString(&begin, &end)) {
        return {};
    }
    return Utf8ToWide(std::string_view(begin, static_cast<size_t>(end - begin)));
}

Json::Value& ObjectMember(Json::Value& parent, const char* key) {
    if (!parent.isObject()) {
        // A null parent, or a parent of another type, is replaced by an empty object and its old
        // value is lost.
        parent = Json::Value(Json::objectValue);
    }
    return parent[key];
}

Json::Value& ArrayElement(Json::Value& parent, int64_t index) {
    if (!parent.isArray()) {
        parent = Json::Value(Json::arrayValue);
    }
    // Indexing past the end grows the array with null elements up to the index.
    return parent[static_cast<Json::ArrayIndex>(index)];
}
