#include "devices/keys/key_commands.h"

#include <optional>

#include "config/profile_fields.h"
#include "devices/keys/key_assignment.h"
#include "devices/usb_device.h"
#include "link/connected_devices.h"

namespace {
constexpr const char* kKeyKinds[] = {"mouse", "keyboard"};
constexpr FieldRange kAssignmentValues{0, 0xFFFFFF};

struct KeyChange {
    size_t position = 0;
    int32_t packed = 0;
};

// "KeyList[I].Assignment" with I a decimal number; nothing for another path.
std::optional<size_t> PositionOf(const std::string& path) {
    static const std::string kPrefix = "KeyList[";
    static const std::string kSuffix = "].Assignment";
    if (path.size() <= kPrefix.size() + kSuffix.size() || path.rfind(kPrefix, 0) != 0 ||
        path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return std::nullopt;
    }
    const std::string digits = path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size());
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<size_t>(std::stoul(digits));
}

bool IsKeyKind(const std::string& word) {
    for (const char* kind : kKeyKinds) {
        if (word == kind) {
            return true;
        }
    }
    return false;
}

std::string Failure(const char* what, const std::string& kind) {
    return "px300ctl: the " + kind + " " + what + "\n";
}
}  // namespace

bool IsKeyCommand(const std::vector<std::string>& args) {
    if (args.size() < 3 || !IsKeyKind(args[0]) || args[1] != "set") {
        return false;
    }
    for (size_t i = 2; i < args.size(); ++i) {
        if (!PositionOf(args[i].substr(0, args[i].find('=')))) {
            return false;
        }
    }
    return true;
}

void RunKeyCommand(IDeviceProvider& provider, const std::vector<std::string>& args,
                   std::function<void(CommandOutput)> done) {
    std::vector<KeyChange> changes;
    for (size_t i = 2; i < args.size(); ++i) {
        const size_t equals = args[i].find('=');
        int64_t value = 0;
        if (equals == std::string::npos || !ParseFieldValue(args[i].substr(equals + 1), kAssignmentValues, value)) {
            done(UsageError("'" + args[i] + "': an assignment is a number from 0 to 0xFFFFFF"));
            return;
        }
        changes.push_back({*PositionOf(args[i].substr(0, equals)), static_cast<int32_t>(value)});
    }
    const std::string kind = args[0];
    std::string openProblem;
    CZanithUSBDevice* device = provider.Open(OptionRowOfKind(kind), openProblem);
    if (device == nullptr) {
        done(CommandOutput{1, {}, "px300ctl: " + (openProblem.empty() ? "no " + kind : openProblem) + "\n"});
        return;
    }
    // The key table comes with first contact; the changes go once it is read.
    provider.WhenIdle(*device, [&provider, device, kind, changes, done](bool read) {
        CKeyAssignment* keys = device->KeyAssignment();
        if (!read || keys == nullptr || keys->DeviceTable().empty()) {
            done(CommandOutput{1, {}, Failure("did not report its key table", kind)});
            return;
        }
        const size_t count = keys->Keys().size();
        for (const KeyChange& change : changes) {
            if (change.position >= count) {
                done(UsageError("KeyList[" + std::to_string(change.position) + "]: the " + kind + " has " +
                                std::to_string(count) + " keys"));  // nothing stored yet
                return;
            }
        }
        for (const KeyChange& change : changes) {
            keys->StoreKeyFunctionAt(static_cast<int>(change.position),
                                     UnpackAssignment(static_cast<uint16_t>(change.position), change.packed));
        }
        const CKeyAssignment::SaveResult saved = keys->SaveToDevice();
        if (!saved.keysWritten) {
            done(CommandOutput{1, {}, "px300ctl: the macros are " + std::to_string(saved.macros) +
                                          " units too large for the " + kind + "; nothing was written\n"});
            return;
        }
        provider.WhenIdle(*device, [keys, kind, saved, done](bool ok) {
            CommandOutput output;
            if (saved.macros == -1) {
                output.err = "px300ctl: there was no memory for the macros; the keys were written without them\n";
            }
            if (!ok || keys->LastWrite() != LINK_OK) {
                output.err += "px300ctl: the " + kind + " did not take the key table (" +
                              std::string(LinkResultName(keys->LastWrite())) + ")\n";
                output.status = 1;
            }
            done(output);
        });
    });
}
