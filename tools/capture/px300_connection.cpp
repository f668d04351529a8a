#include "tools/capture/px300_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/capture_protocol.h"

namespace {
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

CaptureCommand InterpretPx300Frame(const LocalFrame& frame) {
    CaptureCommand command;
    if (frame.name.empty() && frame.number == kCopyDataNumber && frame.lParam == kCopyStyleColour &&
        frame.payload.size() >= 12) {
        command.kind = CaptureCommand::Kind::StyleColour;
        for (size_t c = 0; c < 3; ++c) {
            command.rgb[c] = Le32(frame.payload.data() + 4 * c);
        }
    } else if (frame.name == kCaptureMessageName) {
        switch (frame.wParam) {
            case kCaptureEndFirst:
            case kCaptureEndSecond:
            case kCaptureEndLast:
                command.kind = CaptureCommand::Kind::End;
                break;
            case kCaptureTestRed:
            case kCaptureTestGreen:
            case kCaptureTestBlue:
                command.kind = CaptureCommand::Kind::TestColour;
                command.component = static_cast<int>(frame.wParam) - kCaptureTestRed;
                command.value = frame.lParam;
                break;
            default:
                break;
        }
    }
    return command;
}

CPx300Connection::~CPx300Connection() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool CPx300Connection::Connect(const std::string& path) {
    LocalFrame hello;
    hello.name = CaptureHelloName();
    hello.wParam = static_cast<WPARAM>(getpid());
    m_fd = ConnectLocalEndpointWith(path, hello);
    return m_fd >= 0;
}

void CPx300Connection::SendFrame(const SpectrumFrame& frame, const std::array<uint32_t, 6>& words, int waitMs) {
    std::vector<uint8_t> spectrum;
    spectrum.reserve(kSpectrumBytes);
    for (int32_t v : frame) {
        PutLe32(spectrum, static_cast<uint32_t>(v));
    }
    Send(kCopySpectrum, std::move(spectrum), waitMs);
    std::vector<uint8_t> colours;
    for (uint32_t w : words) {
        PutLe32(colours, w);
    }
    Send(kCopyColours, std::move(colours), waitMs);
}

void CPx300Connection::Send(int identifier, std::vector<uint8_t> payload, int waitMs) {
    LocalFrame frame;
    frame.number = kCopyDataNumber;
    frame.lParam = identifier;
    frame.payload = std::move(payload);
    const std::vector<uint8_t> bytes = EncodeLocalFrame(frame);
    for (;;) {
        if (send(m_fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
            return;
        }
        pollfd p{m_fd, POLLOUT, 0};
        if ((errno != EAGAIN && errno != EINTR) || (errno == EAGAIN && poll(&p, 1, waitMs) <= 0)) {
            return;  // px300 is gone (Receive tells) or not reading: the frame is dropped
        }
    }
}

bool CPx300Connection::Receive(std::vector<CaptureCommand>& commands) {
    for (;;) {
        LocalFrame frame;
        switch (ReceiveLocalFrame(m_fd, m_buffer, frame)) {
            case LocalReceive::Frame:
                commands.push_back(InterpretPx300Frame(frame));
                break;
            case LocalReceive::Malformed:
                break;
            case LocalReceive::Nothing:
                return true;
            case LocalReceive::Ended:
                return false;
        }
    }
}
