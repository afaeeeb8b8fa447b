#pragma once
// Every scene and popup class of the game, registered by name in one place, so the desktop and
// the browser entry points start the same game.

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Game {

/// Registers "HomeScene", "LevelScene" and "GameScene" with their popups and installs the run's
/// session services for level play; once at start-up.
void RegisterGameScenesAndPopups();

/// Creates the objects that live for the whole run under the loop's persistent root: the
/// application manager first, since it writes the first-start settings the sound manager reads,
/// then the sound manager and the music.
void StartRunServices(Core::GameLoop& loop);

/// The rewarded videos (trick clips) on or off for the run; off hides every video button.
void SetTrickClipsEnabled(bool enabled);

/// Reads one more rewarded-video clip file, for a quiet frame after the first: the clips are
/// not read at start, and read ahead they keep the first video from waiting on them. False when
/// there is nothing left to read (or no services yet).
bool ReadTrickClipAhead();

} // namespace Cordelo::Game
