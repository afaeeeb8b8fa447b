#pragma once
// What a tall phone's hardware may hide of its screen: a camera's cut-out in the middle of the top
// edge and the rounded corners. Neither the desktop window nor the browser page says where they
// are, so the game keeps its controls and texts clear of the margins such phones have.

#include "engine/Platform.h"

#include <optional>

namespace Cordelo::Core::Ui {

struct PhoneMargins {
    /// The cut-out's box along the top edge, in the screen's units.
    PixelRect cutout;
    /// The radius the corners are rounded by.
    float cornerRadius = 0.0f;
};

/// The margins of a portrait screen of 9:18 or taller (in its own units: pixels, or a canvas of
/// the same shape); none on other screens.
std::optional<PhoneMargins> PhoneMarginsOf(Vec2 screen);

/// Whether the rectangle covers the cut-out or a corner of it lies in a rounded-off screen corner.
bool UnderPhoneMargins(const PixelRect& rect, const PhoneMargins& margins, Vec2 screen);

} // namespace Cordelo::Core::Ui
