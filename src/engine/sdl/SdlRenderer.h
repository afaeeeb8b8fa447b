#pragma once
// The renderer over an SDL_Renderer: images rasterised at the size they are drawn (SVG through
// SDL2_image at a bucketed pixel size, PNG as they are), cached per image and size and dropped when
// unused; quads, nine-slices, fills and gradients through SDL_RenderGeometry; texts through
// TextRenderer. Works on a window's renderer and on an offscreen software one.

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
    SDL_Surface* LoadSurface(const std::string& image, int width, int height);
    /// Draws the mesh; `quadsOnly` says it is made of whole quads of one colour (AppendQuad), which
    /// the software renderer draws with plain copies when unrotated, much faster than triangles.
    void DrawMesh(SDL_Texture* texture, bool quadsOnly = false);
    bool CopyQuads(SDL_Texture* texture);
    /// A one-pixel-wide texture of the gradient, stretched when drawn (triangles with colour
    /// interpolation are slow in the software renderer).
    SDL_Texture* GradientTexture(Color top, Color bottom);
    void DrawText(const DrawCommand& command);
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
    /// Since which frame, and until which, a size without its own raster has been drawn.
    struct Wanted {
        std::uint64_t since = 0;
        std::uint64_t last = 0;
    };
    std::unordered_map<std::string, Wanted> wantedSince;
    Mesh mesh;
    std::vector<SDL_Vertex> vertices;
    std::uint64_t frame = 0;
    bool clipOn = false;
    /// Rectangle copies are only faster in the software renderer; a graphics card draws triangles
    /// just as fast, with sub-pixel positions and watertight edges.
    bool software = false;
    PixelRect currentClip;
};

} // namespace Cordelo::Core::Sdl
