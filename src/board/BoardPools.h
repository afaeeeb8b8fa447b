#pragma once
// The pools every board piece, layer, background, property mark and effect comes from. Nothing on
// the board is created or destroyed during play: copies are made when a pool is initialized (or
// runs dry) and are handed out and taken back after that.

#include "data/Enums.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

using Core::ObjectPool;
using Core::PooledObject;

/// Every piece, layer, background and property pool of the board, with lookups by enumeration.
class TilePool : public Core::Node {
public:
    /// World size of one piece sprite (the art is square).
    static constexpr float TileSize = 1.3f;

    TilePool();

    ObjectPool& GetCandyPool(CandyColor color) { return *candies[Index(color)]; }
    ObjectPool& GetStripedCandyPool(StripeDirection direction, CandyColor color)
    {
        return direction == StripeDirection::Horizontal ? *horizontalStripedCandies[Index(color)]
                                                        : *verticalStripedCandies[Index(color)];
    }
    ObjectPool& GetWrappedCandyPool(CandyColor color) { return *wrappedCandies[Index(color)]; }
    ObjectPool& GetSpecialBlockPool(SpecialBlockType block) { return *specialBlocks[Index(block)]; }
    ObjectPool& GetCollectablePool(CollectableType collectable) { return *collectables[Index(collectable)]; }
    /// The pool of a property mark, or null for None and values that name no property.
    ObjectPool* GetPropertiesPool(PropertyType property);
    /// The pool of a layer kind, or null for None.
    ObjectPool* GetElementPool(ElementType element);

    /// Every pool, for initialization and reset.
    const std::vector<ObjectPool*>& Pools() const { return pools; }

    std::array<ObjectPool*, 6> candies{};
    std::array<ObjectPool*, 6> horizontalStripedCandies{};
    std::array<ObjectPool*, 6> verticalStripedCandies{};
    std::array<ObjectPool*, 6> wrappedCandies{};
    ObjectPool* colorBombCandyPool = nullptr;
    ObjectPool* honeyPool = nullptr;
    ObjectPool* icePool = nullptr;
    ObjectPool* syrup1Pool = nullptr;
    ObjectPool* syrup2Pool = nullptr;
    ObjectPool* ice2Pool = nullptr;
    std::array<ObjectPool*, 14> specialBlocks{};
    std::array<ObjectPool*, 5> collectables{};
    /// Indexed by the PropertyType value: 1, 2, 4 and 8 hold pools, the rest nothing.
    std::array<ObjectPool*, 9> properties{};
    ObjectPool* lightBgTilePool = nullptr;
    ObjectPool* darkBgTilePool = nullptr;

private:
    template <typename E>
    static std::size_t Index(E value) { return static_cast<std::size_t>(value); }
    ObjectPool& AddPool(std::string name, ObjectPool::Factory factory, int initialSize);

    std::vector<ObjectPool*> pools;
};

/// Every effect pool of the board, with lookups by kind.
class FxPool : public Core::Node {
public:
    FxPool();

    ObjectPool& GetCandyExplosionPool(CandyColor color) { return *candyExplosions[static_cast<std::size_t>(color)]; }
    ObjectPool& GetStripedCandyExplosionPool(StripeDirection direction)
    {
        return direction == StripeDirection::Horizontal ? *horizontalStripedCandyExplosion : *verticalStripedCandyExplosion;
    }
    /// The effect of a layer kind; null for None.
    ObjectPool* GetElementExplosion(ElementType element) { return elementExplosions[static_cast<std::size_t>(element)]; }
    /// The effect of a blocker kind; null for Unbreakable, which has none.
    ObjectPool* GetSpecialBlockExplosion(SpecialBlockType block)
    {
        return specialBlockExplosions[static_cast<std::size_t>(block)];
    }

    /// Hands out one effect at a world point.
    static Core::Node& Play(ObjectPool& pool, Core::Vec2 position);

    const std::vector<ObjectPool*>& Pools() const { return pools; }

    ObjectPool* spawnParticles = nullptr;
    std::array<ObjectPool*, 6> candyExplosions{};
    ObjectPool* horizontalStripedCandyExplosion = nullptr;
    ObjectPool* verticalStripedCandyExplosion = nullptr;
    ObjectPool* wrappedCandyExplosion = nullptr;
    ObjectPool* colorBombExplosion = nullptr;
    ObjectPool* honeyExplosion = nullptr;
    ObjectPool* iceExplosion = nullptr;
    ObjectPool* syrupExplosion = nullptr;
    std::array<ObjectPool*, 6> elementExplosions{};
    std::array<ObjectPool*, 14> specialBlockExplosions{};
    ObjectPool* collectableExplosion = nullptr;
    ObjectPool* complimentTextPool = nullptr;

private:
    ObjectPool& AddPool(std::string name, std::string image, int initialSize);

    std::vector<ObjectPool*> pools;
};

} // namespace Cordelo::Game::Common
