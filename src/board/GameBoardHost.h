#pragma once
// What the board asks of the parts around it: the game scene, the HUD and the booster bar. Each
// has do-nothing defaults, so the board runs headless in tests and tools before those exist.

#include "data/Enums.h"

#include <string_view>

namespace Cordelo::Game::Common {

class GameState;
struct Level;

/// The game scene, as the board sees it.
class IGameBoardHost {
public:
    virtual ~IGameBoardHost() = default;
    /// The level the board loads ("Levels/" + this number).
    virtual int LastSelectedLevel() const { return 1; }
    /// The end-of-level decision; called at the end of every gravity step.
    virtual void CheckEndGame() {}
    /// Praise for a long cascade.
    virtual void ShowComplimentText(UI::ComplimentType type) { (void)type; }
    /// Plays a sound by name; the default goes straight to the audio device.
    virtual void PlaySound(std::string_view name, bool loop);
    /// Whether the level still has a tutorial to show before play starts.
    virtual bool HasPendingTutorial(int levelId) const
    {
        (void)levelId;
        return false;
    }
    /// Opens a popup by resource path ("Popups/RegenLevelPopup").
    virtual void OpenPopup(std::string_view path) { (void)path; }
    /// The level is won and its award has played out.
    virtual void OpenWinPopup() {}
    /// An in-level booster took effect (or the switch's exchange arrived): booster mode ends.
    virtual void DisableBoosterMode() {}
};

/// The in-level HUD.
class IGameUi {
public:
    virtual ~IGameUi() = default;
    virtual void SetLimitType(LimitType type) { (void)type; }
    /// Moves or seconds left; `isTime` shows it as minutes and seconds.
    virtual void SetLimit(int limit, bool isTime)
    {
        (void)limit;
        (void)isTime;
    }
    virtual void SetGoals(const Level& level) { (void)level; }
    virtual void SetProgressBarThresholds(int score1, int score2, int score3)
    {
        (void)score1;
        (void)score2;
        (void)score3;
    }
    virtual void SetScore(int score) { (void)score; }
    virtual void SetProgressBar(int score) { (void)score; }
    /// Refreshes goal progress; the chocolate goal's element completes its goal here.
    virtual void UpdateGoals(const GameState& state) { (void)state; }
};

/// The in-level booster bar of the HUD.
class IBoosterBar {
public:
    virtual ~IBoosterBar() = default;
    /// Shows the boosters unlocked so far with their owned counts, for a level of that limit.
    virtual void SetData(LimitType type) { (void)type; }
};

} // namespace Cordelo::Game::Common
