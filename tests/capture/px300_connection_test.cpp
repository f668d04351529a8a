/*
 * Checks that InterpretPx300Frame turns each captured frame into the command its message asks for.
 * Registered builds a frame under kCaptureMessageName that carries only wParam and lParam. Style
 * builds a copy-data frame that carries a payload and an identifier, which defaults to
 * kCopyStyleColour. A table pairs frames with the kind they should give, and two further checks
 * read back the colour and slider fields.
 */
#include "tools/capture/px300_connection.h"

#include <gtest/gtest.h>

#include "platform/capture_protocol.h"

namespace {
LocalFrame Registered(WPARAM wParam, LPARAM lParam) {
    return LocalFrame{kCaptureMessageName, 0, wParam, lParam, {}};
}

LocalFrame Style(std::vector<uint8_t> payload, LPARAM identifier = kCopyStyleColour) {
    return LocalFrame{L"", kCopyDataNumber, 0, identifier, std::move(payload)};
}

TEST(Px300Frames, EachFrameAsksWhatItsMessageSays) {
    using Kind = CaptureCommand::Kind;
    std::vector<uint8_t> colour(kStyleColourBytes, 0);
    colour[0] = 3;
    colour[4] = 1;
    // The payload is read as little-endian 32-bit values at offsets 0, 4 and 8, so these bytes
    // give the expected rgb {3, 1, -1}.
    colour[8] = 0xFF, colour[9] = 0xFF, colour[10] = 0xFF, colour[11] = 0xFF;  // -1
    // Any of these gives Kind::None: a non-matching message name or number, an unknown wParam, a
    // payload shorter than kStyleColourBytes, or an identifier other than kCopyStyleColour.
    const struct {
        const char* what;
        LocalFrame frame;
        Kind kind;
    } cases[] = {
        {"end 2", Registered(2, 0), Kind::End},
        {"end 4", Registered(4, 0), Kind::End},
        {"end 5", Registered(5, 0), Kind::End},
        {"unknown wParam", Registered(3, 0), Kind::None},
        {"red slider", Registered(6, 120), Kind::TestColour},
        {"blue slider", Registered(8, 7), Kind::TestColour},
        {"style colour", Style(colour), Kind::StyleColour},
        {"short style colour", Style({1, 0, 0, 0, 2, 0, 0, 0}), Kind::None},
        {"other identifier", Style(colour, 1), Kind::None},
        {"other message", LocalFrame{L"Game_Start", 0, 2, 0, {}}, Kind::None},
        {"other number", LocalFrame{L"", 3090, 2, 0, {}}, Kind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterpretPx300Frame(c.frame).kind, c.kind) << c.what;
    }
    const CaptureCommand style = InterpretPx300Frame(Style(colour));
    EXPECT_EQ(style.rgb, (std::array<int32_t, 3>{3, 1, -1}));
    // wParam 8, the blue slider, is expected to select component 2, and lParam 7 becomes its
    // value.
    const CaptureCommand blue = InterpretPx300Frame(Registered(8, 7));
    EXPECT_EQ(blue.component, 2);
    EXPECT_EQ(blue.value, 7);
}
}  // namespace
