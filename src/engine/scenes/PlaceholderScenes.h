#pragma once
// A stand-in home screen for as long as the real one is not built, so the game opens, screenshots
// and benchmarks something real: the logo, a play button and a settings button over a candy-pink
// background with a few candies. The app registers it as "HomeScene" only when no real scene of
// that name is registered.

#include "engine/Node.h"

#include <memory>

namespace Cordelo::Core {

/// Builds the stand-in home screen (needs a running game loop for its fade-in). Sets the main
/// camera and the UI's first-selected control.
std::unique_ptr<Node> BuildPlaceholderHomeScene();

/// A page of every widget kind (sliced panel, texts in several scripts with outline, shadow and
/// wrapping, bars and dials, toggle, slider, drop-down, scroll list, cut-out overlay), for looking
/// at the renderer and the toolkit: "jellomix --scene WidgetGallery".
std::unique_ptr<Node> BuildWidgetGalleryScene();

/// Seconds the home stand-in takes to fade in.
inline constexpr double PlaceholderHomeFadeSeconds = 0.4;

} // namespace Cordelo::Core
