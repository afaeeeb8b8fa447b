// Playing a level headless: the game scene's side of the board without a screen, for the
// simulator, the recorded-game replays and tests.
//
// Sections: names; headless host; headless game.

#include "level/HeadlessGame.h"

#include "board/EndOfLevel.h"

#include "engine/PreferenceStore.h"

#include "data/PreferenceKeys.h"

#include "board/BoardNotation.h"
#include "data/FileUtils.h"
#include "data/JsonSerializer.h"
#include "data/ListShuffle.h"
#include "engine/Random.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Cordelo::Game::Common {


// ---- Names ---------------------------------------------------------------------------------------

std::string_view OutcomeName(GameOutcome outcome)
{
    switch (outcome) {
    case GameOutcome::Playing: return "playing";
    case GameOutcome::Won: return "won";
    case GameOutcome::Lost: return "lost";
    }
    return "playing";
}

std::string_view SwapOutcomeName(SwapOutcome outcome)
{
    switch (outcome) {
    case SwapOutcome::Accepted: return "accepted";
    case SwapOutcome::Rejected: return "rejected";
    case SwapOutcome::Refused: return "refused";
    }
    return "refused";
}

void SeedGame(std::uint64_t seed)
{
    Core::Random::SetSeed(seed);
    Core::ListShuffle::ReseedFromEngine();
}

double RoundedTime(double time) { return std::round(time * 1e6) / 1e6; }

namespace {

/// No HUD: the goals' rules are the board's own (board/EndOfLevel), so nothing is drawn or kept here.
class HeadlessUi final : public IGameUi {
public:
    explicit HeadlessUi(GameBoard&) {}
};

} // namespace

// ---- Headless host ---------------------------------------------------------------------------------

void HeadlessHost::CheckEndGame() { game.DecideEndOfLevel(); }

void HeadlessHost::ShowComplimentText(UI::ComplimentType type)
{
    // The scene shows no praise once the level has ended.
    if (!game.gameFinished) {
        game.Record(game.compliments, MemberName(type));
    }
}

void HeadlessHost::PlaySound(std::string_view name, bool loop)
{
    (void)loop;
    if (name == "Error") {
        ++game.errorSounds;
    }
    game.Record(game.sounds, name);
}

void HeadlessHost::OpenPopup(std::string_view path) { game.Record(game.popups, path); }

void HeadlessHost::OpenWinPopup()
{
    game.Record(game.popups, "Popups/WinPopup");
    game.winPopupOpened = true;
    // The scene counts the stars when the win popup has opened, after the award.
    game.starsWon = game.Stars();
}

void HeadlessHost::DisableBoosterMode()
{
    game.boosterMode = false;
    game.board->OnBoosterModeDisabled();
}

// ---- Headless game ---------------------------------------------------------------------------------

struct HeadlessGame::Parts {
    std::unique_ptr<HeadlessUi> ui;
};

HeadlessGame::HeadlessGame() : host(*this), parts(std::make_unique<Parts>())
{
    board = &loop.SceneRoot().CreateChild<GameBoard>();
    parts->ui = std::make_unique<HeadlessUi>(*board);
    board->SetHost(&host);
    board->SetGameUi(parts->ui.get());
    board->InitializeObjectPools();
    board->onStart.Add([this] { Record(events, "onStart"); });
    board->onMatchStarted.Add([this] {
        ++movesUsed;
        Record(events, "onMatchStarted");
    });
    board->onComboStarted.Add([this] {
        ++movesUsed;
        Record(events, "onComboStarted");
    });
    board->onActionEnded.Add([this] { Record(events, "onActionEnded"); });
    board->onBoosterSelected.Add([this] { Record(events, "onBoosterSelected"); });
    board->onBoosterUsed.Add([this] { Record(events, "onBoosterUsed"); });
}

HeadlessGame::~HeadlessGame()
{
    // The board lives in the loop's scene; it must go while the host and HUD it calls still exist.
    board->SetHost(nullptr);
    board->SetGameUi(nullptr);
}

void HeadlessGame::Record(std::vector<TimedRecord>& list, std::string_view name)
{
    if (recording) {
        list.push_back({std::string(name), RoundedTime(loop.Time())});
    }
}

void HeadlessGame::SetConfiguration(GameConfiguration configuration) { board->SetGameConfiguration(std::move(configuration)); }

bool HeadlessGame::Load(Level level, std::string& error)
{
    outcome = GameOutcome::Playing;
    gameStarted = false;
    gameFinished = false;
    movesUsed = 0;
    errorSounds = 0;
    events.clear();
    compliments.clear();
    sounds.clear();
    popups.clear();
    starsWon = 0;
    winPopupOpened = false;
    boosterMode = false;
    const int width = level.width;
    const int height = level.height;
    if (!board->BuildLevel(std::move(level))) {
        error = "the level is " + std::to_string(width) + " x " + std::to_string(height) +
                " but its tiles or elements list another number of cells";
        return false;
    }
    return true;
}

bool HeadlessHost::HasPendingTutorial(int levelId) const
{
    (void)levelId;
    return game.tutorialPending;
}

void HeadlessGame::Start()
{
    gameStarted = true;
    board->StartGame();
}

bool HeadlessGame::IsBoardStill() const
{
    // A won level's award keeps input locked to the end and ends by opening the win popup.
    if (outcome == GameOutcome::Won) {
        return winPopupOpened;
    }
    // The starting candies of armed boosters count as moving: input waits for them too.
    return !board->BoosterInputBusy();
}

bool HeadlessGame::Settle(double limitSeconds)
{
    const double deadline = loop.Time() + limitSeconds;
    while (!IsBoardStill()) {
        if (loop.Time() >= deadline || !loop.AdvanceToNextEvent()) {
            return IsBoardStill();
        }
    }
    return true;
}

bool HeadlessGame::Rest(double seconds, double limitSeconds)
{
    const double deadline = loop.Time() + limitSeconds;
    do {
        if (!Settle(deadline - loop.Time())) {
            return false;
        }
        loop.AdvanceBy(seconds);
    } while (!IsBoardStill() && loop.Time() < deadline);
    return IsBoardStill();
}

std::string HeadlessGame::BusyText() const
{
    std::string text;
    const auto add = [&text](bool set, const char* name) {
        if (set) {
            text += (text.empty() ? "" : ", ") + std::string(name);
        }
    };
    add(board->InputLocked(), "inputLocked");
    add(board->CurrentlySwapping(), "currentlySwapping");
    add(board->GeneratingCombo(), "generatingCombo");
    add(board->CurrentlyAwarding(), "currentlyAwarding");
    if (text.empty()) {
        return "still";
    }
    return text + (loop.NextEventTime() ? ", still running" : ", nothing pending that could clear it");
}

void HeadlessGame::Wait(double seconds) { loop.AdvanceBy(seconds); }

SwapOutcome HeadlessGame::Swap(BoardCell from, BoardCell to)
{
    // The scene hands no input to the board before play starts or once the level has ended.
    if (!gameStarted || gameFinished) {
        return SwapOutcome::Refused;
    }
    Tile* dragged = board->GetTile(from.x, from.y);
    Tile* other = board->GetTile(to.x, to.y);
    if (!dragged || !other || board->IsStaticTile(dragged)) {
        return SwapOutcome::Refused;
    }
    const int movesBefore = movesUsed;
    const int errorsBefore = errorSounds;
    board->HandleInput(dragged, other);
    if (movesUsed != movesBefore) {
        return SwapOutcome::Accepted;
    }
    return errorSounds != errorsBefore ? SwapOutcome::Rejected : SwapOutcome::Refused;
}

BoosterOutcome HeadlessGame::UseBooster(BoosterType type, BoardCell at, BoardCell to)
{
    // The button opens the shop instead when none is owned; booster mode is not entered then.
    const bool owned = ReadBoosterCount(Core::PreferenceStore::Instance(), type) > 0;
    if (!gameStarted || gameFinished || board->CurrentlyAwarding() || !IsInLevelBooster(type) || !owned) {
        return BoosterOutcome::Refused;
    }
    boosterButton.type = type;
    if (!boosterMode) {
        boosterMode = true;
        board->OnBoosterModeEnabled();
    }
    Tile* pressed = board->GetTile(at.x, at.y);
    if (!pressed) {
        return BoosterOutcome::Ignored;
    }
    if (type == BoosterType::Switch) {
        return board->HandleSwitchBoosterInput(&boosterButton, pressed, board->GetTile(to.x, to.y));
    }
    return board->HandleBoosterInput(&boosterButton, pressed);
}

void HeadlessGame::DecideEndOfLevel()
{
    if (gameFinished) {
        return;
    }
    // The scene's rules and order (GameScene::CheckEndGame): the same decision, the same steps.
    const EndOfLevelDecision decision = Common::DecideEndOfLevel(*board);
    const bool won = decision.won;
    if (decision.limitReached) {
        gameFinished = true;
        board->EndGame();
    }
    if (gameFinished || won) {
        // As the scene does, an armed booster is put down when the level ends.
        if (boosterMode) {
            host.DisableBoosterMode();
        }
        if (onDecision) {
            onDecision();
        }
    }
    if (won) {
        gameFinished = true;
        board->EndGame();
        outcome = GameOutcome::Won;
        Record(events, "levelWon");
        // The moves left become special candies that go off; the win popup opens after.
        board->AwardSpecialCandies();
    } else if (gameFinished) {
        outcome = GameOutcome::Lost;
        Record(events, "levelLost");
    }
}

int HeadlessGame::Stars() const
{
    return StarsForScore(board->level, board->gameState.score);
}

} // namespace Cordelo::Game::Common
