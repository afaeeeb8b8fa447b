// One frame of the home screen at 1080 x 1920 with the software renderer: walking the scene,
// building the meshes and filling the pixels, with the textures already cached as in a steady game.

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "level/GameScene.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "app/GameRegistration.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"

#include <benchmark/benchmark.h>

using namespace Cordelo::Core;

namespace {

/// Leaves the devices and the UI as a fresh process has them, whichever way a benchmark ends.
struct HeadlessAfterwards {
    ~HeadlessAfterwards()
    {
        Ui::UiSystem::Instance().Reset();
        Platform::ResetToHeadless();
    }
};

/// Times whole software-rendered frames of the loop's scene, once its textures are cached as in a
/// steady game.
void DrawFramesOf(benchmark::State& state, GameLoop& loop, RenderDevice& renderer, ScreenSize screen)
{
    SceneRenderer::DrawFrame(loop, renderer, screen);
    for (auto _ : state) {
        SceneRenderer::DrawFrame(loop, renderer, screen);
    }
}

void HomeSceneFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    Sdl::InitializeMedia();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    {
        GameLoop loop;
        Cordelo::Game::Scenes::RegisterHomeScene();
        SceneRegistry::Load("HomeScene");
        for (int frame = 0; frame < 40; ++frame) {
            loop.Step(1.0 / 60.0);
        }
        DrawFramesOf(state, loop, *renderer, screen);
    }
    Ui::UiSystem::Instance().Reset();
    Platform::ResetToHeadless();
}
BENCHMARK(HomeSceneFrameSoftware)->Unit(benchmark::kMillisecond);

void HomeSceneCollectCommands(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    Platform::ResetToHeadless(screen);
    {
        GameLoop loop;
        Cordelo::Game::Scenes::RegisterHomeScene();
        SceneRegistry::Load("HomeScene");
        for (int frame = 0; frame < 40; ++frame) {
            loop.Step(1.0 / 60.0);
        }
        std::vector<DrawCommand> commands;
        for (auto _ : state) {
            SceneRenderer::Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), screen, commands);
            benchmark::DoNotOptimize(commands.data());
        }
    }
    Ui::UiSystem::Instance().Reset();
    Platform::ResetToHeadless();
}
BENCHMARK(HomeSceneCollectCommands)->Unit(benchmark::kMicrosecond);

/// A board's worth of world sprites (81 cells with a background, a piece and a layer each, plus
/// a few hundred particles) walked, sorted and turned into commands: the per-frame cost before any
/// pixel is drawn.
void BoardSizedSceneCollectCommands(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    Platform::ResetToHeadless(screen);
    {
        GameLoop loop;
        Node& board = loop.SceneRoot().CreateChild<Node>("Board");
        const char* images[] = {"Game/BackgroundLight", "Game/RedCandy", "Game/Honey"};
        for (int cell = 0; cell < 81; ++cell) {
            for (int layer = 0; layer < 3; ++layer) {
                Node& sprite = board.CreateChild<Node>();
                sprite.sprite.image = images[layer];
                sprite.sprite.size = {1.0f, 1.0f};
                sprite.localPosition = {float(cell % 9) - 4.0f, float(cell / 9) - 4.0f};
                sprite.drawOrder = layer * 10 + (cell % 3);
            }
        }
        auto& sparks = board.CreateChild<ParticleEmitter>();
        sparks.maxParticles = 300;
        sparks.lifetime = {100.0f, 100.0f};
        sparks.Burst(300);
        std::vector<DrawCommand> commands;
        for (auto _ : state) {
            SceneRenderer::Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), screen, commands);
            benchmark::DoNotOptimize(commands.data());
        }
    }
    Platform::ResetToHeadless();
}
BENCHMARK(BoardSizedSceneCollectCommands)->Unit(benchmark::kMicrosecond);

/// One frame of level 1 at 1080 x 1920 with the software renderer while a cascade runs: the
/// pieces in mid-fall, the blast effects and the HUD, after a real swap through the game scene.
void GameSceneCascadeFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    Sdl::InitializeMedia();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    Random::SetSeed(7);
    GameLoop loop;
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    Cordelo::Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
    if (!SceneRegistry::Load("GameScene")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    auto* scene = dynamic_cast<Cordelo::Game::Scenes::GameScene*>(BaseScene::Current());
    // Past the goals popup, into play.
    for (int frame = 0; frame < 60 * 4 && scene && !scene->gameStarted; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    if (!scene || !scene->gameBoard) {
        state.SkipWithError("no board in the game scene");
        return;
    }
    const auto swaps = scene->gameBoard->DetectPossibleSwaps();
    if (swaps.empty()) {
        state.SkipWithError("level 1 has no move on this seed");
        return;
    }
    scene->gameBoard->HandleInput(swaps.front().tileA, swaps.front().tileB);
    // Into the fall that follows the first match.
    for (int frame = 0; frame < 30; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    DrawFramesOf(state, loop, *renderer, screen);
}
BENCHMARK(GameSceneCascadeFrameSoftware)->Unit(benchmark::kMillisecond);

/// One frame of the level map at 1080 x 1920 with the software renderer, scrolled to the level in
/// the middle of the map (the current one, with its sparkles and the avatar over it), for a map of
/// ten levels in one world and for the whole hundred in five worlds: the frame must not grow with
/// the map.
void MapFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    Sdl::InitializeMedia();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const int levels = int(state.range(0));
    GameLoop loop;
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    Cordelo::Game::Common::WriteNextLevel(PreferenceStore::Instance(), levels / 2);
    SceneRegistry::Register("LevelScene", [levels] { return std::make_unique<Cordelo::Game::Scenes::LevelScene>(levels); });
    if (!SceneRegistry::Load("LevelScene")) {
        state.SkipWithError("the map did not load");
        return;
    }
    // Past the opening: the map scrolled to the current level and the avatar floating.
    for (int frame = 0; frame < 60 * 2; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    DrawFramesOf(state, loop, *renderer, screen);
}
BENCHMARK(MapFrameSoftware)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
