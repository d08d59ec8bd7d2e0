/*
 * Keeps the values in memory and writes the complete set out on each setter call, so the cost of a
 * write follows the total stored, not the size of the change.
 */
#include "PreferencesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

PreferencesFile::PreferencesFile(std::string path) : path_(std::move(path)) {}

void PreferencesFile::setInt(const std::string& key, std::int64_t value) {
    values_[key] = value;
    commit();
}

void PreferencesFile::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    commit();
}

void PreferencesFile::commit() {
    text_ = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (auto& [key, value] : values_) {
        if (auto* i = std::get_if<std::int64_t>(&value))
            text_ += "    <int name=\"" + key + "\" value=\"" + std::to_string(*i) + "\" />\n";
        else
            text_ += "    <string name=\"" + key + "\">" + std::get<std::string>(value) + "</string>\n";
    }
    text_ += "</map>\n";
    std::string temp = path_ + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The file at path_ stays as it was; the new value remains in values_ and goes out with the
    // next commit that succeeds.
    if (fd < 0) return;
    ssize_t written = ::write(fd, text_.data(), text_.size());
    ::fsync(fd);
    ::close(fd);
    // A short write or -1 skips the rename, so a partial text never replaces the previous file.
    if (written == static_cast<ssize_t>(text_.size())) std::rename(temp.c_str(), path_.c_str());
}
