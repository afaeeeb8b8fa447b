#pragma once
// Board pieces. Every piece is a pooled scene node; its kind, colour, stripe direction, block type
// and collectable type belong to the pool's template and never change while it is on the board.
// Hot paths branch on Tile::Kind() instead of casting.
//
// Sections: kinds; Tile; candies; colour bomb; blockers; collectables.

#include "data/Enums.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/Tween.h"
#include "engine/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Cordelo::Game::Common {

class GameBoard;
class GameState;
class FxPool;
class Property;

// ---- Kinds ----------------------------------------------------------------------------------

/// The concrete class of a piece; the three candy kinds come first so IsCandy is one compare.
enum class TileKind : std::uint8_t { Candy, StripedCandy, WrappedCandy, ColorBomb, SpecialBlock, Collectable, Key };

// ---- Tile -----------------------------------------------------------------------------------

/// Base of every board piece.
class Tile : public Core::PooledObject {
public:
    /// Up to four neighbouring pieces, in the order left, right, below, above.
    struct Neighbours {
        std::array<Tile*, 4> tiles{};
        int count = 0;
        Tile* const* begin() const { return tiles.data(); }
        Tile* const* end() const { return tiles.data() + count; }
    };

    TileKind Kind() const { return kind; }
    /// A plain, striped or wrapped candy: every piece that carries a colour and can match.
    bool IsCandy() const { return kind <= TileKind::WrappedCandy; }
    bool IsCollectable() const { return kind == TileKind::Collectable || kind == TileKind::Key; }

    /// Appends the pieces this explosion reaches (empty cells as null entries); itself included
    /// where its kind says so. A plain candy also starts its "Kill" animation here.
    virtual void Explode(std::vector<Tile*>& reach) = 0;
    /// Plays the explosion effect (and sound) of this kind at the piece's position.
    virtual void ShowExplosionFx(FxPool& pool) = 0;
    /// Counts the destroyed piece in the level's counters.
    virtual void UpdateGameState(GameState& state) = 0;

    /// The pieces left, right, below and above this one, read once, skipping empty cells.
    Neighbours GetNeighbours() const;

    GameBoard* board = nullptr;
    int x = 0;
    int y = 0;
    /// The mark this candy carries (at most one), parented under it.
    Property* property = nullptr;
    /// Whether explosions and boosters may destroy it; false on unbreakable blocks, locks and
    /// one-layer cupcakes, whose owners set it just before they remove such a piece.
    bool destructable = true;
    /// The template's value, restored whenever the piece is handed out again.
    bool templateDestructable = true;

    // ---- Movement (driven by the board) -----------------------------------------------------
    /// The running movement; a new movement replaces it and starts from the current position.
    Core::TweenId motion = 0;
    bool IsMoving() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Tile(TileKind tileKind) : kind(tileKind) { tag = "Tile"; }

private:
    TileKind kind;
};

// ---- Candies --------------------------------------------------------------------------------

/// A plain candy of one colour; also the base of striped and wrapped candies.
class Candy : public Tile {
public:
    Candy() : Tile(TileKind::Candy) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;

    CandyColor color = CandyColor::Blue;

protected:
    explicit Candy(TileKind tileKind) : Tile(tileKind) {}
};

/// Clears its whole row (horizontal stripes) or column (vertical stripes).
class StripedCandy final : public Candy {
public:
    StripedCandy() : Candy(TileKind::StripedCandy) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
    /// A copy handed out again starts without the line of its previous life.
    void OnEnable() override;

    StripeDirection direction = StripeDirection::Horizontal;
    /// The pieces of the last Explode, where the line effects are shown.
    std::vector<Tile*> cachedTiles;
};

/// Clears the 3 x 3 block around itself.
class WrappedCandy final : public Candy {
public:
    WrappedCandy() : Candy(TileKind::WrappedCandy) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
};

// ---- Colour bomb ----------------------------------------------------------------------------

/// Clears a colour only through combos and boosters; exploded on its own it takes nothing else.
class ColorBomb final : public Tile {
public:
    ColorBomb() : Tile(TileKind::ColorBomb) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;
};

// ---- Blockers -------------------------------------------------------------------------------

/// A blocker. `dynamic` false marks one that never moves and shields the layer of its cell.
class SpecialBlock : public Tile {
public:
    SpecialBlock() : Tile(TileKind::SpecialBlock) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;

    bool dynamic = false;
    SpecialBlockType type = SpecialBlockType::Marshmallow1;
};

class Marshmallow final : public SpecialBlock {};
class Chocolate final : public SpecialBlock {};
class Unbreakable final : public SpecialBlock {};
class Licorice final : public SpecialBlock {};
class Cupcake final : public SpecialBlock {};
class Lock final : public SpecialBlock {};

// ---- Collectables ---------------------------------------------------------------------------

/// A fruit brought to the bottom, or (as Key) the piece that opens a lock.
class Collectable : public Tile {
public:
    Collectable() : Tile(TileKind::Collectable) {}
    void Explode(std::vector<Tile*>& reach) override;
    void ShowExplosionFx(FxPool& pool) override;
    void UpdateGameState(GameState& state) override;

    CollectableType type = CollectableType::Cherry;

protected:
    explicit Collectable(TileKind tileKind) : Tile(tileKind) {}
};

class Key final : public Collectable {
public:
    Key() : Collectable(TileKind::Key) { type = CollectableType::Key; }
};

// ---- Kind tests -----------------------------------------------------------------------------

inline Candy* AsCandy(Tile* tile) { return tile && tile->IsCandy() ? static_cast<Candy*>(tile) : nullptr; }
inline StripedCandy* AsStriped(Tile* tile)
{
    return tile && tile->Kind() == TileKind::StripedCandy ? static_cast<StripedCandy*>(tile) : nullptr;
}
inline SpecialBlock* AsSpecialBlock(Tile* tile)
{
    return tile && tile->Kind() == TileKind::SpecialBlock ? static_cast<SpecialBlock*>(tile) : nullptr;
}
inline Collectable* AsCollectable(Tile* tile)
{
    return tile && tile->IsCollectable() ? static_cast<Collectable*>(tile) : nullptr;
}
inline bool IsKind(const Tile* tile, TileKind kind) { return tile && tile->Kind() == kind; }
inline bool IsBlock(const Tile* tile, SpecialBlockType type)
{
    return tile && tile->Kind() == TileKind::SpecialBlock && static_cast<const SpecialBlock*>(tile)->type == type;
}

} // namespace Cordelo::Game::Common
