#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

// The kept layer of the software frame (SdlRenderer.h tells why there is one): which commands it
// holds, when it is drawn again, and the frame drawn over it.

namespace Cordelo::Core::Sdl {

namespace {

/// Frames a command must have been drawn alike before it joins the layer, a tenth of a second: a
/// piece that comes to rest for a moment in a cascade would otherwise join it and, moving on, make
/// the whole layer be drawn again. Half a second was tried: the cascade drew its layer a little
/// less often for no gain in its frames, and a popup's opening stayed at the cost of a whole
/// blended frame 0.4 seconds longer. (Named apart from SdlRenderer::SteadyFrames, which the class's
/// scope finds first in its member functions.)
constexpr std::uint64_t LayerSteadyFrames = 6;
/// How far ahead in the frame before a command is looked for, past commands that went away.
constexpr std::size_t LookAhead = 24;
/// A layer that still serves is drawn again to take in more only when that saves at least this
/// share of the screen's pixels each frame.
constexpr double WorthRedrawing = 1.0 / 16.0;

/// Which tiles of the screen the commands drawn over the layer touch, so that nothing kept in the
/// layer lies over them (it would have to be drawn after them). Coarse, so always on the safe side.
class Coverage {
public:
    Coverage(int width, int height)
        : columns(std::max(1, (width + Tile - 1) / Tile)), rows(std::max(1, (height + Tile - 1) / Tile)),
          tiles(std::size_t(columns) * std::size_t(rows), 0)
    {
    }
    void Add(const PixelRect& rect) { Visit(rect, [](std::uint8_t& tile) { tile = 1; return false; }); }
    bool Touches(const PixelRect& rect) { return Visit(rect, [](std::uint8_t& tile) { return tile != 0; }); }

private:
    static constexpr int Tile = 16;
    template <typename Action>
    bool Visit(const PixelRect& rect, Action action)
    {
        if (rect.IsEmpty()) {
            return false;
        }
        const int left = std::clamp(int(std::floor(rect.x)) / Tile, 0, columns - 1);
        const int right = std::clamp(int(std::ceil(rect.x + rect.width)) / Tile, 0, columns - 1);
        const int top = std::clamp(int(std::floor(rect.y)) / Tile, 0, rows - 1);
        const int bottom = std::clamp(int(std::ceil(rect.y + rect.height)) / Tile, 0, rows - 1);
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                if (action(tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)])) {
                    return true;
                }
            }
        }
        return false;
    }
    int columns;
    int rows;
    std::vector<std::uint8_t> tiles;
};

bool SameTransform(const Affine& first, const Affine& second)
{
    return first.a == second.a && first.b == second.b && first.c == second.c && first.d == second.d && first.tx == second.tx &&
           first.ty == second.ty;
}

/// Alike in every field the drawing reads.
bool SameCommand(const DrawCommand& first, const DrawCommand& second)
{
    return first.kind == second.kind && first.image == second.image && SameTransform(first.transform, second.transform) &&
           first.pixelSize == second.pixelSize && first.tint == second.tint && first.tint2 == second.tint2 &&
           first.drawOrder == second.drawOrder && first.sliceUv == second.sliceUv && first.sliceQuad == second.sliceQuad &&
           first.fillMethod == second.fillMethod && first.fillOrigin == second.fillOrigin && first.fillAmount == second.fillAmount &&
           first.fillClockwise == second.fillClockwise && first.text == second.text && first.textLook == second.textLook &&
           first.clipped == second.clipped && first.clip == second.clip;
}

} // namespace

bool SdlRenderer::Alike(const Queued& first, const Queued& second)
{
    return first.resolved == second.resolved && SameCommand(first.command, second.command);
}

PixelRect SdlRenderer::DrawnBounds(const Queued& entry)
{
    const DrawCommand& command = entry.command;
    PixelRect bounds;
    if (command.kind == DrawKind::Text && entry.resolved.text) {
        // The text's picture sits in its box by the alignment and may overflow it; its shadow is
        // drawn beside it.
        const TextPlacement place = PlaceText(command, {entry.resolved.text, entry.resolved.textScale});
        const float shiftX = std::min(0.0f, command.textLook.shadowOffsetPixels.x);
        const float shiftY = std::min(0.0f, command.textLook.shadowOffsetPixels.y);
        const float spreadX = std::fabs(command.textLook.shadowOffsetPixels.x);
        const float spreadY = std::fabs(command.textLook.shadowOffsetPixels.y);
        const float quadWidth = std::max(command.pixelSize.x, 1.0f);
        const float quadHeight = std::max(command.pixelSize.y, 1.0f);
        const Affine local{(place.width + spreadX) / quadWidth, 0.0f, 0.0f, (place.height + spreadY) / quadHeight,
                           (place.x + shiftX) / quadWidth, (place.y + shiftY) / quadHeight};
        bounds = BoundsOfUnitQuad(command.transform * local);
    } else {
        bounds = BoundsOfUnitQuad(command.transform);
    }
    // Edges snap to whole pixels and filtering reaches a pixel further.
    bounds = {bounds.x - 2.0f, bounds.y - 2.0f, bounds.width + 4.0f, bounds.height + 4.0f};
    if (command.clipped) {
        const PixelRect clip{command.clip.x - 1.0f, command.clip.y - 1.0f, command.clip.width + 2.0f, command.clip.height + 2.0f};
        bounds = Intersect(bounds, clip);
    }
    return bounds;
}

void SdlRenderer::DrawQueuedFrame()
{
    for (Queued& entry : queued) {
        entry.resolved = Resolve(entry.command);
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (layer && (width != layerWidth || height != layerHeight)) {
        DropLayer();
    }
    if (!keepsLayer) {
        ClearTarget(clearColor);
        for (const Queued& entry : queued) {
            Render(entry.command, entry.resolved);
        }
        return;
    }
    // How long each command has been drawn alike, found in the frame before in order (pieces that
    // went away are passed over).
    std::size_t next = 0;
    for (Queued& entry : queued) {
        entry.since = frame;
        if (clearColor != clearBefore) {
            continue;
        }
        for (std::size_t ahead = next; ahead < before.size() && ahead < next + LookAhead; ++ahead) {
            if (Alike(entry, before[ahead])) {
                entry.since = before[ahead].since;
                next = ahead + 1;
                break;
            }
        }
    }
    std::vector<bool>& inLayer = layerRoles;
    inLayer.assign(queued.size(), false);
    // The layer still serves when each command it holds comes again, in order, with nothing drawn
    // over the layer lying under it: commands that moved or changed are drawn on top of it, and a
    // changed one that the layer holds (a cell cleared of its jelly, a number of the HUD) makes
    // it be drawn again.
    bool serves = layer && !layered.empty() && layerClear == clearColor;
    double floatingPixels = 0.0;
    if (serves) {
        Coverage over(width, height);
        std::size_t kept = 0;
        for (std::size_t index = 0; index < queued.size() && serves; ++index) {
            const PixelRect bounds = DrawnBounds(queued[index]);
            if (kept < layered.size() && Alike(queued[index], layered[kept])) {
                serves = !over.Touches(bounds);
                inLayer[index] = true;
                ++kept;
            } else {
                over.Add(bounds);
                floatingPixels += double(bounds.width) * double(bounds.height);
            }
        }
        serves = serves && kept == layered.size();
    }
    // What the layer would best hold now: every steady command that nothing moving lies under.
    std::vector<bool>& wanted = wantedRoles;
    wanted.assign(queued.size(), false);
    double wantedFloatingPixels = 0.0;
    std::size_t wantedCount = 0;
    {
        Coverage over(width, height);
        for (std::size_t index = 0; index < queued.size(); ++index) {
            const PixelRect bounds = DrawnBounds(queued[index]);
            if (frame - queued[index].since >= LayerSteadyFrames && !over.Touches(bounds)) {
                wanted[index] = true;
                ++wantedCount;
            } else {
                over.Add(bounds);
                wantedFloatingPixels += double(bounds.width) * double(bounds.height);
            }
        }
    }
    const double screenPixels = double(width) * double(height);
    if (wantedCount > 0 && (!serves || floatingPixels - wantedFloatingPixels >= screenPixels * WorthRedrawing)) {
        serves = DrawIntoLayer(wanted, width, height);
        if (serves) {
            inLayer.swap(wanted);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    layerUsed = 0;
    if (serves) {
        SDL_RenderCopy(renderer, layer, nullptr, nullptr);
        layerUsed = layered.size();
    } else {
        layered.clear();
        ClearTarget(clearColor);
    }
    for (std::size_t index = 0; index < queued.size(); ++index) {
        if (!serves || !inLayer[index]) {
            Render(queued[index].command, queued[index].resolved);
        }
    }
    before.swap(queued);
    clearBefore = clearColor;
}

bool SdlRenderer::DrawIntoLayer(const std::vector<bool>& into, int width, int height)
{
    layered.clear();
    if (!layer) {
        if (width <= 0 || height <= 0) {
            return false;
        }
        // The screen's own format: the layer's pixels copy over unchanged.
        layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!layer) {
            return false;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        layerWidth = width;
        layerHeight = height;
    }
    if (SDL_SetRenderTarget(renderer, layer) != 0) {
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    ClearTarget(clearColor);
    layerClear = clearColor;
    for (std::size_t index = 0; index < queued.size(); ++index) {
        if (into[index]) {
            Render(queued[index].command, queued[index].resolved);
            layered.push_back(queued[index]);
        }
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    ++layerDraws;
    return true;
}

void SdlRenderer::DropLayer()
{
    if (layer) {
        SDL_DestroyTexture(layer);
        layer = nullptr;
    }
    layerWidth = 0;
    layerHeight = 0;
    layered.clear();
}

} // namespace Cordelo::Core::Sdl
