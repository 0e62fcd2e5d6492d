/*
 * Checks, once per modifier class in the type list, what becomes of the scene object pointer when
 * a modifier is saved, loaded or cloned. Small traits give the typed tests one way to read and set
 * that pointer, whatever the class calls it. The fixture builds a root with the system in slot 0
 * and a holder of the placing object in slot 1, and the tests find the loaded or cloned
 * counterparts by those slots and by the modifier name. Since the modifier does not own the
 * object, the tests also control who else holds it and when the stream goes away.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoxEmitter.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/tests/PSysSceneObjectSupport.h"
#include "engine/particles/tests/PSysTestSupport.h"

// The modifiers placed by a scene object hold it by a plain pointer: how the pointer comes out
// of files and clones, for each of them alike.

namespace {

// How a test reaches the scene object of each placed modifier.
template <class T>
struct Placement;

// The primary template is only declared, so a class added to the type list without a
// specialization of its own fails to compile instead of going untested.
template <>
struct Placement<NiPSysBoxEmitter> {
    static NiAVObject* Get(const NiPSysBoxEmitter& k) { return k.GetEmitterObj(); }
    static void Set(NiPSysBoxEmitter& k, NiAVObject* pkObject) { k.SetEmitterObj(pkObject); }
};

template <>
struct Placement<NiPSysGravityModifier> {
    static NiAVObject* Get(const NiPSysGravityModifier& k) { return k.GetGravityObj(); }
    static void Set(NiPSysGravityModifier& k, NiAVObject* pkObject) { k.SetGravityObj(pkObject); }
};

template <>
struct Placement<NiPSysDragModifier> {
    static NiAVObject* Get(const NiPSysDragModifier& k) { return k.GetDragObj(); }
    static void Set(NiPSysDragModifier& k, NiAVObject* pkObject) { k.SetDragObj(pkObject); }
};

template <>
struct Placement<NiPSysBombModifier> {
    static NiAVObject* Get(const NiPSysBombModifier& k) { return k.GetBombObj(); }
    static void Set(NiPSysBombModifier& k, NiAVObject* pkObject) { k.SetBombObj(pkObject); }
};

template <class T>
class PlacedModifierTest : public ParticleTest {
protected:
    // A root holding a system whose modifier "placed" is placed by "place", a grandchild of
    // the root under "holder".
    struct Scene {
        // These references keep the scene alive for the whole test. The one to the placing object
        // matters most, as the modifier's own pointer does not hold it.
        NiRefPtr<NiNode> m_spRoot;
        NiRefPtr<NiParticleSystem> m_spSystem;
        NiRefPtr<T> m_spModifier;
        NiRefPtr<NiNode> m_spPlace;
    };

    static Scene MakeScene() {
        Scene kScene;
        kScene.m_spRoot = MakeObject("root", {0, 0, 0});
        kScene.m_spSystem = MakeSystem(4, 0);
        kScene.m_spModifier = new T;
        kScene.m_spModifier->SetName("placed");
        kScene.m_spSystem->AddModifier(kScene.m_spModifier);
        kScene.m_spPlace = MakeObject("place", {1, 2, 3});
        Placement<T>::Set(*kScene.m_spModifier, kScene.m_spPlace);
        NiRefPtr<NiNode> spHolder = MakeObject("holder", {0, 0, 0});
        spHolder->AttachChild(kScene.m_spPlace);
        // The order of these two attachments is relied on: the system is looked up in slot 0 and
        // the holder in slot 1.
        kScene.m_spRoot->AttachChild(kScene.m_spSystem);
        kScene.m_spRoot->AttachChild(spHolder);
        return kScene;
    }

    // Placed
    //   The modifier "placed" of the system in slot 0 of pkRoot, or null.
    static T* Placed(NiObject* pkRoot) {
        // A root that is not a node, or a slot 0 that is not a system, ends in null, so a test
        // fails on its own assertion rather than crashing here.
        NiNode* pkNode = NiDynamicCast<NiNode>(pkRoot);
        NiParticleSystem* pkSystem =
            pkNode ? NiDynamicCast<NiParticleSystem>(pkNode->GetAt(0)) : nullptr;
        return pkSystem ? NiDynamicCast<T>(pkSystem->GetModifierByName("placed")) : nullptr;
    }
};

using PlacedModifiers = ::testing::Types<NiPSysBoxEmitter, NiPSysGravityModifier,
                                         NiPSysDragModifier, NiPSysBombModifier>;
TYPED_TEST_SUITE(PlacedModifierTest, PlacedModifiers);

TYPED_TEST(PlacedModifierTest, ALinkToASceneObjectOfTheFileResolvesToIt) {
    using T = TypeParam;
    typename TestFixture::Scene kScene = TestFixture::MakeScene();
    NiRefPtr<NiObject> spLoadedRoot;
    {
        // The inner block destroys the stream before the checks, leaving the loaded graph held
        // only through spLoadedRoot.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(kScene.m_spRoot)));
        spLoadedRoot = kStream.GetObjectAt(0);
    }
    T* pkLoaded = TestFixture::Placed(spLoadedRoot);
    ASSERT_NE(pkLoaded, nullptr);
    NiNode* pkHolder = NiDynamicCast<NiNode>(NiDynamicCast<NiNode>(spLoadedRoot)->GetAt(1));
    ASSERT_NE(pkHolder, nullptr);
    // Still there once the load is over: the scene holds it.
    EXPECT_EQ(Placement<T>::Get(*pkLoaded), pkHolder->GetAt(0));
    // The comparison above would also pass with null on both sides; this rules that out and guards
    // the name lookup below.
    ASSERT_NE(Placement<T>::Get(*pkLoaded), nullptr);
    EXPECT_STREQ(Placement<T>::Get(*pkLoaded)->GetName(), "place");
}

TYPED_TEST(PlacedModifierTest, ALinkToAnObjectOfAnotherClassCountsAsNone) {
    using T = TypeParam;
    NiRefPtr<NiObject> spData = MakeData(2, 0);
    NiRefPtr<NiPSysPositionModifier> spPosition = new NiPSysPositionModifier;
    spPosition->SetName("position");
    // The two candidates have different static types, so both are cast to the common base to form
    // one initializer list.
    for (NiObject* pkWrong : {static_cast<NiObject*>(spData), static_cast<NiObject*>(spPosition)}) {
        const std::string kLabel = pkWrong->GetTypeRecord()->GetName();
        // The modifier links a stand-in that the file does not hold; the file names the wrong
        // object there instead.
        NiRefPtr<RegisteringLink<T>> spModifier = new RegisteringLink<T>;
        spModifier->SetName("placed");
        // This link brings the wrong object into the file, so the redirected link has a real entry
        // to name.
        spModifier->m_spLink = pkWrong;
        NiRefPtr<NiNode> spStandIn = MakeObject("stand-in", {0, 0, 0});
        Placement<T>::Set(*spModifier, spStandIn);
        const std::vector<std::uint8_t> kBytes = SaveRedirected(spModifier, spStandIn, pkWrong);
        ASSERT_FALSE(kBytes.empty()) << kLabel;

        NiObjectStream kStream;
        // The load has to succeed: a link of the wrong class costs the modifier its scene object,
        // not the whole file.
        ASSERT_TRUE(LoadFromBytes(kStream, kBytes)) << kLabel << ": " << kStream.GetErrorText();
        T* pkLoaded = NiDynamicCast<T>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kLabel;
        EXPECT_EQ(Placement<T>::Get(*pkLoaded), nullptr) << kLabel;
    }
}

TYPED_TEST(PlacedModifierTest, ASceneObjectThatTheLoadDoesNotKeepIsDropped) {
    using T = TypeParam;
    // The file holds the object only because the modifier registered it: nothing keeps it once
    // the load is over.
    NiRefPtr<RegisteringLink<T>> spModifier = new RegisteringLink<T>;
    spModifier->SetName("placed");
    NiRefPtr<NiNode> spLoose = MakeObject("loose", {0, 0, 0});
    spModifier->m_spLink = static_cast<NiNode*>(spLoose);
    Placement<T>::Set(*spModifier, spLoose);

    NiRefPtr<NiObject> spLoaded;
    {
        // While the stream lives it may still hold the loose node, so the pointer is examined only
        // after this block; spLoaded carries the modifier out of it.
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, SaveToBytes(spModifier)));
        spLoaded = kStream.GetObjectAt(0);
    }
    T* pkLoaded = NiDynamicCast<T>(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    // Null is the required result because the plain pointer would otherwise be left aimed at a
    // destroyed node.
    EXPECT_EQ(Placement<T>::Get(*pkLoaded), nullptr);
}

TYPED_TEST(PlacedModifierTest, SavingWritesTheLinkButNotTheObject) {
    using T = TypeParam;
    NiRefPtr<T> spWith = new T;
    spWith->SetName("placed");
    NiRefPtr<NiNode> spPlace = MakeObject("place", {0, 0, 0});
    Placement<T>::Set(*spWith, spPlace);
    // Same class and same name, so the scene object is the only difference that could show up in
    // the bytes.
    NiRefPtr<T> spWithout = new T;
    spWithout->SetName("placed");
    // An object the file does not hold is written as the null link.
    EXPECT_EQ(SaveToBytes(spWith), SaveToBytes(spWithout));
}

TYPED_TEST(PlacedModifierTest, AClonePointsAtTheObjectsCloneOnlyWhenTheRunClonedIt) {
    using T = TypeParam;
    typename TestFixture::Scene kScene = TestFixture::MakeScene();

    // Cloning from the root takes in the holder and the placing object too, so the cloned modifier
    // must follow to the new object and not stay with the original.
    NiRefPtr<NiObject> spRootClone = kScene.m_spRoot->Clone();
    T* pkClone = TestFixture::Placed(spRootClone);
    ASSERT_NE(pkClone, nullptr);
    NiNode* pkHolderClone = NiDynamicCast<NiNode>(NiDynamicCast<NiNode>(spRootClone)->GetAt(1));
    ASSERT_NE(pkHolderClone, nullptr);
    EXPECT_EQ(Placement<T>::Get(*pkClone), pkHolderClone->GetAt(0));
    EXPECT_NE(Placement<T>::Get(*pkClone), static_cast<NiAVObject*>(kScene.m_spPlace));

    // Cloning the system alone leaves the placing object out, since it hangs under the holder. The
    // clone then keeps pointing at the original.
    NiRefPtr<NiParticleSystem> spSystemClone =
        NiDynamicCast<NiParticleSystem>(kScene.m_spSystem->Clone());
    ASSERT_NE(spSystemClone, nullptr);
    T* pkAlone = NiDynamicCast<T>(spSystemClone->GetModifierByName("placed"));
    ASSERT_NE(pkAlone, nullptr);
    EXPECT_EQ(Placement<T>::Get(*pkAlone), static_cast<NiAVObject*>(kScene.m_spPlace));
}

} // namespace
