/*
 * Builds tiny Ogg Vorbis and wave files byte by byte, checks the lengths read from them, then
 * plays such clips through the sound manager on virtual time. The first tests hand the bytes
 * straight to the length readers; the later ones install them as resource overlays, so a clip's
 * length is a number chosen here and the moment its player returns to the pool can be computed.
 * The clip library is shared by the whole process, which is why it is cleared before clips are
 * loaded.
 */
#include "presentation/SoundManager.h"

#include "PresentationTestSupport.h"
#include "engine/Log.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace Cordelo::Core;
using Cordelo::Testing::PresentationTest;

namespace {

// Appends `value` low byte first in `size` bytes: 44100 (0xAC44) in four bytes becomes 44 AC 00
// 00.
void PutLittle(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size)
{
    for (int index = 0; index < size; ++index) {
        // Shifting a 64-bit value by 64 bits or more is undefined, so bytes from the ninth on are
        // plain zeros; the 12-byte bit rate field relies on this.
        bytes.push_back(index < 8 ? std::uint8_t(value >> (8 * index)) : 0);
    }
}

void PutTag(std::vector<std::uint8_t>& bytes, const std::string& tag)
{
    bytes.insert(bytes.end(), tag.begin(), tag.end());
}

/// An Ogg page holding one packet.
void PutOggPage(std::vector<std::uint8_t>& bytes, std::uint64_t granule, const std::vector<std::uint8_t>& packet)
{
    PutTag(bytes, "OggS");
    bytes.push_back(0); // version
    bytes.push_back(0); // header type
    // The granule position of a Vorbis page counts the samples up to its end; divided by the
    // sample rate it gives the length.
    PutLittle(bytes, granule, 8);
    PutLittle(bytes, 0x1234, 4); // serial
    PutLittle(bytes, 0, 4);      // sequence
    PutLittle(bytes, 0, 4);      // checksum (not checked)
    bytes.push_back(1);
    // One segment holds the whole packet, so its size must stay below 255: in Ogg a segment of 255
    // says that the packet goes on. The packets built here have 30, 40 and 25 bytes.
    bytes.push_back(std::uint8_t(packet.size()));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
}

/// A minimal Vorbis stream: the identification header, then a last page at `samples`.
std::vector<std::uint8_t> MakeOgg(std::uint32_t sampleRate, std::uint64_t samples)
{
    std::vector<std::uint8_t> identification{0x01};
    PutTag(identification, "vorbis");
    PutLittle(identification, 0, 4); // version
    identification.push_back(1);     // channels
    PutLittle(identification, sampleRate, 4);
    PutLittle(identification, 0, 12); // bit rates
    identification.push_back(0xB8);   // block sizes
    identification.push_back(1);      // framing
    std::vector<std::uint8_t> bytes;
    PutOggPage(bytes, 0, identification);
    // A page half way through: a reader that stopped at the first audio page would report half the
    // length.
    PutOggPage(bytes, samples / 2, std::vector<std::uint8_t>(40, 0x55));
    PutOggPage(bytes, samples, std::vector<std::uint8_t>(25, 0xAA));
    return bytes;
}

// A 16-bit stereo file lasting dataSize / byteRate seconds: 44100 bytes at 176400 bytes a second
// make 0.25 s. Four bytes make one sample frame, hence the sample rate of byteRate / 4.
std::vector<std::uint8_t> MakeWave(std::uint32_t byteRate, std::uint32_t dataSize, bool extraChunk)
{
    std::vector<std::uint8_t> bytes;
    PutTag(bytes, "RIFF");
    PutLittle(bytes, 0, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLittle(bytes, 16, 4);
    PutLittle(bytes, 1, 2);        // PCM
    PutLittle(bytes, 2, 2);        // channels
    PutLittle(bytes, byteRate / 4, 4);
    PutLittle(bytes, byteRate, 4);
    PutLittle(bytes, 4, 2);
    PutLittle(bytes, 16, 2);
    if (extraChunk) {
        PutTag(bytes, "LIST");
        // The size leaves out the padding byte, as RIFF demands. A reader has to skip 4 bytes
        // here, not 3, or it looks for "data" one byte too early.
        PutLittle(bytes, 3, 4);
        PutTag(bytes, "abc");
        bytes.push_back(0); // padding to an even size
    }
    PutTag(bytes, "data");
    PutLittle(bytes, dataSize, 4);
    bytes.insert(bytes.end(), dataSize, 0);
    return bytes;
}

std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    // Copying by range keeps the zero bytes of the headers; a string built from a char pointer
    // would end at the first one.
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// ---- Clip lengths -------------------------------------------------------------------------

TEST(AudioClipLength, ReadsOggVorbisAndWaveFiles)
{
    EXPECT_DOUBLE_EQ(*ReadOggVorbisLength(MakeOgg(44100, 88200)), 2.0);
    EXPECT_DOUBLE_EQ(*ReadOggVorbisLength(MakeOgg(48000, 12000)), 0.25);
    EXPECT_DOUBLE_EQ(*ReadWaveLength(MakeWave(176400, 44100, false)), 0.25);
    EXPECT_DOUBLE_EQ(*ReadWaveLength(MakeWave(176400, 88200, true)), 0.5) << "other chunks are skipped";
}

TEST(AudioClipLength, RefusesWhatIsNotAReadableClip)
{
    std::vector<std::uint8_t> noVorbis = MakeOgg(44100, 100);
    // The page header fills bytes 0 to 27, so this is the packet's first byte.
    noVorbis[28] = 'X'; // spoils "vorbis"
    // All bits set is -1 as a signed granule, which in Ogg means that no packet ends on the page,
    // so the last page gives no length.
    std::vector<std::uint8_t> cut = MakeOgg(44100, ~std::uint64_t(0));
    std::vector<std::uint8_t> empty;
    std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    for (const auto* bytes : {&empty, &text, &noVorbis, &cut}) {
        EXPECT_FALSE(ReadOggVorbisLength(*bytes));
    }
    EXPECT_FALSE(ReadOggVorbisLength(MakeOgg(0, 100))) << "no sample rate";
    EXPECT_FALSE(ReadWaveLength(MakeWave(0, 100, false))) << "no byte rate";
    std::vector<std::uint8_t> noData = MakeWave(176400, 0, false);
    // Without samples the file ends in the 8-byte header of the data chunk; cutting that off
    // leaves a format chunk and no data chunk.
    noData.resize(noData.size() - 8);
    EXPECT_FALSE(ReadWaveLength(noData));
    EXPECT_FALSE(ReadWaveLength(text));
}

TEST(AudioClipLength, ReadsTheShippedClips)
{
    AudioClipLibrary::Instance().Clear();
    // The music loops keep their exact sample count, so their length is known to the sample.
    const std::optional<AudioClip> music = AudioClipLibrary::Instance().Load("Game", "Music");
    ASSERT_TRUE(music);
    EXPECT_NEAR(music->length, 45.0, 1e-3);
    const std::vector<std::string> names = SoundManager::ListSoundNames();
    // An empty list would let the loop below pass without checking a clip.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::optional<AudioClip> clip = AudioClipLibrary::Instance().Load(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->length, 0.0);
        EXPECT_LT(clip->length, 2.0);
    }
}

TEST(AudioClipLength, AMissingOrBrokenClipIsLoggedOnceAndCached)
{
    AudioClipLibrary::Instance().Clear();
    Resources::SetOverlay("Sounds/Garbage", "not a sound at all");
    ScopedLogCapture log;
    EXPECT_FALSE(AudioClipLibrary::Instance().Load("NoSuchClip"));
    EXPECT_FALSE(AudioClipLibrary::Instance().Load("Garbage"));
    EXPECT_TRUE(log.Contains("Sounds: no clip at \"Sounds/NoSuchClip\""));
    EXPECT_TRUE(log.Contains("\"Sounds/Garbage\" is neither"));
    // Both failures are logged by now, so silence on the next load shows that the failure itself
    // was cached.
    log.Clear();
    EXPECT_FALSE(AudioClipLibrary::Instance().Load("NoSuchClip"));
    EXPECT_TRUE(log.Lines().empty()) << "read once per name";
    Resources::ClearOverlays();
    // Drops the cached failures too, so that they do not answer for these names in a later test.
    AudioClipLibrary::Instance().Clear();
}

// ---- The sound manager --------------------------------------------------------------------

namespace {

// Gives each test a manager with two pooled players and three clips of known length. The base
// class goes first because the manager needs its loop, and the overlays are in place before the
// manager is given their names.
class SoundManagerTest : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        AudioClipLibrary::Instance().Clear();
        Resources::SetOverlay("Sounds/Short", AsText(MakeOgg(44100, 22050)));  // 0.5 s
        Resources::SetOverlay("Sounds/Long", AsText(MakeOgg(44100, 88200)));   // 2 s
        Resources::SetOverlay("Sounds/Loop", AsText(MakeWave(176400, 176400, false))); // 1 s
        PreferenceStore::Instance().SetInt("sound_enabled", 1);
        PreferenceStore::Instance().SetInt("music_enabled", 1);
        manager = &SoundManager::Create(*loop, {"Short", "Long", "Loop"}, 2);
    }
    void TearDown() override
    {
        // The loop goes first, and the manager with it; the library is then emptied so that the
        // made-up clips do not reach other tests.
        PresentationTest::TearDown();
        AudioClipLibrary::Instance().Clear();
    }
    // Not owned: the manager hangs in the loop's node tree, so this pointer is dead once the loop
    // is reset.
    SoundManager* manager = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, AOneShotReturnsItsPlayerAfterExactlyTheClipsLength)
{
    manager->PlaySound("Short");
    ASSERT_EQ(Audio().Log().size(), 1u);
    EXPECT_EQ(Audio().Log()[0].name, "Short");
    EXPECT_FALSE(Audio().Log()[0].loop);
    EXPECT_EQ(manager->FreePlayers(), 1u);
    // Stops a microsecond short of the 0.5 s clip. The player must still be out here and back
    // after the next microsecond, so its return cannot be rounded to a frame.
    loop->AdvanceBy(0.5 - 1e-6);
    EXPECT_EQ(manager->FreePlayers(), 1u);
    loop->AdvanceBy(1e-6);
    EXPECT_EQ(manager->FreePlayers(), 2u);
}

TEST_F(SoundManagerTest, AnEarlyStopNeverLetsTheOldReturnTakeBackTheReusedPlayer)
{
    // The return planned for 0.5 s must die with the stop at 0.1 s. The long clip then runs from
    // 0.1 to 2.1 s: at 0.7 s a stale return would already have freed its player, and at 2.2 s its
    // own return is due.
    manager->PlaySound("Short");
    loop->AdvanceBy(0.1);
    manager->StopSound("Short");
    EXPECT_EQ(manager->FreePlayers(), 2u);
    manager->PlaySound("Long"); // takes the same player again
    loop->AdvanceBy(0.6);
    EXPECT_EQ(manager->FreePlayers(), 1u) << "the long clip is still playing";
    loop->AdvanceBy(1.5);
    EXPECT_EQ(manager->FreePlayers(), 2u);
}

TEST_F(SoundManagerTest, SoundOffPlaysNothingButDoesNotStopALoop)
{
    manager->PlaySound("Loop", true);
    manager->SetSoundEnabled(false);
    EXPECT_EQ(PreferenceStore::Instance().GetInt("sound_enabled"), 0);
    manager->PlaySound("Short");
    EXPECT_EQ(manager->FreePlayers(), 1u) << "no player taken with sound off";
    // Five times the length of the 1 s clip, so a loop is not returned by the timer that ends a
    // one-shot.
    loop->AdvanceBy(5.0);
    EXPECT_EQ(Audio().LoopingEffects(), (std::vector<std::string>{"Loop"}));
    manager->StopSound("Loop");
    EXPECT_TRUE(Audio().LoopingEffects().empty());
    EXPECT_EQ(manager->FreePlayers(), 2u);
    manager->ToggleSound();
    EXPECT_TRUE(SoundManager::IsSoundEnabled());
}

TEST_F(SoundManagerTest, ReturningAPlayerTwiceLeavesOneEntry)
{
    manager->PlaySound("Loop", true);
    auto* player = dynamic_cast<SoundFx*>(manager->Children().front().get());
    ASSERT_NE(player, nullptr);
    // Either child may be the one that was taken. With exactly two players, the last is the active
    // one if the first is not.
    SoundFx* playing = player->IsActiveSelf() ? player : dynamic_cast<SoundFx*>(manager->Children().back().get());
    playing->DisableSoundFx();
    // Were the second call to add the player again, the free count would be 3 and one player could
    // be handed out twice.
    playing->DisableSoundFx();
    EXPECT_EQ(manager->FreePlayers(), 2u);
    EXPECT_EQ(manager->TotalPlayers(), 2u);
}

TEST_F(SoundManagerTest, ABusyPoolGrowsRatherThanDroppingTheSound)
{
    manager->PlaySound("Long");
    manager->PlaySound("Long");
    // Both players are busy, so this call adds a third, which stays in the pool afterwards: 3 are
    // free once the 2 s clips end.
    manager->PlaySound("Long");
    EXPECT_EQ(manager->TotalPlayers(), 3u);
    EXPECT_EQ(Audio().Log().size(), 3u);
    loop->AdvanceBy(2.0);
    EXPECT_EQ(manager->FreePlayers(), 3u);
}

TEST_F(SoundManagerTest, NamesAreAddedOnceAndRemovedWithTheirScene)
{
    ScopedLogCapture log;
    // The different length, 9 s against 0.5 s, shows which of the two clips was kept.
    manager->AddSounds(std::vector<AudioClip>{{"Short", 9.0}});
    EXPECT_TRUE(log.Contains("the sound \"Short\" is already known"));
    EXPECT_EQ(manager->FindSound("Short")->length, 0.5) << "the first clip stays";

    manager->RemoveSounds(std::vector<std::string>{"Short", "NeverAdded"});
    EXPECT_EQ(manager->FindSound("Short"), nullptr);
    manager->PlaySound("Short");
    manager->PlaySound("Unknown");
    EXPECT_TRUE(Audio().Log().empty()) << "unknown names are ignored";
}

TEST_F(SoundManagerTest, ASecondManagerIsTheFirstOne)
{
    SoundManager& again = SoundManager::Create(*loop, {"Long"});
    EXPECT_EQ(&again, manager);
    EXPECT_EQ(SoundManager::instance, manager);
    EXPECT_EQ(manager->Parent(), &loop->PersistentRoot());
}

TEST_F(SoundManagerTest, TheMusicSwitchMutesTheMusicChannel)
{
    manager->SetMusicEnabled(false);
    EXPECT_TRUE(Audio().MusicMuted());
    EXPECT_EQ(PreferenceStore::Instance().GetInt("music_enabled"), 0);
    manager->ToggleMusic();
    EXPECT_FALSE(Audio().MusicMuted());
    EXPECT_TRUE(SoundManager::IsMusicEnabled());
}

TEST_F(SoundManagerTest, StartingWithoutAMusicSettingMutes)
{
    // The fixture's manager was created with music on, so it goes with its loop, and the devices
    // are reset to keep its mute state out of the result. The key must be gone before the new
    // manager is created, since the setting is applied at that point.
    loop.reset();
    Platform::ResetToHeadless();
    PreferenceStore::Instance().DeleteKey("music_enabled");
    loop = std::make_unique<GameLoop>();
    SoundManager::Create(*loop, {});
    EXPECT_TRUE(Audio().MusicMuted());
}

TEST_F(SoundManagerTest, ButtonsAndScenesPlayByName)
{
    PlaySound::PlayLooped("Loop");
    EXPECT_EQ(Audio().LoopingEffects(), (std::vector<std::string>{"Loop"}));
    PlaySound::Stop("Loop");
    EXPECT_TRUE(Audio().LoopingEffects().empty());
    PlaySound::Play("Short");
    EXPECT_EQ(Audio().Log().back().name, "Short");

    BackgroundMusic::Create(*loop);
    // The scene name leads to the music "Game", so asking for "Game" afterwards finds it already
    // playing and adds no log entry.
    PlayMusic::Play("GameScene");
    EXPECT_EQ(Audio().CurrentMusic(), "Game");
    const std::size_t plays = Audio().Log().size();
    PlayMusic::Play("Game");
    EXPECT_EQ(Audio().Log().size(), plays) << "the same music goes on without a restart";
    PlayMusic::Play("HomeScene");
    EXPECT_EQ(Audio().CurrentMusic(), "Home");
    ScopedLogCapture log;
    PlayMusic::Play("NoSuchMusic");
    EXPECT_EQ(Audio().CurrentMusic(), "Home");
    EXPECT_TRUE(log.Contains("no music at \"Music/NoSuchMusic\""));
}
