// Reading and writing one key of a settings file, as the profile functions of the host's platform
// do.
#pragma once

#include "resolution/rules/settings_files.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::resolution {

// The key's value as the INI rules find it (ini_text.h), or else the default
// without its trailing blanks; cut to 254 characters either way. A missing or
// unreadable file, section or key gives the default. Files with a UTF-8 or
// UTF-16 byte-order mark are read in their encoding; values of UTF-16 files
// come back as UTF-8.
std::string LitDansFichierIni(SettingsFiles& files, const std::string& Section,
                              const std::string& Cle, const std::string& Fichier,
                              const std::string& ValeurParDefaut);

// Sets the keys of the section in one replacement of the file, creating the
// section and the file when needed: all of them, non-zero, or on failure (0)
// none. The file keeps its encoding, its mark and its line ends. A file that
// exists but is unreadable is left alone (0), and so is one that would grow
// past maxSettingsFileBytes.
std::int32_t EcritDansFichierIni(SettingsFiles& files, const std::string& Section,
                                 const std::vector<std::pair<std::string, std::string>>& Valeurs,
                                 const std::string& Fichier);

// One key, the same way.
std::int32_t EcritDansFichierIni(SettingsFiles& files, const std::string& Section,
                                 const std::string& Cle, const std::string& Valeur,
                                 const std::string& Fichier);

} // namespace vorlane::resolution
