#pragma once
// The store a platform would otherwise use, for comparison in the benchmark:
// every key in one preferences file, the whole file rewritten on each write
// (write a temporary file, fsync it, rename it over the old one).
#include <cstdint>
#include <map>
#include <string>
#include <variant>

class PreferencesFile {
public:
    explicit PreferencesFile(std::string path);
    void setInt(const std::string& key, std::int64_t value);
    void setString(const std::string& key, const std::string& value);

private:
    void commit();

    std::string path_;
    std::map<std::string, std::variant<std::int64_t, std::string>> values_;
    std::string text_;
};
