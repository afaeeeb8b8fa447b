#pragma once
// The game's scenes under test as the application runs them: headless devices, the scenes
// registered by name, scripted pointer input through the UI system and a game loop on virtual
// time with a fixed wall clock. The store is fresh and in memory unless a test opens its own.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "level/GameScene.h"
#include "level/popups/BoardPopups.h"
#include "level/popups/StartGamePopup.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "app/GameRegistration.h"
#include "app/ProcessReset.h"
#include "progression/LevelGifts.h"
#include "progression/PuzzleMatchManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Cordelo::Game::Testing {

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessState({1080, 1920});
        Core::Random::SetSeed(20261223);
        Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        RegisterGameScenesAndPopups();
        auto scripted = std::make_unique<Core::ScriptedInput>();
        input = scripted.get();
        Core::Platform::SetInput(std::move(scripted));
        loop = std::make_unique<Core::GameLoop>();
        Core::ConnectLoopToPlatform(*loop);
        loop->onDraw = nullptr;
        loop->Step(0.0);
    }

    void TearDown() override
    {
        loop.reset();
        ResetProcessState();
    }

    /// Loads a scene by name as the application's start does and lets its fade-in run.
    void Open(std::string_view sceneName)
    {
        ASSERT_TRUE(Core::SceneRegistry::Load(sceneName));
        Run(0.5);
    }

    void Run(double seconds) { loop->AdvanceBy(seconds); }

    template <class T>
    T* Scene() const
    {
        return dynamic_cast<T*>(Core::BaseScene::Current());
    }

    /// The widget of that name in the current scene, or null.
    template <class T = Core::Ui::Widget>
    T* Find(std::string_view name) const
    {
        Core::BaseScene* scene = Core::BaseScene::Current();
        return scene ? dynamic_cast<T*>(scene->Find(name)) : nullptr;
    }

    /// A tap in the middle of a widget: a press and a release, each in its own frame.
    void Tap(const Core::Ui::Widget& widget)
    {
        const Core::PixelRect rect = widget.ScreenRect();
        TapAt({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    }
    void TapAt(Core::Vec2 at)
    {
        for (const Core::InputEventType type : {Core::InputEventType::PointerDown, Core::InputEventType::PointerUp}) {
            Core::InputEvent event;
            event.type = type;
            event.position = at;
            input->Push(event);
            loop->Step(loop->frameStep);
        }
    }

    /// Taps the widget and waits out the button's delay and a scene fade.
    void TapAndWait(const Core::Ui::Widget& widget, double seconds = 1.5)
    {
        Tap(widget);
        Run(seconds);
    }

    /// Marks every level gift as handed out, for a map visit that is about something else.
    void MarkEveryGiftGiven()
    {
        for (const Common::LevelGift& gift : Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
    }

    /// The start popup in front of the current scene, or null.
    Popups::StartGamePopup* StartPopup() const
    {
        Core::BaseScene* scene = Core::BaseScene::Current();
        return scene ? dynamic_cast<Popups::StartGamePopup*>(scene->GetCurrentPopup()) : nullptr;
    }

    /// Presses play on the start popup in front and waits out the fade; false when none is open.
    bool PlayFromStartPopup()
    {
        Popups::StartGamePopup* popup = StartPopup();
        if (!popup || !popup->playButton) {
            return false;
        }
        TapAndWait(*popup->playButton);
        return true;
    }

    /// Runs until the popup in front comes from `templatePath`; false after `limit` seconds.
    bool WaitForPopup(Core::BaseScene& scene, std::string_view templatePath, double limit = 120.0)
    {
        for (double waited = 0.0; waited < limit; waited += 0.25) {
            if (Core::Popup* popup = scene.GetCurrentPopup(); popup && popup->TemplatePath() == templatePath) {
                return true;
            }
            Run(0.25);
        }
        return false;
    }

    Core::PreferenceStore& Store() { return Core::PreferenceStore::Instance(); }

    std::unique_ptr<Core::GameLoop> loop;
    Core::ScriptedInput* input = nullptr;
};

} // namespace Cordelo::Game::Testing
