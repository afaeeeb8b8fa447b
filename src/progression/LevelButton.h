#pragma once
// The pieces that stand on the level map's road:
//
//   LevelButton ...... one level: its picture by state, its number and its three stars
//   LevelAvatar ...... the player's pin over the level to play next
//
// The map scene (LevelScene.h) places them along the road and answers their presses.

#include "presentation/AnimatedButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Cordelo::Game::Scenes {

/// The button of one level on the map.
class LevelButton : public Core::AnimatedButton {
public:
    enum class State { Locked, Current, Played };
    /// The button's side in canvas units.
    static constexpr float Size = 230.0f;

    explicit LevelButton(int numLevel);

    /// Shows the state the stored progress gives: current when `numLevel` is the next level
    /// ("next_level", read as 1 when 0), played below it with "level_stars_" + n yellow stars,
    /// locked above it.
    void Refresh();
    State ButtonState() const { return state; }
    bool IsLocked() const { return state == State::Locked; }
    /// Marks an open level whose file does not read: greyed and inert, so no start popup can
    /// open on a level that cannot be played. Refresh keeps the mark.
    void MarkUnavailable();
    bool IsUnavailable() const { return unavailable; }
    /// Stars shown yellow (0 to 3).
    int YellowStars() const { return yellowStars; }

    int numLevel = 0;
    std::string currentButtonSprite = "Map/LevelButtonCurrent";
    std::string playedButtonSprite = "Map/LevelButtonPlayed";
    std::string lockedButtonSprite = "Map/LevelButtonLocked";
    std::string yellowStarSprite = "UI/StarOn";
    std::string greyStarSprite = "UI/StarOff";
    /// The number on the current level's button.
    Core::Ui::Text* numLevelTextBlue = nullptr;
    /// The number on a played level's button.
    Core::Ui::Text* numLevelTextPink = nullptr;
    Core::Ui::Image* star1 = nullptr;
    Core::Ui::Image* star2 = nullptr;
    Core::Ui::Image* star3 = nullptr;
    /// The sparkles around the current level.
    Core::Node* shineAnimation = nullptr;
    /// Holds the sparkles still where they are (under a popup's shade), or lets them go on.
    void HoldShine(bool held);

private:
    void ShowAvailability();
    State state = State::Locked;
    int yellowStars = 0;
    bool unavailable = false;
};

/// The player's pin above the level to play next; it bobs gently while it floats.
class LevelAvatar : public Core::Ui::Image {
public:
    /// Canvas units of the bob either way.
    static constexpr float FloatAmplitude = 12.0f;

    LevelAvatar();
    /// Shows the boy's pin when "avatar_selected" is not 0, else the girl's.
    void Refresh();
    /// Bobs around where it stands now.
    void StartFloatingAnimation();
    /// Holds the bob where it is (under a popup's shade), or lets it go on from there.
    void HoldFloating(bool held) { floatingHeld = held; }
    bool IsFloatingHeld() const { return floatingHeld; }
    void Update(float deltaTime) override;

    std::string girlAvatarSprite = "Avatars/MarwenMap";
    std::string boyAvatarSprite = "Avatars/TolvinMap";
    bool floating = false;
    float runningTime = 0.0f;

private:
    Core::Vec2 restingPosition;
    bool floatingHeld = false;
};

} // namespace Cordelo::Game::Scenes
