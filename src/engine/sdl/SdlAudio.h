#pragma once
// Sound through SDL2_mixer: a pool of effect channels and the one music channel. Clips load on
// first use from Sounds/<Name> and Music/<Name> (OGG or WAV) and stay loaded; a missing clip is
// ignored silently, a broken one is logged once and stays silent. Loading an effect decodes all of
// it, milliseconds that show as a stutter when its first use falls in a busy frame, so a caller
// with quiet frames to spare can load the effects ahead, one at a time (LoadNextEffect).
// Opening the sound card takes tens of milliseconds (far more on a machine that has none, while
// the system looks for one), so the desktop makes the device waiting (Waiting) and opens the card
// after its first frame (OpenNow): what the game asks for meanwhile is kept (the music, the mute
// switches) or opens the card on the spot (an effect), so no sound is lost.

#include "engine/Platform.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Core::Sdl {

class SdlAudio final : public AudioDevice {
public:
    /// Opens the sound card; null (logged) when there is none, and the game stays silent.
    static std::unique_ptr<SdlAudio> Open(int effectChannels = 16);
    /// A device that opens the sound card only at OpenNow or at the first effect played. Until
    /// then the music asked for and the mute switches are kept and take effect once it is open;
    /// with no card (logged when it is tried) the device stays silent.
    static std::unique_ptr<SdlAudio> Waiting(int effectChannels = 16);
    /// Opens the sound card if that was not tried yet; false when there is none.
    bool OpenNow();
    bool IsOpen() const { return state == State::Open; }
    ~SdlAudio() override;

    int PlayEffect(std::string_view name, bool loop) override;
    void StopEffect(int channel) override;
    void StopAllEffects() override;
    void PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void SetEffectsMuted(bool muted) override;
    void SetMusicMuted(bool muted) override;

    /// Loads the next effect of the Sounds folder not loaded yet; false once all are.
    bool LoadNextEffect();
    /// Looks again for the effects and the music that were missing (files have arrived since):
    /// the music asked for starts, and the effects are loaded ahead again.
    void ForgetMissingFiles();

private:
    enum class State { Waiting, Open, Failed };
    explicit SdlAudio(int channels) : effectChannels(channels) {}
    Mix_Chunk* Clip(std::string_view name);
    /// Loads and starts musicName (the music asked for last).
    void StartMusic();
    State state = State::Waiting;
    int effectChannels;
    std::map<std::string, Mix_Chunk*, std::less<>> clips; ///< null: missing or broken
    /// The effect names of the Sounds folder still to load ahead, listed at the first call.
    std::vector<std::string> effectsAhead;
    bool effectsListed = false;
    Mix_Music* music = nullptr;
    std::string musicName;
    bool musicLoops = false;
    bool effectsMuted = false;
    bool musicMuted = false;
};

} // namespace Cordelo::Core::Sdl
