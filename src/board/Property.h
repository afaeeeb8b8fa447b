#pragma once
// Marks a plain candy can carry: bonus time, and countdowns of 5, 10 or 15 actions. A property is
// a pooled node parented under its candy; it acts when the candy leaves the board.

#include "data/Enums.h"
#include "engine/ObjectPool.h"
#include "engine/Tween.h"

#include <cstdint>
#include <string>

namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Game::Common {

class GameBoard;
class Tile;

/// Base of the property marks. Initialize and Apply do nothing here.
class Property : public Core::PooledObject {
public:
    /// Called when the mark is attached to a candy.
    virtual void Initialize(GameBoard& board) { (void)board; }
    /// Called when its candy leaves the board while the board runs.
    virtual void Apply(GameBoard& board) { (void)board; }
    /// Called when the mark is taken off, before it goes back to its pool; drops any listening.
    virtual void Release() {}

    /// Starts the endless pulse that draws the eye to a marked candy.
    void OnEnable() override;
    /// Stops the pulse and leaves the mark at its normal size.
    void OnDisable() override;
    bool IsCountdown() const
    {
        return type == PropertyType::Countdown5 || type == PropertyType::Countdown10 || type == PropertyType::Countdown15;
    }

    PropertyType type = PropertyType::None;
    /// The candy it rides on, while attached.
    Tile* carrier = nullptr;

private:
    Core::TweenId pulse = 0;
};

/// Adds 5 to whatever the level counts (moves or seconds) when its candy goes.
class PropertyBonusTime final : public Property {
public:
    static constexpr int BonusAmount = 5;
    void Apply(GameBoard& board) override;
};

/// Counts settled actions down; at zero the level ends as if the limit ran out.
class PropertyCountdown final : public Property {
public:
    /// World units of a mark's picture, and the picture's point on its candy's centre: every
    /// mark is a badge over the candy's lower right.
    static constexpr float BadgeSize = 0.8f;
    static constexpr Core::Vec2 BadgePivot{0.15f, 0.85f};

    /// Creates the label that shows the turns left in the mark's round face.
    PropertyCountdown();
    void Initialize(GameBoard& board) override;
    void Release() override;
    /// Adds turns (a continue after an expiry) and shows the new count.
    void AddTurns(int value);
    /// One settled action: one turn less; at zero marks the board expired and asks for the end.
    void OnActionEnded();
    /// Writes `turns` into the label.
    void UpdateText();

    GameBoard* board = nullptr;
    /// The number drawn on the mark.
    std::string text;
    int turns = 0;
    /// The drawn number, a child of the mark, so it pulses with it.
    Core::Ui::Text* label = nullptr;

private:
    std::uint64_t listenerId = 0;
};

} // namespace Cordelo::Game::Common
