// Settings-file access on POSIX files.
#include "resolution/settings_file.h"

#include "resolution/ini_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlane::resolution {
namespace {

constexpr std::size_t maxValueLength = 254;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failing close (a full disk on some file systems) is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The whole file; an empty text for a missing one, nothing when it exists but
// cannot be read. Only a regular file is read: a FIFO or a device put in its
// place would block the program or never end.
std::optional<std::string> readWhole(const std::string& path, bool& missing) {
    missing = false;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        missing = errno == ENOENT;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool replaceAtomically(const std::filesystem::path& target, const std::string& content) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    const bool written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), content) &&
                         ::fsync(fd.get()) == 0 && fd.close() &&
                         ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the data is already safe either way.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

} // namespace

std::string LitDansFichierIni(const std::string& Section, const std::string& Cle,
                              const std::string& Fichier, const std::string& ValeurParDefaut) {
    bool missing = false;
    const auto content = readWhole(Fichier, missing);
    std::optional<std::string> value;
    if (content)
        value = iniValue(*content, Section, Cle);
    std::string result = value ? *value : ValeurParDefaut;
    if (result.size() > maxValueLength)
        result.resize(maxValueLength);
    return result;
}

std::int32_t EcritDansFichierIni(const std::string& Section, const std::string& Cle,
                                 const std::string& Valeur, const std::string& Fichier) {
    return EcritDansFichierIni(Section, {{Cle, Valeur}}, Fichier);
}

std::int32_t EcritDansFichierIni(const std::string& Section,
                                 const std::vector<std::pair<std::string, std::string>>& Valeurs,
                                 const std::string& Fichier) {
    bool missing = false;
    auto content = readWhole(Fichier, missing);
    if (!content && !missing)
        return 0; // a file that exists but cannot be read is not overwritten
    std::string updated = content ? *content : std::string();
    for (const auto& [key, value] : Valeurs) {
        auto next = withIniValue(updated, Section, key, value);
        if (!next)
            return 0;
        updated = std::move(*next);
    }
    return replaceAtomically(Fichier, updated) ? 1 : 0;
}

std::optional<std::filesystem::path> runningProgramFolder() {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size())
        return std::nullopt;
    return std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)))
        .parent_path();
}

} // namespace vorlane::resolution
