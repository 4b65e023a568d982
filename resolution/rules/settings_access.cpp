// Settings-file access over the files seam: encodings and the INI rules.
#include "resolution/rules/settings_access.h"

#include "resolution/rules/ini_encoding.h"
#include "resolution/rules/ini_text.h"

namespace vorlane::resolution {
namespace {

constexpr std::size_t maxValueLength = 254;

// Trailing blanks go from a default as the platform's reader drops them; its
// first character stays.
std::string defaultValue(const std::string& value) {
    std::size_t length = value.size();
    while (length > 1 && value[length - 1] == ' ')
        --length;
    return value.substr(0, length);
}

} // namespace

std::string LitDansFichierIni(SettingsFiles& files, const std::string& Section,
                              const std::string& Cle, const std::string& Fichier,
                              const std::string& ValeurParDefaut) {
    const FileBytes file = files.read(Fichier);
    std::optional<std::string> value;
    if (file.state == FileState::Read)
        value = iniValue(decodedIni(file.bytes).text, Section, Cle);
    std::string result = value ? std::move(*value) : defaultValue(ValeurParDefaut);
    if (result.size() > maxValueLength)
        result.resize(maxValueLength);
    return result;
}

std::int32_t EcritDansFichierIni(SettingsFiles& files, const std::string& Section,
                                 const std::vector<std::pair<std::string, std::string>>& Valeurs,
                                 const std::string& Fichier) {
    const FileBytes file = files.read(Fichier);
    if (file.state == FileState::Unreadable)
        return 0; // not overwritten: it may be someone else's, or hold more than settings
    IniText text = decodedIni(file.bytes);
    for (const auto& [key, value] : Valeurs) {
        auto next = withIniValue(text.text, Section, key, value);
        if (!next)
            return 0;
        text.text = std::move(*next);
    }
    // A file its own reader would refuse is not written either.
    const std::string bytes = encodedIni(text);
    if (bytes.size() > maxSettingsFileBytes)
        return 0;
    // A file that already holds these bytes is left as it is: rewriting it
    // would change nothing but cost a flush to disk at every start.
    if (file.state == FileState::Read && bytes == file.bytes)
        return 1;
    return files.replace(Fichier, bytes) ? 1 : 0;
}

std::int32_t EcritDansFichierIni(SettingsFiles& files, const std::string& Section,
                                 const std::string& Cle, const std::string& Valeur,
                                 const std::string& Fichier) {
    return EcritDansFichierIni(files, Section, {{Cle, Valeur}}, Fichier);
}

} // namespace vorlane::resolution
