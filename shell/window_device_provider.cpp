#include "shell/window_device_provider.h"

#include <memory>

#include "devices/device_commands.h"
#include "devices/usb_device.h"
#include "platform/debug.h"
#include "shell/main_wnd.h"

namespace {
class WindowProvider : public IDeviceProvider {
public:
    explicit WindowProvider(CMainWnd& window) : m_window(window) {}

    std::vector<ConnectedDevice> Devices() override { return ConnectedDevices(m_window.Slots()); }

    CZanithUSBDevice* Open(int optionRow, std::string& problem) override {
        for (CZanithUSBDevice* device : m_window.AllDevices()) {
            if (device->OptionIndex() == optionRow && device->Link().IsOpen()) {
                return device;
            }
        }
        problem = std::string("no ") + KindWord(optionRow) + " is connected";
        return nullptr;
    }

    // Exchanges run in order on the device's worker: a job posted now runs after the command's.
    void WhenIdle(CZanithUSBDevice& device, std::function<void(bool)> done) override {
        IDeviceHost* host = device.Host();
        device.Io().Post([host, done] {
            if (host != nullptr) {
                host->PostToUi([done] { done(true); });
            }
        });
    }

private:
    CMainWnd& m_window;
};
}  // namespace

void RunWindowDeviceRequest(CMainWnd& window, const LocalFrame& request,
                            std::function<void(const LocalFrame&)> reply) {
    DebugLine(L"a device command from another process");
    std::vector<std::string> args;
    auto answer = [reply](const CommandOutput& output) {
        LocalFrame frame;
        frame.name = kDeviceAnswerName;
        frame.payload = EncodeDeviceOutput(output);
        if (frame.payload.size() > kMaxLocalPayload) {
            // An answer that does not fit a frame would never arrive and leave px300ctl waiting.
            frame.payload = EncodeDeviceOutput(CommandOutput{
                1, {}, "px300ctl: the answer is larger than px300 can hand over; quit px300 and run the command again\n"});
        }
        reply(frame);
    };
    if (!DecodeDeviceArgs(request.payload, args)) {
        answer(CommandOutput{2, {}, "px300ctl: px300 could not read the command\n"});
        return;
    }
    auto provider = std::make_shared<WindowProvider>(window);
    RunDeviceCommand(*provider, args, [provider, answer](CommandOutput output) { answer(output); });
}
