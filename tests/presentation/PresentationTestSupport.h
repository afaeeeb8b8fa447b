#pragma once
// A fresh headless world for each presentation test: devices, preference store, resources, UI
// focus and a game loop driven on virtual time.

#include "app/ProcessReset.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace Cordelo::Testing {

class PresentationTest : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    void SetUp() override
    {
        Game::ResetProcessState({1080, 1920});
        loop = std::make_unique<Core::GameLoop>();
    }

    void TearDown() override
    {
        loop.reset();
        Game::ResetProcessState();
    }

    /// Runs `count` frames of 1/60 s.
    void Frames(int count)
    {
        for (int index = 0; index < count; ++index) {
            loop->Step(Frame);
        }
    }

    Core::HeadlessAudio& Audio() { return dynamic_cast<Core::HeadlessAudio&>(Core::Platform::Audio()); }
    Core::HeadlessWindow& Window() { return dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()); }

    std::unique_ptr<Core::GameLoop> loop;
};

} // namespace Cordelo::Testing
