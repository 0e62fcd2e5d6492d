/*
 * Checks that objects with extra data and controllers survive saving, loading and deep copying,
 * and that scene files of older versions are brought into the present form while they load. The
 * fixture first registers a creation function under each class name the files use. Two tests then
 * build a rich object in memory and compare it with its copy; the others write a small file block
 * by block through SceneFile, load it with NiObjectStream and inspect what comes out. Links in
 * those files are block numbers, so a class's position in the list given to SceneFile must match
 * its BeginObject number. Each test ends with a count of live objects, including those whose load
 * must fail.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiBinaryExtraData.h"
#include "engine/core/object/NiBooleanExtraData.h"
#include "engine/core/object/NiColorExtraData.h"
#include "engine/core/object/NiExtraData.h"
#include "engine/core/object/NiFloatExtraData.h"
#include "engine/core/object/NiFloatsExtraData.h"
#include "engine/core/object/NiIntegerExtraData.h"
#include "engine/core/object/NiIntegersExtraData.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiStringExtraData.h"
#include "engine/core/object/NiStringsExtraData.h"
#include "engine/core/object/NiSwitchStringExtraData.h"
#include "engine/core/object/NiVectorExtraData.h"
#include "engine/core/object/NiVertWeightsExtraData.h"
#include "engine/core/object/tests/ObjectTestClasses.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/ByteBuilder.h"

namespace {

struct LoaderEntry {
    const char* pcName;
    NiLoaderRegistry::CreateFunction pfnCreate;
};

// m_kPrevious runs parallel to this table by index, so both loops of the fixture must walk it in
// the same order. A class that a test writes into a file needs an entry here even when its object
// is dropped after loading, as happens with NiVertWeightsExtraData.
const LoaderEntry akLoaders[] = {
    {"NiBinaryExtraData", NiBinaryExtraData::CreateObject},
    {"NiBooleanExtraData", NiBooleanExtraData::CreateObject},
    {"NiColorExtraData", NiColorExtraData::CreateObject},
    {"NiExtraData", NiExtraData::CreateObject},
    {"NiFloatExtraData", NiFloatExtraData::CreateObject},
    {"NiFloatsExtraData", NiFloatsExtraData::CreateObject},
    {"NiIntegerExtraData", NiIntegerExtraData::CreateObject},
    {"NiIntegersExtraData", NiIntegersExtraData::CreateObject},
    {"NiStringExtraData", NiStringExtraData::CreateObject},
    {"NiStringsExtraData", NiStringsExtraData::CreateObject},
    {"NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject},
    {"NiVectorExtraData", NiVectorExtraData::CreateObject},
    {"NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject},
    {"TestObject", TestObject::CreateObject},
    {"TestController", TestController::CreateObject},
};

// Registers the classes these files name (making the registry when nobody else has), and
// takes them away again.
class NiObjectFormsTest : public ::testing::Test {
protected:
    // Leaves the registry holding the loaders of the table, whatever was there before, and
    // remembers enough to undo it.
    void SetUp() override {
        m_bOwnRegistry = !NiLoaderRegistry::Exists();
        if (m_bOwnRegistry) {
            NiLoaderRegistry::Create();
        }
        for (const LoaderEntry& kEntry : akLoaders) {
            // The former loader has to be fetched before RegisterLoader puts the new one in its
            // place. A null result is kept as well, so that the indices stay in step with the
            // table.
            m_kPrevious.push_back(NiLoaderRegistry::GetLoader(kEntry.pcName));
            NiLoaderRegistry::RegisterLoader(kEntry.pcName, kEntry.pfnCreate);
        }
        m_uiLive = NiRefObject::GetLiveObjectCount();
    }
    // Runs after the test body has returned, so streams and smart pointers local to the test are
    // already gone when the live objects are counted.
    void TearDown() override {
        for (std::size_t ui = 0; ui < std::size(akLoaders); ui++) {
            // Null means the name had no loader before the test, so it is removed rather than
            // restored.
            if (m_kPrevious[ui]) {
                NiLoaderRegistry::RegisterLoader(akLoaders[ui].pcName, m_kPrevious[ui]);
            } else {
                NiLoaderRegistry::UnregisterLoader(akLoaders[ui].pcName);
            }
        }
        // Only a registry made by SetUp is destroyed; one that existed earlier stays, with its
        // former loaders back in place.
        if (m_bOwnRegistry) {
            NiLoaderRegistry::Destroy();
        }
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLive) << "objects leaked";
    }

    bool m_bOwnRegistry = false;
    std::vector<NiLoaderRegistry::CreateFunction> m_kPrevious;
    std::uint32_t m_uiLive = 0;
};

// Lists the names in the order the object stores them, which the tests expect to be ascending by
// name and not the order of insertion. A null name becomes "(null)", since a std::string must not
// be built from a null pointer.
std::vector<std::string> ExtraDataNames(const NiObjectNET& kObject) {
    std::vector<std::string> kNames;
    for (std::uint32_t ui = 0; ui < kObject.GetExtraDataSize(); ui++) {
        const char* pcName = kObject.GetExtraDataAt(ui)->GetName();
        kNames.push_back(pcName ? pcName : "(null)");
    }
    return kNames;
}

// Builds an object with twelve kinds of extra data and a chain of two controllers. The controllers
// outlive the local pointers because the object's chain holds them too.
NiRefPtr<TestObject> MakeRichObject() {
    NiRefPtr<TestObject> spObject = new TestObject;
    spObject->SetName("Chest");
    const std::int32_t aiValues[] = {7, -8};
    const float afValues[] = {0.5f};
    // The null entry makes the list of strings and the switch string carry a missing text through
    // saving and copying.
    const char* const apcTexts[] = {"lid", nullptr};
    std::unique_ptr<char[]> pcBytes(new char[3]{'a', 'b', 'c'});
    spObject->AddExtraData("Binary", new NiBinaryExtraData(3, std::move(pcBytes)));
    spObject->AddExtraData("Bool", new NiBooleanExtraData(true));
    spObject->AddExtraData("Color", new NiColorExtraData(0.25f, 0.5f, 0.75f, 0.5f));
    spObject->AddExtraData("Float", new NiFloatExtraData(-1.5f));
    spObject->AddExtraData("Floats", new NiFloatsExtraData(1, afValues));
    spObject->AddExtraData("Integer", new NiIntegerExtraData(42));
    spObject->AddExtraData("Integers", new NiIntegersExtraData(2, aiValues));
    spObject->AddExtraData("Plain", new NiExtraData);
    spObject->AddExtraData("String", new NiStringExtraData("gold"));
    spObject->AddExtraData("Strings", new NiStringsExtraData(2, apcTexts));
    NiSwitchStringExtraData* pkSwitch = new NiSwitchStringExtraData(2, apcTexts);
    pkSwitch->SetIndex(1);
    spObject->AddExtraData("Switch", pkSwitch);
    spObject->AddExtraData("Vector", new NiVectorExtraData(1, 2, 3, 4));

    NiRefPtr<TestController> spSecond = new TestController;
    // SetTarget also puts the controller at the front of the target's chain. The one attached last
    // is therefore the head, and the round trip test looks for its flags, 0x0037, there.
    spSecond->SetTarget(spObject);
    NiRefPtr<TestController> spFirst = new TestController;
    spFirst->SetTarget(spObject);
    spFirst->SetFlags(0x0037);
    spFirst->SetFrequency(2.0f);
    spFirst->SetPhase(0.5f);
    spFirst->SetLoKeyTime(1.0f);
    spFirst->SetHiKeyTime(3.0f);
    return spObject;
}

TEST_F(NiObjectFormsTest, RoundTripThroughAMemoryBufferGivesAnEqualObject) {
    NiRefPtr<TestObject> spSource = MakeRichObject();
    std::unique_ptr<char[]> spBuffer;
    std::uint32_t uiSize = 0;
    {
        // The saving stream ends with this scope, so the loading stream below has nothing to go on
        // but the bytes in spBuffer.
        NiObjectStream kStream;
        kStream.InsertObject(spSource);
        ASSERT_TRUE(kStream.Save(spBuffer, uiSize));
    }
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(spBuffer.get(), uiSize)) << kStream.GetErrorText();
    // One object was inserted and one comes back: extra data and controllers are reached through
    // it and do not count as objects of their own.
    ASSERT_EQ(kStream.GetObjectCount(), 1u);
    TestObject* pkLoaded = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spSource));
    EXPECT_EQ(ExtraDataNames(*pkLoaded), ExtraDataNames(*spSource));
    ASSERT_NE(pkLoaded->GetControllers(), nullptr);
    // The target must be the loaded object. IsEqual would not show a wrong one, as it also holds
    // between objects whose controllers have different targets.
    EXPECT_EQ(pkLoaded->GetControllers()->GetTarget(), pkLoaded);
    EXPECT_EQ(pkLoaded->GetControllers()->GetFlags(), 0x0037);
    EXPECT_EQ(pkLoaded->GetControllers()->GetChainLength(), 2u);
}

TEST_F(NiObjectFormsTest, CreateDeepCopyIsADeepEqualCopy) {
    NiRefPtr<TestObject> spSource = MakeRichObject();
    NiRefPtr<NiObject> spCopy = spSource->CreateDeepCopy();
    ASSERT_NE(spCopy, nullptr);
    EXPECT_NE(spCopy, static_cast<NiObject*>(spSource));
    // The copy comes back with spCopy as its sole holder; a higher count would mean a reference
    // left behind by the copying.
    EXPECT_EQ(spCopy->GetRefCount(), 1u);
    EXPECT_TRUE(spCopy->IsEqual(spSource));
    NiObjectNET* pkCopy = NiDynamicCast<NiObjectNET>(static_cast<NiObject*>(spCopy));
    // Equal content is not enough for a deep copy: the extra data must be another object, not one
    // shared with the source.
    EXPECT_NE(pkCopy->GetExtraData("String"), spSource->GetExtraData("String"));
}

TEST_F(NiObjectFormsTest, OldChainOfExtraDataBecomesNamedEntries) {
    // 4.2.2.0: the object names the first of a chain; a plain extra data with raw bytes turns
    // into a binary one in its place.
    SceneFile kFile(NiStreamVersion(4, 2, 2, 0),
                    {"TestObject", "NiStringExtraData", "NiExtraData", "NiIntegerExtraData"});
    // In this version the word after the name is a link to the first extra data, block 1, and not
    // a count. The chain then runs 1, 2, 3 through the first word of each extra data block.
    kFile.BeginObject(0).Bytes().SizedText("Box").U32(1).U32(NULL_LINK);
    // The second word holds 0 here, while blocks 2 and 3 give the number of bytes that follow, 12
    // and 4. The string must load as "blue" all the same.
    kFile.BeginObject(1).Bytes().U32(2).U32(0).SizedText("blue");
    kFile.BeginObject(2).Bytes().U32(3).U32(12).Text("twelve bytes");
    kFile.BeginObject(3).Bytes().U32(NULL_LINK).U32(4).I32(-5);

    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    TestObject* pkObject = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    EXPECT_STREQ(pkObject->GetName(), "Box");
    // The number in a made-up name is the count of entries at the time of adding: string 000,
    // binary 001, integer 002. The list itself is in name order, so the binary entry comes first.
    // Its name already follows the new class, which shows that the conversion happens before the
    // naming.
    EXPECT_EQ(ExtraDataNames(*pkObject),
              (std::vector<std::string>{"NiBinaryED001", "NiIntegerED002", "NiStringED000"}));
    NiBinaryExtraData* pkBinary =
        NiDynamicCast<NiBinaryExtraData>(pkObject->GetExtraData("NiBinaryED001"));
    ASSERT_NE(pkBinary, nullptr);
    ASSERT_EQ(pkBinary->GetSize(), 12u);
    EXPECT_EQ(std::memcmp(pkBinary->GetData(), "twelve bytes", 12), 0);
    // Once the entries are in the object's array the old link must be gone, or the replaced object
    // would still point into the former chain.
    EXPECT_EQ(pkBinary->GetChainNext(), nullptr);
    EXPECT_STREQ(
        static_cast<NiStringExtraData*>(pkObject->GetExtraData("NiStringED000"))->GetValue(),
        "blue");
}

TEST_F(NiObjectFormsTest, ChainThatRunsInACircleStillEnds) {
    SceneFile kFile(NiStreamVersion(4, 2, 2, 0),
                    {"TestObject", "NiIntegerExtraData", "NiIntegerExtraData"});
    // Block 1 names block 2 as its next and block 2 names block 1. The load has to succeed with
    // each of them added once, giving two entries.
    kFile.BeginObject(0).Bytes().SizedText("Loop").U32(1).U32(NULL_LINK);
    kFile.BeginObject(1).Bytes().U32(2).U32(4).I32(1);
    kFile.BeginObject(2).Bytes().U32(1).U32(4).I32(2);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream));
    TestObject* pkObject = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    EXPECT_EQ(pkObject->GetExtraDataSize(), 2u);
}

class NiObjectFormsGroup : public NiObjectFormsTest,
                           public ::testing::WithParamInterface<std::uint32_t> {};

// The body writes the same three fields for each version: the name, no extra data and no
// controller. No group id is written here, so where one belongs in the file it has to come from
// SceneFile. A reader that expects it in the wrong version would be four bytes off and could not
// find "Node".
TEST_P(NiObjectFormsGroup, BlockGroupIdComesBeforeTheNameOnlyWhereFilesCarryIt) {
    SceneFile kFile(GetParam(), {"TestObject"});
    ByteBuilder& kBytes = kFile.BeginObject(0).Bytes();
    kBytes.SizedText("Node").U32(0).U32(NULL_LINK);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    TestObject* pkObject = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    EXPECT_STREQ(pkObject->GetName(), "Node");
}

INSTANTIATE_TEST_SUITE_P(Versions, NiObjectFormsGroup,
                         ::testing::Values(NiStreamVersion(5, 0, 0, 6),
                                           NiStreamVersion(10, 1, 0, 113),
                                           NiStreamVersion(10, 1, 0, 114)));

TEST_F(NiObjectFormsTest, OldColourAndVectorGetTheirFourthComponentAndWeightsGo) {
    SceneFile kFile(NiStreamVersion(5, 0, 0, 13), {"TestObject", "NiColorExtraData",
                                                   "NiVectorExtraData", "NiVertWeightsExtraData"});
    // Here the name is followed by a count, 3, and then by the links 1, 2 and 3, unlike the single
    // link of version 4.2.2.0.
    kFile.BeginObject(0).Bytes().SizedText("Lamp").U32(3).U32(1).U32(2).U32(3).U32(NULL_LINK);
    kFile.BeginObject(1).Bytes().SizedText("Tint").Float(1).Float(0.5f).Float(0.25f);
    kFile.BeginObject(2).Bytes().SizedText("Axis").Float(1).Float(2).Float(3);
    kFile.BeginObject(3).Bytes().SizedText("Weights").U32(2).Float(0.5f).Float(0.5f);

    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    TestObject* pkObject = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    // All three blocks are read, yet the weights leave no entry on the object.
    EXPECT_EQ(ExtraDataNames(*pkObject), (std::vector<std::string>{"Axis", "Tint"}));
    float afValue[4] = {};
    static_cast<NiColorExtraData*>(pkObject->GetExtraData("Tint"))
        ->GetValue(afValue[0], afValue[1], afValue[2], afValue[3]);
    // The file has three floats for the colour; the fourth is filled in as 1.
    EXPECT_EQ(std::vector<float>(afValue, afValue + 4), (std::vector<float>{1, 0.5f, 0.25f, 1}));
    static_cast<NiVectorExtraData*>(pkObject->GetExtraData("Axis"))
        ->GetValue(afValue[0], afValue[1], afValue[2], afValue[3]);
    // For a vector the added component is 0. The array still holds the colour's fourth value, 1,
    // at this point, so the 0 can only come from the call to GetValue.
    EXPECT_EQ(std::vector<float>(afValue, afValue + 4), (std::vector<float>{1, 2, 3, 0}));
}

// One controller as stored in a file and what must become of it: usFlags is expected on the loaded
// controller, usSaved in the stream.
struct FlagsCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    std::uint16_t usFileFlags;
    // A value below zero means that the file has no such byte; 0 and 1 are written as they are.
    int iBackwardsByte;
    std::uint16_t usFlags;
    std::uint16_t usSaved;
};

// Parameters print as their labels, so that test names stay the same from run to run.
void PrintTo(const FlagsCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class NiObjectFormsFlags : public NiObjectFormsTest,
                           public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(NiObjectFormsFlags, OldControllerFlagsAreFixedUp) {
    const FlagsCase& kCase = GetParam();
    SceneFile kFile(kCase.uiVersion, {"TestObject", "TestController"});
    kFile.BeginObject(0).Bytes().SizedText("Door").U32(0).U32(1);
    ByteBuilder& kBytes = kFile.BeginObject(1).Bytes();
    // The null link ends the chain, the flags follow, then four floats for frequency, phase and
    // the low and high key times, and last the target, block 0. The optional byte comes after all
    // of these.
    kBytes.U32(NULL_LINK).U16(kCase.usFileFlags).Float(1).Float(0).Float(0).Float(1).U32(0);
    if (kCase.iBackwardsByte >= 0) {
        kBytes.U8(static_cast<std::uint8_t>(kCase.iBackwardsByte));
    }

    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    TestObject* pkObject = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    NiTimeController* pkController = pkObject->GetControllers();
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetTarget(), pkObject);
    EXPECT_EQ(pkController->GetFlags(), kCase.usFlags);
    EXPECT_EQ(kStream.GetSavedControllerFlags(), kCase.usSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, NiObjectFormsFlags,
    ::testing::Values(
        FlagsCase{"BitsMoveUp", NiStreamVersion(10, 0, 1, 0), 0x0018, -1, 0x0008, 0x0028},
        FlagsCase{"BackwardsByteSet", NiStreamVersion(10, 0, 1, 1), 0x0008, 1, 0x0018, 0x0018},
        FlagsCase{"BackwardsByteClear", NiStreamVersion(10, 0, 1, 1), 0x0018, 0, 0x0008, 0x0008},
        FlagsCase{"SubclassBitCleared", NiStreamVersion(10, 1, 0, 108), 0x0028, -1, 0x0008, 0},
        FlagsCase{"SubclassBitKept", NiStreamVersion(10, 1, 0, 109), 0x0028, -1, 0x0028, 0}),
    [](const ::testing::TestParamInfo<FlagsCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(NiObjectFormsTest, CountTheInputCannotHoldFailsTheLoad) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"TestObject", "NiIntegersExtraData"});
    kFile.BeginObject(0).Bytes().SizedText("Big").U32(1).U32(1).U32(NULL_LINK);
    // The block claims 0x40000000 integers but holds one. At four bytes each that is 0x100000000
    // bytes, which wraps to 0 in 32 bits, so a size check done in 32 bits would let it through.
    kFile.BeginObject(1).Bytes().SizedText("Numbers").U32(0x40000000).I32(1);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
    // A failed load must not leave a partly built object in the stream; the leak check in TearDown
    // covers the rest.
    EXPECT_EQ(kStream.GetObjectCount(), 0u);
}

TEST_F(NiObjectFormsTest, AControllerKeepsOnlyATargetWhoseChainHoldsIt) {
    // Object 0 "Door" holds controller 1 in its chain; object 2 "Loose" holds none. Only the
    // holder of a controller clears its target when it goes, so a target elsewhere is dropped.
    for (const std::uint32_t uiTarget : {0u, 2u}) {
        SCOPED_TRACE(uiTarget);
        SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                        {"TestObject", "TestController", "TestObject"});
        kFile.BeginObject(0).Bytes().SizedText("Door").U32(0).U32(1);
        kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0);
        // Goes on with block 1, since no new BeginObject has come between: the high key time, then
        // the target that varies from pass to pass.
        kFile.Bytes().Float(1).U32(uiTarget);
        kFile.BeginObject(2).Bytes().SizedText("Loose").U32(0).U32(NULL_LINK);
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
        TestObject* pkDoor = NiDynamicCast<TestObject>(kStream.GetObjectAt(0));
        ASSERT_NE(pkDoor, nullptr);
        NiTimeController* pkController = pkDoor->GetControllers();
        ASSERT_NE(pkController, nullptr);
        // Both links are valid block numbers of the right class. Only target 0 is kept, because
        // object 0 is the one whose chain contains the controller.
        EXPECT_EQ(pkController->GetTarget(), uiTarget == 0 ? pkDoor : nullptr);
    }
}

// Unlike a circle of old extra data, which is cut and loads, a circle of controllers is an error.
// Controllers 1 and 2 name each other as next, and code that walks a chain until it meets null
// would never finish.
TEST_F(NiObjectFormsTest, ControllerChainThatLeadsBackFailsTheLoad) {
    SceneFile kFile(NiStreamVersion(20, 0, 0, 4),
                    {"TestObject", "TestController", "TestController"});
    kFile.BeginObject(0).Bytes().SizedText("Spin").U32(0).U32(1);
    kFile.BeginObject(1).Bytes().U32(2).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(0);
    kFile.BeginObject(2).Bytes().U32(1).U16(0x000C).Float(1).Float(0).Float(0).Float(1).U32(0);
    NiObjectStream kStream;
    EXPECT_FALSE(kFile.Load(kStream));
}

} // namespace
