// The local notification scheduler: what is pending lives in the store with its moment, arrives
// when it falls due while the game runs, is dropped when found due at the next start, and the
// switch in the settings turns the three kinds off at once; the browser asks its permission only
// when the player turns notifications on.

#include "ProgressionTestSupport.h"

#include "data/PreferenceKeys.h"
#include "engine/NotificationDevice.h"
#include "progression/LocalNotifications.h"

namespace Cordelo::Testing {
namespace {

using Game::Common::LocalNotifications;
using Game::Common::NotificationManager;
using Game::Common::PendingNotification;

/// A device that wants to be asked first, as a page does.
class AskingDevice final : public Core::NotificationDevice {
public:
    bool IsAvailable() const override { return permission == Core::NotificationPermission::Granted; }
    bool Show(std::string_view tag, std::string_view, std::string_view) override
    {
        shown.emplace_back(tag);
        return true;
    }
    void Withdraw(std::string_view) override {}
    void RequestPermission() override { ++requests; }
    Core::NotificationPermission Permission() const override { return permission; }
    Core::NotificationPermission permission = Core::NotificationPermission::NotAsked;
    int requests = 0;
    std::vector<std::string> shown;
};

class LocalNotificationsTest : public ProgressionTest {
protected:
    Core::RecordingNotificationDevice& Device()
    {
        return dynamic_cast<Core::RecordingNotificationDevice&>(Core::NotificationDevice::Instance());
    }
    /// A run of the game: the scheduler under a fresh loop, started by its first frame.
    LocalNotifications& StartRun()
    {
        loop = std::make_unique<Core::GameLoop>();
        LocalNotifications& scheduler = LocalNotifications::Create(*loop);
        loop->Step(loop->frameStep);
        return scheduler;
    }
    std::optional<PendingNotification> Pending(std::string_view tag)
    {
        return Game::Common::ReadPendingNotification(Store(), tag);
    }
};

TEST_F(LocalNotificationsTest, EveryStartDropsWhatFellDueAndReschedulesTheWelcome)
{
    Game::Common::WritePendingNotification(Store(), {std::string(NotificationManager::TAG_LIVES), "Lives", "Play", start.AddSeconds(-60)});
    Game::Common::WritePendingNotification(Store(), {std::string(NotificationManager::TAG_WHEEL), "Wheel", "Spin", start.AddSeconds(3600)});
    LocalNotifications& scheduler = StartRun();
    EXPECT_TRUE(scheduler.IsInitialized());
    EXPECT_FALSE(Pending(NotificationManager::TAG_LIVES)) << "found due at the start: dropped";
    EXPECT_TRUE(Device().shown.empty()) << "and not shown late";
    ASSERT_TRUE(Pending(NotificationManager::TAG_WHEEL));
    auto welcome = Pending(NotificationManager::TAG_WELCOME);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->deliveryTime, start.AddSeconds(LocalNotifications::WelcomeDelay));
    EXPECT_EQ(welcome->title, "We haven't heard from you in a while");

    // The next start, a day later, moves the welcome back two days from then.
    loop.reset();
    Core::WallClock::Advance(86400.0);
    StartRun();
    welcome = Pending(NotificationManager::TAG_WELCOME);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->deliveryTime, start.AddSeconds(86400.0 + LocalNotifications::WelcomeDelay));
    EXPECT_FALSE(Pending(NotificationManager::TAG_WHEEL)) << "the wheel fell due in the closed day";
}

TEST_F(LocalNotificationsTest, ALostLifeIsAnnouncedWhenTheLivesAreFullAgain)
{
    StartRun();
    Manager();
    Lives().RemoveLife();
    const auto lives = Pending(NotificationManager::TAG_LIVES);
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->deliveryTime, start.AddSeconds(TimeToNextLife));
    EXPECT_EQ(lives->title, "A full set of lives is now ready");
    Play(TimeToNextLife - 2);
    EXPECT_TRUE(Device().shown.empty()) << "not before its moment";
    Play(3);
    ASSERT_EQ(Device().shown.size(), 1u);
    EXPECT_EQ(Device().shown[0].tag, NotificationManager::TAG_LIVES);
    EXPECT_EQ(Device().shown[0].text, "Continue where you left off!");
    EXPECT_FALSE(Pending(NotificationManager::TAG_LIVES)) << "shown once, then forgotten";
}

TEST_F(LocalNotificationsTest, TurningThemOffCancelsAllThreeAndOnSchedulesNothing)
{
    LocalNotifications& scheduler = StartRun();
    scheduler.ScheduleNotification("Lives", "Play", start.AddSeconds(600), NotificationManager::TAG_LIVES);
    scheduler.ScheduleNotification("Wheel", "Spin", start.AddSeconds(900), NotificationManager::TAG_WHEEL);
    ASSERT_EQ(Game::Common::ReadPendingNotifications(Store()).size(), 3u);
    Device().withdrawn.clear();
    NotificationManager::SetNotificationEnabled(false);
    EXPECT_TRUE(Game::Common::ReadPendingNotifications(Store()).empty());
    EXPECT_EQ(Device().withdrawn, (std::vector<std::string>{"LIVES_REFRESHED", "WHEEL_AVAILABLE", "WELCOME_BACK"}));
    // Off: nothing is scheduled or shown.
    scheduler.ScheduleNotification("Lives", "Play", start.AddSeconds(600), NotificationManager::TAG_LIVES);
    scheduler.SendNotification("Now", "Now", NotificationManager::TAG_WHEEL);
    EXPECT_TRUE(Game::Common::ReadPendingNotifications(Store()).empty());
    EXPECT_TRUE(Device().shown.empty());
    // On again: still nothing until the next trigger.
    NotificationManager::SetNotificationEnabled(true);
    EXPECT_TRUE(Game::Common::ReadPendingNotifications(Store()).empty());
    Play(1000);
    EXPECT_TRUE(Device().shown.empty());
    scheduler.SendNotification("Now", "Now", NotificationManager::TAG_WHEEL);
    EXPECT_EQ(Device().shown.size(), 1u);
}

TEST_F(LocalNotificationsTest, APageAsksOnlyWhenThePlayerTurnsThemOn)
{
    auto asking = std::make_unique<AskingDevice>();
    AskingDevice& device = *asking;
    Core::NotificationDevice::Install(std::move(asking));
    StartRun();
    EXPECT_EQ(device.requests, 0) << "never asked at the start";
    EXPECT_FALSE(NotificationManager::AreNotificationsEnabled()) << "not allowed yet: the switch reads off";
    EXPECT_TRUE(Game::Common::ReadPendingNotifications(Store()).empty()) << "nothing kept that could not be shown";
    NotificationManager::SetNotificationEnabled(true);
    EXPECT_EQ(device.requests, 1);
    device.permission = Core::NotificationPermission::Granted;
    EXPECT_TRUE(NotificationManager::AreNotificationsEnabled());
    NotificationManager::SetNotificationEnabled(true);
    EXPECT_EQ(device.requests, 1) << "an answered page is not asked again";
}

} // namespace
} // namespace Cordelo::Testing
