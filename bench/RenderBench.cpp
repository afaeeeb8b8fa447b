// One frame of the home screen at 1080 x 1920 with the software renderer: walking the scene,
// building the meshes and filling the pixels, with the textures already cached as in a steady game.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scenes/PlaceholderScenes.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

using namespace Cordelo::Core;

namespace {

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
        loop.SceneRoot().AddChild(BuildPlaceholderHomeScene());
        for (int frame = 0; frame < 40; ++frame) {
            loop.Step(1.0 / 60.0);
        }
        SceneRenderer::DrawFrame(loop, *renderer, screen); // fills the caches
        for (auto _ : state) {
            SceneRenderer::DrawFrame(loop, *renderer, screen);
        }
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
        loop.SceneRoot().AddChild(BuildPlaceholderHomeScene());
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

} // namespace
