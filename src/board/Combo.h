#pragma once
// Combos: the combined effect of swapping two special candies, a colour bomb with a candy, or a
// key next to a lock. The swap is accepted without a line; Resolve runs when its animation ends.

#include <memory>
#include <vector>

namespace Cordelo::Game::Common {

class FxPool;
class GameBoard;
class Tile;

/// One accepted combo. `tileA` is the piece dragged onto, `tileB` the dragged piece; by the time
/// Resolve runs, `tileB` stands in the target cell.
class Combo {
public:
    virtual ~Combo() = default;
    virtual void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) = 0;

    Tile* tileA = nullptr;
    Tile* tileB = nullptr;
};

/// The shared first step of the colour-bomb combos: the bomb goes, with its effect and sound.
class ColorBombCombo : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Every candy of the swapped candy's colour goes at once; specials of that colour do not fire.
class ColorBombWithCandyCombo final : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Every candy of the striped candy's colour becomes a striped candy of random direction, and
/// they all go off after a pause.
class ColorBombWithStripedCandyCombo final : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Every candy of the wrapped candy's colour becomes a wrapped candy, and they go off after a pause.
class ColorBombWithWrappedCandyCombo final : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Every destructible piece of the board goes; collectables stay.
class TwoColorBombCombo final : public ColorBombCombo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Three rows, three columns, or a row and a column, centred on the target cell.
class TwoStripedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y);
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x);
};

/// The 5 x 5 square centred on the target cell.
class TwoWrappedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// A cross three cells wide: three rows and three columns through the target cell.
class WrappedWithStripedCandyCombo final : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
    static void ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y)
    {
        TwoStripedCandyCombo::ExplodeRow(board, fxPool, tilesToExplode, y);
    }
    static void ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x)
    {
        TwoStripedCandyCombo::ExplodeColumn(board, fxPool, tilesToExplode, x);
    }
};

/// A key swapped next to a lock: a normal resolution pass, then the key opens the lock.
class KeyWithLockCombo final : public Combo {
public:
    void Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool) override;
};

/// Decides from the kinds of two pieces which combo their swap fires. Stateless.
class ComboDetector {
public:
    /// A new combo for the pair, or null when the pair forms none.
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
};

} // namespace Cordelo::Game::Common
