#pragma once
// A game scene with its tutorial manager, playing a shipped level (its file and its chain) or a
// small board with a chain given in the test, on the loop's virtual time.

#include "data/FileUtils.h"
#include "data/JsonSerializer.h"
#include "data/PreferenceKeys.h"
#include "level/LevelPlayFixture.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPopup.h"

#include <nlohmann/json.hpp>

namespace Cordelo::Game::Testing {

class TutorialTest : public LevelPlayTest {
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        Tutorial::RegisterTutorial();
    }

    /// Builds the scene with a tutorial manager and starts this level (the goals reminder opens).
    void StartTutorialScene(Common::Level level)
    {
        scene = &loop->SceneRoot().CreateChild<Scenes::GameScene>();
        manager = &scene->CreateChild<Tutorial::TutorialManager>(*scene);
        ASSERT_TRUE(scene->StartWithLevel(std::move(level), Configuration()));
    }

    /// The shipped level file.
    static Common::Level ShippedLevel(int levelId)
    {
        auto loaded = Core::FileUtils::LoadJsonFile<Common::Level>("Levels/" + std::to_string(levelId));
        EXPECT_TRUE(loaded) << loaded.error;
        return std::move(*loaded.value);
    }

    /// Puts a chain for level `levelId` in place of (or beside) the shipped ones.
    static void OverlayChain(int levelId, const nlohmann::json& chain)
    {
        Core::Resources::SetOverlay(Tutorial::TutorialResourcePath(levelId), chain.dump());
    }

    /// Runs past the goals reminder until the overlay is in front (or play runs without one).
    void RunPastGoals() { Run(Scenes::LevelPlay::GoalsPopupTime + 0.7); }

    Tutorial::TutorialPopup* Overlay() const { return Front<Tutorial::TutorialPopup>(); }

    bool Completed(int levelId) { return Common::ReadTutorialCompleted(Store(), levelId); }

    /// Drags the piece in one cell onto another by touch, a frame per step.
    void Drag(Common::TutorialCell from, Common::TutorialCell to)
    {
        LevelPlayTest::Drag(CellOnScreen(from.x, from.y), CellOnScreen(to.x, to.y));
    }

    Tutorial::TutorialManager* manager = nullptr;
};

} // namespace Cordelo::Game::Testing
