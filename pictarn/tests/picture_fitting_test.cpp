// The fitting rule: natural size when smaller, else the whole picture scaled down and centred.
#include "pictarn/rules/picture_fitting.h"

#include <gtest/gtest.h>
#include <limits>

using vorlane::pictarn::fitPicture;

namespace {

struct FitCase {
    double pw, ph;
    double x, y, w, h;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.pw << "x" << c.ph;
}

std::string caseName(const ::testing::TestParamInfo<FitCase>& info) {
    return std::to_string(int(info.param.pw)) + "x" + std::to_string(int(info.param.ph));
}

class FitInTheArea : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInTheArea, LandsWhereTheRuleSays) {
    const FitCase& c = GetParam();
    const auto r = fitPicture(12000, 10000, c.pw, c.ph, true);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x, c.x, 0.01);
    EXPECT_NEAR(r->y, c.y, 0.01);
    EXPECT_NEAR(r->width, c.w, 0.01);
    EXPECT_NEAR(r->height, c.h, 0.01);
    // Whole: never beyond the area in either direction.
    EXPECT_GE(r->x, 0);
    EXPECT_GE(r->y, 0);
    EXPECT_LE(r->x + r->width, 12000 + 1e-6);
    EXPECT_LE(r->y + r->height, 10000 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Area12000x10000, FitInTheArea,
    ::testing::Values(FitCase{6000, 4000, 3000, 3000, 6000, 4000},  // fits
                      FitCase{11000, 9000, 500, 500, 11000, 9000},  // fits
                      FitCase{12000, 8000, 0, 1000, 12000, 8000},   // width equal: scale 1
                      FitCase{24000, 12000, 0, 2000, 12000, 6000},  // wide, scale 2
                      FitCase{8000, 16000, 3500, 0, 5000, 10000},   // tall, scale 1.6
                      FitCase{20000, 20000, 1000, 0, 10000, 10000}, // square
                      FitCase{11000, 10000, 500, 0, 11000, 10000},  // height equal: not cut
                      FitCase{16000, 9000, 0, 1625, 12000, 6750},   // 16:9 in a 6:5 area
                      FitCase{1, 1, 5999.5, 4999.5, 1, 1}),
    caseName);

TEST(FitPicture, LandscapeInAWiderAreaIsShownWhole) {
    // A 4:3 photo on a 16:9 screen: fitted to the height, bars left and right.
    const auto r = fitPicture(1600, 900, 4000, 3000, true);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->height, 900);
    EXPECT_DOUBLE_EQ(r->width, 1200);
    EXPECT_DOUBLE_EQ(r->x, 200);
    EXPECT_DOUBLE_EQ(r->y, 0);
}

TEST(FitPicture, WithoutCentringTheCornerIsTheOrigin) {
    const auto small = fitPicture(12000, 10000, 6000, 4000, false);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->x, 0);
    EXPECT_EQ(small->y, 0);
    EXPECT_EQ(small->width, 6000);
    EXPECT_EQ(small->height, 4000);

    const auto large = fitPicture(12000, 10000, 24000, 12000, false);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->x, 0);
    EXPECT_EQ(large->y, 0);
    EXPECT_EQ(large->width, 12000);
    EXPECT_EQ(large->height, 6000);
}

TEST(FitPicture, DegenerateSizesGiveNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double sizes[][4] = {{0, 10000, 100, 100},     {12000, 0, 100, 100},
                               {-5, 10, 100, 100},       {12000, 10000, 0, 100},
                               {12000, 10000, 100, 0},   {inf, 10000, 100, 100},
                               {12000, 10000, nan, 100}, {12000, 10000, 100, inf}};
    for (const auto& s : sizes)
        EXPECT_FALSE(fitPicture(s[0], s[1], s[2], s[3], true))
            << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
}

} // namespace
