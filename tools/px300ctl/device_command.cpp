// px300ctl device: the device objects' operations without a window. Without a running px300 the
// command makes its own device object (one discovery pass, first contact) and waits until every
// write has finished.
#include <cstdio>

#include "devices/device_commands.h"
#include "devices/device_session.h"
#include "devices/usb_device.h"
#include "tools/px300ctl/command.h"

namespace {
class SessionProvider : public IDeviceProvider {
public:
    explicit SessionProvider(CDeviceSession& session) : m_session(session) {}
    std::vector<ConnectedDevice> Devices() override { return m_session.Devices(); }
    CZanithUSBDevice* Open(int optionRow, std::string& problem) override {
        return m_session.Open(optionRow, problem) ? &m_session.Device() : nullptr;
    }
    void WhenIdle(CZanithUSBDevice&, std::function<void(bool)> done) override { done(m_session.Finish()); }

private:
    CDeviceSession& m_session;
};

int Print(const CommandOutput& output) {
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.err.c_str(), stderr);
    return output.status;
}

int DeviceCommand(const CommandArgs& args) {
    CDeviceSession session;
    std::string problem;
    if (!session.Scan(problem)) {
        std::fprintf(stderr, "px300ctl: %s\n", problem.c_str());
        return kExitFailed;
    }
    SessionProvider provider(session);
    CommandOutput result;
    RunDeviceCommand(provider, args, [&](CommandOutput output) { result = std::move(output); });
    if (result.status != kExitOk && !problem.empty()) {
        result.err += "px300ctl: " + problem + "\n";
    }
    return Print(result);
}

const CommandRegistration kRegistration("device", DeviceCommand, kDeviceUsage);
}  // namespace
