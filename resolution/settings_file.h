// The settings files beside the programs: read one key, write keys atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::resolution {

// The key's value without surrounding blanks, or the default when the file,
// the section or the key is missing (or the file cannot be read); cut to 254
// characters either way.
std::string LitDansFichierIni(const std::string& Section, const std::string& Cle,
                              const std::string& Fichier, const std::string& ValeurParDefaut);

// Sets the key, creating the section and the file when needed; non-zero on
// success, 0 on failure with the file left as it was. The new content goes
// to a temporary file in the same folder, flushed to disk and renamed over the
// old one, so the file is never left half written.
std::int32_t EcritDansFichierIni(const std::string& Section, const std::string& Cle,
                                 const std::string& Valeur, const std::string& Fichier);

// Sets several keys of the section in one such rewrite, so that a pair of
// values costs one flush to disk and is never found half saved: all of them or,
// on failure (0), none.
std::int32_t EcritDansFichierIni(const std::string& Section,
                                 const std::vector<std::pair<std::string, std::string>>& Valeurs,
                                 const std::string& Fichier);

} // namespace vorlane::resolution
