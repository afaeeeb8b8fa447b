#pragma once
// The draw hook of nodes that draw more than their Sprite (widgets, particles, overlays). The scene
// renderer calls Draw once per frame with a context that maps the node's local space (y up) to
// screen pixels; Draw only adds commands and never changes game state.

#include "engine/Platform.h"

#include <vector>

namespace Cordelo::Core {

class Node;

/// Where one node draws: its local-to-screen transform, opacity and clip, and the command sink.
struct DrawContext {
    Affine toScreen;
    float opacity = 1.0f;
    ScreenSize screen;
    bool clipped = false;
    PixelRect clip;
    /// Image pixels per local unit for sprites with no explicit size (100 in the world, 1 on a canvas).
    float pixelsPerUnit = 100.0f;

    /// A command whose unit quad covers the local rectangle [min, min + size] (y up).
    DrawCommand Quad(Vec2 min, Vec2 size) const;
    /// Sends a command on, with this context's opacity and clip applied.
    void Add(DrawCommand command) const;
    /// Screen pixels per local unit along x and y (for text sizes and sharp rasterising).
    Vec2 PixelScale() const;

    // Set by the scene renderer.
    std::vector<DrawCommand>* sink = nullptr;
};

class Drawable {
public:
    virtual ~Drawable() = default;
    /// Adds this node's own commands; the renderer draws the children after it.
    virtual void Draw(const DrawContext& context) const = 0;
    /// Adds the commands this node is likely to draw soon (a count about to change), as it would
    /// draw them in this context, so a device can make their rasters in a frame with time to spare
    /// instead of in the frame that shows them. Nothing is drawn from them.
    virtual void DrawAhead(const DrawContext& context) const { (void)context; }
    /// A UI canvas starts a screen-space layer: returns true with its own transform to screen
    /// pixels and its layer (layers draw in increasing order, all after the world).
    virtual bool BeginsScreenLayer(ScreenSize screen, Affine& toScreen, int& layer) const
    {
        (void)screen;
        (void)toScreen;
        (void)layer;
        return false;
    }
    /// A scroll view's viewport clips its descendants to a screen rectangle.
    virtual bool ClipsChildren(const DrawContext& context, PixelRect& clip) const
    {
        (void)context;
        (void)clip;
        return false;
    }
};

} // namespace Cordelo::Core
