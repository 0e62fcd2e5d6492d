#include "client/world/SoundManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/characters/MainChar.h"
#include "client/services/DisplayText.h"

namespace {

class SoundManagerTest : public testing::Test {
protected:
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
    MainChar player;
    for (const auto& c : cases) {
        g_PKMAINCHAR = c.gender.has_value() ? &player : nullptr;
        player.SetGender(c.gender.value_or(1));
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
    Sound().PlayInterfaceSound("NONE");
    EXPECT_STREQ(Sound().GetLastInterfaceFile(), "interface\\NONE.wav");
    EXPECT_EQ(Sound().GetInterfaceSoundCount(), sounds + 2);
}

TEST_F(SoundManagerTest, NullNamesPlayNothing) {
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

TEST_F(SoundManagerTest, TheInstalledTextHooksPlayOnTheSoundLayer) {
    const TextSoundHook previousVoice = SetTextVoiceHook({});
    const TextSoundHook previousSound = SetInterfaceSoundHook({});
    InstallWorldServiceHooks();
    const TextSoundHook voice = SetTextVoiceHook(previousVoice);
    const TextSoundHook sound = SetInterfaceSoundHook(previousSound);
    ASSERT_TRUE(voice && sound);

    MainChar player;
    player.SetGender(0);
    g_PKMAINCHAR = &player;
    const std::uint32_t voices = Sound().GetVoiceCount();
    const std::uint32_t sounds = Sound().GetInterfaceSoundCount();
    voice("Hello");
    voice("Hello");
    EXPECT_EQ(Sound().GetVoiceCount(), voices + 2);
    EXPECT_STREQ(Sound().GetLastVoiceFile(), "FemaleVoice\\Hello.wav");
    EXPECT_EQ(Sound().GetInterfaceSoundCount(), sounds);
    sound("Click");
    EXPECT_EQ(Sound().GetInterfaceSoundCount(), sounds + 1);
    EXPECT_STREQ(Sound().GetLastInterfaceFile(), "interface\\Click.wav");
}
