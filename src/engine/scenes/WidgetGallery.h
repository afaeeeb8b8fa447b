#pragma once
// Engine-level pages for looking at the renderer and the widget toolkit.

#include "engine/Node.h"

#include <memory>

namespace Cordelo::Core {

/// A page of every widget kind (sliced panel, texts in several scripts with outline, shadow and
/// wrapping, bars and dials, toggle, slider, drop-down, scroll list, cut-out overlay), for looking
/// at the renderer and the toolkit: "jellomix --scene WidgetGallery".
std::unique_ptr<Node> BuildWidgetGalleryScene();

} // namespace Cordelo::Core
