// Test helper: a file system mounted for one test and unmounted when it ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace vorlane::resolution::testing {

class ScopedMount {
public:
    // A tmpfs of that many bytes on the folder; nothing, with the reason in
    // `why`, when this process may not mount.
    static std::unique_ptr<ScopedMount> tmpfs(const std::filesystem::path& at, std::size_t bytes,
                                              std::string& why);
    // The folder made read-only for everyone, root included, by a read-only
    // bind mount of itself.
    static std::unique_ptr<ScopedMount> readOnly(const std::filesystem::path& at, std::string& why);

    ~ScopedMount();
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

private:
    explicit ScopedMount(std::filesystem::path at) : at_(std::move(at)) {}
    std::filesystem::path at_;
};

// Fills the file system holding the folder until it has no room left.
void fillUp(const std::filesystem::path& folder);

} // namespace vorlane::resolution::testing
