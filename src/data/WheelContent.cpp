#include "data/WheelContent.h"

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Cordelo::Game::Common {

namespace {

using nlohmann::json;

constexpr double MaxQuantity = 100000.0;
constexpr std::int32_t MaxStepCoins = 100000;

/// A fault found while reading: where in the file, and what.
struct Fault {
    std::string where;
    std::string what;
};

bool IsWholeNumber(const json& value, double low, double high)
{
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    return std::isfinite(number) && number == std::floor(number) && number >= low && number <= high;
}

std::optional<Fault> ReadPayout(const json& entry, const std::string& where, RewardPayout& payout)
{
    if (!entry.is_object()) {
        return Fault{where, "a payout must be an object"};
    }
    const json type = entry.value("type", json());
    if (!type.is_number_integer() || type.get<std::int64_t>() < RewardPayout::Currency ||
        type.get<std::int64_t>() > RewardPayout::Resource) {
        return Fault{where + ".type", "must be 1 (currency), 2 (item) or 3 (resource), not " + type.dump()};
    }
    payout.type = type.get<std::int32_t>();
    const json subtype = entry.value("subtype", json());
    if (!subtype.is_string()) {
        return Fault{where + ".subtype", "must be a text, not " + subtype.dump()};
    }
    payout.subtype = subtype.get<std::string>();
    if (payout.type == RewardPayout::Currency && payout.subtype != "coins") {
        return Fault{where + ".subtype", "a currency payout pays \"coins\", not \"" + payout.subtype + "\""};
    }
    if (payout.type == RewardPayout::Item && !BoosterFromName(payout.subtype)) {
        return Fault{where + ".subtype", "\"" + payout.subtype + "\" names no booster"};
    }
    if (payout.type == RewardPayout::Resource && payout.subtype != "lives") {
        return Fault{where + ".subtype", "a resource payout pays \"lives\", not \"" + payout.subtype + "\""};
    }
    const json quantity = entry.value("quantity", json());
    if (!IsWholeNumber(quantity, 1.0, MaxQuantity)) {
        return Fault{where + ".quantity", "must be a whole number from 1 to 100000, not " + quantity.dump()};
    }
    payout.quantity = quantity.get<double>();
    const json data = entry.value("data", json(""));
    if (!data.is_string()) {
        return Fault{where + ".data", "must be a text, not " + data.dump()};
    }
    payout.data = data.get<std::string>();
    return std::nullopt;
}

std::optional<Fault> ReadItem(const json& entry, const std::string& where, WheelItem& item)
{
    if (!entry.is_object()) {
        return Fault{where, "a segment must be an object"};
    }
    const json weight = entry.value("weight", json());
    if (!weight.is_number() || !std::isfinite(weight.get<double>()) || weight.get<double>() <= 0.0) {
        return Fault{where + ".weight", "must be a number above 0, not " + weight.dump()};
    }
    item.weight = weight.get<double>();
    const json jackpot = entry.value("jackpot", json(false));
    if (!jackpot.is_boolean()) {
        return Fault{where + ".jackpot", "must be true or false, not " + jackpot.dump()};
    }
    item.jackpot = jackpot.get<bool>();
    const json sprite = entry.value("sprite", json());
    if (!sprite.is_string() || sprite.get<std::string>().empty()) {
        return Fault{where + ".sprite", "must name a picture, not " + sprite.dump()};
    }
    item.sprite = sprite.get<std::string>();
    const json payouts = entry.value("payouts", json());
    if (!payouts.is_array() || payouts.empty()) {
        return Fault{where + ".payouts", "must list at least one payout"};
    }
    for (std::size_t index = 0; index < payouts.size(); ++index) {
        RewardPayout payout;
        if (auto fault = ReadPayout(payouts[index], where + ".payouts[" + std::to_string(index) + "]", payout)) {
            return fault;
        }
        item.payouts.push_back(std::move(payout));
    }
    return std::nullopt;
}

std::optional<Fault> ReadContent(const json& root, WheelContent& content)
{
    if (!root.is_object()) {
        return Fault{"", "the file must hold an object"};
    }
    const json items = root.value("items", json());
    if (!items.is_array() || items.size() != WheelContent::SegmentCount) {
        return Fault{"items", "must list exactly 8 segments, one for each of the wheel's, not " +
                                  std::to_string(items.is_array() ? items.size() : 0)};
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        WheelItem item;
        if (auto fault = ReadItem(items[index], "items[" + std::to_string(index) + "]", item)) {
            return fault;
        }
        content.items.push_back(std::move(item));
    }
    const json steps = root.value("coinRewards", json());
    if (!steps.is_array() || steps.empty() || steps.size() > WheelContent::MaxDailySteps) {
        return Fault{"coinRewards", "must list from 1 to 7 daily steps"};
    }
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (!IsWholeNumber(steps[index], 0.0, double(MaxStepCoins))) {
            return Fault{"coinRewards[" + std::to_string(index) + "]",
                         "must be a whole number of coins from 0 to 100000, not " + steps[index].dump()};
        }
        content.coinRewards.push_back(steps[index].get<std::int32_t>());
    }
    return std::nullopt;
}

} // namespace

double WheelContent::Chance(std::size_t index) const
{
    double total = 0.0;
    for (const WheelItem& item : items) {
        total += item.weight;
    }
    return index < items.size() && total > 0.0 ? items[index].weight / total : 0.0;
}

double WheelContent::ExpectedPrizeCoins() const
{
    double expected = 0.0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        for (const RewardPayout& payout : items[index].payouts) {
            if (payout.type == RewardPayout::Currency && payout.subtype == "coins") {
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
    WheelContent content;
    if (auto fault = ReadContent(*root, content)) {
        result.error = std::string(resourcePath) + ": " + (fault->where.empty() ? "" : fault->where + ": ") + fault->what;
        return result;
    }
    result.value = std::move(content);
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
