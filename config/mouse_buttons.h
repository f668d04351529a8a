#pragma once
// The mouse's button table: where each of its eleven known controls sits, found by the factory
// function code the mouse reports for it. Pure functions, callable from any thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kMouseControlCount = 11;
constexpr uint8_t kAbsentPosition = 170;  // no table of at most 512 bytes has a position this high

// Control n's table position: the first 3-byte entry equal to its factory code, kAbsentPosition when
// none is (a trailing partial entry is no entry).
std::array<uint8_t, kMouseControlCount> BuildKeyPositionMap(const std::vector<uint8_t>& table);
