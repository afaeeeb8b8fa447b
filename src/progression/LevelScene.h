#pragma once
// The level map: a vertically scrolling road with one button per level file, level 1 at the
// bottom. Played levels show their stars, the level to play next shines, the rest are locked.
// Pressing the current or a played level with a life left starts it in the game scene; with no
// life left the lives popup opens instead. The lives and coins bars stand over the map.
//
//   LevelScene ....... the scene controller: the map, the back button and the play button
// (the level buttons and the player's pin on the road are in LevelButton.h)
//
// Registered as "LevelScene" by RegisterLevelScene.

#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/Transition.h"
#include "progression/LevelButton.h"
#include "progression/MapBars.h"
#include "progression/MapManager.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"

#include <vector>

namespace Cordelo::Game::Scenes {

/// How many level files exist: "Levels/1", "Levels/2", ... up to the first one missing.
int CountLevelFiles();

class LevelScene : public Core::BaseScene {
public:
    /// Canvas units between two levels along the road, and the margins below the first and above
    /// the last.
    static constexpr float LevelSpacing = 384.0f;
    static constexpr float BottomMargin = 420.0f;
    static constexpr float TopMargin = 560.0f;
    /// The map is five worlds of twenty levels, each with its own scenery; a gate with the
    /// world's name stands on the road where a world begins. Two copies of a world's picture
    /// (2 x 3840 units) hold its twenty levels (20 x 384), so the worlds change at a seam.
    static constexpr int LevelsPerWorld = 20;
    static constexpr int WorldCount = 5;
    /// The world a level belongs to (1 to WorldCount; levels past the last world stay in it).
    static int WorldOfLevel(int numLevel);
    /// The world's name as the player reads it ("Candy Meadow").
    static std::string WorldName(int world);
    /// Canvas units the avatar stands above its level's button.
    static constexpr float AvatarHeight = 250.0f;
    /// After a new level was unlocked: the wait before the avatar walks there, and the walk.
    static constexpr double AvatarWalkDelay = 0.5;
    static constexpr double AvatarWalkTime = 0.8;
    /// The top row in portrait: back button, lives bar and coins bar with gaps between, and its
    /// least margin at the screen's sides.
    static constexpr float TopRowGap = 20.0f;
    static constexpr float TopRowWidth = 300.0f + TopRowGap + UI::BuyLivesBar::Width + TopRowGap + UI::BuyCoinsBar::Width;
    static constexpr float TopRowMargin = 20.0f;
    /// The grass beside the map, in canvas units, from which the bars stand there instead.
    static constexpr float SideColumnWidth = 420.0f;
    /// The map's width in canvas units, and the scale it is drawn at on a canvas of that size: a
    /// canvas narrower than the map (a 9:19.5 phone) shows the whole map shrunk to its width, so
    /// the road's level buttons leave the strip along the right edge free for the round buttons.
    static constexpr float MapWidth = 1080.0f;
    static float MapScaleFor(Core::Vec2 canvasSize);
    /// Where the top row's top edge stands below the canvas's top (negative): lower on a tall
    /// phone, below the camera's cut-out (Ui::PhoneMarginsOf).
    static float TopRowTop(Core::Vec2 canvasSize);

    /// The map of every level file there is.
    LevelScene();
    /// The map of levels 1 to `levelCount` (tests: a button for a level whose file is missing).
    explicit LevelScene(int levelCount);

    /// Creates the application manager when this is the first scene, starts the map music and
    /// binds the bars to the lives and coins.
    void Start() override;
    /// Scrolls the current level into view once the canvas has its size.
    void Update(float deltaTime) override;

    /// The popup a level button opens, which starts the level from its play button.
    static constexpr const char* StartGamePopupPath = "Popups/StartGamePopup";

    /// A level button was pressed: nothing for a locked level; with a life left and the level's
    /// file present, opens the start popup (without its template: stores the level as
    /// lastSelectedLevel and fades to "GameScene"); a missing file logs "Level {0} does not
    /// exist." and opens nothing; without lives, opens the lives popup.
    void OnLevelButtonPressed(int numLevel);
    /// Closes the popup in front, or else opens the map's settings popup (with the way home).
    void OnBackButtonPressed();

    /// Controller scrolling: canvas units the map moves at most in one frame of the target
    /// frame rate while it brings the focused control into view.
    static constexpr float TargetFrameRate = 60.0f;
    static constexpr float ControllerScrollStep = 20.0f;
    /// The map control that had the focus last; it takes the focus back when a popup closes.
    Core::Ui::Selectable* lastSelectedControl = nullptr;
    /// How far the map scrolls at most, in canvas units from its bottom end (content height less
    /// the view's); bounds controller scrolling.
    float limitY = 0.0f;

    /// The button of the level to play next; the last button once every level is played.
    LevelButton* CurrentButton() const;
    /// The button of a level, or null.
    LevelButton* ButtonOf(int numLevel) const;
    const std::vector<LevelButton*>& LevelButtons() const { return levelButtons; }

    /// The scrolling area over the whole screen and the map content that scrolls in it.
    Core::Ui::ScrollView* scrollRect = nullptr;
    Core::Ui::Widget* scrollView = nullptr;
    LevelAvatar* avatar = nullptr;
    /// The row of the back button and the two bars.
    Core::Ui::Widget* topBar = nullptr;
    Core::AnimatedButton* backButton = nullptr;
    /// The lives and the coins, with the button to the lives popup.
    UI::BuyLivesBar* livesBar = nullptr;
    UI::BuyCoinsBar* coinsBar = nullptr;
    /// Presses the current level's button; reads "Play level {0}".
    Core::AnimatedButton* playButton = nullptr;
    /// Shares the invite to the game.
    Core::AnimatedButton* shareButton = nullptr;
    /// The fade into the game and back home.
    Core::SceneTransition transition;
    /// The wheel, share and video buttons and the visit's level gift.
    MapManager* mapManager = nullptr;
    /// Where a banner may stand: the grass left of the map on a wide screen.
    Core::Ui::Widget* bannerSlot = nullptr;
    /// The coin video, in the map manager's video slot.
    Core::AnimatedButton* rewardedAdButton = nullptr;

protected:
    /// The avatar's bob and the current level's sparkles; a walk to a new level goes on.
    void HoldDecoration(bool held) override;

private:
    void BuildScene(int levelCount);
    /// Over the map's bottom in portrait, in the grass beside it on a wide screen.
    void PlacePlayButton();
    void PlaceBannerSlot();
    /// The back button and the bars: a row over the map's top in portrait, the grass beside the
    /// map on a wide screen.
    void PlaceTopBar();
    /// The map shrunk to a canvas narrower than it (MapScaleFor).
    void PlaceMap();
    /// The screen in canvas units.
    Core::Vec2 CanvasSize() const;
    /// Brings the control with the keyboard or controller focus into view, a step a frame.
    void ScrollToSelected(float deltaTime);
    /// Walks the avatar from the level just won to the one it unlocked, then lets it float.
    Core::Routine WalkAvatar(Core::Vec2 from, Core::Vec2 to);
    bool scrolledToCurrent = false;
    /// The orientation the map was last centred for: turning the screen centres it again.
    bool centredInLandscape = false;
    std::vector<LevelButton*> levelButtons;
    std::vector<Core::Ui::Image*> worldGates;

public:
    /// The gates at the start of each world that has a level on this map, first world first.
    const std::vector<Core::Ui::Image*>& WorldGates() const { return worldGates; }
};

/// Registers the factory "LevelScene" (replacing any earlier one of that name) and the start
/// popup's class.
void RegisterLevelScene();

} // namespace Cordelo::Game::Scenes
