// The window made without its renderer (the browser makes the renderer at the end of its start,
// see src/app/WebMain.cpp), on SDL's "dummy" video driver: the renderer comes with
// InstallRenderer, once, on that window.

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

#include "sdl/DummyVideoTest.h"

#include <gtest/gtest.h>

using namespace Cordelo::Core;

namespace {

using SdlDevicesTest = Cordelo::Tests::DummyVideoTest;

TEST_F(SdlDevicesTest, ARendererMadeLaterIsMadeOnceOnTheWindow)
{
    Sdl::WindowOptions options;
    options.logicalSize = {540, 960};
    options.rendererLater = true;
    ASSERT_TRUE(Sdl::InstallDevices(options));
    // Until then the stand-in renderer Platform starts with stays: the window and input are SDL's.
    EXPECT_EQ(dynamic_cast<Sdl::SdlRenderer*>(&Platform::Renderer()), nullptr);
    EXPECT_GT(Platform::Window().Size().width, 0);

    ASSERT_TRUE(Sdl::InstallRenderer());
    auto* renderer = dynamic_cast<Sdl::SdlRenderer*>(&Platform::Renderer());
    ASSERT_NE(renderer, nullptr);
    // A second call keeps it: SDL refuses a second renderer on one window.
    ScopedLogCapture capture;
    EXPECT_TRUE(Sdl::InstallRenderer());
    EXPECT_EQ(&Platform::Renderer(), renderer);
    EXPECT_TRUE(capture.Lines().empty());
    Platform::Renderer().BeginFrame(Color{1.0f, 0.5f, 0.5f, 1.0f});
    Platform::Renderer().EndFrame();
}

TEST_F(SdlDevicesTest, ARendererWithoutAnSdlWindowIsRefusedWithOneLine)
{
    ScopedLogCapture capture;
    EXPECT_FALSE(Sdl::InstallRenderer());
    EXPECT_EQ(dynamic_cast<Sdl::SdlRenderer*>(&Platform::Renderer()), nullptr);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("no window is open"));
}

} // namespace
