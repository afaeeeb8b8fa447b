// Which levels have a tutorial, and every shipped chain played through the real game scene: walked
// to its end by doing what each step shows, and skipped at its first step.

#include "tutorial/TutorialTestSupport.h"

#include "board/BoardNotation.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/BoosterBar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace Cordelo::Game::Testing {
namespace {

using Common::TutorialStepTrigger;
using Json = nlohmann::json;

/// The level ids of the shipped chains (resources/Tutorials/<id>.json).
std::vector<int> ShippedChainLevels()
{
    std::vector<int> ids;
    // This reads the source tree's own folder, so a chain added there is played by the tests below
    // without a list to update. Each .json name must start with a number, because std::stoi throws
    // otherwise.
    const std::filesystem::path folder = std::filesystem::path(JELLOMIX_SOURCE_RESOURCES) / "Tutorials";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            ids.push_back(std::stoi(entry.path().stem().string()));
        }
    }
    // directory_iterator gives entries in no specified order; sorting makes every run visit the
    // levels in the same sequence.
    std::sort(ids.begin(), ids.end());
    return ids;
}

class TutorialManagerTest : public TutorialTest {
protected:
    // Presses a widget through the screen rather than calling its handler, so layout and hit
    // testing are exercised too. The overlay must be open. A failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void PressButton(const char* name)
    {
        auto* button = Overlay()->WidgetAs<Core::AnimatedButton>(name);
        ASSERT_NE(button, nullptr);
        const Core::PixelRect rect = button->ScreenRect();
        // The middle of the rectangle: x 100 with width 40 gives 120.
        const Core::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        Press(centre);
        Release(centre);
        // A button takes one press per half second.
        Run(Core::AnimatedButton::BlockTime + 0.1);
    }
};

TEST_F(TutorialManagerTest, ALevelHasATutorialOnlyWhileItsChainExistsAndIsNotCompleted)
{
    EXPECT_TRUE(Tutorial::TutorialManager::HasTutorial(1));
    Common::WriteTutorialCompleted(Store(), 1);
    EXPECT_FALSE(Tutorial::TutorialManager::HasTutorial(1));
    // No chain: no tutorial, whatever the key says.
    EXPECT_FALSE(Tutorial::TutorialManager::HasTutorial(987));
    // A stored 0 reads as "not completed", so only the absent chain can make the next answer
    // false.
    Store().SetInt(Common::PreferenceKeys::TutorialCompletedKey(987), 0);
    EXPECT_FALSE(Tutorial::TutorialManager::HasTutorial(987));
}

TEST_F(TutorialManagerTest, ABrokenChainIsRefusedWithOneLineAndTheLevelPlaysAtOnce)
{
    struct Case {
        const char* name;
        std::string text;
        std::string fault;
    };
    // The second case uses x = 9 because columns run from 0 to 8 on a board 9 wide, which makes it
    // the first value outside. Both of its cells are off the board, and the expected line names
    // the first one.
    const Case cases[] = {
        {"not JSON", "{\"steps\": [", "Tutorials/1: invalid JSON"},
        {"cell off the board", Json{{"steps", {{{"stepTrigger", "Match"}, {"enabledTiles", {{9, 2}, {9, 3}}}}}}}.dump(),
         "Tutorials/1: steps[0].enabledTiles[0]: cell (9, 2) is outside the 9 x 9 board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One TEST_F gets a single SetUp from GoogleTest, so each case renews the fixture by hand.
        // TearDown comes first to close the current one, and the last SetUp is matched by
        // GoogleTest's own TearDown.
        TearDown();
        SetUp();
        // The capture has to exist before the scene starts, or a line logged while the chain loads
        // would be missed. Being local to the loop body, it cannot satisfy one case with the line
        // of another.
        Core::ScopedLogCapture log;
        Core::Resources::SetOverlay("Tutorials/1", c.text);
        StartTutorialScene(ShippedLevel(1));
        RunPastGoals();
        EXPECT_EQ(FrontPopup(), "");
        EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value());
        EXPECT_TRUE(log.Contains(c.fault)) << "expected a line with: " << c.fault;
    }
}

/// The piece token (board notation, without its layer) in one cell of the live board.
std::string PieceAt(const Common::GameBoard& board, Common::TutorialCell cell)
{
    // Works on the printed text: line number is y, counted from 0 at the top, and the token's
    // position in the line is x. This relies on the printer writing one line per row with spaces
    // between cells.
    std::istringstream rows(Common::PrintBoard(board));
    std::string row;
    for (int y = 0; std::getline(rows, row); ++y) {
        if (y != cell.y) {
            continue;
        }
        std::istringstream tokens(row);
        std::string token;
        for (int x = 0; tokens >> token; ++x) {
            if (x == cell.x) {
                // Without a colon, find returns npos and substr keeps the whole token, so a cell
                // printed without a layer works as well.
                return token.substr(0, token.find(':'));
            }
        }
    }
    // A cell outside the printed board ends here with an empty string.
    return {};
}

/// What the chains that teach special candies leave on the board once a step's action has
/// settled: the special candy the swap made, where the next step sets it off (`present`), and
/// that it went off (`!present`). A fixed corner that drifted from its chain fails here first.
struct StepLeaves {
    int level;
    int step;
    Common::TutorialCell cell;
    const char* piece;
    bool present;
};
// Steps count from 0. The first row reads: on level 2, once step 2 has settled, cell (2, 1) holds
// "R|"; its partner says that after step 4 the piece there is no longer "R|".
constexpr StepLeaves SpecialCandiesTaught[] = {
    {2, 2, {2, 1}, "R|", true},  {2, 4, {2, 1}, "R|", false}, // striped: four in a row, then lined up
    {3, 3, {4, 3}, "O@", true},  {3, 5, {4, 4}, "O@", false}, // wrapped: an L, then lined up
    {4, 2, {2, 1}, "*", true},   {4, 4, {2, 1}, "*", false},  // colour bomb: five in a row, then swapped
    {11, 1, {1, 2}, "R-", true}, {11, 1, {2, 2}, "O@", true}, // the placed pair, then their combo
    {11, 2, {1, 2}, "R-", false}, {11, 2, {2, 2}, "O@", false},
};

TEST_F(TutorialManagerTest, EveryShippedChainIsWalkedToItsEndByDoingWhatEachStepShows)
{
    const std::vector<int> levels = ShippedChainLevels();
    // With no chains found the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(levels.empty());
    for (int levelId : levels) {
        SCOPED_TRACE("Tutorials/" + std::to_string(levelId));
        TearDown();
        SetUp();
        // A player who reached the level: the boosters unlocked by then are on the bar.
        Store().SetInt(Common::PreferenceKeys::NextLevel, levelId);
        StartTutorialScene(ShippedLevel(levelId));
        RunPastGoals();
        ASSERT_NE(Overlay(), nullptr) << "the overlay opens after the goals";
        // The count is taken up front because the overlay, and the chain with it, is gone after
        // the last step.
        const int steps = static_cast<int>(Overlay()->Controller()->Chain().steps.size());
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            ASSERT_NE(Overlay(), nullptr) << "the chain ended early";
            ASSERT_EQ(Overlay()->CurrentStep(), step);
            const Common::TutorialStep& shown = Overlay()->Controller()->Step();
            switch (shown.stepTrigger) {
            case TutorialStepTrigger::Tap:
                ASSERT_TRUE(Overlay()->DialogShown());
                EXPECT_NE(Overlay()->BodyTextTarget(), shown.bodyKey) << "the key is in the translation table";
                PressButton("ContinueButton");
                break;
            case TutorialStepTrigger::Match:
            case TutorialStepTrigger::Combo: {
                // Remembered so that a change of the limit can serve as one of the signs that the
                // swap was accepted.
                const int before = scene->gameBoard->currentLimit;
                Drag(shown.enabledTiles[0], shown.enabledTiles[1]);
                // Any one of three signs will do: the tutorial has already closed, the action is
                // still running, or the limit has changed. The null test must stay first, since it
                // guards the call to Controller().
                ASSERT_TRUE(Overlay() == nullptr || Overlay()->Controller()->ActionRunning() || scene->gameBoard->currentLimit != before)
                    << "the shown swap makes no match";
                Run(8.0);
                break;
            }
            case TutorialStepTrigger::BoosterSelect: {
                // The finger presses the booster's button; a tap on the cut-out arms the booster.
                ASSERT_TRUE(Overlay()->BoosterCutoutShown());
                ASSERT_TRUE(Overlay()->FingerShown());
                UI::BuyBoosterButton* button = Overlay()->GetSelectedBoosterButton();
                ASSERT_NE(button, nullptr);
                const Core::PixelRect rect = button->ScreenRect();
                const Core::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
                Press(centre);
                Release(centre);
                Run(0.6);
                EXPECT_TRUE(scene->boosterMode) << "the shown booster is armed";
                break;
            }
            case TutorialStepTrigger::BoosterUse: {
                // Depends on an earlier BoosterSelect step having armed the booster;
                // currentBoosterButton is read right after this.
                ASSERT_TRUE(scene->boosterMode);
                const Common::BoosterType type = scene->currentBoosterButton->boosterType;
                const Common::TutorialCell cell = shown.enabledTiles[0];
                // Switch acts on a pair of cells and so needs a drag; the other boosters are used
                // with a tap on the first enabled cell.
                if (type == Common::BoosterType::Switch) {
                    Drag(cell, shown.enabledTiles[1]);
                } else {
                    Press(CellOnScreen(cell.x, cell.y));
                    Release(CellOnScreen(cell.x, cell.y));
                }
                Run(8.0);
                EXPECT_FALSE(scene->boosterMode) << "the booster was used on the shown cell";
                break;
            }
            }
            // Runs after every step's action; steps without a row in the table pass straight
            // through.
            for (const StepLeaves& leaves : SpecialCandiesTaught) {
                if (leaves.level == levelId && leaves.step == step) {
                    const std::string piece = PieceAt(*scene->gameBoard, leaves.cell);
                    if (leaves.present) {
                        EXPECT_EQ(piece, leaves.piece) << "at (" << leaves.cell.x << ", " << leaves.cell.y << ")";
                    } else {
                        // Whatever else now lies in the cell is accepted, since the pieces that
                        // fall in are not fixed by the table.
                        EXPECT_NE(piece, leaves.piece) << "at (" << leaves.cell.x << ", " << leaves.cell.y << ")";
                    }
                }
            }
        }
        Run(0.2);
        EXPECT_EQ(Overlay(), nullptr) << "the chain closes after its last step";
        EXPECT_TRUE(Completed(levelId));
        EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value());
    }
}

TEST_F(TutorialManagerTest, EveryShippedChainSkippedAtItsFirstStepLeavesANormalLevel)
{
    for (int levelId : ShippedChainLevels()) {
        SCOPED_TRACE("Tutorials/" + std::to_string(levelId));
        TearDown();
        SetUp();
        const Common::Level level = ShippedLevel(levelId);
        // On a time level currentLimit counts the clock down, on a move level it counts moves, so
        // the checks below differ.
        const bool timeLevel = level.limitType == LimitType::Time;
        const int limit = level.limit;
        StartTutorialScene(ShippedLevel(levelId));
        RunPastGoals();
        ASSERT_NE(Overlay(), nullptr);
        PressButton("SkipButton");
        Run(0.2);
        EXPECT_EQ(FrontPopup(), "");
        EXPECT_TRUE(Completed(levelId));
        EXPECT_FALSE(scene->gameBoard->enabledTiles.has_value()) << "every cell takes a swap again";
        if (timeLevel) {
            EXPECT_LT(scene->gameBoard->currentLimit, limit) << "the clock runs";
        }
        // A listed swap of two movable pieces is accepted as a move.
        const Common::GameBoard& board = *scene->gameBoard;
        const auto movable = std::find_if(board.PossibleSwaps().begin(), board.PossibleSwaps().end(), [&](const Common::GameBoard::Swap& swap) {
            return !board.IsStaticTile(swap.tileA) && !board.IsStaticTile(swap.tileB);
        });
        ASSERT_NE(movable, board.PossibleSwaps().end());
        // Copied out of the list, because the drag changes the board and the list of possible
        // swaps may change with it.
        const Common::GameBoard::Swap swap = *movable;
        const int before = scene->gameBoard->currentLimit;
        Drag({swap.tileA->x, swap.tileA->y}, {swap.tileB->x, swap.tileB->y});
        // Only a move level shows an accepted swap as exactly one less, such as 20 to 19; on a
        // time level the clock alters the same number.
        if (!timeLevel) {
            EXPECT_EQ(scene->gameBoard->currentLimit, before - 1);
        }
    }
}

TEST_F(TutorialManagerTest, TheExampleOfTheDesignersGuideRunsOnLevel1)
{
    // The first json block of docs/tutorial-format.md, played in place of level 1's own chain.
    std::ifstream file(std::filesystem::path(JELLOMIX_SOURCE_RESOURCES) / ".." / "docs" / "tutorial-format.md");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto start = text.find("```json\n");
    // This also catches a guide that could not be opened: the text is then empty and the marker is
    // not found.
    ASSERT_NE(start, std::string::npos);
    const auto end = text.find("```", start + 8);
    // The opening marker is 8 characters: three backticks, "json" and the newline. With start 100
    // and end 150 the example is the 42 characters from 108 to 149.
    const std::string example = text.substr(start + 8, end - start - 8);
    // Parsed on its own first, so a broken example fails here with its text printed instead of
    // later as an overlay that never opened.
    ASSERT_TRUE(Common::JsonSerializer{}.ReadTutorialChain("guide", example)) << example;
    Core::Resources::SetOverlay("Tutorials/1", example);
    StartTutorialScene(ShippedLevel(1));
    RunPastGoals();
    // Two presses pass steps 0 and 1, which leaves the swap, step 2, as the current one.
    PressButton("ContinueButton");
    PressButton("ContinueButton");
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_EQ(Overlay()->CurrentStep(), 2);
    Drag({2, 3}, {2, 4});
    Run(3.0);
    EXPECT_EQ(scene->gameBoard->gameState.CandyCount(Common::CandyColor::Red), 3);
    EXPECT_EQ(scene->gameBoard->gameState.CandyCount(Common::CandyColor::Green), 3) << "the cascade the guide promises";
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->CurrentStep(), 3);
    PressButton("ContinueButton");
    EXPECT_EQ(FrontPopup(), "");
    EXPECT_TRUE(Completed(1));
}

TEST_F(TutorialManagerTest, EveryShippedTextIsInTheTranslationTableWithItsEnglishFallback)
{
    auto& localization = Localization::LocalizationManager::Instance();
    for (int levelId : ShippedChainLevels()) {
        SCOPED_TRACE("Tutorials/" + std::to_string(levelId));
        const auto chain = Tutorial::LoadTutorialChain(levelId);
        ASSERT_TRUE(chain.has_value());
        for (const Common::TutorialStep& step : chain->steps) {
            // Only Tap steps are compared here; the other triggers are passed over.
            if (step.stepTrigger != TutorialStepTrigger::Tap) {
                continue;
            }
            // The fallback given is a marker, not bodyValue: with bodyValue itself, a key absent
            // from the table would compare equal and go unnoticed.
            EXPECT_EQ(localization.Localize(step.bodyKey, "<missing>"), step.bodyValue) << step.bodyKey;
        }
    }
}

} // namespace
} // namespace Cordelo::Game::Testing
