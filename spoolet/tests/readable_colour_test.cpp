// Contrast ratios and the text colour chosen for a background.
#include "spoolet/rules/readable_colour.h"

#include <gtest/gtest.h>

namespace vorlane::spoolet {
namespace {

TEST(ReadableColour, ContrastRatiosOfKnownPairs) {
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    EXPECT_NEAR(contrastRatio(black, white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(white, black), 21.0, 1e-9) << "the order does not matter";
    EXPECT_NEAR(contrastRatio(Rgb{48, 140, 198}, Rgb{48, 140, 198}), 1.0, 1e-9);
    // Light orange on the usual highlight blue: the pair that reads badly.
    EXPECT_NEAR(contrastRatio(Rgb{255, 224, 192}, Rgb{48, 140, 198}), 2.93, 0.01);
    EXPECT_NEAR(contrastRatio(Rgb{119, 119, 119}, white), 4.48, 0.01);
}

TEST(ReadableColour, ThePreferredColourStaysWhereItCanBeReadElseTheBetterOfBlackAndWhite) {
    const Rgb orange{255, 224, 192};
    const struct {
        Rgb background, expected;
    } cases[] = {
        {{0, 0, 128}, orange},        // navy: light orange reads well
        {{48, 140, 198}, {0, 0, 0}},  // highlight blue: black, not white (3.6)
        {{119, 119, 119}, {0, 0, 0}}, // mid grey: white misses 4.5 by a little, black reaches it
        {{255, 255, 255}, {0, 0, 0}}, // white
        {{220, 50, 50}, {255, 255, 255}}, // red: both reach 4.5, white more
    };
    for (const auto& c : cases) {
        const Rgb chosen = readableTextColour(c.background, orange);
        EXPECT_EQ(chosen, c.expected)
            << c.background.red << "," << c.background.green << "," << c.background.blue;
        EXPECT_GE(contrastRatio(chosen, c.background), textContrast);
    }
}

} // namespace
} // namespace vorlane::spoolet
