// A private home and XDG folders for this process and everything it starts.
#pragma once

#include <filesystem>

namespace vorlane::testing {

// Makes a folder of its own under TMPDIR (else /tmp) holding home/, config/,
// cache/, data/, state/ and runtime/ (each 0700), and points HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_STATE_HOME and
// XDG_RUNTIME_DIR of this process at them. Whatever a test, a program or a
// service it starts writes there (Qt's settings and file dialog history, a
// window manager's log, a shader cache) never reaches the real home; the
// folder goes with all it holds when the object does.
class PrivateHome {
public:
    PrivateHome(); // throws std::runtime_error
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path home() const { return path_ / "home"; }
    std::filesystem::path runtime() const { return path_ / "runtime"; }

private:
    std::filesystem::path path_;
};

} // namespace vorlane::testing
