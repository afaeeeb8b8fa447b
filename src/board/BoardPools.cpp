/*
 * Builds the object pools that a board draws its pieces, layers, backgrounds, marks and effects
 * from. Each constructor creates one pool per look and files it in an array indexed by the
 * matching enum value, so finding a pool is a plain array access or a short switch. A pool gets a
 * factory that makes a finished copy: image, size and type are set there, not by whoever takes the
 * piece. The arrays rely on the order and the consecutive values of the enums, which must change
 * together with the name lists here.
 */
#include "board/BoardPools.h"

#include "board/Property.h"
#include "board/Tile.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"

#include <algorithm>
#include <string_view>

namespace Cordelo::Game::Common {

// ---- TilePool -------------------------------------------------------------------------------

namespace {

// These are initial sizes for each single pool, not for a whole group: 40 candies for each of six
// colours makes 240 plain candies.
constexpr int CandyPoolSize = 40;
constexpr int SpecialPoolSize = 6;
constexpr int BlockPoolSize = 10;
constexpr int LayerPoolSize = 20;
constexpr int BackgroundPoolSize = 45;

// In CandyColor order, because the index is cast to that enum. The names are also part of pool
// names and image paths: index 4 gives "Game/RedCandy" and "Fx/CandyBurstRed".
constexpr std::array<std::string_view, 6> ColorNames{"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};

template <typename T>
std::unique_ptr<T> MakePiece(std::string image)
{
    auto piece = std::make_unique<T>();
    // The name takes a copy first; the next line moves the string away.
    piece->name = image;
    piece->sprite.image = std::move(image);
    piece->sprite.size = {TilePool::TileSize, TilePool::TileSize};
    return piece;
}

// For things that only need a picture and a depth, with no board logic: layers and backgrounds.
// From back to front the depths set here are -2 for backgrounds, -1 for honey and syrup, 1 for
// property badges, 2 for ice and 3 for effects. Pieces from MakePiece keep the node's default.
std::unique_ptr<PooledObject> MakeSpriteNode(std::string image, int drawOrder)
{
    auto node = std::make_unique<PooledObject>(image);
    node->sprite.image = std::move(image);
    node->sprite.size = {TilePool::TileSize, TilePool::TileSize};
    node->drawOrder = drawOrder;
    return node;
}

template <typename Block>
ObjectPool::Factory BlockFactory(SpecialBlockType type, std::string image, bool destructable, bool dynamic)
{
    // Captures by value, because the pool keeps the factory after this function has returned. The
    // image is passed on as a copy, so the factory can be run any number of times.
    return [=]() {
        auto block = MakePiece<Block>(image);
        block->type = type;
        block->destructable = destructable;
        // Both flags start from the same argument; setting only one would give a new block two
        // different answers.
        block->templateDestructable = destructable;
        block->dynamic = dynamic;
        return block;
    };
}

} // namespace

TilePool::TilePool() : Node("TilePool")
{
    for (std::size_t c = 0; c < ColorNames.size(); ++c) {
        const auto color = static_cast<CandyColor>(c);
        const std::string base = "Game/" + std::string(ColorNames[c]) + "Candy";
        // The colour and the base name are captured by value: both belong to one turn of the loop,
        // and a reference would dangle when the factory runs later.
        candies[c] = &AddPool(base, [=]() {
            auto candy = MakePiece<Candy>(base);
            candy->color = color;
            return candy;
        }, CandyPoolSize);
        // One class serves both stripe directions, so the factory must set the direction as well
        // as the image. A piece with the wrong one would look different from what its data says,
        // and would print with the wrong sign in the board notation.
        horizontalStripedCandies[c] = &AddPool(base + "HorizontalStriped", [=]() {
            auto candy = MakePiece<StripedCandy>(base + "HorizontalStriped");
            candy->color = color;
            candy->direction = StripeDirection::Horizontal;
            return candy;
        }, SpecialPoolSize);
        verticalStripedCandies[c] = &AddPool(base + "VerticalStriped", [=]() {
            auto candy = MakePiece<StripedCandy>(base + "VerticalStriped");
            candy->color = color;
            candy->direction = StripeDirection::Vertical;
            return candy;
        }, SpecialPoolSize);
        wrappedCandies[c] = &AddPool(base + "Wrapped", [=]() {
            auto candy = MakePiece<WrappedCandy>(base + "Wrapped");
            candy->color = color;
            return candy;
        }, SpecialPoolSize);
    }
    colorBombCandyPool = &AddPool("Game/ColorBomb", []() { return MakePiece<ColorBomb>("Game/ColorBomb"); },
                                  SpecialPoolSize);

    // Layers: honey and syrup lie behind the pieces, ice in front of them.
    honeyPool = &AddPool("Game/Honey", [] { return MakeSpriteNode("Game/Honey", -1); }, LayerPoolSize);
    // Depth 2 also puts ice over the property badge, which is drawn at 1.
    icePool = &AddPool("Game/Ice", [] { return MakeSpriteNode("Game/Ice", 2); }, LayerPoolSize);
    syrup1Pool = &AddPool("Game/Syrup1", [] { return MakeSpriteNode("Game/Syrup1", -1); }, LayerPoolSize);
    syrup2Pool = &AddPool("Game/Syrup2", [] { return MakeSpriteNode("Game/Syrup2", -1); }, LayerPoolSize);
    ice2Pool = &AddPool("Game/Ice2", [] { return MakeSpriteNode("Game/Ice2", 2); }, LayerPoolSize);

    // Which blockers are fixed and which can be destroyed is template data: unbreakable blocks,
    // locks (a key opens them) and one-layer cupcakes (they burst as a group) resist explosions;
    // only licorice falls like a candy, because refill drops it in from above.
    using SB = SpecialBlockType;
    // Marshmallow1 to 5 and Cupcake1 to 5 must each be consecutive in the enum, since the layer is
    // added to the first value. Layer 3 gives Marshmallow1 + 2, which is Marshmallow3, with the
    // image "Game/Marshmallow3".
    for (int layer = 1; layer <= 5; ++layer) {
        const auto marshmallow = static_cast<SB>(static_cast<int>(SB::Marshmallow1) + layer - 1);
        const auto cupcake = static_cast<SB>(static_cast<int>(SB::Cupcake1) + layer - 1);
        const std::string digit = std::to_string(layer);
        specialBlocks[static_cast<std::size_t>(marshmallow)] =
            &AddPool("Game/Marshmallow" + digit, BlockFactory<Marshmallow>(marshmallow, "Game/Marshmallow" + digit, true, false),
                     BlockPoolSize);
        // The test layer > 1 makes Cupcake2 to Cupcake5 destructable and leaves Cupcake1 as the
        // exception.
        specialBlocks[static_cast<std::size_t>(cupcake)] =
            &AddPool("Game/Cupcake" + digit, BlockFactory<Cupcake>(cupcake, "Game/Cupcake" + digit, layer > 1, false),
                     BlockPoolSize);
    }
    specialBlocks[static_cast<std::size_t>(SB::Chocolate)] =
        &AddPool("Game/Chocolate", BlockFactory<Chocolate>(SB::Chocolate, "Game/Chocolate", true, false), BlockPoolSize);
    specialBlocks[static_cast<std::size_t>(SB::Unbreakable)] =
        &AddPool("Game/Unbreakable", BlockFactory<Unbreakable>(SB::Unbreakable, "Game/Unbreakable", false, false), BlockPoolSize);
    specialBlocks[static_cast<std::size_t>(SB::Licorice)] =
        &AddPool("Game/Licorice", BlockFactory<Licorice>(SB::Licorice, "Game/Licorice", true, true), BlockPoolSize);
    specialBlocks[static_cast<std::size_t>(SB::Lock)] =
        &AddPool("Game/Lock", BlockFactory<Lock>(SB::Lock, "Game/Lock", false, false), BlockPoolSize);

    // Fruit and keys survive explosions: they leave the board only at the bottom (or at a lock),
    // where they are counted.
    constexpr std::array<std::string_view, 5> CollectableNames{"Cherry", "Watermelon", "Apple", "Strawberry", "Key"};
    // The names stand in CollectableType order: index 0 is Cherry and index 4 is Key. The index
    // picks both the image and the type, so a name in the wrong place would give a piece the wrong
    // picture.
    for (std::size_t c = 0; c < CollectableNames.size(); ++c) {
        const std::string image = "Game/" + std::string(CollectableNames[c]);
        const auto type = static_cast<CollectableType>(c);
        collectables[c] = &AddPool(image, [=]() -> std::unique_ptr<PooledObject> {
            std::unique_ptr<Collectable> piece;
            // Only the key has a class of its own; the fruits share Collectable and differ by type
            // and image.
            if (type == CollectableType::Key) {
                piece = MakePiece<Key>(image);
            } else {
                piece = MakePiece<Collectable>(image);
            }
            piece->type = type;
            piece->destructable = false;
            piece->templateDestructable = false;
            return piece;
        }, SpecialPoolSize);
    }

    // The three countdowns share one image, so the enum value is added to the pool's name to keep
    // the names apart, while the image path stays without it. FindBrokenInvariant names pools in
    // its messages, and equal names would make those ambiguous.
    const auto propertyPool = [this](PropertyType type, std::string image, bool countdown) {
        return &AddPool(image + std::to_string(static_cast<int>(type)), [=]() -> std::unique_ptr<PooledObject> {
            std::unique_ptr<Property> mark;
            if (countdown) {
                mark = std::make_unique<PropertyCountdown>();
            } else {
                mark = std::make_unique<PropertyBonusTime>();
            }
            mark->name = image;
            mark->type = type;
            mark->sprite.image = image;
            // A badge over the candy's lower right, so the candy's colour still shows.
            mark->sprite.size = {PropertyCountdown::BadgeSize, PropertyCountdown::BadgeSize};
            // Size and pivot come from PropertyCountdown for the bonus time mark too, so both
            // kinds of badge sit in the same place.
            mark->sprite.pivot = PropertyCountdown::BadgePivot;
            mark->drawOrder = 1;
            return mark;
        }, SpecialPoolSize);
    };
    // PropertyType::None is given no pool here; a pool is filed only for the four real marks.
    properties[static_cast<std::size_t>(PropertyType::BonusTime)] = propertyPool(PropertyType::BonusTime, "Game/BonusTime", false);
    properties[static_cast<std::size_t>(PropertyType::Countdown5)] = propertyPool(PropertyType::Countdown5, "Game/Countdown", true);
    properties[static_cast<std::size_t>(PropertyType::Countdown10)] = propertyPool(PropertyType::Countdown10, "Game/Countdown", true);
    properties[static_cast<std::size_t>(PropertyType::Countdown15)] = propertyPool(PropertyType::Countdown15, "Game/Countdown", true);

    lightBgTilePool = &AddPool("Game/BackgroundLight", [] { return MakeSpriteNode("Game/BackgroundLight", -2); },
                               BackgroundPoolSize);
    darkBgTilePool = &AddPool("Game/BackgroundDark", [] { return MakeSpriteNode("Game/BackgroundDark", -2); },
                              BackgroundPoolSize);
}

// Each pool of this class is created here, so the list holds them all in creation order.
// FindBrokenInvariant goes through Pools() to find pieces that are handed out but in no cell; a
// pool made another way would escape that check. Layers and backgrounds are in the list too, but
// the check passes over them because they are not tiles.
ObjectPool& TilePool::AddPool(std::string poolName, ObjectPool::Factory factory, int initialSize)
{
    auto& pool = CreateChild<ObjectPool>(std::move(poolName), std::move(factory), initialSize);
    pools.push_back(&pool);
    return pool;
}

// A value beyond the array gives null, so the caller must test the result before taking a mark.
ObjectPool* TilePool::GetPropertiesPool(PropertyType property)
{
    const auto index = static_cast<std::size_t>(property);
    return index < properties.size() ? properties[index] : nullptr;
}

// None leads to null, meaning there is no layer to draw. There is no default case, so a compiler
// that warns about switches can point at a newly added ElementType.
ObjectPool* TilePool::GetElementPool(ElementType element)
{
    switch (element) {
    case ElementType::Honey: return honeyPool;
    case ElementType::Ice: return icePool;
    case ElementType::Syrup1: return syrup1Pool;
    case ElementType::Syrup2: return syrup2Pool;
    case ElementType::Ice2: return ice2Pool;
    case ElementType::None: break;
    }
    return nullptr;
}

// ---- FxPool ---------------------------------------------------------------------------------

FxPool::FxPool() : Node("FxPool")
{
    // The initial size of the effect pools below, apart from the text pool, which starts with 3.
    constexpr int EffectPoolSize = 10;
    spawnParticles = &AddPool("Fx/SpawnParticles", "Fx/Sparkle", EffectPoolSize);
    for (std::size_t c = 0; c < ColorNames.size(); ++c) {
        candyExplosions[c] = &AddPool("Fx/CandyBurst" + std::string(ColorNames[c]), "Fx/CandyBurst" + std::string(ColorNames[c]),
                                      EffectPoolSize);
    }
    horizontalStripedCandyExplosion = &AddPool("Fx/LineBlastHorizontal", "Fx/LineBlastHorizontal", EffectPoolSize);
    verticalStripedCandyExplosion = &AddPool("Fx/LineBlastVertical", "Fx/LineBlastVertical", EffectPoolSize);
    wrappedCandyExplosion = &AddPool("Fx/WrappedBlast", "Fx/WrappedBlast", EffectPoolSize);
    colorBombExplosion = &AddPool("Fx/ColorBombBlast", "Fx/ColorBombBlast", EffectPoolSize);
    // These three pools share one image but keep their own names. The table filled from them below
    // is indexed by ElementType, in the order None, Honey, Ice, Syrup1, Syrup2, Ice2, with null
    // for None.
    honeyExplosion = &AddPool("Fx/HoneyBurst", "Fx/LayerBurst", EffectPoolSize);
    iceExplosion = &AddPool("Fx/IceBurst", "Fx/LayerBurst", EffectPoolSize);
    syrupExplosion = &AddPool("Fx/SyrupBurst", "Fx/LayerBurst", EffectPoolSize);
    // Both syrups share one effect and both ices another.
    elementExplosions = {nullptr, honeyExplosion, iceExplosion, syrupExplosion, syrupExplosion, iceExplosion};
    using SB = SpecialBlockType;
    // Uses the same consecutive enum values as the TilePool constructor: Cupcake4 is Cupcake1 + 3.
    // Each layer has its own pool, though the blockers share one image.
    for (int layer = 1; layer <= 5; ++layer) {
        const std::string digit = std::to_string(layer);
        specialBlockExplosions[static_cast<std::size_t>(SB::Marshmallow1) + static_cast<std::size_t>(layer - 1)] =
            &AddPool("Fx/Marshmallow" + digit + "Burst", "Fx/BlockerBurst", EffectPoolSize);
        specialBlockExplosions[static_cast<std::size_t>(SB::Cupcake1) + static_cast<std::size_t>(layer - 1)] =
            &AddPool("Fx/Cupcake" + digit + "Burst", "Fx/BlockerBurst", EffectPoolSize);
    }
    // Chocolate, licorice and locks follow one by one, as they have no layers to count.
    // Unbreakable is not given a burst.
    specialBlockExplosions[static_cast<std::size_t>(SB::Chocolate)] = &AddPool("Fx/ChocolateBurst", "Fx/BlockerBurst", EffectPoolSize);
    specialBlockExplosions[static_cast<std::size_t>(SB::Licorice)] = &AddPool("Fx/LicoriceBurst", "Fx/BlockerBurst", EffectPoolSize);
    specialBlockExplosions[static_cast<std::size_t>(SB::Lock)] = &AddPool("Fx/LockBurst", "Fx/BlockerBurst", EffectPoolSize);
    collectableExplosion = &AddPool("Fx/CollectBurst", "Fx/CollectBurst", EffectPoolSize);
    complimentTextPool = &AddPool("Fx/ComplimentText", "", 3);
}

ObjectPool& FxPool::AddPool(std::string poolName, std::string image, int initialSize)
{
    // The factory must be built before the pool is created: it copies the name, which is moved
    // away in the CreateChild call.
    auto factory = [image, poolName]() -> std::unique_ptr<PooledObject> {
        auto effect = std::make_unique<Core::AutoKillPooled>(poolName);
        effect->sprite.image = image;
        effect->sprite.size = {TilePool::TileSize, TilePool::TileSize};
        // In front of everything TilePool makes, whose highest depth is 2 for ice.
        effect->drawOrder = 3;
        return effect;
    };
    auto& pool = CreateChild<ObjectPool>(std::move(poolName), std::move(factory), initialSize);
    pools.push_back(&pool);
    return pool;
}

// Takes a copy from the pool and places it. The position is written on each call, since a reused
// copy may still hold the one from its last use. The caller may adjust the returned node but does
// not own it: it belongs to the pool.
Core::Node& FxPool::Play(ObjectPool& pool, Core::Vec2 position)
{
    PooledObject& effect = pool.GetObject();
    effect.localPosition = position;
    return effect;
}

} // namespace Cordelo::Game::Common
