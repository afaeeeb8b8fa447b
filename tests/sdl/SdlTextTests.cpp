// The SDL text renderer on the software renderer: the font chains resolve, Japanese and Chinese
// come from the fallback font, wrapping keeps to the width, and a steady text is made once.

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
    const Sdl::TextImage* wide = texts->Get(text, look, 0, 1);
    ASSERT_NE(wide, nullptr);
    const Sdl::TextImage* wrapped = texts->Get(text, look, 300, 1);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 300);
    EXPECT_GT(wrapped->height, wide->height * 2) << "three lines or more";

    const std::size_t cached = texts->CachedCount();
    EXPECT_EQ(texts->Get(text, look, 300, 2), wrapped) << "the same text at the same size is not made again";
    EXPECT_EQ(texts->CachedCount(), cached);

    look.outlineColor = Color::Black();
    look.outlinePixels = 3.0f;
    const Sdl::TextImage* outlined = texts->Get("Play", look, 0, 3);
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined->outline, nullptr);

    texts->Evict(1000, 300);
    EXPECT_EQ(texts->CachedCount(), 0u) << "texts unused for long are freed";
    EXPECT_EQ(texts->Get("", look, 0, 1001), nullptr);
}

} // namespace
