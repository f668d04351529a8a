/*
 * Keeps named real values in memory and in a small JSON object file. Load replaces the map with
 * the file's finite numeric members and skips anything else; Set changes one value and rewrites
 * the whole file through ReplaceFileContents, restoring the previous in-memory value when the
 * write fails. Get reads memory only, so the file is read by Load alone.
 */
#include "SDK/osconf/value_store.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "config/atomic_file.h"
#include "platform/debug.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace {
// The file holds some thirty numbers; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

std::string ReadSmallFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file, a size error or a file above the limit reads as empty text, which Load
    // treats as no values.
    if (error || size > kMaxFileBytes) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Format(const std::map<std::string, double>& values) {
    Json::Value root(Json::objectValue);
    for (const auto& [name, value] : values) {
        // std::map keeps the names sorted, so the members are written in the same order on every
        // write.
        root[name] = value;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    return Json::writeString(writer, root) + "\n";
}
}  // namespace

std::string CValueStore::DefaultPath() {
    return WideToUtf8(ConfigFolder()) + "/osConfLib.json";
}

CValueStore::CValueStore(std::string path) : m_path(std::move(path)) {}

void CValueStore::Load() {
    m_values.clear();
    const std::string text = ReadSmallFile(m_path);
    // An empty or unreadable file leaves the map empty, so every stored property reads 0.
    if (text.empty()) {
        return;
    }
    Json::Value root;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) {
        DebugLine(Utf8ToWide("osConfLib: " + m_path + " is damaged, using the defaults"));
        return;
    }
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& value = root[name];
        // Non-numeric or non-finite members are dropped one by one while the rest still load.
        if (value.isNumeric() && std::isfinite(value.asDouble())) {
            m_values[name] = value.asDouble();
        }
    }
}

std::optional<double> CValueStore::Get(const std::string& name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::nullopt : std::optional(found->second);
}

bool CValueStore::Set(const std::string& name, double value) {
    const std::optional<double> previous = Get(name);
    m_values[name] = value;
    std::error_code ignored;
    // The folder is created first; a failure here is ignored and surfaces as a failed replace.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path(), ignored);
    if (ReplaceFileContents(m_path, Format(m_values))) {
        return true;
    }
    // The rollback keeps memory equal to the file: a name that was new is erased again.
    if (previous) {
        m_values[name] = *previous;
    } else {
        m_values.erase(name);
    }
    return false;
}
