// Settings files: writing one key into any file text reads back the value written and changes no
// other key.
#include "resolution/platform/posix_settings_files.h"
#include "resolution/rules/ini_text.h"
#include "resolution/rules/settings_access.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using vorlane::resolution::iniValue;

bool isBlank(char c) {
    return vorlane::resolution::isIniBlank(c);
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Every (section, key) that a plain reading of the text names, in lower case:
// a line "[name]" opens a section, a line holding '=' outside comments names a key.
std::set<std::pair<std::string, std::string>> namedKeys(std::string_view content) {
    std::set<std::pair<std::string, std::string>> keys;
    std::string section;
    bool inSection = false;
    std::size_t begin = 0;
    while (begin < content.size()) {
        std::size_t end = content.find('\n', begin);
        if (end == std::string_view::npos)
            end = content.size();
        std::string line = trimmed(content.substr(begin, end - begin));
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos) {
            section = lowered(trimmed(std::string_view(line).substr(1, line.find(']') - 1)));
            inSection = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inSection && eq != std::string::npos && line.front() != ';' && line.front() != '#')
            keys.emplace(section, lowered(trimmed(std::string_view(line).substr(0, eq))));
    }
    return keys;
}

bool sameName(const std::string& a, const std::string& b) {
    return lowered(trimmed(a)) == lowered(trimmed(b));
}

void check(bool property) {
    if (!property)
        std::abort();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A private folder for the file the real reader and writer work on; in memory
// where it can be, as the writer syncs every file it writes.
const std::string& workFile() {
    static const std::string file = [] {
        char inMemory[] = "/dev/shm/vorlane-fuzz-ini-XXXXXX";
        char onDisk[] = "/tmp/vorlane-fuzz-ini-XXXXXX";
        const char* name = mkdtemp(inMemory);
        if (!name)
            name = mkdtemp(onDisk);
        if (!name)
            std::abort();
        static const std::filesystem::path folder = name;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return (folder / "fResolution.txt").string();
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(400);
    const std::string before = input.ConsumeRemainingBytesAsString();

    const std::string& file = workFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    vorlane::resolution::PosixSettingsFiles files;
    const bool written =
        vorlane::resolution::EcritDansFichierIni(files, section, key, value, file) != 0;
    const std::string after = readAll(file);

    // Only a name or value that cannot be stored on one line is refused, or
    // a file that would grow past the readers' bound.
    const bool storable =
        before.size() + section.size() + key.size() + value.size() + 16 <
            vorlane::resolution::maxSettingsFileBytes &&
        !trimmed(section).empty() && !trimmed(key).empty() &&
        (trimmed(section) + trimmed(key) + value).find_first_of("\r\n") == std::string::npos &&
        section.find(']') == std::string::npos && key.find('=') == std::string::npos &&
        std::string_view("[;#").find(trimmed(key).front()) == std::string_view::npos;
    check(written == storable);
    if (!written) {
        check(after == before);
        return 0;
    }

    // The reader gives back the value as it returns every value: trimmed,
    // without one pair of matching quotes, at most 254 characters. The file
    // may carry a byte-order mark: then the text after it is the INI text.
    const std::string readBack =
        vorlane::resolution::LitDansFichierIni(files, section, key, file, "\n(missing)");
    std::string expected = trimmed(value);
    if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') &&
        expected.back() == expected.front())
        expected = expected.substr(1, expected.size() - 2);
    const bool utf16 = before.starts_with("\xFF\xFE") || before.starts_with("\xFE\xFF");
    if (!utf16)
        check(readBack == expected.substr(0, 254));

    // Every other key reads as before, and no key appears from nowhere.
    if (utf16)
        return 0;
    auto keys = namedKeys(before);
    const auto keysAfter = namedKeys(after);
    keys.insert(keysAfter.begin(), keysAfter.end());
    for (const auto& [s, k] : keys) {
        if (sameName(s, section) && sameName(k, key))
            continue;
        check(iniValue(before, s, k) == iniValue(after, s, k));
    }
    return 0;
}
