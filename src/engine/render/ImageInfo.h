#pragma once
// The natural size of an image resource (SVG width/height or viewBox, PNG header), read without
// decoding it, so layout and slicing work headless.

#include "engine/Math.h"

#include <optional>
#include <string_view>

namespace Cordelo::Core {

/// Size in pixels of the image at resource path `image`, or nothing (logged once) when the file is
/// missing or its size cannot be read. Results are cached per path.
std::optional<Vec2> ImageNaturalSize(std::string_view image);
/// Forgets the images found missing, so they are looked for again (files arrived since).
void ForgetMissingImageSizes();

/// Parses the size out of SVG text: width/height in px (or unitless), else the viewBox.
std::optional<Vec2> ParseSvgSize(std::string_view svgText);

/// Drops the cache (tests that rewrite files, a resource reload).
void ClearImageInfoCache();

} // namespace Cordelo::Core
