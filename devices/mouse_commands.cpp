#include "devices/mouse_commands.h"

#include "devices/mouse/mouse_device.h"
#include "link/connected_devices.h"

namespace {
constexpr const char* kUsage = "device mouse dpi STAGE(0-4) DPI";
}  // namespace

bool IsMouseDpiCommand(const std::vector<std::string>& args) {
    return args.size() >= 2 && args[0] == "mouse" && args[1] == "dpi";
}

void RunMouseDpiCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                        std::function<void(CommandOutput)> done) {
    int64_t dpi = 0;
    if (args.size() != 4 || args[2].size() != 1 || args[2][0] < '0' || args[2][0] > '4' ||
        args[3].empty() || !ParseDpiText(args[3], dpi)) {
        done(UsageError("expected a stage from 0 to 4 and a DPI number", kUsage));
        return;
    }
    const int stage = args[2][0] - '0';
    std::string openProblem;
    auto* mouse = dynamic_cast<CZanithMouseDevice*>(provider.Open(OptionRowOfKind("mouse"), openProblem));
    if (mouse == nullptr) {
        done(CommandOutput{1, {}, "px300ctl: " + (openProblem.empty() ? std::string("no mouse") : openProblem) + "\n"});
        return;
    }
    // The scale comes with the information block the first contact reads.
    provider.WhenIdle(*mouse, [&provider, mouse, stage, text = args[3], done](bool read) {
        if (!read || mouse->Scale().step == 0) {
            done(CommandOutput{1, {}, "px300ctl: the mouse did not tell its DPI scale\n"});
            return;
        }
        const int before = mouse->GetStageSlider(stage);
        mouse->SetStageDpi(stage, text);
        if (mouse->GetStageSlider(stage) == before) {
            mouse->StoreSettings();  // the page writes nothing for an unchanged value; the command still makes the mouse hold it
        }
        provider.WhenIdle(*mouse, [mouse, stage, done](bool ok) {
            CommandOutput output;
            if (!ok || mouse->LastSettingsWrite() != LINK_OK) {
                output.status = 1;
                output.err = "px300ctl: the mouse did not take the settings (" +
                             std::string(LinkResultName(mouse->LastSettingsWrite())) + ")\n";
            }
            const int steps = mouse->GetStageSlider(stage);
            output.out = "DPIStages.StageDPIs[" + std::to_string(stage) + "].StageDPIX = " + std::to_string(steps) +
                         " (" + std::to_string(DpiOfSteps(mouse->Scale(), steps)) + " DPI)\n";
            done(output);
        });
    });
}
