// The texts the start-up's lists show: depths, sizes, and taking a size text apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::resolution {

inline constexpr std::string_view sizeSeparator = " x ";

// A number in its shortest decimal form: 16, 1024, 59.5.
std::string numberText(float value);

// "1024 x 768".
std::string sizeText(float width, float height);

// The parts between every occurrence of the separator, all kept (empty ones too).
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

} // namespace vorlane::resolution
