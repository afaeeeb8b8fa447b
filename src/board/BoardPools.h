#pragma once
// The pools every board piece, layer, background, property mark and effect comes from. Nothing on
// the board is created or destroyed during play: copies are made when a pool is initialized (or
// runs dry) and are handed out and taken back after that.

#include "data/Enums.h"
#include "engine/Node.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// A stack of inactive copies of one template. Copies are children of the pool node while idle;
/// a handed-out copy may be moved under another node (property marks ride on their candy).
class PiecePool : public Core::Node {
public:
    /// Makes one copy of the template; the copy may remember `owner` to find its way back.
    using Factory = std::function<std::unique_ptr<Core::Node>(PiecePool& owner)>;
    PiecePool(std::string poolName, Factory templateFactory, int startSize);

    /// Makes `initialSize` idle copies.
    void Initialize();
    /// An idle copy (a new one when none is idle), active, parented under the pool.
    Core::Node* GetObject();
    /// Deactivates the copy and keeps it for reuse; a copy already idle is not kept twice.
    void ReturnObject(Core::Node& copy);
    /// Returns every handed-out copy.
    void Reset();
    /// Copies handed out and not returned.
    int ActiveCount() const { return static_cast<int>(all.size() - idle.size()); }
    /// Every copy this pool made, handed out or idle.
    const std::vector<Core::Node*>& Copies() const { return all; }

    int initialSize = 0;

private:
    Core::Node& MakeCopy();

    Factory factory;
    std::vector<Core::Node*> idle;
    std::vector<Core::Node*> all;
};

/// An effect that sends itself back to its pool `time` seconds after being handed out.
class AutoKillEffect : public Core::Node {
public:
    explicit AutoKillEffect(std::string effectName) : Node(std::move(effectName)) {}
    void OnEnable() override;

    PiecePool* pool = nullptr;
    double time = 2.0;
};

/// Every piece, layer, background and property pool of the board, with lookups by enumeration.
class TilePool : public Core::Node {
public:
    /// World size of one piece sprite (the art is square).
    static constexpr float TileSize = 1.3f;

    TilePool();

    PiecePool& GetCandyPool(CandyColor color) { return *candies[Index(color)]; }
    PiecePool& GetStripedCandyPool(StripeDirection direction, CandyColor color)
    {
        return direction == StripeDirection::Horizontal ? *horizontalStripedCandies[Index(color)]
                                                        : *verticalStripedCandies[Index(color)];
    }
    PiecePool& GetWrappedCandyPool(CandyColor color) { return *wrappedCandies[Index(color)]; }
    PiecePool& GetSpecialBlockPool(SpecialBlockType block) { return *specialBlocks[Index(block)]; }
    PiecePool& GetCollectablePool(CollectableType collectable) { return *collectables[Index(collectable)]; }
    /// The pool of a property mark, or null for None and values that name no property.
    PiecePool* GetPropertiesPool(PropertyType property);
    /// The pool of a layer kind, or null for None.
    PiecePool* GetElementPool(ElementType element);

    /// Every pool, for initialization and reset.
    const std::vector<PiecePool*>& Pools() const { return pools; }

    std::array<PiecePool*, 6> candies{};
    std::array<PiecePool*, 6> horizontalStripedCandies{};
    std::array<PiecePool*, 6> verticalStripedCandies{};
    std::array<PiecePool*, 6> wrappedCandies{};
    PiecePool* colorBombCandyPool = nullptr;
    PiecePool* honeyPool = nullptr;
    PiecePool* icePool = nullptr;
    PiecePool* syrup1Pool = nullptr;
    PiecePool* syrup2Pool = nullptr;
    PiecePool* ice2Pool = nullptr;
    std::array<PiecePool*, 14> specialBlocks{};
    std::array<PiecePool*, 5> collectables{};
    /// Indexed by the PropertyType value: 1, 2, 4 and 8 hold pools, the rest nothing.
    std::array<PiecePool*, 9> properties{};
    PiecePool* lightBgTilePool = nullptr;
    PiecePool* darkBgTilePool = nullptr;

private:
    template <typename E>
    static std::size_t Index(E value) { return static_cast<std::size_t>(value); }
    PiecePool& AddPool(std::string name, PiecePool::Factory factory, int initialSize);

    std::vector<PiecePool*> pools;
};

/// Every effect pool of the board, with lookups by kind.
class FxPool : public Core::Node {
public:
    FxPool();

    PiecePool& GetCandyExplosionPool(CandyColor color) { return *candyExplosions[static_cast<std::size_t>(color)]; }
    PiecePool& GetStripedCandyExplosionPool(StripeDirection direction)
    {
        return direction == StripeDirection::Horizontal ? *horizontalStripedCandyExplosion : *verticalStripedCandyExplosion;
    }
    /// The effect of a layer kind; null for None.
    PiecePool* GetElementExplosion(ElementType element) { return elementExplosions[static_cast<std::size_t>(element)]; }
    /// The effect of a blocker kind; null for Unbreakable, which has none.
    PiecePool* GetSpecialBlockExplosion(SpecialBlockType block)
    {
        return specialBlockExplosions[static_cast<std::size_t>(block)];
    }

    /// Hands out one effect at a world point.
    static Core::Node& Play(PiecePool& pool, Core::Vec2 position);

    const std::vector<PiecePool*>& Pools() const { return pools; }

    PiecePool* spawnParticles = nullptr;
    std::array<PiecePool*, 6> candyExplosions{};
    PiecePool* horizontalStripedCandyExplosion = nullptr;
    PiecePool* verticalStripedCandyExplosion = nullptr;
    PiecePool* wrappedCandyExplosion = nullptr;
    PiecePool* colorBombExplosion = nullptr;
    PiecePool* honeyExplosion = nullptr;
    PiecePool* iceExplosion = nullptr;
    PiecePool* syrupExplosion = nullptr;
    std::array<PiecePool*, 6> elementExplosions{};
    std::array<PiecePool*, 14> specialBlockExplosions{};
    PiecePool* collectableExplosion = nullptr;
    PiecePool* complimentTextPool = nullptr;

private:
    PiecePool& AddPool(std::string name, std::string image, int initialSize);

    std::vector<PiecePool*> pools;
};

} // namespace Cordelo::Game::Common
