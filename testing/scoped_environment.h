// Environment variables of the test's own process, changed for one scope.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::testing {

// Sets environment variables of this process for one scope and puts the old
// values back afterwards (for library calls made by the test itself: libcups, GDBus).
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::vector<std::string>& set,
                               const std::vector<std::string>& unset = {});
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace vorlane::testing
