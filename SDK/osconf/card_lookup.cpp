/*
 * Finds the headset's ALSA card by scanning the cardN folders below an asound root for a usbid
 * file that names the headset's USB id, and turns the result, or an environment override, into an
 * ALSA ctl name.
 */
#include "SDK/osconf/card_lookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
constexpr std::string_view kHeadsetUsbId = "0c76:1630";

std::optional<int> CardNumber(const std::string& folderName) {
    constexpr std::string_view kPrefix = "card";
    // A bare "card" is rejected, and from_chars must consume every remaining character, so
    // "card1x" fails.
    if (!folderName.starts_with(kPrefix) || folderName.size() == kPrefix.size()) {
        return std::nullopt;
    }
    int number = 0;
    const char* first = folderName.data() + kPrefix.size();
    const char* last = folderName.data() + folderName.size();
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last ? std::optional(number) : std::nullopt;
}

bool NamesHeadset(const std::filesystem::path& usbIdFile) {
    // A missing file leaves id empty, which never matches; case is folded so upper-case hex still
    // matches.
    std::ifstream in(usbIdFile);
    std::string id;
    in >> id;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return id == kHeadsetUsbId;
}
}  // namespace

std::optional<int> FindHeadsetCard(const std::string& asoundRoot) {
    std::optional<int> found;
    std::error_code error;
    // Directory order is unsorted, so the lowest matching number is kept; an unreadable root gives
    // no entries and nullopt.
    for (const auto& entry : std::filesystem::directory_iterator(asoundRoot, error)) {
        const std::optional<int> number = CardNumber(entry.path().filename().string());
        if (number && (!found || *number < *found) && NamesHeadset(entry.path() / "usbid")) {
            found = number;
        }
    }
    return found;
}

std::string HeadsetControlName() {
    if (const char* name = std::getenv("PX300_AUDIO_CARD"); name != nullptr && name[0] != '\0') {
        return name;
    }
    const std::optional<int> card = FindHeadsetCard("/proc/asound");
    return card ? "hw:" + std::to_string(*card) : std::string();
}
