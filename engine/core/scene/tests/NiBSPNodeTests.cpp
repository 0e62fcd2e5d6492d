/*
 * Exercises a node that splits its subtree by a plane and has two child slots, one for either
 * side. The plane is set in model space and Update carries it to world space, where the side test
 * reads it, so a changed plane or transform needs an Update before world results are read. The
 * tests follow the plane through drawing, ApplyTransform, streaming and cloning, and check that a
 * third child cannot get in by attaching, by index or from a file. Distance to a plane is
 * dot(normal, point) - constant, positive on the side of slot 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math/NiMath.h"
#include "engine/core/scene/NiBSPNode.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

namespace {

using NiBSPNodeTest = DrawTest;

// Unit
//   kPoint at unit length.
NiPoint3 Unit(NiPoint3 kPoint) {
    kPoint.Normalize();
    return kPoint;
}

// A BSP node on the plane z = 0 (normal +Z) with a ball on each side: slot 0 above, slot 1
// below, both in front of a camera looking along +X.
struct BSPScene {
    BSPScene() : m_spNode(new NiBSPNode) {
        m_spNode->SetModelPlane(NiPlane(NiPoint3(0, 0, 1), 0.0f));
        // Attach order fixes the slots: the first ball takes slot 0. Its z of 2 puts it at
        // distance +2, so slot and side agree.
        m_spNode->AttachChild(MakeBall("above", {10, 0, 2}, 0.5f));
        m_spNode->AttachChild(MakeBall("below", {10, 0, -2}, 0.5f));
        Prepare(m_spNode);
    }
    NiRefPtr<NiBSPNode> m_spNode;
};

TEST_F(NiBSPNodeTest, TheCamerasSideIsDrawnFirst) {
    BSPScene kScene;
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    // The camera's distance to the plane picks the side: z = 1 is positive, so slot 0 leads. On
    // the plane the view direction decides: a tilt of 0.01 towards the normal puts slot 0 first, a
    // tilt away slot 1. When direction and normal are at right angles, slot 0 leads.
    const struct {
        const char* m_pcName;
        NiPoint3 m_kLocation;
        NiPoint3 m_kDirection;
        std::vector<std::string> m_kDrawn;
    } akCases[] = {
        {"above", {0, 0, 1}, {1, 0, 0}, {"above", "below"}},
        {"below", {0, 0, -1}, {1, 0, 0}, {"below", "above"}},
        {"on the plane looking up", {0, 0, 0}, Unit(NiPoint3(1, 0, 0.01f)), {"above", "below"}},
        {"on the plane looking down", {0, 0, 0}, Unit(NiPoint3(1, 0, -0.01f)), {"below", "above"}},
        {"on the plane looking along it", {0, 0, 0}, {1, 0, 0}, {"above", "below"}},
    };
    for (const auto& kCase : akCases) {
        // The cases share one renderer, so names from the previous case must go before Drawn() is
        // compared.
        m_kRenderer.Forget();
        NiRefPtr<NiCamera> spCamera = MakeCamera(kCase.m_kLocation);
        // Every direction here is at right angles to +Y.
        NiMatrix3 kRotate;
        // The columns are the camera's direction, up and right; for direction (1, 0, 0) the right
        // is (1, 0, 0) x (0, 1, 0) = (0, 0, 1). This is a rotation only if the columns are unit
        // length, hence Unit on the tilted directions.
        kRotate.FromColumns(kCase.m_kDirection, NiPoint3(0, 1, 0),
                            NiPoint3::Cross(kCase.m_kDirection, NiPoint3(0, 1, 0)));
        spCamera->SetRotate(kRotate);
        spCamera->Update(0.0f);
        NiDrawScene(spCamera, kScene.m_spNode, kCuller);
        EXPECT_EQ(m_kRenderer.Drawn(), kCase.m_kDrawn) << kCase.m_pcName;
    }
}

TEST_F(NiBSPNodeTest, AThirdChildIsRefusedAndKeepsItsParent) {
    BSPScene kScene;
    NiRefPtr<NiNode> spOldParent = new NiNode;
    NiRefPtr<NiTriShape> spThird = MakeBall("third", NiPoint3::ZERO);
    spOldParent->AttachChild(spThird);

    // Both slots are taken. The refusal must come without detaching the child from its old parent,
    // or it would end up in neither node.
    kScene.m_spNode->AttachChild(spThird);
    EXPECT_EQ(kScene.m_spNode->GetChildCount(), 2u);
    EXPECT_EQ(kScene.m_spNode->GetChildCapacity(), 2u);
    EXPECT_EQ(spThird->GetParent(), spOldParent);
    EXPECT_EQ(spOldParent->GetAt(0), spThird);
    // Index 2 is one past the last slot; SetAt must neither grow the array nor move the child.
    EXPECT_EQ(kScene.m_spNode->SetAt(2, spThird), nullptr);
    EXPECT_EQ(spThird->GetParent(), spOldParent);
    EXPECT_EQ(kScene.m_spNode->GetChildCount(), 2u);

    // An empty slot takes it, with bFirstAvailable the lowest one.
    NiRefPtr<NiAVObject> spAbove = kScene.m_spNode->DetachChildAt(0);
    ASSERT_TRUE(spAbove);
    // Slot 0 is free while slot 1 still holds "below". Without bFirstAvailable the gap is not used
    // and the child stays with its old parent; with it the child moves over, leaving a null in the
    // old parent's slot.
    kScene.m_spNode->AttachChild(spThird);
    EXPECT_EQ(spThird->GetParent(), spOldParent);
    kScene.m_spNode->AttachChild(spThird, true);
    EXPECT_EQ(kScene.m_spNode->GetAt(0), spThird);
    EXPECT_EQ(spThird->GetParent(), kScene.m_spNode);
    EXPECT_EQ(spOldParent->GetAt(0), nullptr);

    // A child already held stays in its slot.
    kScene.m_spNode->AttachChild(spThird);
    EXPECT_EQ(kScene.m_spNode->GetAt(0), spThird);
    EXPECT_EQ(kScene.m_spNode->GetChildCount(), 2u);
}

TEST_F(NiBSPNodeTest, WorldPlaneFollowsTheNodeAndWhichSideReadsIt) {
    NiRefPtr<NiBSPNode> spNode = new NiBSPNode;
    spNode->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 2.0f));
    NiMatrix3 kTurn;
    kTurn.MakeYRotation(NI_HALF_PI);
    spNode->SetRotate(kTurn);
    spNode->SetTranslate(0, 0, 10);
    spNode->SetScale(3.0f);
    spNode->Update(0.0f);
    // Rotation alone turns the normal. The constant is scaled, then shifted along the normal: 2 *
    // 3 = 6, plus dot(normal, (0, 0, 10)) = normal.z * 10.
    const NiPoint3 kNormal = kTurn.TimesPoint(NiPoint3(1, 0, 0));
    EXPECT_EQ(spNode->GetWorldPlane().GetNormal(), kNormal);
    EXPECT_FLOAT_EQ(spNode->GetWorldPlane().GetConstant(), 6.0f + kNormal.z * 10.0f);

    // A point on the model plane lands on the world plane.
    const NiPoint3 kOnPlane = spNode->GetWorldTransform().TimesPoint(NiPoint3(2, 5, 7));
    EXPECT_NEAR(spNode->GetWorldPlane().Distance(kOnPlane), 0.0f, 1e-4f);
    // x = 3 lies 3 - 2 = 1 in front of the model plane, which the scale makes 3 in world units; x
    // = 1 below lies as far behind.
    const NiPoint3 kOffPlane = spNode->GetWorldTransform().TimesPoint(NiPoint3(3, 0, 0));
    EXPECT_EQ(spNode->WhichSide(kOffPlane), NiBSPNode::POSITIVE_SIDE);
    const NiPoint3 kOtherSide = spNode->GetWorldTransform().TimesPoint(NiPoint3(1, 0, 0));
    EXPECT_EQ(spNode->WhichSide(kOtherSide), NiBSPNode::NEGATIVE_SIDE);

    // With no turn or scale the distance is exactly 1 - 1 = 0, free of rounding that could tip the
    // point to one side.
    NiRefPtr<NiBSPNode> spFlat = new NiBSPNode;
    spFlat->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 1.0f));
    spFlat->Update(0.0f);
    EXPECT_EQ(spFlat->WhichSide(NiPoint3(4, 1, 4)), NiBSPNode::ON_PLANE);
}

TEST_F(NiBSPNodeTest, AppliedTransformCarriesThePlaneWithItsPoints) {
    NiMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    const NiPoint3 kShift(1, -2, 5);
    // Points of the plane x = 2; y and z are free.
    const NiPoint3 akOnPlane[] = {{2, 0, 0}, {2, 3, -1}, {2, -4, 6}};
    for (bool bOnLeft : {false, true}) {
        NiRefPtr<NiBSPNode> spNode = new NiBSPNode;
        spNode->SetModelPlane(NiPlane(NiPoint3(1, 0, 0), 2.0f));
        spNode->SetTranslate(0, 3, 0);
        NiRefPtr<TestLeaf> spLeaf = new TestLeaf;
        spNode->AttachChild(spLeaf);
        spNode->ApplyTransform(kTurn, kShift, bOnLeft);
        // The transform as it reaches the node's frame.
        NiMatrix3 kRotate = kTurn;
        NiPoint3 kTranslate = kShift;
        if (bOnLeft) {
            // On the left the transform acts in the parent's frame, where a point p of the node
            // sits at p + t, t = (0, 3, 0). It moves to R(p + t) + s, and taking t off again
            // leaves Rp + (Rt + s - t). The rotation stays R because the node itself is not
            // turned.
            kTranslate = kTurn.TimesPoint(NiPoint3(0, 3, 0)) + kShift - NiPoint3(0, 3, 0);
        }
        for (const NiPoint3& kPoint : akOnPlane) {
            EXPECT_NEAR(spNode->GetModelPlane().Distance(kRotate.TimesPoint(kPoint) + kTranslate),
                        0.0f, 1e-5f)
                << bOnLeft;
        }
        // The children receive the transform as a node passes it on.
        EXPECT_TRUE(spLeaf->m_bAppliedOnLeft);
        EXPECT_EQ(spLeaf->m_kAppliedTranslate, kTranslate) << bOnLeft;
    }
}

TEST_F(NiBSPNodeTest, StreamCloneAndDebugStrings) {
    BSPScene kScene;
    kScene.m_spNode->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 2.5f));
    // Brings the world plane in line with the new model plane; the debug strings at the end show
    // both.
    kScene.m_spNode->Update(0.0f);
    NiRefPtr<NiObject> spLoaded = RoundTrip(kScene.m_spNode);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(kScene.m_spNode->IsEqual(spLoaded));
    NiBSPNode* pkLoaded = NiDynamicCast<NiBSPNode>(static_cast<NiObject*>(spLoaded));
    EXPECT_EQ(pkLoaded->GetChildCapacity(), 2u);
    EXPECT_EQ(pkLoaded->GetModelPlane(), NiPlane(NiPoint3(0, 1, 0), 2.5f));

    NiRefPtr<NiObject> spClone = kScene.m_spNode->Clone();
    NiBSPNode* pkClone = NiDynamicCast<NiBSPNode>(static_cast<NiObject*>(spClone));
    ASSERT_TRUE(pkClone);
    EXPECT_EQ(pkClone->GetModelPlane(), kScene.m_spNode->GetModelPlane());
    // The world plane is not carried over, so a clone needs an Update before its world plane can
    // be used.
    EXPECT_EQ(pkClone->GetWorldPlane(), NiPlane());

    pkLoaded->SetModelPlane(NiPlane(NiPoint3(0, 1, 0), 2.0f));
    EXPECT_FALSE(kScene.m_spNode->IsEqual(pkLoaded));

    // The two planes print alike because the node has no transform of its own.
    EXPECT_EQ(DebugLinesAfter(kScene.m_spNode, "NiBSPNode"),
              (std::vector<std::string>{"(0,1,0), 2.5", "(0,1,0), 2.5"}));
}

TEST_F(NiBSPNodeTest, AFileWithMoreChildrenThanSlotsKeepsTwo) {
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 1, 0), NiStreamVersion(10, 0, 1, 0),
                                    NiStreamVersion(20, 0, 0, 4)}) {
        for (std::uint32_t uiChildren : {1u, 2u, 3u}) {
            std::vector<std::string> kClasses = {"NiBSPNode"};
            std::vector<std::uint32_t> kLinks;
            for (std::uint32_t ui = 0; ui < uiChildren; ui++) {
                kClasses.push_back("TestLeaf");
                // Object 0 is the node, so leaf ui is object ui + 1.
                kLinks.push_back(ui + 1);
            }
            SceneFile kFile(uiVersion, kClasses);
            kFile.BeginObjectNET(0, "bsp").AVObject({}).Node(kLinks);
            // The plane follows the child links in the file, normal first, then constant.
            kFile.Bytes().Float(0).Float(0).Float(1).Float(-3);
            for (std::uint32_t ui = 0; ui < uiChildren; ui++) {
                kFile.BeginObjectNET(ui + 1, "leaf").AVObject({});
            }
            NiObjectStream kStream;
            ASSERT_TRUE(kFile.Load(kStream))
                << uiVersion << " " << uiChildren << " " << kStream.GetErrorText();
            NiBSPNode* pkNode = NiDynamicCast<NiBSPNode>(kStream.GetObjectAt(0));
            ASSERT_TRUE(pkNode);
            EXPECT_EQ(pkNode->GetModelPlane(), NiPlane(NiPoint3(0, 0, 1), -3.0f));
            EXPECT_EQ(pkNode->GetChildCapacity(), 2u) << uiChildren;
            // Three links load as two children and the file is still accepted; a single link still
            // gives two slots.
            EXPECT_EQ(pkNode->GetChildCount(), std::min(uiChildren, 2u));
        }
    }
}

} // namespace
