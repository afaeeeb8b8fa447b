/*
 * Parses JSON text into a tree while counting open brackets, and turns every failure into a
 * message that starts with a line and column. The parser drives a builder through callbacks; the
 * builder forwards them to the library's own tree builder and stops the parse by returning false.
 * ParseJson then reads the builder's state to tell too deep nesting from a syntax error. The
 * escaping functions stand apart from this and make file text fit for a one-line message.
 */
#include "engine/JsonText.h"

#include <cstddef>
#include <exception>
#include <utility>

namespace Cordelo::Core {

namespace {

using Json = nlohmann::json;

// The line and column (both from 1) of the character at offset.
std::string Place(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's messages read "[json.exception.parse_error.101] parse error at line 4, column 12:
// <reason>" or "[json.exception.out_of_range.406] number overflow parsing '1e400'".
std::string Located(std::string_view text, std::size_t offset, const std::string& what)
{
    // A message with its own place keeps it and loses only the prefix before it; for others the
    // bracketed tag is dropped and the place worked out from the offset.
    const auto at = what.find("at line ");
    if (at != std::string::npos) {
        return what.substr(at);
    }
    const auto bracket = what.find("] ");
    return Place(text, offset) + ": " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
}

// The library's own tree builder, with the nesting counted and the fault's place kept.
class BoundedBuilder {
public:
    // Keeps a reference to `root` and a view of `text`, so both must outlive the builder.
    BoundedBuilder(Json& root, std::string_view text) : dom(root, false), text(text) {}

    bool null() { return dom.null(); }
    bool boolean(bool value) { return dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& raw) { return dom.number_float(value, raw); }
    bool string(Json::string_t& value) { return dom.string(value); }
    bool binary(Json::binary_t& value) { return dom.binary(value); }
    bool key(Json::string_t& value) { return dom.key(value); }
    // Enter runs first, so a bracket past the limit never reaches the tree builder.
    bool start_object(std::size_t elements) { return Enter() && dom.start_object(elements); }
    bool end_object()
    {
        // Undoes Enter, so depth counts only brackets still open: [[],[]] peaks at 2, not 3.
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t elements) { return Enter() && dom.start_array(elements); }
    bool end_array()
    {
        --depth;
        return dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& fault)
    {
        // The position is one past the last character read.
        error = Located(text, position > 0 ? position - 1 : 0, fault.what());
        return false;
    }

    std::string error;

private:
    bool Enter()
    {
        // With a limit of 64, the 65th open bracket fails. The flag is needed because this stop
        // does not go through parse_error and leaves `error` empty.
        if (++depth > MaxJsonNesting) {
            tooDeep = true;
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    std::string_view text;
    int depth = 0;

public:
    bool tooDeep = false;
};

// Where the first bracket past the limit opens, found by scanning the text: the builder only
// learns that it happened.
std::size_t DeepOffset(std::string_view text)
{
    int depth = 0;
    // Brackets inside strings are not nesting, and an escaped quote does not end a string, so both
    // states are tracked to stay in step with the parser's count.
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonNesting) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

} // namespace

std::string QuotedForMessage(std::string_view text)
{
    return "\"" + EscapedForMessage(text) + "\"";
}

std::string EscapedForMessage(std::string_view text)
{
    // The limit applies to input bytes; escapes can make the result longer, as a control byte
    // becomes six characters.
    constexpr std::size_t Longest = 80;
    std::string quoted;
    std::size_t end = text.size();
    if (end > Longest) {
        end = Longest;
        // Not inside a character of several bytes.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            // Steps back to the first byte of the split character, which is then left out whole:
            // if a three-byte character starts at byte 79, the cut moves from 80 to 79.
            --end;
        }
    }
    for (std::size_t i = 0; i < end; ++i) {
        // Unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values below 0x20; they
        // are copied unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                static constexpr char Hex[] = "0123456789abcdef";
                quoted += "\\u00";
                quoted += Hex[c >> 4];
                quoted += Hex[c & 0xF];
            } else {
                quoted += static_cast<char>(c);
            }
        }
    }
    if (end < text.size()) {
        quoted += "...";
    }
    return quoted;
}

std::optional<Json> ParseJson(std::string_view text, std::string& error)
{
    Json root;
    BoundedBuilder builder(root, text);
    bool read = false;
    try {
        // Returns false as soon as a callback does, leaving `root` partly built; the failure paths
        // below drop it.
        read = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& fault) {
        // The builder reports through parse_error; this is for anything the library throws past it.
        error = Located(text, text.size(), fault.what());
        return std::nullopt;
    }
    // Checked before `read`, which is false in this case too and would give only the general
    // message.
    if (builder.tooDeep) {
        error = Place(text, DeepOffset(text)) + ": nested deeper than " + std::to_string(MaxJsonNesting) + " levels";
        return std::nullopt;
    }
    if (!read) {
        error = builder.error.empty() ? Place(text, text.size()) + ": unreadable JSON" : builder.error;
        return std::nullopt;
    }
    // Clears any message left from an earlier call that used the same string.
    error.clear();
    return root;
}

} // namespace Cordelo::Core
