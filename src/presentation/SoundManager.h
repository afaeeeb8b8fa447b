#pragma once
// Sound: effects asked for by name and played on pooled players, music on its own channel, and the
// two switches (preference keys "sound_enabled" and "music_enabled", 1 = on).
//
//   SoundManager::Create(loop, {"CandyMatch", "Swipe", "PopupOpen"});
//   SoundManager::instance->PlaySound("PopupOpen");
//   BackgroundMusic::Create(loop);
//   PlayMusic::Play("GameScene");

#include "engine/Node.h"
#include "presentation/AudioClip.h"
#include "presentation/NodeRef.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class GameLoop;
class SoundManager;

/// One pooled sound player. Active while it plays; back in the pool when inactive.
class SoundFx final : public Node, public Trackable {
public:
    explicit SoundFx(SoundManager& owner);
    /// Plays `clip` on the audio device; a clip that does not loop hands the player back to the pool
    /// after exactly the clip's length.
    void Play(const AudioClip& clip, bool loop);
    /// Stops the output, deactivates the player and returns it to its pool (once, however often called).
    void DisableSoundFx();

    const std::optional<AudioClip>& Clip() const { return clip; }
    bool IsLooping() const { return looping; }
    /// The audio device's channel while playing, else -1.
    int AudioSource() const { return channel; }

private:
    SoundManager& pool;
    std::optional<AudioClip> clip;
    bool looping = false;
    int channel = -1;
};

/// The one sound manager of the run (static `instance`); lives under the persistent root.
class SoundManager final : public Node, public Trackable {
public:
    /// Creates the manager under the loop's persistent root with the clips of these names (missing
    /// clips are logged and skipped), fills the map and applies the music switch. A second call while
    /// one exists makes nothing and returns the existing one.
    static SoundManager& Create(GameLoop& loop, const std::vector<std::string>& soundNames, std::size_t poolSize = 8);
    static SoundManager* instance;
    /// The names of every clip in the resources' "Sounds" folder (.ogg and .wav), sorted.
    static std::vector<std::string> ListSoundNames();

    SoundManager(std::vector<AudioClip> startSounds, std::size_t poolSize);
    ~SoundManager() override;

    /// Fills the name map from the start clips and mutes music when "music_enabled" (absent = 0) is 0.
    void Start();

    /// Adds clips under their names; a name already present is logged and ignored.
    void AddSounds(const std::vector<AudioClip>& clips);
    /// Loads clips by name from "Sounds/" and adds them.
    void AddSounds(const std::vector<std::string>& names);
    void RemoveSounds(const std::vector<AudioClip>& clips);
    void RemoveSounds(const std::vector<std::string>& names);
    /// The clip known under a name, if any.
    const AudioClip* FindSound(std::string_view name) const;

    /// Plays the clip of that name; unknown names are ignored silently.
    void PlaySound(std::string_view name, bool loop = false);
    /// Plays a clip when "sound_enabled" is 1; with sound off, no player is taken from the pool.
    void PlaySound(const AudioClip& clip, bool loop = false);
    /// Returns every playing player of that clip to the pool at once (how looping sounds end).
    void StopSound(std::string_view name);

    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);
    void ToggleSound();
    void ToggleMusic();
    static bool IsSoundEnabled();
    static bool IsMusicEnabled();

    // ---- Pool ----------------------------------------------------------------------------
    /// Players waiting in the pool.
    std::size_t FreePlayers() const { return freePlayers.size(); }
    /// Every player the pool owns, playing or not.
    std::size_t TotalPlayers() const { return players.size(); }
    /// Puts a player back on the free stack unless it is already there.
    void ReturnToPool(SoundFx& player);

private:
    SoundFx& TakePlayer();

    std::vector<AudioClip> sounds;
    std::map<std::string, AudioClip, std::less<>> nameToSound;
    std::vector<WeakRef<SoundFx>> players;
    std::vector<WeakRef<SoundFx>> freePlayers; // the pool's stack; the top is the back
};

/// The music output of the run (static `instance`); lives under the persistent root.
class BackgroundMusic final : public Node, public Trackable {
public:
    /// Creates it under the persistent root and mutes the music when "music_enabled" is 0; a second
    /// call returns the existing one.
    static BackgroundMusic& Create(GameLoop& loop);
    static BackgroundMusic* instance;

    BackgroundMusic();
    ~BackgroundMusic() override;
    void Start();
    /// Plays the music connection of that name looped, replacing what plays; the same music again
    /// keeps it going. A name without a connection is taken as the file's name under "Music/".
    void Play(std::string_view name);
    void Stop();
    /// The file name (under "Music/") of what plays, or empty.
    const std::string& Current() const { return current; }

    /// Connection name to music file: "HomeScene" to "Home", "LevelScene" to "Map", "GameScene" to "Game".
    std::map<std::string, std::string, std::less<>> musicConnections;

private:
    std::string current;
};

/// Lets buttons and animations trigger effects by name.
struct PlaySound {
    static void Play(std::string_view name);
    static void PlayLooped(std::string_view name);
    static void Stop(std::string_view name);
};

/// Lets scenes start their music by name ("HomeScene", "LevelScene", "GameScene").
struct PlayMusic {
    static void Play(std::string_view name);
};

} // namespace Cordelo::Core
