/*
 * Checks which file the sound manager picks for a name, which calls it counts, and which calls
 * depend on its players. The manager is a single shared instance that keeps its counters, last
 * file names and settings from one test to the next, so the tests read a counter first and then
 * compare against that reading. Voices also depend on the global player character, which selects
 * the folder. Music and effects need a Start before they play, and the tests that start the
 * manager shut it down again at their end.
 */
#include "client/world/SoundManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/characters/MainChar.h"
#include "client/services/DisplayText.h"

namespace {

class SoundManagerTest : public testing::Test {
protected:
    // The voice test points this global at a local object. Clearing it after each test keeps the
    // next one from reading a dead player, and gives the other tests the case without a player.
    void TearDown() override { g_PKMAINCHAR = nullptr; }

    SoundManager& Sound() { return SoundManager::GetInstance(); }
};

} // namespace

TEST_F(SoundManagerTest, VoicesComeFromTheFolderOfThePlayersGender) {
    const struct {
        std::optional<std::uint8_t> gender; // none: no player character
        const char* name;
        const char* file;
    } cases[] = {
        {std::nullopt, "Hello", "MaleVoice\\Hello.wav"},
        {1, "none", "MaleVoice\\none.wav"},
        {0, "Hello", "FemaleVoice\\Hello.wav"},
    };
    // Declared outside the loop so that it outlives each case in which the global points at it.
    MainChar player;
    for (const auto& c : cases) {
        g_PKMAINCHAR = c.gender.has_value() ? &player : nullptr;
        // The fallback of 1 only fills the field when there is no player. The global is null then,
        // so the male folder must come from the missing player and not from this value.
        player.m_kLook.m_ucGender = c.gender.value_or(1);
        const std::uint32_t voices = Sound().GetVoiceCount();
        Sound().PlayVoice(c.name);
        EXPECT_EQ(Sound().GetVoiceCount(), voices + 1) << c.file;
        EXPECT_STREQ(Sound().GetLastVoiceFile(), c.file);
    }
}

TEST_F(SoundManagerTest, InterfaceSoundsComeFromTheInterfaceFolder) {
    const std::uint32_t sounds = Sound().GetInterfaceSoundCount();
    Sound().PlayInterfaceSound("Click");
    EXPECT_STREQ(Sound().GetLastInterfaceFile(), "interface\\Click.wav");
    // A name such as "NONE" is no request for silence: it becomes a file name like any other and
    // is counted.
    Sound().PlayInterfaceSound("NONE");
    EXPECT_STREQ(Sound().GetLastInterfaceFile(), "interface\\NONE.wav");
    EXPECT_EQ(Sound().GetInterfaceSoundCount(), sounds + 2);
}

TEST_F(SoundManagerTest, NullNamesPlayNothing) {
    // Plays a known name first, so that the unchanged file names below show that the null calls
    // left them alone. The voice lands in the male folder because no player is set.
    Sound().PlayVoice("Kept");
    Sound().PlayInterfaceSound("Kept");
    const std::uint32_t voices = Sound().GetVoiceCount();
    const std::uint32_t sounds = Sound().GetInterfaceSoundCount();
    Sound().PlayVoice(nullptr);
    Sound().PlayInterfaceSound(nullptr);
    EXPECT_EQ(Sound().GetVoiceCount(), voices);
    EXPECT_EQ(Sound().GetInterfaceSoundCount(), sounds);
    EXPECT_STREQ(Sound().GetLastVoiceFile(), "MaleVoice\\Kept.wav");
    EXPECT_STREQ(Sound().GetLastInterfaceFile(), "interface\\Kept.wav");
}

TEST_F(SoundManagerTest, MusicAndEffectsNeedTheirPlayers) {
    // Begins from a stopped manager, whatever state the shared instance was in before.
    Sound().Shutdown();
    EXPECT_FALSE(Sound().HasBgmPlayer());
    EXPECT_FALSE(Sound().HasEffectPlayer());
    const std::uint32_t starts = Sound().GetBgmStartCount();
    const std::uint32_t effects = Sound().GetEffectCount();
    // Without players these calls are dropped: neither of the counters read above may move.
    Sound().PlayBgm("Title01.mp3");
    Sound().PlayEffect("s_title.wav");
    EXPECT_STREQ(Sound().GetCurrentBgm(), "");
    EXPECT_EQ(Sound().GetBgmStartCount(), starts);
    EXPECT_EQ(Sound().GetEffectCount(), effects);

    // With the library switched off the players never exist.
    Sound().SetLibraryEnabled(false);
    // Start still reports success with the library off; only the players are missing.
    ASSERT_TRUE(Sound().Start());
    EXPECT_FALSE(Sound().HasBgmPlayer());
    Sound().Shutdown();
    // The switch is remembered by the shared instance, so it must be back on before the next Start
    // or no players would be created.
    Sound().SetLibraryEnabled(true);

    ASSERT_TRUE(Sound().Start());
    ASSERT_TRUE(Sound().HasBgmPlayer());
    ASSERT_TRUE(Sound().HasEffectPlayer());
    Sound().PlayEffect("s_title.wav");
    EXPECT_STREQ(Sound().GetLastEffectFile(), "s_title.wav");
    // Still measured from the first reading, so the effect dropped earlier was not counted late.
    // The null name after it adds nothing either.
    EXPECT_EQ(Sound().GetEffectCount(), effects + 1);
    Sound().PlayEffect(nullptr);
    EXPECT_EQ(Sound().GetEffectCount(), effects + 1);
    Sound().Shutdown();
}

TEST_F(SoundManagerTest, MusicStartsWithTheCrossFadeTimeSetThenAndStops) {
    ASSERT_TRUE(Sound().Start());
    // The login screen's title cue: no fade for its start, 6 seconds for the next file.
    Sound().SetCrossFadeTime(0.0f);
    Sound().PlayBgm("Title01.mp3");
    // Set after the music has started, so it must not reach the running file: that one keeps 0,
    // while the manager's own setting already reads 6.
    Sound().SetCrossFadeTime(6.0f);
    EXPECT_STREQ(Sound().GetCurrentBgm(), "Title01.mp3");
    EXPECT_EQ(Sound().GetBgmCrossFadeTime(), 0.0f);
    EXPECT_EQ(Sound().GetCrossFadeTime(), 6.0f);
    Sound().PlayBgm("Field01.mp3");
    EXPECT_EQ(Sound().GetBgmCrossFadeTime(), 6.0f);
    // A null name neither stops nor replaces the running music.
    Sound().PlayBgm(nullptr);
    EXPECT_STREQ(Sound().GetCurrentBgm(), "Field01.mp3");

    const std::uint32_t stops = Sound().GetBgmStopCount();
    Sound().StopBgm();
    EXPECT_STREQ(Sound().GetCurrentBgm(), "");
    EXPECT_EQ(Sound().GetBgmStopCount(), stops + 1);

    // Music has to be running again, or StopAll would have nothing to clear.
    Sound().PlayBgm("Title01.mp3");
    const std::uint32_t stopAlls = Sound().GetStopAllCount();
    Sound().StopAll();
    EXPECT_STREQ(Sound().GetCurrentBgm(), "") << "the music is a channel too";
    EXPECT_EQ(Sound().GetStopAllCount(), stopAlls + 1);
    Sound().Shutdown();
}

TEST_F(SoundManagerTest, SoundsAndAmbienceAreKeptByIdAndMap) {
    const std::uint32_t sounds = Sound().GetSoundCount();
    // No Start comes before this: the id and the count are recorded without it.
    Sound().PlaySound(17);
    EXPECT_EQ(Sound().GetLastSoundId(), 17u);
    EXPECT_EQ(Sound().GetSoundCount(), sounds + 1);
    const std::uint32_t loads = Sound().GetAmbienceLoadCount();
    Sound().LoadMapAmbience(Name12("Job1_Dn01"));
    EXPECT_TRUE(Sound().GetAmbienceMap().Equals(Name12("Job1_Dn01")));
    EXPECT_EQ(Sound().GetAmbienceLoadCount(), loads + 1);
}
