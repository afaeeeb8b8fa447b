// One frame of the home screen at 1080 x 1920 with the software renderer: walking the scene,
// building the meshes and filling the pixels, with the textures already cached as in a steady game.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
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

} // namespace
