// The SDL2_mixer audio device on SDL's silent "dummy" driver: clips that exist play on a channel of
// the pool, missing ones are ignored without a word, muting stops effects and keeps music quiet.

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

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

} // namespace
