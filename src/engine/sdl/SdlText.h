#pragma once
// Text for the SDL renderer: fonts opened from the font registry's chains, UTF-8 split into runs
// by the first font of the chain that has each character, greedy word wrapping (any character of
// Chinese or Japanese may start a line), and the result kept as textures until unused.

#include "engine/Platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Cordelo::Core::Sdl {

/// A rendered text: white glyph coverage (and its outline), to be tinted when drawn.
struct TextImage {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The cached texture of a text laid out to `wrapWidth` pixels (0: no wrapping), or null when
    /// nothing can be drawn (no font, empty text).
    const TextImage* Get(const std::string& text, const TextLook& look, int wrapWidth, std::uint64_t frame);
    /// Destroys textures unused for `frames` frames.
    void Evict(std::uint64_t frame, std::uint64_t frames);
    std::size_t CachedCount() const { return cache.size(); }

private:
    struct Run {
        TTF_Font* font = nullptr;
        TTF_Font* outlineFont = nullptr;
        std::string text;
        int width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    TTF_Font* OpenFont(const std::string& file, int pixelSize, int outline);
    std::vector<TTF_Font*> FontsFor(const std::string& role, int pixelSize, int outline);
    SDL_Surface* RenderLines(const std::vector<Line>& lines, const TextLook& look, int outline, bool outlinePass,
                             int boxWidth, int lineHeight, int ascent);
    std::vector<Line> Layout(const std::string& text, const std::vector<TTF_Font*>& fonts,
                             const std::vector<TTF_Font*>& outlineFonts, int wrapWidth);

    SDL_Renderer* renderer;
    std::map<std::string, TTF_Font*> fonts;    ///< "file|size|outline"
    std::map<std::string, bool> brokenFonts;   ///< files that failed to open (logged once)
    std::unordered_map<std::string, TextImage> cache;
};

} // namespace Cordelo::Core::Sdl
