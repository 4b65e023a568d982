// INI text rules over plain strings.
#include "resolution/rules/ini_text.h"

#include <algorithm>
#include <vector>

namespace vorlane::resolution {

bool isIniBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isIniBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isIniBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One pair of matching quotes around the whole value goes; a lone quote stays.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file: where it starts, its text without the line end, and
// the length of the line end that follows it (0 for an unended last line).
struct Line {
    std::size_t begin = 0;
    std::string_view text;
    std::size_t endLength = 0;

    std::size_t next() const { return begin + text.size() + endLength; }
};

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < content.size()) {
        const std::size_t at = content.find_first_of("\r\n", begin);
        if (at == std::string_view::npos) {
            lines.push_back({begin, content.substr(begin), 0});
            break;
        }
        const bool crlf = content[at] == '\r' && at + 1 < content.size() && content[at + 1] == '\n';
        lines.push_back({begin, content.substr(begin, at - begin), crlf ? 2u : 1u});
        begin = lines.back().next();
    }
    return lines;
}

// The line end that new lines take: the file's first one, CR LF when it has
// none. A CR that ends the text is taken for a CR LF cut short.
std::string_view lineEndOf(std::string_view content) {
    const std::size_t at = content.find_first_of("\r\n");
    if (at == std::string_view::npos || content[at] == '\r')
        return at != std::string_view::npos && at + 1 < content.size() && content[at + 1] != '\n'
                   ? "\r"
                   : "\r\n";
    return "\n";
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
    return KeyLine{trimmed(line.substr(0, eq)), unquoted(trimmed(line.substr(eq + 1)))};
}

bool fitsOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// Where the first copy of the section begins and ends in the lines: the index
// of its header and the index one past its last line.
struct SectionSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

std::optional<SectionSpan> firstSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text);
        if (!name || !sameName(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end].text))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> iniValue(std::string_view content, std::string_view section,
                                    std::string_view key) {
    // Names are looked up as the writer stores them: without surrounding blanks.
    section = trimmed(section);
    key = trimmed(key);
    const std::vector<Line> lines = splitLines(content);
    const auto span = firstSection(lines, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (const auto entry = keyLine(lines[i].text); entry && sameName(entry->key, key))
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
    const std::string_view lineEnd = lineEndOf(content);
    const std::string keyText = std::string(key) + "=" + std::string(value);

    // Ends the text's last line before more is added after it. A last line
    // cut after its CR is completed to CR LF: another full line end would
    // leave a lone CR in a CR LF file.
    const auto endLastLine = [&](std::string& text) {
        if (!lines.empty() && lines.back().endLength == 1 && content.back() == '\r' &&
            lineEnd == "\r\n")
            text += '\n';
        else if (!lines.empty() && lines.back().endLength == 0)
            text += lineEnd;
    };

    const auto span = firstSection(lines, section);
    if (!span) {
        std::string result(content);
        endLastLine(result);
        result += "[";
        result += section;
        result += "]";
        result += lineEnd;
        result += keyText;
        result += lineEnd;
        return result;
    }

    std::size_t lastEntry = span->header; // the last non-blank line of the section
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (const auto entry = keyLine(lines[i].text); entry && sameName(entry->key, key)) {
            std::string result(content.substr(0, lines[i].begin));
            result += keyText;
            result += content.substr(lines[i].begin + lines[i].text.size());
            return result;
        }
        if (!trimmed(lines[i].text).empty())
            lastEntry = i;
    }

    const Line& after = lines[lastEntry];
    std::string result(content.substr(0, after.next()));
    if (lastEntry + 1 == lines.size())
        endLastLine(result);
    result += keyText;
    result += lineEnd;
    result += content.substr(after.next());
    return result;
}

} // namespace vorlane::resolution
