// INI text rules: find one key's value, and write one key while keeping every other line as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::resolution {

// What the INI rules trim around names and values: tab, LF, VT, FF, CR, the
// end-of-file mark ^Z (0x1A) and the space.
bool isIniBlank(char c);

// A line ends at CR LF, at LF, or at a CR not followed by LF.
//
// The value of the key in the section, without surrounding blanks and without
// one pair of matching quotes (" or ') around the whole value; nothing when
// the section or the key is missing. Names are compared without regard to
// letter case or surrounding blanks; lines starting with ';' or '#' are
// comments. Only the first copy of a section is searched, and in it the first
// line of the key counts.
std::optional<std::string> iniValue(std::string_view content, std::string_view section,
                                    std::string_view key);

// The text with the key set to the value, in the first copy of the section:
// the key's line replaced where it exists there, else the key added at the
// end of that copy, else the section added at the end. Every other line is
// kept byte for byte; new lines take the file's first line end, CR LF in a
// text that has none. Nothing when a name or the value cannot be stored on
// one INI line (line breaks, '=' in the key, ']' in the section, empty names).
std::optional<std::string> withIniValue(std::string_view content, std::string_view section,
                                        std::string_view key, std::string_view value);

} // namespace vorlane::resolution
