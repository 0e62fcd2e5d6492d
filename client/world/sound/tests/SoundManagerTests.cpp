// The sound layer on the engine's audio over the deviceless output: its start-up (channels,
// budget, provider, failures), the interface table, the named, item, effect and action sounds,
// the voices, the volumes and muting, and the listener at the camera.

#include "client/world/sound/SoundManager.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/ActionFile.h"
#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/world/sound/AmbienceChannel.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/CachedSoundPool.h"
#include "client/world/sound/InterfaceSoundChannel.h"
#include "client/world/sound/RecyclingSoundPool.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "client/world/sound/tests/SoundTableFixture.h"
#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/NiMilesAudioSystem.h"
#include "engine/app/audio/NiMilesListener.h"
#include "engine/app/audio/NiMilesProvider.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/CRandom.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"

namespace {

using soundtest::SoundLayerScope;

// A second of sound: long enough to be playing while a test looks.
constexpr std::size_t kSecond = 44100;

using Row = std::vector<std::uint8_t>;

// Copies the characters without a terminator, so the end of the text comes from the zeros the row
// was filled with. The row must be longer than uiOffset plus the text, since nothing is checked
// here.
void PutText(Row& kRow, std::size_t uiOffset, const char* pcText) {
    std::memcpy(kRow.data() + uiOffset, pcText, std::strlen(pcText));
}

// Low byte first: 7 is stored as 07 00, and 0x1234 would be stored as 34 12.
void PutU16(Row& kRow, std::size_t uiOffset, std::uint16_t usValue) {
    kRow[uiOffset] = static_cast<std::uint8_t>(usValue & 0xFF);
    kRow[uiOffset + 1] = static_cast<std::uint8_t>(usValue >> 8);
}

// Gives each test its own temporary client folder and an engine that is initialised, but leaves
// sound off. A test first writes its WAV files and tables or picks a provider, and then calls
// Start itself, because these have to be in place when the layer comes up.
class SoundManagerTest : public testing::Test {
protected:
    void SetUp() override {
        NiInit();
        // The path only serves to place the client's folders under the temporary folder; no file
        // of that name is created.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::filesystem::create_directories(m_kFolder.Path() + "/ResSound");
    }

    void TearDown() override {
        // Sound goes down first, while the engine, the tables and the client's folders are still
        // there.
        m_kScope.Stop();
        // A test may have pointed this at a MainChar among its own locals, which no longer exists
        // when TearDown runs.
        g_PKMAINCHAR = nullptr;
        // Null brings back the platform's own provider name for the next start.
        SoundLayerScope::UseProviderName(nullptr);
        // The holders are shared by the whole program, so rows loaded by one test would still be
        // found by the next.
        MobInfoHolder::ReleaseInstance();
        ItemViewInfoHolder::ReleaseInstance();
        ActionEffectInfoHolder::ReleaseInstance();
        // With the layer stopped no pool may remain; a count above zero means a channel or one of
        // its embedded parts outlived Shutdown.
        EXPECT_EQ(SoundPool::GetPoolCount(), 0u);
        InitClientDirectories();
        NiShutdown();
    }

    SoundManager& Sound() { return SoundManager::GetInstance(); }

    // Start
    //   The layer started; false when sound stayed off.
    bool Start() { return m_kScope.Start(); }

    // Quiet
    //   Stops every sound and reaps, so each case starts with free channels.
    void Quiet() {
        Sound().StopAll();
        Sound().Update(0.0f, nullptr);
    }

    // Writes the rows as the holder's own file, with the version the holder expects, and loads it
    // only if the writing worked. Rows may differ in length, which the tests use for records that
    // end before a column.
    template <typename Holder>
    bool LoadTable(const std::vector<Row>& kRows) {
        const std::string kPath = m_kFolder.PathOf(Holder::kFileName);
        return soundtest::WriteTableFile(kPath, Holder::kVersion, kRows) &&
               Holder::Load(kPath.c_str());
    }

    // Declared before the scope, so it is destroyed after it: the scope's destructor still finds
    // the sound folder when it stops the layer.
    TempFolder m_kFolder;
    SoundLayerScope m_kScope;
};

TEST_F(SoundManagerTest, StartupGivesTheChannelsThirtyTwoOfTheHundredSources) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Sound().IsEnabled());
    // The capacities in the table below add up to 2 + 6 + 5 + 6 + 3 + 5 + 3 + 1 + 1 = 32, which
    // leaves 68 of 100. A change to one channel's capacity has to be made in both places.
    EXPECT_EQ(Sound().GetBudget().GetLeft(), 68u);
    // Seven channels and the two embedded parts.
    EXPECT_EQ(SoundPool::GetPoolCount(), 9u);
    struct Channel {
        const char* pcName;
        const SoundPool* pkPool;
        std::uint32_t uiCapacity;
        std::uint32_t uiLoadedLimit; // 0: not a recycling pool
    };
    // The two embedded parts are listed as pools of their own because each has its own capacity;
    // they are reached through the channel that owns them.
    const Channel kChannels[] = {
        {"music", Sound().GetMusicPlayer(), 2, 0},
        {"interface", Sound().GetInterfaceChannel(), 6, 0},
        {"interface named", &Sound().GetInterfaceChannel()->GetNamedPart(), 5, 7},
        {"voice", Sound().GetVoiceChannel(), 6, 30},
        {"ambience", Sound().GetAmbienceChannel(), 3, 0},
        {"ambience positioned", &Sound().GetAmbienceChannel()->GetPositionedPool(), 5, 10},
        {"environment", Sound().GetEnvironmentChannel(), 3, 10},
        {"footstep", Sound().GetFootstepChannel(), 1, 0},
        {"speech", Sound().GetSpeechChannel(), 1, 2},
    };
    for (const Channel& kChannel : kChannels) {
        ASSERT_NE(kChannel.pkPool, nullptr) << kChannel.pcName;
        EXPECT_EQ(kChannel.pkPool->GetCapacity(), kChannel.uiCapacity) << kChannel.pcName;
        EXPECT_TRUE(kChannel.pkPool->IsEnabled()) << kChannel.pcName;
        if (kChannel.uiLoadedLimit != 0) {
            // Only a RecyclingSoundPool has a loaded limit, so the cast also proves the pool's
            // type. The limit is larger than the capacity, for example 30 against 6 for the
            // voices.
            const auto* pkRecycling = dynamic_cast<const RecyclingSoundPool*>(kChannel.pkPool);
            ASSERT_NE(pkRecycling, nullptr) << kChannel.pcName;
            EXPECT_EQ(pkRecycling->GetLoadedLimit(), kChannel.uiLoadedLimit) << kChannel.pcName;
        }
    }
    EXPECT_STREQ(Sound().GetFootstepChannel()->GetName(0), "run_nor.wav");
    // The listener faces +y with +z up, on the preferred provider at one unit per meter.
    NiMilesListener* pkListener = Sound().GetListener();
    // Stops the test before a null listener is used in the lines below.
    ASSERT_NE(pkListener, nullptr);
    EXPECT_EQ(pkListener->GetDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(pkListener->GetUp(), NiPoint3(0.0f, 0.0f, 1.0f));
    ASSERT_NE(Sound().GetAudioSystem()->GetProvider(), nullptr);
    EXPECT_STREQ(Sound().GetAudioSystem()->GetProvider()->GetName(),
                 "Miles Fast 2D Positional Audio");
    EXPECT_FLOAT_EQ(Sound().GetAudioSystem()->GetWorldUnitsPerMeter(), 1.0f);
    EXPECT_NE(Sound().GetSoundRoot(), nullptr);
}

TEST_F(SoundManagerTest, TheProviderIsThePreferredOneElseTheFirstAndNoneLeavesSoundOff) {
    ASSERT_TRUE(SoundLayerScope::WriteSound("interface\\SFX_CLICK.wav", kSecond));
    struct Case {
        const char* pcListed; // null: the platform's own list
        bool bEnabled;
        const char* pcChosen;
    };
    // The first case finds the preferred provider in the platform's own list. In the second that
    // name is not listed, so the one that is gets chosen. The last case has no provider to choose,
    // and the start fails.
    const Case kCases[] = {
        {nullptr, true, "Miles Fast 2D Positional Audio"},
        {"Another 3D Provider", true, "Another 3D Provider"},
        {"", false, nullptr},
    };
    for (const Case& kCase : kCases) {
        const std::string kLabel = kCase.pcListed ? kCase.pcListed : "(own list)";
        // The name is read at the next start, so it has to be set before Start.
        SoundLayerScope::UseProviderName(kCase.pcListed);
        EXPECT_EQ(Start(), kCase.bEnabled) << kLabel;
        EXPECT_EQ(Sound().IsEnabled(), kCase.bEnabled) << kLabel;
        // The interface channel and the audio system are used without a null check even in the
        // failing case: they exist there too, and are just not enabled.
        EXPECT_EQ(Sound().GetInterfaceChannel()->IsEnabled(), kCase.bEnabled) << kLabel;
        NiMilesProvider* pkProvider = Sound().GetAudioSystem()->GetProvider();
        if (kCase.pcChosen) {
            ASSERT_NE(pkProvider, nullptr) << kLabel;
            EXPECT_STREQ(pkProvider->GetName(), kCase.pcChosen) << kLabel;
        }
        // Id 4 is the click file written at the top of the test. With sound off the same call must
        // leave no source playing.
        Sound().PlaySound(4);
        EXPECT_EQ(SoundLayerScope::IsPlaying("interface\\SFX_CLICK.wav"), kCase.bEnabled) << kLabel;
        // Ends the case so that the next provider name takes effect; Stop clears the scope's
        // flags, and the scope can be started again.
        m_kScope.Stop();
    }
}

TEST_F(SoundManagerTest, AFailedStartupIsSilentAndReportsNothing) {
    ASSERT_TRUE(SoundLayerScope::WriteInterfaceSounds());
    std::vector<std::string> kLines;
    // The sink writes into the local kLines, so the former sink must be back before the test
    // returns. The checks up to that point are all EXPECT for this reason: a failing ASSERT would
    // return early and leave the sink referring to a destroyed vector.
    DebugOutputSink kBefore =
        SetDebugOutputSink([&kLines](const char* pcLine) { kLines.emplace_back(pcLine); });
    struct Case {
        const char* pcName;
        bool bLibrary;     // the library may open its device ("-s" clears it)
        bool bAudioSystem; // the engine's audio library is started
        bool bChannels;    // the channels exist
    };
    const Case kCases[] = {
        {"no output allowed", false, true, true},
        {"no audio system", true, false, true},
    };
    for (const Case& kCase : kCases) {
        // SoundManager is a singleton and keeps this setting, so it is switched on again at the
        // end of each case.
        Sound().SetLibraryEnabled(kCase.bLibrary);
        if (!kCase.bAudioSystem) {
            ShutdownAudioLibrary();
        }
        kLines.clear();
        // Startup is called directly and not through the scope, whose Stop therefore does nothing
        // in TearDown. The case has to call Shutdown itself.
        EXPECT_FALSE(Sound().Startup()) << kCase.pcName;
        EXPECT_TRUE(kLines.empty()) << kCase.pcName << ": " << (kLines.empty() ? "" : kLines[0]);
        EXPECT_FALSE(Sound().IsEnabled()) << kCase.pcName;
        // The two failures leave different states behind: without output the channels are there
        // but silent, while without an audio system they are not created at all.
        EXPECT_EQ(Sound().HasBgmPlayer(), kCase.bChannels) << kCase.pcName;
        EXPECT_EQ(Sound().HasEffectPlayer(), kCase.bChannels) << kCase.pcName;
        // These calls run with sound off, in the second case even without channels, and must pass
        // without a crash or a sound.
        Sound().PlaySound(0);
        Sound().PlayInterfaceSound("KDFAIL");
        Sound().PlayBgm("Title01.wav");
        Sound().PlayWav("interface\\ISSUE", NiPoint3(0.0f, 0.0f, 0.0f));
        Sound().Update(0.0f, nullptr);
        // Starts at 1 so that the check for 0 passes only if Levels really wrote a result. The
        // comparison is exact because a silent mix consists of zeros.
        double dLeft = 1.0;
        double dRight = 1.0;
        SoundLayerScope::Levels(dLeft, dRight);
        EXPECT_EQ(dLeft, 0.0) << kCase.pcName;
        EXPECT_EQ(dRight, 0.0) << kCase.pcName;
        Sound().Shutdown();
        Sound().SetLibraryEnabled(true);
        if (!kCase.bAudioSystem) {
            // Starts the library again for whatever runs next, matching the shutdown at the top of
            // the case.
            InitAudioLibrary();
        }
    }
    SetDebugOutputSink(kBefore);
}

TEST_F(SoundManagerTest, InterfaceIdsPlayTheirTableFiles) {
    ASSERT_TRUE(SoundLayerScope::WriteInterfaceSounds());
    ASSERT_TRUE(Start());
    // Runs one id past the end on purpose: kSoundCount itself is the first id outside the table.
    for (std::uint32_t uiId = 0; uiId <= InterfaceSoundChannel::kSoundCount; uiId++) {
        // Frees the channel before each id, so that the count of 1 below belongs to this id alone.
        Quiet();
        Sound().PlaySound(uiId);
        const char* pcFile = InterfaceSoundChannel::GetTableName(uiId);
        const std::uint32_t uiPlaying = Sound().GetInterfaceChannel()->GetPlayingCount();
        // Id 10 is a gap inside the table. Like the id past the end it has no name, and playing it
        // must do nothing.
        if (uiId == 10 || uiId == InterfaceSoundChannel::kSoundCount) {
            EXPECT_EQ(pcFile, nullptr) << uiId;
            EXPECT_EQ(uiPlaying, 0u) << uiId;
        } else {
            ASSERT_NE(pcFile, nullptr) << uiId;
            EXPECT_TRUE(SoundLayerScope::IsPlaying(pcFile)) << uiId << " " << pcFile;
            EXPECT_EQ(uiPlaying, 1u) << uiId;
        }
    }
    EXPECT_STREQ(InterfaceSoundChannel::GetTableName(4), "interface\\SFX_CLICK.wav");
    EXPECT_STREQ(InterfaceSoundChannel::GetTableName(62), "interface\\CharCreateJok.wav");
}

TEST_F(SoundManagerTest, NamedSoundsPlayFromTheirFolders) {
    for (const char* pcFile : {"interface\\Click.wav", "s_title.wav", "hit.wav"}) {
        ASSERT_TRUE(SoundLayerScope::WriteSound(pcFile, kSecond));
    }
    ASSERT_TRUE(Start());
    struct Case {
        const char* pcName;
        // A lambda without captures converts to a plain function pointer; the manager is passed in
        // as the argument for that reason.
        void (*pfnPlay)(SoundManager&);
        const char* pcFile; // null: nothing plays
    };
    // The calls build their file names differently. PlayInterfaceSound adds folder and extension,
    // so "Click" becomes interface\Click.wav; PlayWav adds only the extension, so "hit" becomes
    // hit.wav; PlayEffect takes the full file name. The same "hit" is heard at 10 units and
    // dropped at 5001.
    const Case kCases[] = {
        {"interface sound", [](SoundManager& k) { k.PlayInterfaceSound("Click"); },
         "interface\\Click.wav"},
        {"named effect", [](SoundManager& k) { k.PlayEffect("s_title.wav"); }, "s_title.wav"},
        {"wav at a point", [](SoundManager& k) { k.PlayWav("hit", NiPoint3(0, 10, 0)); },
         "hit.wav"},
        {"null interface name", [](SoundManager& k) { k.PlayInterfaceSound(nullptr); }, nullptr},
        {"null effect", [](SoundManager& k) { k.PlayEffect(nullptr); }, nullptr},
        {"missing file", [](SoundManager& k) { k.PlayInterfaceSound("None"); }, nullptr},
        {"wav beyond hearing", [](SoundManager& k) { k.PlayWav("hit", NiPoint3(0, 5001, 0)); },
         nullptr},
    };
    for (const Case& kCase : kCases) {
        Quiet();
        kCase.pfnPlay(Sound());
        // The calls play through the interface's named part or the voice channel. The sum of both
        // shows that exactly one sound started, or none, wherever it went.
        const std::size_t uiPlaying =
            Sound().GetInterfaceChannel()->GetNamedPart().GetPlayingCount() +
            Sound().GetVoiceChannel()->GetPlayingCount();
        if (kCase.pcFile) {
            EXPECT_TRUE(SoundLayerScope::IsPlaying(kCase.pcFile)) << kCase.pcName;
            EXPECT_EQ(uiPlaying, 1u) << kCase.pcName;
        } else {
            EXPECT_EQ(uiPlaying, 0u) << kCase.pcName;
        }
    }
}

TEST_F(SoundManagerTest, MasterTimesEffectVolumeIsHeardInTheMix) {
    // Ten seconds, because the sound must still be playing at the last of four level readings,
    // each of which moves the mix on by 0.1 s.
    ASSERT_TRUE(SoundLayerScope::WriteSound("interface\\Hum.wav", 10 * kSecond));
    ASSERT_TRUE(Start());
    Sound().PlayInterfaceSound("Hum");
    double dFull = 0.0;
    double dRight = 0.0;
    SoundLayerScope::Levels(dFull, dRight);
    // The full level is the divisor of the later ratios, so it must be clearly above zero.
    ASSERT_GT(dFull, 0.5);
    Sound().SetMasterVolume(0.5f);
    Sound().SetEffectVolume(0.5f);
    double dQuarter = 0.0;
    SoundLayerScope::Levels(dQuarter, dRight);
    // Master and effect volume multiply: 0.5 * 0.5 = 0.25 of the level measured first. Using the
    // ratio keeps the fixture's own loudness out of the result.
    EXPECT_NEAR(dQuarter / dFull, 0.25, 0.01);
    // Muted: silent, the master kept; unmuted: back at once on the playing sound.
    Sound().SetMuted(true);
    EXPECT_FLOAT_EQ(Sound().GetMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Sound().GetSavedMasterVolume(), 0.5f);
    double dMuted = 1.0;
    SoundLayerScope::Levels(dMuted, dRight);
    EXPECT_EQ(dMuted, 0.0);
    Sound().SetMuted(false);
    EXPECT_FLOAT_EQ(Sound().GetMasterVolume(), 0.5f);
    double dBack = 0.0;
    SoundLayerScope::Levels(dBack, dRight);
    // A quarter again, not a half: the effect volume has survived the muting along with the
    // master.
    EXPECT_NEAR(dBack / dFull, 0.25, 0.01);
}

// The layer is not started here, so there is no music player and SetMuted must leave the volume at
// 0.7.
TEST_F(SoundManagerTest, MutingNeedsTheMusicPlayer) {
    Sound().SetMasterVolume(0.7f);
    Sound().SetMuted(true);
    EXPECT_FLOAT_EQ(Sound().GetMasterVolume(), 0.7f);
    // Put back by hand, because the scope's Stop returns at once when it was never started and
    // would not reset the volume.
    Sound().SetMasterVolume(1.0f);
}

TEST_F(SoundManagerTest, VoicesComeFromTheFolderOfThePlayersGender) {
    for (const char* pcFile : {"FemaleVoice\\Hello.wav", "MaleVoice\\Hello.wav"}) {
        ASSERT_TRUE(SoundLayerScope::WriteSound(pcFile, kSecond));
    }
    ASSERT_TRUE(Start());
    struct Case {
        std::optional<std::uint8_t> ucGender; // none: no player character
        const char* pcFile;
    };
    // Gender 1 takes the male folder and 0 the female one; without a player character the male
    // folder is the default.
    const Case kCases[] = {
        {std::nullopt, "MaleVoice\\Hello.wav"},
        {1, "MaleVoice\\Hello.wav"},
        {0, "FemaleVoice\\Hello.wav"},
    };
    MainChar kPlayer;
    for (const Case& kCase : kCases) {
        Quiet();
        // The global refers to a local of this test; TearDown clears it.
        g_PKMAINCHAR = kCase.ucGender.has_value() ? &kPlayer : nullptr;
        kPlayer.m_kLook.m_ucGender = kCase.ucGender.value_or(1);
        Sound().PlayGenderVoice("Hello");
        EXPECT_TRUE(SoundLayerScope::IsPlaying(kCase.pcFile)) << kCase.pcFile;
        // Gender voices go through the speech channel, which holds a single sound.
        EXPECT_EQ(Sound().GetSpeechChannel()->GetPlayingCount(), 1u) << kCase.pcFile;
    }
    Quiet();
    Sound().PlayGenderVoice(nullptr);
    EXPECT_EQ(Sound().GetSpeechChannel()->GetPlayingCount(), 0u);
}

TEST_F(SoundManagerTest, AMonsterVoiceIsOneOfItsVariantsUpToTheFirstGap) {
    // The row's id is in its first two bytes and the name at kMobNameOffset; the remaining zeros
    // end the name.
    Row kGoblin(40, 0);
    PutU16(kGoblin, 0, 7);
    PutText(kGoblin, SoundManager::kMobNameOffset, "Goblin");
    Row kSlime(40, 0);
    PutU16(kSlime, 0, 8);
    PutText(kSlime, SoundManager::kMobNameOffset, "Slime");
    ASSERT_TRUE(LoadTable<MobInfoHolder>({kGoblin, kSlime}));
    ASSERT_TRUE(SoundLayerScope::WriteSound("resvoice\\Goblin\\Goblin01.wav", kSecond));
    // Variant 02 is left out, so the search for variants ends after 01 and 03 can never be drawn.
    ASSERT_TRUE(SoundLayerScope::WriteSound("resvoice\\Goblin\\Goblin03.wav", kSecond));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Sound().HasResVoice());
    // Several seeds are tried because the variant is picked at random; a search that ran past the
    // gap could still pick 01 with a single seed.
    for (unsigned int uiSeed = 1; uiSeed <= 6; uiSeed++) {
        Quiet();
        srand(uiSeed);
        Sound().PlayMobVoice(7);
        EXPECT_TRUE(SoundLayerScope::IsPlaying("resvoice\\Goblin\\Goblin01.wav")) << uiSeed;
        EXPECT_FALSE(SoundLayerScope::IsPlaying("resvoice\\Goblin\\Goblin03.wav")) << uiSeed;
    }
    // A monster without variants, and one without a row, play nothing.
    for (std::uint16_t usMob : {std::uint16_t{8}, std::uint16_t{9}}) {
        Quiet();
        Sound().PlayMobVoice(usMob);
        EXPECT_EQ(Sound().GetSpeechChannel()->GetPlayingCount(), 0u) << usMob;
    }
}

TEST_F(SoundManagerTest, WithoutTheVoiceFolderMonstersAreSilent) {
    Row kGoblin(40, 0);
    PutU16(kGoblin, 0, 7);
    PutText(kGoblin, SoundManager::kMobNameOffset, "Goblin");
    ASSERT_TRUE(LoadTable<MobInfoHolder>({kGoblin}));
    // "resvoice" as a file is no voice folder.
    std::ofstream(m_kFolder.Path() + "/ResSound/resvoice") << "not a folder";
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Sound().HasResVoice());
    Sound().PlayMobVoice(7);
    EXPECT_EQ(Sound().GetSpeechChannel()->GetPlayingCount(), 0u);
}

TEST_F(SoundManagerTest, ItemSoundsComeFromTheItemsViewRow) {
    Row kItem(640, 0);
    PutU16(kItem, 0, 5);
    PutText(kItem, SoundManager::kItemSoundOffset, "Pick");
    PutText(kItem, SoundManager::kItemSecondSoundOffset, "Pick2");
    PutText(kItem, SoundManager::kItemPointSoundOffset, "thud");
    Row kShort(570, 0); // room for the name at 536, not for the one at 600
    PutU16(kShort, 0, 6);
    PutText(kShort, SoundManager::kItemPointSoundOffset, "thud");
    // Item 6's record ends at 570 bytes, so a column beyond that must count as missing instead of
    // being read past the record's end.
    ASSERT_TRUE(LoadTable<ItemViewInfoHolder>({kItem, kShort}));
    for (const char* pcFile : {"interface\\Pick.wav", "interface\\Pick2.wav", "thud.wav"}) {
        ASSERT_TRUE(SoundLayerScope::WriteSound(pcFile, kSecond));
    }
    ASSERT_TRUE(Start());
    struct Case {
        const char* pcName;
        void (*pfnPlay)(SoundManager&);
        const char* pcFile; // null: nothing plays
    };
    // The first two sounds are looked up in the interface folder, the point sound directly in the
    // sound folder. The short row appears twice: its point sound still fits and plays, while its
    // first sound lies beyond the row's end and stays silent.
    const Case kCases[] = {
        {"first", [](SoundManager& k) { k.PlayItemSound(5); }, "interface\\Pick.wav"},
        {"second", [](SoundManager& k) { k.PlayItemSecondSound(5); }, "interface\\Pick2.wav"},
        {"at a point", [](SoundManager& k) { k.PlayItemSoundAt(5, NiPoint3(0, 30, 0)); },
         "thud.wav"},
        {"short row's point sound", [](SoundManager& k) { k.PlayItemSoundAt(6, NiPoint3()); },
         "thud.wav"},
        {"row too short", [](SoundManager& k) { k.PlayItemSound(6); }, nullptr},
        {"no row", [](SoundManager& k) { k.PlayItemSound(99); }, nullptr},
    };
    for (const Case& kCase : kCases) {
        Quiet();
        kCase.pfnPlay(Sound());
        const std::size_t uiPlaying =
            Sound().GetInterfaceChannel()->GetNamedPart().GetPlayingCount() +
            Sound().GetVoiceChannel()->GetPlayingCount();
        if (kCase.pcFile) {
            EXPECT_TRUE(SoundLayerScope::IsPlaying(kCase.pcFile)) << kCase.pcName;
        }
        EXPECT_EQ(uiPlaying, kCase.pcFile ? 1u : 0u) << kCase.pcName;
    }
}

TEST_F(SoundManagerTest, AnEffectRowsSoundIsNoneForDashZeroOrBlank) {
    // Only the name at index 0 may play, which the check in the loop relies on. The fourth name
    // differs from it just by the leading blank.
    const char* const kNames[] = {"swish", "-", "0", " swish", ""};
    std::vector<Row> kRows;
    for (const char* pcName : kNames) {
        Row kRow(100, 0);
        PutText(kRow, SoundManager::kEffectSoundOffset, pcName);
        kRows.push_back(kRow);
    }
    kRows.push_back(Row(60, 0)); // too short for the name
    ASSERT_TRUE(LoadTable<ActionEffectInfoHolder>(kRows));
    ASSERT_TRUE(SoundLayerScope::WriteSound("swish.wav", kSecond));
    // Files for "-" and "0" do exist, so silence for these rows comes from the rule about the name
    // and not from a missing file.
    ASSERT_TRUE(SoundLayerScope::WriteSound("-.wav", kSecond));
    ASSERT_TRUE(SoundLayerScope::WriteSound("0.wav", kSecond));
    ASSERT_TRUE(Start());
    const DataTable& kTable = ActionEffectInfoHolder::Instance()->GetTable();
    // Five named rows and the short one; the short row must be loaded as well, or the loop would
    // not test it.
    ASSERT_EQ(kTable.GetRecordCount(), 6u);
    Char kChar;
    kChar.GetRootNode()->SetTranslate(0.0f, 30.0f, 0.0f);
    // SetTranslate changes only the local position; Update carries it into the world transform.
    kChar.GetRootNode()->Update(0.0f);
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        // Both ways of playing a row, at a point and on a character, must follow the same rule for
        // its name.
        for (bool bOnChar : {false, true}) {
            Quiet();
            if (bOnChar) {
                Sound().PlayEffectSoundOnChar(kTable.GetRecord(i), &kChar);
            } else {
                Sound().PlayEffectSound(kTable.GetRecord(i), NiPoint3(0.0f, 10.0f, 0.0f));
            }
            EXPECT_EQ(Sound().GetVoiceChannel()->GetPlayingCount(), i == 0 ? 1u : 0u)
                << "row " << i << (bOnChar ? " on the character" : " at a point");
        }
    }
    Quiet();
    // A missing record and a missing character are both ignored, even though record 0 has a sound
    // that can play.
    Sound().PlayEffectSound(nullptr, NiPoint3());
    Sound().PlayEffectSoundOnChar(kTable.GetRecord(0), nullptr);
    EXPECT_EQ(Sound().GetVoiceChannel()->GetPlayingCount(), 0u);
}

TEST_F(SoundManagerTest, ActionSoundsChooseTheirNameAndBodyNode) {
    ASSERT_TRUE(SoundLayerScope::WriteSound("swingA.wav", 10 * kSecond));
    ASSERT_TRUE(SoundLayerScope::WriteSound("swingB.wav", 10 * kSecond));
    ASSERT_TRUE(Start());
    // The listener at the origin faces +y: -x is heard on the left, +x on the right.
    Char kOwner;
    kOwner.GetRootNode()->SetTranslate(-40.0f, 0.0f, 0.0f);
    kOwner.GetRootNode()->Update(0.0f);
    Char kOther;
    kOther.GetRootNode()->SetTranslate(40.0f, 0.0f, 0.0f);
    kOther.GetRootNode()->Update(0.0f);
    // The hand node stands at +40 while its owner's root is at -40, so the side that is heard
    // tells which of the two the sound was placed on. The node is not attached to the root, so its
    // own Update sets its world position.
    NiRefPtr<NiNode> spRightHand = new NiNode;
    spRightHand->SetTranslate(40.0f, 0.0f, 0.0f);
    spRightHand->Update(0.0f);
    kOwner.m_kLook.m_apSlotNode[SLOT_WEAPON] = spRightHand;

    struct Case {
        const char* pcName;
        std::uint32_t uiKind;
        bool bOther;
        bool bLeft; // heard on the left, else on the right
    };
    // Kind 3 finds the weapon slot's node and is heard on the right. Kind 2 has no node and falls
    // back to the owner's root on the left. Kinds 7 and 9 belong to the other character, and 9
    // returns to the owner when there is none. Kind 20 is outside the known points and also takes
    // the owner's root.
    const Case kCases[] = {
        {"right hand on its node", 3, true, false},
        {"left hand without a node: own root", 2, true, true},
        {"ground: own root", 8, true, true},
        {"other's ground", 9, true, false},
        {"other's ground without another: own", 9, false, true},
        {"other's chest without a node: its root", 7, true, false},
        {"beyond the attach points: own root", 20, true, true},
    };
    for (const Case& kCase : kCases) {
        Quiet();
        ActionRecord kRecord;
        std::strcpy(kRecord.aacSoundName[0], "swingA");
        kRecord.auiSoundAttach[0] = kCase.uiKind;
        Sound().PlayActionSound(&kRecord, 0, &kOwner, kCase.bOther ? &kOther : nullptr);
        ASSERT_TRUE(SoundLayerScope::IsPlaying("swingA.wav")) << kCase.pcName;
        double dLeft = 0.0;
        double dRight = 0.0;
        SoundLayerScope::Levels(dLeft, dRight);
        if (kCase.bLeft) {
            // At 40 units to one side the sound is nearly all in one channel: above a tenth of the
            // full level there and below a hundredth in the other.
            EXPECT_GT(dLeft, 0.1) << kCase.pcName;
            EXPECT_LT(dRight, 0.01) << kCase.pcName;
        } else {
            EXPECT_GT(dRight, 0.1) << kCase.pcName;
            EXPECT_LT(dLeft, 0.01) << kCase.pcName;
        }
    }

    // Either sound at random: an odd number takes the first, an even one the second.
    ActionRecord kRandom;
    std::strcpy(kRandom.aacSoundName[0], "swingA");
    std::strcpy(kRandom.aacSoundName[1], "swingB");
    kRandom.uiSoundRandom = 1;
    for (unsigned int uiSeed = 1; uiSeed <= 8; uiSeed++) {
        Quiet();
        // The seed is set twice: once to draw the number the test expects, and again so that
        // PlayActionSound draws the same one. This holds only while its choice is the first number
        // drawn after the seed.
        srand(uiSeed);
        const bool bFirst = (rand() & 1) != 0;
        srand(uiSeed);
        // Index 1 is passed for each seed, yet the first sound can play: with uiSoundRandom set
        // the drawn number decides and not the index.
        Sound().PlayActionSound(&kRandom, 1, &kOwner, nullptr);
        EXPECT_EQ(SoundLayerScope::IsPlaying("swingA.wav"), bFirst) << uiSeed;
        EXPECT_EQ(SoundLayerScope::IsPlaying("swingB.wav"), !bFirst) << uiSeed;
    }
    // Two names fit the record: an index above 1 plays nothing.
    Quiet();
    // With the random choice off the index counts again; otherwise the call with index 2 could
    // still play one of the two names.
    kRandom.uiSoundRandom = 0;
    Sound().PlayActionSound(&kRandom, 2, &kOwner, nullptr);
    Sound().PlayActionSound(nullptr, 0, &kOwner, nullptr);
    // Record and index are valid here, so the silence comes from the missing owner alone.
    Sound().PlayActionSound(&kRandom, 0, nullptr, nullptr);
    EXPECT_EQ(Sound().GetVoiceChannel()->GetPlayingCount(), 0u);
}

TEST_F(SoundManagerTest, TheListenerFollowsTheCamera) {
    ASSERT_TRUE(Start());
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(10.0f, 20.0f, 30.0f);
    // Brings the camera's world position up to date, which is what the listener is compared with
    // below.
    spCamera->Update(0.0f);
    Sound().Update(1.0f, spCamera);
    NiPoint3 kHeard;
    // The position is read back in two ways, from the listener's own report and from its world
    // transform in the scene, and both must match the camera.
    Sound().GetListener()->GetPosition(kHeard);
    EXPECT_EQ(Sound().GetListener()->GetWorldTranslate(), NiPoint3(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(kHeard, NiPoint3(10.0f, 20.0f, 30.0f));
    // Without a camera the listener stays where it was.
    Sound().Update(2.0f, nullptr);
    EXPECT_EQ(Sound().GetListener()->GetWorldTranslate(), NiPoint3(10.0f, 20.0f, 30.0f));
}

} // namespace
