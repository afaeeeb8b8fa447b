// Renders a popup with a title and long texts in every language of the game, offscreen, and checks
// that each text area is really drawn: a missing glyph or font would leave it (nearly) empty. The
// pictures are written next to the test's temporary files for anyone to look at.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "presentation/LocalizationManager.h"
#include "presentation/LocalizedText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace Cordelo::Core;
using namespace Cordelo::Localization;

namespace {

/// Share of the sampled pixels of a screen rectangle that are close to the panel's own colour.
double PanelShare(SDL_Surface* picture, const PixelRect& rect, SDL_Color panel)
{
    int close = 0;
    int samples = 0;
    // Every second pixel in both directions is sampled, about a quarter of the box, which is
    // enough to measure ink coverage.
    for (int y = int(rect.y); y < int(rect.y + rect.height); y += 2) {
        for (int x = int(rect.x); x < int(rect.x + rect.width); x += 2) {
            // A box may run past the picture's edge; those positions are skipped so that no read
            // leaves the surface, and they don't count as samples.
            if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) {
                continue;
            }
            // Expects four bytes per pixel with red first, so the caller must convert the surface
            // beforehand. Rows are stepped by pitch, which is in bytes and can exceed w * 4.
            const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
            // The three channel differences are summed: 10 off in each gives 30 and still counts
            // as panel, 14 off in each gives 42 and counts as ink.
            const int distance = std::abs(pixel[0] - panel.r) + std::abs(pixel[1] - panel.g) + std::abs(pixel[2] - panel.b);
            close += distance < 40 ? 1 : 0;
            ++samples;
        }
    }
    // A box with no sample inside the picture reports 1.0, all panel, so the caller's check fails
    // instead of dividing by zero.
    return samples == 0 ? 1.0 : double(close) / double(samples);
}

// The parameter is a language code. Renderer and scene are built in the test body, while the
// process-wide singletons are set up and put back here.
class LanguageScreenshot : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sdl::InitializeMedia());
        LocalizationManager::Instance().Reset();
        LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages(),
                                                   SystemLanguage::English);
        ASSERT_TRUE(LocalizationManager::Instance().IsInitialized());
    }
    void TearDown() override
    {
        // Runs even after a failed ASSERT in the body, and after the body's loop and scene are
        // destroyed, so the next language starts afresh.
        LocalizationManager::Instance().Reset();
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }
};

} // namespace

TEST_P(LanguageScreenshot, EveryTextOfAPopupIsDrawn)
{
    const std::string language = GetParam();
    LocalizationManager::Instance().SetLanguage(language);
    const ScreenSize screen{1080, 1920};
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    // The platform takes the renderer over here; the local pointer must not be used afterwards.
    Platform::SetRenderer(std::move(renderer));

    GameLoop loop;
    ConnectLoopToPlatform(loop);
    auto& canvas = loop.SceneRoot().CreateChild<Ui::Canvas>();
    auto& backdrop = canvas.CreateChild<Ui::Image>("Backdrop");
    backdrop.StretchToParent();
    backdrop.color = Color::FromHex(0xF7B6D2);
    auto& panel = canvas.CreateChild<Ui::Image>("Panel", "UI/Panel");
    panel.AnchorAt({0.5f, 0.5f}, {960, 1400});
    panel.SetSliced(64);

    struct Line {
        const char* key;
        const char* fallback;
        const char* font;
        float size;
        float y;
        float height;
    };
    // Boxes are centred on y, measured upwards from the panel's middle, and must not overlap, or
    // one text's ink would count for another. The title spans 450 to 590, the next box 150 to 370.
    const Line lines[] = {
        {"Lose.Title", "Level failed", "Display", 84, 520, 140},
        {"Booster.ColorBombDesc", "Remove all items of one color from the board.", "Text", 52, 260, 220},
        {"Lose.RetryWithFreeBooster", "Retry with a free booster", "Display", 60, 20, 160},
        {"Booster.LollipopDesc", "Remove or damage any single item on the board.", "Text", 52, -260, 260},
    };
    std::vector<Ui::Text*> texts;
    for (const Line& line : lines) {
        auto& text = panel.CreateChild<Ui::Text>(line.key, line.fallback);
        text.font = line.font;
        text.fontSize = line.size;
        text.color = Color::FromHex(0x6B2D5C);
        text.AnchorAt({0.5f, 0.5f}, {820, line.height}, {0, line.y});
        text.CreateChild<LocalizedText>(text, line.key);
        // Borrowed pointers: the nodes belong to the scene under loop, which outlives this list.
        texts.push_back(&text);
    }
    loop.Step(1.0 / 60.0);
    loop.Step(1.0 / 60.0);
    const std::string path = ::testing::TempDir() + "Popup-" + language + ".png";
    ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
    std::printf("screenshot: %s\n", path.c_str());

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Gives the fixed four-byte layout that the pixel reads rely on, whatever format the PNG was
    // loaded in.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    // The panel's face colour, sampled in an empty band near its bottom.
    const PixelRect face = panel.ScreenRect();
    // This spot has to stay free of text: the lowest box ends 390 below the panel's middle, while
    // the panel reaches down 700.
    const auto* sample = static_cast<const Uint8*>(picture->pixels) + int(face.y + face.height - 120) * picture->pitch +
                         int(face.x + face.width / 2) * 4;
    const SDL_Color panelColor{sample[0], sample[1], sample[2], 255};
    for (Ui::Text* text : texts) {
        // EXPECT rather than ASSERT, so that every text is reported and the surface is still freed
        // after the loop.
        EXPECT_NE(text->text, "") << text->name;
        // Ink covers a real part of each text box; a box with missing glyphs stays panel-coloured.
        EXPECT_LT(PanelShare(picture, text->ScreenRect(), panelColor), 0.97) << language << " " << text->name << ": \""
                                                                          << text->text << "\"";
    }
    SDL_FreeSurface(picture);
}

// The codes are listed by hand, not taken from GameLanguages(), so a new language is only covered
// once it is added here.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageScreenshot,
                         ::testing::Values("enUS", "huHU", "deDE", "esMX", "frFR", "itIT", "jaJP", "ptBR", "ruRU", "zhCN"));
