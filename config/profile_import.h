#pragma once
// The check an imported profile file passes before anything of it is stored. An imported file is
// untrusted: it must be small, parse, and hold a profile document the devices can load.
#include <json/value.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A profile is some ten kilobytes; anything far larger is no profile of ours.
constexpr size_t kMaxProfileImportBytes = 4 * 1024 * 1024;

// The parsed profile when the bytes are one: at most kMaxProfileImportBytes, a JSON object with the
// members "profilename" and "profileUUID" and a "Device" array whose element 0 is an object.
// Otherwise nullopt and problem says what is wrong.
std::optional<Json::Value> CheckProfileImport(std::string_view bytes, std::string& problem);
