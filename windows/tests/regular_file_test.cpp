// Reading named files on Windows: what is refused, and the bound.
#include "windows/regular_file.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

using vorlane::win32::FileError;
using vorlane::win32::readRegularFile;

struct ReadCase {
    const char* what;
    std::wstring name; // inside the test folder, unless it names a device
    std::size_t bound;
    std::optional<std::string> content; // nothing: fails with `error`
    FileError error;
};

TEST(Win32RegularFile, ReadsOnlyFilesOnDiskWithinTheBound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdWString();
    std::ofstream(folder / "ten", std::ios::binary) << "0123456789";
    std::ofstream(folder / "empty", std::ios::binary);
    std::ofstream(folder / L"\u00e9t\u00e9 \u20ac.txt", std::ios::binary) << "nom large";
    std::filesystem::create_directory(folder / "folder");

    const ReadCase cases[] = {
        {"exactly the bound", L"ten", 10, "0123456789", {}},
        {"one byte past the bound", L"ten", 9, {}, FileError::TooLarge},
        {"well within the bound", L"ten", 1 << 20, "0123456789", {}},
        {"empty file", L"empty", 10, "", {}},
        {"empty file, bound 0", L"empty", 0, "", {}},
        {"bound 0, one byte", L"ten", 0, {}, FileError::TooLarge},
        {"a name outside the code page", L"\u00e9t\u00e9 \u20ac.txt", 100, "nom large", {}},
        {"missing", L"nothing-here", 10, {}, FileError::Missing},
        {"missing folder on the way", L"nofolder\\ten", 10, {}, FileError::Missing},
        {"folder", L"folder", 10, {}, FileError::NotRegularFile},
        {"the NUL device", L"NUL", 10, {}, FileError::NotRegularFile},
        {"empty name", L"", 10, {}, FileError::Missing},
        {"a NUL inside the name", std::wstring(L"ten\0x", 5), 10, {}, FileError::Missing},
    };
    for (const ReadCase& c : cases) {
        const bool device = c.name == L"NUL";
        const std::wstring path = c.name.empty() || device ? c.name : (folder / c.name).wstring();
        const auto result = readRegularFile(path, c.bound);
        if (c.content) {
            ASSERT_TRUE(result.ok()) << c.what;
            EXPECT_EQ(*result, *c.content) << c.what;
        } else {
            ASSERT_FALSE(result.ok()) << c.what;
            EXPECT_EQ(result.error(), c.error) << c.what;
        }
    }
}

} // namespace
