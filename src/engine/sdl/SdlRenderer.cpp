#include "engine/sdl/SdlRenderer.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Sdl {

namespace {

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

} // namespace

int BucketPixelSize(float pixels)
{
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
    const int step = std::max(1, power / 8);
    return std::min(4096, (wanted + step - 1) / step * step);
}

SdlRenderer::SdlRenderer(SDL_Renderer* handle, SDL_Surface* surface)
    : renderer(handle), target(surface), texts(std::make_unique<TextRenderer>(handle))
{
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer()
{
    for (auto& entry : images) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
        }
    }
    images.clear();
    // Text textures belong to the renderer too: they go before it.
    texts.reset();
    SDL_DestroyRenderer(renderer);
    if (target) {
        SDL_FreeSurface(target);
    }
}

void SdlRenderer::BeginFrame(Color clear)
{
    ++frame;
    SDL_RenderSetClipRect(renderer, nullptr);
    clipOn = false;
    SDL_SetRenderDrawColor(renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
    SDL_RenderClear(renderer);
}

void SdlRenderer::EndFrame()
{
    SDL_RenderPresent(renderer);
    if (frame % 60 == 0) {
        for (auto entry = images.begin(); entry != images.end();) {
            // Broken images stay remembered, so they are logged once and not retried each frame.
            if (entry->second.texture && frame - entry->second.lastUsed > UnusedFrames) {
                SDL_DestroyTexture(entry->second.texture);
                entry = images.erase(entry);
            } else {
                ++entry;
            }
        }
        texts->Evict(frame, UnusedFrames);
    }
}

SDL_Surface* SdlRenderer::LoadSurface(const std::string& image, int width, int height)
{
    const auto file = Resources::Resolve(image);
    if (!file) {
        if (!brokenImages[image]) {
            Log::Warning("Image " + image + ": no such image resource; drawing nothing in its place");
            brokenImages[image] = true;
        }
        return nullptr;
    }
    const auto bytes = Resources::LoadBytes(image);
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    SDL_Surface* surface = nullptr;
    if (file->extension() == ".svg") {
        surface = IMG_LoadSizedSVG_RW(stream, width, height);
    } else {
        surface = IMG_Load_RW(stream, 0);
    }
    SDL_RWclose(stream);
    if (!surface && !brokenImages[image]) {
        Log::Error("Image " + file->string() + ": " + IMG_GetError() + "; drawing nothing in its place");
        brokenImages[image] = true;
    }
    return surface;
}

SdlRenderer::Source SdlRenderer::SourceOf(const std::string& image)
{
    if (auto found = sources.find(image); found != sources.end()) {
        return found->second;
    }
    const auto file = Resources::Resolve(image);
    const Source source = !file ? Source::Missing : file->extension() == ".svg" ? Source::Vector : Source::Raster;
    sources.emplace(image, source);
    return source;
}

SDL_Texture* SdlRenderer::ImageTexture(const std::string& image, Vec2 pixelSize)
{
    // SVG is rasterised at the drawn size (bucketed); a PNG has one size whatever it is drawn at.
    const bool vector = SourceOf(image) == Source::Vector;
    int width = 0;
    int height = 0;
    if (vector) {
        // The longer side picks the bucket; the other follows the image's own proportions.
        if (pixelSize.x >= pixelSize.y) {
            width = BucketPixelSize(pixelSize.x);
        } else {
            height = BucketPixelSize(pixelSize.y);
        }
    }
    const std::string key = image + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
    if (auto found = images.find(key); found != images.end()) {
        found->second.lastUsed = frame;
        return found->second.texture;
    }
    Texture entry;
    entry.lastUsed = frame;
    if (!brokenImages[image]) {
        if (SDL_Surface* surface = LoadSurface(image, width, height)) {
            entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            } else {
                Log::Error("Image " + image + ": cannot make a texture (" + SDL_GetError() + ")");
                brokenImages[image] = true;
            }
        }
    }
    images[key] = entry;
    return entry.texture;
}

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

void SdlRenderer::DrawMesh(SDL_Texture* texture)
{
    vertices.clear();
    for (const MeshVertex& vertex : mesh.vertices) {
        vertices.push_back({{vertex.position.x, vertex.position.y}, ToSdl(vertex.color), {vertex.uv.x, vertex.uv.y}});
    }
    if (!vertices.empty()) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), mesh.indices.data(), int(mesh.indices.size()));
    }
}

void SdlRenderer::Draw(const DrawCommand& command)
{
    ApplyClip(command);
    if (command.kind == DrawKind::Text) {
        DrawText(command);
        return;
    }
    SDL_Texture* texture = nullptr;
    if (!command.image.empty() && command.kind != DrawKind::Gradient) {
        texture = ImageTexture(command.image, command.pixelSize);
        if (!texture) {
            return; // a missing or broken image draws nothing
        }
    }
    mesh.Clear();
    BuildMesh(command, mesh);
    DrawMesh(texture);
}

void SdlRenderer::DrawText(const DrawCommand& command)
{
    const float quadWidth = std::max(command.pixelSize.x, 1.0f);
    const float quadHeight = std::max(command.pixelSize.y, 1.0f);
    const TextImage* image = texts->Get(command.text, command.textLook, int(std::floor(quadWidth)), frame);
    if (!image) {
        return;
    }
    const TextLook& look = command.textLook;
    // Place the text's box inside the quad by the alignment, in the quad's unit coordinates.
    float x = 0.0f;
    if (look.horizontal == HorizontalAlign::Center) {
        x = (quadWidth - float(image->width)) * 0.5f;
    } else if (look.horizontal == HorizontalAlign::Right) {
        x = quadWidth - float(image->width);
    }
    float y = 0.0f;
    if (look.vertical == VerticalAlign::Middle) {
        y = (quadHeight - float(image->height)) * 0.5f;
    } else if (look.vertical == VerticalAlign::Bottom) {
        y = quadHeight - float(image->height);
    }
    auto drawLayer = [&](SDL_Texture* texture, Color color, Vec2 offset) {
        if (!texture || color.a <= 0.0f) {
            return;
        }
        mesh.Clear();
        const Vec2 min{(x + offset.x) / quadWidth, (y + offset.y) / quadHeight};
        const Vec2 max{(x + offset.x + float(image->width)) / quadWidth, (y + offset.y + float(image->height)) / quadHeight};
        AppendQuad(mesh, command.transform, min, max, {0, 0}, {1, 1}, color);
        DrawMesh(texture);
    };
    if (look.shadowColor.a > 0.0f) {
        drawLayer(image->outline ? image->outline : image->fill, look.shadowColor, look.shadowOffsetPixels);
    }
    drawLayer(image->outline, look.outlineColor, {0, 0});
    drawLayer(image->fill, command.tint, {0, 0});
}

bool SdlRenderer::SaveScreenshot(const std::string& path)
{
    int width = 0;
    int height = 0;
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
                pixels[row * stride + column] |= 0xFF000000u;
            }
        }
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!saved) {
        Log::Error("Screenshot " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace Cordelo::Core::Sdl
