/*
 * Draws a frame's commands through an SDL_Renderer and keeps the textures they need. Between
 * BeginFrame and EndFrame, Draw sends each command through Resolve, which finds or makes its
 * texture, and Render, which clips and draws it; with a software renderer the commands are queued
 * instead and EndFrame draws them. Image textures are cached by name and raster size, stamped with
 * the frame counter at each use, and freed by EndFrame after long disuse. A vector image wanted at
 * a new size can be drawn from a raster of a similar size until the new size has proved steady.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Cordelo::Core::Sdl {

namespace {

// Clamps first, so a colour brightened past 1 stays at 255 instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
Uint8 ToByte(float value)
{
    return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color)
{
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

/// Frames an image or text may go unused before its texture is freed.
constexpr std::uint64_t UnusedFrames = 300;

/// The whole file; false when it cannot be read (an empty file reads as a fault too: no image
/// format is empty).
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    bytes.clear();
    std::uint8_t buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    // The read loop ends the same way at the end of the file and on a fault, so the error flag
    // tells them apart; it has to be read before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && !bytes.empty();
}

} // namespace

// Rounds a drawn size up to one of a few raster sizes, so that small changes of size share a
// texture. For 130.2 the wanted size is 131, the power 128 and the step 16, which gives 144. Sizes
// up to 16 share one raster, and nothing exceeds 4096.
int BucketPixelSize(float pixels)
{
    // Written as a negation so that a NaN is caught here together with zero and negative sizes.
    if (!(pixels > 0.0f)) {
        return 1;
    }
    const int wanted = std::min(4096, int(std::ceil(pixels)));
    if (wanted <= 16) {
        return 16;
    }
    // Eight steps per doubling: 128, 144, 160 ... 256, 288 ...
    int power = 1;
    while (power * 2 <= wanted) {
        power *= 2;
    }
    // Between 16 and 32 the step is 2, so 17 becomes 18; the step doubles with each power, which
    // keeps the upscaling of the raster within about an eighth.
    const int step = std::max(1, power / 8);
    return std::min(4096, (wanted + step - 1) / step * step);
}

// Takes over both handles: the destructor destroys the renderer and, when one was given, the
// surface. A renderer whose info cannot be read is treated as a software one.
SdlRenderer::SdlRenderer(SDL_Renderer* handle, SDL_Surface* surface)
    : renderer(handle), target(surface), texts(std::make_unique<TextRenderer>(handle))
{
    // Untextured fills use the renderer's own blend mode; without this a translucent rectangle
    // would overwrite what is below it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer()
{
    DropLayer();
    for (auto& entry : images) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
    images.clear();
    // Text textures belong to the renderer too: they go before it.
    texts.reset();
    // Destroying the renderer frees its remaining textures, so everything holding one has let go
    // by now. The surface goes last, since a renderer made on a surface keeps drawing into it
    // without owning it.
    SDL_DestroyRenderer(renderer);
    if (target) {
        SDL_FreeSurface(target);
    }
}

void SdlRenderer::BeginFrame(Color clear)
{
    // The counter moves before any drawing, so every use in this frame is stamped with the same
    // new number, which the eviction and the steady size count compare against.
    ++frame;
    // SDL keeps the clip rectangle from one frame to the next, so it is reset together with
    // clipOn, the record ApplyClip relies on.
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    clearColor = clear;
    queued.clear();
    // With a software renderer nothing is drawn yet: the colour is kept in clearColor and the
    // commands gather in `queued` until EndFrame.
    if (!software) {
        ClearTarget(clear);
    }
}

void SdlRenderer::ClearTarget(Color color)
{
    // The colour's own alpha is ignored, so the cleared frame is opaque.
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    SDL_RenderClear(renderer);
}

void SdlRenderer::EndFrame()
{
    if (software) {
        DrawQueuedFrame();
    }
    SDL_RenderPresent(renderer);
    // Eviction runs once in 60 frames, after the frame is shown. An image last used in frame 10 is
    // 290 frames old at frame 300 and stays; at frame 360 it is 350 old and is freed.
    if (frame % 60 == 0) {
        for (auto entry = images.begin(); entry != images.end();) {
            // Broken images stay remembered, so they are logged once and not retried each frame.
            if (entry->second.texture && frame - entry->second.lastUsed > UnusedFrames) {
                SDL_DestroyTexture(entry->second.texture);
                // The size must leave the list of rasters along with its texture, since StandIn
                // chooses from that list. Gradients and PNGs have no entry there.
                if (auto sizes = rasters.find(entry->second.image); sizes != rasters.end()) {
                    auto& list = sizes->second;
                    list.erase(std::remove(list.begin(), list.end(), std::make_pair(entry->second.width, entry->second.height)),
                               list.end());
                }
                entry = images.erase(entry);
            } else {
                ++entry;
            }
        }
        texts->Evict(frame, UnusedFrames);
        // Sizes that were wanted briefly and never rasterised would otherwise pile up here.
        for (auto wanted = wantedSince.begin(); wanted != wantedSince.end();) {
            wanted = frame - wanted->second.last > UnusedFrames ? wantedSince.erase(wanted) : std::next(wanted);
        }
    }
}

// Only names that resolved to no file are forgotten, with their warning flag and their empty cache
// entries, so the next draw resolves them again. An image whose file was found but could not be
// read or decoded stays marked as broken.
void SdlRenderer::ForgetMissingFiles()
{
    for (auto source = sources.begin(); source != sources.end();) {
        if (source->second.kind != Source::Missing) {
            ++source;
            continue;
        }
        const std::string image = source->first;
        brokenImages.erase(image);
        for (auto entry = images.begin(); entry != images.end();) {
            entry = !entry->second.texture && entry->second.image == image ? images.erase(entry) : std::next(entry);
        }
        source = sources.erase(source);
    }
    texts->ForgetFonts();
    // The kept commands name textures that are gone now.
    DropLayer();
    before.clear();
}

// Decodes an image into a surface that the caller must free, or returns null after logging the
// first failure for that name. Width and height matter to vector images only; one of them is 0,
// and SDL_image then derives it from the proportions.
SDL_Surface* SdlRenderer::LoadSurface(const std::string& image, int width, int height)
{
    SourceFile& source = SourceOf(image);
    if (source.kind == Source::Missing) {
        if (!brokenImages[image]) {
            Log::Warning("Image " + image + ": no such image resource; drawing nothing in its place");
            brokenImages[image] = true;
        }
        return nullptr;
    }
    std::vector<std::uint8_t> rasterBytes;
    // The text of an SVG stays in its source entry, because it is rasterised again for each new
    // size; the bytes of a PNG are needed once and go with this call.
    std::vector<std::uint8_t>& bytes = source.kind == Source::Vector ? source.vectorText : rasterBytes;
    if (bytes.empty() && !ReadFile(source.file, bytes)) {
        if (!brokenImages[image]) {
            Log::Error("Image " + source.file + ": cannot be read; drawing nothing in its place");
            brokenImages[image] = true;
        }
        return nullptr;
    }
    // The stream reads straight from `bytes` without a copy, so the bytes must stay unchanged
    // until it is closed.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (source.kind == Source::Vector) {
        surface = IMG_LoadSizedSVG_RW(stream, width, height);
    } else {
        // The 0 leaves the stream open, so the single close below serves both branches.
        surface = IMG_Load_RW(stream, 0);
    }
    SDL_RWclose(stream);
    if (!surface && !brokenImages[image]) {
        Log::Error("Image " + source.file + ": " + IMG_GetError() + "; drawing nothing in its place");
        brokenImages[image] = true;
    }
    return surface;
}

// Resolves a name to its file once and remembers the answer, also when there is no file, so
// drawing does not search the resources each frame. The extension alone decides between vector and
// raster, and it is matched exactly as ".svg".
SdlRenderer::SourceFile& SdlRenderer::SourceOf(const std::string& image)
{
    if (auto found = sources.find(image); found != sources.end()) {
        return found->second;
    }
    SourceFile source;
    if (const auto file = Resources::Resolve(image)) {
        source.kind = file->extension() == ".svg" ? Source::Vector : Source::Raster;
        source.file = file->string();
    }
    return sources.emplace(image, std::move(source)).first->second;
}

// Finds a raster already made that can be drawn in place of the wanted size, or null. Exactly one
// of width and height is above 0, and only rasters keyed by that same side are compared.
SDL_Texture* SdlRenderer::StandIn(const std::string& image, int width, int height)
{
    const auto found = rasters.find(image);
    if (found == rasters.end()) {
        return nullptr;
    }
    // The nearest raster between half and twice the wanted size; a larger one wins a tie, as
    // drawing smaller stays sharper than drawing bigger.
    const int wanted = width > 0 ? width : height;
    int best = 0;
    float bestRatio = 0.0f;
    for (const auto& [rasterWidth, rasterHeight] : found->second) {
        const int size = width > 0 ? rasterWidth : rasterHeight;
        // For a wanted size of 100 this accepts 50 to 200; rasters keyed by the other side have 0
        // here and are skipped.
        if (size <= 0 || size * 2 < wanted || size > wanted * 2) {
            continue;
        }
        // The factor breaks the tie: for a wanted 100, a raster of 125 scores 1.25 and one of 80
        // scores 1.2625, so the larger is taken.
        const float ratio = size >= wanted ? float(size) / float(wanted) : float(wanted) / float(size) * 1.01f;
        if (best == 0 || ratio < bestRatio) {
            best = size;
            bestRatio = ratio;
        }
    }
    if (best == 0) {
        return nullptr;
    }
    // Must be spelled exactly as ImageTexture builds its key, with 0 for the side that was not
    // chosen.
    const std::string key = image + '\x1f' + std::to_string(width > 0 ? best : 0) + 'x' + std::to_string(width > 0 ? 0 : best);
    auto entry = images.find(key);
    if (entry == images.end() || !entry->second.texture) {
        return nullptr;
    }
    entry->second.lastUsed = frame;
    return entry->second.texture;
}

// Gives the size that goes into the cache key: 130 by 60 becomes width 144 and height 0, while 60
// by 130 becomes width 0 and height 144. A raster image gets 0 by 0, so it has one texture for all
// drawn sizes.
void SdlRenderer::RasterSize(const std::string& image, Vec2 pixelSize, bool& vector, int& width, int& height)
{
    // SVG is rasterised at the drawn size (bucketed); a PNG has one size whatever it is drawn at.
    vector = SourceOf(image).kind == Source::Vector;
    width = 0;
    height = 0;
    if (vector) {
        // The longer side picks the bucket; the other follows the image's own proportions.
        if (pixelSize.x >= pixelSize.y) {
            width = BucketPixelSize(pixelSize.x);
        } else {
            height = BucketPixelSize(pixelSize.y);
        }
    }
}

SDL_Texture* SdlRenderer::ImageTexture(const std::string& image, Vec2 pixelSize)
{
    bool vector = false;
    int width = 0;
    int height = 0;
    RasterSize(image, pixelSize, vector, width, height);
    const std::string key = image + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto found = images.find(key); found != images.end()) {
        found->second.lastUsed = frame;
        return found->second.texture;
    }
    if (vector) {
        // A piece shrinking away (an explosion, a popup closing) passes a new size every few
        // frames: a larger raster already made draws it, and only a size that stays for a while
        // is rasterised anew. Rasterising SVG is far slower than drawing a texture a bit smaller.
        // Only frames in a row count: a size passed through twice is not a size that stays.
        Wanted& wanted = wantedSince[key];
        // A size last wanted in frame 10 and again in 12 has missed a frame, so its count starts
        // over at 12; wanted in 11, it would have gone on.
        if (wanted.last + 1 < frame) {
            wanted.since = frame;
        }
        wanted.last = frame;
        if (frame - wanted.since < 20) {
            if (SDL_Texture* standIn = StandIn(image, width, height)) {
                wanted.image = image;
                wanted.width = width;
                wanted.height = height;
                return standIn;
            }
        }
        wantedSince.erase(key);
    }
    return MakeImageTexture(image, key, vector, width, height);
}

// Makes at most one raster per call, so that a turned screen's many new sizes are spread over
// several frames. It has to run before the next BeginFrame, since only sizes wanted in the current
// frame count.
bool SdlRenderer::PrepareSteadySize()
{
    for (auto wanted = wantedSince.begin(); wanted != wantedSince.end(); ++wanted) {
        const Wanted& size = wanted->second;
        if (size.image.empty() || size.last != frame || frame - size.since < SteadyFrames) {
            continue;
        }
        // Copied before the erase, which destroys the key and the entry these values come from.
        const std::string key = wanted->first;
        const std::string image = size.image;
        const int width = size.width;
        const int height = size.height;
        wantedSince.erase(wanted);
        MakeImageTexture(image, key, true, width, height);
        return true;
    }
    return false;
}

// Makes a texture and stores it under the key, whatever the outcome: a failure is stored as null,
// so later lookups find it and stop there. The caller has already checked that the key is not
// cached.
SDL_Texture* SdlRenderer::MakeImageTexture(const std::string& image, const std::string& key, bool vector, int width, int height)
{
    Texture entry;
    entry.lastUsed = frame;
    entry.image = image;
    entry.width = width;
    entry.height = height;
    // The mark belongs to the name, not the size: once one size has failed no other is tried,
    // while textures made before go on being drawn.
    if (!brokenImages[image]) {
        if (SDL_Surface* surface = LoadSurface(image, width, height)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                if (vector) {
                    // Only vector rasters are listed, as only they come in several sizes that
                    // StandIn can choose from.
                    rasters[image].emplace_back(width, height);
                }
            } else {
                Log::Error("Image " + image + ": cannot make a texture (" + SDL_GetError() + ")");
                brokenImages[image] = true;
            }
        }
    }
    images[key] = entry;
    return entry.texture;
}

bool SdlRenderer::Prepare(const DrawCommand& command)
{
    if (command.kind == DrawKind::Text) {
        // The box as Resolve passes it, so the texture made is the one the frame will look up.
        return !command.text.empty() && texts->Prepare(command.text, command.textLook, int(std::floor(std::max(command.pixelSize.x, 1.0f))),
                                                       int(std::floor(std::max(command.pixelSize.y, 1.0f))), frame);
    }
    if (command.image.empty() || command.kind == DrawKind::Gradient) {
        return false;
    }
    bool vector = false;
    int width = 0;
    int height = 0;
    RasterSize(command.image, command.pixelSize, vector, width, height);
    const std::string key = command.image + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto found = images.find(key); found != images.end()) {
        // Refreshing the stamp keeps a texture made ahead from being evicted before it is first
        // shown, as long as the scene still offers it.
        found->second.lastUsed = frame;
        return false;
    }
    MakeImageTexture(command.image, key, vector, width, height);
    return true;
}

// Makes a strip one pixel wide and 256 high that is stretched over the quad, and keeps it with the
// images. The colours are reduced to bytes before the key is built, so two colours that look the
// same share a strip.
SDL_Texture* SdlRenderer::GradientTexture(Color top, Color bottom)
{
    const SDL_Color from = ToSdl(top);
    const SDL_Color to = ToSdl(bottom);
    char key[64];
    // Starts with the character that separates name and size in image keys, so the two kinds of
    // key stay apart.
    std::snprintf(key, sizeof key, "\x1fgradient %02x%02x%02x%02x-%02x%02x%02x%02x", from.r, from.g, from.b, from.a, to.r, to.g,
                  to.b, to.a);
    if (auto found = images.find(key); found != images.end()) {
        found->second.lastUsed = frame;
        return found->second.texture;
    }
    constexpr int Steps = 256;
    Texture entry;
    entry.lastUsed = frame;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, Steps, 32, SDL_PIXELFORMAT_ARGB8888)) {
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        for (int row = 0; row < Steps; ++row) {
            // Dividing by 255 rather than 256 makes the last row exactly the bottom colour.
            const float t = float(row) / float(Steps - 1);
            auto mix = [t](Uint8 first, Uint8 second) { return Uint8(std::lround(float(first) + (float(second) - float(first)) * t)); };
            // The pitch is in bytes and a pixel takes four, so the index steps by whole rows even
            // if SDL pads them.
            pixels[row * (surface->pitch / 4)] = SDL_MapRGBA(surface->format, mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a));
        }
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (entry.texture) {
            // Opaque gradients (backgrounds) need no blending, which is much cheaper.
            SDL_SetTextureBlendMode(entry.texture, from.a == 255 && to.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
    }
    images[key] = entry;
    return entry.texture;
}

// Keeps clipOn and currentClip in step with SDL's clip rectangle, so that neighbouring commands
// with the same clip cause no further SDL calls. Any other code that changes the clip must update
// both.
void SdlRenderer::ApplyClip(const DrawCommand& command)
{
    if (!command.clipped) {
        if (clipOn) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipOn = false;
        }
        return;
    }
    if (clipOn && currentClip == command.clip) {
        return;
    }
    const SDL_Rect rect{int(std::floor(command.clip.x)), int(std::floor(command.clip.y)), int(std::ceil(command.clip.width)),
                        int(std::ceil(command.clip.height))};
    SDL_RenderSetClipRect(renderer, &rect);
    clipOn = true;
    currentClip = command.clip;
}

// Draws the mesh as plain rectangle copies. It returns false before anything is drawn when some
// quad is not upright, so the caller can still draw the whole mesh another way. Each four vertices
// must be one quad in order round its edge, and all share the first vertex's colour.
bool SdlRenderer::CopyQuads(SDL_Texture* texture)
{
    if (mesh.vertices.empty() || mesh.vertices.size() % 4 != 0) {
        return false;
    }
    const MeshVertex& first = mesh.vertices.front();
    // Only an unrotated, unsheared quad maps to a rectangle copy.
    for (std::size_t index = 0; index < mesh.vertices.size(); index += 4) {
        const MeshVertex* quad = &mesh.vertices[index];
        // A quad turned by 90 degrees fails here too, since its first edge then runs vertically.
        if (quad[0].position.y != quad[1].position.y || quad[1].position.x != quad[2].position.x ||
            quad[2].position.y != quad[3].position.y || quad[3].position.x != quad[0].position.x) {
            return false;
        }
    }
    const SDL_Color color = ToSdl(first.color);
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        // The tint stays set on the texture, which is shared by all commands that use it, so it is
        // written before every copy, also when it is plain white.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
    } else {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    }
    for (std::size_t index = 0; index < mesh.vertices.size(); index += 4) {
        const MeshVertex& from = mesh.vertices[index];
        const MeshVertex& to = mesh.vertices[index + 2];
        // Edges snap to whole pixels, each edge on its own: the pieces of a nine-slice share their
        // edges, so they meet exactly instead of leaving a hairline seam between them.
        const float left = std::round(std::min(from.position.x, to.position.x));
        const float right = std::round(std::max(from.position.x, to.position.x));
        const float top = std::round(std::min(from.position.y, to.position.y));
        const float bottom = std::round(std::max(from.position.y, to.position.y));
        const SDL_FRect target{left, top, right - left, bottom - top};
        if (target.w <= 0.0f || target.h <= 0.0f) {
            continue;
        }
        if (!texture) {
            SDL_RenderFillRectF(renderer, &target);
            continue;
        }
        const float uLeft = std::min(from.uv.x, to.uv.x);
        const float vTop = std::min(from.uv.y, to.uv.y);
        const SDL_Rect source{int(std::lround(uLeft * float(textureWidth))), int(std::lround(vTop * float(textureHeight))),
                              int(std::lround(std::fabs(to.uv.x - from.uv.x) * float(textureWidth))),
                              int(std::lround(std::fabs(to.uv.y - from.uv.y) * float(textureHeight)))};
        if (source.w <= 0 || source.h <= 0) {
            continue;
        }
        // A mirrored transform (a negative scale) flips the copy.
        int flip = SDL_FLIP_NONE;
        // Compares the direction of the corners with that of the texture coordinates: positions
        // running from 50 to 10 while u runs from 0 to 1 need a flip, but when both run backwards
        // the picture is already the right way round.
        if ((to.position.x < from.position.x) != (to.uv.x < from.uv.x)) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if ((to.position.y < from.position.y) != (to.uv.y < from.uv.y)) {
            flip |= SDL_FLIP_VERTICAL;
        }
        SDL_RenderCopyExF(renderer, texture, &source, &target, 0.0, nullptr, SDL_RendererFlip(flip));
    }
    return true;
}

// Only a software renderer tries rectangle copies; in all other cases, or when CopyQuads refuses,
// the same mesh goes out as triangles with a colour per vertex.
void SdlRenderer::DrawMesh(SDL_Texture* texture, bool quadsOnly)
{
    if (quadsOnly && software && CopyQuads(texture)) {
        return;
    }
    vertices.clear();
    for (const MeshVertex& vertex : mesh.vertices) {
        vertices.push_back({{vertex.position.x, vertex.position.y}, ToSdl(vertex.color), {vertex.uv.x, vertex.uv.y}});
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), mesh.indices.data(), int(mesh.indices.size()));
    }
}

// The queue holds a copy of the command with an empty result, as textures are not looked up until
// the frame is drawn.
void SdlRenderer::Draw(const DrawCommand& command)
{
    if (software) {
        queued.push_back({command, {}, 0});
        return;
    }
    Render(command, Resolve(command));
}

// Looks up or makes what the command draws, without drawing it. A command that names no image
// keeps a null texture with drawsNothing unset, so it is filled with plain colour; one that names
// an image without a texture is left out.
SdlRenderer::Resolved SdlRenderer::Resolve(const DrawCommand& command)
{
    Resolved resolved;
    if (command.kind == DrawKind::Text) {
        // The box is cut to whole pixels and is at least 1, so 120.7 becomes 120 and 0.4 becomes
        // 1. Prepare and MeasureText do the same, and all three must agree or a text made ahead
        // would not be found.
        const TextRenderer::Drawn drawn = texts->Get(command.text, command.textLook, int(std::floor(std::max(command.pixelSize.x, 1.0f))),
                                                     int(std::floor(std::max(command.pixelSize.y, 1.0f))), frame);
        resolved.text = drawn.image;
        resolved.textScale = drawn.scale;
        resolved.drawsNothing = !drawn.image;
    } else if (command.kind == DrawKind::Gradient) {
        resolved.texture = GradientTexture(command.tint, command.tint2);
        resolved.drawsNothing = !resolved.texture;
    } else if (!command.image.empty()) {
        resolved.texture = ImageTexture(command.image, command.pixelSize);
        // a missing or broken image draws nothing
        resolved.drawsNothing = !resolved.texture;
    }
    return resolved;
}

void SdlRenderer::Render(const DrawCommand& command, const Resolved& resolved)
{
    ApplyClip(command);
    if (resolved.drawsNothing) {
        return;
    }
    if (command.kind == DrawKind::Text) {
        DrawText(command, {resolved.text, resolved.textScale});
        return;
    }
    mesh.Clear();
    if (command.kind == DrawKind::Gradient) {
        // Both colours are already in the strip, so the quad is white to leave them unchanged.
        AppendQuad(mesh, command.transform, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::White());
        DrawMesh(resolved.texture, true);
        return;
    }
    BuildMesh(command, mesh);
    // A radial fill is cut along slanted lines, so its mesh is not made of quads and must not be
    // offered to CopyQuads.
    const bool quadsOnly = command.kind == DrawKind::Image || command.kind == DrawKind::Sliced ||
                           (command.kind == DrawKind::Filled && command.fillMethod != FillMethod::Radial360);
    DrawMesh(resolved.texture, quadsOnly);
}

// The image must not be null; DrawText checks that first. A text larger than its quad is not moved
// inside: 120 pixels centred in 100 start at -10 and stick out equally on both sides.
SdlRenderer::TextPlacement SdlRenderer::PlaceText(const DrawCommand& command, const TextRenderer::Drawn& drawn)
{
    const float quadWidth = std::max(command.pixelSize.x, 1.0f);
    const float quadHeight = std::max(command.pixelSize.y, 1.0f);
    TextPlacement place;
    place.width = float(drawn.image->width) * drawn.scale;
    place.height = float(drawn.image->height) * drawn.scale;
    const TextLook& look = command.textLook;
    // Place the text's box inside the quad by the alignment, in the quad's pixels.
    if (look.horizontal == HorizontalAlign::Center) {
        place.x = (quadWidth - place.width) * 0.5f;
    } else if (look.horizontal == HorizontalAlign::Right) {
        place.x = quadWidth - place.width;
    }
    if (look.vertical == VerticalAlign::Middle) {
        place.y = (quadHeight - place.height) * 0.5f;
    } else if (look.vertical == VerticalAlign::Bottom) {
        place.y = quadHeight - place.height;
    }
    return place;
}

void SdlRenderer::DrawText(const DrawCommand& command, const TextRenderer::Drawn& drawn)
{
    const TextImage* image = drawn.image;
    if (!image) {
        return;
    }
    const float quadWidth = std::max(command.pixelSize.x, 1.0f);
    const float quadHeight = std::max(command.pixelSize.y, 1.0f);
    const TextPlacement place = PlaceText(command, drawn);
    const float imageWidth = place.width;
    const float imageHeight = place.height;
    const float x = place.x;
    const float y = place.y;
    const TextLook& look = command.textLook;
    auto drawLayer = [&](SDL_Texture* texture, Color color, Vec2 offset) {
        if (!texture || color.a <= 0.0f) {
            return;
        }
        mesh.Clear();
        // AppendQuad takes corners as fractions of the quad, which the command's transform then
        // places: a text 100 wide at x 50 in a quad of 200 runs from 0.25 to 0.75.
        const Vec2 min{(x + offset.x) / quadWidth, (y + offset.y) / quadHeight};
        const Vec2 max{(x + offset.x + imageWidth) / quadWidth, (y + offset.y + imageHeight) / quadHeight};
        AppendQuad(mesh, command.transform, min, max, {0, 0}, {1, 1}, color);
        DrawMesh(texture, true);
    };
    // Drawn from back to front: shadow, outline, fill. The shadow takes the outline's shape when
    // there is one, so that it matches the whole letter as seen.
    if (look.shadowColor.a > 0.0f) {
        drawLayer(image->outline ? image->outline : image->fill, look.shadowColor, look.shadowOffsetPixels);
    }
    drawLayer(image->outline, look.outlineColor, {0, 0});
    drawLayer(image->fill, command.tint, {0, 0});
}

// Runs the fitting step without drawing the command, and gives nothing for commands that are not
// text. The width is that of the widest line and the height is line height times lines, so three
// lines of 20 give 60.
std::optional<TextMeasurement> SdlRenderer::MeasureText(const DrawCommand& command)
{
    if (command.kind != DrawKind::Text) {
        return std::nullopt;
    }
    const TextFit fit = texts->Fit(command.text, command.textLook, int(std::floor(std::max(command.pixelSize.x, 1.0f))),
                                   int(std::floor(std::max(command.pixelSize.y, 1.0f))));
    int widest = 0;
    for (const TextLine& line : fit.lines) {
        widest = std::max(widest, line.width);
    }
    return TextMeasurement{fit.pixelSize, int(fit.lines.size()), fit.wrapped, fit.fits, widest,
                           fit.lineHeight * int(fit.lines.size())};
}

bool SdlRenderer::SaveScreenshot(const std::string& path)
{
    int width = 0;
    int height = 0;
    // The output size is in real pixels, which on a high-DPI window is more than the window's own
    // size.
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        Log::Error("Screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        Log::Error("Screenshot " + path + ": " + SDL_GetError());
        return false;
    }
    bool saved = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
    if (saved) {
        // The frame is opaque whatever blending left in the alpha channel.
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        const int stride = surface->pitch / 4;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                // In this format alpha is the top byte of each pixel, so setting it leaves the
                // colour as it was.
                pixels[row * stride + column] |= 0xFF000000u;
            }
        }
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!saved) {
        // SDL_image shares SDL's error text, so this gives the reason for a failed read of the
        // pixels as well as for a failed save.
        Log::Error("Screenshot " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace Cordelo::Core::Sdl
