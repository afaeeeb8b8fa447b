#pragma once
// What level play asks of the run around it: which level to play, the lives and coins a level
// spends, the configuration's share texts and the analytics and advertising services. The run
// (src/progression) installs its own; without one a level still plays on its own (a scene opened
// directly, a test), on the stored lives and coins with no service behind the calls.
//
//   LevelSession& session = LevelSession::Current();
//   if (session.SpendCoins(cost)) { /* hand out what was bought */ }

#include <cstdint>
#include <functional>
#include <string>

namespace Cordelo::Game::Common {

/// The session services of one run. Every member has the standalone behaviour described; the
/// run's implementation overrides them.
class LevelSession {
public:
    virtual ~LevelSession() = default;

    /// The session in use: the installed one, else the standalone one. Never null.
    static LevelSession& Current();
    /// Installs a session (not owned; it must outlive its use); null goes back to the standalone one.
    static void Install(LevelSession* session);

    /// A level scene starts: the run's lasting objects are made when this scene is the first of
    /// the run, so any scene can be. Standalone: nothing to make.
    virtual void StartRun();

    /// The level the player chose to play. Standalone: the first level.
    virtual std::int32_t SelectedLevel() const;
    /// The player chose this level (the start popup). Standalone: forgotten.
    virtual void SelectLevel(std::int32_t level);
    /// Whether the level just won unlocked the next one, for the map to show. Standalone: forgotten.
    virtual void SetUnlockedNextLevel(bool unlocked);

    /// The lives the player has now. Standalone: the stored count.
    virtual std::int32_t Lives() const;
    /// One life is spent (a level left or lost). Standalone: the stored count goes down, never
    /// below 0, and is saved.
    virtual void TakeLife();
    /// The popup that sells lives, opened when a replay finds none left.
    virtual std::string BuyLivesPopupPath() const;

    /// The coins the player has now. Standalone: the stored balance (a negative one read as 0).
    virtual std::int32_t Coins() const;
    /// Takes `price` coins when the balance covers it: true when taken. A purchase is handed
    /// out only after this said true, so it never half-happens.
    virtual bool SpendCoins(std::int32_t price);

    /// The game's short name and its download link, for a shared score. Standalone: empty.
    virtual std::string ShareTitle() const;
    virtual std::string ShareLink() const;

    /// Analytics of the level's progress. Standalone: nothing is sent.
    virtual void ReportLevelStart(std::int32_t id);
    virtual void ReportLevelComplete(std::int32_t id, std::int32_t score);
    virtual void ReportLevelFail(std::int32_t id, std::int32_t score);

    /// Whether a rewarded video can be shown now. Standalone: never.
    virtual bool IsVideoAdReady() const;
    /// Shows a rewarded video; `onCompleted` runs only when it was watched to the end.
    virtual void ShowVideoAd(std::function<void()> onCompleted);
};

} // namespace Cordelo::Game::Common
