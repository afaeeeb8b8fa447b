// Renders the home screen offscreen with the software renderer, writes it as a PNG and checks the
// pixels: not blank, and the logo, the play button and the settings button where the layout put
// them, in portrait and in landscape.

#include "sdl/ScreenshotFixture.h"

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/Keys.h"
#include "engine/UpdateOffer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Cordelo::Core;

namespace {

using Cordelo::Testing::Rgb;
using Picture = Cordelo::Testing::Screenshot;

bool LooksLikeTheBackground(Rgb pixel)
{
    // The candy-pink background: red high, green and blue lower, blue above green.
    return pixel.r > 230 && pixel.g > 150 && pixel.g < 235 && pixel.b > pixel.g;
}

int Distance(Rgb first, Rgb second) { return first.DistanceTo(second); }

class HomeScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override { ASSERT_TRUE(Sdl::InitializeMedia()); }
    void TearDown() override
    {
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }
};

TEST_P(HomeScreenshot, ShowsTheLogoAndButtonsWhereTheLayoutPutsThem)
{
    const ScreenSize screen = GetParam();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    Platform::SetRenderer(std::move(renderer));

    GameLoop loop;
    ConnectLoopToPlatform(loop);
    Cordelo::Game::Scenes::RegisterHomeScene();
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    Node& scene = *BaseScene::Current();
    // Past the fade-in, on whole frames, drawing only the last one, as the game's --screenshot does.
    auto draw = std::move(loop.onDraw);
    loop.onDraw = nullptr;
    for (int frame = 0; frame < 40; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    loop.onDraw = std::move(draw);
    loop.Step(1.0 / 60.0);
    const std::string path = ::testing::TempDir() + "HomeScene-" + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ".png";
    ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
    std::printf("screenshot: %s\n", path.c_str());

    const Picture picture(path);
    ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
    ASSERT_EQ(picture.Width(), screen.width);
    ASSERT_EQ(picture.Height(), screen.height);

    auto* logo = dynamic_cast<Ui::Widget*>(scene.Find("Logo"));
    auto* play = dynamic_cast<Ui::Widget*>(scene.Find("PlayButton"));
    auto* settings = dynamic_cast<Ui::Widget*>(scene.Find("SettingsButton"));
    ASSERT_TRUE(logo && play && settings);

    // Not blank: the corners are background, and plenty of other colours exist.
    EXPECT_TRUE(LooksLikeTheBackground(picture.At(screen.width / 2, 4)));

    // The play button's middle is its green face; just beside it is background.
    const PixelRect button = play->ScreenRect();
    const Rgb face = picture.At(Vec2{button.x + button.width * 0.25f, button.y + button.height * 0.6f});
    EXPECT_GT(face.g, face.r + 40) << "green at the button";
    EXPECT_GT(face.g, face.b + 40);
    EXPECT_TRUE(LooksLikeTheBackground(picture.At(Vec2{button.x - 30.0f, button.y + button.height * 0.5f})));

    // The settings button is the blue round one in the top right corner.
    const PixelRect corner = settings->ScreenRect();
    EXPECT_GT(corner.x, float(screen.width) * 0.8f);
    EXPECT_LT(corner.y, float(screen.height) * 0.1f);
    const Rgb blue = picture.At(Vec2{corner.x + corner.width * 0.2f, corner.y + corner.height * 0.5f});
    EXPECT_GT(blue.b, blue.r + 60) << "blue at the settings button";

    // The world's candies show between the background and the UI.
    const Node* candy = scene.Find("RedCandy");
    ASSERT_NE(candy, nullptr);
    const Vec2 candyPixel = Camera::Main().WorldToScreenPoint(candy->WorldPosition(), screen);
    // The background there: its gradient runs from FFE0EC at the top to F7B6D2 at the bottom.
    const float down = candyPixel.y / float(screen.height);
    const Rgb gradient{int(0xFF + (0xF7 - 0xFF) * down), int(0xE0 + (0xB6 - 0xE0) * down), int(0xEC + (0xD2 - 0xEC) * down)};
    EXPECT_GT(Distance(picture.At(candyPixel), gradient), 60) << "a candy at " << candyPixel.x << "," << candyPixel.y;

    // Most of the logo's box is drawn over, its top strip and its surroundings are not.
    const PixelRect box = logo->ScreenRect();
    int covered = 0;
    int samples = 0;
    const Rgb background = picture.At(Vec2{box.x + box.width * 0.5f, box.y - 20.0f});
    EXPECT_TRUE(LooksLikeTheBackground(background));
    for (float u = 0.3f; u <= 0.7f; u += 0.05f) {
        for (float v = 0.35f; v <= 0.65f; v += 0.05f) {
            ++samples;
            covered += Distance(picture.At(Vec2{box.x + box.width * u, box.y + box.height * v}), background) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, samples / 2) << covered << " of " << samples << " logo samples differ from the background";
}

// With a new version ready, its offer is the blue button below the play button, on the screen
// and clear of the play button, in both orientations.
TEST_P(HomeScreenshot, OffersANewVersionBelowThePlayButton)
{
    const ScreenSize screen = GetParam();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    ASSERT_NE(renderer, nullptr);
    Platform::SetRenderer(std::move(renderer));
    UpdateOffer::SetReady([] {});

    GameLoop loop;
    ConnectLoopToPlatform(loop);
    Cordelo::Game::Scenes::RegisterHomeScene();
    ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
    for (int frame = 0; frame < 40; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    const std::string path = ::testing::TempDir() + "HomeScene-update-" + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ".png";
    ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
    std::printf("screenshot: %s\n", path.c_str());
    UpdateOffer::Clear();

    const Picture picture(path);
    ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
    Node& scene = *BaseScene::Current();
    auto* play = dynamic_cast<Ui::Widget*>(scene.Find("PlayButton"));
    auto* offer = dynamic_cast<Ui::Widget*>(scene.Find("UpdateButton"));
    ASSERT_TRUE(play && offer);
    ASSERT_TRUE(offer->IsActiveSelf());
    const PixelRect button = offer->ScreenRect();
    const PixelRect playRect = play->ScreenRect();
    EXPECT_GE(button.x, 0.0f);
    EXPECT_LE(button.x + button.width, float(screen.width));
    EXPECT_LE(button.y + button.height, float(screen.height));
    EXPECT_GT(button.y, playRect.y + playRect.height) << "below the play button, not over it";
    const Rgb face = picture.At(Vec2{button.x + button.width * 0.08f, button.y + button.height * 0.5f});
    EXPECT_GT(face.b, face.r + 40) << "blue at the offer";
}

INSTANTIATE_TEST_SUITE_P(Orientations, HomeScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

TEST(HomeFocus, AKeyPressFramesThePlayButtonInTheHighlightColour)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    const ScreenSize screen{540, 960};
    Platform::ResetToHeadless(screen);
    Platform::SetRenderer(Sdl::CreateOffscreenRenderer(screen));
    {
        GameLoop loop;
        ConnectLoopToPlatform(loop);
        Cordelo::Game::Scenes::RegisterHomeScene();
        ASSERT_TRUE(SceneRegistry::Load("HomeScene"));
        Node& scene = *BaseScene::Current();
        for (int frame = 0; frame < 40; ++frame) {
            loop.Step(1.0 / 60.0);
        }
        InputEvent down;
        down.type = InputEventType::KeyDown;
        down.key = KeyDown;
        static_cast<ScriptedInput&>(Platform::Input()).Push(down);
        loop.Step(1.0 / 60.0);
        auto* play = dynamic_cast<Ui::Button*>(scene.Find("PlayButton"));
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->IsSelected());
        const std::string path = ::testing::TempDir() + "HomeFocus.png";
        ASSERT_TRUE(Platform::Renderer().SaveScreenshot(path));
        const Picture picture(path);
        ASSERT_TRUE(picture.Loaded());
        const PixelRect rect = play->ScreenRect();
        // Just left of the button, half a frame width out: the frame's pale yellow.
        const float inset = play->highlightWidth * play->FindCanvas()->CurrentScale() * 0.5f;
        const Rgb frame = picture.At(Vec2{rect.x - inset, rect.y + rect.height * 0.5f});
        EXPECT_GT(frame.r, 240);
        EXPECT_GT(frame.g, 230);
        EXPECT_LT(frame.b, 200);
    }
    Ui::UiSystem::Instance().Reset();
    Platform::ResetToHeadless();
}

TEST(OffscreenRenderer, BrokenAndMissingArtDrawsNothingAndKeepsGoing)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    auto renderer = Sdl::CreateOffscreenRenderer({64, 64});
    ASSERT_NE(renderer, nullptr);
    renderer->BeginFrame(Color::Black());
    DrawCommand missing;
    missing.image = "UI/NoSuchImage";
    missing.transform = {64, 0, 0, 64, 0, 0};
    missing.pixelSize = {64, 64};
    renderer->Draw(missing);
    DrawCommand text;
    text.kind = DrawKind::Text;
    text.text = std::string("bad \xFF\xFE utf-8 and 日本語");
    text.transform = {64, 0, 0, 64, 0, 0};
    text.pixelSize = {64, 64};
    renderer->Draw(text);
    renderer->EndFrame();
    const std::string path = ::testing::TempDir() + "Broken.png";
    EXPECT_TRUE(renderer->SaveScreenshot(path));
}

TEST(OffscreenRenderer, RasterSizesComeInBucketsSoResizingReusesTextures)
{
    EXPECT_EQ(Sdl::BucketPixelSize(3.0f), 16);
    EXPECT_EQ(Sdl::BucketPixelSize(100.0f), 104);
    EXPECT_EQ(Sdl::BucketPixelSize(128.0f), 128);
    EXPECT_EQ(Sdl::BucketPixelSize(129.0f), 144);
    EXPECT_EQ(Sdl::BucketPixelSize(1000.0f), 1024);
    EXPECT_EQ(Sdl::BucketPixelSize(100000.0f), 4096);
    // Neighbouring sizes share a bucket; a bucket is never more than an eighth too big.
    for (float size = 17.0f; size < 3000.0f; size *= 1.07f) {
        const int bucket = Sdl::BucketPixelSize(size);
        EXPECT_GE(float(bucket), size);
        EXPECT_LE(float(bucket), size * 1.126f + 1.0f);
    }
}

// One frame of the logo alone at `width` pixels wide.
void DrawLogoFrame(Sdl::SdlRenderer& renderer, float width)
{
    renderer.BeginFrame(Color::Black());
    DrawCommand command;
    command.image = "UI/Logo";
    command.transform = {width, 0, 0, width * 0.4f, 0, 0};
    command.pixelSize = {width, width * 0.4f};
    renderer.Draw(command);
    renderer.EndFrame();
}

TEST(OffscreenRenderer, AShrinkingImageDrawsFromALargerRasterUntilItsSizeSettles)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    auto device = Sdl::CreateOffscreenRenderer({1200, 600});
    auto* renderer = dynamic_cast<Sdl::SdlRenderer*>(device.get());
    ASSERT_NE(renderer, nullptr);
    auto frame = [&](float width) { DrawLogoFrame(*renderer, width); };
    frame(1000.0f);
    ASSERT_EQ(renderer->CachedImageCount(), 1u);
    // Shrinking to 60% over 15 frames crosses several size buckets.
    for (int step = 1; step <= 15; ++step) {
        frame(1000.0f - 400.0f * float(step) / 15.0f);
    }
    EXPECT_EQ(renderer->CachedImageCount(), 1u) << "no new raster while the size keeps changing";
    // Held at its new size, it gets its own sharp raster.
    for (int step = 0; step < 30; ++step) {
        frame(600.0f);
    }
    EXPECT_EQ(renderer->CachedImageCount(), 2u);
    // Growing back (a popup opening) borrows the rasters on the way too.
    for (int step = 1; step <= 15; ++step) {
        frame(600.0f + 500.0f * float(step) / 15.0f);
    }
    EXPECT_EQ(renderer->CachedImageCount(), 2u);
}

TEST(OffscreenRenderer, ASizeThatStaysAfterATurnIsMadeAheadAndOneAnAnimationPassesIsNot)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    auto device = Sdl::CreateOffscreenRenderer({1200, 600});
    auto* renderer = dynamic_cast<Sdl::SdlRenderer*>(device.get());
    ASSERT_NE(renderer, nullptr);
    auto frame = [&](float width) { DrawLogoFrame(*renderer, width); };
    frame(1000.0f);
    ASSERT_EQ(renderer->CachedImageCount(), 1u);
    EXPECT_FALSE(renderer->PrepareSteadySize()) << "nothing stands in";
    // An animation: a new size every frame, never a size that stays.
    for (int step = 1; step <= 15; ++step) {
        frame(1000.0f - 400.0f * float(step) / 15.0f);
        EXPECT_FALSE(renderer->PrepareSteadySize()) << step;
    }
    EXPECT_EQ(renderer->CachedImageCount(), 1u);
    // The screen turns: the new size stays, and a few frames on it is made ahead, once.
    bool made = false;
    for (int step = 0; step < 10 && !made; ++step) {
        frame(700.0f);
        made = renderer->PrepareSteadySize();
    }
    EXPECT_TRUE(made);
    EXPECT_EQ(renderer->CachedImageCount(), 2u);
    frame(700.0f);
    EXPECT_FALSE(renderer->PrepareSteadySize()) << "made once";
    EXPECT_EQ(renderer->CachedImageCount(), 2u) << "and drawn from then on";
}

TEST(OffscreenRenderer, NineSlicePiecesMeetWithoutSeamsAtFractionalPositions)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    auto renderer = Sdl::CreateOffscreenRenderer({340, 120});
    renderer->BeginFrame(Color::Black());
    DrawCommand command;
    command.kind = DrawKind::Sliced;
    command.image = "UI/Panel";
    command.transform = {301.3f, 0.0f, 0.0f, 97.7f, 10.4f, 10.6f};
    command.pixelSize = {171.3f, 171.3f};
    command.sliceUv = {0.125f, 0.125f, 0.125f, 0.125f};
    command.sliceQuad = {21.37f / 301.3f, 21.37f / 97.7f, 21.37f / 301.3f, 21.37f / 97.7f};
    renderer->Draw(command);
    renderer->EndFrame();
    const std::string path = ::testing::TempDir() + "Seams.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    const Picture picture(path);
    ASSERT_TRUE(picture.Loaded());
    // Across the middle row and down the middle column, no pixel shows the black behind.
    for (int x = 16; x < 305; ++x) {
        const Rgb pixel = picture.At(x, 60);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 60) << "a seam at x = " << x;
    }
    for (int y = 16; y < 103; ++y) {
        const Rgb pixel = picture.At(160, y);
        EXPECT_GT(pixel.r + pixel.g + pixel.b, 60) << "a seam at y = " << y;
    }
}

TEST(OffscreenRenderer, AMirroredImageIsTheImageMirrored)
{
    ASSERT_TRUE(Sdl::InitializeMedia());
    const int width = 200;
    const int height = 80;
    auto shoot = [&](Affine transform, const char* name) {
        auto renderer = Sdl::CreateOffscreenRenderer({width, height});
        renderer->BeginFrame(Color::Black());
        DrawCommand command;
        command.image = "UI/Logo";
        command.transform = transform;
        command.pixelSize = {float(width), float(height)};
        renderer->Draw(command);
        renderer->EndFrame();
        const std::string path = ::testing::TempDir() + name;
        EXPECT_TRUE(renderer->SaveScreenshot(path));
        return path;
    };
    const Picture plain(shoot({float(width), 0, 0, float(height), 0, 0}, "Logo.png"));
    const Picture mirrored(shoot({-float(width), 0, 0, float(height), float(width), 0}, "LogoMirrored.png"));
    const Picture turned(shoot({-float(width), 0, 0, -float(height), float(width), float(height)}, "LogoTurned.png"));
    ASSERT_TRUE(plain.Loaded() && mirrored.Loaded() && turned.Loaded());
    int compared = 0;
    int mismatched = 0;
    for (int y = 10; y < height - 10; y += 7) {
        for (int x = 10; x < width - 10; x += 7) {
            ++compared;
            mismatched += Distance(plain.At(x, y), mirrored.At(width - 1 - x, y)) > 90 ? 1 : 0;
            mismatched += Distance(plain.At(x, y), turned.At(width - 1 - x, height - 1 - y)) > 90 ? 1 : 0;
        }
    }
    EXPECT_LT(mismatched, compared / 20) << mismatched << " of " << compared * 2 << " samples differ";
    // And the logo is not symmetric, so the check means something.
    int asymmetric = 0;
    for (int x = 10; x < width / 2; x += 5) {
        asymmetric += Distance(plain.At(x, height / 2), plain.At(width - 1 - x, height / 2)) > 90 ? 1 : 0;
    }
    EXPECT_GT(asymmetric, 3);
}

} // namespace
