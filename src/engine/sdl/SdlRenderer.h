#pragma once
// The renderer over an SDL_Renderer: images rasterised at the size they are drawn (SVG through
// SDL2_image at a bucketed pixel size, PNG as they are), cached per image and size and dropped when
// unused; quads, nine-slices, fills and gradients through SDL_RenderGeometry; texts through
// TextRenderer. Works on a window's renderer and on an offscreen software one.
//
// The software renderer pays for every blended pixel, and most of a frame repeats the last one:
// the HUD's panel, the board's cells, the pieces at rest, a still menu. There the commands of a
// frame are kept until its end; those drawn alike (the same command with the same textures) for
// a tenth of a second, with nothing that moves lying under them, are drawn once into an opaque layer.
// Each frame then starts with one plain copy of the layer and draws only what moves or changed,
// in order, over it. The layer is drawn with the very operations the screen would have been drawn
// with, and nothing in it lies over what is drawn after it, so the pixels are the same (the layer's
// code is in SdlRendererLayer.cpp).

#include "engine/Platform.h"
#include "engine/render/Geometry.h"
#include "engine/sdl/SdlText.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cordelo::Core::Sdl {

/// The raster size an image drawn at `pixels` is made at: rounded up to steps of about 12%, so a
/// resize or a scale animation reuses a handful of textures instead of making one per frame.
int BucketPixelSize(float pixels);

class SdlRenderer final : public RenderDevice {
public:
    /// Draws with `renderer` (owned). `target` is the offscreen surface the renderer draws into, if
    /// any (owned too).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Color clearColor) override;
    void Draw(const DrawCommand& command) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    std::optional<TextMeasurement> MeasureText(const DrawCommand& command) override;

    SDL_Renderer* Handle() const { return renderer; }
    std::size_t CachedImageCount() const { return images.size(); }
    std::size_t CachedTextCount() const { return texts->CachedCount(); }
    /// How many of the last frame's commands came from the kept layer (0: none did), and how many
    /// times a layer has been drawn or extended, for tests and benchmarks.
    std::size_t LayeredCommandCount() const { return layerUsed; }
    std::size_t LayerDrawCount() const { return layerDraws; }
    /// Makes the raster an image or text command will be drawn with, if it is not made yet; true
    /// when it had to be made (the costly part). Marks it used, so what is made ahead stays.
    bool Prepare(const DrawCommand& command);
    /// Makes the raster of one image size drawn from a nearby size for a few frames in a row, up
    /// to the last one (a turned screen's new sizes: they stay), which would otherwise be made in
    /// whatever frame the wait ends in; true when one was made. Sizes an animation passes through
    /// change within those frames and are left alone.
    bool PrepareSteadySize();
    /// Looks again for the images that were missing, and opens the fonts anew: files have arrived
    /// since (a package the browser fetched after the start).
    void ForgetMissingFiles();
    /// Off: every frame is drawn whole (to compare against, in tests).
    void SetKeepsLayer(bool on)
    {
        keepsLayer = on;
        DropLayer();
    }

private:
    struct Texture {
        SDL_Texture* texture = nullptr; ///< null: the image could not be made (logged once)
        std::uint64_t lastUsed = 0;
        std::string image;
        int width = 0; ///< the raster's bucket along its longer side (the other is 0)
        int height = 0;
    };
    /// A cached raster of `image` between half and twice the wanted bucket, to draw while an
    /// animation passes through sizes; null when there is none.
    SDL_Texture* StandIn(const std::string& image, int width, int height);
    SDL_Texture* ImageTexture(const std::string& image, Vec2 pixelSize);
    /// The raster bucket an image drawn at `pixelSize` uses (0 for the side that follows).
    void RasterSize(const std::string& image, Vec2 pixelSize, bool& vector, int& width, int& height);
    /// Rasterises the image at that size into the cache under `key`.
    SDL_Texture* MakeImageTexture(const std::string& image, const std::string& key, bool vector, int width, int height);
    SDL_Surface* LoadSurface(const std::string& image, int width, int height);
    /// Draws the mesh; `quadsOnly` says it is made of whole quads of one colour (AppendQuad), which
    /// the software renderer draws with plain copies when unrotated, much faster than triangles.
    void DrawMesh(SDL_Texture* texture, bool quadsOnly = false);
    bool CopyQuads(SDL_Texture* texture);
    /// A one-pixel-wide texture of the gradient, stretched when drawn (triangles with colour
    /// interpolation are slow in the software renderer).
    SDL_Texture* GradientTexture(Color top, Color bottom);
    /// What a command draws with, found as drawing it would (the caches count it as used).
    struct Resolved {
        SDL_Texture* texture = nullptr;
        const TextImage* text = nullptr;
        float textScale = 1.0f;
        bool drawsNothing = false;
        bool operator==(const Resolved&) const = default;
    };
    struct Queued {
        DrawCommand command;
        Resolved resolved;
        /// The frame since which the frames have drawn it alike in its place.
        std::uint64_t since = 0;
    };
    Resolved Resolve(const DrawCommand& command);
    void Render(const DrawCommand& command, const Resolved& resolved);
    void DrawText(const DrawCommand& command, const TextRenderer::Drawn& drawn);
    /// Where a text's picture goes in its quad (pixels from the quad's top left).
    struct TextPlacement {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    static TextPlacement PlaceText(const DrawCommand& command, const TextRenderer::Drawn& drawn);
    /// The software frame: the kept layer (drawn again when it no longer serves), then the rest.
    void DrawQueuedFrame();
    /// The same command drawn with the same textures: the same pixels.
    static bool Alike(const Queued& first, const Queued& second);
    /// The screen pixels a command may touch, on the safe side.
    static PixelRect DrawnBounds(const Queued& entry);
    /// Draws the queued commands marked `into` onto the kept layer (made first when missing).
    bool DrawIntoLayer(const std::vector<bool>& into, int width, int height);
    void DropLayer();
    /// Fills the render target with `color`, opaque.
    void ClearTarget(Color color);
    void ApplyClip(const DrawCommand& command);

    SDL_Renderer* renderer;
    SDL_Surface* target;
    std::unique_ptr<TextRenderer> texts;
    enum class Source { Missing, Vector, Raster };
    /// Where an image comes from, found once: looking for a file asks the file system, which is
    /// slow in a browser. A vector image's text is kept, as it is rasterised again at each size.
    struct SourceFile {
        Source kind = Source::Missing;
        std::string file;
        std::vector<std::uint8_t> vectorText;
    };
    SourceFile& SourceOf(const std::string& image);
    std::unordered_map<std::string, SourceFile> sources;
    std::unordered_map<std::string, Texture> images;
    std::unordered_map<std::string, bool> brokenImages;
    /// The cached raster sizes of each vector image.
    std::unordered_map<std::string, std::vector<std::pair<int, int>>> rasters;
    /// Since which frame, and until which, a size without its own raster has been drawn, and the
    /// raster it wants (the image is empty until a stand-in drew it).
    struct Wanted {
        std::uint64_t since = 0;
        std::uint64_t last = 0;
        std::string image;
        int width = 0;
        int height = 0;
    };
    /// Frames in a row a stood-in size is drawn before PrepareSteadySize takes it for one that stays.
    static constexpr std::uint64_t SteadyFrames = 6;
    std::unordered_map<std::string, Wanted> wantedSince;
    Mesh mesh;
    std::vector<SDL_Vertex> vertices;
    std::uint64_t frame = 0;
    bool clipOn = false;
    /// Rectangle copies are only faster in the software renderer; a graphics card draws triangles
    /// just as fast, with sub-pixel positions and watertight edges.
    bool software = false;
    PixelRect currentClip;

    // The software frame (see the top of this file).
    Color clearColor;
    std::vector<Queued> queued;
    /// The frame before, to see which commands repeat.
    std::vector<Queued> before;
    Color clearBefore;
    /// The layer and the commands drawn into it, in order, over `layerClear`.
    SDL_Texture* layer = nullptr;
    int layerWidth = 0;
    int layerHeight = 0;
    std::vector<Queued> layered;
    Color layerClear;
    bool keepsLayer = true;
    std::size_t layerUsed = 0;
    std::size_t layerDraws = 0;
    /// Which queued commands the layer holds, and would best hold (kept to spare allocations).
    std::vector<bool> layerRoles;
    std::vector<bool> wantedRoles;
};

} // namespace Cordelo::Core::Sdl
