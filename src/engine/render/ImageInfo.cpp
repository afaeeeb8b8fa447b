/*
 * Finds an image's natural size from its SVG opening tag or PNG header, without decoding the
 * picture. ImageNaturalSize asks a shared cache first, then resolves the resource, picks a parser
 * by file extension and stores the outcome, failures included. A missing image is therefore not
 * looked up and logged again on each request until ForgetMissingImageSizes drops the failures or
 * ClearImageInfoCache drops everything.
 */
#include "engine/render/ImageInfo.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <cstdlib>
#include <map>
#include <string>

namespace Cordelo::Core {

namespace {

// An entry with an empty value records a failed lookup, which differs from having no entry. The
// transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, std::optional<Vec2>, std::less<>>& Cache()
{
    static std::map<std::string, std::optional<Vec2>, std::less<>> cache;
    return cache;
}

/// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t at = tag.find(name, from);
        if (at == std::string_view::npos) {
            return {};
        }
        // The next search starts past this match, so a rejected one cannot be found again. Looking
        // for "width" in a tag with "stroke-width" passes over that one because a hyphen precedes
        // it.
        from = at + name.size();
        // Must be a whole attribute name: preceded by a space, followed by '='.
        const bool wholeName = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t cursor = from;
        while (cursor < tag.size() && tag[cursor] == ' ') {
            ++cursor;
        }
        if (!wholeName || cursor >= tag.size() || tag[cursor] != '=') {
            continue;
        }
        ++cursor;
        while (cursor < tag.size() && tag[cursor] == ' ') {
            ++cursor;
        }
        if (cursor >= tag.size() || (tag[cursor] != '"' && tag[cursor] != '\'')) {
            return {};
        }
        const char quote = tag[cursor];
        const std::size_t end = tag.find(quote, cursor + 1);
        if (end == std::string_view::npos) {
            return {};
        }
        return tag.substr(cursor + 1, end - cursor - 1);
    }
}

/// A length in px or without unit; relative units (%, em) are not sizes we can use.
std::optional<float> ParseLength(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    // strtof needs a terminated string, and a string_view into the tag has no terminator of its
    // own.
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    const std::string unit(end);
    // "12px" leaves "px" and gives 12; "50%" leaves "%" and is refused, as is text without a
    // leading number.
    if (end == copy.c_str() || value <= 0.0f || !(unit.empty() || unit == "px")) {
        return std::nullopt;
    }
    return value;
}

std::optional<Vec2> ParsePngSize(const std::vector<std::uint8_t>& bytes)
{
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature takes 8 bytes and the first chunk's length and type another 8, so width starts
    // at byte 16 and height ends at byte 23.
    if (bytes.size() < 24) {
        return std::nullopt;
    }
    for (int index = 0; index < 8; ++index) {
        if (bytes[std::size_t(index)] != signature[index]) {
            return std::nullopt;
        }
    }
    auto read32 = [&](std::size_t at) {
        // PNG stores the high byte first: 0, 0, 1, 0 reads as 256.
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) | (std::uint32_t(bytes[at + 2]) << 8) |
               std::uint32_t(bytes[at + 3]);
    };
    const std::uint32_t width = read32(16);
    const std::uint32_t height = read32(20);
    if (width == 0 || height == 0) {
        return std::nullopt;
    }
    return Vec2{float(width), float(height)};
}

} // namespace

std::optional<Vec2> ParseSvgSize(std::string_view svgText)
{
    const std::size_t open = svgText.find("<svg");
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t close = svgText.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    // Attributes are searched in this one tag only, so the width of a shape further down is not
    // mistaken for the image's.
    const std::string_view tag = svgText.substr(open, close - open);
    const auto width = ParseLength(Attribute(tag, "width"));
    const auto height = ParseLength(Attribute(tag, "height"));
    // Both lengths must be usable, otherwise neither counts. A width of "100%" with viewBox "0 0
    // 64 32" gives 64 by 32.
    if (width && height) {
        return Vec2{*width, *height};
    }
    const std::string box(Attribute(tag, "viewBox"));
    float values[4] = {0, 0, 0, 0};
    const char* cursor = box.c_str();
    for (float& value : values) {
        char* end = nullptr;
        value = std::strtof(cursor, &end);
        // Fewer than four numbers means no size; a missing viewBox arrives as an empty string and
        // stops at the first pass.
        if (end == cursor) {
            return std::nullopt;
        }
        cursor = end;
        // strtof skips leading spaces itself but stops at a comma, so separators are stepped over
        // here.
        while (*cursor == ',' || *cursor == ' ') {
            ++cursor;
        }
    }
    if (values[2] <= 0.0f || values[3] <= 0.0f) {
        return std::nullopt;
    }
    return Vec2{values[2], values[3]};
}

// Keeps the sizes already known, so only images that failed are looked up again.
void ForgetMissingImageSizes()
{
    auto& cache = Cache();
    for (auto entry = cache.begin(); entry != cache.end();) {
        // Erasing invalidates the current iterator, so the loop goes on from the one erase
        // returns.
        entry = entry->second ? std::next(entry) : cache.erase(entry);
    }
}

std::optional<Vec2> ImageNaturalSize(std::string_view image)
{
    auto& cache = Cache();
    if (auto found = cache.find(image); found != cache.end()) {
        // This may be a remembered failure, returned as nothing without a second warning.
        return found->second;
    }
    std::optional<Vec2> size;
    const auto file = Resources::Resolve(image);
    if (!file && Resources::Exists(image)) {
        // An in-memory overlay (tests, tools): only SVG text can live there.
        if (auto text = Resources::LoadText(image); text) {
            size = ParseSvgSize(*text);
        }
    } else if (!file) {
        Log::Warning("Image " + std::string(image) + ": no such image resource; drawing nothing in its place");
    } else if (file->extension() == ".svg") {
        if (auto text = Resources::LoadText(image); text) {
            size = ParseSvgSize(*text);
        }
        if (!size) {
            Log::Warning("Image " + file->string() + ": the SVG has no usable width/height or viewBox");
        }
    } else if (file->extension() == ".png") {
        if (auto bytes = Resources::LoadBytes(image); bytes) {
            size = ParsePngSize(*bytes);
        }
        if (!size) {
            Log::Warning("Image " + file->string() + ": not a readable PNG");
        }
    } else {
        Log::Warning("Image " + file->string() + ": only SVG and PNG images are drawn");
    }
    // Runs after every branch, so an image without a size is remembered too. The key is an own
    // copy, since the view's text may not outlive the call.
    cache.emplace(std::string(image), size);
    return size;
}

void ClearImageInfoCache()
{
    Cache().clear();
}

} // namespace Cordelo::Core
