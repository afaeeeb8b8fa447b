#include "engine/sdl/SdlAudio.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace Cordelo::Core::Sdl {

namespace {

/// Keeps what the sound libraries print to the error stream while they look for a sound card
/// (a machine without one makes the system's audio library print a screenful of errors); the
/// game says in one line of its own what came of it.
class QuietErrorStream {
public:
    QuietErrorStream()
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        if (saved >= 0 && sink >= 0) {
            dup2(sink, STDERR_FILENO);
        }
        if (sink >= 0) {
            close(sink);
        }
    }
    ~QuietErrorStream()
    {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int saved = -1;
};

} // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(int effectChannels)
{
    auto audio = Waiting(effectChannels);
    return audio->OpenNow() ? std::move(audio) : nullptr;
}

std::unique_ptr<SdlAudio> SdlAudio::Waiting(int effectChannels)
{
    return std::unique_ptr<SdlAudio>(new SdlAudio(effectChannels));
}

bool SdlAudio::OpenNow()
{
    if (state != State::Waiting) {
        return state == State::Open;
    }
    std::string fault;
    {
        QuietErrorStream quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fault = std::string("no sound system (") + SDL_GetError() + ")";
        } else {
            Mix_Init(MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                fault = std::string("no sound card answered (") + Mix_GetError() + ")";
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
    }
    if (!fault.empty()) {
        Log::Info("Audio: " + fault + "; the game is silent");
        state = State::Failed;
        return false;
    }
    state = State::Open;
    Mix_AllocateChannels(effectChannels);
    // What was asked for while the card was closed: the music starts now, muted if it was.
    if (!musicName.empty()) {
        StartMusic();
    }
    return true;
}

SdlAudio::~SdlAudio()
{
    if (state != State::Open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music) {
        Mix_FreeMusic(music);
    }
    for (auto& entry : clips) {
        if (entry.second) {
            Mix_FreeChunk(entry.second);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Clip(std::string_view name)
{
    // A clip is decoded for the card's format, so it waits for the card.
    if (!OpenNow()) {
        return nullptr;
    }
    if (auto found = clips.find(name); found != clips.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = nullptr;
    const std::string path = "Sounds/" + std::string(name);
    if (const auto file = Resources::Resolve(path)) {
        chunk = Mix_LoadWAV(file->string().c_str());
        if (!chunk) {
            Log::Warning("Audio: " + file->string() + ": " + Mix_GetError() + "; the effect stays silent");
        }
    }
    clips.emplace(std::string(name), chunk);
    return chunk;
}

bool SdlAudio::LoadNextEffect()
{
    if (!effectsListed) {
        effectsListed = true;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Sounds", error)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".ogg" || extension == ".wav") {
                effectsAhead.push_back(entry.path().stem().string());
            }
        }
        // Loaded from the back: the first in name order come first.
        std::sort(effectsAhead.rbegin(), effectsAhead.rend());
    }
    while (!effectsAhead.empty()) {
        const std::string name = std::move(effectsAhead.back());
        effectsAhead.pop_back();
        if (!clips.count(name)) {
            Clip(name);
            return !effectsAhead.empty();
        }
    }
    return false;
}

void SdlAudio::ForgetMissingFiles()
{
    for (auto clip = clips.begin(); clip != clips.end();) {
        clip = clip->second ? std::next(clip) : clips.erase(clip);
    }
    effectsListed = false;
    effectsAhead.clear();
    if (!music && !musicName.empty()) {
        const std::string name = musicName;
        PlayMusic(name, musicLoops);
    }
}

int SdlAudio::PlayEffect(std::string_view name, bool loop)
{
    if (effectsMuted) {
        return -1;
    }
    Mix_Chunk* chunk = Clip(name);
    if (!chunk) {
        return -1;
    }
    // All channels busy: the new effect is dropped rather than cutting one that plays.
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void SdlAudio::StopEffect(int channel)
{
    if (channel >= 0 && state == State::Open) {
        Mix_HaltChannel(channel);
    }
}

void SdlAudio::StopAllEffects()
{
    if (state == State::Open) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudio::PlayMusic(std::string_view name, bool loop)
{
    if (state != State::Open) {
        // Kept for the card; nothing plays without one.
        musicName = std::string(name);
        musicLoops = loop;
        return;
    }
    if (name == musicName && music && Mix_PlayingMusic()) {
        return; // the same track keeps playing instead of starting over
    }
    musicName = std::string(name);
    musicLoops = loop;
    StartMusic();
}

void SdlAudio::StartMusic()
{
    Mix_HaltMusic();
    if (music) {
        Mix_FreeMusic(music);
        music = nullptr;
    }
    const auto file = Resources::Resolve("Music/" + musicName);
    if (!file) {
        return;
    }
    music = Mix_LoadMUS(file->string().c_str());
    if (!music) {
        Log::Warning("Audio: " + file->string() + ": " + Mix_GetError() + "; no music plays");
        return;
    }
    Mix_VolumeMusic(musicMuted ? 0 : MIX_MAX_VOLUME);
    Mix_PlayMusic(music, musicLoops ? -1 : 1);
}

void SdlAudio::StopMusic()
{
    if (state == State::Open) {
        Mix_HaltMusic();
    }
    musicName.clear();
}

void SdlAudio::SetEffectsMuted(bool muted)
{
    effectsMuted = muted;
    if (muted && state == State::Open) {
        Mix_HaltChannel(-1);
    }
}

void SdlAudio::SetMusicMuted(bool muted)
{
    // Muting keeps the track running, so unmuting resumes where the music is now.
    musicMuted = muted;
    if (state == State::Open) {
        Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
    }
}

} // namespace Cordelo::Core::Sdl
