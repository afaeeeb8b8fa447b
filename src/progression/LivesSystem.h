#pragma once
// Lives ("num_lives"): a lost or abandoned level costs one, and they come back one at a time, every
// `timeToNextLife` seconds, up to `maxLives` - also while the game is closed.
//
// The moment the next life arrives is kept in "next_life_time" and rewritten at every change, so
// the next start can tell how many lives came back meanwhile (CheckLives). While the game runs a
// one-second routine counts the time left down.

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/WallClock.h"
#include "presentation/NodeRef.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Cordelo::Game::Common {

struct GameConfiguration;
class CoinsSystem;

class LivesSystem final : public Core::Node, public Core::Trackable {
public:
    using UpdateCallback = std::function<void(std::int32_t secondsLeft, std::int32_t lives)>;
    using FinishCallback = std::function<void(std::int32_t lives)>;

    /// Names the two listeners one view added; pass it back to Unsubscribe.
    struct Subscription {
        Core::ListenerId update = 0;
        Core::ListenerId finish = 0;
    };

    /// Takes the lives numbers from `config` (copied); refills are paid from `coins`, which must
    /// outlive this system. Numbers that cannot work (no lives, no time per life) are logged and
    /// leave the system inert: it then never writes lives.
    LivesSystem(const GameConfiguration& config, CoinsSystem& coins);

    /// Catches up with the time the game was closed, and starts watching the application focus.
    void Start();

    /// The stored lives; a negative stored value is logged and read as 0. Lives above the maximum
    /// (the maximum was lowered) are logged and kept: nothing the player has is taken away.
    std::int32_t Lives() const;
    std::int32_t MaxLives() const { return maxLives; }
    std::int32_t TimeToNextLife() const { return timeToNextLife; }
    std::int32_t LivesRefillCost() const { return livesRefillCost; }
    bool IsFull() const { return Lives() >= maxLives; }

    /// Whole seconds until the next life while the countdown runs.
    std::int32_t TimeSpan() const { return timeSpan; }
    bool RunningCountdown() const { return runningCountdown; }

    /// Credits the lives that came back since the stored moment of the next life, and starts the
    /// countdown for the next one. Runs at start and whenever the application gains or loses focus.
    /// A moment more than one life's time ahead (the clock was set back) restarts a full countdown;
    /// a missing or unreadable moment while lives are short starts one too.
    void CheckLives();
    /// Adds lives up to the maximum; a negative amount is a caller's fault (logged, ignored).
    void AddLife(std::int32_t amount = 1);
    /// Takes one life (never below 0), starts the countdown if none runs and schedules the
    /// "lives are full again" notification for the moment they will be.
    void RemoveLife();
    /// Buys a full set of lives for `livesRefillCost` coins. Only when the lives are short and the
    /// balance covers the cost; otherwise changes nothing and returns false.
    bool RefillLives();
    /// Fills the lives without payment (a watched rewarded video).
    void RefillLivesForFree();

    /// Stores now + `seconds` as the next life's moment and runs the countdown from there.
    void StartCountdown(std::int32_t seconds);
    void StopCountdown();
    /// Stores now + `seconds` in "next_life_time".
    void SetTimeToNextLife(std::int32_t seconds);

    /// Adds both listeners and brings the new subscriber up to date at once: the time left while
    /// lives are short, else the finished state.
    Subscription Subscribe(UpdateCallback update, FinishCallback finish);
    void Unsubscribe(Subscription subscription);

    /// The application gained or lost focus: time may have passed unseen.
    void OnApplicationFocus(bool focused);

    /// Told (seconds left, lives) at each tick, when a countdown starts and when lives change
    /// while it runs.
    Core::Event<std::int32_t, std::int32_t> onCountdownUpdated;
    /// Told (lives) when the countdown stops.
    Core::Event<std::int32_t> onCountdownFinished;

    void Update(float deltaTime) override;

private:
    Core::Routine RunCountdown();
    void Tick();
    void StoreLives(std::int32_t lives);
    /// The moment the lives will be full again, with `lives` now and the countdown running.
    Core::DateTime FullLivesMoment(std::int32_t lives) const;

    std::int32_t maxLives = 0;
    std::int32_t timeToNextLife = 0;
    std::int32_t livesRefillCost = 0;
    bool usable = false;
    CoinsSystem& coinsSystem;

    std::int32_t timeSpan = 0;
    bool runningCountdown = false;
    Core::RoutineHandle countdown;
    bool focused = true;
    mutable std::int32_t lastReportedLives = 0; // a bad stored value is logged once, not every tick
};

/// The time left as the lives views show it: "{0:D2}:{1:D2}" filled with the minutes and the
/// seconds components (whole hours are not shown: 1 h 5 min 7 s reads "05:07").
std::string FormatTimeToNextLife(std::int32_t secondsLeft);
/// The text shown instead of the time when the lives are full ("Full", localized).
std::string LivesFullText();

} // namespace Cordelo::Game::Common
