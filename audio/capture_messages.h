#pragma once
// What the main window tells the capture program: the colour of the current sound style (copy-data
// identifier 10), the colour test sliders (wParam 6, 7, 8 with the value) and the program's exit
// (wParam 2, 4, 5), the latter two as the registered message below.
#include <array>
#include <string>

#include "audio/audio_styles.h"
#include "platform/capture_protocol.h"
#include "platform/local_endpoint.h"

constexpr int kStyleColourTimeoutMs = 1500;
constexpr std::array<WPARAM, 3> kCaptureExitSteps = {kCaptureEndFirst, kCaptureEndSecond, kCaptureEndLast};

// Copy-data with identifier 10: red, green and blue of the current style as signed 32-bit
// little-endian values, then zeros up to 40 bytes; a green of 0 goes as 1. sender stands for the
// main window.
LocalFrame StyleColourFrame(const AudioStyleSet& styles, WPARAM sender);
// The registered message with wParam and lParam.
LocalFrame CaptureMessage(WPARAM wParam, LPARAM lParam);
