/*
 * Turns the "headset eq" and "headset mic" command arguments into a change on the opened headset
 * device, then reports once the device is idle. ParseChange yields either a Change closure, a
 * problem text, or neither, and neither means "eq show". RunHeadsetCommand reports a usage error
 * before opening anything, opens the headset row, and applies the change. Through WhenIdle it then
 * reports the status and, for "eq show", the equaliser fields as plain text or JSON.
 */
#include "devices/headset_commands.h"

#include <optional>

#include "config/profile_fields.h"
#include "devices/command_text.h"
#include "devices/headset/hs6533_device.h"
#include "link/connected_devices.h"

namespace {
constexpr const char* kUsage =
    "device headset eq show [--json] | device headset eq preset N(1-13) | device headset eq set "
    "BAND(1-10)=GAIN(-20-20)... | "
    "device headset mic level N(0-100) | device headset mic mute on|off | device headset mic monitor "
    "N(0-100)";
// The device row passed to provider.Open to reach the headset.
constexpr int kHeadsetRow = 3;

// Gives nullopt when ParseFieldValue rejects the text or its range; for example, "14" in 1 to 13
// fails.
std::optional<int64_t> Number(const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    return ParseFieldValue(text, FieldRange{min, max}, value) ? std::optional(value) : std::nullopt;
}

// What a command does to the headset: false when the audio library did not take it.
using Change = std::function<bool(CZanithHS6533Device&)>;

// Field names count bands from 1 while indexes count from 0, so index 0 becomes "Eq.Band1". The
// values are the shown bands, which may not be saved yet.
std::vector<ProfileField> EqFields(const CZanithHS6533Device& headset) {
    std::vector<ProfileField> fields = {{"Eq.Type", std::to_string(headset.Settings().eqType)},
                                        {"Eq.CustomIndex", std::to_string(headset.CustomEqSelection())}};
    for (size_t band = 0; band < kEqBandCount; ++band) {
        fields.push_back({"Eq.Band" + std::to_string(band + 1), std::to_string(headset.ShownBands()[band])});
    }
    return fields;
}

// The change of "eq ..." or "mic ..." (args after "headset"); an empty problem with no change is
// "eq show".
std::optional<Change> ParseChange(const std::vector<std::string>& args, bool& json, std::string& problem) {
    // RunHeadsetCommand passes the arguments after "headset"; IsHeadsetCommand has already checked
    // that a group follows.
    const std::string& group = args[0];
    const std::string action = args.size() > 1 ? args[1] : "";
    // Only "--json" may follow "show", and it may repeat. The result is nullopt with an empty
    // problem, which the caller reads as a show.
    if (group == "eq" && action == "show") {
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] != "--json") {
                problem = "unexpected argument '" + args[i] + "'";
                return std::nullopt;
            }
            json = true;
        }
        return std::nullopt;
    }
    // Every other command needs a value, so "mic level" alone is reported here.
    if (args.size() < 3) {
        problem = "expected a value after '" + group + " " + action + "'";
        return std::nullopt;
    }
    if (group == "eq" && action == "preset" && args.size() == 3) {
        // The preset change always reports success, because SelectEqType returns nothing.
        if (const auto type = Number(args[2], 1, kCustomEqType)) {
            return Change([type = static_cast<int>(*type)](CZanithHS6533Device& h) {
                h.SelectEqType(type);
                return true;
            });
        }
        problem = "eq preset takes 1 to 13";
        return std::nullopt;
    }
    if (group == "eq" && action == "set") {
        std::vector<std::pair<int, int>> bands;
        // Every pair is checked before any change is built, so one bad pair changes nothing. For
        // example, "3=5" becomes band index 2 with gain 5, while "11=0" or "3" fail.
        for (size_t i = 2; i < args.size(); ++i) {
            const size_t equals = args[i].find('=');
            const auto band = equals == std::string::npos
                                  ? std::nullopt
                                  : Number(args[i].substr(0, equals), 1, kEqBandCount);
            // The gain is parsed only when the band was, so an equals sign is known to exist.
            const auto gain =
                band ? Number(args[i].substr(equals + 1), -kEqGainLimit, kEqGainLimit) : std::nullopt;
            if (!gain) {
                problem = "expected BAND=GAIN with BAND 1 to 10 and GAIN -20 to 20, got '" + args[i] + "'";
                return std::nullopt;
            }
            bands.emplace_back(static_cast<int>(*band) - 1, static_cast<int>(*gain));
        }
        return Change([bands](CZanithHS6533Device& h) {
            // Pairs apply in the order given, so a band named twice ends at its last gain.
            for (const auto& [band, gain] : bands) {
                h.SetEqBand(band, gain);
            }
            return true;
        });
    }
    if (group == "mic" && args.size() == 3) {
        // "mute" takes only on or off; any other word falls through to the numeric actions and
        // then to unknown.
        if (action == "mute" && (args[2] == "on" || args[2] == "off")) {
            return Change([muted = args[2] == "on"](CZanithHS6533Device& h) { return h.SetMicMuted(muted); });
        }
        const auto level = Number(args[2], 0, 100);
        if (action == "level" && level) {
            return Change(
                [l = static_cast<int>(*level)](CZanithHS6533Device& h) { return h.SetMicLevel(l); });
        }
        if (action == "monitor" && level) {
            return Change(
                [l = static_cast<int>(*level)](CZanithHS6533Device& h) { return h.SetMonitorLevel(l); });
        }
    }
    // Also reached for a wrong argument count, such as "eq preset 3 4".
    problem = "unknown headset command '" + group + " " + action + "'";
    return std::nullopt;
}
}  // namespace

bool IsHeadsetCommand(const std::vector<std::string>& args) {
    return args.size() >= 2 && args[0] == "headset" && (args[1] == "eq" || args[1] == "mic");
}

void RunHeadsetCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                       std::function<void(CommandOutput)> done) {
    bool json = false;
    std::string problem;
    // Drops "headset", so ParseChange sees the group first.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::optional<Change> change = ParseChange(rest, json, problem);
    if (!problem.empty()) {
        done(UsageError(problem, kUsage));
        return;
    }
    std::string openProblem;
    auto* headset = dynamic_cast<CZanithHS6533Device*>(provider.Open(kHeadsetRow, openProblem));
    if (headset == nullptr) {
        // An empty open problem is reported as "no headset".
        done(CommandOutput{1, {}, "px300ctl: " + (openProblem.empty() ? "no headset" : openProblem) + "\n"});
        return;
    }
    // A change the audio library refuses ends the command with status 1, without waiting for the
    // device.
    if (change && !(*change)(*headset)) {
        done(CommandOutput{1, {}, "px300ctl: the headset's audio library did not take the change\n"});
        return;
    }
    const bool show = !change;
    // A wait that does not finish sets status 1 and an error, yet a show still prints the fields
    // it reads.
    provider.WhenIdle(*headset, [headset, show, json, done](bool ok) {
        CommandOutput output;
        if (!ok) {
            output.status = 1;
            output.err = "px300ctl: the device did not finish in time\n";
        }
        if (show) {
            output.out = FormatFields(EqFields(*headset), json);
        }
        done(output);
    });
}
