#pragma once
// Reading JSON text from outside the program (data files, saved games, tool input) with faults
// that name the place in the text. Every reader of outside JSON goes through here, so no text
// can escape as a library exception, and nesting is bounded before anything walks the tree
// recursively (copying, dumping and comparing documents all recurse).

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Core {

/// Deeper than any file of ours (levels and popups need 4) and far below what a recursive walk
/// of the tree can take on the smallest stack we run on (the browser's).
inline constexpr int MaxJsonNesting = 64;

/// The document, or nothing with `error` set to "at line L, column C: <fault>" (a syntax error,
/// a number too large for a double, nesting deeper than MaxJsonNesting).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

} // namespace Cordelo::Core
