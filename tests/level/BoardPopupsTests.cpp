// The board's two popups opened the way the board opens them, by path through the game scene:
// the reshuffle notice with its dots and its closing, and the award banner that closes itself
// while the board waits for it.

#include "LevelPlayFixture.h"

#include "level/popups/BoardPopups.h"

namespace Cordelo::Game::Testing {
namespace {

using Popups::RegenLevelPopup;
using Popups::SpecialCandiesAwardPopup;

class BoardPopupTest : public LevelPlayTest {
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        Popups::RegisterBoardPopups();
    }

    /// Opens the popup as the board does and runs frames until it is on the stack; the moment it
    /// started is `opened`.
    template <class T>
    T* OpenAsTheBoardDoes(std::string_view path)
    {
        scene->OpenPopup(path);
        for (int frame = 0; frame < 30 && !scene->IsPopupOpen(); ++frame) {
            loop->Step(loop->frameStep);
        }
        opened = loop->Time();
        return Front<T>();
    }

    /// Runs on to `seconds` after the popup started.
    void RunUntil(double seconds) { loop->AdvanceBy(opened + seconds - loop->Time()); }

    double opened = 0.0;
};

struct DotsCase {
    double at;
    const char* text;
};

TEST_F(BoardPopupTest, RegenLevelPopupCyclesOneDotTwoDotsTwoDotsAndClosesAfterThreeSeconds)
{
    StartPlaying(MakeLevel(LimitType::Moves, 20, {}));
    RegenLevelPopup* popup = OpenAsTheBoardDoes<RegenLevelPopup>("Popups/RegenLevelPopup");
    ASSERT_NE(popup, nullptr) << "front: " << FrontPopup();
    ASSERT_NE(popup->text, nullptr);
    const DotsCase cases[] = {
        {0.1, "Regenerating level."},  {0.5, "Regenerating level.."}, {0.9, "Regenerating level.."},
        {1.3, "Regenerating level."},  {1.7, "Regenerating level.."}, {2.1, "Regenerating level.."},
        {2.5, "Regenerating level."},  {2.9, "Regenerating level.."},
    };
    for (const DotsCase& entry : cases) {
        RunUntil(entry.at);
        EXPECT_EQ(popup->text->text, entry.text) << "at " << entry.at << " s";
        EXPECT_FALSE(popup->IsClosing()) << "at " << entry.at << " s";
    }
    RunUntil(3.05);
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_FALSE(scene->IsPopupOpen()) << "the board's input comes back with the popup gone";
}

TEST_F(BoardPopupTest, SpecialCandiesAwardPopupClosesItselfAfterOneAndAHalfSeconds)
{
    StartPlaying(MakeLevel(LimitType::Moves, 20, {}));
    SpecialCandiesAwardPopup* popup = OpenAsTheBoardDoes<SpecialCandiesAwardPopup>("Popups/SpecialCandiesAwardPopup");
    ASSERT_NE(popup, nullptr) << "front: " << FrontPopup();
    RunUntil(1.45);
    EXPECT_FALSE(popup->IsClosing());
    RunUntil(1.55);
    EXPECT_TRUE(popup->IsClosing());
}

TEST_F(BoardPopupTest, AWinWithMovesLeftShowsTheAwardBannerBeforeTheWinPopup)
{
    Common::Level level = MakeLevel(LimitType::Moves, 5, {});
    level.awardSpecialCandies = true;
    StartPlaying(std::move(level));
    scene->CheckEndGame();
    // The board waits 0.75 s before it announces the award.
    Run(0.6);
    EXPECT_FALSE(scene->IsPopupOpen());
    Run(0.3);
    EXPECT_NE(Front<SpecialCandiesAwardPopup>(), nullptr) << "front: " << FrontPopup();
    // The candies go off, the cascades settle and the win popup follows.
    Run(60.0);
    EXPECT_EQ(FrontPopup(), "Popups/WinPopup");
}

} // namespace
} // namespace Cordelo::Game::Testing
