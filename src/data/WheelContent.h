#pragma once
// What the daily wheel holds: its segments (a weight, a jackpot flag, a picture and the payouts
// of each) and the coins of the daily bonus steps, read from the resource "DailyWheel" (see
// docs/wheel-format.md). A file with any fault is refused whole.

#include "data/RewardPayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

/// One segment of the wheel, in order clockwise from the pointer.
struct WheelItem {
    /// The segment's share of the draws, relative to the other segments' weights.
    double weight = 0.0;
    /// Shows "Jackpot" instead of its first payout's text.
    bool jackpot = false;
    /// The picture in the segment.
    std::string sprite;
    std::vector<RewardPayout> payouts;
};

struct WheelContent {
    /// The wheel's picture has this many segments; a file must fill each of them.
    static constexpr std::size_t SegmentCount = 8;
    /// Daily bonus steps a file may give (the popup has room for this many).
    static constexpr std::size_t MaxDailySteps = 7;

    std::vector<WheelItem> items;
    /// The coins of each daily bonus step, day 1 first.
    std::vector<std::int32_t> coinRewards;

    /// A segment's chance of being drawn: its weight over the sum of all weights.
    double Chance(std::size_t index) const;
    /// The coins a spin pays on average from its prize alone (the daily bonus apart).
    double ExpectedPrizeCoins() const;
};

/// The content, or the one-line reason it was refused ("<path>: <where>: <fault>").
struct WheelContentResult {
    std::optional<WheelContent> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

/// Reads a wheel file's text; `resourcePath` only labels the errors. Refuses a file that is not
/// JSON, lacks a key it needs or has a value of the wrong kind, has other than eight segments, a weight that is not a positive number, a payout whose
/// type is not 1, 2 or 3, whose subtype does not fit its type ("coins" for a currency, a booster
/// name for an item, "lives" for a resource) or whose quantity is not a whole number from 1 to
/// 100000, no daily steps or more than seven, or a step's coins outside 0 to 100000.
WheelContentResult ReadWheelContent(std::string_view resourcePath, std::string_view text);

/// Where the game's wheel file lives.
inline constexpr std::string_view WheelContentPath = "DailyWheel";

/// Reads the resource at `path`; a missing, unreadable or refused file logs its one line and
/// gives nothing (the map then offers no wheel). A segment picture that does not exist is
/// refused too.
std::optional<WheelContent> LoadWheelContent(std::string_view path = WheelContentPath);

} // namespace Cordelo::Game::Common
