// Settings files kept in memory, for tests of the rules and the start-ups.
#pragma once

#include "resolution/rules/settings_files.h"

#include <map>

namespace vorlane::resolution::fakes {

class MemorySettingsFiles final : public SettingsFiles {
public:
    std::map<std::string, FileBytes> files; // by path; a path not listed is Missing
    bool refuseReplace = false;             // every replace() fails
    int replacements = 0;                   // replace() calls that succeeded

    FileBytes read(const std::string& path) override {
        const auto found = files.find(path);
        return found == files.end() ? FileBytes{} : found->second;
    }

    bool replace(const std::string& path, std::string_view bytes) override {
        if (refuseReplace)
            return false;
        files[path] = {FileState::Read, std::string(bytes)};
        ++replacements;
        return true;
    }
};

} // namespace vorlane::resolution::fakes
