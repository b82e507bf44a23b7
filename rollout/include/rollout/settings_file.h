// The settings file: the ten items of the settings profile document, one "Item=Value" a line,
// read and checked in full before any target is touched. docs/rollout.md describes it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "notes/admin.h"

namespace rollout {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ten items, in the order the wizard writes them; every value a text or a list of texts.
// Throws SettingsError naming the line and the item for an unknown, repeated or missing item
// and for a bad value.
std::vector<notes::admin::Item> ParseSettings(std::string_view text);
// The file's text: a regular file of at most 1 MiB. Throws SettingsError.
std::string ReadSettingsText(const std::filesystem::path &file);
// ParseSettings, its errors naming the file.
std::vector<notes::admin::Item> ParseSettingsFile(const std::filesystem::path &file,
                                                  std::string_view text);
// Both in one.
std::vector<notes::admin::Item> ReadSettingsFile(const std::filesystem::path &file);

}  // namespace rollout
