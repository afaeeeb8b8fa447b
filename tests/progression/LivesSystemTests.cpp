/*
 * Pins down how lives are lost, credited, counted down, announced and stored. A typical case
 * writes a life count and the moment of the next life to the store, then calls Lives(), which
 * settles elapsed time as it starts. From there the test drives the system with frames, through
 * Play() or the loop, and with jumps of the wall clock. Many results are read both from the system
 * and from the store, because the two have to agree. Table-driven tests of the system replace the
 * game loop before writing the store, so that a case starts from its own data.
 */
#include "ProgressionTestSupport.h"

#include "engine/Log.h"

#include <optional>
#include <string>
#include <vector>

using namespace Cordelo;
using namespace Cordelo::Game::Common;
using Cordelo::Testing::ProgressionTest;

namespace {

/// What the listeners of the lives system were told, in order: "update 1199 4", "finish 5".
class LivesRecorder {
public:
    // Subscribing calls a listener back at once, so told must already exist when Subscribe runs.
    // It does, because members are constructed before the constructor body; moving the call into
    // the initializer of subscription would write to told before its construction.
    explicit LivesRecorder(LivesSystem& lives) : system(lives)
    {
        // Both callbacks hold this, so a recorder has to stay where it was built and must not be
        // copied while subscribed.
        subscription = lives.Subscribe(
            [this](std::int32_t seconds, std::int32_t count) {
                told.push_back("update " + std::to_string(seconds) + " " + std::to_string(count));
            },
            [this](std::int32_t count) { told.push_back("finish " + std::to_string(count)); });
    }
    // The system has to outlive the recorder, since the reference is used here. Table-driven tests
    // meet this by letting the recorder die at the end of an iteration, before the next case
    // replaces the loop.
    ~LivesRecorder() { system.Unsubscribe(subscription); }
    LivesSystem& system;
    LivesSystem::Subscription subscription;
    std::vector<std::string> told;
};

using LivesSystemTest = ProgressionTest;

// ---- Countdown ----------------------------------------------------------------------------

TEST_F(LivesSystemTest, LosingALifeStartsTheCountdownAndTheLifeComesBackAfterOneLifesTime)
{
    Lives().RemoveLife();
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_TRUE(Lives().RunningCountdown());
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife);
    EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), TimeToNextLife);

    // Stopping one second short shows that the life arrives with the last tick and not earlier.
    Play(TimeToNextLife - 1);
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(Lives().TimeSpan(), 1);
    EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), 1.0); // rewritten at every tick

    Play(1);
    EXPECT_EQ(Lives().Lives(), 5);
    EXPECT_FALSE(Lives().RunningCountdown());
    Play(5 * TimeToNextLife);
    EXPECT_EQ(Lives().Lives(), 5);
}

TEST_F(LivesSystemTest, TicksFollowTheFrameClockAndDropTheExcessOfEachSecond)
{
    Lives().RemoveLife();
    // A frame clock of 0.7 s steps: a tick needs two frames (1.4 s), so ten ticks take fourteen.
    for (int frame = 0; frame < 20; ++frame) {
        loop->Step(0.7);
    }
    // Carrying the excess over would give fourteen ticks for the same 14 s and leave 1186 instead
    // of 1190.
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife - 10);
}

TEST_F(LivesSystemTest, CountdownEndGivesOneLifeAndGoesOnOnlyWhileLivesAreShort)
{
    struct Case {
        int livesBefore;
        int livesAfter;
        bool runningAfter;
        std::vector<std::string> lastTold;
    };
    // The tick that reaches zero is announced with the old count, and the credited life follows as
    // a second message. Three lives give "update 0 3" and then "update 1200 4", while the fifth
    // life is reported as "finish 5" instead of another update.
    const std::vector<Case> cases = {
        {4, 5, false, {"update 0 4", "finish 5"}},
        {3, 4, true, {"update 0 3", "update 1200 4"}},
        {0, 1, true, {"update 0 0", "update 1200 1"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.livesBefore);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(test.livesBefore, 10.0);
        LivesRecorder recorder(Lives());
        Play(10);

        EXPECT_EQ(Lives().Lives(), test.livesAfter);
        EXPECT_EQ(Lives().RunningCountdown(), test.runningAfter);
        // The range below begins two entries before the end, which is undefined for a shorter
        // vector, so the test has to stop here rather than go on.
        ASSERT_GE(recorder.told.size(), 2u);
        // Nobody is told "finished" while lives are still short.
        EXPECT_EQ(std::vector<std::string>(recorder.told.end() - 2, recorder.told.end()), test.lastTold);
        if (test.runningAfter) {
            EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), TimeToNextLife);
        }
    }
}

TEST_F(LivesSystemTest, NewSubscriberIsBroughtUpToDateAtOnce)
{
    {
        LivesRecorder full(Lives());
        EXPECT_EQ(full.told, (std::vector<std::string>{"finish 5"}));
    }
    Lives().RemoveLife();
    Play(3);
    LivesRecorder shortOfLives(Lives());
    // Three ticks have passed, so the first message carries the 1197 s still left and not the 1200
    // s the countdown began with.
    EXPECT_EQ(shortOfLives.told, (std::vector<std::string>{"update 1197 4"}));
}

TEST_F(LivesSystemTest, UnsubscribedListenersAreToldNothingMore)
{
    Lives().RemoveLife();
    std::vector<std::string> told;
    {
        LivesRecorder recorder(Lives());
        Play(1);
        // The copy is taken while the recorder still exists. Its first entry comes from
        // subscribing, its second from the one tick played.
        told = recorder.told;
    }
    EXPECT_EQ(Lives().onCountdownUpdated.Count(), 0u);
    EXPECT_EQ(Lives().onCountdownFinished.Count(), 0u);
    EXPECT_EQ(told, (std::vector<std::string>{"update 1200 4", "update 1199 4"}));
}

// ---- Catching up after an absence ---------------------------------------------------------

TEST_F(LivesSystemTest, CatchUpAtStartCreditsTheLivesThatCameBackWhileClosed)
{
    struct Case {
        const char* name;
        int storedLives;
        std::optional<double> nextLifeIn; // seconds from now; empty: the key is absent
        int expectedLives;
        std::optional<int> expectedCountdown; // empty: no countdown runs
    };
    // A life lost just before closing leaves its moment one life's time (1200 s) after the
    // departure, so an absence of A seconds stores the moment 1200 - A seconds from now.
    const std::vector<Case> cases = {
        {"gone 900 s, less than one life's time", 2, 300.0, 2, 300},
        {"gone 900.4 s: the fraction of a second is dropped", 2, 299.6, 2, 299},
        {"gone exactly one life's time", 2, 0.0, 3, 1200},
        {"gone exactly two lives' time", 2, -1200.0, 4, 1200},
        {"gone 2.5 lives' worth", 2, -1800.0, 4, 600},
        {"gone 3.5 lives' worth fills the lives", 2, -3000.0, 5, std::nullopt},
        {"gone more than a full refill", 0, -1.0e6, 5, std::nullopt},
        {"gone ten years", 0, -3.2e8, 5, std::nullopt},
        {"full lives and an old moment", 5, -5000.0, 5, std::nullopt},
        {"clock set back a day: one life's time, no more", 2, 86400.0, 2, 1200},
        {"short lives and no moment: a fresh countdown", 3, std::nullopt, 3, 1200},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loop = std::make_unique<Core::GameLoop>();
        Store().SetInt("num_lives", test.storedLives);
        // A moment left by the case before would otherwise be read where this case wants the key
        // absent.
        Store().DeleteKey("next_life_time");
        // This tests presence, not value: a moment 0.0 s from now is still written.
        if (test.nextLifeIn) {
            WriteNextLifeTime(Store(), start.AddSeconds(*test.nextLifeIn));
        }

        // Starting the system does the catching up, with no frame run. An overdue moment credits
        // one life plus one for each further 1200 s: at -1800 s that is 1 + 1 lives, and the 600 s
        // into the next period leave 600 s to wait. At -3000 s it is 1 + 2, which takes two lives
        // to five and ends the countdown.
        LivesSystem& lives = Lives();

        EXPECT_EQ(lives.Lives(), test.expectedLives);
        EXPECT_EQ(Store().GetInt("num_lives"), test.expectedLives);
        EXPECT_EQ(lives.RunningCountdown(), test.expectedCountdown.has_value());
        if (test.expectedCountdown) {
            EXPECT_EQ(lives.TimeSpan(), *test.expectedCountdown);
            // The stored moment has to match the whole-second countdown, so a moment 299.6 s away
            // is written back as 299 s.
            EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), *test.expectedCountdown);
        }
    }
}

TEST_F(LivesSystemTest, BadStoredLivesDataIsLoggedAndNothingIsTaken)
{
    struct Case {
        const char* name;
        int storedLives;
        const char* storedMoment; // null: absent
        int expectedLives;
        bool countdown;
        const char* logged;
    };
    // Bad data does not cost the player lives. With an unreadable moment the two lives stay and a
    // full countdown starts, seven lives stay seven with no countdown, and a negative count
    // becomes 0.
    const std::vector<Case> cases = {
        {"unparseable moment", 2, "next Tuesday", 2, true, "next_life_time"},
        {"lives above the maximum are kept", 7, nullptr, 7, false, "num_lives holds 7"},
        {"negative lives read as none", -3, nullptr, 0, true, "num_lives holds -3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loop = std::make_unique<Core::GameLoop>();
        Store().SetInt("num_lives", test.storedLives);
        Store().DeleteKey("next_life_time");
        if (test.storedMoment) {
            Store().SetString("next_life_time", test.storedMoment);
        }
        // The capture has to exist before Lives() is called, because the stored data is read and
        // reported while the system starts.
        Core::ScopedLogCapture log;

        LivesSystem& lives = Lives();

        EXPECT_EQ(lives.Lives(), test.expectedLives);
        EXPECT_EQ(lives.RunningCountdown(), test.countdown);
        EXPECT_TRUE(log.Contains(test.logged));
        if (test.countdown) {
            EXPECT_EQ(lives.TimeSpan(), TimeToNextLife);
            EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), TimeToNextLife);
        }
    }
}

TEST_F(LivesSystemTest, RegainingFocusCreditsTheTimeSpentAway)
{
    StoreLives(2, TimeToNextLife);
    LivesRecorder recorder(Lives());
    // A dynamic_cast to a reference throws std::bad_cast if the platform window is of another
    // type, so the test fails here instead of using a null pointer.
    auto& window = dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window());

    window.SetFocus(false);
    // A frame of 0.0 s adds nothing to the frame clock, so the time credited below comes from the
    // wall clock.
    loop->Step(0.0);
    Core::WallClock::Advance(3000.0); // away, no frames
    window.SetFocus(true);
    loop->Step(0.0);

    // Of the 3000 s away, 2400 s bring back two lives and the other 600 s count towards the next,
    // which leaves 600 s.
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(Lives().TimeSpan(), 600);
    EXPECT_EQ(recorder.told.back(), "update 600 4");

    window.SetFocus(false);
    loop->Step(0.0);
    Core::WallClock::Advance(1000.0);
    window.SetFocus(true);
    loop->Step(0.0);
    // With 600 s left and 1000 s gone the fifth life is back, and the surplus 400 s earn nothing
    // because the lives are full.
    EXPECT_EQ(Lives().Lives(), 5);
    EXPECT_FALSE(Lives().RunningCountdown());
    EXPECT_EQ(recorder.told.back(), "finish 5");
}

TEST_F(LivesSystemTest, FramesThatStalledWhileTheWallClockRanAreCaughtUpAtTheNextTick)
{
    StoreLives(2, TimeToNextLife);
    // The system has to be running before the clock jumps. Created afterwards, it would credit the
    // 3000 s at its start and the tick would go untested.
    Lives();
    Core::WallClock::Advance(3000.0); // the device slept with the game in front
    loop->AdvanceBy(1.0);
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(Lives().TimeSpan(), 600);
}

TEST_F(LivesSystemTest, ClockSetBackWhileRunningNeitherGivesNorWithholdsLives)
{
    StoreLives(2, TimeToNextLife);
    Lives();
    Play(100);
    // By the wall clock the next life is now more than a day away. The 100 s played before and the
    // 1100 s played after still add up to one life's time, so the life must arrive.
    Core::WallClock::Advance(-86400.0);
    Play(TimeToNextLife - 100);
    EXPECT_EQ(Lives().Lives(), 3);
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife);
    EXPECT_DOUBLE_EQ(StoredSecondsToNextLife(), TimeToNextLife);
}

// ---- Gaining and losing -------------------------------------------------------------------

TEST_F(LivesSystemTest, AddAndRemoveStayWithinTheBounds)
{
    struct Case {
        const char* name;
        int storedLives;
        int add;     // AddLife(add) when >= 0 ...
        int removes; // ... then RemoveLife this often
        int expectedLives;
        bool countdown;
    };
    // The maximum limits what AddLife gives, not what is already held: 4 + 3 stops at 5, yet a
    // stored 7 stays 7 and drops to 6 on a loss, with no countdown until the lives are short.
    const std::vector<Case> cases = {
        {"remove at 0 stays 0", 0, -1, 1, 0, true},
        {"remove at full", 5, -1, 1, 4, true},
        {"add one to four fills", 4, 1, 0, 5, false},
        {"add three to four stops at the maximum", 4, 3, 0, 5, false},
        {"add one to two keeps counting", 2, 1, 0, 3, true},
        {"add nothing to two", 2, 0, 0, 2, true},
        {"add to lives above the maximum keeps them", 7, 1, 0, 7, false},
        {"remove from lives above the maximum", 7, -1, 1, 6, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(test.storedLives, 500.0);
        LivesSystem& lives = Lives();
        // Adding 0 is a real call that must change nothing; -1 skips the call.
        if (test.add >= 0) {
            lives.AddLife(test.add);
        }
        for (int remove = 0; remove < test.removes; ++remove) {
            lives.RemoveLife();
        }
        EXPECT_EQ(Store().GetInt("num_lives"), test.expectedLives);
        EXPECT_EQ(lives.RunningCountdown(), test.countdown);
    }
}

TEST_F(LivesSystemTest, AddingLivesLeavesARunningCountdownAlone)
{
    StoreLives(1, 500.0);
    // Three lives are still short of five, so the wait goes on from 500 s; a restart at 1200 s
    // would make the player wait longer.
    Lives().AddLife(2);
    EXPECT_EQ(Lives().Lives(), 3);
    EXPECT_EQ(Lives().TimeSpan(), 500);
}

TEST_F(LivesSystemTest, NegativeAmountOfLivesIsRefused)
{
    StoreLives(3, 500.0);
    Core::ScopedLogCapture log;
    // Taken as a plain sum this would leave one life, so the amount has to be rejected before it
    // reaches the count.
    Lives().AddLife(-2);
    EXPECT_EQ(Lives().Lives(), 3);
    EXPECT_TRUE(log.Contains("negative"));
}

TEST_F(LivesSystemTest, LosingLivesSchedulesTheNotificationForWhenTheyAreFullAgain)
{
    Lives().RemoveLife();
    Lives().RemoveLife();
    Play(300);
    // This loss comes 300 s into the countdown, with 900 s left and three lives missing: 900 + 2 *
    // 1200 = 3300 s from now, which is 3600 s after the start.
    Lives().RemoveLife();

    ASSERT_EQ(notifications.scheduled.size(), 3u);
    // Full again after the running countdown plus a whole life's time for every further life.
    EXPECT_DOUBLE_EQ(notifications.scheduled[0].deliveryTime.SecondsSince(start), 1200.0);
    EXPECT_DOUBLE_EQ(notifications.scheduled[1].deliveryTime.SecondsSince(start), 2400.0);
    EXPECT_DOUBLE_EQ(notifications.scheduled[2].deliveryTime.SecondsSince(start), 3600.0);
    EXPECT_EQ(notifications.scheduled[0].tag, "LIVES_REFRESHED");
    EXPECT_EQ(notifications.scheduled[0].title, "A full set of lives is now ready");
    EXPECT_EQ(notifications.scheduled[0].text, "Continue where you left off!");

    // Playing on to second 3600 checks the last delivery time against the countdown itself.
    Play(3600 - 300);
    EXPECT_EQ(Lives().Lives(), 5);
}

// ---- Refills ------------------------------------------------------------------------------

TEST_F(LivesSystemTest, RefillsFillTheLivesOnlyWhenTheyCanBePaidAndAreShort)
{
    struct Case {
        const char* name;
        int lives;
        int coins;
        bool free;
        bool refilled;
        int livesAfter;
        int coinsAfter;
    };
    // The price is 120 coins, so 300 leaves 180, exactly 120 is enough and 119 is not. A refill at
    // full lives is refused without a charge.
    const std::vector<Case> cases = {
        {"paid", 2, 300, false, true, 5, 180},
        {"paid with the exact price", 0, 120, false, true, 5, 0},
        {"too few coins", 2, 119, false, false, 2, 119},
        {"already full", 5, 300, false, false, 5, 300},
        {"free", 2, 10, true, true, 5, 10},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        loop = std::make_unique<Core::GameLoop>();
        StoreLives(test.lives, 500.0);
        Store().SetInt("num_coins", test.coins);
        LivesSystem& lives = Lives();
        LivesRecorder recorder(lives);
        // Drops the message sent on subscribing, so that the check below sees what the refill
        // itself announced.
        recorder.told.clear();

        // The free refill's outcome is not read as a result, so true stands for it and the life
        // count does the checking.
        bool refilled = true;
        if (test.free) {
            lives.RefillLivesForFree();
        } else {
            refilled = lives.RefillLives();
        }

        EXPECT_EQ(refilled, test.refilled);
        EXPECT_EQ(lives.Lives(), test.livesAfter);
        EXPECT_EQ(Store().GetInt("num_coins"), test.coinsAfter);
        EXPECT_EQ(lives.RunningCountdown(), test.livesAfter < MaxLives);
        // One refill gives one message, however many lives it adds.
        if (test.refilled) {
            EXPECT_EQ(recorder.told, (std::vector<std::string>{"finish 5"}));
        }
    }
}

// ---- Time texts ---------------------------------------------------------------------------

TEST(LivesTimeText, ShowsMinutesAndSecondsOfTheTimeLeftAndFullInThePlayersLanguage)
{
    // Whole hours are dropped: 3907 s is one hour, five minutes and seven seconds and shows as
    // "05:07". Negative time shows as zero.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {1200, "20:00"}, {3907, "05:07"}, {-4, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(FormatTimeToNextLife(seconds), text) << seconds;
    }
    auto& localization = Localization::LocalizationManager::Instance();
    localization.Reset();
    EXPECT_EQ(LivesFullText(), "Full"); // no table: the English fallback
    localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages(),
                            Localization::SystemLanguage::German);
    EXPECT_EQ(LivesFullText(), "Voll");
    // The manager is a shared instance, so the German table must not stay behind for tests that
    // run later.
    localization.Reset();
}

} // namespace
