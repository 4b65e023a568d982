// The command line: which argument names the picture, and relative paths made whole.
#include "pictarn/rules/command_line.h"

#include <gtest/gtest.h>

using namespace vorlane::pictarn;

namespace {

TEST(CommandLine, FirstArgumentOrTheOneAfterADoubleDashIsThePicture) {
    using Args = std::vector<QByteArray>;
    const std::pair<Args, std::optional<QByteArray>> cases[] = {
        {{}, std::nullopt},
        {{"/p/a.jpg"}, "/p/a.jpg"},
        {{"/p/a.jpg", "/p/b.jpg", "--"}, "/p/a.jpg"},
        {{"--", "-a.jpg"}, "-a.jpg"},
        {{"--", "--"}, "--"},
        {{"--"}, std::nullopt},
        {{""}, std::nullopt},
        {{"-x.jpg"}, "-x.jpg"},
        {{"/p/a\xE9.jpg"}, "/p/a\xE9.jpg"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(pictureArgument(args), expected) << args.size();
}

TEST(CommandLine, QtIsGivenOnlyTheArgumentsBeforeTheFirstDoubleDash) {
    char program[] = "pictarn", style[] = "-style", fusion[] = "fusion", dashes[] = "--",
         reverse[] = "-reverse";
    char* withDashes[] = {program, style, fusion, dashes, reverse, dashes, nullptr};
    EXPECT_EQ(endOfOptions(6, withDashes), 3);
    char* withoutDashes[] = {program, style, fusion, reverse, nullptr};
    EXPECT_EQ(endOfOptions(4, withoutDashes), 4);
    char* alone[] = {program, nullptr};
    EXPECT_EQ(endOfOptions(1, alone), 1);
}

TEST(CommandLine, RelativePathsAreTakenFromTheWorkingFolder) {
    EXPECT_EQ(absolutePath("a.jpg", "/home/u"), "/home/u/a.jpg");
    EXPECT_EQ(absolutePath("a.jpg", "/"), "/a.jpg");
    EXPECT_EQ(absolutePath("../b/\xE9.jpg", "/home/u"), "/home/u/../b/\xE9.jpg");
    EXPECT_EQ(absolutePath("/x/a.jpg", "/home/u"), "/x/a.jpg");
}

} // namespace
