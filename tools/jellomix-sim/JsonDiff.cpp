/*
 * Walks an expected JSON document and collects the places where the actual one disagrees, carrying
 * a dotted path down through nested objects. Keys found only in the actual document go unreported,
 * but an array is compared whole, so an extra element in it counts as a difference.
 */
#include "JsonDiff.h"

namespace Cordelo::Game::Common {

using nlohmann::json;

namespace {

void Compare(const std::string& path, const json& expected, const json& actual, std::vector<std::string>& differences)
{
    const std::string where = path.empty() ? "(document)" : path;
    if (expected.is_object()) {
        if (!actual.is_object()) {
            differences.push_back(where + ": expected an object, got " + actual.dump());
            return;
        }
        for (const auto& [key, value] : expected.items()) {
            // A top-level key gets no leading dot: "score" at the top, "gameState.score" one level
            // down.
            const std::string child = path.empty() ? key : path + "." + key;
            if (!actual.contains(key)) {
                differences.push_back(child + ": missing from the result");
                continue;
            }
            Compare(child, value, actual[key], differences);
        }
        return;
    }
    // Numbers compare by value, so 2 and 2.0 agree.
    if (expected.is_number() && actual.is_number()) {
        // The tolerance reaches only numbers found through objects; those inside an array meet the
        // exact comparison below.
        if (std::abs(expected.get<double>() - actual.get<double>()) > 1e-9) {
            differences.push_back(where + ": expected " + expected.dump() + ", got " + actual.dump());
        }
        return;
    }
    if (expected != actual) {
        differences.push_back(where + ": expected " + expected.dump() + ", got " + actual.dump());
    }
}

} // namespace

std::vector<std::string> CompareWithExpected(const json& expected, const json& actual)
{
    std::vector<std::string> differences;
    Compare("", expected, actual, differences);
    return differences;
}

} // namespace Cordelo::Game::Common
