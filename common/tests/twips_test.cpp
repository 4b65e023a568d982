// Twips to pixels: 15 to one, rounded.
#include "common/twips.h"

#include <gtest/gtest.h>

using namespace vorlane;

TEST(Twips, ConvertAtFifteenToAPixel) {
    static_assert(twipsToPixels(1440) == 96);
    EXPECT_EQ(twipsToPixels(0), 0);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(twipsToPixels(-8), -1);
    EXPECT_EQ(twipsToPixels(10176), 678);
    EXPECT_EQ(twipsRect(270, 1050, 3735, 315), QRect(18, 70, 249, 21));
}
