/*
 * Screens imported bytes from cheapest check to dearest: the size limit comes before any parsing,
 * then the root must be an object with both profile members and an object as Device element 0.
 * Each refusal sets problem and returns nullopt; only a root that passes every check is returned.
 */
#include "config/profile_import.h"

#include "config/json_access.h"
#include "config/json_file.h"

std::optional<Json::Value> CheckProfileImport(std::string_view bytes, std::string& problem) {
    if (bytes.size() > kMaxProfileImportBytes) {
        problem = "the file is larger than a profile can be";
        return std::nullopt;
    }
    Json::Value root = ParseJsonText(bytes);
    if (!root.isObject()) {
        problem = "the file is no JSON document of a profile";
        return std::nullopt;
    }
    if (!root.isMember("profilename") || !root.isMember("profileUUID")) {
        problem = "the file is no profile file (it has no profilename or profileUUID)";
        return std::nullopt;
    }
    if (!ElementOf(MemberOf(root, "Device"), 0).isObject()) {
        problem = "the file holds no device settings (its Device array is missing or empty)";
        return std::nullopt;
    }
    return root;
}
