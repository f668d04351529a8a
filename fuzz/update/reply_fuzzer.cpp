// Arbitrary bytes as the update server's reply, read as a hexadecimal and as a decimal product's, with
// and without bytes counted as received. Nothing may crash; the status is one of the three, and only
// an answer read from a JSON object carries the local version text or a download path.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/update_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const bool hex : {true, false}) {
        for (const int received : {0, static_cast<int>(size)}) {
            const int32_t local = hex ? 0x0102 : 1023;
            const UpdateInfo info = ParseUpdateReply(reply, received, local, hex);
            if (info.status != UPDATE_NO_ANSWER && info.status != UPDATE_NEWER && info.status != UPDATE_CURRENT) {
                abort();
            }
            const bool answered = info.status != UPDATE_NO_ANSWER;
            if (answered != (info.currentVersionText == LocalVersionText(local, hex)) ||
                (!answered && !info.path.empty())) {
                abort();
            }
        }
        ReadVersionNumber(reply, hex);
    }
    return 0;
}
