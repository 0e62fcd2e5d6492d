// The audio system and its listener: the library's start-up, providers, world scale, speaker
// and room types, the frame update, shut-down, and where the listener hears from.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "engine/app/audio/NiAudioLibrary.h"
#include "engine/app/audio/tests/AudioTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "platform/sound/MssOutput.h"

namespace {

using NiAudioSystemTest = AudioTest;

// The test takes the library down and up again in its second half, so pointers fetched in the
// first half must not be used after ShutdownAudioLibrary.
TEST_F(NiAudioSystemTest, LibraryRegistersTheSixClassesAndMakesTheOneSystem) {
    ASSERT_TRUE(IsAudioLibraryStarted());
    NiMilesAudioSystem* pkSystem = System();
    ASSERT_NE(pkSystem, nullptr);
    ASSERT_NE(Listener(), nullptr);
    // The systems and listeners a file names are the running ones; a bare source is none.
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiAudioSystem"), pkSystem);
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiMilesAudioSystem"), pkSystem);
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiAudioListener"), Listener());
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiMilesListener"), Listener());
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiAudioSource"), nullptr);
    EXPECT_EQ(NiLoaderRegistry::CreateObjectByName("NiAudioSource"), nullptr);
    // Unlike the systems and listeners above, a source is a new object on each call, so a counted
    // pointer holds it.
    NiRefPtr<NiObject> spSource = NiLoaderRegistry::CreateObjectByName("NiMilesSource");
    ASSERT_NE(NiDynamicCast<NiMilesSource>(spSource), nullptr);
    // The inner cast takes the plain pointer out of the NiRefPtr and the outer one steps down to
    // the Miles class, which the assertion above has confirmed. A source made by name starts as a
    // 3D one.
    EXPECT_EQ(static_cast<NiMilesSource*>(static_cast<NiObject*>(spSource))->GetType(),
              NiAudioSource::TYPE_3D);
    // Released while the library is still up, so that no source outlives the system it belongs to.
    spSource = nullptr;

    ShutdownAudioLibrary();
    EXPECT_EQ(NiAudioSystem::GetAudioSystem(), nullptr);
    EXPECT_EQ(NiLoaderRegistry::GetLoader("NiMilesSource"), nullptr);
    ShutdownAudioLibrary(); // harmless again
    // Shows that the library can start a second time, and leaves it started for the engine's
    // shut-down in TearDown.
    InitAudioLibrary();
    EXPECT_NE(NiAudioSystem::GetAudioSystem(), nullptr);
    EXPECT_NE(NiLoaderRegistry::GetLoader("NiMilesAudioSystem"), nullptr);
}

TEST_F(NiAudioSystemTest, StartupListsTheProviderClosedAndTheGameChoosesIt) {
    NiMilesAudioSystem* pkSystem = System();
    EXPECT_EQ(pkSystem->GetDigitalDriver(), nullptr);
    ASSERT_TRUE(pkSystem->Startup("client/miles"));
    EXPECT_NE(pkSystem->GetDigitalDriver(), nullptr);
    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    NiMilesProvider* pkProvider = pkSystem->GetFirstProvider(kPos);
    ASSERT_NE(pkProvider, nullptr);
    // The second step already ends the walk, so the start-up has listed exactly one provider.
    EXPECT_EQ(pkSystem->GetNextProvider(kPos), nullptr);
    EXPECT_NE(std::strstr(pkProvider->GetName(), "Miles Fast 2D Positional Audio"), nullptr);
    EXPECT_FALSE(pkProvider->IsOpen());
    EXPECT_EQ(pkProvider->GetActiveSampleCount(), 0);
    EXPECT_EQ(pkSystem->GetProvider(), nullptr);

    // Without a provider the speaker and room calls refuse.
    EXPECT_FALSE(pkSystem->SetSpeakerType(0));
    EXPECT_FALSE(pkSystem->SetBestSpeakerType());
    EXPECT_FALSE(pkSystem->SetRoomType(1));
    EXPECT_EQ(pkSystem->GetRoomType(), 0);
    EXPECT_FALSE(pkSystem->ProviderSupportsRoomType(nullptr));

    pkSystem->SetProvider(pkProvider);
    EXPECT_FALSE(pkProvider->IsOpen()); // choosing opens nothing
    // A closed provider takes no speaker type, but a room type.
    EXPECT_FALSE(pkSystem->SetBestSpeakerType());
    EXPECT_TRUE(pkSystem->SetRoomType(3));
    EXPECT_EQ(pkSystem->GetRoomType(), 3);
    EXPECT_TRUE(pkSystem->ProviderSupportsRoomType(pkProvider));

    // Opening the listener opens the provider with speaker type 0.
    Listener()->Open(pkProvider);
    EXPECT_TRUE(pkProvider->IsOpen());
    EXPECT_NE(Listener()->GetHandle(), nullptr);
    EXPECT_EQ(pkSystem->GetSpeakerType(), AIL_3D_2_SPEAKER);
    // The output is stereo: of 5 down to 0 the headphone type is the first it takes.
    EXPECT_TRUE(pkSystem->SetBestSpeakerType());
    EXPECT_EQ(pkSystem->GetSpeakerType(), AIL_3D_HEADPHONE);
    // The stereo output cannot take the 5.1 type. The refused call leaves the earlier type in
    // place, as the next check shows.
    EXPECT_FALSE(pkSystem->SetSpeakerType(AIL_3D_51_SPEAKER));
    EXPECT_EQ(pkSystem->GetSpeakerType(), AIL_3D_HEADPHONE);
    EXPECT_TRUE(pkSystem->SetSpeakerType(AIL_3D_2_SPEAKER));

    S32 iLimit = 8;
    // The preference is passed by address and reports 1 when taken. Reading the attribute of the
    // same name into a separate variable shows that the 8 reached the provider; a null provider
    // gives 0.
    EXPECT_EQ(pkSystem->SetProviderPreference(pkProvider, kMssMaxSamplesName, &iLimit), 1);
    S32 iRead = 0;
    pkSystem->GetProviderAttribute(pkProvider, kMssMaxSamplesName, &iRead);
    EXPECT_EQ(iRead, 8);
    EXPECT_EQ(pkSystem->SetProviderPreference(nullptr, kMssMaxSamplesName, &iLimit), 0);
    EXPECT_FALSE(pkSystem->QueryReserved());
}

TEST_F(NiAudioSystemTest, StartupFailsWithoutAnAudioDevice) {
    // Undoes the deviceless output from SetUp, so that Startup has to look for a real device
    // through SDL.
    MssUseDevicelessOutput(0);
    const char* pcOld = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because the setenv call below may invalidate the pointer that getenv
    // returned.
    const std::string kOld = pcOld ? pcOld : "";
    // A driver name SDL does not know makes the start fail on any machine, with or without sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    EXPECT_FALSE(System()->Startup("miles"));
    EXPECT_EQ(System()->GetDigitalDriver(), nullptr);
    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    EXPECT_EQ(System()->GetFirstProvider(kPos), nullptr);
    EXPECT_NE(std::strlen(System()->GetLastErrorText()), 0u);
    // The environment belongs to the whole process, so later tests would inherit the false driver
    // name. A variable that was not set before is removed, not set to an empty text.
    if (pcOld) {
        setenv("SDL_AUDIODRIVER", kOld.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST_F(NiAudioSystemTest, WorldScaleReachesOnlyOpenProviders) {
    NiMilesAudioSystem* pkSystem = System();
    // Zero and negative scales are refused, and the starting value of 1 stays.
    EXPECT_FALSE(pkSystem->SetWorldUnitsPerMeter(0.0f));
    EXPECT_FALSE(pkSystem->SetWorldUnitsPerMeter(-2.0f));
    EXPECT_FLOAT_EQ(pkSystem->GetWorldUnitsPerMeter(), 1.0f);

    // A source 8 units ahead with the minimum distance 2 plays at a quarter; with 2 units per
    // meter (distance factor 0.5) it plays at half, but only once the provider is open.
    ASSERT_TRUE(pkSystem->Startup("miles"));
    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    NiMilesProvider* pkProvider = pkSystem->GetFirstProvider(kPos);
    pkSystem->SetProvider(pkProvider);
    EXPECT_TRUE(pkSystem->SetWorldUnitsPerMeter(2.0f)); // closed: no factor sent
    EXPECT_FLOAT_EQ(pkSystem->GetWorldUnitsPerMeter(), 2.0f);
    Listener()->Open(pkProvider);
    Listener()->SetDirection(NiPoint3(0, 0, -1)); // the library's +z: straight ahead
    Listener()->UpdateWorldData();
    NiRefPtr<NiAudioSource> spSource = pkSystem->CreateSource(NiAudioSource::TYPE_3D);
    spSource->SetFilename(WriteFile("hum.wav", ConstantWav(100000)).c_str());
    ASSERT_TRUE(spSource->Load());
    spSource->SetGain(1.0f);
    spSource->SetMinMaxDistance(2.0f, 1000.0f);
    // A loop count of 0 repeats without end in Miles, so the sound cannot run out between the two
    // measurements.
    spSource->SetLoopCount(0);
    spSource->SetTranslate(0.0f, 0.0f, -8.0f);
    // SetTranslate changes the local placement only; this turns it into the world placement that
    // the system's Update works from.
    spSource->UpdateWorldData();
    ASSERT_TRUE(spSource->Play());
    pkSystem->Update(0.0f, true);
    // A source straight ahead is shared between both sides at equal power, sqrt(0.5) or about
    // 0.707 each. The expected levels are therefore about 0.177 before the scale takes effect and
    // 0.354 after.
    const double kCentre = std::sqrt(0.5);
    double dLeft = 0.0;
    double dRight = 0.0;
    Levels(dLeft, dRight);
    EXPECT_NEAR(dLeft, 0.25 * kCentre, 0.003);
    EXPECT_NEAR(dRight, 0.25 * kCentre, 0.003);
    // The value is the one already stored, yet the call has an effect, because the provider is
    // open now and receives the factor. The 8 units then count as 4, and 2 / 4 replaces 2 / 8.
    EXPECT_TRUE(pkSystem->SetWorldUnitsPerMeter(2.0f)); // open: factor 1 / 2
    Levels(dLeft, dRight);
    EXPECT_NEAR(dLeft, 0.5 * kCentre, 0.003);
    EXPECT_NEAR(dRight, 0.5 * kCentre, 0.003);
}

TEST_F(NiAudioSystemTest, ListenerSendsItsPlacementWithZNegated) {
    ASSERT_TRUE(System()->Startup("miles"));
    NiMilesListener* pkListener = Listener();
    // Closed: no call reaches the library, the read-backs are zero.
    pkListener->SetTranslate(5.0f, 6.0f, 7.0f);
    pkListener->UpdateWorldData();
    pkListener->Update();
    // The nines tell a written zero from an untouched argument. Position and velocity come back as
    // zero from a closed listener, while GetOrientation leaves both of its arguments as they were.
    NiPoint3 kPoint(9, 9, 9);
    pkListener->GetPosition(kPoint);
    EXPECT_EQ(kPoint, NiPoint3::ZERO);
    kPoint = NiPoint3(9, 9, 9);
    pkListener->GetVelocity(kPoint);
    EXPECT_EQ(kPoint, NiPoint3::ZERO);
    NiPoint3 kFacing(9, 9, 9);
    NiPoint3 kUp(9, 9, 9);
    pkListener->GetOrientation(kFacing, kUp);
    EXPECT_EQ(kFacing, NiPoint3(9, 9, 9));

    NiMilesAudioSystem::ProviderPosition kPos = nullptr;
    pkListener->Open(System()->GetFirstProvider(kPos));
    ASSERT_NE(pkListener->GetHandle(), nullptr);
    pkListener->SetDirection(NiPoint3(0, 1, 0));
    pkListener->SetUp(NiPoint3(0, 0, 1));
    // The translation was set before Open and is not repeated, so the values read below also show
    // that a closed listener keeps its placement.
    pkListener->Update();
    F32 afRaw[6] = {};
    // Reads straight from the library, past the listener's own getters, to see the sign it was
    // really given: z 7 arrives as -7.
    AIL_3D_position(pkListener->GetHandle(), &afRaw[0], &afRaw[1], &afRaw[2]);
    EXPECT_EQ(afRaw[0], 5.0f);
    EXPECT_EQ(afRaw[1], 6.0f);
    EXPECT_EQ(afRaw[2], -7.0f);
    // The six values are the facing followed by the up vector. Index 1 is the facing's y,
    // unchanged at 1, and index 5 is the up vector's z, turned from 1 to -1.
    AIL_3D_orientation(pkListener->GetHandle(), &afRaw[0], &afRaw[1], &afRaw[2], &afRaw[3],
                       &afRaw[4], &afRaw[5]);
    EXPECT_EQ(afRaw[1], 1.0f);
    EXPECT_EQ(afRaw[5], -1.0f);
    // The getters negate z again, so -7 comes back as the engine's 7 and callers never see the
    // library's handedness.
    pkListener->GetPosition(kPoint);
    EXPECT_EQ(kPoint, NiPoint3(5, 6, 7));
    pkListener->GetOrientation(kFacing, kUp);
    EXPECT_EQ(kFacing, NiPoint3(0, 1, 0));
    EXPECT_EQ(kUp, NiPoint3(0, 0, 1));

    // A turned parent turns the facing: a quarter turn about y takes +y facing nowhere, but
    // takes the +z up vector to +x.
    NiRefPtr<NiNode> spCamera = new NiNode;
    NiMatrix3 kTurn;
    kTurn.MakeYRotation(-1.5707963f);
    spCamera->SetRotate(kTurn);
    spCamera->AttachChild(pkListener);
    // Passes the camera's rotation down to its child, so it must come before the listener's own
    // Update, which sends the result.
    spCamera->Update(0.0f);
    pkListener->Update();
    pkListener->GetOrientation(kFacing, kUp);
    EXPECT_NEAR(kFacing.y, 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(kUp.x), 1.0f, 1e-5f);
    EXPECT_NEAR(kUp.z, 0.0f, 1e-5f);
    // The listener outlives this local camera, so it is taken off before the camera goes.
    spCamera->DetachChild(pkListener);
}

TEST_F(NiAudioSystemTest, TheSideOfASourceFollowsTheListener) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiAudioSource> spSource = System()->CreateSource(NiAudioSource::TYPE_3D);
    spSource->SetFilename(WriteFile("hum.wav", ConstantWav(100000)).c_str());
    spSource->SetGain(1.0f);
    spSource->SetLoopCount(0);
    ASSERT_TRUE(spSource->Load());
    ASSERT_TRUE(spSource->Play());
    // The engine is right-handed: with facing f and up u the right is f x u.
    const double kCentre = std::sqrt(0.5);
    // For facing +x and up +y, f x u is (1,0,0) x (0,1,0) = (0,0,1), so +z is right; with up -y it
    // is (0,0,-1), and the same source is left. The moved listener has its source at (10,0,9) -
    // (10,0,10) = (0,0,-1), again left. Every source is one unit away, so the levels differ by
    // side and not by distance.
    const struct {
        const char* pcName;
        NiPoint3 kFacing;
        NiPoint3 kUp;
        NiPoint3 kListener;
        NiPoint3 kSource;
        double dLeft;
        double dRight;
    } akCases[] = {
        {"facing +x, source at +z is right", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, 0, 1},
        {"facing +x, source at -z is left", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, -1}, 1, 0},
        {"facing +x, source ahead", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, kCentre, kCentre},
        {"facing -z, source at +x is right", {0, 0, -1}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1},
        {"moved listener", {1, 0, 0}, {0, 1, 0}, {10, 0, 10}, {10, 0, 9}, 1, 0},
        {"upside down", {1, 0, 0}, {0, -1, 0}, {0, 0, 0}, {0, 0, 1}, 1, 0},
    };
    for (const auto& kCase : akCases) {
        Listener()->SetDirection(kCase.kFacing);
        Listener()->SetUp(kCase.kUp);
        Listener()->SetTranslate(kCase.kListener);
        Listener()->UpdateWorldData();
        spSource->SetTranslate(kCase.kSource);
        spSource->UpdateWorldData();
        // Must follow both UpdateWorldData calls and come before Levels, as it hands the new
        // placement to the library; otherwise the frames would be mixed with the previous case's.
        System()->Update(0.0f, true);
        double dLeft = 0.0;
        double dRight = 0.0;
        Levels(dLeft, dRight);
        EXPECT_NEAR(dLeft, kCase.dLeft, 0.003) << kCase.pcName;
        EXPECT_NEAR(dRight, kCase.dRight, 0.003) << kCase.pcName;
    }
}

TEST_F(NiAudioSystemTest, UpdateWithoutUpdateAllTouchesNothing) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiAudioSource> spSource = System()->CreateSource(NiAudioSource::TYPE_2D);
    // A fade of no length that starts at time 0 is due at any later time, so the first update that
    // really reaches the source sets the gain to 1.
    spSource->FadeGain(1.0f, 0.0f, 0.0f);
    Listener()->SetTranslate(3.0f, 0.0f, 0.0f);
    Listener()->UpdateWorldData();
    // Both updates use the same time, 5, and differ in the flag alone, so whatever changes after
    // the second one is due to the flag.
    System()->Update(5.0f, false);
    EXPECT_FLOAT_EQ(spSource->GetGain(), 0.0f);
    NiPoint3 kPosition;
    Listener()->GetPosition(kPosition);
    EXPECT_EQ(kPosition, NiPoint3::ZERO);
    System()->Update(5.0f, true);
    EXPECT_FLOAT_EQ(spSource->GetGain(), 1.0f);
    Listener()->GetPosition(kPosition);
    EXPECT_EQ(kPosition, NiPoint3(3, 0, 0));
}

TEST_F(NiAudioSystemTest, SourcesListThemselvesAndShutdownUnloadsThem) {
    ASSERT_TRUE(StartSound());
    NiMilesAudioSystem* pkSystem = System();
    EXPECT_EQ(pkSystem->GetSourceCount(), 0u);
    NiRefPtr<NiAudioSource> spFirst = pkSystem->CreateSource(NiAudioSource::TYPE_2D);
    NiRefPtr<NiAudioSource> spSecond = pkSystem->CreateSource(NiAudioSource::TYPE_3D);
    NiAudioSystem::Position kPos = nullptr;
    // The list keeps the order of creation, and the walk ends with null after the second source.
    EXPECT_EQ(pkSystem->GetFirstSource(kPos), spFirst);
    EXPECT_EQ(pkSystem->GetNextSource(kPos), spSecond);
    EXPECT_EQ(pkSystem->GetNextSource(kPos), nullptr);
    // A referenced source stays listed.
    pkSystem->RemoveSource(spFirst);
    EXPECT_EQ(pkSystem->GetSourceCount(), 2u);
    // The test held the last reference, so the source is destroyed here and takes itself off the
    // list.
    spFirst = nullptr;
    EXPECT_EQ(pkSystem->GetSourceCount(), 1u);

    spSecond->SetFilename(WriteFile("a.wav", ConstantWav(1000)).c_str());
    ASSERT_TRUE(spSecond->Load());
    ASSERT_TRUE(spSecond->Play());
    // Shut down in the middle of playing. The test's reference keeps the source object alive, but
    // it comes out unloaded and off the list, which is why the count is 0 while spSecond is still
    // usable.
    pkSystem->Shutdown();
    EXPECT_FALSE(spSecond->IsLoaded());
    EXPECT_EQ(pkSystem->GetSourceCount(), 0u);
    EXPECT_EQ(Listener()->GetHandle(), nullptr);
    EXPECT_EQ(pkSystem->GetDigitalDriver(), nullptr);
    NiMilesAudioSystem::ProviderPosition kProviders = nullptr;
    EXPECT_EQ(pkSystem->GetFirstProvider(kProviders), nullptr);
    EXPECT_EQ(pkSystem->GetProvider(), nullptr);
    // The source lives on without the provider record that went with the shut-down.
    EXPECT_EQ(NiDynamicCast<NiMilesSource>(spSecond)->GetProvider(), nullptr);
    pkSystem->Shutdown(); // finds nothing to close
    // The system starts again; the old source plays once it is given its file anew.
    EXPECT_TRUE(StartSound());
    EXPECT_NE(Listener()->GetHandle(), nullptr);
    ASSERT_TRUE(spSecond->Load());
    // A successful Load does not promise sound here: the source came out of the shut-down without
    // a provider, and Play refuses until SetFilename below gives it another file.
    EXPECT_FALSE(spSecond->Play());
    spSecond->SetFilename(WriteFile("b.wav", ConstantWav(1000)).c_str());
    ASSERT_TRUE(spSecond->Load());
    EXPECT_TRUE(spSecond->Play());
}

} // namespace
