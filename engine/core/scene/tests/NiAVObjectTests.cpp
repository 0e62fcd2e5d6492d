/*
 * Pins down the behaviour that scene objects share, using a bare leaf in place of a drawable one.
 * Tests set local state, run an update, a clone, a cull or a comparison, then check exact flag
 * bits, pointers, reference counts or log lines. Controllers given a shared log write their names
 * into it, so its contents show both which of them ran and in what order. Reference counts tell
 * who owns what: property lists and scene objects hold counted references, while a collision
 * object's pointer back to its scene object is not counted. World data changes in an update, not
 * when a local value is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"

namespace {

using NiAVObjectTest = SceneTest;

// A culler that records what reaches Process instead of testing it.
class ProcessRecorder : public NiFrustumPlaneSet {
public:
    // The base gets a null visible array because the override below records into its own vector
    // instead of passing geometry on to an array.
    ProcessRecorder() : NiFrustumPlaneSet(nullptr) {}
    void Process(NiAVObject* pkObject) override { m_kProcessed.push_back(pkObject); }
    std::vector<NiAVObject*> m_kProcessed;
};

// The expected 0x0010 is the rigid bit alone, so a new object counts as rigid, is not culled and
// takes no part in selective updates.
TEST_F(NiAVObjectTest, NewObjectIsUnattachedWithDefaultFlagsAndIdentityTransforms) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    EXPECT_EQ(spLeaf->GetFlags(), 0x0010);
    EXPECT_TRUE(spLeaf->GetSelectiveUpdateRigid());
    EXPECT_FALSE(spLeaf->GetAppCulled());
    EXPECT_EQ(spLeaf->GetParent(), nullptr);
    EXPECT_EQ(spLeaf->GetCollisionObject(), nullptr);
    EXPECT_EQ(spLeaf->GetLocalTransform(), NiTransform());
    EXPECT_EQ(spLeaf->GetWorldTransform(), NiTransform());
    EXPECT_EQ(spLeaf->GetWorldBound(), NiBound());
    EXPECT_TRUE(spLeaf->GetPropertyList().IsEmpty());
}

TEST_F(NiAVObjectTest, FlagAccessorsChangeOneBitEach) {
    // One row ties a setter and its getter, as member pointers, to the single flag bit they must
    // work on.
    struct Case {
        void (NiAVObject::*m_pfnSet)(bool);
        bool (NiAVObject::*m_pfnGet)() const;
        std::uint16_t m_usMask;
    };
    const Case akCases[] = {
        {&NiAVObject::SetAppCulled, &NiAVObject::GetAppCulled, 0x0001},
        {&NiAVObject::SetSelectiveUpdate, &NiAVObject::GetSelectiveUpdate, 0x0002},
        {&NiAVObject::SetSelectiveUpdateTransforms, &NiAVObject::GetSelectiveUpdateTransforms,
         0x0004},
        {&NiAVObject::SetSelectiveUpdatePropertyControllers,
         &NiAVObject::GetSelectiveUpdatePropertyControllers, 0x0008},
        {&NiAVObject::SetSelectiveUpdateRigid, &NiAVObject::GetSelectiveUpdateRigid, 0x0010},
        {&NiAVObject::SetSortingDisabled, &NiAVObject::GetSortingDisabled, 0x0040},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        // Starts from bits that no row of the table covers, so a setter that overwrites the whole
        // word is caught. With mask 0x0001 the flags must read 0x8021 after setting and 0x8020
        // again after clearing.
        spLeaf->SetFlags(0x8020);
        ((*spLeaf).*kCase.m_pfnSet)(true);
        EXPECT_EQ(spLeaf->GetFlags(), 0x8020 | kCase.m_usMask) << kCase.m_usMask;
        EXPECT_TRUE(((*spLeaf).*kCase.m_pfnGet)());
        ((*spLeaf).*kCase.m_pfnSet)(false);
        EXPECT_EQ(spLeaf->GetFlags(), 0x8020) << kCase.m_usMask;
    }
}

TEST_F(NiAVObjectTest, RootWorldTransformIsItsLocalTransform) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf(NiBound(NiPoint3(1, 0, 0), 2.0f));
    NiMatrix3 kRotate;
    kRotate.MakeZRotation(0.5f);
    spLeaf->SetRotate(kRotate);
    spLeaf->SetTranslate(3, 4, 5);
    spLeaf->SetScale(2.0f);
    // Setting local values leaves the world data alone until an update.
    EXPECT_EQ(spLeaf->GetWorldTransform(), NiTransform());

    spLeaf->Update(0.0f);
    // With no parent there is nothing to combine with, so the local transform is taken over as it
    // is, rotation and scale included.
    EXPECT_EQ(spLeaf->GetWorldTransform(), spLeaf->GetLocalTransform());
    // The model bound's radius 2 times the world scale 2.
    EXPECT_FLOAT_EQ(spLeaf->GetWorldBound().GetRadius(), 4.0f);
}

TEST_F(NiAVObjectTest, GetPropertyFindsTheNewestOfATypeAndSkipsEmptyEntries) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<NiAlphaProperty> spFirst = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spSecond = new NiAlphaProperty;
    NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;

    EXPECT_EQ(spLeaf->GetProperty(NiProperty::ALPHA), nullptr);
    spLeaf->AttachPropertyRef(spFirst);
    spLeaf->AttachPropertyRef(nullptr);
    spLeaf->AttachPropertyRef(spZBuffer);
    spLeaf->AttachPropertyRef(spSecond);

    // The null entry counts towards the size: two alpha properties, one z-buffer property and the
    // null make 4. Lookups must therefore step over nulls, as the ones below do.
    EXPECT_EQ(spLeaf->GetPropertyList().GetSize(), 4u);
    // Both alpha properties stay in the list; the lookup stops at the one attached last, which
    // hides the older one.
    EXPECT_EQ(spLeaf->GetProperty(NiProperty::ALPHA), spSecond);
    EXPECT_EQ(spLeaf->GetProperty(NiProperty::ZBUFFER), spZBuffer);
    EXPECT_EQ(spLeaf->GetProperty(NiProperty::MATERIAL), nullptr);
    // One reference is spFirst's and one the list's. Being hidden by a newer property does not
    // drop the list's hold, and lookups leave no reference behind.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
}

TEST_F(NiAVObjectTest, RemovePropertyHandsTheNewestOfATypeBack) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<NiAlphaProperty> spFirst = new NiAlphaProperty;
    NiRefPtr<NiAlphaProperty> spSecond = new NiAlphaProperty;
    spLeaf->AttachPropertyRef(spFirst);
    spLeaf->AttachPropertyRef(spSecond);

    NiRefPtr<NiProperty> spRemoved = spLeaf->RemoveProperty(NiProperty::ALPHA);
    EXPECT_EQ(spRemoved, spSecond);
    // The list's reference has passed to spRemoved, which with spSecond makes 2. A count of 3
    // would mean that the list still held the property.
    EXPECT_EQ(spSecond->GetRefCount(), 2u);
    // Removing the newest uncovers the older property of the same type.
    EXPECT_EQ(spLeaf->GetProperty(NiProperty::ALPHA), spFirst);
    // A type that is not in the list gives null and leaves the list as it was, hence the size of 1
    // below.
    EXPECT_EQ(spLeaf->RemoveProperty(NiProperty::FOG), nullptr);
    EXPECT_EQ(spLeaf->GetPropertyList().GetSize(), 1u);
}

TEST_F(NiAVObjectTest, ReleasePropertyDropsOnlyThatEntry) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<NiAlphaProperty> spKept = new NiAlphaProperty;
    // A raw pointer, so that after the attach the list is the sole holder. The release further
    // down destroys the property, and the pointer must not be followed after that.
    NiAlphaProperty* pkOwnedByLeaf = new NiAlphaProperty;
    spLeaf->AttachPropertyRef(pkOwnedByLeaf);
    spLeaf->AttachPropertyRef(spKept);

    // A property nobody holds yet must survive a release from a list it is not in.
    NiRefPtr<NiAlphaProperty> spStranger;
    NiAlphaProperty* pkStranger = new NiAlphaProperty;
    spLeaf->ReleaseProperty(pkStranger);
    // Taken over only after the call, so the count is 0 while the release runs. A temporary
    // reference taken and dropped in there would delete the property.
    spStranger = pkStranger;
    EXPECT_EQ(spStranger->GetRefCount(), 1u);
    EXPECT_EQ(spLeaf->GetPropertyList().GetSize(), 2u);

    spLeaf->ReleaseProperty(pkOwnedByLeaf);
    EXPECT_EQ(spLeaf->GetPropertyList().GetSize(), 1u);
    EXPECT_EQ(spLeaf->GetProperty(NiProperty::ALPHA), spKept);
    // A null argument matches no entry here and changes nothing.
    spLeaf->ReleaseProperty(nullptr);
    EXPECT_EQ(spLeaf->GetPropertyList().GetSize(), 1u);
}

TEST_F(NiAVObjectTest, CollisionObjectPointsBackAtItsSceneObject) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<TestCollisionObject> spFirst = new TestCollisionObject;
    spLeaf->SetCollisionObject(spFirst);
    EXPECT_EQ(spFirst->GetSceneObject(), spLeaf);
    // One reference is spFirst's, the other the leaf's. The leaf owns the collision object, and
    // the pointer back must not own the leaf, or the two would keep each other alive.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);

    // A replaced collision object no longer points at the object that let it go.
    NiRefPtr<TestCollisionObject> spSecond = new TestCollisionObject;
    spLeaf->SetCollisionObject(spSecond);
    EXPECT_EQ(spFirst->GetSceneObject(), nullptr);
    // Back to 1: the leaf gave up its reference on replacement, and spFirst alone keeps the object
    // alive for these checks.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetSceneObject(), spLeaf);

    spLeaf->SetCollisionObject(nullptr);
    EXPECT_EQ(spLeaf->GetCollisionObject(), nullptr);
    EXPECT_EQ(spSecond->GetSceneObject(), nullptr);
}

TEST_F(NiAVObjectTest, CollisionObjectMadeForASceneObjectAttachesItself) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    // The constructor hands the new object to the leaf, whose reference is the only one, as the
    // count of 1 shows. The raw pointer is good for as long as a scene object holds it.
    TestCollisionObject* pkCollision = new TestCollisionObject(spLeaf);
    EXPECT_EQ(spLeaf->GetCollisionObject(), pkCollision);
    EXPECT_EQ(pkCollision->GetRefCount(), 1u);

    NiRefPtr<TestLeaf> spOther = new TestLeaf;
    // Until here spLeaf's reference is the only one, so the move has to keep the collision object
    // alive while it changes hands; the checks below still read it.
    pkCollision->SetSceneObject(spOther);
    EXPECT_EQ(spOther->GetCollisionObject(), pkCollision);
    EXPECT_EQ(pkCollision->GetSceneObject(), spOther);
}

// The collision object outlives the leaf because the test holds it too. The leaf must clear the
// pointer back when it dies, since that pointer is uncounted and would dangle.
TEST_F(NiAVObjectTest, DyingSceneObjectLeavesNoPointerInASharedCollisionObject) {
    NiRefPtr<TestCollisionObject> spCollision = new TestCollisionObject;
    {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        spLeaf->SetCollisionObject(spCollision);
    }
    // The inner scope has ended and with it the leaf's last reference, so its destructor has run
    // by now.
    EXPECT_EQ(spCollision->GetSceneObject(), nullptr);
    EXPECT_EQ(spCollision->GetRefCount(), 1u);
}

TEST_F(NiAVObjectTest, WorldUpdateUpdatesTheCollisionObjectAfterTheTransform) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<TestCollisionObject> spCollision = new TestCollisionObject(spLeaf);
    spLeaf->Update(0.0f);
    spLeaf->Update(1.0f);
    // One call for each of the two updates, though the leaf did not move between them.
    EXPECT_EQ(spCollision->m_uiWorldUpdates, 2u);
}

// Properties are walked newest first, and a controller set on a target goes to the front of its
// chain. That is why the expected order is the reverse of the order of setting: "own second" is
// set before "own first" and runs after it.
TEST_F(NiAVObjectTest, ObjectControllersRunPropertiesFirstInListOrder) {
    std::vector<std::string> kLog;
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
    spLeaf->AttachPropertyRef(spAlpha);
    spLeaf->AttachPropertyRef(spZBuffer);
    (new TestController(false, &kLog, "alpha"))->SetTarget(spAlpha);
    (new TestController(false, &kLog, "zbuffer"))->SetTarget(spZBuffer);
    (new TestController(false, &kLog, "own second"))->SetTarget(spLeaf);
    (new TestController(false, &kLog, "own first"))->SetTarget(spLeaf);

    // The second argument says whether the properties' controllers run too. They come before the
    // object's own, so the log begins with the property attached last.
    spLeaf->UpdateObjectControllers(2.0f, true);
    EXPECT_EQ(kLog, (std::vector<std::string>{"zbuffer", "alpha", "own first", "own second"}));

    kLog.clear();
    spLeaf->UpdateObjectControllers(3.0f, false);
    EXPECT_EQ(kLog, (std::vector<std::string>{"own first", "own second"}));

    kLog.clear();
    // Runs the two property controllers and the two own ones, which makes 4 entries.
    spLeaf->UpdateControllers(4.0f);
    EXPECT_EQ(kLog.size(), 4u);
}

// An update that found no controller on the properties must not keep skipping them once one
// arrives: on a listed property, through a new property, or set by a controller's own update.
TEST_F(NiAVObjectTest, PropertyControllersArrivingAfterAQuietUpdateRun) {
    struct Scene {
        // Declared first and so destroyed last: the controllers hanging on the objects below were
        // given a pointer to this log.
        std::vector<std::string> kLog;
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
    };
    // The callbacks are plain function pointers, so the lambdas in the table capture nothing and
    // reach the log and the objects through the Scene they are passed.
    struct Case {
        const char* m_pcName;
        // Before the quiet update; may be null.
        void (*m_pfnPrepare)(Scene&);
        // After it: brings a controller to a property.
        void (*m_pfnArrive)(Scene&);
    };
    const Case akCases[] = {
        {"a controller targets a listed property", nullptr,
         [](Scene& k) { (new TestController(false, &k.kLog, "late"))->SetTarget(k.spAlpha); }},
        {"a chain is set on a listed property", nullptr,
         [](Scene& k) { k.spAlpha->SetControllers(new TestController(false, &k.kLog, "late")); }},
        {"a property with a controller is attached",
         [](Scene& k) { (new TestController(false, &k.kLog, "late"))->SetTarget(k.spZBuffer); },
         [](Scene& k) { k.spLeaf->AttachPropertyRef(k.spZBuffer); }},
        {"a chain emptied and filled again",
         [](Scene& k) {
             (new TestController(false, &k.kLog, "early"))->SetTarget(k.spAlpha);
             // This update runs while the controller is in place, so the quiet updates that follow
             // have to notice that the chain has become empty, and the last one that it is filled
             // again.
             k.spLeaf->UpdateObjectControllers(0.0f, true);
             k.spAlpha->RemoveAllControllers();
             // The update above logged "early". Without clearing it, the check that the quiet
             // updates logged nothing would fail.
             k.kLog.clear();
         },
         [](Scene& k) { (new TestController(false, &k.kLog, "late"))->SetTarget(k.spAlpha); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        Scene kScene;
        kScene.spLeaf->AttachPropertyRef(kScene.spAlpha);
        if (kCase.m_pfnPrepare) {
            kCase.m_pfnPrepare(kScene);
        }
        // Two quiet updates in a row: the first can find that no listed property has a controller,
        // the second runs with that already known. The update at time 3 must nevertheless find the
        // one that arrived in between.
        kScene.spLeaf->UpdateObjectControllers(1.0f, true);
        kScene.spLeaf->UpdateObjectControllers(2.0f, true);
        EXPECT_TRUE(kScene.kLog.empty());
        kCase.m_pfnArrive(kScene);
        kScene.spLeaf->UpdateObjectControllers(3.0f, true);
        EXPECT_EQ(kScene.kLog, (std::vector<std::string>{"late"}));
    }
}

// The object's own controller gives a property a controller during the update: the property's
// runs from the next update on.
TEST_F(NiAVObjectTest, PropertyControllerAddedByAnOwnControllerRunsNextUpdate) {
    class AddingController : public TestController {
    public:
        AddingController(NiProperty* pkProperty, std::vector<std::string>* pkLog)
            : TestController(false, pkLog, "own"), m_pkProperty(pkProperty),
              m_pkPropertyLog(pkLog) {}
        // Logs "own" through the base, then hangs a new controller on the property from inside the
        // running update.
        void Update(float fTime) override {
            TestController::Update(fTime);
            if (m_pkProperty) {
                (new TestController(false, m_pkPropertyLog, "property"))->SetTarget(m_pkProperty);
                // Cleared so that later updates add no further controller; otherwise the log would
                // gain one more "property" entry with each update.
                m_pkProperty = nullptr;
            }
        }

    private:
        NiProperty* m_pkProperty;
        std::vector<std::string>* m_pkPropertyLog;
    };
    std::vector<std::string> kLog;
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spLeaf->AttachPropertyRef(spAlpha);
    (new AddingController(spAlpha, &kLog))->SetTarget(spLeaf);

    // The properties' controllers have had their turn before the own ones run, so the controller
    // added now is too late for time 1. At time 2 it runs, and ahead of "own".
    spLeaf->UpdateObjectControllers(1.0f, true);
    EXPECT_EQ(kLog, (std::vector<std::string>{"own"}));
    kLog.clear();
    spLeaf->UpdateObjectControllers(2.0f, true);
    EXPECT_EQ(kLog, (std::vector<std::string>{"property", "own"}));
}

// The bits are 0x02 selective, 0x04 transforms, 0x08 property controllers and 0x10 rigid. The
// "property" row adds up as 0x02 + 0x08 + 0x10 = 0x1A. In the "transform" row the leaf keeps its
// own rigid bit (0x16) although it reports false to the caller through bRigid.
TEST_F(NiAVObjectTest, LeafSelectiveFlagsFollowItsControllers) {
    struct Case {
        const char* m_pcName;
        bool m_bTransformController;
        bool m_bOtherController;
        bool m_bPropertyController;
        // Passed in by the caller: an animated transform further up marks the leaf for transform
        // updates even though it has no controller of its own.
        bool m_bAncestorTransforms;
        bool m_bSelective;
        bool m_bRigid;
        std::uint16_t m_usBits;
    };
    const Case akCases[] = {
        {"nothing", false, false, false, false, false, true, 0x10},
        {"transform", true, false, false, false, true, false, 0x16},
        {"other", false, true, false, false, true, true, 0x12},
        {"property", false, false, true, false, true, true, 0x1A},
        {"ancestor", false, false, false, true, true, true, 0x16},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        spLeaf->SetFlags(0x000E); // stale bits that must be recomputed
        NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
        spLeaf->AttachPropertyRef(spAlpha);
        if (kCase.m_bTransformController) {
            (new TestController(true))->SetTarget(spLeaf);
        }
        if (kCase.m_bOtherController) {
            (new TestController(false))->SetTarget(spLeaf);
        }
        if (kCase.m_bPropertyController) {
            (new TestController(false))->SetTarget(spAlpha);
        }
        // Both results start as the opposite of what is expected, so a call that fails to write
        // one of them does not pass by luck.
        bool bSelective = !kCase.m_bSelective;
        bool bRigid = !kCase.m_bRigid;
        spLeaf->SetSelectiveUpdateFlags(bSelective, kCase.m_bAncestorTransforms, bRigid);
        EXPECT_EQ(bSelective, kCase.m_bSelective) << kCase.m_pcName;
        EXPECT_EQ(bRigid, kCase.m_bRigid) << kCase.m_pcName;
        // The mask 0x1E keeps the four selective-update bits, 0x02 to 0x10, and leaves the rest of
        // the flags out.
        EXPECT_EQ(spLeaf->GetFlags() & 0x1E, kCase.m_usBits) << kCase.m_pcName;
    }
}

TEST_F(NiAVObjectTest, SelectiveUpdateMovesOnlyAnObjectWithAnimatedTransform) {
    NiRefPtr<TestLeaf> spStill = new TestLeaf;
    NiRefPtr<TestLeaf> spMoving = new TestLeaf;
    // Made with true it counts as a transform controller, and the checks below show it moving its
    // target to x = time.
    TestController* pkController = new TestController(true);
    pkController->SetTarget(spMoving);
    bool bSelective = false;
    bool bRigid = true;
    // The flags must be worked out before the selective updates, which go by them to decide what
    // to move.
    spStill->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    spMoving->SetSelectiveUpdateFlags(bSelective, false, bRigid);

    spStill->SetTranslate(5, 0, 0);
    spStill->UpdateSelected(1.0f);
    // The local move to x = 5 does not reach the world data: without a controller the leaf got no
    // transform bit, and the selective update passes it by.
    EXPECT_EQ(spStill->GetWorldTranslate(), NiPoint3::ZERO);

    spMoving->UpdateSelected(2.0f);
    EXPECT_EQ(spMoving->GetWorldTranslate(), NiPoint3(2, 0, 0));
    // The rigid update also runs the controller and moves the leaf, so both times appear in the
    // controller's list.
    spMoving->UpdateRigid(3.0f);
    EXPECT_EQ(spMoving->GetWorldTranslate(), NiPoint3(3, 0, 0));
    EXPECT_EQ(pkController->m_kUpdates, (std::vector<float>{2.0f, 3.0f}));
}

TEST_F(NiAVObjectTest, FindObjectByNameMatchesExactBytesOnly) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    EXPECT_EQ(spLeaf->FindObjectByName("Bip01"), nullptr);
    // A null name finds nothing, even in an object that has no name itself; two nulls do not count
    // as a match.
    EXPECT_EQ(spLeaf->FindObjectByName(nullptr), nullptr);
    spLeaf->SetName("Bip01");
    EXPECT_EQ(spLeaf->FindObjectByName("Bip01"), spLeaf);
    // Case matters, and so does length: the prefix on the next line is refused as well.
    EXPECT_EQ(spLeaf->FindObjectByName("bip01"), nullptr);
    EXPECT_EQ(spLeaf->FindObjectByName("Bip0"), nullptr);
    EXPECT_EQ(spLeaf->FindObjectByName(nullptr), nullptr);
}

TEST_F(NiAVObjectTest, AppCulledObjectNeverReachesTheCuller) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    ProcessRecorder kCuller;
    spLeaf->Cull(kCuller);
    spLeaf->SetAppCulled(true);
    spLeaf->Cull(kCuller);
    // The single entry comes from the first call. Once the culled bit is set, Cull returns without
    // handing the object on.
    EXPECT_EQ(kCuller.m_kProcessed, (std::vector<NiAVObject*>{spLeaf}));
}

TEST_F(NiAVObjectTest, PurgeHandsTheMaterialToTheRenderer) {
    RecordingRenderer kRenderer;
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    spLeaf->PurgeRendererData(&kRenderer);
    // Without a material property there is nothing to hand over.
    EXPECT_TRUE(kRenderer.m_kMaterials.empty());

    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spLeaf->AttachPropertyRef(spMaterial);
    spLeaf->AttachPropertyRef(new NiAlphaProperty);
    spLeaf->PurgeRendererData(&kRenderer);
    // A null renderer is accepted and does nothing, so the list checked next has the one entry
    // from the call before.
    spLeaf->PurgeRendererData(nullptr);
    EXPECT_EQ(kRenderer.m_kMaterials, (std::vector<NiMaterialProperty*>{spMaterial}));
    EXPECT_TRUE(kRenderer.m_kEffects.empty());
}

TEST_F(NiAVObjectTest, CloneCopiesLocalDataAndPropertiesButNoWorldData) {
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
    spLeaf->SetName("leaf");
    spLeaf->SetFlags(0x8031);
    spLeaf->SetTranslate(1, 2, 3);
    spLeaf->SetScale(4.0f);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    NiRefPtr<NiZBufferProperty> spZBuffer = new NiZBufferProperty;
    spLeaf->AttachPropertyRef(spAlpha);
    spLeaf->AttachPropertyRef(spZBuffer);
    NiRefPtr<TestCollisionObject> spCollision = new TestCollisionObject(spLeaf);
    // Gives the original world data that differs from the defaults, so that the default values
    // found in the clone prove that none of it was copied.
    spLeaf->Update(0.0f);

    // A static setting shared by all clones. It is put back to 0 before the ASSERT below, which
    // could leave the test early and let the 1 reach later tests.
    NiObjectNET::ms_uiCloneNaming = 1;
    NiRefPtr<TestLeaf> spClone = NiDynamicCast<TestLeaf>(spLeaf->Clone());
    NiObjectNET::ms_uiCloneNaming = 0;
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->IsEqual(spLeaf));
    EXPECT_EQ(spClone->GetFlags(), 0x8031);
    EXPECT_EQ(spClone->GetWorldTransform(), NiTransform());
    EXPECT_EQ(spClone->GetWorldBound(), NiBound());

    // The properties are new objects in the same order.
    NiAVObject::PropertyList::Position kPos = spClone->GetPropertyList().GetHeadPos();
    // The z-buffer property was attached last and so heads the list. GetNext returns an entry and
    // moves the position on to the next.
    NiProperty* pkFirst = spClone->GetPropertyList().GetNext(kPos);
    NiProperty* pkSecond = spClone->GetPropertyList().GetNext(kPos);
    EXPECT_TRUE(NiIsKindOf(NiZBufferProperty::GetStaticTypeRecord(), pkFirst));
    EXPECT_TRUE(NiIsKindOf(NiAlphaProperty::GetStaticTypeRecord(), pkSecond));
    EXPECT_NE(pkFirst, spZBuffer);

    TestCollisionObject* pkClonedCollision =
        NiDynamicCast<TestCollisionObject>(spClone->GetCollisionObject());
    ASSERT_TRUE(pkClonedCollision);
    EXPECT_NE(pkClonedCollision, spCollision);
    // The clone gets a collision object of its own that points at the clone, while the original
    // pair stays tied together.
    EXPECT_EQ(pkClonedCollision->GetSceneObject(), spClone);
    EXPECT_EQ(spCollision->GetSceneObject(), spLeaf);
}

TEST_F(NiAVObjectTest, ComparisonLooksAtCulledBitTransformPropertiesAndCollision) {
    // Builds equal but separate leaves, properties included, so the comparison has to look at
    // contents rather than pointers.
    const auto kMake = [] {
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        spLeaf->SetTranslate(1, 2, 3);
        spLeaf->AttachPropertyRef(new NiAlphaProperty);
        return spLeaf;
    };
    NiRefPtr<TestLeaf> spA = kMake();
    NiRefPtr<TestLeaf> spB = kMake();
    EXPECT_TRUE(spA->IsEqual(spB));

    // Only the app-culled bit of the flags is compared.
    spB->SetFlags(0x003E);
    // 0x003E switches on bits 0x02 to 0x20 and leaves 0x01, the app-culled bit, clear.
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetAppCulled(true);
    EXPECT_FALSE(spA->IsEqual(spB));
    // Undone before the next change, so that one difference at a time makes the comparison fail.
    spB->SetAppCulled(false);

    spB->SetScale(2.0f);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetScale(1.0f);

    spB->AttachPropertyRef(nullptr);
    EXPECT_FALSE(spA->IsEqual(spB));
    // Null entries are compared by place: a null on one side alone makes the lists differ, a null
    // at the same place in both does not.
    spA->AttachPropertyRef(nullptr);
    EXPECT_TRUE(spA->IsEqual(spB));

    // A property of another class in the same place.
    NiRefPtr<TestLeaf> spC = kMake();
    spC->RemoveProperty(NiProperty::ALPHA);
    spC->AttachPropertyRef(new NiZBufferProperty);
    spC->AttachPropertyRef(nullptr);
    // spC has two entries like spA, a property and a null in the same places, so the class of the
    // property is what decides.
    EXPECT_FALSE(spA->IsEqual(spC));

    // Each collision object is held by the scene object it is made for.
    new TestCollisionObject(spA);
    EXPECT_FALSE(spA->IsEqual(spB));
    new TestCollisionObject(spB);
    // Two separate collision objects of the same kind count as equal, just as the properties do.
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(nullptr));
}

TEST_F(NiAVObjectTest, DebugStringsListTransformsBoundFlagsPropertiesAndCollision) {
    // The bound sits at the origin with radius 0.5. After the update with translation (1,2,3) and
    // scale 2 it is printed as centre (1, 2, 3) and radius 1.
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    spLeaf->SetTranslate(1, 2, 3);
    spLeaf->SetScale(2.0f);
    spLeaf->SetAppCulled(true);
    spLeaf->Update(0.0f);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spLeaf->AttachPropertyRef(spAlpha);
    TestCollisionObject* pkCollision = new TestCollisionObject(spLeaf);

    const std::vector<std::string> kExpected = {
        "m_bAppCulled = true",
        "m_localTranslate = (1,2,3)",
        "m_localRotate = ((1,0,0),(0,1,0),(0,0,1))",
        "m_fLocalScale = 2",
        "m_worldTranslate = (1,2,3)",
        "m_worldRotate = ((1,0,0),(0,1,0),(0,0,1))",
        "m_worldScale = 2",
        "m_kWorldBound = (1, 2, 3) , 1",
        "SelUpdate = false",
        "SelUpdateTransforms = false",
        "SelUpdateRigid = true",
        "SelUpdatePropControllers = false",
        "NiAlphaProperty = " + PointerText(spAlpha),
        "m_spCollisionObject = " + PointerText(pkCollision),
    };
    // The whole list is compared, so an added, missing or reordered line fails the test, as does a
    // change in spacing.
    EXPECT_EQ(DebugLinesAfter(spLeaf, "NiAVObject"), kExpected);

    const std::vector<std::string> kCollisionLines =
        DebugLinesAfter(pkCollision, "NiCollisionObject");
    EXPECT_EQ(kCollisionLines,
              (std::vector<std::string>{"m_pkSceneObject = " + PointerText(spLeaf)}));
}

} // namespace
