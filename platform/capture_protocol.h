#pragma once
// What px300 and its sound capture program (px300-capture) say to each other over px300's local
// endpoint. The capture program connects with a hello frame named after its window class and keeps
// that connection: its copy-data frames go to px300 on it, px300's frames come back on it.
#include <cstdint>
#include <string>

#include "platform/app_identity.h"

// The capture program's window class: the identity followed by "AudioRecord"; its hello frame's name.
inline std::wstring CaptureHelloName() {
    return std::wstring(kAppIdentity) + L"AudioRecord";
}
// The registered message px300 sends the capture program (shutdown and the colour test sliders).
constexpr const wchar_t* kCaptureMessageName = L"{4695579F-999A-41d4-9FAF-EFFCE93EBE19}";
constexpr uint32_t kCopyDataNumber = 0x004A;  // a copy-data frame; its identifier is the lParam

// Copy-data identifiers and sizes.
constexpr int kCopySpectrum = 1;      // capture -> px300: 500 signed 32-bit values
constexpr int kCopyColours = 2;       // capture -> px300: six 32-bit colour words
constexpr int kCopyStyleColour = 10;  // px300 -> capture: red, green, blue as int32, then zeros
constexpr size_t kSpectrumBytes = 2000;
constexpr size_t kColourBytes = 24;
constexpr size_t kStyleColourBytes = 40;

// wParams of the registered message.
constexpr int kCaptureEndFirst = 2;  // 2, 4, 5: px300 shuts down; the capture program ends
constexpr int kCaptureEndSecond = 4;
constexpr int kCaptureEndLast = 5;
constexpr int kCaptureTestRed = 6;  // 6, 7, 8: a colour test slider moved, lParam = its value
constexpr int kCaptureTestGreen = 7;
constexpr int kCaptureTestBlue = 8;
