#pragma once
// Text for the SDL renderer: fonts opened from the font registry's chains (a font when a text first
// needs it, so a title in English never opens the 4 MB CJK fallback), UTF-8 split into runs by the
// first font of the chain that has each character, greedy word wrapping (any character of
// Chinese or Japanese may start a line), and the result kept as textures until unused. A text whose
// size changes every frame (a popup growing in) is drawn from a texture of a nearby size until a
// size stays, as rendering a text costs milliseconds and drawing a texture scaled costs nothing.

#include "engine/Platform.h"
#include "engine/render/TextLayout.h"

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

    /// What draws a text: its image (null when nothing can be drawn: no font, empty text) and the
    /// factor to draw it at (1 unless the image was rendered at another size and stands in).
    struct Drawn {
        const TextImage* image = nullptr;
        float scale = 1.0f;
    };
    /// The cached texture of a text laid out to `wrapWidth` pixels (0: no wrapping), made when
    /// missing - unless the size is new this frame and a texture of the same text between half and
    /// twice the size exists, which stands in until the size has stayed for a few frames.
    /// The text is fitted to its box of `wrapWidth` x `boxHeight` pixels (shrunk, then wrapped).
    Drawn Get(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight, std::uint64_t frame);
    /// Makes the texture Get would make for the text at its own size, if it is not made yet (no
    /// stand-in: it is made ahead of the frame that shows it); true when it had to be made. Marks
    /// it used, so what is made ahead stays while it is asked for.
    bool Prepare(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight, std::uint64_t frame);
    /// The size and lines the text gets in a box of that many pixels, without drawing it.
    TextFit Fit(const std::string& text, const TextLook& look, int boxWidth, int boxHeight);
    /// Destroys textures unused for `frames` frames.
    void Evict(std::uint64_t frame, std::uint64_t frames);
    std::size_t CachedCount() const { return cache.size(); }
    /// How many fonts (a file at a size and outline) are open.
    std::size_t OpenFontCount() const { return fonts.size(); }
    /// Closes the fonts and drops every text's texture: the chains are looked up again, as font
    /// files have arrived since.
    void ForgetFonts();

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
    /// A text's cache key, the sizes it is made at, and where its family starts in the key.
    struct Key {
        int pixelSize = 0;
        int outline = 0;
        int wrap = 0;
        std::size_t familyAt = 0;
        std::string text;
    };
    static Key KeyOf(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight);
    /// Renders the text into the cache under its key, listed in its family.
    const TextImage& Make(const Key& key, const std::string& text, const TextLook& look, int wrapWidth, int boxHeight,
                          std::uint64_t frame);
    TTF_Font* OpenFont(const std::string& file, int pixelSize, int outline);
    /// The fonts of a role's chain at one size, each opened the first time it is asked for: a text
    /// asks for a fallback only for a character the fonts before it lack.
    class FontChain {
    public:
        FontChain() = default;
        FontChain(TextRenderer& owner, const std::vector<std::string>& files, int pixelSize, int outline);
        std::size_t Size() const { return files ? files->size() : 0; }
        bool Empty() const { return Size() == 0; }
        /// The font at that place of the chain; null when its file does not open.
        TTF_Font* At(std::size_t index);
        /// The first font of the chain that opens, or null.
        TTF_Font* Primary();

    private:
        TextRenderer* owner = nullptr;
        const std::vector<std::string>* files = nullptr;
        int pixelSize = 0;
        int outline = 0;
        std::vector<TTF_Font*> opened;
        std::vector<bool> tried;
    };
    FontChain FontsFor(const std::string& role, int pixelSize, int outline);
    /// False while files are on their way and no font of the chain has some character of the text.
    bool ReadyToDraw(const std::string& text, const TextLook& look, int pixelSize);
    SDL_Surface* RenderLines(const std::vector<Line>& lines, const TextLook& look, int outline, bool outlinePass,
                             int boxWidth, int lineHeight, int ascent);
    std::vector<Line> Layout(const std::string& text, FontChain& fonts, FontChain& outlineFonts, int wrapWidth);

    /// One rendered size of a text, listed under the text, its font and its alignment.
    struct Variant {
        int pixelSize = 0;
        int outline = 0;
        int wrap = 0;
        std::string key;
    };
    /// The image of a variant of the family that can be drawn for the wanted size, and its scale;
    /// marks it used in `frame`.
    Drawn StandIn(const std::string& family, int pixelSize, int outline, int wrap, std::uint64_t frame);

    SDL_Renderer* renderer;
    std::map<std::string, TTF_Font*> fonts;    ///< "file|size|outline"
    std::map<std::string, bool> brokenFonts;   ///< files that failed to open (logged once)
    /// The font files of each role: finding them asks the file system, which is slow in a browser.
    std::unordered_map<std::string, std::vector<std::string>> chainFiles;
    std::unordered_map<std::string, TextImage> cache;
    std::unordered_map<std::string, std::vector<Variant>> families;
    /// Since which frame, and until which, a size without its own texture has been drawn.
    struct Wanted {
        std::uint64_t since = 0;
        std::uint64_t last = 0;
    };
    std::unordered_map<std::string, Wanted> wanted;
};

} // namespace Cordelo::Core::Sdl
