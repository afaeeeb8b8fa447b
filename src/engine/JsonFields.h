#pragma once
// The typed field readers every reader of our JSON files uses: each reads one value at a place
// in the document ("goals[2].amount") and throws a Fault naming the place and what was expected,
// which the file's reader catches and turns into its one-line error. So every data file
// (levels, configuration, tutorials, popup templates, the daily wheel, the trick clips) reports a
// wrong type in the same words.
//
//   Field(object, "limit", location, [&](const nlohmann::json& value, const std::string& at) {
//       level.limit = ReadInt(value, at);
//   });

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Cordelo::Core::JsonFields {

/// A fault at a place in the document; an empty place means the file as a whole.
struct Fault {
    std::string location;
    std::string message;
};

[[noreturn]] void Fail(const std::string& location, std::string message);
/// "expected <what>, got <kind of the value>".
[[noreturn]] void FailType(const std::string& location, std::string_view expected, const nlohmann::json& got);

/// The place of a key inside `location` ("goals[2]" + "amount" -> "goals[2].amount").
std::string Child(const std::string& location, std::string_view key);
/// The place of a list entry ("goals" + 2 -> "goals[2]").
std::string Element(const std::string& location, std::size_t index);
/// A text from the file, quoted for the message (see QuotedForMessage).
std::string Quoted(std::string_view text);
/// The kind of a value in words: "a string", "an integer", "null" ...
std::string Describe(const nlohmann::json& value);

std::int64_t ReadInt64(const nlohmann::json& value, const std::string& location);
/// An integer that fits 32 bits.
std::int32_t ReadInt(const nlohmann::json& value, const std::string& location);
double ReadDouble(const nlohmann::json& value, const std::string& location);
float ReadFloat(const nlohmann::json& value, const std::string& location);
bool ReadBool(const nlohmann::json& value, const std::string& location);
std::string ReadString(const nlohmann::json& value, const std::string& location);
const nlohmann::json::array_t& ReadArray(const nlohmann::json& value, const std::string& location);
void RequireObject(const nlohmann::json& value, const std::string& location);

/// The value of a key the object must have; a missing key is the fault `missing "key"` at
/// `location`, the place of the object.
const nlohmann::json& Required(const nlohmann::json& object, std::string_view key, const std::string& location);

/// Calls read(value, place) when the object has the key; a missing key keeps the default.
template <typename ReadValue>
void Field(const nlohmann::json& object, std::string_view key, const std::string& location, ReadValue&& read)
{
    const auto found = object.find(key);
    if (found != object.end()) {
        read(*found, Child(location, key));
    }
}

} // namespace Cordelo::Core::JsonFields
