// Settings-file access on POSIX files.
#include "resolution/settings_file.h"

#include "posix/regular_file.h"
#include "posix/unique_fd.h"
#include "posix/write_all.h"
#include "resolution/ini_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::resolution {
namespace {

constexpr std::size_t maxValueLength = 254;

// Settings files hold a few short keys, but one edited by hand may carry long
// comments; a file larger than this is not a settings file.
constexpr std::size_t maxFileBytes = 16 << 20;

// The whole file; an empty text for a missing one, nothing when it exists but
// cannot be read. Only a regular file is read: a FIFO or a device put in its
// place would block the program or never end.
std::optional<std::string> readWhole(const std::string& path, bool& missing) {
    auto content = posix::readRegularFile(path, maxFileBytes);
    missing = !content && content.error() == posix::FileError::Missing;
    if (!content)
        return std::nullopt;
    return std::move(*content);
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
    posix::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    const bool written = ::fchmod(fd.get(), mode) == 0 && posix::writeAll(fd.get(), content) &&
                         ::fsync(fd.get()) == 0 && fd.close() &&
                         ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the data is already safe either way.
    posix::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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

} // namespace vorlane::resolution
