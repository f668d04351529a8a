#pragma once
// The update query's wire format as pure functions: the product key, the request body and the
// reading of the server's reply. The reply is untrusted: any bytes give an answer, never a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "update/update_types.h"

// "NULL" for a product whose current version is 0; otherwise vendor_format_model_type_number
// ("VELMOR_1_NOVAM_MS_1").
std::wstring MakeAppKey(const UpdateProduct& product);

// "app_key=<key>&version=<local>" with the version in hexadecimal (hex) or decimal, as UTF-8 with
// its terminating zero byte (the server expects the zero: the length is the text's + 1). Characters
// of the key outside letters, digits and "-._~" are percent-encoded so that a key cannot add fields.
std::string UpdateRequestBody(std::wstring_view key, int32_t localVersion, bool hex);

// "V%04x" (hex) or "V%d" of a local version.
std::wstring LocalVersionText(int32_t localVersion, bool hex);

// The leading digits of text in base 16 or 10 as an unsigned 32-bit number (0 without digits; a
// value beyond 32 bits reads 0xFFFFFFFF).
uint32_t ReadVersionNumber(std::string_view text, bool hex);

// The answer for a reply: reply holds the bytes received (received of them; with 0 the text the
// client left in it, such as "NO_LINK_SERVER", becomes the name). A reply that is no JSON object
// gives status 0 with empty fields; otherwise status 1 when the reply's "version" is newer than
// localVersion (compared as signed 32-bit numbers), else 7.
UpdateInfo ParseUpdateReply(std::string_view reply, int received, int32_t localVersion, bool hex);
