// The margins a tall phone's camera cut-out and rounded corners take: which rectangles they
// touch, and that only portrait screens of 9:18 and taller have them.

#include "engine/ui/PhoneMargins.h"

#include <gtest/gtest.h>

#include <string>

namespace Cordelo::Core::Ui {
namespace {

TEST(PhoneMargins, OnlyTallPortraitScreensHaveThem)
{
    EXPECT_TRUE(PhoneMarginsOf({1080.0f, 2400.0f}).has_value());
    EXPECT_TRUE(PhoneMarginsOf({1080.0f, 2160.0f}).has_value()) << "9:18";
    EXPECT_FALSE(PhoneMarginsOf({1080.0f, 1920.0f}).has_value()) << "9:16";
    EXPECT_FALSE(PhoneMarginsOf({2400.0f, 1080.0f}).has_value()) << "landscape";
    EXPECT_FALSE(PhoneMarginsOf({0.0f, 0.0f}).has_value());
}

struct Case {
    const char* name;
    PixelRect rect;
    bool hidden;
};

class PhoneMarginsCase : public ::testing::TestWithParam<Case> {};

// On 1080 x 2400: the cut-out spans x 360 to 720 and y 0 to 60; the corners round by 43.2.
TEST_P(PhoneMarginsCase, TouchesTheCutoutOrARoundedCorner)
{
    const Vec2 screen{1080.0f, 2400.0f};
    const auto margins = PhoneMarginsOf(screen);
    ASSERT_TRUE(margins.has_value());
    EXPECT_EQ(UnderPhoneMargins(GetParam().rect, *margins, screen), GetParam().hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, PhoneMarginsCase,
    ::testing::Values(Case{"UnderTheCutout", {500.0f, 20.0f, 80.0f, 80.0f}, true},
                      Case{"BelowTheCutout", {500.0f, 61.0f, 80.0f, 80.0f}, false},
                      Case{"BesideTheCutout", {200.0f, 10.0f, 100.0f, 40.0f}, false},
                      Case{"InTheTopLeftRounding", {2.0f, 2.0f, 100.0f, 100.0f}, true},
                      Case{"InsideTheTopLeftRounding", {20.0f, 20.0f, 100.0f, 100.0f}, false},
                      Case{"InTheBottomRightRounding", {978.0f, 2298.0f, 100.0f, 100.0f}, true},
                      Case{"AlongTheLeftEdgeBetweenTheCorners", {0.0f, 1000.0f, 100.0f, 100.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Cordelo::Core::Ui
