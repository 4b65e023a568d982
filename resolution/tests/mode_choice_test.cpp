// Which listed mode gives a size, and what an output that takes any size offers.
#include "resolution/rules/mode_choice.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;

TEST(ChooseMode, PrefersTheCurrentRateThenTheHighest) {
    const std::vector<OutputMode> modes = {
        {1920, 1080, 60000, true, {}, 0}, {1024, 768, 60004, false, {}, 0},
        {1024, 768, 75029, false, {}, 0}, {1024, 768, 70069, false, {}, 0},
        {800, 600, 60317, false, {}, 0},
    };
    struct Case {
        int width, height, currentRefresh;
        std::optional<std::size_t> chosen;
    };
    for (const Case& c : std::vector<Case>{
             {1024, 768, 60000, 1},  // the current rate, within half a hertz
             {1024, 768, 70000, 3},  // 70.069 Hz is within 0.5 Hz of 70
             {1024, 768, 0, 2},      // rate unknown: the highest
             {1024, 768, 85000, 2},  // not offered: the highest
             {1920, 1080, 75000, 0}, // the only one of its size
             {1280, 1024, 60000, std::nullopt},
             {768, 1024, 60000, std::nullopt}, // width and height are not swapped
         }) {
        EXPECT_EQ(chooseMode(modes, c.width, c.height, c.currentRefresh), c.chosen)
            << c.width << "x" << c.height << " at " << c.currentRefresh;
    }
    EXPECT_EQ(chooseMode({}, 1024, 768, 60000), std::nullopt);

    // Modes listed once per depth: only those of the depth asked for count.
    const std::vector<OutputMode> byDepth = {{1024, 768, 75000, false, {}, 0, 32},
                                             {1024, 768, 60000, false, {}, 0, 16},
                                             {1024, 768, 75000, false, {}, 0, 8}};
    EXPECT_EQ(chooseMode(byDepth, 1024, 768, 75000, 16), std::optional<std::size_t>(1));
    EXPECT_EQ(chooseMode(byDepth, 1024, 768, 75000), std::optional<std::size_t>(0)) << "any depth";
    EXPECT_EQ(chooseMode(byDepth, 1024, 768, 75000, 24), std::nullopt);
}

TEST(AnySizeCatalogue, TheSizeInEffectFirstThenTheUsualSizesOnce) {
    const auto sizes = anySizeCatalogue(ScreenSize{1024, 768});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front(), (ScreenSize{1024, 768}));
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), ScreenSize{1024, 768}), 1);
    for (const ScreenSize usual : {ScreenSize{800, 600}, ScreenSize{1280, 1024},
                                   ScreenSize{1920, 1080}, ScreenSize{2560, 1600}})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), usual), sizes.end())
            << usual.width << "x" << usual.height;

    const auto odd = anySizeCatalogue(ScreenSize{1234, 567});
    EXPECT_EQ(odd.front(), (ScreenSize{1234, 567}));
    EXPECT_EQ(odd.size(), sizes.size() + 1);
    EXPECT_EQ(anySizeCatalogue(std::nullopt), anySizeCatalogue(ScreenSize{0, 0}));
    EXPECT_EQ(anySizeCatalogue(std::nullopt).front(), (ScreenSize{640, 480}));
}
