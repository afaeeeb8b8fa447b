#pragma once
// Playing a level headless, for the simulator, recorded-game replays and tests: a game scene
// without a screen, the real board on a virtual-time loop, the end-of-level decision, and a
// record of events, sounds and compliments. The scenario files, the bots, the state hash and the
// result documents built on it are the simulator's (tools/jellomix-sim/).

#include "board/GameBoard.h"
#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "engine/GameLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

/// A cell of the board: x the column from the left, y the row from the top.
struct BoardCell {
    int x = 0;
    int y = 0;
    bool operator==(const BoardCell&) const = default;
};

/// Seeds every generator the game draws from (the engine's and the shuffles'), so the same seed
/// and the same swaps replay a game exactly within one process and across processes.
void SeedGame(std::uint64_t seed);

/// Virtual times are sums of short waits; rounding to the microsecond keeps the documents written
/// of a game free of 0.7500000001.
double RoundedTime(double time);

/// How a level played headless stands.
enum class GameOutcome { Playing, Won, Lost };
std::string_view OutcomeName(GameOutcome outcome);

/// What became of one swap request.
enum class SwapOutcome {
    Accepted, // counted as a move: it matched or formed a combo
    Rejected, // animated there and back with the error sound; no move counted
    Refused   // nothing happened: the board was busy, the cells are not neighbours, or a piece is fixed
};
std::string_view SwapOutcomeName(SwapOutcome outcome);

/// Something that happened at a moment of virtual time.
struct TimedRecord {
    std::string name;
    double time = 0.0;
};

class HeadlessGame;

/// The game scene's side of the board, headless: takes the end-of-level decision the way the
/// game scene does and records what the board announces.
class HeadlessHost final : public IGameBoardHost {
public:
    explicit HeadlessHost(HeadlessGame& game) : game(game) {}
    void CheckEndGame() override;
    void ShowComplimentText(UI::ComplimentType type) override;
    void PlaySound(std::string_view name, bool loop) override;
    void OpenPopup(std::string_view path) override;
    /// The award is over: the scene would open the win popup and count the stars now.
    void OpenWinPopup() override;
    /// A booster took effect: booster mode ends, as the scene's does.
    void DisableBoosterMode() override;
    /// What the game was told (SetTutorialPending): bots and replays play as a player who has
    /// seen every tutorial.
    bool HasPendingTutorial(int levelId) const override;

private:
    HeadlessGame& game;
};

/// A level played without a screen: the real board, a virtual clock and the end-of-level rules.
/// One object can play many games in a row (Load again); the pools are filled once.
class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// The configuration the next games are played with (kept across Load).
    void SetConfiguration(GameConfiguration configuration);
    /// Builds the level; the caller calls SeedGame first, because the random candies are
    /// drawn here. False (with `error` set) when the board refuses the level.
    bool Load(Level level, std::string& error);
    /// Play starts, as when the goals popup closes: the timer of a time level begins, unless a
    /// tutorial is pending (then its end starts it, as in the game).
    void Start();
    /// Whether the level's start waits for a tutorial; off by default.
    void SetTutorialPending(bool pending) { tutorialPending = pending; }

    /// True when no swap, cascade or combo is under way, so the board takes input; for a won
    /// level, once the award has ended and the win popup has opened.
    bool IsBoardStill() const;
    /// Runs virtual time until the board is still; false when it is still busy after
    /// `limitSeconds`. On a finished game it also lets a running cascade end.
    bool Settle(double limitSeconds = 600.0);
    /// Settles, then waits `seconds` more and settles again until the board is still at the end
    /// of such a wait: a cascade chain still pending beside the one that released input has run
    /// by then. False when the board never comes to rest.
    bool Rest(double seconds, double limitSeconds = 600.0);
    /// Why the board is not still, for messages: its busy flags and whether anything is pending
    /// ("inputLocked, nothing pending").
    std::string BusyText() const;
    /// Runs virtual time on by `seconds`.
    void Wait(double seconds);
    /// Offers the swap of the pieces in two cells to the board, as a drag would. Cells must be
    /// inside the board (callers check). Before Start and once the level has ended every swap is
    /// refused, as the scene hands the board no input then.
    SwapOutcome Swap(BoardCell from, BoardCell to);
    /// Arms an in-level booster, as its button does, and presses the piece in `at` as a finger
    /// would; the switch drags it onto the piece in `to`. Refused (booster mode not entered)
    /// before play starts, once the level has ended, during the award and with none owned (the
    /// button opens the shop then); refused by the board while it moves. A press that takes no
    /// effect leaves booster mode on.
    BoosterOutcome UseBooster(BoosterType type, BoardCell at, BoardCell to = {});
    /// Whether an in-level booster is armed.
    bool BoosterMode() const { return boosterMode; }

    GameOutcome Outcome() const { return outcome; }
    /// Stars the current score earns against the level's thresholds (0 to 3).
    int Stars() const;
    /// Stars of a won level, counted when the win popup opens after the award; until then, or
    /// for a level not won, 0.
    int StarsWon() const { return starsWon; }
    /// Moves used so far (moves levels) or accepted swaps (time levels).
    int MovesUsed() const { return movesUsed; }

    GameBoard& Board() { return *board; }
    const GameBoard& Board() const { return *board; }
    Core::GameLoop& Loop() { return loop; }
    const Core::GameLoop& Loop() const { return loop; }

    const std::vector<TimedRecord>& Events() const { return events; }
    const std::vector<TimedRecord>& Compliments() const { return compliments; }
    const std::vector<TimedRecord>& Sounds() const { return sounds; }
    const std::vector<TimedRecord>& Popups() const { return popups; }
    /// Keep the records of events, sounds and compliments (off for bulk play, which needs none).
    void SetRecording(bool enabled) { recording = enabled; }
    /// Called once per game when the end of the level is decided (won or lost), before a won
    /// level's award begins: a tool's hook for timing play apart from the award.
    void SetDecisionListener(std::function<void()> listener) { onDecision = std::move(listener); }

private:
    friend class HeadlessHost;
    void DecideEndOfLevel();
    void Record(std::vector<TimedRecord>& list, std::string_view name);

    struct Parts;
    Core::GameLoop loop;
    HeadlessHost host;
    std::unique_ptr<Parts> parts;
    GameBoard* board = nullptr;
    GameOutcome outcome = GameOutcome::Playing;
    bool gameStarted = false;
    bool gameFinished = false;
    bool tutorialPending = false;
    bool recording = true;
    int movesUsed = 0;
    int errorSounds = 0;
    std::vector<TimedRecord> events;
    std::vector<TimedRecord> compliments;
    std::vector<TimedRecord> sounds;
    std::vector<TimedRecord> popups;
    std::function<void()> onDecision;
    /// The armed booster's button, as the board sees it (the switch pays for itself through it
    /// when its exchange arrives).
    class Button final : public IBoosterButton {
    public:
        BoosterType GetBoosterType() const override { return type; }
        void UpdateAmount(int) override {}
        BoosterType type = BoosterType::Lollipop;
    } boosterButton;
    bool boosterMode = false;
    int starsWon = 0;
    bool winPopupOpened = false;
};

} // namespace Cordelo::Game::Common
