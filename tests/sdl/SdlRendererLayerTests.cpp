// The software renderer's kept layer: what stays still between frames is drawn once into a layer
// and copied, and the frame must come out exactly as if it had been drawn whole - also in the frame
// where something the layer holds changes (a cell cleared of its jelly, a number of the HUD, the
// background) - and the game's own scenes come out the same with the layer as without it, frame
// after frame.

#include "app/GameRegistration.h"
#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/render/FontRegistry.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/UiSystem.h"
#include "level/GameScene.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

constexpr ScreenSize Screen{120, 160};

DrawCommand Rectangle(float x, float y, float width, float height, Color tint, std::string image = {})
{
    DrawCommand command;
    command.image = std::move(image);
    command.transform = {width, 0.0f, 0.0f, height, x, y};
    command.pixelSize = {width, height};
    command.tint = tint;
    return command;
}

/// A small game screen: a background, a board of see-through cells with a jelly on one, the HUD's
/// panel and its score, and one piece falling down the board (it moves every frame).
constexpr int SteadyFrames = 45; // longer than a command must stay alike to join the layer
struct Scene {
    Color clear = Color::FromHex(0x102030);
    Color backgroundTop = Color::FromHex(0xFFE0EC);
    bool jelly = true;
    std::string score = "120";
    /// The piece is drawn before the HUD and passes under its panel.
    bool pieceUnderHud = false;
    std::vector<DrawCommand> Commands(int frame) const
    {
        std::vector<DrawCommand> commands;
        DrawCommand background = Rectangle(0, 0, float(Screen.width), float(Screen.height), backgroundTop);
        background.kind = DrawKind::Gradient;
        background.tint2 = Color::FromHex(0xF7B6D2);
        commands.push_back(background);
        for (int cell = 0; cell < 16; ++cell) {
            const float x = 10.0f + float(cell % 4) * 25.0f;
            const float y = 40.0f + float(cell / 4) * 25.0f;
            commands.push_back(Rectangle(x, y, 24, 24, Color::FromHex(0xFFFFFF, 0.5f), "Game/BackgroundLight"));
            if (jelly && cell == 5) {
                commands.push_back(Rectangle(x + 2, y + 2, 20, 20, Color::FromHex(0xFF60A0, 0.6f)));
            }
        }
        const DrawCommand piece = Rectangle(35, pieceUnderHud ? float(frame % 20) * 2.0f : 40.0f + float(frame % 40) * 2.0f, 22, 22,
                                            Color::FromHex(0xFF3030, 0.9f), "Game/RedCandy");
        if (pieceUnderHud) {
            commands.push_back(piece);
        }
        commands.push_back(Rectangle(5, 5, 110, 28, Color::FromHex(0x6040A0, 0.8f)));
        DrawCommand number = Rectangle(10, 8, 100, 22, Color::White());
        number.kind = DrawKind::Text;
        number.text = score;
        number.textLook.pixelSize = 18.0f;
        commands.push_back(number);
        if (!pieceUnderHud) {
            commands.push_back(piece);
        }
        return commands;
    }
};

struct Offscreen {
    std::unique_ptr<RenderDevice> device;
    Sdl::SdlRenderer* sdl = nullptr;
    explicit Offscreen(ScreenSize screen = Screen)
    {
        device = Sdl::CreateOffscreenRenderer(screen);
        sdl = dynamic_cast<Sdl::SdlRenderer*>(device.get());
    }
    void DrawFrame(const Scene& scene, int frame)
    {
        device->BeginFrame(scene.clear);
        for (const DrawCommand& command : scene.Commands(frame)) {
            device->Draw(command);
        }
        device->EndFrame();
    }
    std::vector<Uint32> Pixels() const
    {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(sdl->Handle(), &width, &height);
        std::vector<Uint32> pixels(std::size_t(width) * std::size_t(height));
        SDL_RenderReadPixels(sdl->Handle(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
        return pixels;
    }
};

/// The frame drawn whole by a fresh renderer, which has no layer yet.
std::vector<Uint32> DrawnWhole(const Scene& scene, int frame)
{
    Offscreen fresh;
    fresh.DrawFrame(scene, frame);
    EXPECT_EQ(fresh.sdl->LayeredCommandCount(), 0u);
    return fresh.Pixels();
}

class SdlRendererLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sdl::InitializeMedia());
        if (FontRegistry::Chain("Display").empty()) {
            GTEST_SKIP() << "no font of the Display chain is installed";
        }
    }
};

TEST_F(SdlRendererLayer, WhatStaysStillIsCopiedFromTheLayerWithTheSamePixels)
{
    Offscreen kept;
    ASSERT_NE(kept.sdl, nullptr);
    const Scene scene;
    for (int frame = 0; frame < SteadyFrames; ++frame) {
        kept.DrawFrame(scene, frame);
    }
    // All but the falling piece comes from the layer, which was drawn once.
    EXPECT_EQ(kept.sdl->LayeredCommandCount(), scene.Commands(0).size() - 1);
    EXPECT_EQ(kept.sdl->LayerDrawCount(), 1u);
    EXPECT_EQ(kept.Pixels(), DrawnWhole(scene, SteadyFrames - 1));
}

TEST_F(SdlRendererLayer, WhatLiesOverAMovingPictureIsNotKept)
{
    // The HUD's panel and score are drawn after the piece that passes under them: they cannot be
    // copied from a layer beneath it.
    Offscreen kept;
    Scene scene;
    scene.pieceUnderHud = true;
    for (int frame = 0; frame < SteadyFrames * 2; ++frame) {
        kept.DrawFrame(scene, frame);
        if (frame >= SteadyFrames - 5) {
            ASSERT_EQ(kept.Pixels(), DrawnWhole(scene, frame)) << "frame " << frame;
        }
    }
    EXPECT_GT(kept.sdl->LayeredCommandCount(), 0u);
    EXPECT_LT(kept.sdl->LayeredCommandCount(), scene.Commands(0).size() - 2);
}

TEST_F(SdlRendererLayer, AChangeToWhatTheLayerHoldsIsDrawnInTheVeryFrame)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a cell cleared of its jelly", [](Scene& scene) { scene.jelly = false; }},
        {"a number of the HUD changed", [](Scene& scene) { scene.score = "135"; }},
        {"the background's colour changed", [](Scene& scene) { scene.backgroundTop = Color::FromHex(0x80C0FF); }},
        {"the screen's clear colour changed", [](Scene& scene) { scene.clear = Color::FromHex(0x300000); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Offscreen kept;
        Scene scene;
        int frame = 0;
        for (; frame < SteadyFrames; ++frame) {
            kept.DrawFrame(scene, frame);
        }
        ASSERT_GT(kept.sdl->LayeredCommandCount(), 0u);
        test.change(scene);
        // The changed frame, and the frames after it until the layer is made again.
        for (const int last = frame + SteadyFrames; frame < last; ++frame) {
            kept.DrawFrame(scene, frame);
            ASSERT_EQ(kept.Pixels(), DrawnWhole(scene, frame)) << "frame " << frame;
        }
        EXPECT_GT(kept.sdl->LayeredCommandCount(), 0u) << "the layer is kept again once the change stays";
    }
}

TEST_F(SdlRendererLayer, TheGameLooksTheSameWithTheLayerFrameAfterFrame)
{
    struct Case {
        const char* scene;
        ScreenSize screen;
        int frames;
    };
    // The title, the map (scrolling to the current level), and level 1 from its goals popup on
    // through the moves a player makes, in both orientations.
    const Case cases[] = {
        {"HomeScene", {360, 640}, 150}, {"HomeScene", {640, 360}, 150}, {"LevelScene", {360, 640}, 150},
        {"GameScene", {360, 640}, 420}, {"GameScene", {640, 360}, 300},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.scene) + " at " + std::to_string(test.screen.width) + "x" + std::to_string(test.screen.height));
        Platform::ResetToHeadless(test.screen);
        Random::SetSeed(7);
        Offscreen kept(test.screen);
        Offscreen whole(test.screen);
        whole.sdl->SetKeepsLayer(false);
        std::size_t mostLayered = 0;
        {
            GameLoop loop;
            Cordelo::Game::RegisterGameScenesAndPopups();
            Cordelo::Game::StartRunServices(loop);
            Cordelo::Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
            using Cordelo::Localization::LocalizationManager;
            LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
            ASSERT_TRUE(SceneRegistry::Load(test.scene));
            for (int frame = 0; frame < test.frames; ++frame) {
                // In a level, each time the board settles the next move is made.
                auto* game = dynamic_cast<Cordelo::Game::Scenes::GameScene*>(BaseScene::Current());
                if (game && game->gameBoard && game->gameStarted && !game->gameFinished && game->AcceptsInput()) {
                    auto& board = *game->gameBoard;
                    if (!board.InputLocked() && !board.CurrentlySwapping() && !board.CurrentlyAwarding() && !board.GeneratingCombo()) {
                        if (const auto swaps = board.DetectPossibleSwaps(); !swaps.empty()) {
                            board.HandleInput(swaps.front().tileA, swaps.front().tileB);
                        }
                    }
                }
                loop.Step(1.0 / 60.0);
                SceneRenderer::DrawFrame(loop, *kept.device, test.screen);
                SceneRenderer::DrawFrame(loop, *whole.device, test.screen);
                mostLayered = std::max(mostLayered, kept.sdl->LayeredCommandCount());
                if (frame % 3 == 0 || frame + 1 == test.frames) {
                    ASSERT_EQ(kept.Pixels(), whole.Pixels()) << "frame " << frame;
                }
            }
        }
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
        EXPECT_GT(mostLayered, 0u) << "the layer was in use";
    }
}

TEST_F(SdlRendererLayer, APopupOverAMovingSceneComesFromTheLayerWithTheSceneUnderIt)
{
    // The map of a hundred levels opens on the middle level's chest gift, over the avatar's bob
    // and the level's sparkles; the title's settings popup lies over the logo's sparkles. Once
    // the shade is down the scene under it holds still, and the frame is the layer with only the
    // popup's own moving parts drawn over it - the same pixels as the frame drawn whole, also as
    // the popup closes and the scene moves on.
    struct Case {
        const char* scene;
        ScreenSize screen;
    };
    const Case cases[] = {
        {"LevelScene", {360, 640}}, {"LevelScene", {640, 360}}, {"HomeScene", {360, 640}}, {"HomeScene", {640, 360}}};
    constexpr int OpenAt = 30;
    constexpr int CloseAt = 330;
    constexpr int Frames = 390;
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.scene) + " at " + std::to_string(test.screen.width) + "x" + std::to_string(test.screen.height));
        Platform::ResetToHeadless(test.screen);
        Random::SetSeed(7);
        Offscreen kept(test.screen);
        Offscreen whole(test.screen);
        whole.sdl->SetKeepsLayer(false);
        {
            // A fresh store each time: the chest is handed out once.
            PreferenceStore::SetInstance(std::make_unique<MemoryPreferenceStore>());
            GameLoop loop;
            Cordelo::Game::RegisterGameScenesAndPopups();
            Cordelo::Game::StartRunServices(loop);
            Cordelo::Game::Common::WriteNextLevel(PreferenceStore::Instance(), 50);
            SceneRegistry::Register("LevelScene", [] { return std::make_unique<Cordelo::Game::Scenes::LevelScene>(100); });
            using Cordelo::Localization::LocalizationManager;
            LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
            ASSERT_TRUE(SceneRegistry::Load(test.scene));
            bool sawHeld = false;
            for (int frame = 0; frame < Frames; ++frame) {
                BaseScene* scene = BaseScene::Current();
                ASSERT_NE(scene, nullptr);
                if (auto* home = dynamic_cast<Cordelo::Game::Scenes::HomeScene*>(scene); home && frame == OpenAt) {
                    home->OnSettingsButtonPressed();
                }
                if (frame == CloseAt) {
                    ASSERT_TRUE(scene->IsPopupOpen()) << "the popup opened";
                    // Held, the last frames drew nothing under the shade anew: the layer holds
                    // every command up to the shade, which covers the whole screen.
                    EXPECT_TRUE(scene->IsDecorationHeld());
                    std::vector<DrawCommand> commands;
                    SceneRenderer::Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), test.screen, commands);
                    std::size_t shade = commands.size();
                    for (std::size_t index = 0; index < commands.size(); ++index) {
                        const PixelRect box = BoundsOfUnitQuad(commands[index].transform);
                        if (commands[index].image.empty() && commands[index].tint.a > 0.5f && commands[index].tint.r == 0.0f &&
                            box.width >= float(test.screen.width) && box.height >= float(test.screen.height)) {
                            shade = index;
                        }
                    }
                    ASSERT_LT(shade, commands.size()) << "the shade is drawn";
                    EXPECT_GT(kept.sdl->LayeredCommandCount(), shade);
                    scene->CloseCurrentPopup();
                }
                sawHeld = sawHeld || scene->IsDecorationHeld();
                loop.Step(1.0 / 60.0);
                SceneRenderer::DrawFrame(loop, *kept.device, test.screen);
                SceneRenderer::DrawFrame(loop, *whole.device, test.screen);
                if (frame % 3 == 0 || (frame >= CloseAt && frame < CloseAt + 20) || frame + 1 == Frames) {
                    ASSERT_EQ(kept.Pixels(), whole.Pixels()) << "frame " << frame;
                }
            }
            EXPECT_TRUE(sawHeld);
            EXPECT_FALSE(BaseScene::Current()->IsDecorationHeld()) << "let go once the popup closed";
        }
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }
}

} // namespace
