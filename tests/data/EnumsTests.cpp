// Member names and values of the vocabulary, as data files and logs spell them.

#include "data/Enums.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Cordelo::Game::Common {
namespace {

// Every table names each member once, with unique values, and names read back to the value.
template <typename E>
void ExpectConsistentTable(std::size_t expectedCount) {
    // The template runs for many enums, so the trace names the one that failed.
    SCOPED_TRACE(std::string(EnumInfo<E>::name));
    const auto& members = EnumInfo<E>::members;
    // The count is passed in by hand, so a member added to or dropped from the table fails until
    // the test is changed too.
    EXPECT_EQ(members.size(), expectedCount);
    // Sets swallow duplicates: a name or value used twice leaves the set smaller than the table,
    // which the last two checks catch.
    std::set<std::string_view> names;
    std::set<std::int32_t> values;
    for (const auto& member : members) {
        names.insert(member.name);
        values.insert(static_cast<std::int32_t>(member.value));
        // Both directions are tested, since a member could be found by its name and still be
        // written under another one.
        EXPECT_EQ(FindMember<E>(member.name), member.value);
        EXPECT_EQ(ToString(member.value), member.name);
    }
    EXPECT_EQ(names.size(), members.size());
    EXPECT_EQ(values.size(), members.size());
}

TEST(Enums, EveryTableIsCompleteAndConsistent) {
    ExpectConsistentTable<CandyColor>(6);
    // One member for each of the six colours, plus RandomCandy.
    ExpectConsistentTable<CandyType>(7);
    // Three kinds in six colours make 18 members, and ColorBomb is the nineteenth.
    ExpectConsistentTable<SpecialCandyType>(19);
    ExpectConsistentTable<SpecialBlockType>(14);
    ExpectConsistentTable<ElementType>(6);
    ExpectConsistentTable<CollectableType>(5);
    ExpectConsistentTable<PropertyType>(5);
    ExpectConsistentTable<BoosterType>(7);
    ExpectConsistentTable<LimitType>(2);
    ExpectConsistentTable<MatchType>(4);
    ExpectConsistentTable<AwardedSpecialCandyType>(2);
    ExpectConsistentTable<TileScoreType>(6);
    ExpectConsistentTable<StripeDirection>(2);
    ExpectConsistentTable<TutorialStepTrigger>(5);
    ExpectConsistentTable<TutorialMaskType>(3);
    ExpectConsistentTable<UI::ComplimentType>(3);
}

TEST(Enums, ValuesThatFilesAndStoredKeysDependOn) {
    // These values are bits that can be combined, so they double from one member to the next
    // instead of counting up.
    EXPECT_EQ(static_cast<int>(PropertyType::Countdown10), 4);
    EXPECT_EQ(static_cast<int>(PropertyType::Countdown15), 8);
    EXPECT_EQ(static_cast<int>(SpecialBlockType::Lock), 13);
    EXPECT_EQ(static_cast<int>(SpecialBlockType::Cupcake1), 8);
    EXPECT_EQ(static_cast<int>(BoosterType::ColorBomb), 3);
    // The six colours take 0 to 5, which puts RandomCandy right behind them.
    EXPECT_EQ(static_cast<int>(CandyType::RandomCandy), 6);
    // Placed behind the 18 coloured candies, which take 0 to 17. A member inserted before it would
    // shift this number and break the stored values.
    EXPECT_EQ(static_cast<int>(SpecialCandyType::ColorBomb), 18);
    EXPECT_EQ(static_cast<int>(ElementType::Ice2), 5);
}

TEST(Enums, TextFormsOfUnionsAndStrayValues) {
    // 3 is 1 + 2, so the names of both bits are written, lowest first and joined by a comma
    // without a space.
    EXPECT_EQ(ToString(static_cast<PropertyType>(3)), "BonusTime,Countdown5");
    // No member has this bit, so the plain number is written. A value outside an enum without
    // bits, such as colour 9 below, is treated the same way.
    EXPECT_EQ(ToString(static_cast<PropertyType>(16)), "16");
    EXPECT_EQ(ToString(static_cast<CandyColor>(9)), "9");
    EXPECT_EQ(ToString(UI::ComplimentType::Yummy), "Yummy");
    // 15 is 1 + 2 + 4 + 8, every property at once, and therefore valid although no member has that
    // value.
    EXPECT_TRUE(IsValidValue<PropertyType>(15));
    EXPECT_FALSE(IsValidValue<PropertyType>(-1));
    EXPECT_FALSE(IsValidValue<CandyColor>(6)) << "colours are not bits, so 2|4 is no colour";
}

TEST(Enums, SplitsSpecialCandiesIntoKindAndColour) {
    // The striped rows take blue and yellow, the two ends of each run of colours, so a split that
    // is off by one would give a wrong kind or colour.
    const struct {
        SpecialCandyType type;
        SpecialCandyKind kind;
        CandyColor color;
        std::optional<StripeDirection> stripes;
    } cases[] = {
        {SpecialCandyType::BlueCandyHorizontalStriped, SpecialCandyKind::HorizontalStriped, CandyColor::Blue, StripeDirection::Horizontal},
        {SpecialCandyType::YellowCandyHorizontalStriped, SpecialCandyKind::HorizontalStriped, CandyColor::Yellow, StripeDirection::Horizontal},
        {SpecialCandyType::BlueCandyVerticalStriped, SpecialCandyKind::VerticalStriped, CandyColor::Blue, StripeDirection::Vertical},
        {SpecialCandyType::YellowCandyVerticalStriped, SpecialCandyKind::VerticalStriped, CandyColor::Yellow, StripeDirection::Vertical},
        {SpecialCandyType::BlueCandyWrapped, SpecialCandyKind::Wrapped, CandyColor::Blue, std::nullopt},
        {SpecialCandyType::GreenCandyWrapped, SpecialCandyKind::Wrapped, CandyColor::Green, std::nullopt},
        {SpecialCandyType::YellowCandyWrapped, SpecialCandyKind::Wrapped, CandyColor::Yellow, std::nullopt},
        {SpecialCandyType::ColorBomb, SpecialCandyKind::ColorBomb, CandyColor::Blue, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        // ColorOf() gives Blue for the colour bomb as well, so the kind, not the colour, tells it
        // from a blue candy.
        EXPECT_EQ(KindOf(c.type), c.kind);
        EXPECT_EQ(ColorOf(c.type), c.color);
        // Wrapped candies and the colour bomb have no stripes, which is an empty optional and not
        // a default direction.
        EXPECT_EQ(StripeDirectionOf(c.type), c.stripes);
    }
    EXPECT_EQ(ColorOf(CandyType::PurpleCandy), CandyColor::Purple);
    // A random candy has no colour until one is drawn, so the result is empty.
    EXPECT_EQ(ColorOf(CandyType::RandomCandy), std::nullopt);
}

} // namespace
} // namespace Cordelo::Game::Common
