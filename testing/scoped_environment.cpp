#include "testing/scoped_environment.h"

#include <cstdlib>

namespace vorlane::testing {

ScopedEnvironment::ScopedEnvironment(const std::vector<std::string>& set,
                                     const std::vector<std::string>& unset) {
    auto save = [this](const std::string& name) {
        const char* old = getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    };
    for (const auto& entry : set) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = entry.substr(0, eq);
        save(name);
        setenv(name.c_str(), entry.c_str() + eq + 1, 1);
    }
    for (const auto& name : unset) {
        save(name);
        unsetenv(name.c_str());
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

} // namespace vorlane::testing
