#include "devices/mouse_commands.h"

#include <optional>

#include "devices/mouse/mouse_device.h"
#include "config/profile_fields.h"
#include "link/connected_devices.h"

namespace {
constexpr const char* kDpiUsage = "device mouse dpi STAGE(0-4) DPI";

// One change as the page makes it.
struct PageChange {
    std::string path;
    std::function<bool(CZanithMouseDevice&)> apply;  // false: the mouse's rules refuse it
};

std::optional<int64_t> Number(const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    return ParseFieldValue(text, FieldRange{min, max}, value) ? std::optional(value) : std::nullopt;
}

// The stage index of "DPIStages.StageDPIs[I]." and the member after it; -1 for another path.
int StageOf(const std::string& path, std::string& member) {
    static const std::string kPrefix = "DPIStages.StageDPIs[";
    if (path.rfind(kPrefix, 0) != 0 || path.size() < kPrefix.size() + 3 || path[kPrefix.size() + 1] != ']' ||
        path[kPrefix.size() + 2] != '.' || path[kPrefix.size()] < '0' || path[kPrefix.size()] > '4') {
        return -1;
    }
    member = path.substr(kPrefix.size() + 3);
    return path[kPrefix.size()] - '0';
}

// The change of one PATH=VALUE, or nothing when the path is not the page's (pagePath false) or the value
// is out of range (pagePath true).
std::optional<PageChange> ParsePageChange(const std::string& assignment, bool& pagePath) {
    const size_t equals = assignment.find('=');
    pagePath = equals != std::string::npos;
    if (!pagePath) {
        return std::nullopt;
    }
    const std::string path = assignment.substr(0, equals);
    const std::string text = assignment.substr(equals + 1);
    if (path == "DPIStages.StageActive") {
        const auto v = Number(text, 0, kMouseStageCount - 1);
        return v ? std::optional(PageChange{path, [s = *v](CZanithMouseDevice& m) { return m.SelectStage(static_cast<int>(s)); }})
                 : std::nullopt;
    }
    if (path == "ReportStages.StageActive") {
        const auto v = Number(text, INT32_MIN, INT32_MAX);  // the page takes any index, outside 0-4 as 0
        return v ? std::optional(PageChange{path, [r = *v](CZanithMouseDevice& m) {
                                                m.SelectPollingRate(static_cast<int>(r));
                                                return true;
                                            }})
                 : std::nullopt;
    }
    std::string member;
    const int stage = StageOf(path, member);
    if (stage < 0) {
        pagePath = false;
        return std::nullopt;
    }
    if (member == "StageActive") {
        const auto v = Number(text, 0, 1);
        return v ? std::optional(PageChange{path, [stage, on = *v != 0](CZanithMouseDevice& m) { return m.SetStageEnabled(stage, on); }})
                 : std::nullopt;
    }
    if (member == "StageDPIX") {
        const auto v = Number(text, 0, UINT16_MAX);
        return v ? std::optional(PageChange{path, [stage, s = *v](CZanithMouseDevice& m) {
                                                return m.SetStageSlider(stage, static_cast<int>(s));
                                            }})
                 : std::nullopt;
    }
    static const std::pair<const char*, int> kChannels[] = {{"StageColorR", 16}, {"StageColorG", 8}, {"StageColorB", 0}};
    for (const auto& [name, shift] : kChannels) {
        if (member == name) {
            const auto v = Number(text, 0, 255);
            return v ? std::optional(PageChange{path, [stage, shift = shift, c = *v](CZanithMouseDevice& m) {
                                                    const std::vector<DpiStage> stages = m.GetStages();
                                                    const DpiStage s = static_cast<size_t>(stage) < stages.size() ? stages[stage] : DpiStage{};
                                                    uint32_t rgb = static_cast<uint32_t>(s.red) << 16 | s.green << 8 | s.blue;
                                                    rgb = (rgb & ~(0xFFu << shift)) | static_cast<uint32_t>(c) << shift;
                                                    return m.SetStageColor(stage, 0xFF000000u | rgb);
                                                }})
                     : std::nullopt;
        }
    }
    pagePath = false;
    return std::nullopt;
}

bool IsDpiCommand(const std::vector<std::string>& args) {
    return args.size() >= 2 && args[0] == "mouse" && args[1] == "dpi";
}

bool IsPageSet(const std::vector<std::string>& args) {
    if (args.size() < 3 || args[0] != "mouse" || args[1] != "set") {
        return false;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        bool pagePath = false;
        ParsePageChange(args[i], pagePath);
        if (!pagePath) {
            return false;
        }
    }
    return true;
}

// Opens the mouse, waits for its first contact (its scale comes with it), applies, then reports how the
// last write ended.
void WithMouse(IDeviceProvider& provider, std::function<std::string(CZanithMouseDevice&)> apply,
               std::function<std::string(CZanithMouseDevice&)> report, std::function<void(CommandOutput)> done) {
    std::string openProblem;
    auto* mouse = dynamic_cast<CZanithMouseDevice*>(provider.Open(OptionRowOfKind("mouse"), openProblem));
    if (mouse == nullptr) {
        done(CommandOutput{1, {}, "px300ctl: " + (openProblem.empty() ? std::string("no mouse") : openProblem) + "\n"});
        return;
    }
    provider.WhenIdle(*mouse, [&provider, mouse, apply, report, done](bool read) {
        if (!read || mouse->Scale().step == 0) {
            done(CommandOutput{1, {}, "px300ctl: the mouse did not tell its DPI scale\n"});
            return;
        }
        const std::string refused = apply(*mouse);
        provider.WhenIdle(*mouse, [mouse, refused, report, done](bool ok) {
            CommandOutput output{0, report(*mouse), refused};
            if (!ok || mouse->LastSettingsWrite() != LINK_OK) {
                output.err += "px300ctl: the mouse did not take the settings (" +
                              std::string(LinkResultName(mouse->LastSettingsWrite())) + ")\n";
            }
            output.status = output.err.empty() ? 0 : 1;
            done(output);
        });
    });
}
}  // namespace

bool IsMouseCommand(const std::vector<std::string>& args) {
    return IsDpiCommand(args) || IsPageSet(args);
}

void RunMouseCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done) {
    if (!IsDpiCommand(args)) {
        std::vector<PageChange> changes;
        for (size_t i = 2; i < args.size(); ++i) {
            bool pagePath = false;
            std::optional<PageChange> change = ParsePageChange(args[i], pagePath);
            if (!change) {
                done(UsageError("a value out of range in '" + args[i] + "'"));  // nothing stored yet
                return;
            }
            changes.push_back(std::move(*change));
        }
        WithMouse(
            provider,
            [changes](CZanithMouseDevice& mouse) {
                for (const PageChange& change : changes) {
                    if (!change.apply(mouse)) {
                        return "px300ctl: " + change.path +
                               ": refused (the current stage and the last active stage stay on)\n";
                    }
                }
                return std::string();
            },
            [](CZanithMouseDevice&) { return std::string(); }, std::move(done));
        return;
    }
    int64_t dpi = 0;
    if (args.size() != 4 || args[2].size() != 1 || args[2][0] < '0' || args[2][0] > '4' || args[3].empty() ||
        !ParseDpiText(args[3], dpi)) {
        done(UsageError("expected a stage from 0 to 4 and a DPI number", kDpiUsage));
        return;
    }
    const int stage = args[2][0] - '0';
    WithMouse(
        provider,
        [stage, text = args[3]](CZanithMouseDevice& mouse) {
            const int before = mouse.GetStageSlider(stage);
            mouse.SetStageDpi(stage, text);
            if (mouse.GetStageSlider(stage) == before) {
                mouse.StoreSettings();  // the page writes nothing for an unchanged value; the command still makes the mouse hold it
            }
            return std::string();
        },
        [stage](CZanithMouseDevice& mouse) {
            const int steps = mouse.GetStageSlider(stage);
            return "DPIStages.StageDPIs[" + std::to_string(stage) + "].StageDPIX = " + std::to_string(steps) + " (" +
                   std::to_string(DpiOfSteps(mouse.Scale(), steps)) + " DPI)\n";
        },
        std::move(done));
}
