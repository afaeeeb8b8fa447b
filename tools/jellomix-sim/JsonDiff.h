#pragma once
// Comparing a result document with the keys a test expects of it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// Differences between `actual` and the keys given in `expected`: every key of an expected
/// object must be present and match (recursively); arrays and plain values must be equal. One
/// line per difference, with its path ("score: expected 120, got 90").
std::vector<std::string> CompareWithExpected(const nlohmann::json& expected, const nlohmann::json& actual);

} // namespace Cordelo::Game::Common
