// The board's bit-mask search for possible swaps against the plain swap-and-check search, on
// every board the shipped levels and the recorded games pass through: the greedy bot plays each
// level, and the two lists are compared after every step of the virtual clock (falls, cascades
// and refills half done included), so both give the same swaps in the same order.

#include "BotPlay.h"
#include "GameReport.h"
#include "LevelCopy.h"
#include "Scenario.h"
#include "SwapEstimate.h"
#include "level/HeadlessGame.h"

#include "engine/JsonText.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {
namespace {

using nlohmann::json;

/// "(x,y)-(x,y)" for each swap, from the grid (the pieces' own cells lag behind while they fall).
std::vector<std::string> SwapCells(const GameBoard& board, const std::vector<GameBoard::Swap>& swaps)
{
    std::vector<std::string> cells;
    for (const GameBoard::Swap& swap : swaps) {
        // The board gives a row-major index, so the remainder by the width is the column and the
        // quotient is the row: on a board 9 wide, index 20 prints as (2,2).
        const int a = board.FindTileIndex(swap.tileA);
        const int b = board.FindTileIndex(swap.tileB);
        cells.push_back("(" + std::to_string(a % board.Width()) + "," + std::to_string(a / board.Width()) + ")-(" +
                        std::to_string(b % board.Width()) + "," + std::to_string(b / board.Width()) + ")");
    }
    return cells;
}

/// Compares the two searches on the board as it stands; counts the boards looked at.
class SwapSearchComparison {
public:
    // Both searches run back to back with no clock step between them, so they look at the same
    // pieces.
    void Compare(HeadlessGame& game, const std::string& where)
    {
        GameBoard& board = game.Board();
        board.DetectPossibleSwaps(masked);
        board.DetectPossibleSwapsBySwapping(swapped);
        ++boards;
        // The sizes are compared first because this form of std::equal reads the second list for
        // as long as the first one lasts, and would run past the end of a shorter one.
        if (masked.size() != swapped.size() ||
            !std::equal(masked.begin(), masked.end(), swapped.begin(), [](const GameBoard::Swap& a, const GameBoard::Swap& b) {
                // Swaps are matched by position in the list and by end, so a swap listed at
                // another place, or with its two tiles exchanged, counts as a difference.
                return a.tileA == b.tileA && a.tileB == b.tileB;
            })) {
            // ADD_FAILURE does not end the test, so a differing board is reported with its state
            // and the game plays on.
            ADD_FAILURE() << where << ": the searches differ\nbit masks:      " << ::testing::PrintToString(SwapCells(board, masked))
                          << "\nswap and check: " << ::testing::PrintToString(SwapCells(board, swapped)) << "\n"
                          << StateText(game);
        }
    }

    /// Runs the clock until the board is still, comparing after every step.
    void SettleComparing(HeadlessGame& game, const std::string& where)
    {
        // Gives a board that never comes to rest at most 600 seconds of virtual time. The loop
        // also ends when the clock has no further event to advance to.
        const double deadline = game.Loop().Time() + 600.0;
        while (!game.IsBoardStill() && game.Loop().Time() < deadline && game.Loop().AdvanceToNextEvent()) {
            Compare(game, where);
        }
    }

    // gtest builds a new fixture for each test, so this count starts from zero in both of them.
    int boards = 0;

private:
    std::vector<GameBoard::Swap> masked;
    std::vector<GameBoard::Swap> swapped;
};

class SwapSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Core::Platform::ResetToHeadless();
        std::string error;
        auto read = ReadConfiguration("game_configuration", nullptr, error);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test starts
        // without a configuration.
        ASSERT_TRUE(read) << error;
        configuration = std::move(*read);
    }

    GameConfiguration configuration;
    SwapSearchComparison comparison;
};

TEST_F(SwapSearchTest, BothSearchesAgreeOnEveryBoardOfTheGreedyBotsGames)
{
    for (int id = 1;; ++id) {
        const std::string path = "Levels/" + std::to_string(id);
        // Levels are taken by number from 1 until the first one that does not exist. Stopping at 1
        // is a failure, or a missing level folder would pass without a single comparison.
        if (!Core::Resources::Exists(path)) {
            ASSERT_GT(id, 1) << "no shipped levels found";
            break;
        }
        std::string error;
        auto level = ReadLevelValue(path, json(path), error);
        ASSERT_TRUE(level) << error;
        HeadlessGame game;
        game.SetRecording(false);
        // The fixture's configuration is needed again for the next level, so each game is given a
        // copy.
        game.SetConfiguration(CopyConfiguration(configuration));
        SeedGame(static_cast<std::uint64_t>(id));
        ASSERT_TRUE(game.Load(std::move(*level), error)) << error;
        game.Start();
        comparison.Compare(game, path + " as built");
        std::vector<CandidateSwap> swaps;
        // Enough moves for the board to pass through its blockers, layers and refills.
        for (int move = 0; move < 40 && game.Outcome() == GameOutcome::Playing; ++move) {
            const std::string where = path + " move " + std::to_string(move + 1);
            comparison.SettleComparing(game, where);
            ASSERT_TRUE(game.Rest(Tools::DefaultRestSeconds)) << where;
            FindCandidateSwaps(game, swaps);
            if (swaps.empty()) {
                break;
            }
            std::size_t best = 0;
            int bestScore = -1;
            for (std::size_t i = 0; i < swaps.size(); ++i) {
                // With >= the last of several equal scores wins: estimates of 60, 90 and 90 pick
                // index 2. Another choice here would lead the games through other boards.
                if (const int score = EstimateSwapScore(game, swaps[i]); score >= bestScore) {
                    bestScore = score;
                    best = i;
                }
            }
            game.Swap(swaps[best].from, swaps[best].to);
            // SettleComparing looks at the board only after a clock step, so the state straight
            // after the swap needs its own comparison.
            comparison.Compare(game, where + " right after the swap");
        }
        comparison.SettleComparing(game, path + " at the end");
    }
    // Guards against games that end early or hardly move, which would let the test pass on very
    // few boards.
    EXPECT_GT(comparison.boards, 1000);
}

TEST_F(SwapSearchTest, BothSearchesAgreeOnEveryBoardOfTheRecordedGames)
{
    const std::filesystem::path folder = std::filesystem::path(JELLOMIX_TEST_FIXTURES) / "replays";
    int games = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string label = entry.path().filename().string();
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string fault;
        auto document = Core::ParseJson(text.str(), fault);
        ASSERT_TRUE(document) << label << ": " << fault;
        std::string error;
        auto level = ReadLevelValue(label, (*document)["level"], error);
        // A recording may carry its own configuration. Without one the null pointer is passed, as
        // SetUp does for the standard configuration.
        auto gameConfiguration =
            ReadConfiguration(label, document->contains("configuration") ? &(*document)["configuration"] : nullptr, error);
        ASSERT_TRUE(level && gameConfiguration) << error;
        const double rest = document->value("rest", Tools::DefaultRestSeconds);
        HeadlessGame game;
        game.SetRecording(false);
        SeedGame((*document)["seed"].get<std::uint64_t>());
        game.SetConfiguration(std::move(*gameConfiguration));
        ASSERT_TRUE(game.Load(std::move(*level), error)) << error;
        game.Start();
        comparison.SettleComparing(game, label + " at the start");
        int index = 0;
        for (const json& move : (*document)["moves"]) {
            const std::string where = label + ": moves[" + std::to_string(index++) + "]";
            // The recorded pause comes before every move, wait entries included, so that each move
            // meets the board at the moment the recording expects.
            ASSERT_TRUE(game.Rest(rest)) << where;
            if (move.contains("wait")) {
                game.Wait(move["wait"].get<double>());
                continue;
            }
            const json& cells = move["swap"];
            // A swap is stored as two [x, y] pairs, so [[3,4],[3,5]] swaps the cell in column 3,
            // row 4 with the one below or above it in row 5.
            game.Swap({cells[0][0].get<int>(), cells[0][1].get<int>()}, {cells[1][0].get<int>(), cells[1][1].get<int>()});
            comparison.Compare(game, where + " right after the swap");
            comparison.SettleComparing(game, where);
        }
        ++games;
    }
    // An empty folder would otherwise end the loop at once and count as a pass.
    EXPECT_GE(games, 5);
}

} // namespace
} // namespace Cordelo::Game::Common
