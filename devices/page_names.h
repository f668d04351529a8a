#pragma once
// Names of a page's indexed controls ("DPI_slider_3"): made from a prefix and an index, and read back.
#include <string>
#include <string_view>

std::wstring Named(std::wstring_view prefix, int index);
// The number after prefix in name (at most three digits); -1 when name has another start or no number
// follows.
int IndexAfter(std::wstring_view name, std::wstring_view prefix);
