#pragma once
// The capture program's connection to px300's local endpoint: the hello that makes px300 take it as
// its sound capture program, the frames it sends, and what px300's frames ask of it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/local_endpoint.h"
#include "tools/capture/spectrum.h"

// What one frame from px300 asks.
struct CaptureCommand {
    enum class Kind { None, End, StyleColour, TestColour };
    Kind kind = Kind::None;
    std::array<int32_t, 3> rgb{};  // StyleColour
    int component = 0;             // TestColour: 0 red, 1 green, 2 blue
    int64_t value = 0;             // TestColour
};
// Frames of other names, numbers, identifiers or wParams, and style colours shorter than three
// values, ask nothing.
CaptureCommand InterpretPx300Frame(const LocalFrame& frame);

class CPx300Connection {
public:
    CPx300Connection() = default;
    ~CPx300Connection();
    CPx300Connection(const CPx300Connection&) = delete;
    CPx300Connection& operator=(const CPx300Connection&) = delete;

    // Connects to the endpoint at path and says hello. False when no px300 of this user listens there.
    bool Connect(const std::string& path);
    // The descriptor to poll for px300's frames and for the end of the connection.
    int Fd() const { return m_fd; }
    // Sends a spectrum frame (copy-data 1) and the colour words (copy-data 2). When px300 is not
    // reading, a frame waits at most waitMs for room and is dropped after that. Thread-safe.
    void SendFrame(const SpectrumFrame& frame, const std::array<uint32_t, 6>& words, int waitMs);
    // Reads what arrived: commands in order, false once px300 has closed the connection.
    bool Receive(std::vector<CaptureCommand>& commands);

private:
    void Send(int identifier, std::vector<uint8_t> payload, int waitMs);

    int m_fd = -1;
    std::vector<uint8_t> m_buffer;
};
