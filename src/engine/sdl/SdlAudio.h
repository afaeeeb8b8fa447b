#pragma once
// Sound through SDL2_mixer: a pool of effect channels and the one music channel. Clips load on
// first use from Sounds/<Name> and Music/<Name> (OGG or WAV) and stay loaded; a missing clip is
// ignored silently, a broken one is logged once and stays silent.

#include "engine/Platform.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

namespace Cordelo::Core::Sdl {

class SdlAudio final : public AudioDevice {
public:
    /// Opens the sound card; null (logged) when there is none, and the game stays silent.
    static std::unique_ptr<SdlAudio> Open(int effectChannels = 16);
    ~SdlAudio() override;

    int PlayEffect(std::string_view name, bool loop) override;
    void StopEffect(int channel) override;
    void StopAllEffects() override;
    void PlayMusic(std::string_view name, bool loop) override;
    void StopMusic() override;
    void SetEffectsMuted(bool muted) override;
    void SetMusicMuted(bool muted) override;

private:
    SdlAudio() = default;
    Mix_Chunk* Clip(std::string_view name);
    std::map<std::string, Mix_Chunk*, std::less<>> clips; ///< null: missing or broken
    Mix_Music* music = nullptr;
    std::string musicName;
    bool effectsMuted = false;
    bool musicMuted = false;
};

} // namespace Cordelo::Core::Sdl
