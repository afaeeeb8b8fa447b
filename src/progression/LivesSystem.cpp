#include "progression/LivesSystem.h"

#include "data/GameConfiguration.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "presentation/LocalizationManager.h"
#include "progression/CoinsSystem.h"
#include "progression/NotificationManager.h"

#include <algorithm>
#include <cstdint>

namespace Cordelo::Game::Common {

namespace {

Core::PreferenceStore& Store() { return Core::PreferenceStore::Instance(); }

/// Whole seconds from `from` to `to`, the fraction dropped; negative when `to` is earlier.
std::int64_t WholeSecondsBetween(Core::DateTime from, Core::DateTime to)
{
    return (to.ticks - from.ticks) / Core::DateTime::TicksPerSecond;
}

/// How far the wall clock may run ahead of the frame-driven countdown before a tick trusts the
/// wall clock instead: a tick lands a frame after its second and the stored moment keeps whole
/// seconds, so one or two seconds apart is ordinary; more means the frames stalled (the device
/// slept with the game in front).
constexpr std::int64_t StallToleranceSeconds = 2;

} // namespace

LivesSystem::LivesSystem(const GameConfiguration& config, CoinsSystem& coins)
    : Node("LivesSystem"),
      maxLives(config.maxLives),
      timeToNextLife(config.timeToNextLife),
      livesRefillCost(config.livesRefillCost),
      usable(config.maxLives > 0 && config.timeToNextLife > 0),
      coinsSystem(coins)
{
    if (!usable) {
        Core::Log::Error("Lives: the configuration gives maxLives " + std::to_string(maxLives) + " and timeToNextLife " +
                         std::to_string(timeToNextLife) + "; lives stay as stored and never come back");
    }
}

void LivesSystem::Start()
{
    focused = Core::Platform::Window().HasFocus();
    SetUpdateEnabled(true);
    CheckLives();
}

std::int32_t LivesSystem::Lives() const
{
    const int stored = ReadLives(Store());
    if ((stored < 0 || (usable && stored > maxLives)) && stored != lastReportedLives) {
        lastReportedLives = stored;
        Core::Log::Warning("Preferences: num_lives holds " + std::to_string(stored) + ", outside 0.." +
                           std::to_string(maxLives) + (stored < 0 ? "; read as 0" : "; kept, and no life comes back"));
    }
    return std::max(stored, 0);
}

// ---- Catching up after an absence ---------------------------------------------------------

void LivesSystem::CheckLives()
{
    if (!usable) {
        return;
    }
    const std::int32_t lives = Lives();
    if (lives >= maxLives) {
        return;
    }
    const std::optional<Core::DateTime> next = ReadNextLifeTime(Store());
    const Core::DateTime now = Core::WallClock::Now();
    if (!next) {
        // Lives are short with no life on its way: without a countdown they would stay short for
        // ever. An unreadable moment was logged by the reader.
        if (!HasNextLifeTime(Store())) {
            Core::Log::Warning("Preferences: num_lives is " + std::to_string(lives) +
                               " and next_life_time is absent; a new countdown starts");
        }
        StartCountdown(timeToNextLife);
        return;
    }
    if (*next > now) {
        std::int64_t secondsLeft = WholeSecondsBetween(now, *next);
        if (secondsLeft > timeToNextLife) {
            // Written as at most one life's time ahead, so the clock was set back since. Waiting for
            // the stored moment would withhold lives; one full life's time is the fair wait.
            Core::Log::Warning("Lives: next_life_time lies " + std::to_string(secondsLeft) +
                               " s ahead, more than one life's time (the clock was set back); the countdown restarts");
            secondsLeft = timeToNextLife;
        }
        StartCountdown(std::int32_t(secondsLeft));
        return;
    }
    // The life due at `next`, plus one for every full life's time since.
    const std::int64_t elapsed = WholeSecondsBetween(*next, now);
    const std::int64_t reached = std::int64_t(lives) + elapsed / timeToNextLife + 1;
    StoreLives(std::int32_t(std::min<std::int64_t>(reached, maxLives)));
    if (reached >= maxLives) {
        if (runningCountdown) {
            StopCountdown();
        }
        return;
    }
    StartCountdown(std::int32_t(timeToNextLife - elapsed % timeToNextLife));
}

void LivesSystem::OnApplicationFocus(bool hasFocus)
{
    focused = hasFocus;
    CheckLives();
}

void LivesSystem::Update(float deltaTime)
{
    (void)deltaTime;
    const bool hasFocus = Core::Platform::Window().HasFocus();
    if (hasFocus != focused) {
        OnApplicationFocus(hasFocus);
    }
}

// ---- Gaining and losing -------------------------------------------------------------------

void LivesSystem::AddLife(std::int32_t amount)
{
    if (!usable) {
        return;
    }
    if (amount < 0) {
        Core::Log::Error("Lives: refused to add a negative amount (" + std::to_string(amount) + ")");
        return;
    }
    const std::int32_t lives = Lives();
    const std::int64_t reached = std::int64_t(lives) + amount;
    if (lives < maxLives) {
        StoreLives(std::int32_t(std::min<std::int64_t>(reached, maxLives)));
    }
    if (reached >= maxLives) {
        StopCountdown();
    } else if (!runningCountdown) {
        StartCountdown(timeToNextLife);
    } else {
        onCountdownUpdated.Raise(timeSpan, Lives());
    }
}

void LivesSystem::RemoveLife()
{
    if (!usable) {
        return;
    }
    const std::int32_t lives = std::max(Lives() - 1, 0);
    StoreLives(lives);
    if (lives >= maxLives) {
        return;
    }
    if (!runningCountdown) {
        StartCountdown(timeToNextLife);
    } else {
        onCountdownUpdated.Raise(timeSpan, lives);
    }
    const auto& localization = Localization::LocalizationManager::Instance();
    NotificationManager::instance->ScheduleNotification(
        localization.Localize("Notification.LivesTitle", "A full set of lives is now ready"),
        localization.Localize("Notification.LivesText", "Continue where you left off!"), FullLivesMoment(lives),
        NotificationManager::TAG_LIVES);
}

Core::DateTime LivesSystem::FullLivesMoment(std::int32_t lives) const
{
    // The running countdown brings the first missing life; every further one takes a full period.
    const std::int64_t seconds = std::int64_t(timeSpan) + std::int64_t(timeToNextLife) * (maxLives - lives - 1);
    return Core::WallClock::Now().AddSeconds(double(seconds));
}

bool LivesSystem::RefillLives()
{
    if (!usable || IsFull()) {
        return false;
    }
    if (!coinsSystem.CanAfford(livesRefillCost)) {
        return false;
    }
    coinsSystem.SpendCoins(livesRefillCost);
    StoreLives(maxLives);
    StopCountdown();
    return true;
}

void LivesSystem::RefillLivesForFree()
{
    if (!usable) {
        return;
    }
    if (!IsFull()) {
        StoreLives(maxLives);
    }
    StopCountdown();
}

void LivesSystem::StoreLives(std::int32_t lives) { WriteLives(Store(), lives); }

// ---- Countdown ----------------------------------------------------------------------------

void LivesSystem::SetTimeToNextLife(std::int32_t seconds)
{
    WriteNextLifeTime(Store(), Core::WallClock::Now().AddSeconds(double(seconds)));
}

void LivesSystem::StartCountdown(std::int32_t seconds)
{
    if (!usable) {
        return;
    }
    seconds = std::max(seconds, 0);
    SetTimeToNextLife(seconds);
    timeSpan = seconds;
    if (!runningCountdown) {
        runningCountdown = true;
        // Stopping the routine that is ticking now ends it at its next wait; the new one takes over.
        countdown.Stop();
        countdown = StartRoutine(RunCountdown());
    }
    onCountdownUpdated.Raise(timeSpan, Lives());
}

void LivesSystem::StopCountdown()
{
    runningCountdown = false;
    countdown.Stop();
    onCountdownFinished.Raise(Lives());
}

Core::Routine LivesSystem::RunCountdown()
{
    // Each wait starts when the last tick ran, so a countdown second is never shorter than a real one.
    while (runningCountdown) {
        co_await Core::WaitForSeconds(1.0);
        Tick();
    }
}

void LivesSystem::Tick()
{
    if (!runningCountdown) {
        return;
    }
    const std::int32_t secondsLeft = std::max(timeSpan - 1, 0);
    if (const std::optional<Core::DateTime> next = ReadNextLifeTime(Store())) {
        // Frames stop while the device sleeps with the game in front, the wall clock does not: the
        // stored moment then says more time has passed, and the catch-up credits it.
        if (WholeSecondsBetween(Core::WallClock::Now(), *next) < std::int64_t(secondsLeft) - StallToleranceSeconds) {
            CheckLives();
            return;
        }
    }
    timeSpan = secondsLeft;
    SetTimeToNextLife(timeSpan);
    onCountdownUpdated.Raise(timeSpan, Lives());
    if (timeSpan == 0) {
        // Stopped quietly: AddLife tells the listeners the outcome (full, or the next countdown),
        // so none of them is told "finished" while lives are still short.
        runningCountdown = false;
        countdown.Stop();
        AddLife(1);
    }
}

// ---- Listeners ----------------------------------------------------------------------------

LivesSystem::Subscription LivesSystem::Subscribe(UpdateCallback update, FinishCallback finish)
{
    Subscription subscription{onCountdownUpdated.Add(update), onCountdownFinished.Add(finish)};
    const std::int32_t lives = Lives();
    if (lives < maxLives) {
        if (update) {
            update(timeSpan, lives);
        }
    } else if (finish) {
        finish(lives);
    }
    return subscription;
}

void LivesSystem::Unsubscribe(Subscription subscription)
{
    onCountdownUpdated.Remove(subscription.update);
    onCountdownFinished.Remove(subscription.finish);
}

// ---- Time texts ---------------------------------------------------------------------------

std::string FormatTimeToNextLife(std::int32_t secondsLeft)
{
    secondsLeft = std::max(secondsLeft, 0);
    const int minutes = (secondsLeft / 60) % 60;
    const int seconds = secondsLeft % 60;
    return Localization::FormatComposite("{0:D2}:{1:D2}", {minutes, seconds});
}

std::string LivesFullText()
{
    return Localization::LocalizationManager::Instance().Localize("LivesShop.Full", "Full");
}

} // namespace Cordelo::Game::Common
