// Number and size texts of the start-up's lists.
#include "resolution/rules/mode_texts.h"

#include <charconv>

namespace vorlane::resolution {

std::string numberText(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string sizeText(float width, float height) {
    return numberText(width) + std::string(sizeSeparator) + numberText(height);
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t at = text.find(separator, begin);
        if (at == std::string_view::npos || separator.empty()) {
            parts.emplace_back(text.substr(begin));
            return parts;
        }
        parts.emplace_back(text.substr(begin, at - begin));
        begin = at + separator.size();
    }
}

} // namespace vorlane::resolution
