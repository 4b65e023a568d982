// Part of a test run as an unprivileged user: for checks that root's access
// rights would pass whatever the file modes say.
#pragma once

#include <optional>
#include <string>

namespace vorlane::testing {

// For its scope, this process's effective user and group are those of
// "nobody" when it runs as root; its real and saved ids stay root, so that
// they come back when the object goes. A process that is not root already
// is unprivileged and keeps its ids. The way to the files a test checks must
// be passable for others (folders 0711).
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged(); // aborts if root's ids cannot come back
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Why the ids could not change (a container without CAP_SETUID), or nothing.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    bool switched_ = false;
    std::optional<std::string> failure_;
};

} // namespace vorlane::testing
