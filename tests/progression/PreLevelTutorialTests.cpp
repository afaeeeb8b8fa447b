// The start popup's tutorials on the map: before the levels that bring a new pre-level booster
// the host points at its button in the start popup, and arming it ends the tutorial for good.

#include "SceneFlowFixture.h"

#include "board/Booster.h"
#include "data/PreferenceKeys.h"
#include "engine/Keys.h"
#include "engine/Log.h"
#include "engine/ui/UiSystem.h"
#include "level/BoosterBar.h"
#include "tutorial/PreLevelTutorial.h"

#include <algorithm>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
using Common::BoosterType;
using Tutorial::PreLevelTutorialPopup;

bool Overlap(const Core::PixelRect& a, const Core::PixelRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Contains(const Core::PixelRect& outer, Core::Vec2 point)
{
    return point.x >= outer.x && point.x <= outer.x + outer.width && point.y >= outer.y && point.y <= outer.y + outer.height;
}

class PreLevelTutorialTest : public SceneFlowTest {
protected:
    /// The map at `level` with every gift handed out and one of each booster owned.
    void OpenMapAt(int level)
    {
        Store().SetInt(Keys::NextLevel, level);
        for (const Common::LevelGift& gift : Common::LevelGifts()) {
            Store().SetInt(gift.key, 1);
        }
        for (const BoosterType type : {BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart}) {
            Store().SetInt(Keys::BoosterCountKey(type), 1);
        }
        Open("LevelScene");
    }

    /// Presses the level's button on the map and lets the start popup and the tutorial open.
    void OpenStartPopup(int level)
    {
        Scene<Scenes::LevelScene>()->OnLevelButtonPressed(level);
        Run(0.6);
    }

    PreLevelTutorialPopup* Tutorial() const
    {
        return dynamic_cast<PreLevelTutorialPopup*>(Scene<Scenes::LevelScene>()->GetCurrentPopup());
    }

    Popups::StartGamePopup* StartPopup() const
    {
        const Core::BaseScene* map = Scene<Scenes::LevelScene>();
        for (std::size_t index = 0; map && index < map->PopupCount(); ++index) {
            if (auto* start = dynamic_cast<Popups::StartGamePopup*>(map->PopupAt(index))) {
                return start;
            }
        }
        return nullptr;
    }

    void Resize(Core::ScreenSize size)
    {
        dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(size);
        Run(0.1);
    }
};

} // namespace

// Each shipped chain: shown once the start popup opens, pointing at its own booster (a hole over
// the button, the dialog clear of it) in portrait and landscape; a press on the hole arms the
// booster and ends the tutorial, which then never shows again.
TEST_F(PreLevelTutorialTest, EachShippedChainPointsAtItsBoosterAndEndsWhenArmed)
{
    const struct {
        int level;
        BoosterType booster;
    } cases[] = {{20, BoosterType::ComboClear}, {31, BoosterType::SweetStart}, {52, BoosterType::ExtraMoves}};
    for (const auto& entry : cases) {
        SCOPED_TRACE("level " + std::to_string(entry.level));
        Common::BoosterData::Clear();
        OpenMapAt(entry.level);
        OpenStartPopup(entry.level);
        PreLevelTutorialPopup* tutorial = Tutorial();
        ASSERT_NE(tutorial, nullptr) << "no tutorial over the start popup";
        ASSERT_NE(StartPopup(), nullptr);
        for (const Core::ScreenSize size : {Core::ScreenSize{1920, 1080}, Core::ScreenSize{1080, 1920}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            Resize(size);
            UI::BuyBoosterButton* pointed = tutorial->PointedButton();
            ASSERT_NE(pointed, nullptr);
            EXPECT_EQ(pointed->boosterType, entry.booster);
            const Core::PixelRect button = pointed->ScreenRect();
            const Core::PixelRect hole = tutorial->BoosterCutoutRect();
            EXPECT_TRUE(Contains(hole, {button.x + button.width * 0.5f, button.y + button.height * 0.5f}))
                << "the hole is not over the button";
            EXPECT_GE(hole.width, button.width * 0.99f);
            ASSERT_TRUE(tutorial->DialogShown());
            const Core::PixelRect dialog = tutorial->WidgetAs<Core::Ui::Widget>("DialogPanel")->ScreenRect();
            EXPECT_FALSE(Overlap(dialog, hole)) << "the dialog covers the button it asks for";
            EXPECT_TRUE(Contains({0.0f, 0.0f, float(size.width), float(size.height)}, {dialog.x, dialog.y}));
            EXPECT_TRUE(Contains({0.0f, 0.0f, float(size.width), float(size.height)},
                                 {dialog.x + dialog.width, dialog.y + dialog.height}));
            EXPECT_FALSE(tutorial->BodyTextTarget().empty());
        }
        const Core::PixelRect hole = tutorial->BoosterCutoutRect();
        TapAt({hole.x + hole.width * 0.5f, hole.y + hole.height * 0.5f});
        Run(0.6);
        EXPECT_EQ(Tutorial(), nullptr) << "arming the booster ends the tutorial";
        ASSERT_NE(StartPopup(), nullptr) << "the start popup stays, ready to play";
        EXPECT_TRUE(StartPopup()->boosterBar->ButtonFor(entry.booster)->IsActivated());
        EXPECT_NE(std::find(Common::BoosterData::ActiveBoosters.begin(), Common::BoosterData::ActiveBoosters.end(), entry.booster),
                  Common::BoosterData::ActiveBoosters.end());
        EXPECT_TRUE(Common::ReadPreLevelTutorialCompleted(Store(), entry.level));

        StartPopup()->Close();
        Run(0.8);
        OpenStartPopup(entry.level);
        EXPECT_NE(StartPopup(), nullptr);
        EXPECT_EQ(Tutorial(), nullptr) << "a finished tutorial never shows again";
        StartPopup()->Close();
        Run(0.8);
    }
}

// Played from a keyboard: the pointed button has the focus, so Return arms it as a press through
// the hole does.
TEST_F(PreLevelTutorialTest, ReturnArmsThePointedBooster)
{
    OpenMapAt(31);
    OpenStartPopup(31);
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_EQ(Core::Ui::UiSystem::Instance().Selected(), Tutorial()->PointedButton());
    for (const Core::InputEventType type : {Core::InputEventType::KeyDown, Core::InputEventType::KeyUp}) {
        Core::InputEvent event;
        event.type = type;
        event.key = Core::KeyEnter;
        input->Push(event);
        Run(1.0 / 60.0);
    }
    Run(0.6);
    EXPECT_EQ(Tutorial(), nullptr);
    ASSERT_NE(StartPopup(), nullptr);
    EXPECT_TRUE(StartPopup()->boosterBar->ButtonFor(BoosterType::SweetStart)->IsActivated());
    EXPECT_FALSE(Scene<Scenes::LevelScene>() == nullptr) << "still on the map: Return did not press Play";
}

// Back, from a keyboard or a controller, puts the tutorial away as a tap on skip does, with the
// same sounds, and leaves the start popup, which a second back then closes.
TEST_F(PreLevelTutorialTest, BackPutsTheTutorialAwayAsSkipDoes)
{
    const struct {
        const char* way;
        Core::InputEventType down;
        Core::InputEventType up;
        int key;
    } backs[] = {
        {"Escape", Core::InputEventType::KeyDown, Core::InputEventType::KeyUp, Core::KeyEscape},
        {"controller B", Core::InputEventType::ControllerButtonDown, Core::InputEventType::ControllerButtonUp, Core::ButtonB},
        {"controller back", Core::InputEventType::ControllerButtonDown, Core::InputEventType::ControllerButtonUp, Core::ButtonBack},
    };
    auto& audio = dynamic_cast<Core::HeadlessAudio&>(Core::Platform::Audio());
    const auto effectsPlayed = [&audio] {
        std::vector<std::string> names;
        for (const Core::HeadlessAudio::Played& played : audio.Log()) {
            if (!played.music) {
                names.push_back(played.name);
            }
        }
        return names;
    };
    const auto openTutorial = [&] {
        Store().SetInt(Keys::PreLevelTutorialCompletedKey(52), 0);
        OpenMapAt(52);
        OpenStartPopup(52);
        audio.ClearLog();
    };

    openTutorial();
    ASSERT_NE(Tutorial(), nullptr);
    TapAndWait(*Tutorial()->WidgetAs<Core::Ui::Widget>("SkipButton"), 0.6);
    ASSERT_EQ(Tutorial(), nullptr);
    const std::vector<std::string> skipSounds = effectsPlayed();
    StartPopup()->Close();
    Run(0.8);

    for (const auto& back : backs) {
        SCOPED_TRACE(back.way);
        const auto pressBack = [&] {
            for (const Core::InputEventType type : {back.down, back.up}) {
                Core::InputEvent event;
                event.type = type;
                event.key = back.key;
                input->Push(event);
                Run(1.0 / 60.0);
            }
        };
        openTutorial();
        ASSERT_NE(Tutorial(), nullptr);
        pressBack();
        Run(0.6);
        EXPECT_EQ(Tutorial(), nullptr) << "back leaves the tutorial up";
        EXPECT_TRUE(Common::ReadPreLevelTutorialCompleted(Store(), 52));
        EXPECT_EQ(effectsPlayed(), skipSounds) << "back sounds as skip does";
        ASSERT_NE(StartPopup(), nullptr) << "one back puts away one popup";
        EXPECT_FALSE(StartPopup()->boosterBar->ButtonFor(BoosterType::ExtraMoves)->IsActivated()) << "back arms nothing";
        pressBack();
        Run(1.0);
        ASSERT_NE(Scene<Scenes::LevelScene>(), nullptr);
        EXPECT_FALSE(Scene<Scenes::LevelScene>()->IsPopupOpen()) << "the second back closes the start popup";
    }
}

// Put away in any way (skip, or the start popup closed under it), the tutorial counts as seen;
// a level without a chain shows none.
TEST_F(PreLevelTutorialTest, SkippedOrClosedItCountsAsSeen)
{
    OpenMapAt(20);
    OpenStartPopup(20);
    ASSERT_NE(Tutorial(), nullptr);
    TapAndWait(*Tutorial()->WidgetAs<Core::Ui::Widget>("SkipButton"), 0.6);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_TRUE(Common::ReadPreLevelTutorialCompleted(Store(), 20));
    ASSERT_NE(StartPopup(), nullptr);
    EXPECT_FALSE(StartPopup()->boosterBar->ButtonFor(BoosterType::ComboClear)->IsActivated()) << "skip arms nothing";
    StartPopup()->Close();
    Run(0.8);

    OpenMapAt(31);
    OpenStartPopup(31);
    ASSERT_NE(Tutorial(), nullptr);
    StartPopup()->Close();
    Run(0.8);
    EXPECT_EQ(Tutorial(), nullptr) << "nothing left to point at";
    EXPECT_TRUE(Common::ReadPreLevelTutorialCompleted(Store(), 31));

    OpenMapAt(21);
    OpenStartPopup(21);
    EXPECT_NE(StartPopup(), nullptr);
    EXPECT_EQ(Tutorial(), nullptr);
}

// A chain the start popup cannot play is named with its fault in one line; the start popup
// works as without it.
TEST_F(PreLevelTutorialTest, AChainTheStartPopupCannotPlayIsLoggedAndLeftOut)
{
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{\"steps\": [", "Tutorials/Start/20: invalid JSON"},
        {R"({"steps": []})", "Tutorials/Start/20: steps: a chain has at least one step"},
        {R"({"steps": [{"maskType": "All", "stepTrigger": "Tap"}]})", "Tutorials/Start/20: steps[0]: a start popup's step"},
        {R"({"steps": [{"stepTrigger": "Match", "enabledTiles": [[0, 0], [1, 0]]}]})", "Tutorials/Start/20: steps[0]: a start popup's step"},
        {R"({"steps": [{"stepTrigger": "BoosterSelect", "maskBooster": -1}]})", "Tutorials/Start/20: steps[0].maskBooster"},
        // Sweet start shows from level 31 on: nothing to press at level 20.
        {R"({"steps": [{"stepTrigger": "BoosterSelect", "maskBooster": 2}]})", "Tutorials/Start/20: steps[0] points at booster button 2"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        Core::Resources::SetOverlay("Tutorials/Start/20", entry.text);
        Store().SetInt(Keys::PreLevelTutorialCompletedKey(20), 0);
        Core::ScopedLogCapture log;
        OpenMapAt(20);
        OpenStartPopup(20);
        EXPECT_TRUE(log.Contains(entry.fault)) << "no line naming the fault";
        EXPECT_EQ(Tutorial(), nullptr);
        ASSERT_NE(StartPopup(), nullptr);
        EXPECT_TRUE(StartPopup()->playButton->IsInteractable());
        StartPopup()->Close();
        Run(0.8);
    }
}

} // namespace Cordelo::Game::Testing
