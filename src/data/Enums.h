#pragma once
// The game's vocabulary: every enumeration, stored as a 32-bit signed integer, each with a
// reflection table of its members so that data files can name members and logs can print them.
//
// Sections: enumerations; reflection tables; name/value helpers; special-candy helpers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

/// Colour of a candy, striped candy or wrapped candy. Its member count (6) splits a
/// SpecialCandyType into kind and colour.
enum class CandyColor : std::int32_t { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };

/// Content of a plain candy cell; 0 to 5 are the CandyColor of the same value.
enum class CandyType : std::int32_t {
    BlueCandy = 0, GreenCandy = 1, OrangeCandy = 2, PurpleCandy = 3, RedCandy = 4, YellowCandy = 5,
    RandomCandy = 6
};

/// Content of a special candy cell: colour is value % 6, kind is value / 6.
enum class SpecialCandyType : std::int32_t {
    BlueCandyHorizontalStriped = 0, GreenCandyHorizontalStriped = 1, OrangeCandyHorizontalStriped = 2,
    PurpleCandyHorizontalStriped = 3, RedCandyHorizontalStriped = 4, YellowCandyHorizontalStriped = 5,
    BlueCandyVerticalStriped = 6, GreenCandyVerticalStriped = 7, OrangeCandyVerticalStriped = 8,
    PurpleCandyVerticalStriped = 9, RedCandyVerticalStriped = 10, YellowCandyVerticalStriped = 11,
    BlueCandyWrapped = 12, GreenCandyWrapped = 13, OrangeCandyWrapped = 14,
    PurpleCandyWrapped = 15, RedCandyWrapped = 16, YellowCandyWrapped = 17,
    ColorBomb = 18
};

/// Kind of blocker; the digit of a marshmallow or cupcake is the hits it still takes.
enum class SpecialBlockType : std::int32_t {
    Marshmallow1 = 0, Marshmallow2 = 1, Marshmallow3 = 2, Marshmallow4 = 3, Marshmallow5 = 4,
    Chocolate = 5, Unbreakable = 6, Licorice = 7,
    Cupcake1 = 8, Cupcake2 = 9, Cupcake3 = 10, Cupcake4 = 11, Cupcake5 = 12,
    Lock = 13
};

/// Layer lying in a cell under (ice: over) the tile; None is no layer.
enum class ElementType : std::int32_t { None = 0, Honey = 1, Ice = 2, Syrup1 = 3, Syrup2 = 4, Ice2 = 5 };

/// Kind of collectable: four fruits brought to the bottom, and the key that opens a lock.
enum class CollectableType : std::int32_t { Cherry = 0, Watermelon = 1, Apple = 2, Strawberry = 3, Key = 4 };

/// Extra behaviour of a plain candy. Each value is also the index of its property pool; a candy
/// carries at most one.
enum class PropertyType : std::int32_t { None = 0, BonusTime = 1, Countdown5 = 2, Countdown10 = 4, Countdown15 = 8 };

/// Booster kinds: the first four are used in a level, the last three are armed before it.
enum class BoosterType : std::int32_t {
    Lollipop = 0, Bomb = 1, Switch = 2, ColorBomb = 3, ExtraMoves = 4, ComboClear = 5, SweetStart = 6
};

/// Whether a level's limit counts moves or seconds.
enum class LimitType : std::int32_t { Moves = 0, Time = 1 };

/// Shape of a detected match.
enum class MatchType : std::int32_t { Horizontal = 0, Vertical = 1, TShaped = 2, LShaped = 3 };

/// Special candy made from the limit left over when a level is won.
enum class AwardedSpecialCandyType : std::int32_t { Striped = 0, Wrapped = 1 };

/// Score class of a destroyed tile in the configuration's score overrides.
enum class TileScoreType : std::int32_t {
    NormalCandy = 0, StripedCandy = 1, WrappedCandy = 2, ColorBomb = 3, SpecialBlock = 4, Collectable = 5
};

/// Direction of a striped candy's stripes: horizontal clears its row, vertical its column.
enum class StripeDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

/// What ends a tutorial step: the continue button, the shown swap (a match or a combo), pressing
/// the shown booster button, or using the armed booster on the shown cells.
enum class TutorialStepTrigger : std::int32_t { Tap = 0, Match = 1, Combo = 2, BoosterSelect = 3, BoosterUse = 4 };

/// Which board cells a tutorial step reveals through its dark layer.
enum class TutorialMaskType : std::int32_t { None = 0, All = 1, Custom = 2 };

} // namespace Cordelo::Game::Common

namespace Cordelo::Game::UI {

/// The praise shown for long cascades.
enum class ComplimentType : std::int32_t { Good = 0, Super = 1, Yummy = 2 };

} // namespace Cordelo::Game::UI

namespace Cordelo::Game::Common {

// ---------------------------------------------------------------------------------------------
// Reflection tables
// ---------------------------------------------------------------------------------------------

/// One member of an enumeration: its name as data files spell it, and its value.
template <typename E>
struct EnumMember {
    std::string_view name;
    E value;
};

/// Specialised for every enumeration of the game: `name` (the type's name for messages),
/// `members` (every member in declaration order) and `isFlags` (members are bits that a data
/// file may combine, "A,B", into one value).
template <typename E>
struct EnumInfo;

/// True for the enumerations that have a reflection table.
template <typename E>
concept ReflectedEnum = requires {
    EnumInfo<E>::name;
    EnumInfo<E>::members;
    EnumInfo<E>::isFlags;
};

#define JELLOMIX_ENUM_INFO(Type, TypeName, Flags, ...)                                              \
    template <>                                                                                    \
    struct EnumInfo<Type> {                                                                        \
        using M = EnumMember<Type>;                                                                \
        static constexpr std::string_view name = TypeName;                                         \
        static constexpr bool isFlags = Flags;                                                     \
        static constexpr auto members = std::to_array<M>({__VA_ARGS__});                           \
    }

JELLOMIX_ENUM_INFO(CandyColor, "CandyColor", false,
    {"Blue", CandyColor::Blue}, {"Green", CandyColor::Green}, {"Orange", CandyColor::Orange},
    {"Purple", CandyColor::Purple}, {"Red", CandyColor::Red}, {"Yellow", CandyColor::Yellow});

JELLOMIX_ENUM_INFO(CandyType, "CandyType", false,
    {"BlueCandy", CandyType::BlueCandy}, {"GreenCandy", CandyType::GreenCandy},
    {"OrangeCandy", CandyType::OrangeCandy}, {"PurpleCandy", CandyType::PurpleCandy},
    {"RedCandy", CandyType::RedCandy}, {"YellowCandy", CandyType::YellowCandy},
    {"RandomCandy", CandyType::RandomCandy});

JELLOMIX_ENUM_INFO(SpecialCandyType, "SpecialCandyType", false,
    {"BlueCandyHorizontalStriped", SpecialCandyType::BlueCandyHorizontalStriped},
    {"GreenCandyHorizontalStriped", SpecialCandyType::GreenCandyHorizontalStriped},
    {"OrangeCandyHorizontalStriped", SpecialCandyType::OrangeCandyHorizontalStriped},
    {"PurpleCandyHorizontalStriped", SpecialCandyType::PurpleCandyHorizontalStriped},
    {"RedCandyHorizontalStriped", SpecialCandyType::RedCandyHorizontalStriped},
    {"YellowCandyHorizontalStriped", SpecialCandyType::YellowCandyHorizontalStriped},
    {"BlueCandyVerticalStriped", SpecialCandyType::BlueCandyVerticalStriped},
    {"GreenCandyVerticalStriped", SpecialCandyType::GreenCandyVerticalStriped},
    {"OrangeCandyVerticalStriped", SpecialCandyType::OrangeCandyVerticalStriped},
    {"PurpleCandyVerticalStriped", SpecialCandyType::PurpleCandyVerticalStriped},
    {"RedCandyVerticalStriped", SpecialCandyType::RedCandyVerticalStriped},
    {"YellowCandyVerticalStriped", SpecialCandyType::YellowCandyVerticalStriped},
    {"BlueCandyWrapped", SpecialCandyType::BlueCandyWrapped},
    {"GreenCandyWrapped", SpecialCandyType::GreenCandyWrapped},
    {"OrangeCandyWrapped", SpecialCandyType::OrangeCandyWrapped},
    {"PurpleCandyWrapped", SpecialCandyType::PurpleCandyWrapped},
    {"RedCandyWrapped", SpecialCandyType::RedCandyWrapped},
    {"YellowCandyWrapped", SpecialCandyType::YellowCandyWrapped},
    {"ColorBomb", SpecialCandyType::ColorBomb});

JELLOMIX_ENUM_INFO(SpecialBlockType, "SpecialBlockType", false,
    {"Marshmallow1", SpecialBlockType::Marshmallow1}, {"Marshmallow2", SpecialBlockType::Marshmallow2},
    {"Marshmallow3", SpecialBlockType::Marshmallow3}, {"Marshmallow4", SpecialBlockType::Marshmallow4},
    {"Marshmallow5", SpecialBlockType::Marshmallow5}, {"Chocolate", SpecialBlockType::Chocolate},
    {"Unbreakable", SpecialBlockType::Unbreakable}, {"Licorice", SpecialBlockType::Licorice},
    {"Cupcake1", SpecialBlockType::Cupcake1}, {"Cupcake2", SpecialBlockType::Cupcake2},
    {"Cupcake3", SpecialBlockType::Cupcake3}, {"Cupcake4", SpecialBlockType::Cupcake4},
    {"Cupcake5", SpecialBlockType::Cupcake5}, {"Lock", SpecialBlockType::Lock});

JELLOMIX_ENUM_INFO(ElementType, "ElementType", false,
    {"None", ElementType::None}, {"Honey", ElementType::Honey}, {"Ice", ElementType::Ice},
    {"Syrup1", ElementType::Syrup1}, {"Syrup2", ElementType::Syrup2}, {"Ice2", ElementType::Ice2});

JELLOMIX_ENUM_INFO(CollectableType, "CollectableType", false,
    {"Cherry", CollectableType::Cherry}, {"Watermelon", CollectableType::Watermelon},
    {"Apple", CollectableType::Apple}, {"Strawberry", CollectableType::Strawberry},
    {"Key", CollectableType::Key});

// The one enumeration whose values are bits; the format lets a file combine them, even though
// the board gives a candy one property.
JELLOMIX_ENUM_INFO(PropertyType, "PropertyType", true,
    {"None", PropertyType::None}, {"BonusTime", PropertyType::BonusTime},
    {"Countdown5", PropertyType::Countdown5}, {"Countdown10", PropertyType::Countdown10},
    {"Countdown15", PropertyType::Countdown15});

JELLOMIX_ENUM_INFO(BoosterType, "BoosterType", false,
    {"Lollipop", BoosterType::Lollipop}, {"Bomb", BoosterType::Bomb}, {"Switch", BoosterType::Switch},
    {"ColorBomb", BoosterType::ColorBomb}, {"ExtraMoves", BoosterType::ExtraMoves},
    {"ComboClear", BoosterType::ComboClear}, {"SweetStart", BoosterType::SweetStart});

JELLOMIX_ENUM_INFO(LimitType, "LimitType", false, {"Moves", LimitType::Moves}, {"Time", LimitType::Time});

JELLOMIX_ENUM_INFO(MatchType, "MatchType", false,
    {"Horizontal", MatchType::Horizontal}, {"Vertical", MatchType::Vertical},
    {"TShaped", MatchType::TShaped}, {"LShaped", MatchType::LShaped});

JELLOMIX_ENUM_INFO(AwardedSpecialCandyType, "AwardedSpecialCandyType", false,
    {"Striped", AwardedSpecialCandyType::Striped}, {"Wrapped", AwardedSpecialCandyType::Wrapped});

JELLOMIX_ENUM_INFO(TileScoreType, "TileScoreType", false,
    {"NormalCandy", TileScoreType::NormalCandy}, {"StripedCandy", TileScoreType::StripedCandy},
    {"WrappedCandy", TileScoreType::WrappedCandy}, {"ColorBomb", TileScoreType::ColorBomb},
    {"SpecialBlock", TileScoreType::SpecialBlock}, {"Collectable", TileScoreType::Collectable});

JELLOMIX_ENUM_INFO(StripeDirection, "StripeDirection", false,
    {"Horizontal", StripeDirection::Horizontal}, {"Vertical", StripeDirection::Vertical});

JELLOMIX_ENUM_INFO(TutorialStepTrigger, "TutorialStepTrigger", false,
    {"Tap", TutorialStepTrigger::Tap}, {"Match", TutorialStepTrigger::Match}, {"Combo", TutorialStepTrigger::Combo},
    {"BoosterSelect", TutorialStepTrigger::BoosterSelect}, {"BoosterUse", TutorialStepTrigger::BoosterUse});

JELLOMIX_ENUM_INFO(TutorialMaskType, "TutorialMaskType", false,
    {"None", TutorialMaskType::None}, {"All", TutorialMaskType::All}, {"Custom", TutorialMaskType::Custom});

JELLOMIX_ENUM_INFO(UI::ComplimentType, "ComplimentType", false,
    {"Good", UI::ComplimentType::Good}, {"Super", UI::ComplimentType::Super},
    {"Yummy", UI::ComplimentType::Yummy});

#undef JELLOMIX_ENUM_INFO

// ---------------------------------------------------------------------------------------------
// Name/value helpers
// ---------------------------------------------------------------------------------------------

/// The member with exactly this name (case-sensitive), if any.
template <ReflectedEnum E>
constexpr std::optional<E> FindMember(std::string_view name) {
    for (const auto& member : EnumInfo<E>::members) {
        if (member.name == name) {
            return member.value;
        }
    }
    return std::nullopt;
}

/// The name of the member with this value, or empty when no member has it.
template <ReflectedEnum E>
constexpr std::string_view MemberName(E value) {
    for (const auto& member : EnumInfo<E>::members) {
        if (member.value == value) {
            return member.name;
        }
    }
    return {};
}

/// True when the raw number is the value of a member.
template <ReflectedEnum E>
constexpr bool IsMemberValue(std::int32_t raw) {
    for (const auto& member : EnumInfo<E>::members) {
        if (static_cast<std::int32_t>(member.value) == raw) {
            return true;
        }
    }
    return false;
}

/// True when the raw number is a member value or, for a flags enumeration, a union of them.
template <ReflectedEnum E>
constexpr bool IsValidValue(std::int32_t raw) {
    if (IsMemberValue<E>(raw)) {
        return true;
    }
    if (!EnumInfo<E>::isFlags || raw < 0) {
        return false;
    }
    std::int32_t covered = 0;
    for (const auto& member : EnumInfo<E>::members) {
        const auto bits = static_cast<std::int32_t>(member.value);
        if ((raw & bits) == bits) {
            covered |= bits;
        }
    }
    return covered == raw;
}

/// Text form of a value: the member name; for a union of flags the names joined by ',' (the
/// form data files use); otherwise the number in decimal.
template <ReflectedEnum E>
std::string ToString(E value) {
    if (const auto name = MemberName(value); !name.empty()) {
        return std::string(name);
    }
    const auto raw = static_cast<std::int32_t>(value);
    if (IsValidValue<E>(raw)) {
        std::string text;
        for (const auto& member : EnumInfo<E>::members) {
            const auto bits = static_cast<std::int32_t>(member.value);
            if (bits != 0 && (raw & bits) == bits) {
                text += text.empty() ? "" : ",";
                text += member.name;
            }
        }
        return text;
    }
    return std::to_string(raw);
}

// ---------------------------------------------------------------------------------------------
// Special-candy helpers
// ---------------------------------------------------------------------------------------------

/// The piece a SpecialCandyType stands for, without its colour.
enum class SpecialCandyKind : std::int32_t { HorizontalStriped = 0, VerticalStriped = 1, Wrapped = 2, ColorBomb = 3 };

/// Colour of a special candy: its value modulo the number of colours. A colour bomb yields Blue
/// (18 % 6), which the board ignores.
constexpr CandyColor ColorOf(SpecialCandyType type) {
    return static_cast<CandyColor>(static_cast<std::int32_t>(type) % 6);
}

/// Kind of a special candy: horizontal striped below 6, vertical below 12, wrapped below 18,
/// colour bomb from 18 on.
constexpr SpecialCandyKind KindOf(SpecialCandyType type) {
    const auto raw = static_cast<std::int32_t>(type);
    if (raw < 6) {
        return SpecialCandyKind::HorizontalStriped;
    }
    if (raw < 12) {
        return SpecialCandyKind::VerticalStriped;
    }
    if (raw < 18) {
        return SpecialCandyKind::Wrapped;
    }
    return SpecialCandyKind::ColorBomb;
}

/// Stripe direction of a striped special candy; empty for wrapped candies and colour bombs.
constexpr std::optional<StripeDirection> StripeDirectionOf(SpecialCandyType type) {
    switch (KindOf(type)) {
    case SpecialCandyKind::HorizontalStriped: return StripeDirection::Horizontal;
    case SpecialCandyKind::VerticalStriped: return StripeDirection::Vertical;
    default: return std::nullopt;
    }
}

/// Colour of a plain candy cell; empty for RandomCandy.
constexpr std::optional<CandyColor> ColorOf(CandyType type) {
    if (type == CandyType::RandomCandy) {
        return std::nullopt;
    }
    return static_cast<CandyColor>(static_cast<std::int32_t>(type));
}

} // namespace Cordelo::Game::Common

namespace Cordelo::Game::UI {
using Common::ToString;
} // namespace Cordelo::Game::UI
