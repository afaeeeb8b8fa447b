/*
 * Turns single JSON values into typed C++ values, or stops by throwing a Fault that carries the
 * value's place and a one-line reason. Each reader checks the JSON type first and goes on to the
 * conversion only when it matches. Places are built up by the caller while it descends, one key or
 * index at a time. The failing paths all end in one throw, so a caller needs a single catch around
 * its whole read.
 */
#include "engine/JsonFields.h"

#include "engine/JsonText.h"

#include <limits>
#include <utility>

namespace Cordelo::Core::JsonFields {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Faults and locations
// ---------------------------------------------------------------------------------------------

void Fail(const std::string& location, std::string message)
{
    throw Fault{location, std::move(message)};
}

std::string Child(const std::string& location, std::string_view key)
{
    return location.empty() ? std::string(key) : location + "." + std::string(key);
}

// An empty location gives just "[2]", which suits a document whose root is an array.
std::string Element(const std::string& location, std::size_t index)
{
    return location + "[" + std::to_string(index) + "]";
}

std::string Quoted(std::string_view text)
{
    return QuotedForMessage(text);
}

// Both integer kinds share one wording, since the library's split by sign means nothing to whoever
// edits the file.
std::string Describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number with a fraction";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    default: return "an unreadable value";
    }
}

void FailType(const std::string& location, std::string_view expected, const Json& got)
{
    Fail(location, "expected " + std::string(expected) + ", got " + Describe(got));
}

// ---------------------------------------------------------------------------------------------
// Scalar readers
// ---------------------------------------------------------------------------------------------

std::int64_t ReadInt64(const Json& value, const std::string& location)
{
    // The parser stores non-negative integers as unsigned, so these are range-checked before the
    // cast: 9223372036854775808 is refused, where a plain cast would turn it negative.
    if (value.is_number_unsigned()) {
        const auto raw = value.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(location, std::to_string(raw) + " is too large");
        }
        return static_cast<std::int64_t>(raw);
    }
    // Negative integers pass here; 5.0 is stored as a float and is refused, even though its value
    // is whole.
    if (!value.is_number_integer()) {
        FailType(location, "an integer", value);
    }
    return value.get<std::int64_t>();
}

std::int32_t ReadInt(const Json& value, const std::string& location)
{
    // Reads at 64 bits first, so 3000000000 is reported as not fitting instead of being wrapped by
    // the cast.
    const auto raw = ReadInt64(value, location);
    if (raw < std::numeric_limits<std::int32_t>::min() || raw > std::numeric_limits<std::int32_t>::max()) {
        Fail(location, std::to_string(raw) + " does not fit a 32-bit integer");
    }
    return static_cast<std::int32_t>(raw);
}

double ReadDouble(const Json& value, const std::string& location)
{
    // Integers count as numbers too, so both 3 and 3.5 are accepted.
    if (!value.is_number()) {
        FailType(location, "a number", value);
    }
    return value.get<double>();
}

float ReadFloat(const Json& value, const std::string& location)
{
    return static_cast<float>(ReadDouble(value, location));
}

bool ReadBool(const Json& value, const std::string& location)
{
    if (!value.is_boolean()) {
        FailType(location, "true or false", value);
    }
    return value.get<bool>();
}

std::string ReadString(const Json& value, const std::string& location)
{
    if (!value.is_string()) {
        FailType(location, "a string", value);
    }
    return value.get<std::string>();
}

// The result refers into `value` without a copy, so it must not outlive the document.
const Json::array_t& ReadArray(const Json& value, const std::string& location)
{
    if (!value.is_array()) {
        FailType(location, "an array", value);
    }
    return value.get_ref<const Json::array_t&>();
}

void RequireObject(const Json& value, const std::string& location)
{
    if (!value.is_object()) {
        FailType(location, "an object", value);
    }
}

const Json& Required(const Json& object, std::string_view key, const std::string& location)
{
    // On a value that is not an object, find also returns end(), so call RequireObject first to
    // get the type fault instead of a missing key.
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(location, "missing " + Quoted(key));
    }
    return *found;
}

} // namespace Cordelo::Core::JsonFields
