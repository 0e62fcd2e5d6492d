// The source's stored settings: start values, file names, flags and the gain fade. The sources
// here hold no library handle, so every setting stays stored.

#include <gtest/gtest.h>

#include "engine/app/audio/tests/AudioTestSupport.h"

namespace {

using NiAudioSourceTest = AudioTest;

TEST_F(NiAudioSourceTest, AFreshSourceHasTheStartValues) {
    for (std::uint32_t uiType : {NiAudioSource::TYPE_3D, NiAudioSource::TYPE_2D, 7u}) {
        NiRefPtr<NiMilesSource> spSource = new NiMilesSource(uiType);
        EXPECT_EQ(spSource->GetType(), uiType);
        EXPECT_EQ(spSource->GetLoopCount(), 1u);
        EXPECT_EQ(spSource->GetGain(), 0.0f);
        EXPECT_EQ(spSource->GetFacing(), NiPoint3(-1, 0, 0));
        EXPECT_EQ(spSource->GetUp(), NiPoint3(0, 1, 0));
        NiPoint3 kVelocity(1, 1, 1);
        spSource->GetStoredVelocity(kVelocity);
        EXPECT_EQ(kVelocity, NiPoint3::ZERO);
        EXPECT_EQ(spSource->GetFadeStartTime(), -1.0f);
        // Of the flags only the Miles source's reusable bit is set.
        EXPECT_EQ(spSource->GetSourceFlags(), NiAudioSource::REUSABLE);
        EXPECT_EQ(spSource->GetFilename(), nullptr);
        EXPECT_EQ(spSource->GetStatus(), NiMilesSource::STATUS_NONE);
        EXPECT_FALSE(spSource->Load()); // no file
        float fMin = -1.0f;
        float fMax = -1.0f;
        spSource->GetMinMaxDistance(fMin, fMax);
        EXPECT_EQ(fMin, 0.0f);
        EXPECT_EQ(fMax, 0.0f);
        EXPECT_EQ(spSource->GetPlaybackRate(), 0);
    }
}

TEST_F(NiAudioSourceTest, FileNamesAndTheBareName) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiMilesSource> spSource = new NiMilesSource(NiAudioSource::TYPE_2D);
    spSource->SetFilename("sound\\ui\\click.wav");
    EXPECT_STREQ(spSource->GetFilename(), "sound\\ui\\click.wav");
    EXPECT_STREQ(spSource->GetBareFilename(), "click.wav");
    const struct {
        const char* pcPath;
        const char* pcBare;
    } akCases[] = {{"C:\\game\\sound\\hit.mp3", "hit.mp3"},
                   {"sound/monster/roar.wav", "roar.wav"},
                   {"plain", "plain"},
                   {"a.b\\c.d.wav", "c.d.wav"}};
    for (const auto& kCase : akCases) {
        spSource->SetFilename(kCase.pcPath);
        EXPECT_STREQ(spSource->GetBareFilename(), kCase.pcBare) << kCase.pcPath;
    }

    // The same name changes nothing while the source plays; without a handle, and for another
    // name, the source unloads first.
    const std::string kFile = WriteFile("one.wav", ConstantWav(10000));
    spSource->SetFilename(kFile.c_str());
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    spSource->SetFilename(kFile.c_str());
    EXPECT_TRUE(spSource->IsLoaded());
    EXPECT_NE(spSource->GetHandle(), nullptr);
    EXPECT_TRUE(spSource->Stop());
    spSource->SetFilename(kFile.c_str());
    EXPECT_FALSE(spSource->IsLoaded());
    ASSERT_TRUE(spSource->Load());
    spSource->SetFilename(WriteFile("two.wav", ConstantWav(100)).c_str());
    EXPECT_FALSE(spSource->IsLoaded());
    EXPECT_EQ(spSource->GetSoundData(), nullptr);
    // A name given as the source's own text survives the change.
    spSource->SetFilename(spSource->GetFilename());
    EXPECT_NE(spSource->GetFilename(), nullptr);
}

TEST_F(NiAudioSourceTest, StreamedAndReusableFlags) {
    NiRefPtr<NiMilesSource> spThree = new NiMilesSource(NiAudioSource::TYPE_3D);
    spThree->SetStreamed(true);
    EXPECT_FALSE(spThree->IsStreamed());
    EXPECT_TRUE(spThree->IsReusable());

    NiRefPtr<NiMilesSource> spTwo = new NiMilesSource(NiAudioSource::TYPE_2D);
    spTwo->SetStreamed(true);
    EXPECT_TRUE(spTwo->IsStreamed());
    EXPECT_FALSE(spTwo->IsReusable());
    spTwo->SetReusable(true);
    EXPECT_FALSE(spTwo->IsReusable());
    spTwo->SetStreamed(false);
    spTwo->SetReusable(true);
    EXPECT_TRUE(spTwo->IsReusable());

    // The cone turns the directional bit on; turning it off keeps the cone.
    spThree->SetCone(30.0f, 90.0f, 0.5f);
    EXPECT_TRUE(spThree->IsDirectional());
    spThree->SetDirectional(false);
    EXPECT_FALSE(spThree->IsDirectional());
    float afCone[3] = {};
    spThree->GetCone(afCone[0], afCone[1], afCone[2]);
    EXPECT_EQ(afCone[0], 30.0f);
    EXPECT_EQ(afCone[1], 90.0f);
    EXPECT_EQ(afCone[2], 0.5f);
}

TEST_F(NiAudioSourceTest, GainFadesOverTheCallersClock) {
    NiRefPtr<NiMilesSource> spSource = new NiMilesSource(NiAudioSource::TYPE_2D);
    spSource->SetGain(1.0f);
    EXPECT_TRUE(spSource->FadeGain(0.0f, 10.0f, 2.0f));
    const struct {
        float fTime;
        float fGain;
        bool bRunning;
    } akSteps[] = {{9.0f, 1.0f, true},   {10.0f, 1.0f, true}, {11.0f, 0.5f, true},
                   {11.5f, 0.25f, true}, {12.0f, 0.0f, true}, {12.5f, 0.0f, false}};
    for (const auto& kStep : akSteps) {
        spSource->Update(kStep.fTime);
        EXPECT_FLOAT_EQ(spSource->GetGain(), kStep.fGain) << kStep.fTime;
        EXPECT_EQ(spSource->GetFadeStartTime() != -1.0f, kStep.bRunning) << kStep.fTime;
    }
    // Once over, the fade leaves the gain alone.
    spSource->SetGain(0.8f);
    spSource->Update(20.0f);
    EXPECT_FLOAT_EQ(spSource->GetGain(), 0.8f);

    // A fade of no length ends at its start.
    spSource->FadeGain(0.3f, 5.0f, 0.0f);
    spSource->Update(4.0f);
    EXPECT_FLOAT_EQ(spSource->GetGain(), 0.8f);
    spSource->Update(5.0f);
    EXPECT_FLOAT_EQ(spSource->GetGain(), 0.3f);
    EXPECT_EQ(spSource->GetFadeStartTime(), -1.0f);
}

} // namespace
