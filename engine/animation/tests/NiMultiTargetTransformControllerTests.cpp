/*
 * Tests a controller that drives several scene nodes at once, one blend interpolator per slot,
 * through slot filling, lookup, updates, comparison, cloning and loading. Most tests build a
 * Skeleton, give its bones to the controller's slots with AddTarget, put items into the slots'
 * blends, then call Update and read the bones' transforms. KeyedItem supplies items whose blended
 * values can be worked out by hand, while ConstantTestInterpolator records the times and ranges it
 * is asked for. The file tests either save and reload a skeleton or assemble the bytes field by
 * field in MultiTargetFile, so that versions and damaged links can be chosen. Live-object counts
 * taken before and after a block show whether the blends and half-loaded objects are released.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/startup/tests/SceneFileWriter.h"

namespace {

using K = NiKeyLibrary;
using MT = NiMultiTargetTransformController;

constexpr float PI = 3.14159265f;
// The answer of AddTarget and FindInterpolatorIndex when there is no slot to name. A 16-bit count
// reaches at most 0xFFFF, so the highest real index is 0xFFFE and this value can't collide with
// one.
constexpr std::uint16_t NO_SLOT = 0xFFFF;

// Runs the animation library with the constant interpolator loadable.
class MultiTargetTest : public AnimationTest {
protected:
    void StartTestLibraries() override {
        // The base libraries start before the loader is registered, and StopTestLibraries undoes
        // the two steps in the opposite order, so the registration exists only while the base
        // libraries are up.
        AnimationTest::StartTestLibraries();
        NiLoaderRegistry::RegisterLoader(ConstantTestInterpolator::CLASS_NAME,
                                         ConstantTestInterpolator::CreateObject);
    }
    void StopTestLibraries() override {
        NiLoaderRegistry::UnregisterLoader(ConstantTestInterpolator::CLASS_NAME);
        AnimationTest::StopTestLibraries();
    }
};

// RotationZ
//   The rotation matrix of fAngle about z, made from its quaternion as the controller makes it.
NiMatrix3 RotationZ(float fAngle) {
    NiMatrix3 kRotate;
    // A quaternion holds half the angle, with w first: for PI / 2 it is (cos PI/4, 0, 0, sin
    // PI/4), about (0.707, 0, 0, 0.707).
    NiQuaternion(std::cos(fAngle / 2), 0.0f, 0.0f, std::sin(fAngle / 2)).ToRotation(kRotate);
    return kRotate;
}

// Compares entry by entry and goes on after a mismatch, so one failure reports all the entries
// that differ. The tolerance is the caller's, because a rotation blended from keys is held to a
// looser bound than a copied one.
void ExpectNear(const NiMatrix3& kActual, const NiMatrix3& kExpected, float fTolerance) {
    for (unsigned int uiRow = 0; uiRow < 3; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 3; uiCol++) {
            EXPECT_NEAR(kActual.GetEntry(uiRow, uiCol), kExpected.GetEntry(uiRow, uiCol),
                        fTolerance)
                << "entry " << uiRow << "," << uiCol;
        }
    }
}

void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f);
}

// Keys
//   Two linear keys of eContent at times 0 and 2, filled by fnFill with their index, with the
//   derived values a load computes.
template <class TKey, class TFill>
TKey* Keys(K::KeyContent eContent, TFill fnFill) {
    const K::Operations& kOps = K::GetOperations(eContent, K::LINKEY);
    const std::uint8_t ucSize = K::GetKeySize(eContent, K::LINKEY);
    // The array comes from the key type's own operations and is stepped through with that type's
    // key size, because a base NiAnimKey pointer can't be indexed over derived keys. Nothing here
    // deletes it: the callers pass it straight to a Replace call of NiTransformData.
    NiAnimKey* pkKeys = kOps.NewArray(2);
    for (std::uint32_t ui = 0; ui < 2; ui++) {
        TKey& kKey = *static_cast<TKey*>(K::GetKeyAt(pkKeys, ui, ucSize));
        // Index 0 gives time 0 and index 1 gives time 2, so the blend fraction at time t is t / 2.
        kKey.m_fTime = 2.0f * static_cast<float>(ui);
        fnFill(kKey, ui);
    }
    // The entry may be null for a key type that has nothing to derive, so it is tested first. It
    // has to run after the fill loop, since it works from the finished times and values.
    if (kOps.ComputeDerivedValues) {
        kOps.ComputeDerivedValues(pkKeys, 2, ucSize);
    }
    return static_cast<TKey*>(pkKeys);
}

// What one keyed item animates over 0 to 2 s: a translation from kFrom to kTo, a turn about z
// from none to fAngle (none without), a scale from 1 to fScale (none without).
struct ItemKeys {
    // Equal kFrom and kTo give a constant translation that still has keys.
    NiPoint3 kFrom;
    NiPoint3 kTo;
    // Zero in either of these two means that no keys are made for the channel, not a channel that
    // ends at zero. An item can therefore be silent about rotation or scale, which is how the
    // tests check that a blend leaves such items out of that component.
    float fAngle = 0.0f;
    float fScale = 0.0f;
};

// KeyedItem
//   A transform interpolator over linear keys of kKeys.
NiTransformInterpolator* KeyedItem(const ItemKeys& kKeys) {
    // Position keys are made for every item, rotation and scale keys only when their field is
    // nonzero. The interpolator is returned as a raw pointer, so the caller must hold it in a
    // NiRefPtr or hand it on to a blend at once.
    NiTransformData* pkData = new NiTransformData;
    pkData->ReplacePosKeys(Keys<NiPosKey>(K::POSKEY,
                                          [&](NiPosKey& kKey, std::uint32_t ui) {
                                              kKey.m_kPos = ui == 0 ? kKeys.kFrom : kKeys.kTo;
                                          }),
                           2, K::LINKEY);
    if (kKeys.fAngle != 0.0f) {
        pkData->ReplaceRotKeys(Keys<NiRotKey>(K::ROTKEY,
                                              [&](NiRotKey& kKey, std::uint32_t ui) {
                                                  // Key 0 is the identity and key 1 holds half the
                                                  // wanted angle, as quaternions do. With fAngle PI /
                                                  // 2, fHalf is PI / 4 at the second key, and halfway
                                                  // in time the item is turned by PI / 4.
                                                  const float fHalf =
                                                      ui == 0 ? 0.0f : kKeys.fAngle / 2;
                                                  kKey.m_kQuat = NiQuaternion(
                                                      std::cos(fHalf), 0.0f, 0.0f, std::sin(fHalf));
                                              }),
                               2, K::LINKEY);
    }
    if (kKeys.fScale != 0.0f) {
        pkData->ReplaceScaleKeys(Keys<NiFloatKey>(K::FLOATKEY,
                                                  [&](NiFloatKey& kKey, std::uint32_t ui) {
                                                      kKey.m_fValue = ui == 0 ? 1.0f : kKeys.fScale;
                                                  }),
                                 2, K::LINKEY);
    }
    return new NiTransformInterpolator(pkData);
}

// A headless skeleton: Root holds Hip, Knee and Foot, each with the selective-update flag but
// Foot, and Root carries a multi-target controller of three slots for them.
struct Skeleton {
    // The controller gets its three slots but no targets; each test fills the slots it needs with
    // AddTarget. The bones are attached in the order Hip, Knee, Foot, which the tests rely on when
    // they read a child by index.
    Skeleton() {
        spRoot->SetName("Root");
        const char* apcNames[3] = {"Hip", "Knee", "Foot"};
        for (int i = 0; i < 3; i++) {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(apcNames[i]);
            // Foot is left without the flag so that an update can be seen to pass over a target
            // that does not have it.
            apkBones[i]->SetSelectiveUpdate(i != 2);
            spRoot->AttachChild(apkBones[i]);
        }
        pkController = new MT(3);
        // This hooks the controller onto Root's controller list, so that updating, cloning,
        // comparing or saving Root reaches it. The member pkController is a plain pointer and
        // holds no reference of its own.
        pkController->SetTarget(spRoot);
    }

    // Blend
    //   The blend of a slot, as the sequences reach it.
    NiBlendTransformInterpolator* Blend(std::uint16_t usSlot) const {
        return NiDynamicCast<NiBlendTransformInterpolator>(pkController->GetInterpolator(usSlot));
    }

    // Member initializers run before the constructor's body, so the root already exists when the
    // body names it and attaches the bones.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* apkBones[3] = {};
    MT* pkController = nullptr;
};

// ---- slots ----

struct AddTargetCase {
    const char* pcLabel;
    std::uint16_t usSlots;
    // The slot expected from each successive AddTarget. The length also sets how many targets are
    // added, so a list longer than usSlots tests a full controller: three slots with five answers
    // ends in two refusals.
    std::vector<std::uint16_t> kAnswers;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const AddTargetCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class AddTargetTest : public MultiTargetTest,
                      public ::testing::WithParamInterface<AddTargetCase> {};

TEST_P(AddTargetTest, FillsTheFirstEmptySlotUntilNoneIsLeft) {
    const AddTargetCase& kCase = GetParam();
    NiRefPtr<MT> spController = new MT(kCase.usSlots);
    EXPECT_EQ(spController->GetInterpolatorCount(), kCase.usSlots);
    std::vector<NiRefPtr<NiNode>> kNodes;
    for (std::size_t ui = 0; ui < kCase.kAnswers.size(); ui++) {
        // A null is offered before every real target. If it took a slot, the first real target
        // would answer 1 rather than 0.
        EXPECT_EQ(spController->AddTarget(nullptr), NO_SLOT) << "a null target takes no slot";
        // The vector holds a reference to each node until the test ends, so the pointers compared
        // below stay valid whatever the controller itself holds.
        kNodes.push_back(new NiNode);
        EXPECT_EQ(spController->AddTarget(kNodes.back()), kCase.kAnswers[ui]) << "target " << ui;
        if (kCase.kAnswers[ui] != NO_SLOT) {
            EXPECT_EQ(spController->GetTargetAt(kCase.kAnswers[ui]), kNodes.back());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, AddTargetTest,
    ::testing::Values(AddTargetCase{"NoSlots", 0, {NO_SLOT}},
                      AddTargetCase{"OneSlot", 1, {0, NO_SLOT}},
                      AddTargetCase{"ThreeSlots", 3, {0, 1, 2, NO_SLOT, NO_SLOT}}),
    [](const ::testing::TestParamInfo<AddTargetCase>& kInfo) { return kInfo.param.pcLabel; });

struct LookupCase {
    const char* pcName;
    std::uint16_t usIndex;
};

TEST_F(MultiTargetTest, NamesAndIndicesComeFromTheTargetsAndEmptySlotsAreSkipped) {
    // Slots: Hip, an unnamed node, Knee, Hip again, and one left empty. (A file's null link
    // leaves an empty slot between filled ones: see the file tests.)
    NiRefPtr<MT> spController = new MT(5);
    NiRefPtr<NiNode> spHip = new NiNode;
    spHip->SetName("Hip");
    NiRefPtr<NiNode> spUnnamed = new NiNode;
    NiRefPtr<NiNode> spKnee = new NiNode;
    spKnee->SetName("Knee");
    ASSERT_EQ(spController->AddTarget(spHip), 0);
    ASSERT_EQ(spController->AddTarget(spUnnamed), 1);
    ASSERT_EQ(spController->AddTarget(spKnee), 2);
    ASSERT_EQ(spController->AddTarget(spHip), 3);

    // Hip sits in slots 0 and 3 and the lower index is the answer. A null name finds nothing,
    // although slot 1 holds a target whose own name is null: a missing name must not match another
    // missing name.
    const LookupCase akCases[] = {
        {"Hip", 0}, {"Knee", 2}, {"Foot", NO_SLOT}, {"", NO_SLOT}, {nullptr, NO_SLOT}};
    for (const LookupCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName ? kCase.pcName : "null");
        EXPECT_EQ(spController->FindInterpolatorIndex(kCase.pcName), kCase.usIndex);
    }
    EXPECT_STREQ(spController->GetInterpolatorName(0), "Hip");
    EXPECT_STREQ(spController->GetInterpolatorName(2), "Knee");
    EXPECT_STREQ(spController->GetInterpolatorName(3), "Hip");
    EXPECT_EQ(spController->GetInterpolatorName(1), nullptr) << "an unnamed target";
    EXPECT_EQ(spController->GetInterpolatorName(4), nullptr) << "an empty slot";
    // Blends belong to the slots, not to the targets, so slot 4 can be given items before it has a
    // target.
    EXPECT_NE(spController->GetInterpolator(4), nullptr) << "an empty slot still has its blend";
    // At or past the count there is no name and no interpolator.
    for (std::uint16_t usIndex : {std::uint16_t{5}, std::uint16_t{6}, NO_SLOT}) {
        SCOPED_TRACE(usIndex);
        EXPECT_EQ(spController->GetInterpolatorName(usIndex), nullptr);
        EXPECT_EQ(spController->GetInterpolator(usIndex), nullptr);
        EXPECT_EQ(spController->MakeBlendInterpolator(usIndex, true, false, 0.0f, 2), nullptr);
        EXPECT_EQ(spController->MakePoseInterpolator(usIndex), nullptr);
        EXPECT_EQ(spController->GetTargetAt(usIndex), nullptr);
    }
    EXPECT_EQ(spController->GetControllerID(), nullptr);
}

TEST_F(MultiTargetTest, EachSlotHasItsOwnBlendThatReferenceCountingNeverFrees) {
    // Taken before anything is made, so that the count at the end can be compared with it exactly.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiRefPtr<MT> spController = new MT(3);
        // One controller and three blends: the blends are made with the controller, not when a
        // target is added.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive + 4);
        for (std::uint16_t us = 0; us < 3; us++) {
            SCOPED_TRACE(us);
            NiInterpolator* pkBlend = spController->GetInterpolator(us);
            ASSERT_NE(NiDynamicCast<NiBlendTransformInterpolator>(pkBlend), nullptr);
            // The single reference is the controller's. Without it, the first sequence to take and
            // drop a blend would bring the count to zero and free an object the slot still uses.
            EXPECT_EQ(pkBlend->GetRefCount(), 1u);
            // A sequence holding it and letting go leaves it alive.
            {
                // MakeBlendInterpolator hands out the slot's existing blend. The count goes from 1
                // to 2 while spHeld lives and back to 1 at the end of the inner block.
                NiRefPtr<NiBlendInterpolator> spHeld =
                    spController->MakeBlendInterpolator(us, true, true, 0.5f, 9);
                EXPECT_EQ(spHeld, pkBlend) << "nothing is made; the arguments are not used";
                EXPECT_EQ(spHeld->GetRefCount(), 2u);
            }
            EXPECT_EQ(pkBlend->GetRefCount(), 1u);
            EXPECT_FALSE(spController->GetInterpolator(us)->IsEqual(nullptr));
            EXPECT_EQ(spController->GetInterpolator(us), pkBlend);
            if (us > 0) {
                EXPECT_NE(spController->GetInterpolator(us - 1), pkBlend);
            }
        }
        // Setting an interpolator changes nothing.
        NiRefPtr<NiInterpolator> spOther = new NiTransformInterpolator;
        NiInterpolator* pkBefore = spController->GetInterpolator(1);
        spController->SetInterpolator(spOther, 1);
        EXPECT_EQ(spController->GetInterpolator(1), pkBefore);
    }
    // The controller and spOther both ended with the block above, so the count has to be back at
    // its starting value. A blend with one reference too many would show up here.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive) << "the blends go with the controller";
}

TEST_F(MultiTargetTest, AcceptsTransformInterpolatorsAndSceneObjectTargets) {
    NiRefPtr<MT> spController = new MT(1);
    NiRefPtr<NiInterpolator> spTransform = new NiTransformInterpolator;
    NiRefPtr<NiInterpolator> spBlend = new NiBlendTransformInterpolator;
    NiRefPtr<NiInterpolator> spFloat = new NiFloatInterpolator(1.0f);
    EXPECT_TRUE(spController->AcceptsInterpolator(spTransform));
    // The controller has a single slot, yet 7 as the second argument is still accepted: the
    // interpolator's type decides.
    EXPECT_TRUE(spController->AcceptsInterpolator(spBlend, 7));
    EXPECT_FALSE(spController->AcceptsInterpolator(spFloat));
    EXPECT_FALSE(spController->AcceptsInterpolator(nullptr));

    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiAlphaProperty> spProperty = new NiAlphaProperty;
    EXPECT_TRUE(spController->TargetIsRequiredType(spNode));
    // A property is a valid object but has no transform to write, so it is refused as a target
    // just as null is.
    EXPECT_FALSE(spController->TargetIsRequiredType(spProperty));
    EXPECT_FALSE(spController->TargetIsRequiredType(nullptr));
    EXPECT_FALSE(spController->IsTransformController());
}

TEST_F(MultiTargetTest, PosesComeFromTheSlotsTargetAndPosingATargetDoesNothing) {
    Skeleton kScene;
    // The Knee gets a translation, turn and scale that differ from the defaults, so a pose taken
    // from another bone or from an untouched transform would not match.
    kScene.apkBones[1]->SetTranslate(1.0f, 2.0f, 3.0f);
    kScene.apkBones[1]->SetRotate(RotationZ(PI / 2));
    kScene.apkBones[1]->SetScale(2.0f);
    ASSERT_EQ(kScene.pkController->AddTarget(kScene.apkBones[0]), 0);
    ASSERT_EQ(kScene.pkController->AddTarget(kScene.apkBones[1]), 1);

    // The pose is a transform interpolator without key data that returns the target's current
    // local transform. Having no keys, it gives the same answer at any time, so the 5.0 below is
    // arbitrary.
    NiInterpolatorPtr spPose = kScene.pkController->MakePoseInterpolator(1);
    NiTransformInterpolator* pkPose = NiDynamicCast<NiTransformInterpolator>(spPose);
    ASSERT_NE(pkPose, nullptr);
    EXPECT_EQ(pkPose->GetTransformData(), nullptr);
    NiQuatTransform kValue;
    ASSERT_TRUE(pkPose->UpdateTransform(5.0f, nullptr, kValue));
    EXPECT_EQ(kValue.GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(kValue.GetScale(), 2.0f);
    NiMatrix3 kRotate;
    // The rotations are compared as matrices because a quaternion and its negative stand for the
    // same turn, and a conversion may yield either.
    kValue.GetRotate().ToRotation(kRotate);
    ExpectNear(kRotate, RotationZ(PI / 2), 1e-5f);
    EXPECT_EQ(kScene.pkController->MakePoseInterpolator(2), nullptr) << "an empty slot";

    NiRefPtr<NiTransformInterpolator> spKeyed =
        KeyedItem({NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), 0.0f, 0.0f});
    // Posing from the target would be expected to replace the keys with a constant; here the two
    // translation keys must survive the call.
    kScene.pkController->PoseFromTarget(spKeyed, 1);
    EXPECT_EQ(spKeyed->GetKeyCount(NiTransformInterpolator::TRANSLATE_CHANNEL), 2u);
}

// ---- updates ----

struct ScriptedPose {
    float fTime;
    // The expected Hip translation, already weighted over its two items.
    NiPoint3 kHip;
    float fHipScale;
    float fKneeAngle;
    float fKneeScale;
};

TEST_F(MultiTargetTest, ASceneUpdateWritesEveryFlaggedTargetFromItsBlend) {
    Skeleton kScene;
    for (NiNode* pkBone : kScene.apkBones) {
        ASSERT_NE(kScene.pkController->AddTarget(pkBone), NO_SLOT);
    }
    kScene.apkBones[2]->SetTranslate(7.0f, 8.0f, 9.0f);
    // Hip: two items weighted 1 : 3, only the first with scale keys (1 to -3, applied as its
    // size). Knee: one item turning a quarter about z, scale 1 to -1. Foot: flag clear.
    kScene.Blend(0)->AddBlendItem(KeyedItem({NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), 0.0f, -3.0f}),
                                  1.0f, 0, 1.0f);
    // Weights 1 and 3 become shares of 0.25 and 0.75. At time 1 the items stand at (2, 0, 0) and
    // (0, 4, 0), which gives (0.5, 3, 0). This item has no scale keys, so the first item's scale
    // counts in full rather than by a quarter: at time 1.5 it is -2 and is written as 2.
    kScene.Blend(0)->AddBlendItem(KeyedItem({NiPoint3(0, 8, 0), NiPoint3(0, 0, 0), 0.0f, 0.0f}),
                                  3.0f, 0, 1.0f);
    // The angle grows by PI / 4 per second, reaching PI / 8 at 0.5. The scale runs from 1 through
    // 0 at time 1 to -1 at time 2, so it reads 0.5 at both 0.5 and 1.5, the second time from -0.5.
    // At 4.0, past the last key, both bones keep the values of time 2.
    kScene.Blend(1)->AddBlendItem(KeyedItem({NiPoint3(1, 1, 1), NiPoint3(1, 1, 1), PI / 2, -1.0f}),
                                  1.0f, 0, 1.0f);
    // Held in a NiRefPtr so that the test can read its recorded times after the updates. Its value
    // (1, 1, 1) differs from the Foot's (7, 8, 9), so any write to the Foot would be noticed.
    NiRefPtr<ConstantTestInterpolator> spFootItem = ConstantTestInterpolator::Transform(
        NiQuatTransform(NiPoint3(1, 1, 1), NiQuaternion::IDENTITY, 1.0f));
    kScene.Blend(2)->AddBlendItem(spFootItem, 1.0f, 0, 1.0f);

    const ScriptedPose akCases[] = {
        {0.5f, NiPoint3(0.25f, 4.5f, 0.0f), 0.0f, PI / 8, 0.5f},
        {1.0f, NiPoint3(0.5f, 3.0f, 0.0f), 1.0f, PI / 4, 0.0f},
        {1.5f, NiPoint3(0.75f, 1.5f, 0.0f), 2.0f, 3 * PI / 8, 0.5f},
        {2.0f, NiPoint3(1.0f, 0.0f, 0.0f), 3.0f, PI / 2, 1.0f},
        {4.0f, NiPoint3(1.0f, 0.0f, 0.0f), 3.0f, PI / 2, 1.0f},
    };
    for (const ScriptedPose& kCase : akCases) {
        SCOPED_TRACE(kCase.fTime);
        // The update goes through Root, which runs its controllers before the world transforms are
        // worked out. Root keeps its default transform, so Hip's world translation must equal its
        // local one; a lag of one update would show.
        kScene.spRoot->Update(kCase.fTime);
        ExpectNear(kScene.apkBones[0]->GetTranslate(), kCase.kHip);
        EXPECT_NEAR(kScene.apkBones[0]->GetScale(), kCase.fHipScale, 1e-5f);
        EXPECT_EQ(kScene.apkBones[0]->GetRotate(), NiMatrix3::IDENTITY) << "no item turns it";
        ExpectNear(kScene.apkBones[1]->GetTranslate(), NiPoint3(1, 1, 1));
        ExpectNear(kScene.apkBones[1]->GetRotate(), RotationZ(kCase.fKneeAngle), 1e-3f);
        EXPECT_NEAR(kScene.apkBones[1]->GetScale(), kCase.fKneeScale, 1e-5f);
        // The world data follows in the same update.
        ExpectNear(kScene.apkBones[0]->GetWorldTranslate(), kCase.kHip);
        EXPECT_EQ(kScene.apkBones[2]->GetTranslate(), NiPoint3(7, 8, 9));
    }
    // The flag is tested before the blend is evaluated, so the item has not been asked for a
    // single value.
    EXPECT_TRUE(spFootItem->m_kTimes.empty()) << "a target without the flag costs one test";

    // The flag is read at each update rather than remembered from AddTarget, so setting it now
    // takes effect in the next one.
    kScene.apkBones[2]->SetSelectiveUpdate(true);
    kScene.spRoot->Update(5.0f);
    EXPECT_EQ(kScene.apkBones[2]->GetTranslate(), NiPoint3(1, 1, 1));
}

TEST_F(MultiTargetTest, TheTimeGoesToTheBlendsUnchangedWithoutSkipOrActiveTest) {
    Skeleton kScene;
    ASSERT_EQ(kScene.pkController->AddTarget(kScene.apkBones[0]), 0);
    NiRefPtr<ConstantTestInterpolator> spItem = ConstantTestInterpolator::Transform(
        NiQuatTransform(NiPoint3(1, 2, 3), NiQuaternion::IDENTITY, 2.0f));
    kScene.Blend(0)->AddBlendItem(spItem, 1.0f, 0, 1.0f);
    // Each of these settings would show if it were obeyed: an inactive controller would write
    // nothing, and a time scaled by 2 and shifted by 1 would reach the item as 5 instead of 2.
    kScene.pkController->SetManagerControlled(true);
    kScene.pkController->SetActive(false);
    kScene.pkController->SetFrequency(2.0f);
    kScene.pkController->SetPhase(1.0f);
    // The repeated 2.0 shows that an unchanged time is evaluated again, and -1.0 that a time
    // running backwards or below zero is neither skipped nor clamped.
    for (float fTime : {2.0f, 2.0f, -1.0f}) {
        // Cleared before each pass, so the translation found afterwards must have been written by
        // that pass.
        kScene.apkBones[0]->SetTranslate(0.0f, 0.0f, 0.0f);
        kScene.pkController->Update(fTime);
        EXPECT_EQ(kScene.apkBones[0]->GetTranslate(), NiPoint3(1, 2, 3)) << fTime;
    }
    EXPECT_EQ(spItem->m_kTimes, (std::vector<float>{2.0f, 2.0f, -1.0f}));

    // An item that fails, or a partial value, leaves the target's other components.
    kScene.apkBones[0]->SetScale(4.0f);
    // The invalid point and quaternion mark components that the item does not deliver, so
    // translation and rotation keep their earlier values. The scale is delivered, and -0.5
    // replaces the 4 set above as 0.5.
    spItem->m_kTransform =
        NiQuatTransform(NiInterpolator::INVALID_POINT3, NiInterpolator::INVALID_QUATERNION, -0.5f);
    kScene.pkController->Update(3.0f);
    EXPECT_EQ(kScene.apkBones[0]->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(kScene.apkBones[0]->GetScale(), 0.5f);
    spItem->m_bFails = true;
    kScene.pkController->Update(4.0f);
    EXPECT_EQ(kScene.apkBones[0]->GetScale(), 0.5f);
    // A blend without items delivers nothing.
    NiRefPtr<MT> spEmpty = new MT(1);
    ASSERT_EQ(spEmpty->AddTarget(kScene.apkBones[1]), 0);
    // A value other than the default, so that an empty blend writing a default scale would be
    // caught.
    kScene.apkBones[1]->SetScale(3.0f);
    spEmpty->Update(1.0f);
    EXPECT_EQ(kScene.apkBones[1]->GetScale(), 3.0f);
}

TEST_F(MultiTargetTest, EnsureTimeRangeReachesEveryBlendsItems) {
    NiRefPtr<MT> spController = new MT(2);
    NiRefPtr<ConstantTestInterpolator> spFirst = ConstantTestInterpolator::Transform({});
    NiRefPtr<ConstantTestInterpolator> spSecond = ConstantTestInterpolator::Transform({});
    NiRefPtr<ConstantTestInterpolator> spThird = ConstantTestInterpolator::Transform({});
    NiDynamicCast<NiBlendInterpolator>(spController->GetInterpolator(0))
        ->AddBlendItem(spFirst, 1.0f, 0, 1.0f);
    NiBlendInterpolator* pkSecond =
        NiDynamicCast<NiBlendInterpolator>(spController->GetInterpolator(1));
    // One item in the first blend and two in the second, so the call has to reach all slots and
    // all items within a slot.
    pkSecond->AddBlendItem(spSecond, 1.0f, 0, 1.0f);
    pkSecond->AddBlendItem(spThird, 1.0f, 0, 1.0f);
    spController->EnsureTimeRange(0.5f, 3.0f);
    for (ConstantTestInterpolator* pkItem : {&*spFirst, &*spSecond, &*spThird}) {
        // The exact comparison also counts the calls: a second one would append another pair of
        // ends.
        EXPECT_EQ(pkItem->m_kRangeEnds, (std::vector<float>{0.5f, 3.0f}));
    }
}

struct KeyRangeCase {
    const char* pcLabel;
    std::uint16_t usSlots;
    bool bManaged;
    // The range expected after the reset, not one that is set beforehand.
    float fLo;
    float fHi;
};

void PrintTo(const KeyRangeCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class KeyRangeTest : public MultiTargetTest, public ::testing::WithParamInterface<KeyRangeCase> {};

TEST_P(KeyRangeTest, ResetTakesTheBlendsRangeUnlessManagerControlled) {
    const KeyRangeCase& kCase = GetParam();
    NiRefPtr<MT> spController = new MT(kCase.usSlots);
    // The starting range of 3 to 7 differs from the blends' 0 to 0, which makes it visible whether
    // the reset replaced it. A controller without slots also ends at 0 to 0, and a
    // manager-controlled one keeps 3 to 7 with or without slots.
    spController->SetLoKeyTime(3.0f);
    spController->SetHiKeyTime(7.0f);
    spController->SetManagerControlled(kCase.bManaged);
    spController->ResetKeyTimeRange();
    EXPECT_EQ(spController->GetLoKeyTime(), kCase.fLo);
    EXPECT_EQ(spController->GetHiKeyTime(), kCase.fHi);
}

// A blend has no key range of its own (0 to 0), whatever its items'.
INSTANTIATE_TEST_SUITE_P(
    Ranges, KeyRangeTest,
    ::testing::Values(KeyRangeCase{"NoSlots", 0, false, 0.0f, 0.0f},
                      KeyRangeCase{"TwoBlends", 2, false, 0.0f, 0.0f},
                      KeyRangeCase{"ManagerControlledKeepsItsRange", 2, true, 3.0f, 7.0f},
                      KeyRangeCase{"ManagerControlledWithoutSlots", 0, true, 3.0f, 7.0f}),
    [](const ::testing::TestParamInfo<KeyRangeCase>& kInfo) { return kInfo.param.pcLabel; });

// ---- comparison, debug strings, clones ----

TEST_F(MultiTargetTest, EqualControllersHaveEqualCountsAndTargets) {
    // Two separately built skeletons share no objects, so equality can only come from comparing
    // contents, never from comparing pointers.
    Skeleton kFirst;
    Skeleton kSecond;
    for (int i = 0; i < 2; i++) {
        kFirst.pkController->AddTarget(kFirst.apkBones[i]);
        kSecond.pkController->AddTarget(kSecond.apkBones[i]);
    }
    EXPECT_TRUE(kFirst.pkController->IsEqual(kSecond.pkController));
    EXPECT_TRUE(kFirst.spRoot->IsEqual(kSecond.spRoot));

    // Only the target's name changes; the slot counts and the filled slots stay alike, so the
    // inequality must come from comparing the targets themselves.
    kSecond.apkBones[1]->SetName("Ankle");
    EXPECT_FALSE(kFirst.pkController->IsEqual(kSecond.pkController)) << "unequal targets";
    // The name is restored first, so that the next inequality is due to the third slot alone,
    // filled in kSecond and empty in kFirst.
    kSecond.apkBones[1]->SetName("Knee");
    kSecond.pkController->AddTarget(kSecond.apkBones[2]);
    EXPECT_FALSE(kFirst.pkController->IsEqual(kSecond.pkController)) << "one slot empty";
    NiRefPtr<MT> spFour = new MT(4);
    NiRefPtr<MT> spThree = new MT(3);
    EXPECT_FALSE(spFour->IsEqual(spThree));
    EXPECT_FALSE(spThree->IsEqual(nullptr));

    // A target that is the controller's own root leads back to the controller, and ends.
    kFirst.pkController->AddTarget(kFirst.spRoot);
    kSecond.pkController->SetTarget(nullptr);
    // kThird gets the same three targets that kFirst now has: Hip, Knee and its own root. Both
    // graphs then contain the same loop from root to controller to slot 2 and back to the root.
    Skeleton kThird;
    kThird.pkController->AddTarget(kThird.apkBones[0]);
    kThird.pkController->AddTarget(kThird.apkBones[1]);
    kThird.pkController->AddTarget(kThird.spRoot);
    EXPECT_TRUE(kFirst.spRoot->IsEqual(kThird.spRoot));
}

TEST_F(MultiTargetTest, DebugStringsListTheCountAndEveryFilledSlot) {
    Skeleton kScene;
    kScene.pkController->AddTarget(kScene.apkBones[0]);
    kScene.pkController->AddTarget(kScene.apkBones[1]);
    kScene.pkController->AddTarget(kScene.apkBones[2]);
    // All three slots of the original are filled, but a controller cloned without its tree loses
    // its targets. The two bones added next therefore land in slots 0 and 1 and leave slot 2
    // empty.
    NiRefPtr<MT> spEmptied = NiDynamicCast<MT>(kScene.pkController->Clone());
    ASSERT_NE(spEmptied, nullptr);
    spEmptied->AddTarget(kScene.apkBones[0]);
    spEmptied->AddTarget(kScene.apkBones[2]);

    NiDebugStringArray kStrings;
    spEmptied->GetDebugStrings(kStrings);
    std::vector<std::string> kLines;
    for (std::uint32_t ui = 0; ui < kStrings.GetSize(); ui++) {
        kLines.emplace_back(kStrings.GetAt(ui));
    }
    // Only the last four lines are the controller's own: the heading, the count and two targets.
    // The count still says 3, because it counts slots, while the empty slot 2 gets no line.
    ASSERT_GE(kLines.size(), 4u);
    EXPECT_EQ(kLines[kLines.size() - 4], "--- NiMultiTargetTransformController ---");
    EXPECT_EQ(kLines[kLines.size() - 3], "m_usNumInterps = 3");
    // Searching backwards from position 0 finds a match only at the very start, so this is a
    // prefix test; the text after the equals sign is left unchecked.
    EXPECT_EQ(kLines[kLines.size() - 2].rfind("Target0 = ", 0), 0u) << kLines[kLines.size() - 2];
    EXPECT_EQ(kLines[kLines.size() - 1].rfind("Target1 = ", 0), 0u) << kLines[kLines.size() - 1];
    bool bManagerLine = false;
    for (const std::string& kLine : kLines) {
        bManagerLine |= kLine.rfind("IsManagerControlled", 0) == 0;
    }
    EXPECT_TRUE(bManagerLine) << "the interpolator controller's lines come first";
}

TEST_F(MultiTargetTest, AClonedSkeletonDrivesItsOwnBones) {
    Skeleton kScene;
    NiRefPtr<NiNode> spOutside = new NiNode;
    spOutside->SetName("Outside");
    spOutside->SetSelectiveUpdate(true);
    ASSERT_EQ(kScene.pkController->AddTarget(kScene.apkBones[0]), 0);
    // Outside is a target but not a child of Root, so cloning Root makes no copy of it and the
    // clone's slot has nothing to point to.
    ASSERT_EQ(kScene.pkController->AddTarget(spOutside), 1);
    kScene.pkController->SetCycleType(NiTimeController::LOOP);
    kScene.Blend(0)->AddBlendItem(KeyedItem({NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), 0.0f, 0.0f}),
                                  1.0f, 0, 1.0f);
    // The weights are equal, so at time 1 the items at (2, 0, 0) and (0, 2, 0) blend to (1, 1, 0),
    // the value checked on the clone below.
    kScene.Blend(0)->AddBlendItem(KeyedItem({NiPoint3(0, 4, 0), NiPoint3(0, 0, 0), 0.0f, 0.0f}),
                                  1.0f, 0, 1.0f);
    kScene.Blend(1)->AddBlendItem(KeyedItem({NiPoint3(1, 0, 0), NiPoint3(1, 0, 0), 0.0f, 0.0f}),
                                  1.0f, 2, 1.0f);
    // This marks the blend, not the controller. It decides whether the clone copies the items:
    // blend 0 keeps its two and blend 1 ends with none.
    kScene.Blend(1)->SetManagerControlled(true);

    // The slots' links are moved over to the cloned bones, so the clone must not go on pointing at
    // the original skeleton.
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kScene.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    MT* pkClone = NiDynamicCast<MT>(spClone->GetControllers());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetTarget(), spClone);
    ASSERT_EQ(pkClone->GetInterpolatorCount(), 3);
    EXPECT_EQ(pkClone->GetTargetAt(0), spClone->GetAt(0));
    EXPECT_EQ(pkClone->GetTargetAt(1), nullptr) << "a target outside the cloned tree";
    EXPECT_EQ(pkClone->GetTargetAt(2), nullptr);
    EXPECT_EQ(pkClone->GetCycleType(), NiTimeController::LOOP);

    // Every blend's members were copied into the clone's own blend of the slot.
    for (std::uint16_t us = 0; us < 3; us++) {
        SCOPED_TRACE(us);
        auto* pkMine = NiDynamicCast<NiBlendInterpolator>(kScene.pkController->GetInterpolator(us));
        auto* pkTheirs = NiDynamicCast<NiBlendInterpolator>(pkClone->GetInterpolator(us));
        ASSERT_NE(pkTheirs, nullptr);
        EXPECT_NE(pkTheirs, pkMine);
        EXPECT_EQ(pkTheirs->GetRefCount(), 1u);
        EXPECT_EQ(pkTheirs->GetArraySize(), pkMine->GetArraySize());
        EXPECT_EQ(pkTheirs->GetManagerControlled(), pkMine->GetManagerControlled());
    }
    auto* pkClonedBlend = NiDynamicCast<NiBlendInterpolator>(pkClone->GetInterpolator(0));
    EXPECT_EQ(pkClonedBlend->GetInterpCount(), 2);
    // The items are copies with equal contents, not shared objects; sharing them would tie the two
    // skeletons' playback together.
    EXPECT_NE(pkClonedBlend->GetInterpolator(0), kScene.Blend(0)->GetInterpolator(0));
    EXPECT_TRUE(pkClonedBlend->IsEqual(kScene.Blend(0)));
    EXPECT_EQ(NiDynamicCast<NiBlendInterpolator>(pkClone->GetInterpolator(1))->GetInterpCount(), 0)
        << "a manager-controlled blend's items belong to its sequences";

    // Only the clone is updated. Its Hip moves, while the original Hip and Outside stay at the
    // origin, which they would not if the clone had kept a link to either.
    spClone->Update(1.0f);
    ExpectNear(spClone->GetAt(0)->GetTranslate(), NiPoint3(1, 1, 0));
    EXPECT_EQ(kScene.apkBones[0]->GetTranslate(), NiPoint3(0, 0, 0));
    EXPECT_EQ(spOutside->GetTranslate(), NiPoint3(0, 0, 0));

    // Cloned alone, the controller has no targets at all.
    NiRefPtr<MT> spAlone = NiDynamicCast<MT>(kScene.pkController->Clone());
    ASSERT_NE(spAlone, nullptr);
    EXPECT_EQ(spAlone->GetTargetAt(0), nullptr);
    // Slot 0 is free again although the original's is filled, so a lone clone can be given new
    // targets from the start.
    EXPECT_EQ(spAlone->AddTarget(spOutside), 0);
}

// ---- files ----

TEST_F(MultiTargetTest, ASkeletonRoundTripsAtTheWriteVersion) {
    Skeleton kScene;
    // Only two of the three slots are filled, so the saved file also carries a null link for the
    // last one.
    kScene.pkController->AddTarget(kScene.apkBones[0]);
    kScene.pkController->AddTarget(kScene.apkBones[1]);
    kScene.pkController->SetManagerControlled(true);
    kScene.pkController->SetPhase(0.25f);
    kScene.Blend(0)->AddBlendItem(KeyedItem({NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), 0.0f, 0.0f}),
                                  1.0f, 0, 1.0f);

    const std::vector<std::uint8_t> kBytes = SaveToBytes(kScene.spRoot);
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->IsEqual(kScene.spRoot));
    MT* pkLoaded = NiDynamicCast<MT>(pkRoot->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(kScene.pkController));
    EXPECT_TRUE(pkLoaded->GetManagerControlled());
    EXPECT_EQ(pkLoaded->GetTarget(), pkRoot);
    EXPECT_EQ(pkLoaded->GetTargetAt(0), pkRoot->FindObjectByName("Hip"));
    EXPECT_EQ(pkLoaded->GetTargetAt(1), pkRoot->FindObjectByName("Knee"));
    EXPECT_EQ(pkLoaded->GetTargetAt(2), nullptr);
    // Nothing of the blends is stored: the sequences rebuild their items.
    EXPECT_EQ(NiDynamicCast<NiBlendInterpolator>(pkLoaded->GetInterpolator(0))->GetInterpCount(),
              0);
    // The original's first blend holds an item and the loaded one holds none, yet both save to the
    // same bytes, so the items leave no trace in the file.
    EXPECT_EQ(SaveToBytes(pkRoot), kBytes);
    EXPECT_EQ(pkLoaded->AddTarget(pkRoot->FindObjectByName("Foot")), 2);
    ExpectEveryCutFails(kBytes);
}

// The controller's fields after the time controller's: the manager-controlled byte of the
// versions that carry one, the slot count and the links.
struct MultiFileCase {
    const char* pcLabel;
    std::uint32_t uiVersion;
    // The cases use 0x002C and 0x000C, which differ in the single bit 0x0020. At the write version
    // that bit carries the manager-controlled state.
    std::uint16_t usFlags;
    bool bManagerByte;
    // The state expected after loading, whichever of the flag bit or the byte the version takes it
    // from.
    bool bManaged;
};

void PrintTo(const MultiFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

// MultiTargetFile
//   Root (0) holding Hip (2) and Knee (3), driven by the controller (1) whose fields after
//   the time controller's are written by fnFields; top-level objects kTop.
template <class TFields>
std::vector<std::uint8_t> MultiTargetFile(std::uint32_t uiVersion, std::uint16_t usFlags,
                                          TFields fnFields,
                                          const std::vector<std::string>& kExtraClasses = {},
                                          const std::vector<std::uint32_t>& kTop = {0}) {
    // An object's position in this list is the number that links use: 0 Root, 1 the controller, 2
    // Hip, 3 Knee. Extra classes start at 4.
    std::vector<std::string> kClasses = {"NiNode", "NiMultiTargetTransformController", "NiNode",
                                         "NiNode"};
    kClasses.insert(kClasses.end(), kExtraClasses.begin(), kExtraClasses.end());
    SceneFile kFile(uiVersion, kClasses);
    kFile.BeginObjectNET(0, "Root", 1).AVObject({}).Node({2, 3});
    // The fields every version here shares: no further controller, the flags, then four floats,
    // the last being the high key time of 2 that the load test reads back. The link 0 written next
    // names Root as the target.
    kFile.BeginObject(1).Bytes().U32(NULL_LINK).U16(usFlags).Float(1).Float(0).Float(0).Float(2);
    kFile.Bytes().U32(0);
    // The caller's fields go directly after the target link, before the next object is begun;
    // written any later, they would land in another object's data.
    fnFields(kFile.Bytes());
    SceneFile::AVFields kBone;
    kBone.m_usFlags = 0x0012;
    kFile.BeginObjectNET(2, "Hip").AVObject(kBone).Node({});
    kFile.BeginObjectNET(3, "Knee").AVObject(kBone).Node({});
    // The extra nodes are complete objects, but Root does not list them among its children, so
    // only a link written by fnFields can lead to them.
    for (std::size_t ui = 4; ui < kClasses.size(); ui++) {
        kFile.BeginObjectNET(ui, "Loose").AVObject(kBone).Node({});
    }
    const ByteBuilder& kBuilt = kFile.Finish(kTop);
    // The bytes are copied into a vector of their own, so the result does not depend on kFile,
    // which ends with this function.
    return std::vector<std::uint8_t>(kBuilt.Data(), kBuilt.Data() + kBuilt.Size());
}

class MultiFileTest : public MultiTargetTest,
                      public ::testing::WithParamInterface<MultiFileCase> {};

TEST_P(MultiFileTest, LoadsTheSlotsWithANullLinkLeavingOneEmpty) {
    const MultiFileCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes =
        MultiTargetFile(kCase.uiVersion, kCase.usFlags, [&](ByteBuilder& kFields) {
            // In the version that has it, the byte stands between the target link and the slot
            // count. Writing it for another version would shift the count and all the links by one
            // byte.
            if (kCase.bManagerByte) {
                kFields.U8(1);
            }
            // Three slots linking to Hip, nothing and Knee. The null link keeps its place, so Knee
            // is found in slot 2 and is not moved down to slot 1.
            kFields.U16(3).U32(2).U32(NULL_LINK).U32(3);
        });
    NiObjectStream kStream;
    ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kStream.GetErrorText();
    NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    MT* pkController = NiDynamicCast<MT>(pkRoot->GetControllers());
    ASSERT_NE(pkController, nullptr);
    EXPECT_EQ(pkController->GetManagerControlled(), kCase.bManaged);
    EXPECT_EQ(pkController->GetHiKeyTime(), 2.0f);
    ASSERT_EQ(pkController->GetInterpolatorCount(), 3);
    EXPECT_EQ(pkController->GetTargetAt(0), pkRoot->FindObjectByName("Hip"));
    EXPECT_EQ(pkController->GetTargetAt(1), nullptr);
    EXPECT_EQ(pkController->GetTargetAt(2), pkRoot->FindObjectByName("Knee"));
    EXPECT_EQ(pkController->FindInterpolatorIndex("Knee"), 2);

    // AddTarget looks for the first empty slot, not the one after the last filled, so the gap at 1
    // is taken even though slot 2 is in use.
    NiRefPtr<NiNode> spFoot = new NiNode;
    EXPECT_EQ(pkController->AddTarget(spFoot), 1) << "the empty slot is filled later";
    pkController->SetTarget(nullptr);
    ExpectEveryCutFails(kBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, MultiFileTest,
    ::testing::Values(
        MultiFileCase{"WriteVersion", NiObjectStream::WRITE_VERSION, 0x002C, false, true},
        MultiFileCase{"WriteVersionUnmanaged", NiObjectStream::WRITE_VERSION, 0x000C, false, false},
        MultiFileCase{"ManagerByte", NiStreamVersion(10, 1, 0, 106), 0x000C, true, true},
        MultiFileCase{"BeforeTheManagerByte", NiStreamVersion(10, 1, 0, 103), 0x002C, false,
                      false}),
    [](const ::testing::TestParamInfo<MultiFileCase>& kInfo) { return kInfo.param.pcLabel; });

struct BadFileCase {
    const char* pcLabel;
    // Written as it stands, whatever the number of links that follow, so that the count and the
    // links can disagree.
    std::uint16_t usCount;
    std::vector<std::uint32_t> kLinks;
    // Adds a fifth object, number 4, which nothing but a slot's link refers to.
    bool bLoose;
};

void PrintTo(const BadFileCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class BadMultiFileTest : public MultiTargetTest,
                         public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadMultiFileTest, FailsCleanly) {
    const BadFileCase& kCase = GetParam();
    const std::vector<std::uint8_t> kBytes = MultiTargetFile(
        NiObjectStream::WRITE_VERSION, 0x000C,
        [&](ByteBuilder& kFields) {
            kFields.U16(kCase.usCount);
            for (std::uint32_t uiLink : kCase.kLinks) {
                kFields.U32(uiLink);
            }
        },
        kCase.bLoose ? std::vector<std::string>{"NiNode"} : std::vector<std::string>{});
    // Counted before the stream exists. The inner block then destroys the stream, so anything
    // still alive afterwards was left behind by the failed load.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiObjectStream kStream;
        EXPECT_FALSE(LoadFromBytes(kStream, kBytes));
        EXPECT_EQ(kStream.GetErrorCode(), NiObjectStream::ERROR_DAMAGED);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// Apart from the count, each case breaks one link: 1 is the controller itself, which is not a
// scene object; 9 lies beyond objects 0 to 3; and 4 is a proper node that is neither under Root
// nor among the top-level objects, so nothing would keep it after the load.
INSTANTIATE_TEST_SUITE_P(Damage, BadMultiFileTest,
                         ::testing::Values(
                             // 0xFFFF slots need 262140 bytes of links: the count is refused before
                             // any slot is made.
                             BadFileCase{"CountPastTheBytesLeft", 0xFFFF, {2, 3}, false},
                             BadFileCase{"LinkToAController", 2, {2, 1}, false},
                             BadFileCase{"LinkPastTheObjects", 1, {9}, false},
                             BadFileCase{"TargetTheLoadDoesNotKeep", 2, {2, 4}, true}),
                         [](const ::testing::TestParamInfo<BadFileCase>& kInfo) {
                             return kInfo.param.pcLabel;
                         });

} // namespace
