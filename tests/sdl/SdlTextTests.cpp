// The SDL text renderer on the software renderer: the font chains resolve, Japanese and Chinese
// come from the fallback font, wrapping keeps to the width, a steady text is made once, and a text
// changing size every frame is drawn from a nearby size until a size stays. A fallback font is
// opened only for a character the fonts before it lack (the CJK one is 4 MB).

#include "engine/Resources.h"
#include "engine/render/FontRegistry.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <gtest/gtest.h>

using namespace Cordelo::Core;

namespace {

class SdlTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sdl::InitializeMedia());
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        texts = std::make_unique<Sdl::TextRenderer>(renderer);
        if (FontRegistry::Chain("Display").empty()) {
            GTEST_SKIP() << "no font of the Display chain is installed";
        }
    }
    void TearDown() override
    {
        texts.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Sdl::TextRenderer> texts;
};

TEST_F(SdlTextTest, SomeFontOfTheChainDrawsEveryLanguageOfTheGame)
{
    const char* samples[] = {"Level", "Szint ő ű", "Настройки", "Réglages « ! »", "設定", "简体中文"};
    std::vector<TTF_Font*> fonts;
    for (const auto& file : FontRegistry::Chain("Display")) {
        if (TTF_Font* font = TTF_OpenFont(file.string().c_str(), 20)) {
            fonts.push_back(font);
        }
    }
    ASSERT_FALSE(fonts.empty());
    for (const char* sample : samples) {
        const std::string text = sample;
        std::size_t index = 0;
        while (index < text.size()) {
            const auto start = index;
            // Decode by hand here: this checks the chain, not the layout code.
            unsigned char lead = static_cast<unsigned char>(text[index]);
            int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
            std::uint32_t codepoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (int offset = 1; offset < length; ++offset) {
                codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[start + std::size_t(offset)]) & 0x3F);
            }
            index += std::size_t(length);
            if (codepoint == ' ') {
                continue;
            }
            bool drawn = false;
            for (TTF_Font* font : fonts) {
                drawn = drawn || TTF_GlyphIsProvided32(font, codepoint);
            }
            EXPECT_TRUE(drawn) << "U+" << std::hex << codepoint << " of \"" << sample << "\"";
        }
    }
    for (TTF_Font* font : fonts) {
        TTF_CloseFont(font);
    }
}

TEST_F(SdlTextTest, WrappedTextKeepsToTheWidthAndSteadyTextIsMadeOnce)
{
    TextLook look;
    look.pixelSize = 32.0f;
    const std::string text = "Swap two neighbouring candies to line up three of one colour";
    const Sdl::TextImage* wide = texts->Get(text, look, 0, 0, 1).image;
    ASSERT_NE(wide, nullptr);
    const Sdl::TextImage* wrapped = texts->Get(text, look, 300, 0, 1).image;
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 300);
    EXPECT_GT(wrapped->height, wide->height * 2) << "three lines or more";

    const std::size_t cached = texts->CachedCount();
    EXPECT_EQ(texts->Get(text, look, 300, 0, 2).image, wrapped) << "the same text at the same size is not made again";
    EXPECT_EQ(texts->CachedCount(), cached);

    look.outlineColor = Color::Black();
    look.outlinePixels = 3.0f;
    const Sdl::TextImage* outlined = texts->Get("Play", look, 0, 0, 3).image;
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined->outline, nullptr);

    texts->Evict(1000, 300);
    EXPECT_EQ(texts->CachedCount(), 0u) << "texts unused for long are freed";
    EXPECT_EQ(texts->Get("", look, 0, 0, 1001).image, nullptr);
}

TEST_F(SdlTextTest, AFallbackFontIsOpenedOnlyForACharacterTheFontsBeforeItLack)
{
    TextLook look;
    look.pixelSize = 40.0f;
    ASSERT_NE(texts->Get("Play", look, 0, 0, 1).image, nullptr);
    EXPECT_EQ(texts->OpenFontCount(), 1u) << "a Latin title needs the first font of its chain only";
    ASSERT_NE(texts->Get("Play 設定", look, 0, 0, 1).image, nullptr);
    EXPECT_GT(texts->OpenFontCount(), 1u) << "Japanese comes from a fallback";
}

TEST_F(SdlTextTest, ATextGrowingInIsDrawnFromANearbySizeUntilASizeStays)
{
    TextLook look;
    look.pixelSize = 40.0f;
    const Sdl::TextImage* first = texts->Get("Goals", look, 0, 0, 1).image;
    ASSERT_NE(first, nullptr);
    // A popup grows in: a new size every frame, each drawn from the first texture, scaled.
    std::uint64_t frame = 2;
    for (float size : {44.0f, 50.0f, 57.0f, 60.0f}) {
        look.pixelSize = size;
        const Sdl::TextRenderer::Drawn drawn = texts->Get("Goals", look, 0, 0, frame++);
        EXPECT_EQ(drawn.image, first) << size;
        EXPECT_FLOAT_EQ(drawn.scale, size / 40.0f) << size;
    }
    EXPECT_EQ(texts->CachedCount(), 1u);
    // The size stays: a few frames later the text is made at it.
    Sdl::TextRenderer::Drawn last;
    for (int more = 0; more < 30 && (!last.image || last.image == first); ++more) {
        last = texts->Get("Goals", look, 0, 0, frame++);
    }
    ASSERT_NE(last.image, first) << "a size that stays gets its own texture";
    EXPECT_FLOAT_EQ(last.scale, 1.0f);
    EXPECT_GT(last.image->height, first->height);

    struct Case {
        const char* what;
        const char* text;
        float size;
        int wrap;
        float outline;
    };
    const Case cases[] = {
        {"another text", "Moves", 60.0f, 0, 0.0f},
        {"more than twice the size", "Goals", 130.0f, 0, 0.0f},
        {"less than half the size", "Goals", 19.0f, 0, 0.0f},
        {"wrapped where the texture is not", "Goals", 60.0f, 200, 0.0f},
        {"outlined where the texture is not", "Goals", 60.0f, 0, 4.0f},
    };
    for (const Case& test : cases) {
        TextLook other;
        other.pixelSize = test.size;
        other.wrap = test.wrap > 0;
        if (test.outline > 0.0f) {
            other.outlineColor = Color::Black();
            other.outlinePixels = test.outline;
        }
        const std::size_t cached = texts->CachedCount();
        const Sdl::TextRenderer::Drawn drawn = texts->Get(test.text, other, test.wrap, 0, frame++);
        EXPECT_FLOAT_EQ(drawn.scale, 1.0f) << test.what;
        EXPECT_EQ(texts->CachedCount(), cached + 1) << test.what << ": made at once, nothing stands in";
    }
}

TEST_F(SdlTextTest, ATextMadeAheadIsTheTextureItsFrameDrawsAtItsOwnSize)
{
    TextLook look;
    look.pixelSize = 60.0f;
    look.outlineColor = Color::Black();
    look.outlinePixels = 4.0f;
    EXPECT_TRUE(texts->Prepare("1180", look, 240, 100, 1)) << "made the first time";
    EXPECT_FALSE(texts->Prepare("1180", look, 240, 100, 2)) << "and only then";
    const std::size_t cached = texts->CachedCount();
    const Sdl::TextRenderer::Drawn drawn = texts->Get("1180", look, 240, 100, 3);
    ASSERT_NE(drawn.image, nullptr);
    EXPECT_NE(drawn.image->outline, nullptr);
    EXPECT_FLOAT_EQ(drawn.scale, 1.0f);
    EXPECT_EQ(texts->CachedCount(), cached) << "the frame that shows it makes nothing";

    // A text of a nearby size would stand in when drawn; made ahead, it gets its own size.
    look.pixelSize = 66.0f;
    EXPECT_TRUE(texts->Prepare("1180", look, 240, 100, 4));
    const Sdl::TextRenderer::Drawn own = texts->Get("1180", look, 240, 100, 5);
    EXPECT_NE(own.image, drawn.image);
    EXPECT_FLOAT_EQ(own.scale, 1.0f);

    // Asked for again and again, it stays; no longer asked for, it goes like any unused text.
    for (std::uint64_t frame = 100; frame <= 1000; frame += 100) {
        texts->Prepare("1180", look, 240, 100, frame);
        texts->Evict(frame, 300);
    }
    EXPECT_FALSE(texts->Prepare("1180", look, 240, 100, 1001)) << "kept while asked for";
    texts->Evict(2000, 300);
    EXPECT_EQ(texts->CachedCount(), 0u);
}

TEST_F(SdlTextTest, AnAccentedCapitalKeepsTheRestOfTheLineWhole)
{
    // The ink of "ingyen" (a dotted i up to the tails of g and y) is as tall with or without the
    // accent over the first capital: a tall capital must not push the line down and cut off its
    // descenders.
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 600, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* target = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(target, nullptr);
    Sdl::TextRenderer local(target);
    TextLook look;
    look.pixelSize = 60.0f;
    auto inkHeightOfTheLastWord = [&](const std::string& text) {
        const Sdl::TextImage* image = local.Get(text, look, 0, 0, 1).image;
        EXPECT_NE(image, nullptr) << text;
        if (!image) {
            return -1;
        }
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
        const SDL_Rect place{0, 0, image->width, image->height};
        SDL_RenderCopy(target, image->fill, nullptr, &place);
        SDL_RenderPresent(target);
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image->height && y < canvas->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch);
            for (int x = image->width * 11 / 20; x < image->width && x < canvas->w; ++x) {
                if ((row[x] & 0xFF) > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
        }
        return bottom - top;
    };
    const int plain = inkHeightOfTheLastWord("Ujra ingyen");
    EXPECT_GT(plain, 40);
    EXPECT_EQ(inkHeightOfTheLastWord("\xC3\x9Ajra ingyen"), plain);
    SDL_DestroyRenderer(target);
    SDL_FreeSurface(canvas);
}

} // namespace

TEST_F(SdlTextTest, WhileFontsAreOnTheirWayATextTheChainCannotDrawIsLeftOutNotBoxed)
{
    // The browser's CJK font arrives after the start: until then a Japanese text is not drawn
    // (no empty boxes), a text the chain can draw is; once nothing more is coming, the chain's
    // first font draws whatever it has.
    FontRegistry::SetChain("LatinOnly", {"Comfortaa-Bold.ttf"});
    if (FontRegistry::Chain("LatinOnly").empty()) {
        FontRegistry::ResetChains();
        GTEST_SKIP() << "Comfortaa is not installed";
    }
    TextLook look;
    look.font = "LatinOnly";
    look.pixelSize = 24.0f;
    struct Case {
        const char* text;
        bool arriving;
        bool drawn;
    };
    const Case cases[] = {
        {"設定", true, false},
        {"Réglages « 1 »", true, true},
        {"Level 設定", true, false},
        {"設定", false, true},
    };
    std::uint64_t frame = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.text) + (test.arriving ? ", fonts arriving" : ", nothing arriving"));
        Resources::SetFilesArriving(test.arriving);
        EXPECT_EQ(texts->Get(test.text, look, 0, 0, frame++).image != nullptr, test.drawn);
    }
    Resources::SetFilesArriving(false);
    FontRegistry::ResetChains();
}
