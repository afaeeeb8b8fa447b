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

/// A text from a file, quoted for a one-line message: "Purpel". Line breaks, tabs, quotes and other
/// control characters are written as escapes (\n, \", \u0007), and a text longer than 80 bytes is
/// cut there and ends in "...", so a name from a file can never split or flood a log line.
std::string QuotedForMessage(std::string_view text);
/// The same without the quotes, for a key in a dotted place ("configuration.match3Score").
std::string EscapedForMessage(std::string_view text);

} // namespace Cordelo::Core
