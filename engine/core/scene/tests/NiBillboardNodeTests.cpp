/*
 * Exercises a node that turns itself, and so its children, towards the camera during culling. The
 * face mode picks the rule: turn about the up axis, copy the camera's axes, or face the camera's
 * position, with or without following its roll. A turn moves the children, so the node updates
 * them again with the time and controller flag remembered from its last update. Hence the order in
 * most tests: build and update the tree, aim and update the camera, cull, then read world
 * transforms. The rest covers the world bound, cloning, and where files of different versions keep
 * the mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene/NiBillboardNode.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/DrawingTestSupport.h"

namespace {

using NiBillboardNodeTest = DrawTest;

// ExpectNear
//   Component-wise comparison within 1e-5.
void ExpectNear(const NiPoint3& kActual, const NiPoint3& kExpected, const std::string& kWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f) << kWhat;
}

// Unit
//   kPoint at unit length.
NiPoint3 Unit(NiPoint3 kPoint) {
    kPoint.Normalize();
    return kPoint;
}

// AimCamera
//   Turns kCamera to look along kDirection with up kUp (both unit, at right angles) and
//   updates it.
void AimCamera(NiCamera& kCamera, const NiPoint3& kDirection, const NiPoint3& kUp) {
    NiMatrix3 kRotate;
    // The third column is the camera's right, direction x up: (1, 0, 0) and (0, 1, 0) give (0, 0,
    // 1). Update must follow, since culling works from the camera's world axes. It also applies a
    // translation set just before the call.
    kRotate.FromColumns(kDirection, kUp, NiPoint3::Cross(kDirection, kUp));
    kCamera.SetRotate(kRotate);
    kCamera.Update(0.0f);
}

// A billboard at kPosition holding a ball at local (0, 0, 2), under a parent.
struct BillboardScene {
    BillboardScene(NiBillboardNode::FaceMode eMode, const NiPoint3& kPosition)
        : m_spRoot(new NiNode), m_spBillboard(new NiBillboardNode) {
        m_spBillboard->SetMode(eMode);
        m_spBillboard->SetTranslate(kPosition);
        // The ball sits off the origin along local +Z, so its world position shows where the
        // billboard's z axis points: billboard position + 2 * z axis.
        m_spBall = MakeBall("ball", {0, 0, 2}, 0.5f);
        m_spBillboard->AttachChild(m_spBall);
        m_spRoot->AttachChild(m_spBillboard);
        // Comes after both attachments, so that it reaches the whole tree.
        Prepare(m_spRoot);
    }

    // Turns the billboard towards pkCamera the way culling does.
    void Cull(NiCamera* pkCamera) {
        // The array is dropped on return; callers want the turn that culling leaves in the
        // billboard, not the visible list.
        NiVisibleArray kArray;
        NiFrustumPlaneSet kCuller(&kArray);
        kCuller.Cull(pkCamera, m_spRoot, &kArray);
    }

    // Its columns are the billboard's x, y and z axes in world space, with any turn of the root
    // included.
    const NiMatrix3& Rotation() const { return m_spBillboard->GetWorldRotate(); }

    NiRefPtr<NiNode> m_spRoot;
    NiRefPtr<NiBillboardNode> m_spBillboard;
    NiRefPtr<NiTriShape> m_spBall;
};

TEST_F(NiBillboardNodeTest, DefaultsAndModeBits) {
    NiRefPtr<NiBillboardNode> spNode = new NiBillboardNode;
    EXPECT_EQ(spNode->GetMode(), NiBillboardNode::ROTATE_ABOUT_UP);
    // The flags hold the mode's number: 1 for the default here, 4 for RIGID_FACE_CENTER below.
    EXPECT_EQ(spNode->GetBillboardFlags(), 1u);
    EXPECT_EQ(spNode->GetLastUpdateTime(), 0.0f);
    EXPECT_TRUE(spNode->GetLastUpdateControllers());
    spNode->SetMode(NiBillboardNode::RIGID_FACE_CENTER);
    EXPECT_EQ(spNode->GetMode(), NiBillboardNode::RIGID_FACE_CENTER);
    EXPECT_EQ(spNode->GetBillboardFlags(), 4u);
}

TEST_F(NiBillboardNodeTest, RotateAboutUpTurnsTheZAxisTowardsTheCameraInTheGroundPlane) {
    NiRefPtr<NiCamera> spCamera = MakeCamera(NiPoint3(0, 5, 10));
    AimCamera(*spCamera, NiPoint3(0, 0, -1), NiPoint3(0, 1, 0));
    BillboardScene kScene(NiBillboardNode::ROTATE_ABOUT_UP, NiPoint3(10, 0, 0));
    kScene.Cull(spCamera);
    // From (10, 0, 0) to the camera, flattened: (-10, 0, 10).
    ExpectNear(kScene.Rotation().GetCol(2), Unit(NiPoint3(-1, 0, 1)), "z axis");
    // The camera is 5 higher than the billboard, yet the y axis does not tilt: the height is
    // dropped before the angle is taken.
    ExpectNear(kScene.Rotation().GetCol(1), NiPoint3(0, 1, 0), "y axis");
    // The child follows the turn.
    ExpectNear(kScene.m_spBall->GetWorldTranslate(),
               NiPoint3(10, 0, 0) + Unit(NiPoint3(-1, 0, 1)) * 2.0f, "child");

    // Straight above, the billboard keeps its orientation.
    spCamera->SetTranslate(10, 20, 0);
    // The line to the camera is now (0, 20, 0), which flattens to zero and gives no angle to turn
    // by. The expected result is the unturned orientation, not the turn left by the cull above.
    // The camera looks straight down so that it faces the billboard.
    AimCamera(*spCamera, NiPoint3(0, -1, 0), NiPoint3(1, 0, 0));
    kScene.Cull(spCamera);
    EXPECT_EQ(kScene.Rotation(), NiMatrix3::IDENTITY);
}

TEST_F(NiBillboardNodeTest, RigidFaceCameraRollsWithTheCamera) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    // Rolled a quarter turn: up is +Z, right -Y.
    AimCamera(*spCamera, NiPoint3(1, 0, 0), NiPoint3(0, 0, 1));
    BillboardScene kScene(NiBillboardNode::RIGID_FACE_CAMERA, NiPoint3(10, 0, 0));
    // A turned parent must not matter: the axes are taken into model space and back.
    NiMatrix3 kTurn;
    // The turn and scale also move the billboard off the camera's view line. This mode ignores
    // position, so the expected axes still come from the camera alone: x is its right, y its up, z
    // its direction reversed.
    kTurn.MakeYRotation(0.7f);
    kScene.m_spRoot->SetRotate(kTurn);
    kScene.m_spRoot->SetScale(2.0f);
    // Needed again because the root's transform changed after the scene was built.
    Prepare(kScene.m_spRoot);
    kScene.Cull(spCamera);
    ExpectNear(kScene.Rotation().GetCol(0), spCamera->GetWorldRightVector(), "x axis");
    ExpectNear(kScene.Rotation().GetCol(1), NiPoint3(0, 0, 1), "y axis");
    ExpectNear(kScene.Rotation().GetCol(2), NiPoint3(-1, 0, 0), "z axis");
}

TEST_F(NiBillboardNodeTest, AlwaysFaceCameraKeepsItsYAxisUpright) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    BillboardScene kScene(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3(10, 0, 0));
    const struct {
        const char* m_pcName;
        NiPoint3 m_kUp;
    } akRolls[] = {{"level", NiPoint3(0, 1, 0)},
                   {"rolled", Unit(NiPoint3(0, 1, 1))},
                   {"on its side", NiPoint3(0, 0, 1)}};
    // The camera's up goes from +Y through 45 degrees to +Z, while the expected axes stay the
    // same. RIGID_FACE_CAMERA would follow the roll instead.
    for (const auto& kRoll : akRolls) {
        AimCamera(*spCamera, NiPoint3(1, 0, 0), kRoll.m_kUp);
        kScene.Cull(spCamera);
        ExpectNear(kScene.Rotation().GetCol(2), NiPoint3(-1, 0, 0), kRoll.m_pcName);
        ExpectNear(kScene.Rotation().GetCol(1), NiPoint3(0, 1, 0), kRoll.m_pcName);
    }

    // Looking straight down, no axis can be upright: the pair is flipped instead.
    AimCamera(*spCamera, NiPoint3(0, -1, 0), NiPoint3(1, 0, 0));
    // Called directly because the billboard at (10, 0, 0) is at right angles to a view straight
    // down from the origin, so a cull could pass it by.
    kScene.m_spBillboard->RotateToCamera(spCamera);
    // The camera's right is (0, -1, 0) x (1, 0, 0) = (0, 0, 1), so x becomes (0, 0, -1) and y the
    // reversed up, (-1, 0, 0). Negating both keeps the frame right-handed, and z still points
    // against the view: x x y = (0, 1, 0).
    ExpectNear(kScene.Rotation().GetCol(0), -spCamera->GetWorldRightVector(), "flipped x");
    ExpectNear(kScene.Rotation().GetCol(1), NiPoint3(-1, 0, 0), "flipped y");
    ExpectNear(kScene.Rotation().GetCol(2), NiPoint3(0, 1, 0), "flipped z");
}

TEST_F(NiBillboardNodeTest, CenterModesFaceTheCameraPositionNotItsDirection) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    const NiPoint3 kPosition(10, 0, 10);
    // The camera is at the origin looking along +X. A mode that copied its direction would give a
    // z axis of (-1, 0, 0); facing its position gives about (-0.707, 0, -0.707), so the two rules
    // cannot be confused here.
    const NiPoint3 kToCamera = Unit(NiPoint3(-10, 0, -10));
    for (NiBillboardNode::FaceMode eMode :
         {NiBillboardNode::ALWAYS_FACE_CENTER, NiBillboardNode::RIGID_FACE_CENTER}) {
        BillboardScene kScene(eMode, kPosition);
        kScene.Cull(spCamera);
        const std::string kName = std::to_string(eMode);
        ExpectNear(kScene.Rotation().GetCol(2), kToCamera, kName + " z axis");
        // The camera's up stays up when only the view line turns about it.
        ExpectNear(kScene.Rotation().GetCol(1), NiPoint3(0, 1, 0), kName + " y axis");
        // x = y x z completes a right-handed frame, here about (-0.707, 0, 0.707).
        ExpectNear(kScene.Rotation().GetCol(0), NiPoint3::Cross(NiPoint3(0, 1, 0), kToCamera),
                   kName + " x axis");

        // A camera closer than about 0.03 leaves the identity.
        NiRefPtr<NiCamera> spClose = MakeCamera(kPosition + NiPoint3(0.02f, 0, 0.02f));
        AimCamera(*spClose, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0));
        spClose->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 0.1f, 100.0f));
        spClose->Update(0.0f);
        // The offset (0.02, 0, 0.02) is about 0.028 long, too short to take a direction from. The
        // identity replaces the turn made by the cull above, so that turn does not linger.
        kScene.m_spBillboard->RotateToCamera(spClose);
        EXPECT_EQ(kScene.Rotation(), NiMatrix3::IDENTITY) << kName;
    }
}

TEST_F(NiBillboardNodeTest, ChildrenAreReUpdatedWithTheLastUpdateTimeEachCull) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    BillboardScene kScene(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3(10, 0, 0));
    NiRefPtr<TestController> spController = new TestController;
    // Attached after the scene was built, so updates made while building it are not in the
    // recorded list.
    spController->SetTarget(kScene.m_spBall);
    kScene.m_spRoot->Update(3.0f);
    EXPECT_EQ(kScene.m_spBillboard->GetLastUpdateTime(), 3.0f);
    kScene.Cull(spCamera);
    kScene.Cull(spCamera);
    // The first 3.0 comes from Update, the other two from the culls, which reuse the stored time.
    EXPECT_EQ(spController->m_kUpdates, (std::vector<float>{3.0f, 3.0f, 3.0f}));

    // Without controllers in the last update, the cull runs none either.
    kScene.m_spRoot->Update(4.0f, false);
    // The list stays at three entries: neither Update(4.0f, false) nor this cull runs the
    // controller. The stored flag matters because a cull that always ran controllers would undo
    // the caller's choice.
    kScene.Cull(spCamera);
    EXPECT_EQ(spController->m_kUpdates.size(), 3u);
    EXPECT_FALSE(kScene.m_spBillboard->GetLastUpdateControllers());

    // The selective updates remember the time too.
    kScene.m_spBillboard->UpdateSelected(5.0f);
    EXPECT_EQ(kScene.m_spBillboard->GetLastUpdateTime(), 5.0f);
    // A different time from the call above, so a value left over from UpdateSelected would show.
    kScene.m_spBillboard->UpdateRigid(6.0f);
    EXPECT_EQ(kScene.m_spBillboard->GetLastUpdateTime(), 6.0f);
}

TEST_F(NiBillboardNodeTest, WorldBoundHoldsTheSubtreeInEveryOrientation) {
    BillboardScene kScene(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3(10, 0, 0));
    // The ball's centre is 2 from the origin, its radius 0.5.
    EXPECT_EQ(kScene.m_spBillboard->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0));
    // The sphere is centred on the billboard's own origin with radius 2 + 0.5 = 2.5. A sphere
    // fitted to the ball at (10, 0, 2) would be wrong as soon as a cull turned the billboard, and
    // culling tests the bound before the turn is known.
    EXPECT_FLOAT_EQ(kScene.m_spBillboard->GetWorldBound().GetRadius(), 2.5f);

    // Without children nothing changes.
    NiRefPtr<NiBillboardNode> spEmpty = new NiBillboardNode;
    // An arbitrary bound, set by hand so that any recalculation for the empty node would be
    // noticed.
    spEmpty->SetWorldBound(NiBound(NiPoint3(1, 2, 3), 4.0f));
    spEmpty->UpdateWorldBound();
    EXPECT_EQ(spEmpty->GetWorldBound(), NiBound(NiPoint3(1, 2, 3), 4.0f));
}

TEST_F(NiBillboardNodeTest, DrawnBillboardShowsItsTurnedChild) {
    NiRefPtr<NiCamera> spCamera = MakeCamera();
    BillboardScene kScene(NiBillboardNode::ALWAYS_FACE_CAMERA, NiPoint3(10, 0, 0));
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    NiDrawScene(spCamera, kScene.m_spRoot, kCuller);
    EXPECT_EQ(m_kRenderer.Drawn(), (std::vector<std::string>{"ball"}));
    // The z axis points back at the camera along -X, so the ball lands at (10, 0, 0) + 2 * (-1, 0,
    // 0) = (8, 0, 0). Culling happens inside NiDrawScene, and the ball keeps the turned position
    // afterwards.
    ExpectNear(kScene.m_spBall->GetWorldTranslate(), NiPoint3(8, 0, 0), "child");
}

TEST_F(NiBillboardNodeTest, StreamCloneCompareAndDebugStrings) {
    NiRefPtr<NiBillboardNode> spNode = new NiBillboardNode;
    spNode->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    spNode->AttachChild(MakeBall("ball", NiPoint3::ZERO));
    NiRefPtr<NiObject> spLoaded = RoundTrip(spNode);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spNode->IsEqual(spLoaded));
    EXPECT_EQ(NiDynamicCast<NiBillboardNode>(static_cast<NiObject*>(spLoaded))->GetMode(),
              NiBillboardNode::RIGID_FACE_CAMERA);

    // Gives the source a nonzero time, so the 0 expected of the clone shows that the time is not
    // copied while the mode is.
    spNode->Update(2.0f);
    NiRefPtr<NiObject> spClone = spNode->Clone();
    NiBillboardNode* pkClone = NiDynamicCast<NiBillboardNode>(static_cast<NiObject*>(spClone));
    ASSERT_TRUE(pkClone);
    EXPECT_EQ(pkClone->GetMode(), NiBillboardNode::RIGID_FACE_CAMERA);
    EXPECT_EQ(pkClone->GetLastUpdateTime(), 0.0f);

    // Only the mode bits are compared.
    NiRefPtr<NiObject> spOther = RoundTrip(spNode);
    ASSERT_TRUE(spOther);
    // spOther was streamed before this change and still has RIGID_FACE_CAMERA, so the two now
    // differ in mode.
    spNode->SetMode(NiBillboardNode::ALWAYS_FACE_CENTER);
    EXPECT_FALSE(spNode->IsEqual(spOther));

    const std::pair<NiBillboardNode::FaceMode, const char*> akNames[] = {
        {NiBillboardNode::ALWAYS_FACE_CAMERA, "m_eMode = ALWAYS_FACE_CAMERA"},
        {NiBillboardNode::ROTATE_ABOUT_UP, "m_eMode = ROTATE_ABOUT_UP"},
        {NiBillboardNode::RIGID_FACE_CAMERA, "m_eMode = RIGID_FACE_CAMERA"},
        {NiBillboardNode::ALWAYS_FACE_CENTER, "m_eMode = ALWAYS_FACE_CENTER"},
        {NiBillboardNode::RIGID_FACE_CENTER, "m_eMode = RIGID_FACE_CENTER"}};
    for (const auto& kName : akNames) {
        spNode->SetMode(kName.first);
        EXPECT_EQ(DebugLinesAfter(spNode, "NiBillboardNode"),
                  (std::vector<std::string>{kName.second}));
    }
}

TEST_F(NiBillboardNodeTest, OldFilesKeepTheModeInTheObjectFlags) {
    // The expected modes match bits 8 to 10 of the object flags: 0x0210 >> 8 = 2, and 0x03C1 >> 8
    // = 3. In the last case 0x0C10 >> 8 = 0xC, whose low three bits are 4; bit 11 must be masked
    // off or the mode would be out of range.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiVersion;
        std::uint16_t m_usStored;
        NiBillboardNode::FaceMode m_eMode;
    } akCases[] = {
        // 4.2.1.0 flags 0x8F0F are kept as 0x03C1 by the scene object.
        {"4.2.1.0", NiStreamVersion(4, 2, 1, 0), 0x8F0F, NiBillboardNode::ALWAYS_FACE_CENTER},
        {"10.0.1.0", NiStreamVersion(10, 0, 1, 0), 0x0210, NiBillboardNode::RIGID_FACE_CAMERA},
        {"10.0.1.0 high bits", NiStreamVersion(10, 0, 1, 0), 0x0C10,
         NiBillboardNode::RIGID_FACE_CENTER},
    };
    for (const auto& kCase : akCases) {
        SceneFile kFile(kCase.m_uiVersion, {"NiBillboardNode"});
        SceneFile::AVFields kFields;
        kFields.m_usFlags = kCase.m_usStored;
        // Nothing is written after the node's links, so the mode can come from the object flags
        // alone.
        kFile.BeginObjectNET(0, "board").AVObject(kFields).Node({});
        NiObjectStream kStream;
        ASSERT_TRUE(kFile.Load(kStream)) << kCase.m_pcName << " " << kStream.GetErrorText();
        NiBillboardNode* pkNode = NiDynamicCast<NiBillboardNode>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pkNode) << kCase.m_pcName;
        EXPECT_EQ(pkNode->GetMode(), kCase.m_eMode) << kCase.m_pcName;
    }

    // From 10.0.1.2 the flags follow the node.
    SceneFile kFile(NiStreamVersion(10, 0, 1, 2), {"NiBillboardNode"});
    kFile.BeginObjectNET(0, "board").AVObject({}).Node({});
    // These 16 bits are the billboard's own flags and hold the mode unshifted: 3 is
    // ALWAYS_FACE_CENTER. The object flags were left at their defaults, so the mode has to come
    // from here.
    kFile.Bytes().U16(0x0003);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    EXPECT_EQ(NiDynamicCast<NiBillboardNode>(kStream.GetObjectAt(0))->GetMode(),
              NiBillboardNode::ALWAYS_FACE_CENTER);
}

} // namespace
