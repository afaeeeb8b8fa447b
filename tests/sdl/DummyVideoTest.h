#pragma once

// SDL's video (and its silent audio) on the "dummy" drivers, with no screen or sound card, undone
// after each case; a machine whose SDL lacks the driver skips the case.

#include "engine/Platform.h"
#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Cordelo::Tests {

class DummyVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (auto fault = Core::Sdl::InitializeVideo()) {
            GTEST_SKIP() << "no dummy video driver: " << *fault;
        }
    }
    void TearDown() override
    {
        Core::Platform::ResetToHeadless();
        Core::Sdl::Shutdown();
    }
};

} // namespace Cordelo::Tests
