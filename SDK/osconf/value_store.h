#pragma once
// The values that have no mixer control, kept in one small JSON file of the library's own so that a
// read returns what was last written, across restarts of the library and of the program.
#include <map>
#include <optional>
#include <string>

class CValueStore {
public:
    // The file the library uses: the settings folder of the program's identity + "/osConfLib.json".
    static std::string DefaultPath();

    explicit CValueStore(std::string path);

    // Replaces the values in memory by the file's. A missing, unreadable, oversized or damaged file
    // (not a JSON object) reads as empty; members that are not numbers are dropped.
    void Load();

    std::optional<double> Get(const std::string& name) const;

    // Sets the value and rewrites the file whole (through a temporary and a rename). When the file
    // cannot be written the value in memory is put back as it was and the result is false.
    bool Set(const std::string& name, double value);

private:
    std::string m_path;
    std::map<std::string, double> m_values;
};
