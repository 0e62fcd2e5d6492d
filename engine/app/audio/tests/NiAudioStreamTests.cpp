// The audio objects in scene files: sources written and read back, old files' flag words, the
// running system and listener taking a file's settings, and a saved listener bringing the system.

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "engine/app/audio/tests/AudioTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using NiAudioStreamTest = AudioTest;

// SaveToBuffer: the objects saved as one scene file.
std::string SaveToBuffer(const std::vector<NiObject*>& kObjects) {
    NiObjectStream kStream;
    for (NiObject* pkObject : kObjects) {
        kStream.InsertObject(pkObject);
    }
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    if (!kStream.Save(spBuffer, uiSize)) {
        // A failed save becomes an empty string, so a caller has to check for that or let the load
        // that follows fail.
        return std::string();
    }
    // The size is passed along because a scene file is binary: built from the pointer alone, the
    // string would end at the first zero byte.
    return std::string(spBuffer.get(), uiSize);
}

// The stream belongs to the caller, because the tests go on to take the objects, or the error
// text, from it after the load.
bool LoadFromBuffer(NiObjectStream& kStream, const std::string& kBytes) {
    return kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()));
}

// A source with every setting away from its start value.
NiRefPtr<NiMilesSource> SetUpSource(std::uint32_t uiType, const std::string& kFile) {
    // The source is not loaded here, so it has no library handle and the settings below are kept
    // as stored values, ready to be saved.
    NiRefPtr<NiMilesSource> spSource = new NiMilesSource(uiType);
    spSource->SetName("voice");
    spSource->SetTranslate(1.0f, 2.0f, 3.0f);
    spSource->SetFilename(kFile.c_str());
    spSource->SetFacing(NiPoint3(0, 0, 1));
    spSource->SetUp(NiPoint3(0, 0, -1));
    spSource->SetCone(40.0f, 80.0f, 0.3f);
    spSource->SetMinMaxDistance(3.0f, 300.0f);
    spSource->SetGain(0.6f);
    spSource->SetLoopCount(0);
    spSource->SetPlaybackRate(11025);
    spSource->SetPlayTime(0.5f);
    spSource->SetPlayPosition(64);
    spSource->SetEffectsLevel(0.1f);
    spSource->SetOcclusion(0.2f);
    spSource->SetObstruction(0.3f);
    // The fade starts at time 4 and runs for 2. No test in this file calls Update on the source,
    // so the fade is still waiting when it is saved, and its start time can be compared after the
    // load.
    spSource->FadeGain(0.9f, 4.0f, 2.0f);
    spSource->SetVelocity(NiPoint3(5, 6, 7));
    return spSource;
}

// Each type makes two trips through a buffer, first unloaded and then loaded. IsEqual makes the
// broad comparison, and the single checks after it name the values that must come through.
TEST_F(NiAudioStreamTest, SourcesReadBackEqualAndNotLoaded) {
    ASSERT_TRUE(StartSound());
    const std::string kFile = WriteFile("sound/voice.wav", ConstantWav(1000));
    for (std::uint32_t uiType : {NiAudioSource::TYPE_3D, NiAudioSource::TYPE_2D}) {
        NiRefPtr<NiMilesSource> spSource = SetUpSource(uiType, kFile);
        // A 3D source ignores SetStreamed, so the flag is set for the 2D type alone and the check
        // below expects it there alone.
        if (uiType == NiAudioSource::TYPE_2D) {
            spSource->SetStreamed(true);
        }
        const std::string kBytes = SaveToBuffer({spSource});
        ASSERT_FALSE(kBytes.empty());
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBuffer(kStream, kBytes)) << kStream.GetErrorText();
        NiMilesSource* pkRead = NiDynamicCast<NiMilesSource>(kStream.GetObjectAt(0));
        ASSERT_NE(pkRead, nullptr);
        EXPECT_TRUE(pkRead->IsEqual(spSource)) << uiType;
        EXPECT_EQ(pkRead->GetType(), uiType);
        EXPECT_EQ(pkRead->IsStreamed(), uiType == NiAudioSource::TYPE_2D);
        // The file holds the provider by name, not as an object. The read source therefore gets
        // its record from the running system, which is why StartSound comes first.
        EXPECT_EQ(pkRead->GetProvider(), System()->GetProvider());
        NiPoint3 kVelocity;
        pkRead->GetStoredVelocity(kVelocity);
        EXPECT_EQ(kVelocity, NiPoint3(5, 6, 7));
        EXPECT_EQ(pkRead->GetFadeStartTime(), 4.0f);

        // A loaded source is written loaded and read back unloaded.
        ASSERT_TRUE(spSource->Load());
        NiObjectStream kLoaded;
        ASSERT_TRUE(LoadFromBuffer(kLoaded, SaveToBuffer({spSource})));
        NiMilesSource* pkUnloaded = NiDynamicCast<NiMilesSource>(kLoaded.GetObjectAt(0));
        ASSERT_NE(pkUnloaded, nullptr);
        EXPECT_FALSE(pkUnloaded->IsLoaded());
        // The original is loaded and the copy is not, so the two no longer compare equal, although
        // the same settings were written.
        EXPECT_FALSE(pkUnloaded->IsEqual(spSource));
        // The file name came along with the other settings, so the copy can load and play without
        // being given anything more.
        ASSERT_TRUE(pkUnloaded->Load());
        EXPECT_TRUE(pkUnloaded->Play());
    }
}

TEST_F(NiAudioStreamTest, AnOldFileKeepsTheSourceFlagsInTheObjectFlags) {
    ASSERT_TRUE(StartSound());
    const std::string kFile = WriteFile("old.wav", ConstantWav(100));
    SceneFile kScene(NiStreamVersion(10, 0, 1, 1), {"NiMilesSource"});
    SceneFile::AVFields kFields;
    // 0x49 is bits 0, 3 and 6. After the load the object flags are 0x09, so bit 6 has been taken
    // out of them, and DIRECTIONAL stands in the source's own flags.
    kFields.m_usFlags = 0x0049;
    kScene.BeginObjectNET(0, "old").AVObject(kFields);
    ByteBuilder& kBytes = kScene.Bytes();
    // The fields are written by hand in the order the reader takes them. One left out or written
    // with another size would shift everything behind it.
    kBytes.U32(NiAudioSource::TYPE_3D).SizedText(kFile).U8(0).U8(1);
    kScene.Point(NiPoint3(1, 0, 0)).Point(NiPoint3(0, 1, 0));
    kBytes.Float(30.0f).Float(60.0f).Float(0.5f); // cone, used: the source is directional
    kBytes.Float(2.0f).Float(50.0f).Float(0.75f); // distances, gain
    // The leading 3 is the loop count checked below.
    kBytes.U32(3).I32(0).Float(0.0f).U32(0).Float(0).Float(0).Float(0);
    kBytes.Float(0).Float(0).Float(-1.0f).Float(0);
    kScene.Point(NiPoint3::ZERO);
    kBytes.SizedText("Fast 2D"); // a part of the provider's name
    NiObjectStream kStream;
    ASSERT_TRUE(kScene.Load(kStream)) << kStream.GetErrorText();
    NiMilesSource* pkSource = NiDynamicCast<NiMilesSource>(kStream.GetObjectAt(0));
    ASSERT_NE(pkSource, nullptr);
    EXPECT_EQ(pkSource->GetFlags(), 0x09);
    // REUSABLE is masked out because a fresh Miles source already has it set, whatever the file
    // says.
    EXPECT_EQ(pkSource->GetSourceFlags() & ~NiAudioSource::REUSABLE, NiAudioSource::DIRECTIONAL);
    float afCone[3] = {};
    pkSource->GetCone(afCone[0], afCone[1], afCone[2]);
    EXPECT_EQ(afCone[1], 60.0f);
    EXPECT_EQ(pkSource->GetLoopCount(), 3u);
    EXPECT_FLOAT_EQ(pkSource->GetGain(), 0.75f);
    EXPECT_STREQ(pkSource->GetFilename(), kFile.c_str());
    EXPECT_EQ(pkSource->GetProvider(), System()->GetProvider());
}

TEST_F(NiAudioStreamTest, AProviderNameThatMatchesNothingKeepsTheCurrentProvider) {
    ASSERT_TRUE(StartSound());
    NiRefPtr<NiMilesSource> spSource =
        SetUpSource(NiAudioSource::TYPE_3D, WriteFile("a.wav", ConstantWav(100)));
    std::string kBytes = SaveToBuffer({spSource});
    // The provider's name is the last string of the file before the top-level list.
    const std::string kName = kMssProviderName;
    const std::size_t uiAt = kBytes.rfind(kName);
    ASSERT_NE(uiAt, std::string::npos);
    // The replacement has as many characters as the name, so the string's stored length stays
    // right and nothing behind it moves.
    kBytes.replace(uiAt, kName.size(), std::string(kName.size(), 'x'));
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBuffer(kStream, kBytes));
    NiMilesSource* pkRead = NiDynamicCast<NiMilesSource>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRead, nullptr);
    // An unknown name is no error: the load succeeds and the source takes the system's current
    // provider, with which it can load and play below.
    EXPECT_EQ(pkRead->GetProvider(), System()->GetProvider());
    ASSERT_TRUE(pkRead->Load());
    EXPECT_TRUE(pkRead->Play());
}

TEST_F(NiAudioStreamTest, AFileSystemObjectSetsTheRunningSystem) {
    ASSERT_TRUE(StartSound());
    NiMilesAudioSystem* pkSystem = System();
    // This source is held through all the cases, so a load that replaced the system or emptied its
    // list would show in the source count.
    NiRefPtr<NiAudioSource> spKept = pkSystem->CreateSource(NiAudioSource::TYPE_2D);
    const HDIGDRIVER hDriver = pkSystem->GetDigitalDriver();
    NiMilesProvider* pkProvider = pkSystem->GetProvider();
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    // The cases run in order on one system, so each result builds on the one before. The scale
    // starts at 1 and becomes 2.5; 0 and -1 are not positive and leave it at 2.5; then 4 is taken.
    const struct {
        const char* pcClass;
        float fUnits;
        float fAfter;
    } akCases[] = {{"NiMilesAudioSystem", 2.5f, 2.5f},
                   {"NiMilesAudioSystem", 0.0f, 2.5f},
                   {"NiAudioSystem", -1.0f, 2.5f},
                   {"NiAudioSystem", 4.0f, 4.0f}};
    for (const auto& kCase : akCases) {
        SceneFile kScene(NiObjectStream::WRITE_VERSION, {kCase.pcClass});
        kScene.BeginObject(0);
        // The scale is followed by one flag byte, the 7 that is read back after the loop.
        kScene.Bytes().Float(kCase.fUnits).U8(7);
        {
            // The inner block ends the stream before the checks, so that whatever it held is gone
            // when the live objects are counted against uiLive.
            NiObjectStream kStream;
            ASSERT_TRUE(kScene.Load(kStream)) << kStream.GetErrorText();
            EXPECT_EQ(kStream.GetObjectAt(0), pkSystem);
        }
        EXPECT_FLOAT_EQ(pkSystem->GetWorldUnitsPerMeter(), kCase.fAfter) << kCase.pcClass;
        EXPECT_EQ(NiAudioSystem::GetAudioSystem(), pkSystem);
        EXPECT_EQ(pkSystem->GetDigitalDriver(), hDriver);
        EXPECT_EQ(pkSystem->GetProvider(), pkProvider);
        EXPECT_TRUE(pkProvider->IsOpen());
        EXPECT_EQ(pkSystem->GetSourceCount(), 1u);
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
    }
    // Both class names make the Miles system, which keeps its flag apart from the base's.
    EXPECT_EQ(pkSystem->GetMilesFlag(), 7);
    EXPECT_EQ(pkSystem->GetFlag(), 0);

    // A bare source in a file is refused.
    SceneFile kBare(NiObjectStream::WRITE_VERSION, {"NiAudioSource"});
    kBare.BeginObject(0);
    NiObjectStream kStream;
    // The class is registered, but its loader makes no object, and that fails the load as a whole.
    EXPECT_FALSE(kBare.Load(kStream));
}

TEST_F(NiAudioStreamTest, ASavedListenerBringsTheAudioSystem) {
    ASSERT_TRUE(StartSound());
    NiMilesListener* pkListener = Listener();
    pkListener->SetDirection(NiPoint3(0, 0, 1));
    pkListener->SetUp(NiPoint3(1, 0, 0));
    System()->SetWorldUnitsPerMeter(3.0f);
    NiRefPtr<NiNode> spCamera = new NiNode;
    spCamera->AttachChild(pkListener);
    // Only the camera is handed over. The listener follows as its child, and the audio system is
    // written because the listener is, as the two class names below show.
    const std::string kBytes = SaveToBuffer({spCamera});
    // The listener is taken off before the camera goes, so it has no parent when the node read
    // from the file takes it as a child.
    spCamera->DetachChild(pkListener);
    spCamera = nullptr;
    ASSERT_NE(kBytes.find("NiMilesAudioSystem"), std::string::npos);
    ASSERT_NE(kBytes.find("NiMilesListener"), std::string::npos);

    // All three settings are moved away from the saved ones. Otherwise the checks after the load
    // would pass on values that had merely been left in place.
    pkListener->SetDirection(NiPoint3(1, 0, 0));
    pkListener->SetUp(NiPoint3(0, 1, 0));
    System()->SetWorldUnitsPerMeter(1.0f);
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBuffer(kStream, kBytes)) << kStream.GetErrorText();
        NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        ASSERT_NE(pkNode, nullptr);
        // The pointers are compared: the node holds the running listener itself, not a second one
        // made from the file.
        EXPECT_EQ(pkNode->GetAt(0), pkListener);
        // Takes the listener out of the loaded scene before the stream and its node go at the end
        // of the block.
        pkNode->DetachChild(pkListener);
    }
    // The file's values are the running ones' now, and both outlive the file.
    EXPECT_EQ(pkListener->GetDirection(), NiPoint3(0, 0, 1));
    EXPECT_EQ(pkListener->GetUp(), NiPoint3(1, 0, 0));
    EXPECT_FLOAT_EQ(System()->GetWorldUnitsPerMeter(), 3.0f);
    EXPECT_EQ(Listener(), pkListener);
    // The handle is still there, so taking the file's settings did not close the open listener.
    EXPECT_NE(pkListener->GetHandle(), nullptr);
    EXPECT_TRUE(pkListener->IsEqual(pkListener));
}

} // namespace
