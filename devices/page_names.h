#pragma once
// Names of a page's indexed controls ("DPI_slider_3"): made from a prefix and an index, and read back;
// and the numbers a page's edits hold.
#include <cstdint>
#include <string>
#include <string_view>

std::wstring Named(std::wstring_view prefix, int index);
// The number after prefix in name (at most three digits); -1 when name has another start or no number
// follows.
int IndexAfter(std::wstring_view name, std::wstring_view prefix);

// The decimal value of an edit's text: its leading digits (0 without any), at most limit.
uint32_t NumberOfText(std::wstring_view text, uint32_t limit);
