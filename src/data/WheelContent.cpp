/*
 * Turns the wheel's JSON text into a WheelContent, or into one line saying why it was refused.
 * LoadWheelContent fetches the text and hands it to ReadWheelContent, which parses it and lets
 * ReadContent, ReadItem and ReadPayout work down the tree. These readers carry the path of the
 * value they are at, and the first fault leaves them as an exception that ReadWheelContent turns
 * into the error text. Whether the pictures exist is checked last, in LoadWheelContent, so
 * ReadWheelContent can judge a text on its own.
 */
#include "data/WheelContent.h"

#include "engine/JsonFields.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Cordelo::Game::Common {

namespace {

using nlohmann::json;
namespace Fields = Core::JsonFields;
using Fields::Child;
using Fields::Element;
using Fields::Fail;

// Both limits are repeated as digits in the messages of ReadPayout and ReadContent, so they have
// to change together.
constexpr double MaxQuantity = 100000.0;
constexpr std::int32_t MaxStepCoins = 100000;

// Each field is read through the engine's field readers, so a wrong type or a missing key is
// worded as in every other data file; the wheel's own limits follow with its own words.

bool IsWholeNumber(double number, double low, double high)
{
    // Both ends are included: with 1 and 100000, 2.5 fails against its floor 2, 0 fails the lower
    // bound and 100000 passes.
    return std::isfinite(number) && number == std::floor(number) && number >= low && number <= high;
}

RewardPayout ReadPayout(const json& entry, const std::string& where)
{
    Fields::RequireObject(entry, where);
    RewardPayout payout;
    const std::string typeAt = Child(where, "type");
    const std::int64_t type = Fields::ReadInt64(Fields::Required(entry, "type", where), typeAt);
    // The range is tested on the 64-bit value before it is narrowed; cast first, 4294967297 would
    // become 1 and pass as a currency.
    if (type < RewardPayout::Currency || type > RewardPayout::Resource) {
        Fail(typeAt, "must be 1 (currency), 2 (item) or 3 (resource), not " + std::to_string(type));
    }
    payout.type = std::int32_t(type);
    const std::string subtypeAt = Child(where, "subtype");
    payout.subtype = Fields::ReadString(Fields::Required(entry, "subtype", where), subtypeAt);
    if (payout.type == RewardPayout::Currency && payout.subtype != "coins") {
        Fail(subtypeAt, "a currency payout pays \"coins\", not " + Fields::Quoted(payout.subtype));
    }
    // The booster found is only tested for being there; the payout keeps the name as text.
    if (payout.type == RewardPayout::Item && !BoosterFromName(payout.subtype)) {
        Fail(subtypeAt, Fields::Quoted(payout.subtype) + " names no booster");
    }
    if (payout.type == RewardPayout::Resource && payout.subtype != "lives") {
        Fail(subtypeAt, "a resource payout pays \"lives\", not " + Fields::Quoted(payout.subtype));
    }
    const std::string quantityAt = Child(where, "quantity");
    const json& quantity = Fields::Required(entry, "quantity", where);
    payout.quantity = Fields::ReadDouble(quantity, quantityAt);
    if (!IsWholeNumber(payout.quantity, 1.0, MaxQuantity)) {
        Fail(quantityAt, "must be a whole number from 1 to 100000, not " + quantity.dump());
    }
    // Not read through Required: when the callback is not run, data keeps its default.
    Fields::Field(entry, "data", where, [&](const json& value, const std::string& at) { payout.data = Fields::ReadString(value, at); });
    return payout;
}

WheelItem ReadItem(const json& entry, const std::string& where)
{
    Fields::RequireObject(entry, where);
    WheelItem item;
    const std::string weightAt = Child(where, "weight");
    const json& weight = Fields::Required(entry, "weight", where);
    item.weight = Fields::ReadDouble(weight, weightAt);
    // There is no upper limit, since only the ratio counts: weights 1 and 3 give the same chances
    // as 10 and 30.
    if (!std::isfinite(item.weight) || item.weight <= 0.0) {
        Fail(weightAt, "must be a number above 0, not " + weight.dump());
    }
    Fields::Field(entry, "jackpot", where, [&](const json& value, const std::string& at) { item.jackpot = Fields::ReadBool(value, at); });
    const std::string spriteAt = Child(where, "sprite");
    item.sprite = Fields::ReadString(Fields::Required(entry, "sprite", where), spriteAt);
    if (item.sprite.empty()) {
        Fail(spriteAt, "must name a picture, not \"\"");
    }
    const std::string payoutsAt = Child(where, "payouts");
    const json::array_t& payouts = Fields::ReadArray(Fields::Required(entry, "payouts", where), payoutsAt);
    if (payouts.empty()) {
        Fail(payoutsAt, "must list at least one payout");
    }
    for (std::size_t index = 0; index < payouts.size(); ++index) {
        item.payouts.push_back(ReadPayout(payouts[index], Element(payoutsAt, index)));
    }
    return item;
}

WheelContent ReadContent(const json& root)
{
    if (!root.is_object()) {
        Fail({}, "the file must hold an object, not " + Fields::Describe(root));
    }
    WheelContent content;
    const json::array_t& items = Fields::ReadArray(Fields::Required(root, "items", {}), "items");
    // Counting comes before reading any segment, so a file with nine segments is refused for its
    // count even when one of them is faulty too.
    if (items.size() != WheelContent::SegmentCount) {
        Fail("items", "must list exactly 8 segments, one for each of the wheel's, not " + std::to_string(items.size()));
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        content.items.push_back(ReadItem(items[index], Element("items", index)));
    }
    const json::array_t& steps = Fields::ReadArray(Fields::Required(root, "coinRewards", {}), "coinRewards");
    if (steps.empty() || steps.size() > WheelContent::MaxDailySteps) {
        Fail("coinRewards", "must list from 1 to 7 daily steps");
    }
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const std::string at = Element("coinRewards", index);
        const double coins = Fields::ReadDouble(steps[index], at);
        // Zero passes here, unlike in a payout's quantity, so a daily step may give no coins.
        if (!IsWholeNumber(coins, 0.0, double(MaxStepCoins))) {
            Fail(at, "must be a whole number of coins from 0 to 100000, not " + steps[index].dump());
        }
        // The check above keeps this cast exact: a fraction would be cut off, and a value outside
        // the integer's range would be undefined behaviour.
        content.coinRewards.push_back(std::int32_t(coins));
    }
    return content;
}

} // namespace

// Adds up the weights anew on each call, so a change to items counts at once. Weights 1, 1 and 2
// give index 2 a chance of 2 / 4 = 0.5. An index past the end gives 0, as does an empty list.
double WheelContent::Chance(std::size_t index) const
{
    double total = 0.0;
    for (const WheelItem& item : items) {
        total += item.weight;
    }
    return index < items.size() && total > 0.0 ? items[index].weight / total : 0.0;
}

// Sums each coin payout times its segment's chance; boosters and lives add nothing. Two segments
// of equal weight paying 100 and 50 coins give 0.5 * 100 + 0.5 * 50 = 75.
double WheelContent::ExpectedPrizeCoins() const
{
    double expected = 0.0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        for (const RewardPayout& payout : items[index].payouts) {
            if (payout.type == RewardPayout::Currency && payout.subtype == "coins") {
                // Quantities read from a file are whole already; trunc matters for content filled
                // in another way, where 9.9 counts as 9.
                expected += Chance(index) * std::trunc(payout.quantity);
            }
        }
    }
    return expected;
}

WheelContentResult ReadWheelContent(std::string_view resourcePath, std::string_view text)
{
    WheelContentResult result;
    std::string syntax;
    const std::optional<json> root = Core::ParseJson(text, syntax);
    if (!root) {
        result.error = std::string(resourcePath) + ": not valid JSON " + syntax;
        return result;
    }
    try {
        // The value is set only once ReadContent has returned, so a fault half way leaves it empty
        // and no partly read wheel gets out.
        result.value = ReadContent(*root);
    } catch (const Core::JsonFields::Fault& fault) {
        // A fault of the root object has an empty location, so that part and its colon are left
        // out.
        result.error = std::string(resourcePath) + ": " + (fault.location.empty() ? "" : fault.location + ": ") + fault.message;
    }
    return result;
}

std::optional<WheelContent> LoadWheelContent(std::string_view path)
{
    const std::optional<std::string> text = Core::Resources::LoadText(path);
    if (!text) {
        Core::Log::Error(std::string(path) + ": the daily wheel's file cannot be read; the map offers no wheel");
        return std::nullopt;
    }
    WheelContentResult result = ReadWheelContent(path, *text);
    if (!result) {
        Core::Log::Error(result.error + "; the map offers no wheel");
        return std::nullopt;
    }
    // The first missing picture ends the check, so a file that lacks two reports them one load at
    // a time.
    for (std::size_t index = 0; index < result.value->items.size(); ++index) {
        const std::string& sprite = result.value->items[index].sprite;
        if (!Core::Resources::Exists(sprite)) {
            Core::Log::Error(std::string(path) + ": items[" + std::to_string(index) + "].sprite: no picture \"" + sprite +
                             "\"; the map offers no wheel");
            return std::nullopt;
        }
    }
    return result.value;
}

} // namespace Cordelo::Game::Common
