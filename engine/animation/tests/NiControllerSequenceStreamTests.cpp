/*
 * Builds sequence files as byte vectors, loads them through an NiObjectStream and checks the
 * NiControllerSequence that comes out. The parameterised suites run one test body over several
 * file versions, damaged files or controller chains, with the bytes made by a builder for the
 * case. Other tests start from a sequence or scene made in memory, save it, load it back and
 * compare the two. The suites about damaged files and ownership cycles read the count of live
 * NiRefObjects before and after, so everything a test creates has to be released inside its inner
 * scope. Raw pointers taken from a loaded stream are used while that stream is still in scope.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/LegacySequenceBytes.h"
#include "engine/animation/tests/SequenceFileBytes.h"
#include "engine/animation/tests/SequenceTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/SceneFileWriter.h"
#include "testkit/TempFolder.h"

namespace {

using SequenceStreamTest = AnimationTest;

struct VersionCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
};

class SequenceVersionTest : public SequenceStreamTest,
                            public testing::WithParamInterface<VersionCase> {};

// One builder writes the same sequence in the layout of the given version, so the expected values
// do not depend on the parameter. The palette capacity is the one check that looks at the version.
TEST_P(SequenceVersionTest, LoadsTheItemFormAsTheVersionLaysItOut) {
    const VersionCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes = ControllerSequenceFile(kCase.uiVersion);
    NiObjectStream kStream;
    // The ASSERT ends the test on a failed load, since the lines below read from the stream's
    // objects. The stream's error text is added to the failure message.
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiControllerSequencePtr spSequence = NiControllerSequence::LoadFromStream(kStream, 0);
    ASSERT_NE(spSequence, nullptr);
    EXPECT_STREQ(spSequence->GetName(), "Wave");
    ASSERT_EQ(spSequence->GetSlotCount(), 2u);
    EXPECT_EQ(spSequence->GetSlotGrowth(), 3u);
    NiFloatInterpolator* pkSource =
        NiDynamicCast<NiFloatInterpolator>(spSequence->GetItem(0)->m_spSource);
    ASSERT_NE(pkSource, nullptr);
    // An item can have an interpolator without a controller, as item 0 does, or a name tag with no
    // interpolator, as item 1 does. Both still count as slots.
    EXPECT_EQ(spSequence->GetItem(0)->m_spController, nullptr);
    EXPECT_EQ(spSequence->GetItem(1)->m_spSource, nullptr);
    const NiControllerSequence::NameTag* pkFirst = spSequence->GetNameTag(0);
    const NiControllerSequence::NameTag* pkSecond = spSequence->GetNameTag(1);
    EXPECT_STREQ(pkFirst->GetObjectName(), "Lamp");
    EXPECT_STREQ(pkFirst->GetPropertyType(), "NiMaterialProperty");
    EXPECT_STREQ(pkFirst->GetControllerType(), "NiAlphaController");
    // A text the file leaves out must come back as a null pointer. An empty string would fail
    // here, because EXPECT_EQ compares the pointer and not the characters.
    EXPECT_EQ(pkFirst->GetControllerID(), nullptr);
    EXPECT_EQ(pkFirst->GetInterpolatorID(), nullptr);
    EXPECT_EQ(pkSecond->GetPropertyType(), nullptr);
    // Equal texts share one offset of one palette, which is the sequence's.
    EXPECT_EQ(pkSecond->m_uiObjectName, pkFirst->m_uiObjectName);
    EXPECT_EQ(pkSecond->m_uiControllerType, pkFirst->m_uiControllerType);
    // The palette is dereferenced for the capacity check further down, so a null one has to stop
    // the test here.
    ASSERT_NE(spSequence->GetStringPalette(), nullptr);
    EXPECT_EQ(pkFirst->m_spTagPalette, spSequence->GetStringPalette());
    EXPECT_EQ(pkSecond->m_spTagPalette, spSequence->GetStringPalette());
    // Files older than the palette link version must give a palette with room for at least
    // PALETTE_BYTES_PER_SLOT bytes per slot, hence the factor 2 for the two slots. Newer versions
    // are not held to that size.
    if (kCase.uiVersion < NiControllerSequence::PALETTE_LINK_VERSION) {
        EXPECT_GE(spSequence->GetStringPalette()->GetCapacity(),
                  2 * NiControllerSequence::PALETTE_BYTES_PER_SLOT);
    }
    // This and the times and frequency below (0.75, 1.5, 0.5, 2.5) are exact in binary floating
    // point, so plain equality is enough and no tolerance is needed. A value such as 0.1 would be
    // rounded.
    EXPECT_EQ(spSequence->GetWeight(), 0.75f);
    EXPECT_EQ(spSequence->GetTextKeys(), nullptr);
    EXPECT_EQ(spSequence->GetCycleType(), 2u);
    EXPECT_EQ(spSequence->GetFrequency(), 1.5f);
    EXPECT_EQ(spSequence->GetBeginKeyTime(), 0.5f);
    EXPECT_EQ(spSequence->GetEndKeyTime(), 2.5f);
    // No manager takes this sequence after the load, so it has no owner and stays inactive.
    EXPECT_EQ(spSequence->GetOwner(), nullptr);
    EXPECT_STREQ(spSequence->GetAccumRootName(), "Root");
    EXPECT_EQ(spSequence->GetState(), NiControllerSequence::INACTIVE);
    ExpectEveryCutFails(kBytes);
}

INSTANTIATE_TEST_SUITE_P(Versions, SequenceVersionTest,
                         testing::Values(VersionCase{"V10_1_0_106", NiStreamVersion(10, 1, 0, 106)},
                                         VersionCase{"V10_1_0_110", NiStreamVersion(10, 1, 0, 110)},
                                         VersionCase{"V10_1_0_112", NiStreamVersion(10, 1, 0, 112)},
                                         VersionCase{"V10_2_0_0", NiStreamVersion(10, 2, 0, 0)},
                                         VersionCase{"V20_0_0_4", NiStreamVersion(20, 0, 0, 4)}),
                         [](const testing::TestParamInfo<VersionCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

// Here the sequence gets its timing, name tags and interpolators from the controllers its slots
// link to. Those links can be followed once the stream has linked its objects, so the checks
// compare the sequence with its controllers as well as with fixed values.
TEST_F(SequenceStreamTest, AnOlderSequenceIsRebuiltFromItsControllersAfterLinking) {
    const std::vector<std::uint8_t> kBytes = OldControllerSequenceFile();
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiControllerSequencePtr spSequence = NiControllerSequence::LoadFromStream(kStream, 0);
    ASSERT_NE(spSequence, nullptr);
    EXPECT_STREQ(spSequence->GetName(), "Blink");
    EXPECT_STREQ(spSequence->GetAccumRootName(), "Root");
    // The count includes the third slot, which has no controller. Leaving it out would shift the
    // indices of the slots after an empty one.
    EXPECT_EQ(spSequence->GetSlotCount(), 3u);
    EXPECT_EQ(spSequence->GetSlotGrowth(), NiControllerSequence::LEGACY_SLOT_GROWTH);
    // The key range spans both controllers; cycle and frequency come from the first.
    EXPECT_EQ(spSequence->GetBeginKeyTime(), -1.0f);
    EXPECT_EQ(spSequence->GetEndKeyTime(), 3.0f);
    EXPECT_EQ(spSequence->GetCycleType(), 2u);
    EXPECT_EQ(spSequence->GetFrequency(), 2.0f);

    const NiControllerSequence::InterpolatorItem* pkLamp = spSequence->GetItem(0);
    NiVisController* pkLampController = NiDynamicCast<NiVisController>(pkLamp->m_spController);
    ASSERT_NE(pkLampController, nullptr);
    ASSERT_NE(NiDynamicCast<NiBoolInterpolator>(pkLamp->m_spSource), nullptr);
    // Pointer equality is meant: the item shares the interpolator its controller holds, so a
    // change made through one is seen through the other.
    EXPECT_EQ(pkLamp->m_spSource, pkLampController->GetInterpolator());
    EXPECT_STREQ(spSequence->GetNameTag(0)->GetObjectName(), "Lamp");
    EXPECT_EQ(spSequence->GetNameTag(0)->GetPropertyType(), nullptr);
    EXPECT_STREQ(spSequence->GetNameTag(0)->GetControllerType(), "NiVisController");

    const NiControllerSequence::InterpolatorItem* pkShade = spSequence->GetItem(1);
    NiVisController* pkShadeController = NiDynamicCast<NiVisController>(pkShade->m_spController);
    ASSERT_NE(pkShadeController, nullptr);
    EXPECT_STREQ(spSequence->GetNameTag(1)->GetObjectName(), "Shade");
    EXPECT_STREQ(spSequence->GetNameTag(1)->GetPropertyType(), "NiMaterialProperty");
    // Every controller now plays as the sequence does.
    EXPECT_EQ(pkShadeController->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_FALSE(pkShadeController->GetPlayBackwards());
    // The second controller must end up with the frequency 2 that the sequence took from the
    // first, so one sequence does not drive its controllers at different speeds.
    EXPECT_EQ(pkShadeController->GetFrequency(), 2.0f);

    // An empty slot keeps its place with a null controller, a null object name and the invalid
    // blend slot. Code that walks the slots has to expect all three.
    EXPECT_EQ(spSequence->GetItem(2)->m_spController, nullptr);
    EXPECT_EQ(spSequence->GetNameTag(2)->GetObjectName(), nullptr);
    EXPECT_EQ(spSequence->GetItem(2)->m_ucBlendSlot, NiControllerSequence::INVALID_BLEND_SLOT);
    ExpectEveryCutFails(kBytes);
}

// One damaged file. The builder is a plain function pointer, so the bytes are made inside the
// running test; a lambda used here cannot capture anything, or it would not convert.
struct BadFileCase {
    const char* pcLabel;
    std::vector<std::uint8_t> (*pfnMake)();
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it, gtest
// would dump the raw bytes of the struct, pointer values among them. It has to stay in the
// namespace of BadFileCase.
void PrintTo(const BadFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class SequenceBadFileTest : public SequenceStreamTest,
                            public testing::WithParamInterface<BadFileCase> {};

TEST_P(SequenceBadFileTest, FailsTheLoadWithoutAllocatingForIt) {
    // Read before the stream exists, so the comparison at the end covers what the failed load
    // created and nothing older.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        // The inner block destroys the stream before the second count. Objects the stream still
        // holds after a failed load would otherwise look like leaks.
        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(kStream, GetParam().pfnMake()));
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// Each case announces a count or a length far larger than the bytes behind it, in a different
// field or layout. The loader has to compare such a number with what the file can still supply
// before it relies on it. The last argument names the tests by label, so the labels must stay
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Files, SequenceBadFileTest,
    testing::Values(
        BadFileCase{
            "SlotCountPastTheFile",
            [] { return ControllerSequenceFile(NiStreamVersion(20, 0, 0, 4), 0x20000000); }},
        BadFileCase{
            "OldSlotCountPastTheFile",
            [] { return ControllerSequenceFile(NiStreamVersion(10, 1, 0, 106), 0xFFFFFFFF); }},
        BadFileCase{"LegacySlotCountPastTheFile",
                    [] {
                        // The fields follow the legacy layout also used by LampSceneFile: name
                        // "A", an accumulation root name of length 0, a null text key link, then
                        // the slot count. The file claims 0x40000000 slots, yet the object's data
                        // ends right after the count.
                        SceneFile kFile(NiStreamVersion(10, 1, 0, 103), {"NiControllerSequence"});
                        kFile.BeginObject(0).Bytes().SizedText("A").U32(0).U32(NULL_LINK);
                        kFile.Bytes().U32(0x40000000);
                        return SequenceFileBytesOf(kFile.Finish({0}));
                    }},
        BadFileCase{"NameLongerThanTheFile",
                    [] {
                        // The name length says 0x7FFFFFF0, about two billion characters, while the
                        // four characters of "Wave" follow it.
                        SceneFile kFile(NiStreamVersion(20, 0, 0, 4), {"NiControllerSequence"});
                        kFile.BeginObject(0).Bytes().U32(0x7FFFFFF0).Text("Wave");
                        return SequenceFileBytesOf(kFile.Finish({0}));
                    }},
        BadFileCase{"TagTextLongerThanTheFile",
                    [] {
                        // The fields ahead of the tag text are small numbers and null links, so
                        // the load gets as far as the text itself. Its length says 0x10000000 and
                        // 16 characters follow.
                        SceneFile kFile(NiStreamVersion(10, 1, 0, 112), {"NiControllerSequence"});
                        kFile.BeginObject(0).Bytes().U32(0).U32(1).U32(0);
                        kFile.Bytes().U32(NULL_LINK).U32(NULL_LINK).U32(0x10000000);
                        kFile.Bytes().Bytes("abcdefghijklmnop", 16);
                        return SequenceFileBytesOf(kFile.Finish({0}));
                    }}),
    [](const testing::TestParamInfo<BadFileCase>& kInfo) { return kInfo.param.pcLabel; });

// MakeSequence
//   A sequence named pcName of two items made from a transform and a visibility controller,
//   with text keys and an accumulation root name.
NiControllerSequencePtr MakeSequence(const char* pcName) {
    NiControllerSequencePtr spSequence = new NiControllerSequence(pcName, 2, 1);
    spSequence->SetCycleType(2);
    spSequence->SetFrequency(1.25f);
    const NiQuatTransform kPose(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 1.0f);
    EXPECT_TRUE(spSequence->AddControllerWithTargetName(
        "Bone0", new NiTransformController(new NiTransformInterpolator(kPose))));
    // The target name carries several fields separated by newlines. This one must split into the
    // object name "Bone1" and the property type "NiMaterialProperty", which the round-trip test
    // reads back from tag 1.
    EXPECT_TRUE(spSequence->AddControllerWithTargetName(
        "Bone1\nPROP\nNiMaterialProperty",
        new NiVisController(new NiBoolInterpolator(std::uint8_t{1}))));
    spSequence->SetTextKeys(MakeTextKeys({{0.0f, "start"}, {1.0f, "end"}}));
    spSequence->SetAccumRootName("Root");
    spSequence->SetWeight(0.5f);
    spSequence->SetBeginKeyTime(0.0f);
    spSequence->SetEndKeyTime(1.0f);
    return spSequence;
}

// Saves, loads, saves again and loads again. The second save must match the first byte for byte,
// which shows that loading kept whatever the writer puts in the file.
TEST_F(SequenceStreamTest, ASequenceRoundTripsInTheCurrentFormWithItsPaletteShared) {
    NiControllerSequencePtr spSequence = MakeSequence("Walk");
    const std::vector<std::uint8_t> kBytes = SaveToBytes(spSequence);
    ASSERT_FALSE(kBytes.empty());
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiControllerSequencePtr spLoaded = NiControllerSequence::LoadFromStream(kStream, 0);
    ASSERT_NE(spLoaded, nullptr);
    // The save keeps the palette's used bytes alone, so the loaded sequence equals what a
    // second load makes of it; its fields are the source's.
    const std::vector<std::uint8_t> kAgain = SaveToBytes(spLoaded);
    EXPECT_TRUE(kAgain == kBytes);
    NiObjectStream kReload;
    ASSERT_TRUE(LoadFromBytes(kReload, kAgain));
    NiControllerSequencePtr spReloaded = NiControllerSequence::LoadFromStream(kReload, 0);
    ASSERT_NE(spReloaded, nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spReloaded));
    EXPECT_STREQ(spLoaded->GetName(), "Walk");
    EXPECT_EQ(spLoaded->GetSlotCount(), spSequence->GetSlotCount());
    EXPECT_EQ(spLoaded->GetSlotGrowth(), 1u);
    EXPECT_EQ(spLoaded->GetCycleType(), 2u);
    EXPECT_EQ(spLoaded->GetFrequency(), 1.25f);
    EXPECT_EQ(spLoaded->GetWeight(), 0.5f);
    EXPECT_STREQ(spLoaded->GetAccumRootName(), "Root");
    // The loaded items are different objects from the source's, so interpolators and controllers
    // are compared with IsEqual and names by their text. Pointer comparison would fail for a
    // correct load.
    for (std::uint32_t ui = 0; ui < spSequence->GetSlotCount(); ui++) {
        EXPECT_TRUE(
            spLoaded->GetItem(ui)->m_spSource->IsEqual(spSequence->GetItem(ui)->m_spSource));
        EXPECT_TRUE(spLoaded->GetItem(ui)->m_spController->IsEqual(
            spSequence->GetItem(ui)->m_spController));
        EXPECT_STREQ(spLoaded->GetNameTag(ui)->GetObjectName(),
                     spSequence->GetNameTag(ui)->GetObjectName());
        EXPECT_STREQ(spLoaded->GetNameTag(ui)->GetControllerType(),
                     spSequence->GetNameTag(ui)->GetControllerType());
    }
    // Both tags have to refer to the one palette the sequence itself holds. Palettes with the same
    // content would pass a text comparison but not this one.
    EXPECT_EQ(spLoaded->GetNameTag(0)->m_spTagPalette, spLoaded->GetStringPalette());
    EXPECT_EQ(spLoaded->GetNameTag(1)->m_spTagPalette, spLoaded->GetStringPalette());
    EXPECT_STREQ(spLoaded->GetNameTag(1)->GetPropertyType(), "NiMaterialProperty");
    ASSERT_NE(spLoaded->GetTextKeys(), nullptr);
    EXPECT_EQ(spLoaded->GetTextKeyTime("end"), 1.0f);
    EXPECT_EQ(NiControllerSequence::LoadFromStream(kStream, 1), nullptr);

    // A different frequency or tag is no longer equal.
    spReloaded->SetFrequency(2.0f);
    EXPECT_FALSE(spLoaded->IsEqual(spReloaded));
    ExpectEveryCutFails(kBytes);
}

// The bones are named "Bone0" and "Bone1" because MakeSequence targets those names; binding looks
// the nodes up by name, so the two lists have to change together.
TEST_F(SequenceStreamTest, AManagedSceneLoadsWithItsSequencesOwnedAndBound) {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Root");
    for (const char* pcName : {"Bone0", "Bone1"}) {
        NiNode* pkBone = new NiNode;
        pkBone->SetName(pcName);
        spRoot->AttachChild(pkBone);
    }
    // The manager is held by the root it is made for, so no smart pointer is needed here. After
    // loading it is found again as the first of the root's controllers.
    NiControllerManager* pkManager = new NiControllerManager(spRoot, false);
    ASSERT_TRUE(pkManager->AddSequence(MakeSequence("Walk")));
    ASSERT_TRUE(pkManager->AddSequence(MakeSequence("Run")));

    const std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    NiControllerManager* pkLoaded = NiDynamicCast<NiControllerManager>(pkRoot->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetSequenceCount(), 2u);
    for (const char* pcName : {"Walk", "Run"}) {
        NiControllerSequence* pkSequence = pkLoaded->GetSequenceByName(pcName);
        ASSERT_NE(pkSequence, nullptr) << pcName;
        EXPECT_EQ(pkSequence->GetOwner(), pkLoaded);
        // The transform item is bound to the root's multi-target controller.
        bool bBound = false;
        // One slot with a blend interpolator is enough to pass. The loop does not demand that both
        // items of the sequence are bound.
        for (std::uint32_t ui = 0; ui < pkSequence->GetSlotCount(); ui++) {
            bBound = bBound || pkSequence->GetItem(ui)->m_pkBlend != nullptr;
        }
        EXPECT_TRUE(bBound) << pcName;
    }
    // A second save and load gives an equal manager.
    NiObjectStream kReload;
    ASSERT_TRUE(LoadFromBytes(kReload, SaveToBytes(pkRoot)));
    NiNode* pkReloadedRoot = NiDynamicCast<NiNode>(kReload.GetObjectAt(0));
    ASSERT_NE(pkReloadedRoot, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(pkReloadedRoot->GetControllers()));
}

// The manager holds its sequences, while a sequence points back at its owner without keeping it
// alive. When the block ends the root goes and the manager with it, but spKept still holds the
// sequence. Its owner pointer must be cleared by then, or it would point at freed memory.
TEST_F(SequenceStreamTest, ASequenceOutlivingItsManagerHasNoOwner) {
    NiControllerSequencePtr spKept;
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiControllerManager* pkManager = new NiControllerManager(spRoot, false);
        spKept = MakeSequence("Walk");
        ASSERT_TRUE(pkManager->AddSequence(spKept));
        EXPECT_EQ(spKept->GetOwner(), pkManager);
    }
    EXPECT_EQ(spKept->GetOwner(), nullptr);
}

// LampSceneFile
//   A 10.1.0.103 scene: the node "Lamp" (0) with the first controller uiNodeController, a
//   manager (1, on the node, last of its chain) holding the legacy sequence "Blink" (2) with
//   the text keys uiTextKeys, whose one slot plays a visibility controller (3, without keys)
//   that links uiVisNext as its next controller and uiVisTarget as its target.
std::vector<std::uint8_t> LampSceneFile(std::uint32_t uiNodeController, std::uint32_t uiVisNext,
                                        std::uint32_t uiVisTarget,
                                        std::uint32_t uiTextKeys = NULL_LINK) {
    // With uiVisNext = 1 the links close a circle: manager 1 holds sequence 2, its slot holds
    // controller 3, and that one's next controller is manager 1. The type list fixes the object
    // numbers, so its order has to match the links written below.
    SceneFile kFile(NiStreamVersion(10, 1, 0, 103),
                    {"NiNode", "NiControllerManager", "NiControllerSequence", "NiVisController"});
    kFile.BeginObjectNET(0, "Lamp", uiNodeController).AVObject({}).Node({});
    // Next, flags, frequency, phase, key range, target; cumulative, the sequence links.
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(0x000C).Float(1).Float(0).Float(0).Float(1);
    kFile.Bytes().U32(0).U8(1).U32(1).U32(2);
    // After the slot count, here 1, comes one pair per slot: the object's name and the number of
    // its controller. Changing the count means changing the number of pairs with it.
    kFile.BeginObject(2).Bytes().SizedText("Blink").SizedText("Lamp").U32(uiTextKeys).U32(1);
    kFile.Bytes().SizedText("Lamp").U32(3);
    kFile.BeginObject(3).Bytes().U32(uiVisNext).U16(0x000C).Float(1).Float(0).Float(0).Float(2);
    kFile.Bytes().U32(uiVisTarget).U32(NULL_LINK);
    // Node 0 is the file's one root. When uiNodeController is 1, controller 3 is reached through
    // the sequence's slot and not through the node's chain.
    return SequenceFileBytesOf(kFile.Finish({0}));
}

// CurrentFormLampScene
//   The engine's own file of a node "Lamp" whose manager (without an object palette, so that
//   loading binds nothing) holds a sequence whose item plays a visibility controller on no
//   chain, linked to the manager as its next controller.
std::vector<std::uint8_t> CurrentFormLampScene() {
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("Lamp");
    NiControllerManager* pkManager = new NiControllerManager(spRoot, false);
    pkManager->SetObjectPalette(nullptr);
    TestSequencePtr spSequence = new TestSequence("Blink", 1);
    NiRefPtr<NiVisController> spVis = new NiVisController;
    spSequence->BindItem(0, new NiBoolInterpolator(std::uint8_t{1}), spVis, nullptr);
    spSequence->SetTag(0, "Lamp", nullptr, "NiVisController", nullptr, nullptr);
    EXPECT_TRUE(pkManager->AddSequence(spSequence, nullptr, false));
    // The save has to happen between the two SetNext calls. Before this one the file would lack
    // the link; without the later reset the same circle would stay alive in memory, and the live
    // object count of the calling test would not return to its start.
    spVis->SetNext(pkManager);
    std::vector<std::uint8_t> kBytes = SaveToBytes(spRoot);
    // The file keeps the link; the scene made here lets go of it.
    spVis->SetNext(nullptr);
    return kBytes;
}

// One scene with a circle of links. bLoads tells whether the load itself is expected to succeed;
// the live object count is checked either way.
struct ManagerCycleCase {
    const char* pcLabel;
    std::vector<std::uint8_t> (*pfnMake)();
    bool bLoads;
};

void PrintTo(const ManagerCycleCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class ManagerCycleTest : public SequenceStreamTest,
                         public testing::WithParamInterface<ManagerCycleCase> {};

// A sequence item whose controller's chain leads to the manager holding the sequence would
// keep the manager, the sequence and the controller alive for good once the scene goes.
TEST_P(ManagerCycleTest, NothingOfTheLoadOutlivesItsStream) {
    const ManagerCycleCase& kCase = GetParam();
    // Taken before pfnMake runs, so the objects a builder creates for its file are covered as well
    // as those of the load.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        const std::vector<std::uint8_t> kBytes = kCase.pfnMake();
        NiObjectStream kStream;
        ASSERT_EQ(LoadFromBytes(kStream, kBytes), kCase.bLoads) << kStream.GetErrorText();
        if (kCase.bLoads) {
            NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
            ASSERT_NE(pkRoot, nullptr);
            // The manager runs first on its root and still plays its sequence through the
            // controller, whose chain no longer leads back to it.
            NiControllerManager* pkManager =
                NiDynamicCast<NiControllerManager>(pkRoot->GetControllers());
            ASSERT_NE(pkManager, nullptr);
            ASSERT_EQ(pkManager->GetSequenceCount(), 1u);
            NiControllerSequence* pkSequence = pkManager->GetSequenceAt(0);
            ASSERT_NE(pkSequence, nullptr);
            EXPECT_EQ(pkSequence->GetOwner(), pkManager);
            // The item must still hold its visibility controller. Opening the circle may cost the
            // next link back to the manager, but not the controller the sequence plays.
            NiTimeController* pkVis = pkSequence->GetItem(0)->m_spController;
            ASSERT_NE(NiDynamicCast<NiVisController>(pkVis), nullptr);
            for (NiTimeController* pkWalk = pkVis; pkWalk; pkWalk = pkWalk->GetNext()) {
                EXPECT_NE(pkWalk, pkManager);
            }
        }
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// LampSceneFile(1, 1, NULL_LINK) starts the node's chain at the manager and leaves controller 3
// off it. The text key link 9 names no object, as the file holds 0 to 3, so that load fails. In
// LampSceneFile(3, 1, 0) the node's chain runs from controller 3 to manager 1, and after loading
// the manager must come first.
INSTANTIATE_TEST_SUITE_P(
    Files, ManagerCycleTest,
    testing::Values(ManagerCycleCase{"LegacyControllerOnNoChain",
                                     [] { return LampSceneFile(1, 1, NULL_LINK); }, true},
                    // The load fails once every object is linked (the fuzz target's finding).
                    ManagerCycleCase{"LegacyControllerOnNoChainAndALinkToNoObject",
                                     [] { return LampSceneFile(1, 1, NULL_LINK, 9); }, false},
                    ManagerCycleCase{"LegacyControllerAheadOfTheManagerOnTheRoot",
                                     [] { return LampSceneFile(3, 1, 0); }, true},
                    ManagerCycleCase{"CurrentFormControllerOnNoChain", &CurrentFormLampScene,
                                     true}),
    [](const testing::TestParamInfo<ManagerCycleCase>& kInfo) { return kInfo.param.pcLabel; });

TEST_F(SequenceStreamTest, AKFFileOfThreeSequencesLoadsByIndex) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::vector<std::uint8_t> kBytes = ThreeSequenceFile();
    ASSERT_TRUE(kFolder.WriteFile(
        "three.kf", std::string_view(reinterpret_cast<const char*>(kBytes.data()), kBytes.size())));
    const std::string kWritten = kFolder.PathOf("three.kf");
    // The same file saved again in the current form.
    const std::string kSaved = kFolder.PathOf("saved.kf");
    {
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(kWritten.c_str())) << kStream.GetErrorText();
        NiObjectStream kOut;
        // Inserting the objects in stream order keeps their indices, so the loop below can expect
        // the same name at the same index in both files.
        for (std::uint32_t ui = 0; ui < kStream.GetObjectCount(); ui++) {
            kOut.InsertObject(kStream.GetObjectAt(ui));
        }
        ASSERT_TRUE(kOut.Save(kSaved.c_str()));
    }

    for (const std::string& kPath : {kWritten, kSaved}) {
        const char* const apcNames[3] = {"Idle", "Walk", "Run"};
        NiStringPalette* pkShared = nullptr;
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            // LoadFromKF takes a path and an index and loads the file afresh on each call, with no
            // stream shared between calls.
            NiControllerSequencePtr spSequence =
                NiControllerSequence::LoadFromKF(kPath.c_str(), ui);
            ASSERT_NE(spSequence, nullptr) << kPath << " " << ui;
            EXPECT_STREQ(spSequence->GetName(), apcNames[ui]);
            // The end times tell the three sequences apart: index 0 ends at 1, index 1 at 2 and
            // index 2 at 3. A loader that ignored the index would fail here.
            EXPECT_EQ(spSequence->GetEndKeyTime(), static_cast<float>(ui + 1));
            EXPECT_STREQ(spSequence->GetNameTag(0)->GetObjectName(), "Lamp");
            EXPECT_STREQ(spSequence->GetNameTag(0)->GetControllerType(), "NiAlphaController");
            EXPECT_NE(spSequence->GetStringPalette(), pkShared);
            pkShared = spSequence->GetStringPalette();
        }
        // The fourth object is no sequence; there is no fifth.
        EXPECT_EQ(NiControllerSequence::LoadFromKF(kPath.c_str(), 3), nullptr);
        EXPECT_EQ(NiControllerSequence::LoadFromKF(kPath.c_str(), 4), nullptr);

        // Within one load the three share the palette.
        NiObjectStream kStream;
        ASSERT_TRUE(kStream.Load(kPath.c_str()));
        NiControllerSequencePtr spIdle = NiControllerSequence::LoadFromStream(kStream, 0);
        NiControllerSequencePtr spRun = NiControllerSequence::LoadFromStream(kStream, 2);
        ASSERT_TRUE(spIdle && spRun);
        EXPECT_EQ(spIdle->GetStringPalette(), spRun->GetStringPalette());
    }
    // A file that does not exist and a null path both give a null sequence, so callers have to
    // test the result.
    EXPECT_EQ(NiControllerSequence::LoadFromKF(kFolder.PathOf("missing.kf").c_str(), 0), nullptr);
    EXPECT_EQ(NiControllerSequence::LoadFromKF(nullptr, 0), nullptr);
}

// The legacy sequence "Idle" of a 4.2.2.0 keyframe file, with text keys (1) and the pairs
// ("Bip01", keyframe controller 2 over key data 3), ("Tail", none) and ("Head", controller 4
// without key data); the controllers clamp (flags 0x000C) with the frequency 1 and the key
// range 0 to 1, the second one 0.5 to 2 and looping.
std::vector<std::uint8_t> LegacyIdleFile() {
    SceneFile kFile(NiStreamVersion(4, 2, 2, 0),
                    {"NiSequence", "NiTextKeyExtraData", "NiKeyframeController", "NiKeyframeData",
                     "NiKeyframeController"});
    // The 1 links the text keys and the 3 is the number of name and controller pairs that follow.
    kFile.BeginObject(0).Bytes().SizedText("Idle").U32(7).U32(1).U32(3);
    kFile.Bytes().SizedText("Bip01").U32(2).SizedText("Tail").U32(NULL_LINK);
    kFile.Bytes().SizedText("Head").U32(4);
    WriteTextKeys(kFile, 1);
    WriteKeyframeController(kFile, 2, NULL_LINK, NULL_LINK, 3);
    WriteKeyframeData(kFile, 3);
    // Frequency 2, phase 0 and the keys 0.5 to 2 differ from the first controller's values on
    // purpose for the test: if the sequence took its timing from this one, the expected 1, 0 and 1
    // would not come out.
    kFile.BeginObject(4).Bytes().U32(NULL_LINK).U16(0x0008).Float(2).Float(0).Float(0.5f);
    kFile.Bytes().Float(2).U32(NULL_LINK).U32(NULL_LINK);
    return FileBytes(kFile);
}

TEST_F(SequenceStreamTest, AnOldKeyframeFileGivesItsLegacySequenceConverted) {
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, LegacyIdleFile())) << kStream.GetErrorText();
    // The stream itself still holds the NiSequence. The conversion happens in LoadFromStream,
    // which accepts either kind of object and returns an NiControllerSequence.
    ASSERT_NE(NiDynamicCast<NiSequence>(kStream.GetObjectAt(0)), nullptr);
    NiControllerSequencePtr spSequence = NiControllerSequence::LoadFromStream(kStream, 0);
    ASSERT_NE(spSequence, nullptr);
    EXPECT_STREQ(spSequence->GetName(), "Idle");
    // One slot (and growth) per legacy pair; the first pair with a controller gives the timing.
    EXPECT_EQ(spSequence->GetSlotCount(), 3u);
    EXPECT_EQ(spSequence->GetSlotGrowth(), 3u);
    EXPECT_EQ(spSequence->GetCycleType(), static_cast<std::uint32_t>(NiTimeController::CLAMP));
    EXPECT_EQ(spSequence->GetFrequency(), 1.0f);
    EXPECT_EQ(spSequence->GetBeginKeyTime(), 0.0f);
    // The controller on "Head" runs to 2, yet the end stays at 1. The key ranges are not merged
    // here, unlike in the rebuilt NiControllerSequence of the older form, whose range spans its
    // controllers.
    EXPECT_EQ(spSequence->GetEndKeyTime(), 1.0f);
    EXPECT_EQ(spSequence->GetAccumRootName(), nullptr);
    auto* pkLegacy = NiDynamicCast<NiSequence>(kStream.GetObjectAt(0));
    // The converted sequence shares the text key object with the legacy one, so an edit through
    // either is seen by both.
    EXPECT_EQ(spSequence->GetTextKeys(), pkLegacy->GetTextKeys());

    // The keyed controller gives an item on "Bip01"; the controller without key data gives one
    // without interpolator on "Head"; "Tail" has no controller.
    const NiControllerSequence::InterpolatorItem* pkBip = spSequence->GetItem(0);
    ASSERT_NE(pkBip, nullptr);
    EXPECT_NE(NiDynamicCast<NiTransformInterpolator>(pkBip->m_spSource), nullptr);
    EXPECT_STREQ(spSequence->GetNameTag(0)->GetObjectName(), "Bip01");
    // The file names the class NiKeyframeController, but the tag must carry NiTransformController,
    // the type the loaded controller has.
    EXPECT_STREQ(spSequence->GetNameTag(0)->GetControllerType(), "NiTransformController");
    // The sequence's cycle type went to the controllers it took.
    ASSERT_NE(pkBip->m_spController, nullptr);
    EXPECT_EQ(pkBip->m_spController->GetCycleType(), NiTimeController::CLAMP);
    // Index 2 is the third pair, "Head". Its controller was written as looping, so finding CLAMP
    // shows that the conversion changes the controllers the legacy sequence still holds.
    NiTimeController* pkHead = pkLegacy->GetControllerAt(2);
    ASSERT_NE(pkHead, nullptr);
    EXPECT_EQ(pkHead->GetCycleType(), NiTimeController::CLAMP);

    EXPECT_EQ(NiControllerSequence::CreateFromLegacySequence(nullptr), nullptr);
    // The index counts the stream's top-level objects. The file has five objects, but the
    // controllers and key data hang below the sequence, so index 1 is already past the end.
    EXPECT_EQ(NiControllerSequence::LoadFromStream(kStream, 1), nullptr) << "past the objects";
}

} // namespace
