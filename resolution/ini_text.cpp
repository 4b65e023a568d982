// INI text rules over plain strings.
#include "resolution/ini_text.h"

#include <algorithm>
#include <vector>

namespace vorlane::resolution {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file: where it starts, its text without the line end, and
// whether a line end follows it.
struct Line {
    std::size_t begin = 0;
    std::string_view text;
    bool ended = false;
};

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        const std::size_t newline = content.find('\n', begin);
        const std::size_t end = newline == std::string_view::npos ? content.size() : newline;
        std::string_view text = content.substr(begin, end - begin);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        lines.push_back({begin, text, newline != std::string_view::npos});
        begin = end + 1;
    }
    return lines;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    line = trimmed(line);
    return !line.empty() && (line.front() == ';' || line.front() == '#');
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    if (isComment(line))
        return std::nullopt;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

// Ends the text's unended last line. A last line cut after its '\r' is
// completed to "\r\n": another full line end would leave the '\r' in it.
void endLastLine(std::string& text, std::string_view lineEnd) {
    if (!text.empty() && text.back() == '\r')
        text += '\n';
    else
        text += lineEnd;
}

bool fitsOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

std::optional<std::string> iniValue(std::string_view content, std::string_view section,
                                    std::string_view key) {
    // Names are looked up as the writer stores them: without surrounding blanks.
    section = trimmed(section);
    key = trimmed(key);
    bool inSection = false;
    for (const Line& line : splitLines(content)) {
        if (const auto name = sectionName(line.text)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = keyLine(line.text); entry && sameName(entry->key, key))
            return std::string(entry->value);
    }
    return std::nullopt;
}

std::optional<std::string> withIniValue(std::string_view content, std::string_view section,
                                        std::string_view key, std::string_view value) {
    section = trimmed(section);
    key = trimmed(key);
    if (section.empty() || key.empty() || !fitsOneLine(section) || !fitsOneLine(key) ||
        !fitsOneLine(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#')
        return std::nullopt;

    const std::vector<Line> lines = splitLines(content);
    // New lines follow the file's own line ends.
    const std::string_view lineEnd = content.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const std::string keyText = std::string(key) + "=" + std::string(value);

    std::optional<std::size_t> lastEntry; // last non-blank line of the first matching section
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            inSection = sameName(*name, section);
            inFirstSection = inSection && !lastEntry;
            if (inFirstSection)
                lastEntry = i;
            continue;
        }
        if (!inSection)
            continue;
        if (const auto entry = keyLine(lines[i].text); entry && sameName(entry->key, key)) {
            const std::size_t begin = lines[i].begin;
            const std::size_t end = begin + lines[i].text.size();
            std::string result(content.substr(0, begin));
            result += keyText;
            result += content.substr(end);
            return result;
        }
        if (inFirstSection && !trimmed(lines[i].text).empty())
            lastEntry = i;
    }

    if (lastEntry) {
        const Line& after = lines[*lastEntry];
        std::string result;
        if (after.ended) {
            const std::size_t next =
                *lastEntry + 1 < lines.size() ? lines[*lastEntry + 1].begin : content.size();
            result = std::string(content.substr(0, next));
            result += keyText;
            result += lineEnd;
            result += content.substr(next);
        } else {
            result = std::string(content);
            endLastLine(result, lineEnd);
            result += keyText;
            result += lineEnd;
        }
        return result;
    }

    std::string result(content);
    if (!result.empty() && result.back() != '\n')
        endLastLine(result, lineEnd);
    result += "[";
    result += section;
    result += "]";
    result += lineEnd;
    result += keyText;
    result += lineEnd;
    return result;
}

} // namespace vorlane::resolution
