#pragma once
// jsoncpp's styled writer escapes every character outside ASCII as \uXXXX (a surrogate pair above
// U+FFFF); the configuration files hold those characters as UTF-8 instead.
#include <string>
#include <string_view>

// `styled` (text of Json::StyledWriter) with the \uXXXX escapes inside its strings turned back into
// UTF-8. Everything else is copied byte for byte, so text without such escapes stays as it is:
// control characters (below U+0020 and U+007F to U+009F) stay escaped, comments are not touched.
// A surrogate without its partner becomes U+FFFD, since no reader could take it back.
std::string StyledTextToUtf8(std::string_view styled);
