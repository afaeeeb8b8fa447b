/*
 * Plays short effects on a pool of reusable players and one looped music track that outlives scene
 * changes. A requested name is looked up as a clip, the sound preference decides whether it plays,
 * and a player from the free stack carries it until its timer or a stop by name sends it back.
 * Both managers register themselves in a static pointer and have to be created before the
 * name-only helpers at the end can play anything.
 */
#include "presentation/SoundManager.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {

Routine ReturnAfter(SoundFx& player, double seconds)
{
    co_await WaitForSeconds(seconds);
    player.DisableSoundFx();
}

} // namespace

// ---- SoundFx ------------------------------------------------------------------------------

SoundFx::SoundFx(SoundManager& owner) : Node("SoundFx"), pool(owner) {}

void SoundFx::Play(const AudioClip& playedClip, bool loop)
{
    clip = playedClip;
    looping = loop;
    SetActive(true);
    channel = Platform::Audio().PlayEffect(playedClip.name, loop);
    if (!loop) {
        // Owned by the player: returning it early (StopSound) deactivates it and cancels this, so a
        // late return can never take back a player that was handed out again.
        StartRoutine(ReturnAfter(*this, playedClip.length));
    }
}

// Can run twice for one playback: the second call finds channel at -1, and ReturnToPool refuses
// the duplicate.
void SoundFx::DisableSoundFx()
{
    if (channel >= 0) {
        Platform::Audio().StopEffect(channel);
        channel = -1;
    }
    // Deactivating stops the player's routines too; stopped here as well so a pending return of an
    // earlier clip can never fire on this player once it plays again.
    StopAllRoutines();
    SetActive(false);
    pool.ReturnToPool(*this);
}

// ---- SoundManager -------------------------------------------------------------------------

SoundManager* SoundManager::instance = nullptr;

// An existing manager is returned as it is, so soundNames and poolSize of a later call have no
// effect. A new one only stores its clips in the constructor; no name can be found until Start has
// run.
SoundManager& SoundManager::Create(GameLoop& loop, const std::vector<std::string>& soundNames, std::size_t poolSize)
{
    if (instance) {
        return *instance;
    }
    std::vector<AudioClip> clips;
    for (const std::string& name : soundNames) {
        if (std::optional<AudioClip> clip = AudioClipLibrary::Instance().Load(name)) {
            clips.push_back(*clip);
        }
    }
    auto& manager = loop.PersistentRoot().CreateChild<SoundManager>(std::move(clips), poolSize);
    manager.Start();
    return manager;
}

SoundManager::SoundManager(std::vector<AudioClip> startSounds, std::size_t poolSize)
    : Node("SoundManager"), sounds(std::move(startSounds))
{
    if (!instance) {
        instance = this;
    } else {
        Log::Warning("SoundManager: a second sound manager was made; it removes itself");
        Destroy();
    }
    // The nodes belong to the manager as children; both lists hold weak references to them.
    // players keeps all of them for StopSound and the total, freePlayers just the idle ones, so
    // with a poolSize of 8 both start at 8.
    for (std::size_t index = 0; index < poolSize; ++index) {
        auto& player = CreateChild<SoundFx>(*this);
        player.SetActive(false);
        players.emplace_back(&player);
        freePlayers.emplace_back(&player);
    }
}

SoundManager::~SoundManager()
{
    if (instance == this) {
        instance = nullptr;
    }
}

std::vector<std::string> SoundManager::ListSoundNames()
{
    return Resources::ListNames("Sounds", {".ogg", ".wav"});
}

void SoundManager::Start()
{
    AddSounds(sounds);
    if (!IsMusicEnabled()) {
        Platform::Audio().SetMusicMuted(true);
    }
}

void SoundManager::AddSounds(const std::vector<AudioClip>& clips)
{
    for (const AudioClip& clip : clips) {
        if (!nameToSound.emplace(clip.name, clip).second) {
            Log::Warning("SoundManager: the sound \"" + clip.name + "\" is already known; the second one is ignored");
        }
    }
}

// The map is keyed by the name inside the loaded clip, not by the requested string. Names that
// fail to load are dropped before the overload above sees them.
void SoundManager::AddSounds(const std::vector<std::string>& names)
{
    std::vector<AudioClip> clips;
    for (const std::string& name : names) {
        if (std::optional<AudioClip> clip = AudioClipLibrary::Instance().Load(name)) {
            clips.push_back(*clip);
        }
    }
    AddSounds(clips);
}

// Matches by name alone. A player already sounding holds its own copy and goes on, but StopSound
// needs the name in the map, so end a looping sound before removing it.
void SoundManager::RemoveSounds(const std::vector<AudioClip>& clips)
{
    for (const AudioClip& clip : clips) {
        auto found = nameToSound.find(clip.name);
        if (found != nameToSound.end()) {
            nameToSound.erase(found);
        }
    }
}

void SoundManager::RemoveSounds(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        auto found = nameToSound.find(name);
        if (found != nameToSound.end()) {
            nameToSound.erase(found);
        }
    }
}

// The pointer leads into the map and is valid until that name is removed; adding other names does
// not move it.
const AudioClip* SoundManager::FindSound(std::string_view name) const
{
    auto found = nameToSound.find(name);
    return found == nameToSound.end() ? nullptr : &found->second;
}

void SoundManager::PlaySound(std::string_view name, bool loop)
{
    if (const AudioClip* clip = FindSound(name)) {
        // A copy: the player keeps its clip even if the scene removes the name while it plays.
        const AudioClip playing = *clip;
        PlaySound(playing, loop);
    }
}

void SoundManager::PlaySound(const AudioClip& clip, bool loop)
{
    if (!IsSoundEnabled()) {
        return;
    }
    TakePlayer().Play(clip, loop);
}

void SoundManager::StopSound(std::string_view name)
{
    const AudioClip* clip = FindSound(name);
    if (!clip) {
        return;
    }
    const AudioClip stopped = *clip;
    for (const WeakRef<SoundFx>& reference : players) {
        SoundFx* player = reference.Get();
        // A returned player still remembers its last clip, hence the active check. One that never
        // played has an empty Clip(), which equals no clip.
        if (player && player->IsActiveSelf() && player->Clip() == stopped) {
            player->DisableSoundFx();
        }
    }
}

// Affects later requests only: PlaySound reads the stored value, and effects already sounding play
// on.
void SoundManager::SetSoundEnabled(bool enabled)
{
    Game::Common::WriteSoundEnabled(PreferenceStore::Instance(), enabled);
}

void SoundManager::SetMusicEnabled(bool enabled)
{
    Game::Common::WriteMusicEnabled(PreferenceStore::Instance(), enabled);
    Platform::Audio().SetMusicMuted(!enabled);
}

void SoundManager::ToggleSound()
{
    SetSoundEnabled(!IsSoundEnabled());
}

void SoundManager::ToggleMusic()
{
    SetMusicEnabled(!IsMusicEnabled());
}

bool SoundManager::IsSoundEnabled()
{
    return Game::Common::ReadSoundEnabled(PreferenceStore::Instance());
}

bool SoundManager::IsMusicEnabled()
{
    return Game::Common::ReadMusicEnabled(PreferenceStore::Instance());
}

// Without the search, two returns would list one player twice, and two sounds could then share it,
// the second overwriting the channel of the first.
void SoundManager::ReturnToPool(SoundFx& player)
{
    const bool alreadyFree = std::any_of(freePlayers.begin(), freePlayers.end(),
                                         [&](const WeakRef<SoundFx>& free) { return free.Refers(&player); });
    if (!alreadyFree) {
        freePlayers.emplace_back(&player);
    }
}

SoundFx& SoundManager::TakePlayer()
{
    while (!freePlayers.empty()) {
        SoundFx* player = freePlayers.back().Get();
        freePlayers.pop_back();
        if (player) {
            return *player;
        }
    }
    // Every player busy: the pool grows by one rather than dropping the sound.
    auto& player = CreateChild<SoundFx>(*this);
    player.SetActive(false);
    // Not put on freePlayers, since it is handed out at once; DisableSoundFx adds it there later.
    // With 8 players busy, a ninth sound raises the total to 9, where it stays.
    players.emplace_back(&player);
    return player;
}

// ---- BackgroundMusic ----------------------------------------------------------------------

BackgroundMusic* BackgroundMusic::instance = nullptr;

BackgroundMusic& BackgroundMusic::Create(GameLoop& loop)
{
    if (instance) {
        return *instance;
    }
    auto& music = loop.PersistentRoot().CreateChild<BackgroundMusic>();
    music.Start();
    return music;
}

BackgroundMusic::BackgroundMusic()
    : Node("BackgroundMusic"), musicConnections{{"HomeScene", "Home"}, {"LevelScene", "Map"}, {"GameScene", "Game"}}
{
    if (!instance) {
        instance = this;
    } else {
        Destroy();
    }
}

BackgroundMusic::~BackgroundMusic()
{
    if (instance == this) {
        instance = nullptr;
    }
}

void BackgroundMusic::Start()
{
    if (!SoundManager::IsMusicEnabled()) {
        Platform::Audio().SetMusicMuted(true);
    }
}

// Maps the name first, so "GameScene" becomes "Game" and is looked for as "Music/Game", while an
// unlisted name is used unchanged. The music switch is not consulted: with music off the device is
// muted, and the track is still requested and remembered.
void BackgroundMusic::Play(std::string_view name)
{
    auto connection = musicConnections.find(name);
    const std::string file = connection == musicConnections.end() ? std::string(name) : connection->second;
    // The same music on the next scene plays on without a restart.
    if (current == file) {
        return;
    }
    if (!Resources::Exists("Music/" + file)) {
        Log::Warning("Music: no music at \"Music/" + file + "\"; the current music goes on");
        return;
    }
    // Set only after the file is known to exist, so a bad name leaves current matching what still
    // plays.
    current = file;
    Platform::Audio().PlayMusic(file, true);
}

void BackgroundMusic::Stop()
{
    // Without this, playing the same music after a stop would return early and stay silent.
    current.clear();
    Platform::Audio().StopMusic();
}

// ---- PlaySound / PlayMusic ----------------------------------------------------------------

void PlaySound::Play(std::string_view name)
{
    // No manager means silence without a log entry, unlike PlayMusic::Play, which warns.
    if (SoundManager::instance) {
        SoundManager::instance->PlaySound(name, false);
    }
}

void PlaySound::PlayLooped(std::string_view name)
{
    if (SoundManager::instance) {
        SoundManager::instance->PlaySound(name, true);
    }
}

void PlaySound::Stop(std::string_view name)
{
    if (SoundManager::instance) {
        SoundManager::instance->StopSound(name);
    }
}

void PlayMusic::Play(std::string_view name)
{
    if (BackgroundMusic::instance) {
        BackgroundMusic::instance->Play(name);
    } else {
        Log::Warning("Music: no background music object to play \"" + std::string(name) + "\"");
    }
}

} // namespace Cordelo::Core
