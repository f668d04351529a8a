#include "devices/light_commands.h"

#include <memory>
#include <optional>

#include "config/light_tables.h"
#include "config/record_layouts.h"
#include "devices/command_text.h"
#include "devices/usb_device.h"
#include "link/connected_devices.h"

namespace {
constexpr std::string_view kSection = "LightInfo.";

struct Assignment {
    const RecordField<LightInfoRecord>* field;
    int64_t value;
};

FieldTable<LightInfoRecord> LightFields() {
    return LightInfoLayout()[0].fields;
}

// What the panel can give a field: brightness and speed are levels 0-4.
FieldRange RangeOfLightField(const RecordField<LightInfoRecord>& field) {
    const std::string_view key = field.key;
    if (key == "Light" || key == "Speed") {
        return {0, kTopLevel};
    }
    return RangeOf(field);
}

// An empty string when the assignment is good, else what is wrong with it.
std::string ParseAssignment(const std::string& text, Assignment& out) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || text.compare(0, kSection.size(), kSection) != 0) {
        return "expected LightInfo.FIELD=VALUE, got '" + text + "'";
    }
    const std::string key = text.substr(kSection.size(), equals - kSection.size());
    for (const auto& field : LightFields()) {
        if (key == field.key) {
            const FieldRange range = RangeOfLightField(field);
            if (!ParseFieldValue(text.substr(equals + 1), range, out.value)) {
                return "LightInfo." + key + " takes a number from " + std::to_string(range.min) + " to " +
                       std::to_string(range.max);
            }
            out.field = &field;
            return {};
        }
    }
    return "unknown light field '" + key + "'";
}

std::vector<ProfileField> LightFieldsOf(const LightInfoRecord& light) {
    std::vector<ProfileField> fields;
    for (const auto& field : LightFields()) {
        fields.push_back({std::string(kSection) + field.key, std::to_string(GetField(light, field))});
    }
    return fields;
}

// The number of modes the device offers: its built-in modes and the user's effects (no limit when it
// has no mode list).
std::optional<size_t> ModeCount(const CZanithUSBDevice& device) {
    const size_t count = device.LightModes().size() + device.UserEffectNames().size();
    return count > 0 ? std::optional(count) : std::nullopt;
}
}  // namespace

void RunLightCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                     std::function<void(CommandOutput)> done) {
    const int optionRow = OptionRowOfKind(args[0]);
    if (optionRow < 0) {
        done(UsageError("unknown kind '" + args[0] + "'"));
        return;
    }
    if (args.size() < 3 || (args[2] != "show" && args[2] != "set")) {
        done(UsageError("expected show or set after 'light'"));
        return;
    }
    const bool set = args[2] == "set";
    bool json = false;
    std::vector<Assignment> assignments;
    for (size_t i = 3; i < args.size(); ++i) {
        if (!set && args[i] == "--json") {
            json = true;
            continue;
        }
        if (!set) {
            done(UsageError("unexpected argument '" + args[i] + "'"));
            return;
        }
        Assignment assignment{};
        if (const std::string problem = ParseAssignment(args[i], assignment); !problem.empty()) {
            done(UsageError(problem));
            return;
        }
        assignments.push_back(assignment);
    }
    if (set && assignments.empty()) {
        done(UsageError("light set needs at least one LightInfo.FIELD=VALUE"));
        return;
    }
    std::string openProblem;
    CZanithUSBDevice* device = provider.Open(optionRow, openProblem);
    if (device == nullptr) {
        done(CommandOutput{1, {}, "px300ctl: " + openProblem + "\n"});
        return;
    }
    if (set) {
        LightInfoRecord light = device->CurrentLightParams();
        for (const Assignment& a : assignments) {
            SetField(light, *a.field, a.value);
        }
        if (const auto count = ModeCount(*device); count && light.mode >= *count) {
            done(UsageError("LightInfo.SelectItem takes a mode from 0 to " + std::to_string(*count - 1)));
            return;
        }
        device->TakeLightState(light);
    }
    provider.WhenIdle(*device, [device, json, set, done](bool ok) {
        CommandOutput output;
        if (!ok) {
            output.status = 1;
            output.err = "px300ctl: the device did not finish in time\n";
        }
        if (!set) {
            output.out = FormatFields(LightFieldsOf(device->CurrentLightParams()), json);
        }
        done(output);
    });
}
