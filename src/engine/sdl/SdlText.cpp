/*
 * Draws strings with SDL_ttf into white textures, a fill and, where the look has one, an outline,
 * and caches each pair by what shapes it: size, wrapping, box, font, alignment and text. Get looks
 * in the cache first, then for a picture of the same text at a nearby size to scale, and only then
 * makes a new one. Making one fits the text to its box, breaks it into runs of one font each and
 * blits the runs line by line onto a surface. Cached pictures carry the frame they were last used
 * in, which Evict compares with the current frame. The images handed out point into the cache, so
 * they hold only until Evict or ForgetFonts removes them.
 */
#include "engine/sdl/SdlText.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/FontRegistry.h"
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Sdl {

namespace {

// An empty run and one that SDL_ttf fails to measure both count as 0 pixels wide, so layout goes
// on without them.
int MeasureRun(TTF_Font* font, const std::string& text)
{
    int width = 0;
    int height = 0;
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

/// How far the run's tallest glyph reaches above the font's ascent. The renderer grows its surface
/// by that much at the top and moves the baseline down with it (capitals with accents: Ú, É).
int TopOverflow(TTF_Font* font, const std::string& text)
{
    // Starting from the ascent keeps the result at 0 or more: a run of low letters adds no room.
    int highest = TTF_FontAscent(font);
    for (std::size_t index = 0; index < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[index]);
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte, and each following byte adds six more.
        // É is C3 89: length 2 gives the mask 0x1F, which leaves 3, and (3 << 6) | 9 is 0xC9. The
        // bound in the loop below stops a sequence cut off by the end of the string from being
        // read past it.
        Uint32 codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int more = 1; more < length && index + std::size_t(more) < text.size(); ++more) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[index + std::size_t(more)]) & 0x3F);
        }
        index += std::size_t(length);
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
            highest = std::max(highest, maxY);
        }
    }
    return highest - TTF_FontAscent(font);
}

} // namespace

TextRenderer::TextRenderer(SDL_Renderer* target) : renderer(target) {}

// The renderer is only borrowed and must still exist here, since SDL destroys a renderer's
// textures along with it.
TextRenderer::~TextRenderer()
{
    for (auto& entry : cache) {
        SDL_DestroyTexture(entry.second.fill);
        if (entry.second.outline) {
            SDL_DestroyTexture(entry.second.outline);
        }
    }
    for (auto& entry : fonts) {
        TTF_CloseFont(entry.second);
    }
}

// The outline is a setting of the font handle itself, so it is part of the key: the plain and the
// outlined font of one size are separate handles and can be used side by side. The handles belong
// to the `fonts` map; callers must not close them.
TTF_Font* TextRenderer::OpenFont(const std::string& file, int pixelSize, int outline)
{
    const std::string key = file + "|" + std::to_string(pixelSize) + "|" + std::to_string(outline);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    // Failure is remembered by file, not by size: a file that failed once is neither opened nor
    // logged again at another size until ForgetFonts clears the list.
    if (brokenFonts.count(file)) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) {
        Log::Error("Font " + file + ": " + TTF_GetError() + "; the next font of the chain is used");
        brokenFonts[file] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    fonts.emplace(key, font);
    return font;
}

// A chain keeps pointers to its owner and to the file list, so both must outlive it. No file is
// opened here; At does that on first use.
TextRenderer::FontChain::FontChain(TextRenderer& chainOwner, const std::vector<std::string>& fileList, int size, int outlinePixels)
    : owner(&chainOwner), files(&fileList), pixelSize(size), outline(outlinePixels), opened(fileList.size(), nullptr),
      tried(fileList.size(), false)
{
}

TTF_Font* TextRenderer::FontChain::At(std::size_t index)
{
    if (index >= Size()) {
        return nullptr;
    }
    // `tried` is kept apart from `opened` because null alone could mean either "not asked yet" or
    // "failed".
    if (!tried[index]) {
        tried[index] = true;
        opened[index] = owner->OpenFont((*files)[index], pixelSize, outline);
    }
    return opened[index];
}

// The first font that opens supplies the line height and ascent of the whole text, whichever fonts
// its characters end up using. Null means that no font of the chain can be opened.
TTF_Font* TextRenderer::FontChain::Primary()
{
    for (std::size_t index = 0; index < Size(); ++index) {
        if (TTF_Font* font = At(index)) {
            return font;
        }
    }
    return nullptr;
}

TextRenderer::FontChain TextRenderer::FontsFor(const std::string& role, int pixelSize, int outline)
{
    auto files = chainFiles.find(role);
    if (files == chainFiles.end()) {
        std::vector<std::string> names;
        for (const auto& file : FontRegistry::Chain(role)) {
            names.push_back(file.string());
        }
        files = chainFiles.emplace(role, std::move(names)).first;
    }
    // The lists of chainFiles stay where they are: an unordered_map moves no element it holds.
    return FontChain(*this, files->second, pixelSize, outline);
}

// Breaks the text with the plain fonts alone; the outline fonts are only attached to the finished
// runs. Fit and Make both check Primary before they call this, so at least one font is open and
// each character finds an index.
std::vector<TextRenderer::Line> TextRenderer::Layout(const std::string& text, FontChain& chain, FontChain& outlineChain,
                                                     int wrapWidth)
{
    TextMeasure measure;
    measure.fontFor = [&](std::uint32_t codepoint) {
        // In chain order, so a fallback is opened only for a character the fonts before it lack.
        for (std::size_t index = 0; index < chain.Size(); ++index) {
            TTF_Font* font = chain.At(index);
            if (font && TTF_GlyphIsProvided32(font, codepoint)) {
                return int(index);
            }
        }
        // Nobody has it: the first font draws its "missing" box.
        for (std::size_t index = 0; index < chain.Size(); ++index) {
            if (chain.At(index)) {
                return int(index);
            }
        }
        return -1;
    };
    measure.width = [&](int font, const std::string& part) { return MeasureRun(chain.At(std::size_t(font)), part); };
    std::vector<Line> lines;
    for (const TextLine& broken : BreakIntoLines(text, measure, wrapWidth)) {
        Line line;
        for (const TextRun& run : broken.runs) {
            const std::size_t font = std::size_t(run.font);
            // Re-measured as one string, so kerning inside the run is counted.
            const int width = MeasureRun(chain.At(font), run.text);
            // The outline font is taken at the same index, so it comes from the same file as the
            // fill's. The width is the plain font's for both, which keeps the two pictures in
            // step.
            line.runs.push_back({chain.At(font), outlineChain.Empty() ? nullptr : outlineChain.At(font), run.text, width});
            line.width += width;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Make calls this once for the fill and once for the outline with the same measures. Headroom,
// widths and baselines come from the plain fonts in both passes, so the two surfaces have the same
// size and lie exactly over each other. The caller frees the surface; null means it could not be
// created.
SDL_Surface* TextRenderer::RenderLines(const std::vector<Line>& lines, const TextLook& look, int outline, bool outlinePass,
                                       int boxWidth, int lineHeight, int ascent)
{
    // Room above the first line for accents that rise over the font's ascent.
    int headroom = 0;
    if (!lines.empty()) {
        for (const Run& run : lines.front().runs) {
            if (run.font && !run.text.empty()) {
                headroom = std::max(headroom, TopOverflow(run.font, run.text));
            }
        }
    }
    // Two lines of 30 with an outline of 2 and a headroom of 3 make 60 + 4 + 3 = 67 pixels.
    const int height = lineHeight * int(lines.size()) + outline * 2 + headroom;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, boxWidth, std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    // Transparent white, not transparent black: blending a half-covered glyph edge mixes in the
    // colour underneath, and black would leave a dark rim.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        int x = outline;
        // What the line leaves free between the outline margins; it is 0 for the widest line. In a
        // box of 104 with an outline of 2, a line of 60 leaves 40, so it starts at 22 when centred
        // and at 42 when set right.
        const int spare = boxWidth - outline * 2 - line.width;
        if (look.horizontal == HorizontalAlign::Center) {
            x += spare / 2;
        } else if (look.horizontal == HorizontalAlign::Right) {
            x += spare;
        }
        // With an outline of 2, a headroom of 3, a line height of 30 and an ascent of 24, the
        // second line's baseline is at 2 + 3 + 30 + 24 = 59.
        const int baseline = outline + headroom + int(row) * lineHeight + ascent;
        for (const Run& run : line.runs) {
            TTF_Font* font = outlinePass ? run.outlineFont : run.font;
            const int advance = run.width;
            if (font && !run.text.empty()) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), white)) {
                    // Outlined runs reach into their neighbours by the outline's width; blending
                    // keeps what is already there where a plain copy would wipe it out.
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    // Fonts of a chain differ in ascent: line them up on one baseline. An outline
                    // surface grows by the outline on every side.
                    const int shift = outlinePass ? outline : 0;
                    const int overflow = TopOverflow(run.font, run.text);
                    SDL_Rect place{x - shift, baseline - TTF_FontAscent(run.font) - overflow - shift, glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, surface, &place);
                    SDL_FreeSurface(glyphs);
                }
            }
            // The pen moves on even when the run could not be drawn, so the runs after it stay
            // where the layout put them.
            x += advance;
        }
    }
    return surface;
}

// Looks through the cached sizes of the same font, alignment and text for one that can be drawn
// scaled. An empty result means that none is close enough.
TextRenderer::Drawn TextRenderer::StandIn(const std::string& family, int pixelSize, int outline, int wrap, std::uint64_t frame)
{
    const auto found = families.find(family);
    if (found == families.end()) {
        return {};
    }
    // A stand-in must look like the wanted text scaled: outline and wrapping in the same
    // proportion to the size (a popup growing in scales all three together).
    const auto proportional = [pixelSize](int wantedValue, int candidateValue, int candidateSize) {
        // A text with an outline never stands in for one without, nor a wrapped one for an
        // unwrapped one.
        if ((wantedValue == 0) != (candidateValue == 0)) {
            return false;
        }
        const float ratio = float(wantedValue) / float(pixelSize);
        const float candidateRatio = float(candidateValue) / float(candidateSize);
        // The ratios may differ by a tenth of the larger one. An outline of 2 at size 20 is 0.1; 3
        // at size 32 is about 0.094 and passes, while 4 at size 32 is 0.125 and does not.
        return std::fabs(ratio - candidateRatio) <= 0.1f * std::max(ratio, candidateRatio);
    };
    TextImage* best = nullptr;
    float bestScale = 1.0f;
    float bestRatio = 0.0f;
    for (const Variant& variant : found->second) {
        // From half to twice the wanted size, both included: for 20, sizes 10 to 40 qualify.
        if (variant.pixelSize * 2 < pixelSize || variant.pixelSize > pixelSize * 2 ||
            !proportional(outline, variant.outline, variant.pixelSize) || !proportional(wrap, variant.wrap, variant.pixelSize)) {
            continue;
        }
        const auto entry = cache.find(variant.key);
        if (entry == cache.end() || !entry->second.fill) {
            continue;
        }
        // The nearest size; a larger one wins a tie, as drawing smaller stays sharper.
        const float ratio = variant.pixelSize >= pixelSize ? float(variant.pixelSize) / float(pixelSize)
                                                           : float(pixelSize) / float(variant.pixelSize) * 1.01f;
        // For a wanted size of 20, a picture of 25 rates 1.25 and one of 16 rates 1.2625, so the
        // 25 is taken and drawn at a scale of 0.8.
        if (!best || ratio < bestRatio) {
            best = &entry->second;
            bestScale = float(pixelSize) / float(variant.pixelSize);
            bestRatio = ratio;
        }
    }
    if (!best) {
        return {};
    }
    best->lastUsed = frame;
    return {best, bestScale};
}

// Only measures, rasterising nothing. FitTextToBox gets a callback that lays the text out at
// whatever size it asks for; with no usable font the callback returns an empty layout.
TextFit TextRenderer::Fit(const std::string& text, const TextLook& look, int boxWidth, int boxHeight)
{
    const int pixelSize = std::max(1, int(std::lround(look.pixelSize)));
    const int outline = look.outlineColor.a > 0.0f ? std::max(0, int(std::lround(look.outlinePixels))) : 0;
    const TextLayoutAt layoutAt = [&](int size, int wrapWidth) {
        TextLayoutResult result;
        FontChain chain = FontsFor(look.font, size, 0);
        TTF_Font* primary = chain.Primary();
        if (!primary) {
            return result;
        }
        FontChain noOutline;
        for (const Line& line : Layout(text, chain, noOutline, wrapWidth)) {
            TextLine measured;
            measured.width = line.width;
            result.lines.push_back(std::move(measured));
        }
        result.lineHeight = TTF_FontLineSkip(primary);
        return result;
    };
    // The outline takes its width from both sides: a box 100 wide with an outline of 3 leaves 94
    // for the glyphs. It is the outline at the asked size, before Make shrinks it with the text.
    return FitTextToBox(pixelSize, std::max(0, boxWidth - outline * 2), std::max(0, boxHeight - outline * 2), look.wrap, layoutAt);
}

// Holds all that changes the raster. Colours and the shadow's offset are left out, so a text can
// change those and keep its picture; of the outline's colour, only whether it is visible matters.
TextRenderer::Key TextRenderer::KeyOf(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight)
{
    Key key;
    key.pixelSize = std::max(1, int(std::lround(look.pixelSize)));
    key.outline = look.outlineColor.a > 0.0f ? std::max(0, int(std::lround(look.outlinePixels))) : 0;
    key.wrap = look.wrap ? std::max(0, wrapWidth - key.outline * 2) : 0;
    // The key ends with the family (what stays the same through a size animation), so the family
    // is cut from it only when the text is not cached: a drawn text costs one string a frame.
    const std::string sizes = std::to_string(key.pixelSize) + '\x1f' + std::to_string(key.outline) + '\x1f' + std::to_string(key.wrap) +
                              '\x1f' + std::to_string(boxHeight) + '\x1f' + std::to_string(wrapWidth) + '\x1f';
    key.familyAt = sizes.size();
    key.text = sizes + look.font + '\x1f' + char('0' + int(look.horizontal)) + '\x1f' + text;
    return key;
}

TextRenderer::Drawn TextRenderer::Get(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight,
                                      std::uint64_t frame)
{
    const Key key = KeyOf(text, look, wrapWidth, boxHeight);
    // An entry without a fill is a text that could not be drawn or is empty. It answers null from
    // here on and is not tried again while it stays cached.
    if (auto found = cache.find(key.text); found != cache.end()) {
        found->second.lastUsed = frame;
        return {found->second.fill ? &found->second : nullptr, 1.0f};
    }
    const std::string family = key.text.substr(key.familyAt);
    // Only frames in a row count: a size passed through twice is not a size that stays.
    Wanted& since = wanted[key.text];
    // Last asked for in frame 40 and again in 41, the count goes on; asked for again only in 43,
    // it starts anew.
    if (since.last + 1 < frame) {
        since.since = frame;
    }
    since.last = frame;
    if (frame - since.since < 20) {
        if (Drawn standIn = StandIn(family, key.pixelSize, key.outline, key.wrap, frame); standIn.image) {
            return standIn;
        }
    }
    // `since` refers to this entry and must not be used from here on.
    wanted.erase(key.text);
    // Nothing is cached in this case, so the next call asks again.
    if (!ReadyToDraw(text, look, key.pixelSize)) {
        return {nullptr, 1.0f};
    }
    const TextImage& stored = Make(key, text, look, wrapWidth, boxHeight, frame);
    return {stored.fill ? &stored : nullptr, 1.0f};
}

bool TextRenderer::Prepare(const std::string& text, const TextLook& look, int wrapWidth, int boxHeight, std::uint64_t frame)
{
    const Key key = KeyOf(text, look, wrapWidth, boxHeight);
    if (auto found = cache.find(key.text); found != cache.end()) {
        found->second.lastUsed = frame;
        return false;
    }
    if (!ReadyToDraw(text, look, key.pixelSize)) {
        return false;
    }
    Make(key, text, look, wrapWidth, boxHeight, frame);
    return true;
}

// Matters only while files are still arriving. Once they are not, a character that no font has is
// accepted and Layout gives it the first font's box.
bool TextRenderer::ReadyToDraw(const std::string& text, const TextLook& look, int pixelSize)
{
    if (!Resources::FilesArriving()) {
        return true;
    }
    // A character no font of the chain has yet: its font is on its way (the browser's fonts of
    // other scripts arrive after the start). Nothing now, rather than boxes; asked again later.
    FontChain fonts = FontsFor(look.font, pixelSize, 0);
    for (std::size_t index = 0; index < text.size();) {
        const std::uint32_t codepoint = NextCodepoint(text, index);
        bool provided = codepoint <= 0x20; // spaces and line breaks need no glyph
        for (std::size_t font = 0; !provided && font < fonts.Size(); ++font) {
            TTF_Font* opened = fonts.At(font);
            provided = opened && TTF_GlyphIsProvided32(opened, codepoint);
        }
        if (!provided) {
            return false;
        }
    }
    return true;
}

// Call it only for a key that is not cached, as Get and Prepare do: it overwrites the entry
// without destroying the textures there.
const TextImage& TextRenderer::Make(const Key& key, const std::string& text, const TextLook& look, int wrapWidth, int boxHeight,
                                    std::uint64_t frame)
{
    const int pixelSize = key.pixelSize;
    const int outline = key.outline;
    TextImage image;
    image.lastUsed = frame;
    // The size and wrapping that fit the box; the outline shrinks with the text.
    const TextFit fit = Fit(text, look, wrapWidth, boxHeight);
    const int drawnSize = fit.pixelSize;
    // An outline of 3 at size 30 becomes 2 when the text is fitted at 20. It never drops below 1,
    // so a small text keeps its outline.
    const int drawnOutline = outline > 0 ? std::max(1, int(std::lround(float(outline) * float(drawnSize) / float(pixelSize)))) : 0;
    const int drawnWrap = fit.wrapped ? std::max(0, wrapWidth - drawnOutline * 2) : 0;
    FontChain chain = FontsFor(look.font, drawnSize, 0);
    FontChain outlineChain = drawnOutline > 0 ? FontsFor(look.font, drawnSize, drawnOutline) : FontChain();
    TTF_Font* primary = chain.Primary();
    // With no font or no text the image stays without a fill and is still stored below, which
    // spares trying again each frame.
    if (primary && !text.empty()) {
        const std::vector<Line> lines = Layout(text, chain, outlineChain, drawnWrap);
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        const int lineHeight = TTF_FontLineSkip(primary);
        const int ascent = TTF_FontAscent(primary);
        const int boxWidth = std::max(1, widest + drawnOutline * 2);
        SDL_Surface* fill = RenderLines(lines, look, drawnOutline, false, boxWidth, lineHeight, ascent);
        SDL_Surface* outlined = drawnOutline > 0 ? RenderLines(lines, look, drawnOutline, true, boxWidth, lineHeight, ascent) : nullptr;
        if (fill) {
            image.width = fill->w;
            image.height = fill->h;
            image.fill = SDL_CreateTextureFromSurface(renderer, fill);
            SDL_FreeSurface(fill);
        }
        if (outlined) {
            image.outline = SDL_CreateTextureFromSurface(renderer, outlined);
            SDL_FreeSurface(outlined);
        }
        if (image.fill) {
            SDL_SetTextureBlendMode(image.fill, SDL_BLENDMODE_BLEND);
        }
        if (image.outline) {
            SDL_SetTextureBlendMode(image.outline, SDL_BLENDMODE_BLEND);
        }
    }
    auto& stored = cache[key.text] = image;
    // Lists the size, outline and wrapping that were asked for, not the fitted ones, because
    // StandIn compares them with asked-for values. A text asked for at 40 and fitted at 30 is
    // listed as 40.
    families[key.text.substr(key.familyAt)].push_back({pixelSize, outline, key.wrap, key.text});
    return stored;
}

// The pictures go along with the fonts, since they may show boxes or fallback glyphs that newly
// arrived files would replace. No FontChain may be in use across this call: it would point at
// closed fonts and a cleared file list.
void TextRenderer::ForgetFonts()
{
    for (auto& entry : cache) {
        if (entry.second.fill) {
            SDL_DestroyTexture(entry.second.fill);
        }
        if (entry.second.outline) {
            SDL_DestroyTexture(entry.second.outline);
        }
    }
    cache.clear();
    families.clear();
    wanted.clear();
    for (auto& entry : fonts) {
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    fonts.clear();
    brokenFonts.clear();
    chainFiles.clear();
}

// Drops what has gone unused for more than `frames` frames: at frame 500 with 120, a picture last
// used in 379 goes and one from 380 stays. The counters are unsigned, so `frame` must not lie
// behind a recorded one, or the difference wraps to a huge number. Open fonts are kept.
void TextRenderer::Evict(std::uint64_t frame, std::uint64_t frames)
{
    for (auto entry = cache.begin(); entry != cache.end();) {
        if (frame - entry->second.lastUsed > frames) {
            if (entry->second.fill) {
                SDL_DestroyTexture(entry->second.fill);
            }
            if (entry->second.outline) {
                SDL_DestroyTexture(entry->second.outline);
            }
            entry = cache.erase(entry);
        } else {
            ++entry;
        }
    }
    // Runs after the pictures are erased, as it drops the variants whose key is no longer in the
    // cache, then the families left empty.
    for (auto family = families.begin(); family != families.end();) {
        auto& variants = family->second;
        variants.erase(std::remove_if(variants.begin(), variants.end(), [this](const Variant& variant) { return !cache.count(variant.key); }),
                       variants.end());
        family = variants.empty() ? families.erase(family) : std::next(family);
    }
    // Sizes that an animation only passed through never reach the erase in Get, so their entries
    // are cleared here.
    for (auto entry = wanted.begin(); entry != wanted.end();) {
        entry = frame - entry->second.last > frames ? wanted.erase(entry) : std::next(entry);
    }
}

} // namespace Cordelo::Core::Sdl
