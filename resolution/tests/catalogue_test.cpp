// The mode catalogue over a fake display: building, lookup by numbers and texts, apply.
#include "resolution/fakes/fake_display.h"
#include "resolution/rules/class_resolutions.h"

#include <gtest/gtest.h>

using namespace vorlane::resolution;
using vorlane::resolution::fakes::FakeDisplay;

namespace {

FakeDisplay displayOf(std::vector<DisplayMode> modes) {
    FakeDisplay display;
    display.modes = std::move(modes);
    return display;
}

} // namespace

TEST(Catalogue, EmptyDisplayFindsNothingAndTouchesNothing) {
    FakeDisplay display;
    Class_Resolutions catalogue(display);
    EXPECT_TRUE(catalogue.Resolutions().empty());
    EXPECT_EQ(catalogue.Resolution(1024, 768, 16), nullptr);
    EXPECT_FALSE(catalogue.Exists("1024", "768", "16"));
    EXPECT_FALSE(catalogue.SetResolution(1024, 768, 16));
    EXPECT_TRUE(display.changes.empty());
}

TEST(Catalogue, KeepsEveryListedModeInOrderFromTheFirst) {
    auto display = displayOf({{1280, 1024, 16}, {1024, 768, 16}, {1024, 768, 16}, {800, 600, 32}});
    Class_Resolutions catalogue(display);
    const auto& modes = catalogue.Resolutions();
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[0]->Width, 1280.0f);
    EXPECT_EQ(modes[0]->Height, 1024.0f);
    EXPECT_EQ(modes[3]->Bits, 32.0f);
    // The first listed mode (the monitor's preferred one on X) can be found.
    EXPECT_TRUE(catalogue.Exists(1280, 1024, 16));
}

TEST(Catalogue, FirstMatchWinsAndIsTheCatalogueOwnObject) {
    auto display = displayOf({{800, 600, 16}, {1024, 768, 16}, {1024, 768, 16}});
    Class_Resolutions catalogue(display);
    const auto found = catalogue.Resolution("1024", "768", "16");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, catalogue.Resolutions()[1]);
    found->Width = 640;
    EXPECT_EQ(catalogue.Resolutions()[1]->Width, 640.0f);
}

struct LookupCase {
    const char* name;
    LookupValue width, height, bits;
    bool found;
};

TEST(Catalogue, LookupComparesNumbersAndTextsNumerically) {
    auto display = displayOf({{1024, 768, 16}});
    Class_Resolutions catalogue(display);
    const LookupCase cases[] = {
        {"floats", 1024.0f, 768.0f, 16.0f, true},
        {"texts", "1024", "768", "16", true},
        {"blanks around a text", " 1024", "768 ", "16", true},
        {"a decimal text", "1024.0", "768", "16.00", true},
        {"32 bits where only 16 is offered", "1024", "768", "32", false},
        {"height differs", 1024, 600, 16, false},
        {"empty text", "", "768", "16", false},
        {"letters", "1024", "768", "seize", false},
        {"number then letters", "1024px", "768", "16", false},
        {"two numbers", "1024", "768", "16 32", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogue.Exists(c.width, c.height, c.bits), c.found) << c.name;
}

TEST(Catalogue, IsBuiltOnceAndNotRefreshed) {
    auto display = displayOf({{1024, 768, 16}});
    Class_Resolutions catalogue(display);
    EXPECT_FALSE(catalogue.Exists(1600, 1200, 16));
    display.modes.push_back({1600, 1200, 16});
    EXPECT_FALSE(catalogue.Exists(1600, 1200, 16));
    EXPECT_EQ(&catalogue.Resolutions(), &catalogue.Resolutions());
    EXPECT_EQ(display.enumerations, 1);

    Class_Resolutions fresh(display);
    EXPECT_TRUE(fresh.Exists(1600, 1200, 16));
}

TEST(Catalogue, ApplySendsTheFieldsRoundedHalvesToEven) {
    FakeDisplay display;
    Class_Resolution mode(display);
    const struct {
        float width, height, bits;
        DisplayMode sent;
    } cases[] = {
        {1024, 768, 16, {1024, 768, 16}},
        {1023.5f, 767.5f, 16.5f, {1024, 768, 16}},
        {1024.5f, 768.4f, 31.6f, {1024, 768, 32}},
    };
    for (const auto& c : cases) {
        mode.Width = c.width;
        mode.Height = c.height;
        mode.Bits = c.bits;
        mode.Apply();
        EXPECT_EQ(display.changes.back(), c.sent) << c.width << " x " << c.height;
    }
}

TEST(Catalogue, RefusedChangeIsSilentButRemembered) {
    auto display = displayOf({{1024, 768, 16}});
    display.refuseAll = true;
    Class_Resolutions catalogue(display);
    EXPECT_TRUE(catalogue.SetResolution("1024", "768", "16"));
    ASSERT_EQ(display.changes.size(), 1u);
    EXPECT_EQ(display.lastChange(), ChangeOutcome::Refused);
    EXPECT_EQ(display.size, (ScreenSize{1280, 1024}));
}
