/*
 * Covers how a NiControllerSequence gets its items and how they survive binding and cloning. The
 * first tests add controllers by a target name and check the tag parsed from it, the timing handed
 * to the controller, and how slots fill and grow. LampScene then takes such items through a
 * manager onto a node's property. WalkingSkeleton clones a whole tree, to show that the copied
 * sequence drives the copied bones. Binding can reorder items, so ItemOf finds one by its
 * controller, and ManagerOf finds the copied manager on a cloned root.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/ConstantTestInterpolator.h"
#include "engine/animation/tests/SequenceTestSupport.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

using SequenceItemTest = AnimationTest;

// SameText
//   Whether two optional texts are both null or equal.
bool SameText(const char* pcA, const char* pcB) {
    // With one null the pointers themselves are compared, which is true just when both are null.
    // Null and the empty string therefore differ, and the "EmptyPropertyType" case depends on
    // that. strcmp is never reached with a null.
    return (!pcA || !pcB) ? pcA == pcB : std::strcmp(pcA, pcB) == 0;
}

// One target name and the tag expected from it. A null pcProperty means that the tag must have no
// property type, while "" means an empty one. The label becomes part of the test's name, so it may
// hold just letters, digits and underscores.
struct TargetNameCase {
    const char* pcLabel;
    const char* pcTarget;
    const char* pcObject;
    const char* pcProperty;
};

// GoogleTest finds this overload by the argument's type and prints the label in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const TargetNameCase& kCase, std::ostream* pkOut) {
    *pkOut << kCase.pcLabel;
}

class TargetNameTest : public SequenceItemTest,
                       public testing::WithParamInterface<TargetNameCase> {};

TEST_P(TargetNameTest, TheTargetNameGivesObjectAndPropertyAndTheControllerTakesTheSequenceTiming) {
    const TargetNameCase& kCase = GetParam();
    NiControllerSequencePtr spSequence = new NiControllerSequence("Glow", 1, 0);
    // The sequence and the controller start with different values for cycle type, direction and
    // frequency, so that a value which was not taken over shows in the checks at the end.
    spSequence->SetCycleType(NiTimeController::CLAMP);
    spSequence->SetFrequency(0.5f);
    NiRefPtr<NiMaterialColorController> spController =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(1, 0, 0)));
    spController->SetCycleType(NiTimeController::LOOP);
    spController->SetPlayBackwards(true);
    spController->SetFrequency(3.0f);

    ASSERT_TRUE(spSequence->AddControllerWithTargetName(kCase.pcTarget, spController));
    ASSERT_EQ(spSequence->GetSlotCount(), 1u);
    const NiControllerSequence::NameTag* pkTag = spSequence->GetNameTag(0);
    EXPECT_STREQ(pkTag->GetObjectName(), kCase.pcObject);
    EXPECT_TRUE(SameText(pkTag->GetPropertyType(), kCase.pcProperty))
        << (pkTag->GetPropertyType() ? pkTag->GetPropertyType() : "(none)");
    // Type and ID are not part of the target name. They come from the controller being added,
    // which was given no ID here and supplies its own.
    EXPECT_STREQ(pkTag->GetControllerType(), "NiMaterialColorController");
    EXPECT_STREQ(pkTag->GetControllerID(), "AMB");
    EXPECT_EQ(pkTag->GetInterpolatorID(), nullptr);
    // The tag's texts are looked up in a palette, so the tag has to refer to the palette of the
    // sequence that holds it.
    EXPECT_EQ(pkTag->m_spTagPalette, spSequence->GetStringPalette());
    // The item shares the controller's interpolator as its source, it does not copy it. When
    // binding later puts a blend into the controller, the item still has the original keys.
    EXPECT_EQ(spSequence->GetItem(0)->m_spSource, spController->GetInterpolator());
    EXPECT_EQ(spSequence->GetItem(0)->m_spController, spController);
    EXPECT_EQ(spController->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_FALSE(spController->GetPlayBackwards());
    EXPECT_EQ(spController->GetFrequency(), 0.5f);
}

// The name is split at line feeds. The third part counts as a property type if the middle part is
// exactly "PROP": "PROPS" gives none, and neither does a name with a single line feed.
// "Lamp\nPROP" has no third part and gives null, whereas "Lamp\nPROP\n" has an empty one and gives
// "".
INSTANTIATE_TEST_SUITE_P(
    Names, TargetNameTest,
    testing::Values(TargetNameCase{"ObjectAlone", "Lamp", "Lamp", nullptr},
                    TargetNameCase{"PropertyMarker", "Lamp\nPROP\nNiMaterialProperty", "Lamp",
                                   "NiMaterialProperty"},
                    TargetNameCase{"OtherMiddlePart", "Lamp\nPROPS\nNiMaterialProperty", "Lamp",
                                   nullptr},
                    TargetNameCase{"MarkerAlone", "Lamp\nPROP", "Lamp", nullptr},
                    TargetNameCase{"OneLineFeed", "Lamp\nNiMaterialProperty", "Lamp", nullptr},
                    TargetNameCase{"EmptyPropertyType", "Lamp\nPROP\n", "Lamp", ""}),
    [](const testing::TestParamInfo<TargetNameCase>& kInfo) { return kInfo.param.pcLabel; });

// The object part of 300 characters and the property part of 270 are both cut to 259. The cut must
// not disturb the split: the marker is still found behind the full 300 characters. The fourth
// part, "tail", is ignored.
TEST_F(SequenceItemTest, EachPartOfATargetNameKeepsAtMost259Characters) {
    const std::string kObject(300, 'a');
    const std::string kProperty(270, 'b');
    const std::string kName = kObject + "\nPROP\n" + kProperty + "\ntail";
    NiControllerSequencePtr spSequence = new NiControllerSequence("Long", 1, 0);
    ASSERT_TRUE(spSequence->AddControllerWithTargetName(
        kName.c_str(), new NiVisController(ConstantTestInterpolator::Bool(true))));
    EXPECT_EQ(std::string(spSequence->GetNameTag(0)->GetObjectName()), std::string(259, 'a'));
    EXPECT_EQ(std::string(spSequence->GetNameTag(0)->GetPropertyType()), std::string(259, 'b'));
}

TEST_F(SequenceItemTest, ItemsFillTheFirstEmptySlotAndGrowByTheGrowthOrAreRefused) {
    NiControllerSequencePtr spGrowing = new NiControllerSequence("Grow", 1, 2);
    NiControllerSequence::NameTag kTag;
    // The object name in a tag is the number AddString returned, which means something only
    // together with the palette that gave it out. Both fields have to be set from the same
    // palette.
    kTag.m_spTagPalette = spGrowing->GetStringPalette();
    kTag.m_uiObjectName = spGrowing->GetStringPalette()->AddString("Bone0");
    const NiInterpolatorPtr spSource = ConstantTestInterpolator::Float(1.0f);
    const std::uint32_t auiExpected[] = {0, 1, 2, 3};
    // The sequence starts with 1 slot and grows by 2. Item 0 takes the first slot, item 1 forces
    // growth to 3 slots, item 2 fills the last of them, and item 3 forces growth to 5. That leaves
    // slot 4 empty.
    for (std::uint32_t uiExpected : auiExpected) {
        EXPECT_EQ(spGrowing->AddInterpolatorItem(spSource, kTag), uiExpected);
    }
    EXPECT_EQ(spGrowing->GetSlotCount(), 5u);
    EXPECT_STREQ(spGrowing->GetNameTag(3)->GetObjectName(), "Bone0");
    // The slot the growth added beyond the items names nothing, with the sequence's palette.
    EXPECT_EQ(spGrowing->GetNameTag(4)->GetObjectName(), nullptr);
    EXPECT_EQ(spGrowing->GetNameTag(4)->m_spTagPalette, spGrowing->GetStringPalette());

    // A growth of 0 makes the size final. The second item is refused with INVALID_ITEM and the
    // slot count does not move.
    NiControllerSequencePtr spFixed = new NiControllerSequence("Fixed", 1, 0);
    EXPECT_EQ(spFixed->AddInterpolatorItem(spSource, kTag), 0u);
    EXPECT_EQ(spFixed->AddInterpolatorItem(spSource, kTag), NiControllerSequence::INVALID_ITEM);
    EXPECT_EQ(spFixed->GetSlotCount(), 1u);

    // A controller of two interpolators does not fit one fixed slot.
    NiRefPtr<NiMultiTargetTransformController> spMulti = new NiMultiTargetTransformController(2);
    NiControllerSequencePtr spSmall = new NiControllerSequence("Small", 1, 0);
    EXPECT_FALSE(spSmall->AddControllerInterpolators("Root", spMulti));
    // The refusal does not undo what was already added: the item for the first interpolator stays
    // in the slot. A caller that gets false back cannot assume an unchanged sequence.
    EXPECT_EQ(spSmall->GetItem(0)->m_spController, spMulti);

    // Only interpolator controllers make items.
    const NiRefPtr<NiControllerManager> spManager = new NiControllerManager;
    EXPECT_FALSE(spFixed->AddControllerWithTargetName("Root", spManager));
}

// The default constructor makes neither slots nor a palette. The palette is made on the first
// attempt to add, because the tag needs somewhere to store its texts before a slot is looked for.
TEST_F(SequenceItemTest, ASequenceMadeEmptyGetsAPaletteForItsFirstItems) {
    NiControllerSequencePtr spSequence = new NiControllerSequence;
    ASSERT_EQ(spSequence->GetStringPalette(), nullptr);
    const NiRefPtr<NiVisController> spController =
        new NiVisController(ConstantTestInterpolator::Bool(true));
    // No slot and no growth: the palette is there, the item is refused.
    EXPECT_FALSE(spSequence->AddControllerWithTargetName("Lamp", spController));
    ASSERT_NE(spSequence->GetStringPalette(), nullptr);
}

// A root "Root" with the node "Lamp", which carries a material property.
struct LampScene {
    // The nodes and the property are made by the member initialisers below, which run before this
    // body.
    LampScene() {
        spRoot->SetName("Root");
        spLamp->SetName("Lamp");
        spRoot->AttachChild(spLamp);
        spLamp->AttachPropertyRef(spMaterial);
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiNode> spLamp = new NiNode;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
};

// ItemOf
//   The item of kSequence whose controller is pkController; null for none.
const NiControllerSequence::InterpolatorItem* ItemOf(const NiControllerSequence& kSequence,
                                                     const NiInterpController* pkController) {
    // Returns the first match. Pass a real controller: null would match the first slot that has
    // none.
    for (std::uint32_t ui = 0; ui < kSequence.GetSlotCount(); ui++) {
        if (kSequence.GetItem(ui)->m_spController == pkController) {
            return kSequence.GetItem(ui);
        }
    }
    return nullptr;
}

// The two items differ by one letter in the marker. "PROP" leads to the material property, while
// "PRP" is not the marker, so the third part is dropped and the item names the node "Lamp" itself.
TEST_F(SequenceItemTest, APropertyNameBindsToTheObjectsPropertyAndAnyOtherStaysUnbound) {
    LampScene kScene;
    NiControllerManager* pkManager = new NiControllerManager(kScene.spRoot, false);
    NiControllerSequencePtr spGlow = new NiControllerSequence("Glow", 2, 0);
    NiRefPtr<NiMaterialColorController> spOnProperty =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(1, 0, 0)));
    NiRefPtr<NiMaterialColorController> spOnNode =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(0, 1, 0)));
    ASSERT_TRUE(
        spGlow->AddControllerWithTargetName("Lamp\nPROP\nNiMaterialProperty", spOnProperty));
    ASSERT_TRUE(spGlow->AddControllerWithTargetName("Lamp\nPRP\nNiMaterialProperty", spOnNode));
    ASSERT_TRUE(pkManager->AddSequence(spGlow));

    // Binding gave the controller its target and so put it on the property's chain, not on the
    // node's.
    EXPECT_EQ(spOnProperty->GetTarget(), kScene.spMaterial);
    EXPECT_EQ(kScene.spMaterial->GetControllers(), spOnProperty);
    // The constant interpolator has made way for a blend, and the item writes into that same
    // blend.
    EXPECT_NE(NiDynamicCast<NiBlendPoint3Interpolator>(spOnProperty->GetInterpolator()), nullptr);
    const NiControllerSequence::InterpolatorItem* pkBound = ItemOf(*spGlow, spOnProperty);
    ASSERT_NE(pkBound, nullptr);
    EXPECT_EQ(pkBound->m_pkBlend, spOnProperty->GetInterpolator());
    // A material controller cannot drive the node itself.
    EXPECT_EQ(spOnNode->GetTarget(), nullptr);
    // The item keeps the controller although it could not be bound, which is why it can still be
    // found by it. The missing blend is what marks it as unbound.
    const NiControllerSequence::InterpolatorItem* pkUnbound = ItemOf(*spGlow, spOnNode);
    ASSERT_NE(pkUnbound, nullptr);
    EXPECT_EQ(pkUnbound->m_pkBlend, nullptr);

    // A second clip finds the controller now on the property, with its class and ID.
    NiControllerSequencePtr spFade = new NiControllerSequence("Fade", 1, 0);
    // This controller is handed over with the clip but not needed. The one already on the property
    // matches in class and ID, so the item is switched to it and both clips meet in one blend.
    NiRefPtr<NiMaterialColorController> spUnused =
        new NiMaterialColorController(ConstantTestInterpolator::Point(NiPoint3(0, 0, 1)));
    ASSERT_TRUE(spFade->AddControllerWithTargetName("Lamp\nPROP\nNiMaterialProperty", spUnused));
    ASSERT_TRUE(pkManager->AddSequence(spFade));
    EXPECT_EQ(spFade->GetItem(0)->m_spController, spOnProperty);
    EXPECT_EQ(spFade->GetItem(0)->m_pkBlend, pkBound->m_pkBlend);
    // Had the clip's own controller been attached as well, two controllers would drive the same
    // colour.
    EXPECT_EQ(spUnused->GetTarget(), nullptr);
}

// Without a manager there is no tree to bind to, so the clone has to bring its own controllers and
// interpolators. Palette and text keys are shared between the two sequences.
TEST_F(SequenceItemTest, AnUnownedCloneCopiesItemsAndControllersAndSharesPaletteAndKeys) {
    NiControllerSequencePtr spSequence = new NiControllerSequence("Blink", 1, 4);
    ASSERT_TRUE(spSequence->AddControllerWithTargetName(
        "Lamp", new NiVisController(ConstantTestInterpolator::Bool(true))));
    spSequence->SetTextKeys(MakeTextKeys({{0.0f, "start"}, {2.0f, "end"}}));
    spSequence->SetAccumRootName("Root");
    spSequence->SetWeight(0.5f);
    spSequence->SetCycleType(2);
    spSequence->SetFrequency(2.0f);
    spSequence->SetBeginKeyTime(1.0f);
    spSequence->SetEndKeyTime(4.0f);

    NiControllerSequencePtr spClone = NiDynamicCast<NiControllerSequence>(spSequence->Clone());
    ASSERT_NE(spClone, nullptr);
    // Equality is judged by content, as the checks below show that the items point to different
    // objects.
    EXPECT_TRUE(spClone->IsEqual(spSequence));
    EXPECT_STREQ(spClone->GetName(), "Blink");
    EXPECT_EQ(spClone->GetSlotGrowth(), 4u);
    EXPECT_NE(spClone->GetItem(0)->m_spSource, spSequence->GetItem(0)->m_spSource);
    ASSERT_NE(spClone->GetItem(0)->m_spController, nullptr);
    EXPECT_NE(spClone->GetItem(0)->m_spController, spSequence->GetItem(0)->m_spController);
    // Item and controller refer to the same interpolator in the source, and the copy must keep
    // that. Copying it once for the item and once for the controller would leave the two apart.
    EXPECT_EQ(spClone->GetItem(0)->m_spController->GetInterpolator(),
              spClone->GetItem(0)->m_spSource);
    EXPECT_EQ(spClone->GetStringPalette(), spSequence->GetStringPalette());
    EXPECT_EQ(spClone->GetTextKeys(), spSequence->GetTextKeys());
    EXPECT_STREQ(spClone->GetNameTag(0)->GetObjectName(), "Lamp");
    EXPECT_STREQ(spClone->GetAccumRootName(), "Root");
    // This compares addresses, not texts: the clone has a copy of the name, so it does not depend
    // on the source's lifetime.
    EXPECT_NE(spClone->GetAccumRootName(), spSequence->GetAccumRootName());
    // The clone belongs to no manager and starts as a sequence that has not played yet, whatever
    // else it copied.
    EXPECT_EQ(spClone->GetOwner(), nullptr);
    EXPECT_EQ(spClone->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spClone->GetLastTime(), -FLT_MAX);
}

// A root "Root" with the bones "Bone0" to "Bone2" and a manager whose sequence "Walk" moves
// bone i to (i + 1, 0, 0) through transform controllers of its own.
struct WalkingSkeleton {
    // The items are added while the sequence has no owner, and the manager comes last, so that a
    // single AddSequence binds the finished sequence to the finished tree. EXPECT is used because
    // the ASSERT macros return from the function and do not compile in a constructor.
    WalkingSkeleton() {
        spRoot->SetName("Root");
        const char* const apcNames[3] = {"Bone0", "Bone1", "Bone2"};
        spWalk = new NiControllerSequence("Walk", 3, 0);
        for (int i = 0; i < 3; i++) {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(apcNames[i]);
            spRoot->AttachChild(apkBones[i]);
            // Every bone gets a different position, so a clone that mixed up its items would move
            // the wrong bone: "Bone0" goes to x = 1, "Bone2" to x = 3.
            const NiQuatTransform kPose(NiPoint3(static_cast<float>(i + 1), 0, 0),
                                        NiQuaternion::IDENTITY, 1.0f);
            EXPECT_TRUE(spWalk->AddControllerWithTargetName(
                apcNames[i], new NiTransformController(new NiTransformInterpolator(kPose))));
        }
        spWalk->SetBeginKeyTime(0.0f);
        spWalk->SetEndKeyTime(1.0f);
        pkManager = new NiControllerManager(spRoot, false);
        EXPECT_TRUE(pkManager->AddSequence(spWalk));
    }

    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* apkBones[3] = {};
    NiControllerSequencePtr spWalk;
    NiControllerManager* pkManager = nullptr;
};

// ManagerOf
//   The controller manager on pkRoot; null for none.
NiControllerManager* ManagerOf(NiAVObject* pkRoot) {
    // Walks just the chain of pkRoot itself, not its children, and returns the first manager it
    // meets.
    for (NiTimeController* pkWalk = pkRoot->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext()) {
        if (NiControllerManager* pkManager = NiDynamicCast<NiControllerManager>(pkWalk)) {
            return pkManager;
        }
    }
    return nullptr;
}

// The copy has to be complete in itself. An item left pointing to a controller or blend of the
// source would animate the source's bones when the clone is played.
TEST_F(SequenceItemTest, AClonedManagerKeepsItsSequencesBoundToTheClonedTree) {
    WalkingSkeleton kSkeleton;
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kSkeleton.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiControllerManager* pkCloneManager = ManagerOf(spClone);
    ASSERT_NE(pkCloneManager, nullptr);
    ASSERT_EQ(pkCloneManager->GetSequenceCount(), 1u);
    NiControllerSequence* pkCloneWalk = pkCloneManager->GetSequenceByName("Walk");
    ASSERT_NE(pkCloneWalk, nullptr);
    EXPECT_NE(pkCloneWalk, kSkeleton.spWalk);
    // The copied sequence belongs to the copied manager, and copying must not take the source's
    // sequence away from its own.
    EXPECT_EQ(pkCloneWalk->GetOwner(), pkCloneManager);
    EXPECT_EQ(kSkeleton.spWalk->GetOwner(), kSkeleton.pkManager);

    // The copied chain has the source's order, with the multi-target controller right behind the
    // manager.
    NiMultiTargetTransformController* pkCloneMulti =
        NiDynamicCast<NiMultiTargetTransformController>(pkCloneManager->GetNext());
    ASSERT_NE(pkCloneMulti, nullptr);
    EXPECT_NE(pkCloneMulti, kSkeleton.pkManager->GetNext());
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const NiControllerSequence::InterpolatorItem* pkItem = pkCloneWalk->GetItem(ui);
        EXPECT_EQ(pkItem->m_spController, pkCloneMulti);
        ASSERT_NE(pkItem->m_pkBlend, nullptr);
        EXPECT_NE(pkItem->m_pkBlend, kSkeleton.spWalk->GetItem(ui)->m_pkBlend);
    }

    // Playing the clone moves the cloned bones and leaves the source's alone.
    ASSERT_TRUE(pkCloneWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Activate alone moves nothing. The update runs the controllers on the cloned root, which
    // write the blended poses to the bones.
    spClone->Update(0.0f);
    for (int i = 0; i < 3; i++) {
        NiAVObject* pkBone = spClone->GetAt(static_cast<std::uint32_t>(i));
        ASSERT_NE(pkBone, nullptr);
        // Children keep the order they were attached in, so child i is the copy of bone i. For i =
        // 2 the clone stands at (3, 0, 0), while the source bone, whose sequence was never
        // activated, is still at the origin.
        EXPECT_EQ(pkBone->GetTranslate(), NiPoint3(static_cast<float>(i + 1), 0, 0)) << i;
        EXPECT_EQ(kSkeleton.apkBones[i]->GetTranslate(), NiPoint3(0, 0, 0)) << i;
    }
}

TEST_F(SequenceItemTest, TheCloneOfAnActiveSequenceTakesTheClonedControllersAndBlends) {
    WalkingSkeleton kSkeleton;
    // The source is activated before it is cloned, so its interpolators are already in the blends
    // when the copy is made.
    ASSERT_TRUE(kSkeleton.spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    NiRefPtr<NiNode> spClone = NiDynamicCast<NiNode>(kSkeleton.spRoot->Clone());
    ASSERT_NE(spClone, nullptr);
    NiControllerManager* pkCloneManager = ManagerOf(spClone);
    ASSERT_NE(pkCloneManager, nullptr);
    NiControllerSequence* pkCloneWalk = pkCloneManager->GetSequenceAt(0);
    ASSERT_NE(pkCloneWalk, nullptr);
    // The playing state is not carried over. The clone has to be activated separately.
    EXPECT_EQ(pkCloneWalk->GetState(), NiControllerSequence::INACTIVE);
    NiMultiTargetTransformController* pkCloneMulti =
        NiDynamicCast<NiMultiTargetTransformController>(pkCloneManager->GetNext());
    ASSERT_NE(pkCloneMulti, nullptr);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const NiControllerSequence::InterpolatorItem* pkItem = pkCloneWalk->GetItem(ui);
        const NiControllerSequence::InterpolatorItem* pkSource = kSkeleton.spWalk->GetItem(ui);
        EXPECT_EQ(pkItem->m_spController, pkCloneMulti);
        // Source interpolator and blend must both be copies, or the two trees would share
        // animation state.
        EXPECT_NE(pkItem->m_spSource, pkSource->m_spSource);
        ASSERT_NE(pkItem->m_pkBlend, nullptr);
        EXPECT_NE(pkItem->m_pkBlend, pkSource->m_pkBlend);
        // The slot is a position inside the blend. It carries over unchanged because it is a
        // number and not a pointer, unlike the fields checked above.
        EXPECT_EQ(pkItem->m_ucBlendSlot, pkSource->m_ucBlendSlot);
    }
}

} // namespace
