#pragma once
// A game scene under test: headless devices, a fresh preference store, scripted input through the
// UI system, and the scene built from a small board in text on the loop's virtual time.

#include "app/ProcessReset.h"
#include "board/BoardNotation.h"
#include "board/Booster.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "level/GameScene.h"
#include "level/popups/LevelPopups.h"
#include "presentation/LocalizationManager.h"
#include "progression/AdManager.h"
#include "progression/AnalyticsManager.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RunSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Cordelo::Game::Testing {

using Common::LimitType;

/// A board with no line of three anywhere, so nothing happens until the test moves.
inline constexpr const char* QuietBoard = R"(
    R G B Y
    G B Y R
    B Y R G
    Y R G B)";

/// A board with one move: the red at (1, 1) swapped with the green above it lines up three reds
/// in the top row.
inline constexpr const char* OneMoveBoard = R"(
    R G R B
    Y R Y G
    B Y B R
    G B G Y)";

/// A level's goals made of one goal.
inline std::vector<std::unique_ptr<Common::Goal>> Goals(std::unique_ptr<Common::Goal> goal)
{
    std::vector<std::unique_ptr<Common::Goal>> goals;
    goals.push_back(std::move(goal));
    return goals;
}

inline std::unique_ptr<Common::Goal> ScoreGoal(int score)
{
    auto goal = std::make_unique<Common::ReachScoreGoal>();
    goal->score = score;
    return goal;
}

inline std::unique_ptr<Common::Goal> CandyGoal(Common::CandyColor color, int amount)
{
    auto goal = std::make_unique<Common::CollectCandyGoal>();
    goal->candyType = color;
    goal->amount = amount;
    return goal;
}

class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProcessState({1080, 1920});
        Core::Random::SetSeed(20261223);
        auto scripted = std::make_unique<Core::ScriptedInput>();
        input = scripted.get();
        Core::Platform::SetInput(std::move(scripted));
        loop = std::make_unique<Core::GameLoop>();
        Core::ConnectLoopToPlatform(*loop);
        loop->onDraw = nullptr;
        loop->Step(0.0);
        Common::RunSession::Install();
        auto& localization = Localization::LocalizationManager::Instance();
        localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages(),
                                Localization::SystemLanguage::English);
    }

    void TearDown() override
    {
        loop.reset();
        ResetProcessState();
    }

    /// The level: id 1 unless given, the quiet board, the limit and the goals.
    Common::Level MakeLevel(LimitType limitType, int limit, std::vector<std::unique_ptr<Common::Goal>> goals, int id = 1)
    {
        Common::ParsedBoard parsed = Common::ParseBoard(QuietBoard);
        EXPECT_TRUE(parsed) << parsed.error;
        Common::Level level = std::move(*parsed.level);
        level.id = id;
        level.limitType = limitType;
        level.limit = limit;
        level.goals = std::move(goals);
        level.score1 = 100;
        level.score2 = 200;
        level.score3 = 300;
        for (int color = 0; color < 6; ++color) {
            level.availableCandies.push_back({static_cast<Common::CandyColor>(color), 1.0 / 6.0});
        }
        return level;
    }

    /// The level of MakeLevel on another board in text.
    Common::Level MakeLevelOn(const char* board, LimitType limitType, int limit,
                              std::vector<std::unique_ptr<Common::Goal>> goals)
    {
        Common::Level level = MakeLevel(limitType, limit, std::move(goals));
        Common::ParsedBoard parsed = Common::ParseBoard(board);
        EXPECT_TRUE(parsed) << parsed.error;
        if (parsed) {
            level.width = parsed.level->width;
            level.height = parsed.level->height;
            level.tiles = std::move(parsed.level->tiles);
            level.elements = std::move(parsed.level->elements);
        }
        return level;
    }

    Common::GameConfiguration Configuration()
    {
        Common::GameConfiguration configuration;
        configuration.numExtraMoves = 5;
        configuration.numExtraTime = 15;
        configuration.continueCost = 100;
        configuration.defaultZoomLevel = 1.0f;
        return configuration;
    }

    /// Builds the scene and starts it with this level (the goals reminder opens).
    void StartScene(Common::Level level)
    {
        scene = &loop->SceneRoot().CreateChild<Scenes::GameScene>();
        ASSERT_TRUE(scene->StartWithLevel(std::move(level), Configuration()));
    }

    /// Starts the scene and lets the goals reminder run its course, so play runs.
    void StartPlaying(Common::Level level)
    {
        StartScene(std::move(level));
        loop->AdvanceBy(Scenes::LevelPlay::GoalsPopupTime + 0.7);
        ASSERT_TRUE(scene->gameStarted);
        ASSERT_FALSE(scene->IsPopupOpen());
    }

    /// Runs `seconds` of virtual time (enough frames for popups to load and open).
    void Run(double seconds) { loop->AdvanceBy(seconds); }

    /// The template path of the popup in front, or "".
    std::string FrontPopup() const
    {
        Core::Popup* popup = scene->GetCurrentPopup();
        return popup ? popup->TemplatePath() : std::string();
    }

    template <class T>
    T* Front() const
    {
        return dynamic_cast<T*>(scene->GetCurrentPopup());
    }

    Core::PreferenceStore& Store() { return Core::PreferenceStore::Instance(); }
    Core::HeadlessAudio& Audio() { return dynamic_cast<Core::HeadlessAudio&>(Core::Platform::Audio()); }
    int CountSound(std::string_view name)
    {
        int count = 0;
        for (const auto& played : Audio().Log()) {
            count += played.name == name ? 1 : 0;
        }
        return count;
    }

    /// A press, a move and a release in screen pixels, each in its own frame.
    void Press(Core::Vec2 at)
    {
        Core::InputEvent event;
        event.type = Core::InputEventType::PointerDown;
        event.position = at;
        input->Push(event);
        loop->Step(loop->frameStep);
    }
    void Release(Core::Vec2 at)
    {
        Core::InputEvent event;
        event.type = Core::InputEventType::PointerUp;
        event.position = at;
        input->Push(event);
        loop->Step(loop->frameStep);
    }
    /// Drags between two screen points, a frame for each step, as a player's finger would.
    void Drag(Core::Vec2 from, Core::Vec2 to)
    {
        Press(from);
        Core::InputEvent move;
        move.type = Core::InputEventType::PointerMove;
        move.position = to;
        input->Push(move);
        loop->Step(loop->frameStep);
        Release(to);
    }
    /// The screen point of a board cell's centre.
    Core::Vec2 CellOnScreen(int x, int y) const
    {
        const Core::Vec2 world = scene->gameBoard->TilePosition(x, y);
        return Core::Camera::Main().WorldToScreenPoint(world, Core::Platform::Window().Size());
    }

    std::unique_ptr<Core::GameLoop> loop;
    Core::ScriptedInput* input = nullptr;
    Scenes::GameScene* scene = nullptr;
};

/// A rewarded-video service that always has a video and reports it watched (or not).
class ReadyAdService final : public Common::AdService {
public:
    bool IsVideoReady() const override { return true; }
    void ShowVideo(std::function<void(bool completed)> onEnded) override
    {
        ++shown;
        onEnded(completes);
    }
    bool completes = true;
    int shown = 0;
};

} // namespace Cordelo::Game::Testing
