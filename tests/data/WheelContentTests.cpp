// The daily wheel's file: the shipped one reads and pays what the closing notes say, and a broken
// one is refused whole with the file and the fault named.

#include "data/WheelContent.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <string>

using namespace Cordelo;
using Game::Common::ReadWheelContent;
using Game::Common::RewardPayout;
using Game::Common::WheelContent;

namespace {

/// A valid file whose first segment's text (or the step list; empty leaves the key out) a case
/// replaces.
std::string WheelFile(const std::string& firstItem, const std::string& steps = "[10, 20]")
{
    // The caller's segment goes in first and is pasted without a check, so a fault in it is
    // reported under items[0].
    std::string items = firstItem;
    // Starting at 1 adds seven plain segments to the caller's one, which makes the eight the
    // reader demands. Each weighs 1, so the total weight is the first segment's weight plus 7.
    for (int index = 1; index < 8; ++index) {
        items += R"(, {"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5, "data": "5"}]})";
    }
    // The steps are pasted as raw JSON, so a case can pass a list with a wrong value or a wrong
    // type in it. "[]" still writes the key, with an empty list, and that is a different fault
    // from the missing key that empty text gives.
    return R"({"items": [)" + items + "]" + (steps.empty() ? "" : R"(, "coinRewards": )" + steps) + "}";
}

// The same segment as the seven fillers, for cases where the step list alone is at fault.
const std::string GoodItem = R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5, "data": "5"}]})";

TEST(WheelContent, TheShippedWheelHasEightSegmentsAndSevenStepsAndItsExpectedCoins)
{
    // Made before the load, so that a line logged by the load would be caught and fail the check
    // for an empty log.
    Core::ScopedLogCapture log;
    const std::optional<WheelContent> content = Game::Common::LoadWheelContent();
    // Stops the test on failure, because the checks below read through the optional.
    ASSERT_TRUE(content);
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(content->items.size(), 8u);
    EXPECT_EQ(content->coinRewards, (std::vector<std::int32_t>{10, 15, 20, 25, 30, 40, 60}));
    // Adds up the share of every segment. A share is the segment's weight over the total weight,
    // so the sum must come to 1 whatever the weights in the file are; the small tolerance is for
    // rounding in the eight divisions.
    double chances = 0.0;
    int jackpots = 0;
    for (std::size_t index = 0; index < content->items.size(); ++index) {
        chances += content->Chance(index);
        jackpots += content->items[index].jackpot ? 1 : 0;
    }
    EXPECT_NEAR(chances, 1.0, 1e-9);
    // Exactly one segment may carry the jackpot mark. The terms of the expected value below are
    // 2.6 + 4 + 5 + 5 + 9 = 25.6 coins a spin, so a change to a weight or a prize in the shipped
    // file has to be matched here.
    EXPECT_EQ(jackpots, 1);
    // 10 x 26% + 20 x 20% + 50 x 10% + 100 x 5% + 300 x 3%.
    EXPECT_NEAR(content->ExpectedPrizeCoins(), 25.6, 1e-9);
}

TEST(WheelContent, ABoosterIsNamedInAnyCase)
{
    const auto result = ReadWheelContent(
        "DailyWheel", WheelFile(R"({"weight": 2, "sprite": "UI/Booster/Bomb", "payouts": [{"type": 2, "subtype": "ColorBomb", "quantity": 3, "data": "x3"}]})"));
    // The reader's own error is printed on failure, and the test stops before it touches a value
    // that is not there.
    ASSERT_TRUE(result) << result.error;
    // Compares the payout as a whole: type, subtype, quantity and text. The subtype comes back
    // with the capitals the file used, so code that looks up the booster later must not count on
    // lower case.
    EXPECT_EQ(result.value->items[0].payouts[0], (RewardPayout{RewardPayout::Item, "ColorBomb", 3.0, "x3"}));
    // The weight is 2 and the seven fillers add 7, so the chance is 2 / (2 + 7).
    EXPECT_NEAR(result.value->Chance(0), 2.0 / 9.0, 1e-12);
}

TEST(WheelContent, AWholeNumberMayBeWrittenWithAPoint)
{
    // 20.0 and 10.0 pass because their value is whole, while the refusal cases below turn down 0.5
    // lives and a type of 1.5. The weight is under no such rule, so 0.5 is fine there. A daily
    // step may also be 0, though a payout's quantity starts at 1.
    const auto result = ReadWheelContent(
        "DailyWheel", WheelFile(R"({"weight": 0.5, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 20.0}]})", "[10.0, 0]"));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value->items[0].payouts[0].quantity, 20.0);
    EXPECT_EQ(result.value->items[0].payouts[0].data, "") << "a payout's text is optional";
    // The steps end up as whole 32-bit numbers even when the file wrote 10.0.
    EXPECT_EQ(result.value->coinRewards, (std::vector<std::int32_t>{10, 0}));
}

// One refused file for the parameterised test below: the text to read and the complete message it
// must give.
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters and digits.
    const char* name;
    std::string text;
    // Compared in full, so rewording a message in the reader means changing it here too.
    const char* error;
};

// Holds no state of its own; it exists to hand one BrokenCase to each run of the test.
class WheelContentRefusal : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(WheelContentRefusal, NamesTheFileAndTheFault)
{
    const BrokenCase& entry = GetParam();
    // The name passed here is the one that opens every expected error.
    const auto result = ReadWheelContent("DailyWheel", entry.text);
    EXPECT_FALSE(result);
    // The exact match pins the path to the faulty value, the permitted range and the value found,
    // not just the fact of a refusal.
    EXPECT_EQ(result.error, entry.error);
}

// Each entry breaks one thing in an otherwise good file, so the expected message does not depend
// on which check the reader makes first. Positions count from 1 in the JSON error and from 0 in
// the paths: the first text has 13 characters, so its end is met at column 14, while the second
// step is coinRewards[1]. The function at the end turns each entry's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Files, WheelContentRefusal,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"items\": [1,", "DailyWheel: not valid JSON at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenCase{"SevenSegments", R"({"items": [], "coinRewards": [1]})",
                   "DailyWheel: items: must list exactly 8 segments, one for each of the wheel's, not 0"},
        BrokenCase{"ZeroWeight", WheelFile(R"({"weight": 0, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].weight: must be a number above 0, not 0"},
        BrokenCase{"UnknownType", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 4, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].payouts[0].type: must be 1 (currency), 2 (item) or 3 (resource), not 4"},
        BrokenCase{"UnknownBooster", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 2, "subtype": "hammer", "quantity": 1}]})"),
                   "DailyWheel: items[0].payouts[0].subtype: \"hammer\" names no booster"},
        BrokenCase{"GemsAsCurrency", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "gems", "quantity": 1}]})"),
                   "DailyWheel: items[0].payouts[0].subtype: a currency payout pays \"coins\", not \"gems\""},
        BrokenCase{"HalfALife", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 3, "subtype": "lives", "quantity": 0.5}]})"),
                   "DailyWheel: items[0].payouts[0].quantity: must be a whole number from 1 to 100000, not 0.5"},
        BrokenCase{"NoPayout", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": []})"),
                   "DailyWheel: items[0].payouts: must list at least one payout"},
        BrokenCase{"NoSteps", WheelFile(GoodItem, "[]"), "DailyWheel: coinRewards: must list from 1 to 7 daily steps"},
        BrokenCase{"NegativeStep", WheelFile(GoodItem, "[10, -5]"),
                   "DailyWheel: coinRewards[1]: must be a whole number of coins from 0 to 100000, not -5"},
        // A wrong type is worded as in every data file.
        BrokenCase{"NotAnObject", "[1, 2]", "DailyWheel: the file must hold an object, not an array"},
        BrokenCase{"ItemsNotAList", R"({"items": {}, "coinRewards": [1]})", "DailyWheel: items: expected an array, got an object"},
        BrokenCase{"SegmentNotAnObject", WheelFile("7"), "DailyWheel: items[0]: expected an object, got an integer"},
        BrokenCase{"WeightAsText", WheelFile(R"({"weight": "1", "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].weight: expected a number, got a string"},
        BrokenCase{"JackpotAsText", WheelFile(R"({"weight": 1, "jackpot": "yes", "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].jackpot: expected true or false, got a string"},
        BrokenCase{"TypeAsFraction", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1.5, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].payouts[0].type: expected an integer, got a number with a fraction"},
        BrokenCase{"DataAsNumber", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5, "data": 5}]})"),
                   "DailyWheel: items[0].payouts[0].data: expected a string, got an integer"},
        BrokenCase{"StepAsText", WheelFile(GoodItem, R"([10, "20"])"), "DailyWheel: coinRewards[1]: expected a number, got a string"},
        // A key the wheel needs, missing, is named.
        BrokenCase{"NoItems", R"({"coinRewards": [1]})", "DailyWheel: missing \"items\""},
        BrokenCase{"NoStepList", WheelFile(GoodItem, ""), "DailyWheel: missing \"coinRewards\""},
        BrokenCase{"NoSprite", WheelFile(R"({"weight": 1, "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0]: missing \"sprite\""},
        BrokenCase{"NoQuantity", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins"}]})"),
                   "DailyWheel: items[0].payouts[0]: missing \"quantity\""},
        // Out of range.
        BrokenCase{"TypeNought", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 0, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].payouts[0].type: must be 1 (currency), 2 (item) or 3 (resource), not 0"},
        BrokenCase{"TooManyCoins", WheelFile(R"({"weight": 1, "sprite": "UI/Coin", "payouts": [{"type": 1, "subtype": "coins", "quantity": 100001}]})"),
                   "DailyWheel: items[0].payouts[0].quantity: must be a whole number from 1 to 100000, not 100001"},
        BrokenCase{"EmptySprite", WheelFile(R"({"weight": 1, "sprite": "", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"),
                   "DailyWheel: items[0].sprite: must name a picture, not \"\""},
        BrokenCase{"StepTooRich", WheelFile(GoodItem, "[10, 100001]"),
                   "DailyWheel: coinRewards[1]: must be a whole number of coins from 0 to 100000, not 100001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WheelContent, ACorruptResourceIsLoggedInOneLineAndGivesNoWheel)
{
    // Eight steps, one more than the limit of 7; the segments are all good. The overlay stands in
    // for a resource of that name, so no file has to be written.
    Core::Resources::SetOverlay("Wheels/Broken", WheelFile(GoodItem, "[10, 20, 30, 40, 50, 60, 70, 80]"));
    // Well-formed in every field, but its sprite names a picture that does not exist.
    Core::Resources::SetOverlay("Wheels/NoPicture", WheelFile(R"({"weight": 1, "sprite": "UI/NoSuchPicture", "payouts": [{"type": 1, "subtype": "coins", "quantity": 5}]})"));
    {
        // Each load has a capture in a scope of its own, so the lines of the first cannot count
        // towards the second.
        Core::ScopedLogCapture log;
        EXPECT_FALSE(Game::Common::LoadWheelContent("Wheels/Broken"));
        // Must hold before the first line is read by index.
        ASSERT_EQ(log.Lines().size(), 1u);
        // The message opens with the resource's path and closes with what the fault means for the
        // game.
        EXPECT_EQ(log.Lines()[0].text, "Wheels/Broken: coinRewards: must list from 1 to 7 daily steps; the map offers no wheel");
    }
    {
        Core::ScopedLogCapture log;
        EXPECT_FALSE(Game::Common::LoadWheelContent("Wheels/NoPicture"));
        // Looks for the message among the lines and sets no limit on their number, unlike the
        // check above.
        EXPECT_TRUE(log.Contains("Wheels/NoPicture: items[0].sprite: no picture \"UI/NoSuchPicture\""));
    }
    // Overlays are shared by the whole process, so they are dropped here to keep them from later
    // tests.
    Core::Resources::ClearOverlays();
}

} // namespace
