// The SDL2_mixer audio device on SDL's silent "dummy" driver: clips that exist play on a channel of
// the pool, missing ones are ignored without a word, muting stops effects and keeps music quiet.
// A device waiting for its sound card loses nothing asked of it before the card opens.

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Cordelo::Core;

namespace {

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = Sdl::SdlAudio::Open(4);
        if (!audio) {
            GTEST_SKIP() << "no audio driver at all on this machine";
        }
    }
    void TearDown() override { audio.reset(); }
    std::unique_ptr<Sdl::SdlAudio> audio;
};

/// The name of the first clip under Sounds/, or empty.
std::string AnyClip()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Sounds", error)) {
        if (entry.path().extension() == ".ogg" || entry.path().extension() == ".wav") {
            return entry.path().stem().string();
        }
    }
    return {};
}

TEST_F(SdlAudioTest, MissingClipsAreIgnoredSilently)
{
    ScopedLogCapture capture;
    EXPECT_EQ(audio->PlayEffect("NoSuchSound", false), -1);
    audio->PlayMusic("NoSuchMusic", true);
    audio->StopMusic();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(SdlAudioTest, ClipsPlayOnThePoolAndMutingSilencesThem)
{
    const std::string clip = AnyClip();
    if (clip.empty()) {
        GTEST_SKIP() << "no sound clips yet";
    }
    const int channel = audio->PlayEffect(clip, true);
    EXPECT_GE(channel, 0);
    const int second = audio->PlayEffect(clip, false);
    EXPECT_NE(second, channel);
    audio->StopEffect(channel);
    audio->SetEffectsMuted(true);
    EXPECT_EQ(audio->PlayEffect(clip, false), -1);
    audio->SetEffectsMuted(false);
    // More effects than channels: the extra ones are dropped, nothing breaks.
    for (int index = 0; index < 10; ++index) {
        audio->PlayEffect(clip, true);
    }
    audio->StopAllEffects();
    EXPECT_GE(audio->PlayEffect(clip, false), 0);
}

/// The name of the first track under Music/, or empty.
std::string AnyTrack()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Music", error)) {
        if (entry.path().extension() == ".ogg" || entry.path().extension() == ".wav") {
            return entry.path().stem().string();
        }
    }
    return {};
}

class WaitingSdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A card opened and closed again, so a device that fails to open below is a fault.
        if (!Sdl::SdlAudio::Open(4)) {
            GTEST_SKIP() << "no audio driver at all on this machine";
        }
        audio = Sdl::SdlAudio::Waiting(4);
    }
    void TearDown() override { audio.reset(); }
    std::unique_ptr<Sdl::SdlAudio> audio;
};

TEST_F(WaitingSdlAudioTest, MusicAskedForBeforeTheCardOpensStartsWhenItOpens)
{
    const std::string track = AnyTrack();
    if (track.empty()) {
        GTEST_SKIP() << "no music yet";
    }
    audio->PlayMusic(track, true);
    audio->SetMusicMuted(true);
    EXPECT_FALSE(audio->IsOpen());
    ASSERT_TRUE(audio->OpenNow());
    EXPECT_TRUE(Mix_PlayingMusic());
    // Muted before the card opened, muted after: the track runs at no volume.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(audio->OpenNow()) << "a second call keeps the open card";
}

TEST_F(WaitingSdlAudioTest, AnEffectBeforeTheCardOpensOpensItAndPlays)
{
    const std::string clip = AnyClip();
    if (clip.empty()) {
        GTEST_SKIP() << "no sound clips yet";
    }
    audio->StopAllEffects();
    audio->StopEffect(0);
    EXPECT_FALSE(audio->IsOpen()) << "stopping what does not play needs no card";
    EXPECT_GE(audio->PlayEffect(clip, false), 0);
    EXPECT_TRUE(audio->IsOpen());
}

TEST(WaitingSdlAudioWithoutCard, StaysSilentAndSaysSoOnce)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = Sdl::SdlAudio::Waiting(4);
    audio->PlayMusic("Anything", true);
    ScopedLogCapture capture;
    EXPECT_FALSE(audio->OpenNow());
    EXPECT_EQ(audio->PlayEffect("Anything", false), -1);
    EXPECT_FALSE(audio->OpenNow());
    audio->StopMusic();
    audio->SetEffectsMuted(true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("the game is silent"));
    audio.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
