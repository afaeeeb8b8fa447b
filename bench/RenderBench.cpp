// One frame of the home screen at 1080 x 1920 with the software renderer: walking the scene,
// building the meshes and filling the pixels, with the textures already cached as in a steady game.
// Each frame is also reported against one full-screen copy, blended and opaque, timed in the same
// run on the same renderer (`blendedCopies`, `opaqueCopies`): on a shared machine the ratio holds
// where a time in milliseconds does not. Both are timed in the thread's processor time
// (`frameCpuMs`, `blendedCopyMs`, `opaqueCopyMs`), which a wait for a busy core does not swell.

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
#include "level/Hud.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "app/GameRegistration.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"

#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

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

/// The software renderer the screenshots are drawn with, on a headless screen of that size; null,
/// with the benchmark skipped, where it cannot be made.
std::unique_ptr<RenderDevice> SoftwareRendererFor(benchmark::State& state, ScreenSize screen)
{
    Sdl::InitializeMedia();
    Platform::ResetToHeadless(screen);
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    if (!renderer) {
        state.SkipWithError("no software renderer");
    }
    return renderer;
}

/// Opens the title screen in the loop and runs it past its opening fades.
void OpenHomeScene(GameLoop& loop)
{
    Cordelo::Game::Scenes::RegisterHomeScene();
    SceneRegistry::Load("HomeScene");
    for (int frame = 0; frame < 40; ++frame) {
        loop.Step(1.0 / 60.0);
    }
}

/// Milliseconds of processor time this thread has spent: on a busy machine a thread waits for a
/// core, and the wall clock counts the wait.
double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

/// Processor milliseconds of one copy of a full-screen image onto the renderer's screen, blended (a picture
/// with soft edges everywhere) or opaque: the yardsticks of a software frame.
double FullScreenCopyMs(SDL_Renderer* renderer, ScreenSize screen, bool blended, int copies = 20)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
    if (!texture) {
        return 0.0;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        for (int row = 0; row < screen.height; ++row) {
            auto* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + row * pitch);
            for (int column = 0; column < screen.width; ++column) {
                // Half see-through, so a blended copy really mixes every pixel.
                line[column] = 0x80000000u | Uint32((column * 7) & 0xFF) << 16 | Uint32((row * 3) & 0xFF) << 8 | 0x40u;
            }
        }
        SDL_UnlockTexture(texture);
    }
    SDL_SetTextureBlendMode(texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    const double start = ThreadMs();
    for (int copy = 0; copy < copies; ++copy) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
    }
    const double spent = ThreadMs() - start;
    SDL_DestroyTexture(texture);
    return spent / copies;
}

/// Times whole software-rendered frames of the loop's scene as it plays on (the loop steps a
/// sixtieth of a second before each, untimed; `beforeStep` may make a move first), once its
/// textures are cached as in a steady game, and reports them against the full-screen copies
/// timed around them. Each frame's own processor time is its time (the benchmark's manual time).
void DrawFramesOf(benchmark::State& state, GameLoop& loop, RenderDevice& renderer, ScreenSize screen,
                  const std::function<void()>& beforeStep = {})
{
    const auto step = [&] {
        if (beforeStep) {
            beforeStep();
        }
        loop.Step(1.0 / 60.0);
    };
    for (int frame = 0; frame < 30; ++frame) {
        step();
        SceneRenderer::DrawFrame(loop, renderer, screen);
    }
    auto* sdl = dynamic_cast<Sdl::SdlRenderer*>(&renderer);
    const double blendedBefore = sdl ? FullScreenCopyMs(sdl->Handle(), screen, true) : 0.0;
    const double opaqueBefore = sdl ? FullScreenCopyMs(sdl->Handle(), screen, false) : 0.0;
    double spent = 0.0;
    std::int64_t frames = 0;
    const std::size_t layerDrawsBefore = sdl ? sdl->LayerDrawCount() : 0;
    for (auto _ : state) {
        step();
        const double start = ThreadMs();
        SceneRenderer::DrawFrame(loop, renderer, screen);
        const double frameMs = ThreadMs() - start;
        state.SetIterationTime(frameMs / 1000.0);
        spent += frameMs;
        ++frames;
    }
    if (!sdl || frames == 0) {
        return;
    }
    const double blended = (blendedBefore + FullScreenCopyMs(sdl->Handle(), screen, true)) / 2.0;
    const double opaque = (opaqueBefore + FullScreenCopyMs(sdl->Handle(), screen, false)) / 2.0;
    const double frameMs = spent / double(frames);
    state.counters["frameCpuMs"] = frameMs;
    state.counters["blendedCopyMs"] = blended;
    state.counters["opaqueCopyMs"] = opaque;
    state.counters["blendedCopies"] = blended > 0.0 ? frameMs / blended : 0.0;
    state.counters["opaqueCopies"] = opaque > 0.0 ? frameMs / opaque : 0.0;
    state.counters["layeredCommands"] = double(sdl->LayeredCommandCount());
    // A frame that draws the layer again costs a whole frame and more: how often that happens.
    state.counters["layerDrawsPerFrame"] = double(sdl->LayerDrawCount() - layerDrawsBefore) / double(frames);
}

void HomeSceneFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    if (!renderer) {
        return;
    }
    GameLoop loop;
    OpenHomeScene(loop);
    DrawFramesOf(state, loop, *renderer, screen);
}
BENCHMARK(HomeSceneFrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Steps a second of frames after a button that opens a popup; false (the benchmark skipped with
/// `fault`) when the popup is not open by then.
bool PopupOpenedAfterASecond(benchmark::State& state, GameLoop& loop, const BaseScene& scene, const char* fault)
{
    for (int frame = 0; frame < 60; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    if (!scene.IsPopupOpen()) {
        state.SkipWithError(fault);
        return false;
    }
    return true;
}

/// The title with its settings popup open: the shade and the popup over the logo's sparkles.
void HomeScenePopupFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    if (!renderer) {
        return;
    }
    GameLoop loop;
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    OpenHomeScene(loop);
    auto* home = dynamic_cast<Cordelo::Game::Scenes::HomeScene*>(BaseScene::Current());
    if (!home) {
        state.SkipWithError("the title did not load");
        return;
    }
    home->OnSettingsButtonPressed();
    if (!PopupOpenedAfterASecond(state, loop, *home, "the settings popup did not open")) {
        return;
    }
    DrawFramesOf(state, loop, *renderer, screen);
}
BENCHMARK(HomeScenePopupFrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

void HomeSceneCollectCommands(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    Platform::ResetToHeadless(screen);
    GameLoop loop;
    OpenHomeScene(loop);
    std::vector<DrawCommand> commands;
    for (auto _ : state) {
        SceneRenderer::Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), screen, commands);
        benchmark::DoNotOptimize(commands.data());
    }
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

/// Level 1 on seed 7 in enUS, stepped past its goals popup into play; null (the benchmark skipped
/// with the reason) when the scene or its board did not come.
Cordelo::Game::Scenes::GameScene* OpenLevelOne(benchmark::State& state, GameLoop& loop)
{
    Random::SetSeed(7);
    Cordelo::Game::RegisterGameScenesAndPopups();
    Cordelo::Game::StartRunServices(loop);
    Cordelo::Game::Common::PuzzleMatchManager::instance->lastSelectedLevel = 1;
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
    if (!SceneRegistry::Load("GameScene")) {
        state.SkipWithError("the game scene did not load");
        return nullptr;
    }
    auto* scene = dynamic_cast<Cordelo::Game::Scenes::GameScene*>(BaseScene::Current());
    for (int frame = 0; frame < 60 * 4 && scene && !scene->gameStarted; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    if (!scene || !scene->gameStarted || !scene->gameBoard) {
        state.SkipWithError("level 1 did not start");
        return nullptr;
    }
    return scene;
}

/// Frames of level 1 with the software renderer while it is played move after move: the swaps,
/// the pieces in mid-fall, the blast effects and the HUD counting, through the game scene as a
/// player's swaps would go.
void CascadeFramesOf(benchmark::State& state, ScreenSize screen)
{
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    if (!renderer) {
        return;
    }
    GameLoop loop;
    auto* scene = OpenLevelOne(state, loop);
    if (!scene) {
        return;
    }
    // Each time the board settles the next move is made, and a level played to its end starts
    // again, so every frame timed shows a swap or its cascade.
    bool stuck = false;
    const auto play = [&] {
        if (scene->gameFinished) {
            SceneRegistry::Load("GameScene");
            scene = dynamic_cast<Cordelo::Game::Scenes::GameScene*>(BaseScene::Current());
            for (int frame = 0; frame < 60 * 4 && scene && !scene->gameStarted; ++frame) {
                loop.Step(1.0 / 60.0);
            }
        }
        auto& board = *scene->gameBoard;
        if (scene->AcceptsInput() && !board.InputLocked() && !board.CurrentlySwapping() && !board.CurrentlyAwarding() &&
            !board.GeneratingCombo()) {
            const auto swaps = board.DetectPossibleSwaps();
            if (swaps.empty()) {
                stuck = true;
                return;
            }
            board.HandleInput(swaps.front().tileA, swaps.front().tileB);
        }
    };
    DrawFramesOf(state, loop, *renderer, screen, play);
    if (stuck) {
        state.SkipWithError("level 1 ran out of moves on this seed");
    }
}

/// Level 1 paused at 1080 x 1920: the pause popup and its shade over the board at rest.
void GameScenePausedFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    if (!renderer) {
        return;
    }
    GameLoop loop;
    auto* scene = OpenLevelOne(state, loop);
    if (!scene) {
        return;
    }
    scene->OnPauseButtonPressed();
    if (!PopupOpenedAfterASecond(state, loop, *scene, "the pause popup did not open")) {
        return;
    }
    DrawFramesOf(state, loop, *renderer, screen);
}
BENCHMARK(GameScenePausedFrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The cascade's frames at 1080 x 1920, a phone held upright.
void GameSceneCascadeFrameSoftware(benchmark::State& state) { CascadeFramesOf(state, {1080, 1920}); }
BENCHMARK(GameSceneCascadeFrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same at 1920 x 1080, the phone turned: the HUD a column beside the board.
void GameSceneCascadeFrameSoftwareLandscape(benchmark::State& state) { CascadeFramesOf(state, {1920, 1080}); }
BENCHMARK(GameSceneCascadeFrameSoftwareLandscape)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The frame that shows a changed score on the game's HUD at 1080 x 1920 with the software
/// renderer, the score rising by a line of three each frame: its text made in that frame
/// (argument 0), or ahead, as the browser's quiet frames make it (1; untimed, before the frame).
void HudScoreChangeFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    auto* sdl = dynamic_cast<Sdl::SdlRenderer*>(renderer.get());
    if (!sdl) {
        return;
    }
    const bool ahead = state.range(0) != 0;
    GameLoop loop;
    using Cordelo::Localization::LocalizationManager;
    LocalizationManager::Instance().Initialize("Localization", "enUS", LocalizationManager::GameLanguages());
    auto& hud = loop.SceneRoot().CreateChild<Cordelo::Game::UI::GameUi>();
    Cordelo::Game::Common::GameConfiguration configuration;
    configuration.match3TileScore = 60;
    hud.ExpectScoreRises(configuration);
    int score = 0;
    std::vector<DrawCommand> next;
    const auto prepareAhead = [&] {
        SceneRenderer::CollectAhead({&loop.SceneRoot(), &loop.PersistentRoot()}, Camera::Main(), screen, next);
        for (const DrawCommand& command : next) {
            sdl->Prepare(command);
        }
    };
    for (int frame = 0; frame < 30; ++frame) {
        loop.Step(1.0 / 60.0);
        SceneRenderer::DrawFrame(loop, *renderer, screen);
    }
    std::size_t made = 0;
    for (auto _ : state) {
        score += 180;
        hud.SetScore(score);
        loop.Step(1.0 / 60.0);
        if (ahead) {
            prepareAhead();
        }
        const std::size_t before = sdl->CachedTextCount();
        const double start = ThreadMs();
        SceneRenderer::DrawFrame(loop, *renderer, screen);
        state.SetIterationTime((ThreadMs() - start) / 1000.0);
        made += sdl->CachedTextCount() > before ? sdl->CachedTextCount() - before : 0;
    }
    // Texts the timed frames had to make themselves (unused ones are freed only every 60 frames).
    state.counters["textsMadeInFrame"] = benchmark::Counter(double(made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(HudScoreChangeFrameSoftware)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// One frame of the level map at 1080 x 1920 with the software renderer, scrolled to the level in
/// the middle of the map (the current one, with its sparkles and the avatar over it), for a map of
/// ten levels in one world and for the whole hundred in five worlds: the frame must not grow with
/// the map.
void MapFrameSoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    const HeadlessAfterwards afterwards;
    auto renderer = SoftwareRendererFor(state, screen);
    if (!renderer) {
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
BENCHMARK(MapFrameSoftware)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The yardsticks on their own: one full-screen copy at 1080 x 1920, blended (argument 1) and
/// opaque (0).
void FullScreenCopySoftware(benchmark::State& state)
{
    const ScreenSize screen{1080, 1920};
    Sdl::InitializeMedia();
    auto renderer = Sdl::CreateOffscreenRenderer(screen);
    auto* sdl = dynamic_cast<Sdl::SdlRenderer*>(renderer.get());
    if (!sdl) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(FullScreenCopyMs(sdl->Handle(), screen, state.range(0) != 0, 1) / 1000.0);
    }
}
BENCHMARK(FullScreenCopySoftware)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
