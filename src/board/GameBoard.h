#pragma once
// The board of a level being played: the grid of pieces with their layers and backgrounds, the
// pools they come from, match detection, explosions, the swap-and-cascade move cycle, gravity and
// refill. It is a scene node; its timed behaviour runs as routines it owns.
//
// Sections (and the file that implements each):
//   construction, factory, access, layout ........ GameBoard.cpp
//   explosions ..................................... Explosions.cpp
//   detection and resolution passes ................ Matching.cpp
//   input and the move cycle ....................... MoveCycle.cpp
//   gravity, refill, collectables, keys ............ Gravity.cpp
//   movement of pieces ............................. PieceMotion.cpp
//   hints and regeneration ......................... Hints.cpp
//   end-of-level award ............................. Award.cpp
//   boosters: handlers, pre-level boosters ......... BoosterHandling.cpp

#include "board/BoardPools.h"
#include "board/Booster.h"
#include "board/ColorGrid.h"
#include "board/Combo.h"
#include "board/GameBoardHost.h"
#include "board/Match.h"
#include "board/Property.h"
#include "board/Tile.h"
#include "data/GameplayConstants.h"
#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "data/WeightedRandomizer.h"
#include "engine/Event.h"
#include "engine/render/Drawable.h"
#include "board/GameState.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

/// What a refill draw turns a new piece into.
enum class RefillSpawn { Candy, Collectable, Licorice, Key };
/// The band of a refill draw (0 to 99): owed collectable, licorice, key, else candy. The
/// collectable band gives a candy when nothing is owed.
RefillSpawn ChooseRefillSpawn(int draw, const Level& level, bool collectableOwed);
/// The property band of a second draw for a refilled candy.
PropertyType ChooseRefillProperty(int draw, const Level& level);

/// The pointer as the scene saw it this frame, in world units.
struct BoardPointer {
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Core::Vec2 worldPosition;
};

class GameBoard : public Core::Node, public Core::Drawable {
public:
    /// One swap that makes a match; `tileA` is the upper or left piece.
    struct Swap {
        Tile* tileA = nullptr;
        Tile* tileB = nullptr;
    };
    enum class SwapDirection : std::int32_t { Horizontal = 0, Vertical = 1 };

    /// Duration of a fall or slide, of an accepted swap, and of each half of a rejected one.
    static constexpr double FallDuration = 0.5;
    static constexpr double SwapDuration = 0.25;
    static constexpr double RejectedSwapDuration = 0.2;
    /// How long a cascade step waits after its falls start.
    static constexpr double CascadeSettleWait = 1.0;
    /// Passes a cascade may run after a move before the board stops it, logs it and hands input
    /// back with the lines still on it: a colour table that keeps refilling lines would otherwise
    /// hold the player's game for ever. Far above what a playable level reaches (docs/level-format.md).
    /// The end-of-level award stops once its cascades have run as many passes, all told.
    static constexpr int MaxCascadePasses = 200;
    /// Extra wait before the fall when a special candy exploded.
    static constexpr double SpecialCandyDelay = 0.5;
    /// Pause before the candies a combo generated go off.
    static constexpr double GeneratedTilesDelay = 1.5;
    /// Idle time before a hint is shown.
    static constexpr double TimeBetweenRandomMatchSuggestions = GameplayConstants::TimeBetweenRandomMatchSuggestions;

    GameBoard();
    ~GameBoard() override;

    // ---- Collaborators (set by the scene; defaults do nothing) ------------------------------
    void SetHost(IGameBoardHost* newHost) { host = newHost ? newHost : &defaultHost; }
    void SetGameUi(IGameUi* newUi) { gameUi = newUi ? newUi : &defaultUi; }
    void SetBoosterBar(IBoosterBar* newBar) { boosterBar = newBar ? newBar : &defaultBoosterBar; }
    IGameBoardHost& GetGameScene() { return *host; }

    // ---- Construction -------------------------------------------------------------------------
    /// Fills every pool with its initial copies.
    void InitializeObjectPools();
    /// Reads the configuration, then builds the selected level. False (logged) when a file is
    /// missing or broken; the board is then left empty.
    bool LoadLevel();
    /// Loads "Levels/<selected level>" and builds it; false (logged) when it cannot be read.
    bool ResetLevelData();
    /// Builds the board from a level already in memory (what ResetLevelData does after loading).
    /// A level whose lists do not fit its size is refused with a logged error; false then.
    bool BuildLevel(Level newLevel);
    /// Uses this configuration instead of reading the file (tests and tools).
    void SetGameConfiguration(GameConfiguration configuration) { gameConfig = std::move(configuration); }

    // ---- Factory ------------------------------------------------------------------------------
    /// The piece of one level cell, unpositioned and unstored; null for a hole or empty entry.
    Tile* CreateTileFromLevel(const LevelTile* levelTile, int x, int y);
    /// A random piece for (x, y): a candy avoiding ready-made lines to the left and above; at
    /// refill (`runtime`) possibly an owed collectable, licorice or a key, and a property.
    Tile* CreateTile(int x, int y, bool runtime);
    Tile* CreateHorizontalStripedTile(int x, int y, CandyColor color);
    Tile* CreateVerticalStripedTile(int x, int y, CandyColor color);
    Tile* CreateWrappedTile(int x, int y, CandyColor color);
    Tile* CreateColorBomb(int x, int y);
    Tile* CreateChocolate(int x, int y);
    Tile* CreateCupcake(int x, int y, SpecialBlockType type);
    Tile* CreateMarshmallow(int x, int y, SpecialBlockType type);
    /// Attaches a property mark to a candy; nothing (logged) for None or a non-candy.
    Property* CreateProperty(Tile& tile, PropertyType propertyType);
    void CreateSpawnParticles(Core::Vec2 position);
    /// A colour drawn by the level's candy weights.
    CandyColor GetRandomCandyColor();

    // ---- Access -------------------------------------------------------------------------------
    int Width() const { return level.width; }
    int Height() const { return level.height; }
    bool IsInside(int x, int y) const
    {
        // One unsigned compare a coordinate: a negative one wraps to a value above any size.
        return static_cast<unsigned>(x) < static_cast<unsigned>(level.width) && static_cast<unsigned>(y) < static_cast<unsigned>(level.height);
    }
    int IndexOf(int x, int y) const { return x + y * level.width; }
    /// The piece in the cell; null outside the grid.
    Tile* GetTile(int x, int y) const
    {
        return IsInside(x, y) ? tiles[static_cast<std::size_t>(x + y * level.width)] : nullptr;
    }
    /// Stores a piece (or null) in the cell; outside the grid nothing happens. Every change of a
    /// cell goes through here or PutTile, which keep the colour grid of the swap search.
    void SetTile(Tile* tile, int x, int y);
    const std::vector<Tile*>& GetTiles() const { return tiles; }
    const std::vector<PooledObject*>& GetBackgroundTiles() const { return bgTiles; }
    /// The cell's layer; None outside the grid.
    ElementType GetElement(int x, int y) const { return level.ElementAt(x, y); }
    /// The layer object of the cell for that kind, or null.
    PooledObject* GetElementObject(ElementType type, int x, int y) const;
    bool IsHole(int x, int y) const
    {
        return IsInside(x, y) && holes[static_cast<std::size_t>(x + y * level.width)] != 0;
    }
    /// Index of the piece in the grid, or -1.
    int FindTileIndex(const Tile* tile) const;
    Core::Vec2 TilePosition(int x, int y) const { return tilePositions[static_cast<std::size_t>(IndexOf(x, y))]; }

    void AddEnabledTiles(const std::vector<Tile*>& enabled) { enabledTiles = enabled; }
    void DisableAllTiles() { enabledTiles = std::vector<Tile*>{}; }
    void EnableAllTiles() { enabledTiles.reset(); }

    // ---- Layout -------------------------------------------------------------------------------
    Core::Vec2 GetCenter() const;
    /// The camera's vertical half-extent for the board and the current screen.
    void UpdateZoom();
    /// The board draws nothing of its own; its pieces and effects are its children.
    void Draw(const Core::DrawContext& context) const override { (void)context; }
    /// New pieces wait above the top row before they fall in: nothing of the board shows above it.
    bool ClipsChildren(const Core::DrawContext& context, Core::PixelRect& clip) const override;
    /// Moves everything by the difference of the two centres when the orientation flipped.
    void RepositionTiles();
    /// Per-frame layout check; the scene calls it (or the loop through Update).
    void Update(float deltaTime) override;

    // ---- Explosions ---------------------------------------------------------------------------
    void ExplodeTile(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode);
    void ExplodeTileNonRecursive(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode);
    void ExplodeTileRecursive(Tile* tile, std::vector<Tile*>& explodedTiles);
    int ExplodeTileInternal(Tile* tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode);
    void ExplodeGeneratedTiles(std::vector<Tile*> genTiles);
    /// Holds the batch by handles: a candy that an earlier one's line took is skipped, even if
    /// its pooled object was handed out again meanwhile.
    Core::Routine ExplodeGeneratedTilesAsync(std::vector<Core::PoolHandle<Tile>> genTiles);
    bool DestroyElements(Tile* tile);
    bool DestroySpecialBlocks(Tile* tile);
    bool DestroySpecialBlockInternal(Tile* tile);
    /// Takes one mark off its candy and back to its pool (its effect is the caller's business).
    void DestroyProperty(Property& property);
    /// Takes every mark off every piece without applying it (the level is lost).
    void DestroyProperties();
    /// Returns a piece to its pool (applying and removing its marks) and empties its cell.
    void ReturnTile(Tile& tile);
    static bool IsNormalCandy(const Tile* tile) { return tile && tile->Kind() == TileKind::Candy; }
    static bool IsSpecialCandy(const Tile* tile)
    {
        return tile && (tile->Kind() == TileKind::StripedCandy || tile->Kind() == TileKind::WrappedCandy ||
                        tile->Kind() == TileKind::ColorBomb);
    }
    int GetTileScore(const Tile& tile, int matchCount, MatchType matchType, bool didAnySpecialCandyExplode) const;

    // ---- Detection and resolution ---------------------------------------------------------------
    bool HasHorizontalMatch(int x, int y) const;
    bool HasVerticalMatch(int x, int y) const;
    bool HasMatch(int x, int y) const { return HasHorizontalMatch(x, y) || HasVerticalMatch(x, y); }
    /// The swaps of two neighbouring pieces that would make a line, in scan order.
    std::vector<Swap> DetectPossibleSwaps() const;
    /// Same, into a list the caller keeps (no allocation once it has grown). A board that
    /// FitsSwapMasks is tested on one bit mask per colour, every cell at once, made from the colour
    /// grid it keeps as its cells change; a larger one by DetectPossibleSwapsBySwapping.
    void DetectPossibleSwaps(std::vector<Swap>& swaps) const;
    /// The same list found the plain way: each pair of neighbours exchanged and looked at for a
    /// line of three through either cell. The yardstick the bit-mask search is measured and
    /// tested against.
    void DetectPossibleSwapsBySwapping(std::vector<Swap>& swaps) const;
    /// The swaps the player can make now (DetectPossibleSwaps), found when first asked for after
    /// the board changed: a cascade changes the board many times between two looks at them.
    const std::vector<Swap>& PossibleSwaps() const
    {
        if (possibleSwapsStale) {
            DetectPossibleSwaps(possibleSwaps);
            possibleSwapsStale = false;
        }
        return possibleSwaps;
    }
    /// The board has changed where a swap may now make a line or no longer make one.
    void InvalidatePossibleSwaps() { possibleSwapsStale = true; }
    /// Replaces the list until the board next changes (a test picks the hint's move with it).
    void SetPossibleSwaps(std::vector<Swap> swaps)
    {
        possibleSwaps = std::move(swaps);
        possibleSwapsStale = false;
    }
    /// True when the board's cells, with three spare columns a row, fit the search's 128-bit
    /// masks: every shipped level does (9 x 9 needs 108 bits).
    static bool FitsSwapMasks(int width, int height) { return ColorGrid::Fits(width, height); }
    /// One resolution pass; true when something matched. `didAnySpecialCandyExplode` is set when
    /// a resolved match held a special candy.
    bool HandleMatches(bool isPlayerMatch, bool& didAnySpecialCandyExplode);

    // ---- Input and move cycle -----------------------------------------------------------------------
    /// Per-frame pointer handling from `pointer`.
    void HandleInput();
    /// Tries to swap the dragged piece with another.
    void HandleInput(Tile* currentTile, Tile* otherTile);
    void PerformMove();
    void ApplyGravity(bool didAnySpecialCandyExplode);
    Core::Routine ApplyGravityAsync(double delay);
    /// Play starts (the goals popup closed).
    void StartGame();
    void CompleteTutorial();
    void StartCountdown();
    void EndGame();
    /// Holds the level's clock and the idle hint while the player is away from the board (the
    /// pause or leave popup), and lets both run on from where they stood; a second call is a
    /// no-op. Nothing else of the board waits.
    void PauseTimers();
    void ResumeTimers();
    bool TimersPaused() const { return timersPaused; }
    /// The player paid to go on: more turns for expired countdowns, else more moves or seconds.
    void Continue();
    void UpdateScore(int score);
    /// The goals' rules after a change of the counters (the chocolate goal, board/EndOfLevel),
    /// then the HUD's goals.
    void RefreshGoals();
    void UpdateLimitText();
    /// Grows one chocolate into a neighbour unless a chocolate was destroyed this action.
    void ExpandChocolate();
    /// The hint timer: after a quiet spell, shows a hint (Hints.cpp).
    Core::Routine HighlightRandomMatchAsync();
    /// Shows a move on its pieces, or, when the board has none, announces and starts a regeneration.
    void HighlightRandomMatch();
    /// The line `tile` would complete standing in (x, y): `tile` first, then left/right or up/down.
    std::vector<Tile*> GetTilesToHighlight(Tile* tile, int x, int y) const;
    void ClearSuggestedMatch();
    /// Replaces every plain candy with a new random one, two seconds after the announcement.
    Core::Routine RegenerateLevel();
    /// The level is won: turns the moves left into special candies and sets off every special
    /// candy on the board, then opens the win popup.
    void AwardSpecialCandies();
    Core::Routine AwardSpecialCandiesAsync();
    Tile* TileAtWorldPosition(Core::Vec2 position) const;

    // ---- Boosters (BoosterHandling.cpp) --------------------------------------------------------
    /// Per-frame pointer handling while the lollipop, bomb or colour bomb is armed: a press on a
    /// piece applies it.
    void HandleBoosterInput(IBoosterButton* button);
    /// Applies the armed booster to a piece: on effect it is paid for, a cascade step starts and
    /// booster mode ends; otherwise booster mode stays on.
    BoosterOutcome HandleBoosterInput(IBoosterButton* button, Tile* currentTile);
    /// Per-frame pointer handling while the switch is armed: the pressed piece is exchanged with
    /// the first other piece the pointer reaches.
    void HandleSwitchBoosterInput(IBoosterButton* button);
    /// Exchanges two pieces without needing a line; no move is counted. When the exchange has
    /// arrived booster mode ends, a line resolves, and one switch is paid for.
    BoosterOutcome HandleSwitchBoosterInput(IBoosterButton* button, Tile* currentTile, Tile* otherTile);
    /// Uses up one owned booster and shows the new count on `button` (which may be null).
    void ConsumeBooster(BoosterType boosterType, IBoosterButton* button);
    /// Booster mode began: the hint stops and goes, and onBoosterSelected fires.
    void OnBoosterModeEnabled();
    /// Booster mode ended: onBoosterUsed fires, and a still board starts its hint timer again.
    void OnBoosterModeDisabled();
    /// An armed extra-moves booster raises the level's limit by the configured moves or seconds.
    /// Runs while the level is built, before the limit is taken.
    void AddExtraMovesOrTime();
    /// Places the candies of armed combo clear and sweet start, then starts the hint timer. Runs
    /// when play begins and after a continue.
    void AddStartingCandies();
    /// True while booster input is refused: a swap, a cascade, a combo, a switch exchange or the
    /// award runs, or the starting candies are being placed.
    bool BoosterInputBusy() const
    {
        return inputLocked || currentlySwapping || currentlyAwarding || generatingCombo || placingStartingCandies;
    }
    /// Starts the hint timer again, replacing one that runs.
    void RestartHintTimer();
    /// Plays a board sound by name, not looped.
    void PlaySound(std::string_view name) { host->PlaySound(name, false); }

    bool InputLocked() const { return inputLocked; }
    bool CurrentlySwapping() const { return currentlySwapping; }
    bool CurrentlyAwarding() const { return currentlyAwarding; }
    /// True while the candies a combo generated wait to go off; input is refused then.
    bool GeneratingCombo() const { return generatingCombo; }

    // ---- Invariants (board/BoardInvariants.cpp) ---------------------------------------------------
    /// What is wrong with the board, one line, or "" when it holds together: every piece sits in
    /// one cell, which it knows once it has landed; every piece a pool has handed out is in a
    /// cell; the colour grid of the swap search says what the cells hold; and, when `still`, no
    /// piece is moving or away from its cell's point.
    std::string FindBrokenInvariant(bool still) const;
    /// Debug builds stop at a broken invariant (an assertion, after logging the fault and the
    /// board), so the tests and the sanitizer soak check every cascade step; release builds skip it.
    void CheckInvariants(bool still) const;

    // ---- Gravity ------------------------------------------------------------------------------
    void ApplyGravityInternal();
    void FindFallPathRecursively(int i, int j, std::vector<std::pair<int, int>>& tileIndices) const;
    /// A piece that never moves: a fixed blocker, or any piece whose own cell (which lags behind
    /// the grid while it is still moving) is under ice. Asked for every cell in every gravity
    /// step and every swap search, so it reads the piece's kind and a per-cell flag.
    bool IsStaticTile(const Tile* tile) const
    {
        if (!tile) {
            return false;
        }
        if (tile->Kind() == TileKind::SpecialBlock && !static_cast<const SpecialBlock*>(tile)->dynamic) {
            return true;
        }
        return anyIce && IsInside(tile->x, tile->y) && iceCells[static_cast<std::size_t>(tile->x + tile->y * level.width)] != 0;
    }
    bool IsDynamicTile(const Tile* tile) const { return tile && !IsStaticTile(tile); }
    bool IsPassableHole(int x, int y) const;
    void OnTileFallen(Tile* tile, int index, bool playSound);
    bool CheckCollectables();
    void DestroyCollectableInternal(Tile* tile);
    bool CheckKeysAndLocks();

    // ---- Movement -----------------------------------------------------------------------------
    /// Moves a piece to a point; a running movement of the piece is replaced and the new one
    /// starts from where the piece is now.
    void MoveTile(Tile& tile, Core::Vec2 target, double duration, Core::Ease ease, std::function<void()> onComplete);
    /// Moves a piece along a spline through `points` (first and last doubled by the caller).
    void MoveTileAlong(Tile& tile, std::span<const Core::Vec2> points, double duration, Core::Ease ease,
                       std::function<void()> onComplete);

    // ---- Data ---------------------------------------------------------------------------------
    TilePool* tilePool = nullptr;
    FxPool* fxPool = nullptr;
    Core::Vec2 boardCenterPortrait{0.0f, 0.0f};
    Core::Vec2 boardCenterLandscape{0.0f, 0.0f};
    Level level;
    GameState gameState;
    int currentLimit = 0;
    bool countdownExpired = false;
    Core::Event<> onStart, onComboStarted, onMatchStarted, onActionEnded, onBoosterSelected, onBoosterUsed;
    /// A piece explodes in this cell (x, y), raised before it leaves the board; the tools watch a
    /// move's cascade through it (the logic of a move runs at once, its pictures follow).
    Core::Event<int, int> onTileExploded;
    std::vector<PooledObject*> bgTiles;
    std::optional<std::vector<Tile*>> enabledTiles;
    /// The piece of each cell, x + y * width. Written through SetTile (PutTile inside the board),
    /// which keep the colour grid in step; an exchange made only to look at a board is put back
    /// before anything searches it.
    std::vector<Tile*> tiles;
    std::vector<PooledObject*> honeys, ices, syrups1, syrups2, ice2;
    std::vector<Core::Vec2> tilePositions;
    bool drag = false;
    // The pieces held across frames are handles: once a piece goes back to its pool they are
    // empty, so a copy handed out again elsewhere is never taken for the piece pressed.
    Core::PoolHandle<Tile> selectedTile;
    /// A piece tapped and let go where it was: it waits, lifted and pulsing, for a tap on a
    /// neighbour to swap with. A tap on itself, or anywhere that is no neighbour, lets it go.
    Core::PoolHandle<Tile> tapSelectedTile;
    /// Lets the waiting piece down (a popup opened, a swap began).
    void ClearTapSelection();
    BoardPointer pointer;
    float tileW = TilePool::TileSize;
    float tileH = TilePool::TileSize;
    Core::PoolHandle<Tile> lastSelectedTile;
    int lastSelectedTileX = 0;
    int lastSelectedTileY = 0;
    CandyColor lastSelectedCandyColor = CandyColor::Blue;
    Core::PoolHandle<Tile> lastOtherSelectedTile;
    int lastOtherSelectedTileX = 0;
    int lastOtherSelectedTileY = 0;
    CandyColor lastOtherSelectedCandyColor = CandyColor::Blue;
    GameConfiguration gameConfig;
    ComboDetector comboDetector;
    std::vector<Core::PoolHandle<Tile>> suggestedMatch;
    /// The pieces of the hint shown now that are still on the board, in the hint's order.
    std::vector<Tile*> SuggestedTiles() const;
    Core::RoutineHandle suggestedMatchRoutine;
    Core::RoutineHandle countdownRoutine;
    /// When the clock's current second and the hint's wait end, so a pause knows what is left.
    double countdownTickEnd = 0.0;
    double hintDueTime = 0.0;
    bool timersPaused = false;
    /// What a pause stopped, and how much of its wait was left.
    bool countdownHeld = false;
    bool hintHeld = false;
    double countdownLeft = 0.0;
    double hintLeft = 0.0;
    bool currentlyAwarding = false;
    bool inputLocked = false;
    std::vector<CollectableType> eligibleCollectables;
    bool explodedChocolate = false;
    bool explodedCupcake = false;
    SwapDirection swapDirection = SwapDirection::Horizontal;
    bool currentlySwapping = false;
    HorizontalMatchDetector horizontalMatchDetector;
    VerticalMatchDetector verticalMatchDetector;
    TshapedMatchDetector tShapedMatchDetector;
    LshapedMatchDetector lShapedMatchDetector;
    int consecutiveCascades = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    /// The camera's vertical half-extent after the last UpdateZoom.
    float cameraHalfHeight = 0.0f;
    bool generatingCombo = false;
    /// Cascade steps started and not yet ended. Input comes back only when the last one settles:
    /// a step that ends while another still waits to fall must not let a swap in under it.
    int pendingGravitySteps = 0;
    /// The routine placing the starting candies, and whether it still runs.
    Core::RoutineHandle startingCandiesRoutine;
    bool placingStartingCandies = false;
    /// Passes of the running cascade that found lines; 0 once the board is still.
    int cascadePasses = 0;

private:
    Core::Routine StartCountdownAsync();
    /// True for two pieces side by side or one above the other.
    bool AreNeighbours(const Tile* first, const Tile* second) const;
    bool swapTriedThisPress = false;
    /// The press began on the waiting piece itself, so its release lets the piece go.
    bool tapLetsGo = false;
    /// The rest of a second cut short by a pause, then the clock as before.
    Core::Routine ResumeCountdownAsync(double remaining);
    Core::Routine ResumeHintAsync(double remaining);
    Core::Routine StartingCandiesAsync(bool comboClear, bool sweetStart);
    /// A striped candy and a wrapped candy side by side on two plain candies; false when no two
    /// plain candies are neighbours.
    Core::Routine ComboClearAsync(bool& placed);
    /// Three striped candies on plain candies, 0.5 s apart; `placed` counts them.
    Core::Routine SweetStartAsync(int& placed);
    /// Turns the plain candy of a cell into a striped candy of its colour, either direction.
    void MakeStriped(int index);
    Core::Routine CupcakeStep();
    void PerformExchange(Tile* dragged, Tile* other, std::function<void()> onDraggedArrived);
    void PerformRejectedSwap(Tile* dragged, Tile* other);
    void ReplaceElement(int index, ElementType newType);
    PooledObject* TakeLayerObject(ElementType type, int index);
    std::vector<PooledObject*>* ElementList(ElementType type);
    void ClearBoard();
    Tile* TakeTile(ObjectPool& pool, int x, int y);
    Tile* PlaceNewTile(ObjectPool& pool, int x, int y);

    /// Stores a piece (or null) in a cell, and its colour in the colour grid.
    void PutTile(std::size_t index, Tile* tile)
    {
        tiles[index] = tile;
        colorGrid.Set(index, tile);
    }
    /// Moves `tile`, the piece of cell `from`, to the empty cell `to` (gravity's step).
    void MoveInGrid(Tile* tile, std::size_t from, std::size_t to)
    {
        assert(tiles[from] == tile && !tiles[to]);
        tiles[from] = nullptr;
        tiles[to] = tile;
        colorGrid.Move(from, to);
    }
    /// The same, the cells given by their columns and rows.
    void MoveInGrid(Tile* tile, int fromX, int fromY, int toX, int toY)
    {
        MoveInGrid(tile, static_cast<std::size_t>(IndexOf(fromX, fromY)), static_cast<std::size_t>(IndexOf(toX, toY)));
    }
    /// The colour of each cell for the possible-swap search, kept by PutTile (boards too large
    /// for its masks keep none).
    ColorGrid colorGrid;

    /// The swaps as last found, and whether the board has changed since.
    mutable std::vector<Swap> possibleSwaps;
    mutable bool possibleSwapsStale = true;

    IGameBoardHost defaultHost;
    IGameUi defaultUi;
    IBoosterBar defaultBoosterBar;
    IGameBoardHost* host = &defaultHost;
    IGameUi* gameUi = &defaultUi;
    IBoosterBar* boosterBar = &defaultBoosterBar;

    // Buffers kept between passes so a resolution pass allocates nothing once warmed up.
    std::vector<Match> tMatches, lMatches, hMatches, vMatches, merged;
    std::vector<std::vector<Tile*>> reachBuffers;
    int reachDepth = 0;
    std::vector<Tile*> explodedBuffer;
    std::vector<std::pair<int, int>> pathBuffer;
    /// One entry per cell, 1 for a hole: the level's shape, fixed for a build and asked for
    /// on every step of every fall.
    std::vector<std::uint8_t> holes;
    /// One entry per cell, 1 under ice of either thickness; kept with the cell's layer
    /// (ReplaceElement), so the fixed-piece test need not look the layer up.
    std::vector<std::uint8_t> iceCells;
    /// Whether a cell has had ice since the board was built: most levels have none, and their
    /// fixed-piece test then reads no cell. Set with iceCells, and never cleared by a single cell.
    bool anyIce = false;
    /// One entry per column, 1 when it has neither a hole nor ice: gravity walks such a column
    /// in one pass. Kept with the layers, as iceCells.
    std::vector<std::uint8_t> plainColumns;
    /// Sets iceCells and plainColumns from the layers and holes, for every cell or for one cell
    /// whose layer changed (Gravity.cpp).
    void RefreshLayerFlags();
    void RefreshLayerFlags(int index);
    /// The phases of one gravity step, in order (Gravity.cpp); `step` is the step's number. The
    /// diagonal slides read the empty cells of each row that the side filling counted and kept.
    void FallStraight(std::uint32_t step);
    void FillFromSides(std::uint32_t step);
    void SlideDiagonally(std::uint32_t step);
    void RefillFromAbove(std::uint32_t step);
    /// What a movement of gravity's step `step` does when it lands `tile` in cell `index`.
    static std::function<void()> Landing(Tile* tile, int index, std::uint32_t step);
    /// Scratch of ApplyGravityInternal, kept for its capacity.
    std::vector<int> columnBuffer;
    /// The colour draw of CreateTile, kept for its capacity; while `colorDrawHoldsTable` it holds
    /// `colorDrawTable`, the level's table it was last filled from, with no colour taken out.
    Randomization::WeightedRandomizer<CandyColor> colorDraw;
    std::vector<CandySpawnOption> colorDrawTable;
    bool colorDrawHoldsTable = false;
    /// Gravity steps so far, and whether each recent step's fall sound is still to play: only
    /// the first movement of a step to end plays it. A step's movements end with its fall, long
    /// before as many more steps have begun as the ring holds.
    std::uint32_t gravitySteps = 0;
    std::array<bool, 64> fallSoundPending{};
    /// Scratch of ApplyGravityInternal and MoveTileAlong, kept for their capacity: a fall
    /// allocates nothing once they have grown.
    std::vector<int> vacancyBuffer;
    std::vector<int> stopBuffer;
    std::vector<int> rowBuffer;
    std::vector<int> idleBuffer;
    std::array<std::vector<std::pair<int, int>>, 2> donorBuffers;
    std::vector<Core::Vec2> pointBuffer;
    std::vector<Core::Vec2> controlPointBuffer;
};

} // namespace Cordelo::Game::Common
