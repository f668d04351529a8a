// px300ctl send: posts one message to a running px300, as a game launcher or a script would drive game
// lighting ("Game_Start", ...) or host lighting ("{4695579F-999A-41d4-9FAF-EFFCE93EBF17}" 1 0|1).
// A registered message goes by its name, a plain one by its number.
#include <cstdio>

#include "platform/app_identity.h"
#include "platform/local_endpoint.h"
#include "platform/text.h"
#include "tools/px300ctl/command.h"

namespace {
const char kUsage[] = "send MESSAGE WPARAM LPARAM (MESSAGE: a registered message name or a number)";

int Send(const CommandArgs& args) {
    if (args.size() != 3) {
        return UsageError(kUsage, "send takes a message, a wParam and an lParam");
    }
    LocalFrame frame;
    unsigned long number = 0;
    if (ParseNumber(args[0], 0xFFFFFFFFul, number)) {
        frame.number = static_cast<uint32_t>(number);
    } else if (!args[0].empty() && args[0].size() <= kMaxLocalName) {
        frame.name = Utf8ToWide(args[0]);
    } else {
        return UsageError(kUsage, "bad message '" + args[0] + "'");
    }
    unsigned long wParam = 0;
    unsigned long lParam = 0;
    if (!ParseNumber(args[1], ~0ul, wParam) || !ParseNumber(args[2], ~0ul, lParam)) {
        return UsageError(kUsage, "wParam and lParam are numbers");
    }
    frame.wParam = static_cast<WPARAM>(wParam);
    frame.lParam = static_cast<LPARAM>(lParam);
    const std::string folder = LocalRuntimeFolder();
    if (folder.empty() || !SendLocalFrame(LocalEndpointPath(kAppIdentity, folder), frame)) {
        std::fprintf(stderr, "px300ctl: px300 is not running\n");
        return kExitFailed;
    }
    return kExitOk;
}

const CommandRegistration kRegistration("send", Send, kUsage);
}  // namespace
