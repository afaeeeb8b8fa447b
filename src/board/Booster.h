#pragma once
// Boosters on the board: the in-level ones a player applies to a piece (lollipop, bomb, colour
// bomb; the switch is the board's own exchange, BoosterHandling.cpp), the pre-level ones armed
// for the next level start, and the button a booster is used from, as the board sees it.

#include "data/Enums.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

class GameBoard;
class Tile;

/// An in-level booster applied to one piece. A new object is made for every use.
class Booster {
public:
    virtual ~Booster() = default;
    /// Applies the booster to `tile`; true when it took effect (and is to be paid for).
    virtual bool Resolve(GameBoard& board, Tile* tile) = 0;
};

/// Explodes the pressed piece (a special candy fires its own effect).
class LollipopBooster final : public Booster {
public:
    bool Resolve(GameBoard& board, Tile* tile) override;
};

/// Explodes every destructible piece of the 3 x 3 square around the pressed piece.
class BombBooster final : public Booster {
public:
    bool Resolve(GameBoard& board, Tile* tile) override;
};

/// Explodes every candy of the pressed candy's colour; nothing when the piece is no candy.
class ColorBombBooster final : public Booster {
public:
    bool Resolve(GameBoard& board, Tile* tile) override;
};

/// The booster object for an in-level booster applied to a piece; null for the switch and the
/// pre-level boosters.
std::unique_ptr<Booster> MakeBooster(BoosterType type);

/// The four boosters used during a level, and the three armed before it.
bool IsInLevelBooster(BoosterType type);
/// The localization keys of a booster's title and description ("Booster.LollipopTitle") with
/// their English fallbacks.
struct BoosterTexts {
    std::string_view titleKey;
    std::string_view title;
    std::string_view descriptionKey;
    std::string_view description;
};
BoosterTexts TextsOf(BoosterType type);
/// The extra-moves booster as it reads on a time level.
BoosterTexts ExtraTimeTexts();

/// The pre-level boosters armed for the next level start. They outlive a level: the start popup
/// arms them, the board uses extra moves when it builds the level and the two starting-candy
/// boosters when play begins, removing each entry it used.
struct BoosterData {
    static inline std::vector<BoosterType> ActiveBoosters;
    static void Clear() { ActiveBoosters.clear(); }
    static bool IsActive(BoosterType type);
    /// Adds the type once (arming twice arms one).
    static void Activate(BoosterType type);
    /// Removes the type; true when it was armed.
    static bool Deactivate(BoosterType type);
};

/// A booster button as the board sees it: which booster it stands for, and where the new owned
/// count shows after a use.
class IBoosterButton {
public:
    virtual ~IBoosterButton() = default;
    virtual BoosterType GetBoosterType() const = 0;
    virtual void UpdateAmount(int amount) = 0;
};

/// What became of a press with a booster armed.
enum class BoosterOutcome {
    Used,    // took effect (the switch: the exchange started) and is paid for
    Ignored, // nothing happened and nothing is paid: the piece does not take it, or the tutorial
             // restricts the board to other pieces
    Refused  // the board was busy (a swap, cascade, combo, switch exchange or the award)
};
std::string_view BoosterOutcomeName(BoosterOutcome outcome);

} // namespace Cordelo::Game::Common
