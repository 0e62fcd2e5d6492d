/*
 * Checks what adding a sequence to a controller manager does to the sequence's items: which
 * controller an item ends up on, which blend interpolator it is played through, and where it
 * stands afterwards. The tests build a small node tree, put a manager on its root, tag the items
 * with object and controller names and add the sequence, then read the outcome from the item
 * fields and the nodes' controller chains. Binding may reorder the items, so a filled index need
 * not survive it. Two tests also compare live object counts, because managers, sequences and
 * controllers can hold one another in a ring.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiVisController.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/animation/tests/SequenceTestSupport.h"

namespace {

using BindingTest = AnimationTest;

// A root "Root" with the bones "Bone0" to "Bone2", each with a transform controller of its own
// (as a file brings them), and nothing else.
struct PlainSkeleton {
    // SetTarget is what puts a controller on its object's chain, so every bone starts with a chain
    // of length 1. The tests rely on that start when they later expect 0 on a bone whose
    // controller was replaced.
    PlainSkeleton() {
        spRoot = new NiNode;
        spRoot->SetName("Root");
        const char* const apcNames[3] = {"Bone0", "Bone1", "Bone2"};
        for (int i = 0; i < 3; i++) {
            apkBones[i] = new NiNode;
            apkBones[i]->SetName(apcNames[i]);
            spRoot->AttachChild(apkBones[i]);
            NiTransformController* pkOwn =
                new NiTransformController(ConstantTestInterpolator::Transform(NiQuatTransform()));
            pkOwn->SetTarget(apkBones[i]);
        }
    }

    // TransformSequence
    //   A sequence animating each bone through a transform controller.
    TestSequencePtr TransformSequence(const char* pcName) const {
        // The items carry no controller of their own, just an interpolator and a tag, so binding
        // has to find or make the controller from the names. Item ui stands for bone ui, which the
        // tests use as the order before binding.
        TestSequencePtr spSequence = new TestSequence(pcName, 3);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            spSequence->BindItem(ui, ConstantTestInterpolator::Transform(NiQuatTransform()),
                                 nullptr, nullptr);
            spSequence->SetTag(ui, apkBones[ui]->GetName(), nullptr, "NiTransformController",
                               nullptr, nullptr);
        }
        return spSequence;
    }

    // This reference keeps the tree alive. The bone pointers below are plain ones and stay valid
    // while the bones are attached to this root.
    NiRefPtr<NiNode> spRoot;
    NiNode* apkBones[3] = {};
};

// ChainLength
//   The number of controllers on pkObject.
std::uint32_t ChainLength(NiObjectNET* pkObject) {
    // An empty chain has no first controller to ask, so it is counted as 0 here.
    return pkObject->GetControllers() ? pkObject->GetControllers()->GetChainLength() : 0;
}

// Three transform items on three bones must end on one shared controller on the root. The bones'
// own controllers have to go, or two controllers would write the same bone transform.
TEST_F(BindingTest, TransformItemsShareOneMultiTargetControllerRunningBehindTheManager) {
    PlainSkeleton kSkeleton;
    NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, false);
    TestSequencePtr spWalk = kSkeleton.TransformSequence("Walk");
    ASSERT_TRUE(pkManager->AddSequence(spWalk));

    // The manager stays first and the multi-target controller comes right after it, so the manager
    // has run by the time the shared controller applies the blended values to the bones.
    ASSERT_EQ(kSkeleton.spRoot->GetControllers(), pkManager);
    NiMultiTargetTransformController* pkMulti =
        NiDynamicCast<NiMultiTargetTransformController>(pkManager->GetNext());
    ASSERT_NE(pkMulti, nullptr);
    EXPECT_EQ(ChainLength(kSkeleton.spRoot), 2u);
    EXPECT_TRUE(pkMulti->GetManagerControlled());
    EXPECT_EQ(pkMulti->GetInterpolatorCount(), 3u);
    for (NiNode* pkBone : kSkeleton.apkBones) {
        // The bones' own transform controllers are gone.
        EXPECT_EQ(ChainLength(pkBone), 0u);
    }
    // Slot ui of the controller, its target bone, the item's blend and the item's tag must all
    // agree. A tag left behind when its item moved would show up here as a wrong bone name.
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        const NiControllerSequence::InterpolatorItem* pkItem = spWalk->GetItem(ui);
        EXPECT_EQ(pkItem->m_spController, pkMulti);
        ASSERT_NE(pkItem->m_pkBlend, nullptr);
        EXPECT_TRUE(pkItem->m_pkBlend->GetManagerControlled());
        // The items follow the controller's slots; each tag moved with its item.
        EXPECT_EQ(pkItem->m_pkBlend, pkMulti->GetInterpolator(static_cast<std::uint16_t>(ui)));
        EXPECT_STREQ(pkMulti->GetTargetAt(static_cast<std::uint16_t>(ui))->GetName(),
                     spWalk->GetNameTag(ui)->GetObjectName());
    }

    // A second sequence finds the controller and the bones' slots there.
    TestSequencePtr spRun = kSkeleton.TransformSequence("Run");
    // The root's chain stays at 2, the manager and the one multi-target controller, because the
    // second sequence reuses what the first one caused to be made.
    ASSERT_TRUE(pkManager->AddSequence(spRun));
    EXPECT_EQ(ChainLength(kSkeleton.spRoot), 2u);
    EXPECT_EQ(spRun->GetItem(0)->m_spController, pkMulti);
    // Both sequences hold the same blend for the first bone. This is what allows them to be mixed
    // on it.
    EXPECT_EQ(spRun->GetItem(0)->m_pkBlend, spWalk->GetItem(0)->m_pkBlend);

    // Playing writes through the shared blends.
    ASSERT_TRUE(spWalk->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    // Two sequences are bound to this blend, yet the count is 1: being bound takes no place in a
    // blend, being activated does.
    EXPECT_EQ(spWalk->GetItem(2)->m_pkBlend->GetInterpCount(), 1u);
    // Removal must clear the item's blend pointer, since it is a plain pointer into a controller
    // the sequence no longer has to do with. The test's own reference keeps the sequence alive for
    // the look at it afterwards.
    EXPECT_NE(pkManager->RemoveSequence(spRun), nullptr);
    EXPECT_EQ(spRun->GetItem(0)->m_pkBlend, nullptr);
}

// Four visibility items cover the ways a lookup can end. Items 0 and 2 get bound, items 1 and 3 do
// not, and AddSequence still succeeds: an item without a target is no failure.
TEST_F(BindingTest, OtherItemsFindTheirControllerOrBringTheirOwn) {
    PlainSkeleton kSkeleton;
    NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, false);
    NiVisController* pkOnBone = new NiVisController(ConstantTestInterpolator::Bool(true));
    pkOnBone->SetTarget(kSkeleton.apkBones[1]);

    TestSequencePtr spSequence = new TestSequence("Blink", 4);
    NiRefPtr<NiVisController> spOwn = new NiVisController;
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        // Slot 2 alone brings a controller. The others depend on what binding finds on the named
        // object.
        spSequence->BindItem(ui, ConstantTestInterpolator::Bool(false), ui == 2 ? spOwn : nullptr,
                             nullptr);
    }
    // Found on its bone; the item's own controller moved onto the root; a missing object; a
    // controller ID that the bone's controller lacks, without a controller of its own.
    spSequence->SetTag(0, "Bone1", nullptr, "NiVisController", nullptr, nullptr);
    spSequence->SetTag(2, "Root", nullptr, "NiVisController", nullptr, nullptr);
    spSequence->SetTag(1, "Nowhere", nullptr, "NiVisController", nullptr, nullptr);
    spSequence->SetTag(3, "Bone1", nullptr, "NiVisController", "blink", nullptr);
    ASSERT_TRUE(pkManager->AddSequence(spSequence));

    // No transform item: no multi-target controller.
    EXPECT_EQ(NiDynamicCast<NiMultiTargetTransformController>(pkManager->GetNext()), nullptr);
    // The bone's controller began with a constant interpolator. Binding put a blend in its place,
    // because a sequence can play through a controller only if the controller reads from a blend.
    NiBlendInterpolator* pkBoneBlend =
        NiDynamicCast<NiBlendBoolInterpolator>(pkOnBone->GetInterpolator());
    ASSERT_NE(pkBoneBlend, nullptr);
    EXPECT_TRUE(pkOnBone->GetManagerControlled());
    EXPECT_TRUE(pkBoneBlend->GetManagerControlled());
    // The item's own controller had no target before. Binding gives it the root named by the tag
    // and places it behind the manager.
    EXPECT_EQ(spOwn->GetTarget(), kSkeleton.spRoot);
    EXPECT_EQ(pkManager->GetNext(), spOwn);
    ASSERT_NE(NiDynamicCast<NiBlendBoolInterpolator>(spOwn->GetInterpolator()), nullptr);

    std::uint32_t uiBound = 0;
    // The items have been reordered, so a bound item is recognised by its blend and checked
    // against its tag: the bone's blend belongs to "Bone1", the other one to "Root". The unbound
    // "Nowhere" and "blink" items fill indices 0 and 1, the bound ones 2 and 3.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        const NiControllerSequence::InterpolatorItem* pkItem = spSequence->GetItem(ui);
        const char* pcObject = spSequence->GetNameTag(ui)->GetObjectName();
        if (pkItem->m_pkBlend) {
            uiBound++;
            EXPECT_TRUE(pkItem->m_pkBlend == pkBoneBlend ? std::strcmp(pcObject, "Bone1") == 0
                                                         : std::strcmp(pcObject, "Root") == 0);
        } else {
            // Unbound items come first.
            EXPECT_LT(ui, 2u);
        }
    }
    EXPECT_EQ(uiBound, 2u);
}

TEST_F(BindingTest, AControllerFoundAheadOfTheManagerOnTheRootIsBoundBehindIt) {
    // The count is taken before the scope opens and compared after it closes. A ring of references
    // would keep its objects alive and leave the second count higher.
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        PlainSkeleton kSkeleton;
        NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, false);
        // Given its target after the manager was made, the controller runs ahead of it.
        NiVisController* pkVis = new NiVisController;
        pkVis->SetTarget(kSkeleton.spRoot);
        ASSERT_EQ(kSkeleton.spRoot->GetControllers(), pkVis);

        TestSequencePtr spSequence = new TestSequence("Blink", 1);
        spSequence->BindItem(0, ConstantTestInterpolator::Bool(true), nullptr, nullptr);
        spSequence->SetTag(0, "Root", nullptr, "NiVisController", nullptr, nullptr);
        // If the chain stayed as it was, a ring would close: manager, sequence, item, visibility
        // controller, and through its next link the manager again. Binding therefore swaps the two
        // on the chain.
        ASSERT_TRUE(pkManager->AddSequence(spSequence));
        EXPECT_EQ(spSequence->GetItem(0)->m_spController, pkVis);
        EXPECT_NE(spSequence->GetItem(0)->m_pkBlend, nullptr);
        // Held by the item, it must not hold the manager that holds the item.
        EXPECT_EQ(kSkeleton.spRoot->GetControllers(), pkManager);
        EXPECT_EQ(pkManager->GetNext(), pkVis);
        // The length is still 2, so the controller was moved and not added a second time.
        EXPECT_EQ(ChainLength(kSkeleton.spRoot), 2u);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// Here the ring runs through two managers: the first holds a sequence, whose controller leads to
// the second, whose sequence holds a controller that leads back to the first. A check that looks
// just for the own manager on the chain would miss it.
TEST_F(BindingTest, AControllerLeadingBackThroughAnotherManagerLetsGoOfItsNextLink) {
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    {
        NiRefPtr<NiNode> spFirstRoot = new NiNode;
        NiRefPtr<NiNode> spSecondRoot = new NiNode;
        NiControllerManager* pkFirst = new NiControllerManager(spFirstRoot, false);
        NiControllerManager* pkSecond = new NiControllerManager(spSecondRoot, false);
        // Controllers on no chain, as a file may link them: each leads to the other manager.
        NiRefPtr<NiVisController> spFirstVis = new NiVisController;
        NiRefPtr<NiVisController> spSecondVis = new NiVisController;
        const auto fnSequence = [](NiVisController* pkVis) {
            TestSequencePtr spSequence = new TestSequence("Blink", 1);
            spSequence->BindItem(0, ConstantTestInterpolator::Bool(true), pkVis, nullptr);
            // No object has this name, so the item stays unbound. It holds its controller all the
            // same, and that reference is enough to be part of a ring.
            spSequence->SetTag(0, "Nowhere", nullptr, "NiVisController", nullptr, nullptr);
            return spSequence;
        };
        spSecondVis->SetNext(pkFirst);
        ASSERT_TRUE(pkSecond->AddSequence(fnSequence(spSecondVis)));
        // The link may stay at this point: the way from the second manager ends at the first,
        // which has no sequence yet and leads nowhere further.
        EXPECT_EQ(spSecondVis->GetNext(), pkFirst) << "no manager holds it yet";
        spFirstVis->SetNext(pkSecond);
        ASSERT_TRUE(pkFirst->AddSequence(fnSequence(spFirstVis)));
        // The first manager would hold itself through the second one's sequence.
        EXPECT_EQ(spFirstVis->GetNext(), nullptr);
        // One cut opens the ring, so the link that was accepted earlier is left alone.
        EXPECT_EQ(spSecondVis->GetNext(), pkFirst);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), uiLive);
}

// The items' order after binding comes from the items alone: unbound items first, then one
// group per controller in the order the controllers first come, each group in the order of the
// controller's slots. The blends of the two visibility controllers are handed out so that the
// first item's has the higher address, which an order by address would put last.
TEST_F(BindingTest, BoundItemsAreGroupedByControllerInSlotOrderWhateverTheAddresses) {
    PlainSkeleton kSkeleton;
    NiMultiTargetTransformController* pkMulti = new NiMultiTargetTransformController(3);
    pkMulti->SetTarget(kSkeleton.spRoot);
    // Slot 0 goes to "Bone2" and slot 1 to "Bone0", against the order of the bones, so slot order
    // and item order can be told apart. "Bone1" gets no slot, as no transform item names it.
    ASSERT_EQ(pkMulti->AddTarget(kSkeleton.apkBones[2]), 0u);
    ASSERT_EQ(pkMulti->AddTarget(kSkeleton.apkBones[0]), 1u);
    NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, false);

    NiBlendInterpolator* apkBlends[2] = {new NiBlendBoolInterpolator, new NiBlendBoolInterpolator};
    // std::less gives a total order for unrelated pointers, which the plain < operator does not
    // promise.
    if (std::less<const NiBlendInterpolator*>()(apkBlends[0], apkBlends[1])) {
        std::swap(apkBlends[0], apkBlends[1]);
    }
    NiVisController* apkVis[2] = {};
    for (int i = 0; i < 2; i++) {
        // These controllers already read from a blend, and binding is expected to keep it. That
        // lets the test choose the addresses beforehand.
        apkVis[i] = new NiVisController(apkBlends[i]);
        apkVis[i]->SetTarget(kSkeleton.apkBones[i]);
    }

    struct Item {
        const char* pcObject;
        const char* pcType;
    };
    // Item 0 makes the multi-target controller the first group, item 1 makes the controller on
    // "Bone0" the second and item 3 the one on "Bone1" the third. Item 4 joins the first group and
    // goes ahead of item 0, because its bone has slot 0. Item 2 finds no object and moves to the
    // front. The old indices thus end up as 2, 4, 0, 1, 3.
    const Item akItems[] = {{"Bone0", "NiTransformController"},
                            {"Bone0", "NiVisController"},
                            {"Nowhere", "NiVisController"},
                            {"Bone1", "NiVisController"},
                            {"Bone2", "NiTransformController"}};
    TestSequencePtr spSequence = new TestSequence("Mixed", 5);
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        const bool bTransform = std::strcmp(akItems[ui].pcType, "NiTransformController") == 0;
        spSequence->BindItem(ui,
                             bTransform ? ConstantTestInterpolator::Transform(NiQuatTransform())
                                        : ConstantTestInterpolator::Bool(true),
                             nullptr, nullptr);
        spSequence->SetTag(ui, akItems[ui].pcObject, nullptr, akItems[ui].pcType, nullptr, nullptr);
    }
    ASSERT_TRUE(pkManager->AddSequence(spSequence));

    const struct {
        const char* pcObject;
        NiInterpController* pkController;
        NiInterpolator* pkBlend;
    } akExpected[] = {{"Nowhere", nullptr, nullptr},
                      {"Bone2", pkMulti, pkMulti->GetInterpolator(0)},
                      {"Bone0", pkMulti, pkMulti->GetInterpolator(1)},
                      {"Bone0", apkVis[0], apkBlends[0]},
                      {"Bone1", apkVis[1], apkBlends[1]}};
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        // Adds the index to a failure message, which would otherwise not tell which of the five
        // items was wrong.
        SCOPED_TRACE(ui);
        const NiControllerSequence::InterpolatorItem* pkItem = spSequence->GetItem(ui);
        EXPECT_STREQ(spSequence->GetNameTag(ui)->GetObjectName(), akExpected[ui].pcObject);
        EXPECT_EQ(pkItem->m_spController, akExpected[ui].pkController);
        EXPECT_EQ(pkItem->m_pkBlend, akExpected[ui].pkBlend);
    }
}

TEST_F(BindingTest, TheAccumulationRootOfACumulativeManagerGetsAnAccumulatingBlend) {
    PlainSkeleton kSkeleton;
    NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, true);
    TestSequencePtr spWalk = kSkeleton.TransformSequence("Walk");
    // The name has to be set before AddSequence, since binding happens there and treats the bone
    // with this name differently.
    spWalk->SetAccumRootName("Bone0");
    ASSERT_TRUE(pkManager->AddSequence(spWalk));
    EXPECT_EQ(spWalk->GetAccumRoot(), kSkeleton.apkBones[0]);

    NiMultiTargetTransformController* pkMulti =
        NiDynamicCast<NiMultiTargetTransformController>(pkManager->GetNext());
    ASSERT_NE(pkMulti, nullptr);
    // The accumulation root keeps its own controller, driven through an accumulating blend.
    EXPECT_EQ(ChainLength(kSkeleton.apkBones[0]), 1u);
    // The controller is still on the bone, but its constant interpolator has been exchanged for
    // the accumulating blend.
    NiInterpController* pkOwn =
        NiDynamicCast<NiInterpController>(kSkeleton.apkBones[0]->GetControllers());
    ASSERT_NE(pkOwn, nullptr);
    EXPECT_NE(NiDynamicCast<NiBlendAccumTransformInterpolator>(pkOwn->GetInterpolator()), nullptr);
    EXPECT_EQ(ChainLength(kSkeleton.apkBones[1]), 0u);
    std::uint32_t uiOnMulti = 0;
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        uiOnMulti += spWalk->GetItem(ui)->m_spController == pkMulti ? 1u : 0u;
    }
    // Two of the three items are on the shared controller. The third is the accumulation root's,
    // which must not be written from both places.
    EXPECT_EQ(uiOnMulti, 2u);
}

// Binding needs an owner and has to be asked for. Without an owner the call reports success and
// changes nothing; with one, the last argument of AddSequence can still leave it out.
TEST_F(BindingTest, WithoutBindingOrAnOwnerNothingIsBound) {
    PlainSkeleton kSkeleton;
    TestSequencePtr spWalk = kSkeleton.TransformSequence("Walk");
    EXPECT_TRUE(spWalk->BindToControllers(kSkeleton.spRoot));
    EXPECT_EQ(spWalk->GetItem(0)->m_pkBlend, nullptr);
    NiControllerManager* pkManager = new NiControllerManager(kSkeleton.spRoot, false);
    ASSERT_TRUE(pkManager->AddSequence(spWalk, nullptr, false));
    EXPECT_EQ(spWalk->GetItem(0)->m_pkBlend, nullptr);
    // The manager is alone on the root, so no multi-target controller was made for items that were
    // not bound.
    EXPECT_EQ(ChainLength(kSkeleton.spRoot), 1u);
}

} // namespace
