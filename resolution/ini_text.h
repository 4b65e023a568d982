// INI text rules: find one key's value, and write one key while keeping every other line as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::resolution {

// The value of the key in the section, without surrounding blanks; nothing
// when the section or the key is missing. Names are compared without regard to
// letter case or surrounding blanks; lines starting with ';' or '#' are comments. When a name occurs
// more than once, the first occurrence counts.
std::optional<std::string> iniValue(std::string_view content, std::string_view section,
                                    std::string_view key);

// The text with the key set to the value: the key's line replaced where it
// exists, else the key added at the end of the section, else the section added
// at the end. Every other line is kept byte for byte. Nothing when a name or
// the value cannot be stored on one INI line (line breaks, '=' in the key,
// ']' in the section, empty names).
std::optional<std::string> withIniValue(std::string_view content, std::string_view section,
                                        std::string_view key, std::string_view value);

} // namespace vorlane::resolution
