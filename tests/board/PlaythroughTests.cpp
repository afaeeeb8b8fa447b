// Whole moves on the real level files: after every settled move each piece stands in its own
// cell and nothing the pools handed out is lost outside the grid.

#include "support/BoardFixture.h"

#include "engine/Resources.h"

namespace Cordelo::Game::Common::Testing {
namespace {

// Plays up to twenty moves on each shipped level under test and checks the bookkeeping after each
// one. The test loads a level through its own host, picks a possible swap, runs the loop until the
// board is idle and then compares the grid with the pools. A piece, layer or mark that is out of
// its pool but not on the board makes the counts differ, and so does one that is on the board
// after it was returned.
class PlaythroughTest : public BoardFixture, public ::testing::WithParamInterface<int> {
protected:
    // Stands in for the usual host so that LoadLevel() gets the level number the test asks for.
    class LevelHost : public RecordingHost {
    public:
        int level = 1;
        int LastSelectedLevel() const override { return level; }
    };

    /// Every handed-out piece, layer and mark is accounted for by the grid and the layer lists.
    void ExpectNothingLost()
    {
        int pieces = 0;
        int marks = 0;
        for (const Tile* tile : board->GetTiles()) {
            // Empty cells and holes are null. A mark hangs on its piece, so it is counted through
            // the piece.
            pieces += tile ? 1 : 0;
            marks += tile && tile->property ? 1 : 0;
        }
        int piecesOut = 0;
        int layersOut = 0;
        int marksOut = 0;
        // Each pool is sorted by its identity into layers, marks, backgrounds or pieces. Pieces
        // are what remains, so a pool of a new kind is counted as pieces unless it is named here.
        for (const Core::ObjectPool* pool : board->tilePool->Pools()) {
            const bool isLayer = pool == board->tilePool->honeyPool || pool == board->tilePool->icePool ||
                                 pool == board->tilePool->syrup1Pool || pool == board->tilePool->syrup2Pool ||
                                 pool == board->tilePool->ice2Pool;
            const bool isMark = std::find(board->tilePool->properties.begin(), board->tilePool->properties.end(), pool) !=
                                board->tilePool->properties.end();
            // Backgrounds belong to the cells and not to the moves, so they are left out of the
            // count.
            const bool isBackground = pool == board->tilePool->lightBgTilePool || pool == board->tilePool->darkBgTilePool;
            if (isLayer) {
                layersOut += pool->ActiveCount();
            } else if (isMark) {
                marksOut += pool->ActiveCount();
            } else if (!isBackground) {
                piecesOut += pool->ActiveCount();
            }
        }
        int layers = 0;
        // The lists keep a null where a cell has no layer, so their size cannot be used as the
        // count.
        for (const auto* list : {&board->honeys, &board->ices, &board->syrups1, &board->syrups2, &board->ice2}) {
            layers += static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto* l) { return l != nullptr; }));
        }
        EXPECT_EQ(piecesOut, pieces);
        EXPECT_EQ(layersOut, layers);
        EXPECT_EQ(marksOut, marks);
        for (int y = 0; y < board->Height(); ++y) {
            for (int x = 0; x < board->Width(); ++x) {
                if (const Tile* tile = At(x, y)) {
                    EXPECT_EQ(tile->x, x);
                    EXPECT_EQ(tile->y, y);
                    EXPECT_FALSE(board->IsHole(x, y));
                    // The comparison is exact, so it holds only once every piece has stopped
                    // moving.
                    EXPECT_EQ(tile->localPosition, board->TilePosition(x, y));
                }
            }
        }
    }
};

TEST_P(PlaythroughTest, TwentyMovesKeepEveryPieceInItsCell)
{
    LevelHost levelHost;
    levelHost.level = GetParam();
    board->SetHost(&levelHost);
    ASSERT_TRUE(board->LoadLevel());
    for (int move = 0; move < 20 && !board->PossibleSwaps().empty(); ++move) {
        // The move number picks the swap, which varies the choice yet keeps a run repeatable: with
        // 3 swaps, move 7 takes index 1. The swap is copied, so it stays valid when the board
        // changes its list.
        const auto swap = board->PossibleSwaps()[static_cast<std::size_t>(move) % board->PossibleSwaps().size()];
        // A skipped swap uses up one of the twenty turns, and the next turn looks at another
        // index.
        if (board->IsStaticTile(swap.tileA) || board->IsStaticTile(swap.tileB)) {
            continue;
        }
        board->HandleInput(swap.tileA, swap.tileB);
        while (board->CurrentlySwapping() || board->InputLocked() || board->GeneratingCombo()) {
            // If no event is left while the board is still busy, it would wait for ever, so the
            // test fails here.
            ASSERT_TRUE(loop.AdvanceToNextEvent());
        }
        loop.AdvanceBy(0.6); // lets every last fall land
        SCOPED_TRACE("move " + std::to_string(move) + "\n" + BoardText());
        ExpectNothingLost();
    }
    // Fails a run in which no move scored, where the checks above would have proved little.
    EXPECT_GT(board->gameState.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlaythroughTest, ::testing::Values(1, 2, 3));

} // namespace
} // namespace Cordelo::Game::Common::Testing
