/*
 * Tests the culler from its planes up to complete culls, and with it the visible array it fills
 * and the camera limits that feed it. Plane tests check normals and constants directly, with x as
 * the viewing direction, y up and z to the right. Process tests use MaskLeaf, which shows both
 * whether an object passed and which planes it still straddled. Cull tests run a camera over a
 * scene and collect the visible leaves through TestLeaf's static list. The array tests use
 * placeholder addresses, since no geometry is looked at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

using NiFrustumPlaneSetTest = SceneTest;

// A leaf that records the culler's active planes when it is found visible.
class MaskLeaf : public TestLeaf {
public:
    explicit MaskLeaf(const NiBound& kBound) : TestLeaf(kBound) {}
    // Called once the leaf has passed its own plane tests, so the mask holds just the planes its
    // bound still crosses. The leaf adds nothing to an array, which lets the tests run cullers
    // that have none.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override {
        m_kMasks.push_back(kCuller.GetActivePlaneMask());
    }
    // One entry for each time the leaf was found visible; an empty list means it was culled.
    std::vector<std::uint32_t> m_kMasks;
};

// A leaf placed at a world position by an update of its own.
NiRefPtr<MaskLeaf> MakeLeafAt(const NiPoint3& kCenter, float fRadius) {
    NiRefPtr<MaskLeaf> spLeaf = new MaskLeaf(NiBound(NiPoint3::ZERO, fRadius));
    spLeaf->SetTranslate(kCenter);
    // With no parent, the update turns the translation into the world position and moves the world
    // bound there. Without it the culler would test a bound in the wrong place.
    spLeaf->Update(0.0f);
    return spLeaf;
}

// The box 1 <= x <= 10, -1 <= y, z <= 1 seen by an identity camera through an orthographic
// frustum.
void MakeBoxPlanes(NiFrustumPlaneSet& kCuller) {
    // The frustum takes left, right, top, bottom, near, far and then the orthographic flag. The
    // identity transform leaves the box at the origin looking along x.
    kCuller.ComputePlanes(NiFrustum(-1, 1, 1, -1, 1, 10, true), NiTransform());
}

TEST_F(NiFrustumPlaneSetTest, NewCullerHasZeroPlanesEveryPlaneActiveAndNoCamera) {
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    EXPECT_EQ(kCuller.GetVisibleArray(), &kArray);
    EXPECT_FALSE(kCuller.GetUseVirtualAppend());
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    // 63 is 0x3F, one bit for each of the six planes.
    EXPECT_EQ(kCuller.GetActivePlaneMask(), 63u);
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        EXPECT_EQ(kCuller.GetPlane(ui), NiPlane());
    }
    NiFrustumPlaneSet kVirtual(nullptr, true);
    EXPECT_TRUE(kVirtual.GetUseVirtualAppend());
}

TEST_F(NiFrustumPlaneSetTest, PerspectivePlanesTiltTheSidesTowardsTheViewingDirection) {
    NiFrustumPlaneSet kCuller(nullptr);
    kCuller.ComputePlanes(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f), NiTransform());
    // The frustum opens by 0.5 per unit of depth, so a side normal is (0.5, 1) scaled to unit
    // length by the square root of 1.25. That gives about 0.894 across the view and 0.447 along
    // it.
    const float fCos = 1.0f / std::sqrt(1.25f);
    const float fSin = 0.5f / std::sqrt(1.25f);
    struct Case {
        std::uint32_t m_uiPlane;
        NiPoint3 m_kNormal;
        float m_fConstant;
    };
    // Normals point into the frustum, and a point's distance is its dot product with the normal
    // minus the constant. For x = 1.5 the near plane gives 1.5 - 1 = 0.5 and the far plane -1.5 +
    // 2 = 0.5, both positive inside. The side planes pass through the camera, so their constants
    // are 0.
    const Case akCases[] = {
        {NiFrustumPlaneSet::NEAR_PLANE, NiPoint3(1, 0, 0), 1.0f},
        {NiFrustumPlaneSet::FAR_PLANE, NiPoint3(-1, 0, 0), -2.0f},
        {NiFrustumPlaneSet::LEFT_PLANE, NiPoint3(fSin, 0, fCos), 0.0f},
        {NiFrustumPlaneSet::RIGHT_PLANE, NiPoint3(fSin, 0, -fCos), 0.0f},
        {NiFrustumPlaneSet::TOP_PLANE, NiPoint3(fSin, -fCos, 0), 0.0f},
        {NiFrustumPlaneSet::BOTTOM_PLANE, NiPoint3(fSin, fCos, 0), 0.0f},
    };
    for (const Case& kCase : akCases) {
        const NiPlane& kPlane = kCuller.GetPlane(kCase.m_uiPlane);
        EXPECT_NEAR(kPlane.GetNormal().x, kCase.m_kNormal.x, 1e-6f) << kCase.m_uiPlane;
        EXPECT_NEAR(kPlane.GetNormal().y, kCase.m_kNormal.y, 1e-6f) << kCase.m_uiPlane;
        EXPECT_NEAR(kPlane.GetNormal().z, kCase.m_kNormal.z, 1e-6f) << kCase.m_uiPlane;
        EXPECT_NEAR(kPlane.GetConstant(), kCase.m_fConstant, 1e-6f) << kCase.m_uiPlane;
    }
    // The corner ray of the frustum lies on the side planes.
    const NiPoint3 kCorner(1.0f, 0.5f, 0.5f);
    // For the right plane this is 0.447 * 1 - 0.894 * 0.5, which is 0.
    EXPECT_NEAR(kCuller.GetPlane(NiFrustumPlaneSet::RIGHT_PLANE).Distance(kCorner), 0.0f, 1e-6f);
    EXPECT_NEAR(kCuller.GetPlane(NiFrustumPlaneSet::TOP_PLANE).Distance(kCorner), 0.0f, 1e-6f);
}

TEST_F(NiFrustumPlaneSetTest, OrthographicPlanesAreTheSidesOfABox) {
    NiFrustumPlaneSet kCuller(nullptr);
    NiTransform kWorld;
    // Moving the camera to z = 5 shifts the left and right sides alone: left becomes 5 - 2 = 3,
    // and right 5 + 3 = 8, negated because its normal points the other way.
    kWorld.m_kTranslate = NiPoint3(0, 0, 5);
    kWorld.m_fScale = 3.0f; // not used
    kCuller.ComputePlanes(NiFrustum(-2, 3, 4, -1, 1, 10, true), kWorld);
    struct Case {
        std::uint32_t m_uiPlane;
        NiPlane m_kPlane;
    };
    const Case akCases[] = {
        {NiFrustumPlaneSet::NEAR_PLANE, NiPlane(NiPoint3(1, 0, 0), 1.0f)},
        {NiFrustumPlaneSet::FAR_PLANE, NiPlane(NiPoint3(-1, 0, 0), -10.0f)},
        {NiFrustumPlaneSet::LEFT_PLANE, NiPlane(NiPoint3(0, 0, 1), 3.0f)},
        {NiFrustumPlaneSet::RIGHT_PLANE, NiPlane(NiPoint3(0, 0, -1), -8.0f)},
        {NiFrustumPlaneSet::TOP_PLANE, NiPlane(NiPoint3(0, -1, 0), -4.0f)},
        {NiFrustumPlaneSet::BOTTOM_PLANE, NiPlane(NiPoint3(0, 1, 0), -1.0f)},
    };
    for (const Case& kCase : akCases) {
        // Exact comparison is possible because the inputs are small whole numbers and nothing is
        // normalised by a rounded length.
        EXPECT_EQ(kCuller.GetPlane(kCase.m_uiPlane), kCase.m_kPlane) << kCase.m_uiPlane;
    }
}

TEST_F(NiFrustumPlaneSetTest, TouchingFromOutsideCullsAndTouchingFromInsideDropsThePlane) {
    struct Case {
        const char* m_pcName;
        NiPoint3 m_kCenter;
        float m_fRadius;
        std::vector<std::uint32_t> m_kMasks;
    };
    // A sphere is culled when its distance to a plane is at most minus its radius, and a plane is
    // dropped when the distance is at least the radius. With centre x = 2 and radius 1.5, near and
    // the four sides lie 1 away and stay, while far is 8 away and loses bit 0x02. A point on the
    // near plane meets both conditions at distance 0, and the cull takes precedence.
    const Case akCases[] = {
        {"touching near from outside", NiPoint3(0, 0, 0), 1.0f, {}},
        {"touching every plane from inside", NiPoint3(2, 0, 0), 1.0f, {0x00}},
        {"inside far only", NiPoint3(2, 0, 0), 1.5f, {0x01 | 0x04 | 0x08 | 0x10 | 0x20}},
        {"wholly outside far", NiPoint3(20, 0, 0), 1.0f, {}},
        {"straddling near only", NiPoint3(1, 0, 0), 0.5f, {0x01}},
        {"point inside", NiPoint3(5, 0, 0), 0.0f, {0x00}},
        {"point on near", NiPoint3(1, 0, 0), 0.0f, {}},
    };
    for (const Case& kCase : akCases) {
        NiFrustumPlaneSet kCuller(nullptr);
        MakeBoxPlanes(kCuller);
        NiRefPtr<MaskLeaf> spLeaf = MakeLeafAt(kCase.m_kCenter, kCase.m_fRadius);
        kCuller.Process(spLeaf);
        EXPECT_EQ(spLeaf->m_kMasks, kCase.m_kMasks) << kCase.m_pcName;
        // Planes dropped for one object must be active again for the next, whether the object was
        // culled or appended.
        EXPECT_EQ(kCuller.GetActivePlaneMask(), 63u) << kCase.m_pcName;
    }
}

TEST_F(NiFrustumPlaneSetTest, ChildrenTestOnlyThePlanesTheirParentStraddles) {
    NiFrustumPlaneSet kCuller(nullptr);
    MakeBoxPlanes(kCuller);
    NiRefPtr<NiNode> spRoot = new NiNode;
    // Both children lie inside every plane but near; the first straddles near, the second
    // does not even when the parent does.
    MaskLeaf* pkFirst = new MaskLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    // The centre is 0.2 beyond the near plane, less than the radius of 0.5, so this leaf straddles
    // it.
    pkFirst->SetTranslate(1.2f, 0, 0);
    MaskLeaf* pkSecond = new MaskLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    // Two units beyond the near plane, this leaf is clear of it and can drop that plane itself.
    pkSecond->SetTranslate(3, 0, 0);
    spRoot->AttachChild(pkFirst);
    spRoot->AttachChild(pkSecond);
    spRoot->Update(0.0f);
    // The side planes are 1 away from the view axis. A larger radius means the parent crosses
    // them, so its children inherit planes they still have to test.
    ASSERT_GT(spRoot->GetWorldBound().GetRadius(), 1.0f);

    kCuller.Process(spRoot);
    EXPECT_EQ(pkFirst->m_kMasks, (std::vector<std::uint32_t>{0x01}));
    EXPECT_EQ(pkSecond->m_kMasks, (std::vector<std::uint32_t>{0x00}));
    EXPECT_EQ(kCuller.GetActivePlaneMask(), 63u);

    // With no plane left the object is appended untested.
    kCuller.SetActivePlaneMask(0);
    // This leaf is far behind the near plane and would be culled if any plane were tested. An
    // empty mask says that an ancestor was already wholly inside.
    NiRefPtr<MaskLeaf> spOutside = MakeLeafAt(NiPoint3(-50, 0, 0), 1.0f);
    kCuller.Process(spOutside);
    EXPECT_EQ(spOutside->m_kMasks, (std::vector<std::uint32_t>{0x00}));
    // Null is accepted and ignored; the test passes simply by getting through this call.
    kCuller.Process(nullptr);
}

// camera -> looks along +x from the origin; the scene holds leaves in front, behind, to the
// side, one hidden by the application and one under a node without a bound.
TEST_F(NiFrustumPlaneSetTest, CullingASmallTreeAppendsWhatTheCameraSees) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    // The cull places its planes by the camera's world transform, so the camera is updated before
    // use and again after it is turned.
    spCamera->Update(0.0f);

    NiRefPtr<NiNode> spScene = new NiNode;
    TestLeaf* pkFront = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    pkFront->SetTranslate(5, 0, 0);
    TestLeaf* pkBehind = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    pkBehind->SetTranslate(-5, 0, 0);
    TestLeaf* pkSide = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    // At depth 5 the frustum reaches 2.5 to the side, so a leaf at z = 10 with radius 0.5 is well
    // outside.
    pkSide->SetTranslate(5, 0, 10);
    TestLeaf* pkHidden = new TestLeaf(NiBound(NiPoint3::ZERO, 0.5f));
    pkHidden->SetTranslate(6, 0, 0);
    // It stands in full view at x = 6, so nothing but this flag can keep it out of the result.
    pkHidden->SetAppCulled(true);
    NiNode* pkEmpty = new NiNode;
    // A radius of 0 alone would not hide this leaf, as a point inside the planes passes. It stays
    // out because its parent has no bound.
    TestLeaf* pkPoint = new TestLeaf(NiBound(NiPoint3::ZERO, 0.0f));
    pkPoint->SetTranslate(5, 0, 0);
    pkEmpty->AttachChild(pkPoint);
    for (NiAVObject* pkObject :
         {static_cast<NiAVObject*>(pkFront), static_cast<NiAVObject*>(pkBehind),
          static_cast<NiAVObject*>(pkSide), static_cast<NiAVObject*>(pkHidden),
          static_cast<NiAVObject*>(pkEmpty)}) {
        spScene->AttachChild(pkObject);
    }
    // The update comes before the bound of pkEmpty is set by hand, because an update works out
    // world bounds anew and could replace that value.
    spScene->Update(0.0f);
    // In front of the camera, but without a bound its subtree is skipped.
    pkEmpty->SetWorldBound(NiBound(NiPoint3(5, 0, 0), 0.0f));

    std::vector<NiAVObject*> kVisible;
    // The list pointer is static and shared by all TestLeaf objects, so every leaf appended from
    // here on is recorded in this vector.
    TestLeaf::ms_pkVisible = &kVisible;
    NiVisibleArray kArray;
    NiFrustumPlaneSet kCuller(&kArray);
    kCuller.Cull(spCamera, spScene, nullptr);
    EXPECT_EQ(kVisible, (std::vector<NiAVObject*>{pkFront}));
    // The culler holds the camera during the cull alone, so it keeps no pointer to a camera that
    // may be freed afterwards. The frustum, held by value, stays readable.
    EXPECT_EQ(kCuller.GetCamera(), nullptr);
    EXPECT_EQ(kCuller.GetFrustum().m_fFar, 100.0f);

    // Turned a quarter about z the camera looks along +y and sees nothing of this.
    kVisible.clear();
    // The first column of the matrix is (0, 1, 0), which carries the viewing direction from +x to
    // +y.
    spCamera->SetRotate(NiMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    spCamera->Update(0.0f);
    kCuller.Cull(spCamera, spScene, nullptr);
    EXPECT_TRUE(kVisible.empty());
    // The leaf that was behind the camera now stands 5 units along the new viewing direction. This
    // shows that the empty result above came from the turn and not from a cull that had stopped
    // working.
    pkBehind->SetTranslate(0, 5, 0);
    spScene->Update(0.0f);
    kCuller.Cull(spCamera, spScene, nullptr);
    EXPECT_EQ(kVisible, (std::vector<NiAVObject*>{pkBehind}));
}

TEST_F(NiFrustumPlaneSetTest, CullNeedsACameraASceneAndAnArray) {
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    NiRefPtr<TestLeaf> spLeaf = new TestLeaf(NiBound(NiPoint3::ZERO, 0.1f));
    // x = 1.5 is inside the default frustum, which ends at 2, so this leaf is visible whenever a
    // cull really runs.
    spLeaf->SetTranslate(1.5f, 0, 0);
    spLeaf->Update(0.0f);
    std::vector<NiAVObject*> kVisible;
    TestLeaf::ms_pkVisible = &kVisible;

    NiFrustumPlaneSet kNoArray(nullptr);
    kNoArray.Cull(spCamera, spLeaf, nullptr);
    EXPECT_TRUE(kVisible.empty());

    // A target stands in for the culler's own array for one call.
    NiVisibleArray kOwn;
    NiVisibleArray kTarget;
    kNoArray.Cull(spCamera, spLeaf, &kTarget);
    EXPECT_EQ(kVisible.size(), 1u);
    // The target was used for that call and not adopted, so the culler is without an array again.
    EXPECT_EQ(kNoArray.GetVisibleArray(), nullptr);

    NiFrustumPlaneSet kCuller(&kOwn);
    kCuller.Cull(nullptr, spLeaf, nullptr);
    kCuller.Cull(spCamera, nullptr, nullptr);
    // Still the single entry from the cull with a target: neither call with a null argument
    // appended anything.
    EXPECT_EQ(kVisible.size(), 1u);
    EXPECT_EQ(kCuller.GetPlane(0), NiPlane());

    // Without a camera the planes stay as they are.
    kCuller.SetActivePlaneMask(3);
    // The planes are placed by the camera the culler holds, and outside a cull it holds none. The
    // mask of 3 set above differs from the usual 63, so a reset of the mask would show as well.
    kCuller.SetFrustumPlanes(NiFrustum(-1, 1, 1, -1, 1, 2));
    EXPECT_EQ(kCuller.GetPlane(0), NiPlane());
    EXPECT_EQ(kCuller.GetActivePlaneMask(), 3u);
}

TEST(NiVisibleArrayTest, AppendGrowsByTheStepAndResizeKeepsWhatFits) {
    // The array keeps only addresses, so stand-ins serve as geometry.
    alignas(8) unsigned char aucItems[5][8] = {};
    // Gives distinct, aligned addresses that are stored and compared but never read through as
    // geometry.
    const auto kItem = [&](int i) -> NiGeometry& {
        return *reinterpret_cast<NiGeometry*>(aucItems[i]);
    };

    // Room for two items, growing by three at a time.
    NiVisibleArray kArray(2, 3);
    kArray.Add(kItem(0));
    kArray.Add(kItem(1));
    EXPECT_EQ(kArray.GetAllocatedSize(), 2u);
    // The third item does not fit in two slots, so the array grows by one step to 2 + 3 = 5.
    kArray.Add(kItem(2));
    EXPECT_EQ(kArray.GetAllocatedSize(), 5u);
    EXPECT_EQ(kArray.GetCount(), 3u);
    EXPECT_EQ(kArray.GetAt(2), &kItem(2));
    // Five slots are allocated but three are in use. Reading past the count gives null, not
    // whatever the unused slot holds.
    EXPECT_EQ(kArray.GetAt(3), nullptr);

    // Shrinking below the count cuts the count to the new size and keeps the items at the front.
    kArray.SetAllocatedSize(2);
    EXPECT_EQ(kArray.GetCount(), 2u);
    EXPECT_EQ(kArray.GetAt(1), &kItem(1));
    // Emptying keeps the storage, so an array reused every frame need not allocate again.
    kArray.RemoveAll();
    EXPECT_EQ(kArray.GetCount(), 0u);
    EXPECT_EQ(kArray.GetAllocatedSize(), 2u);

    kArray.SetAllocatedSize(0);
    EXPECT_EQ(kArray.GetAllocatedSize(), 0u);
    // A step of 0 is raised to 1. With no storage left and a step of 0, the addition below could
    // never make room.
    kArray.SetGrowBy(0);
    EXPECT_EQ(kArray.GetGrowBy(), 1u);
    kArray.Add(kItem(4));
    EXPECT_EQ(kArray.GetAllocatedSize(), 1u);
    EXPECT_EQ(kArray.GetAt(0), &kItem(4));
}

TEST_F(NiFrustumPlaneSetTest, CameraKeepsTheNearPlaneWithinItsLimits) {
    struct Case {
        float m_fNear;
        float m_fFar;
        float m_fStored;
    };
    // The near distance is raised where far divided by near would exceed 10000: 1000 / 0.1 and
    // 5000 / 0.5 both give exactly that. For 2 and 100 the quotient is 50, so the value stays.
    const Case akCases[] = {{0.01f, 1000.0f, 0.1f}, {0.05f, 5000.0f, 0.5f}, {2.0f, 100.0f, 2.0f}};
    for (const Case& kCase : akCases) {
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, kCase.m_fNear, kCase.m_fFar, true));
        EXPECT_FLOAT_EQ(spCamera->GetViewFrustum().m_fNear, kCase.m_fStored) << kCase.m_fFar;
        // The near distance gives way and the far one does not, and the orthographic flag must
        // survive the adjustment.
        EXPECT_EQ(spCamera->GetViewFrustum().m_fFar, kCase.m_fFar);
        EXPECT_TRUE(spCamera->GetViewFrustum().GetOrtho());
    }
    NiRefPtr<NiCamera> spDefault = new NiCamera;
    EXPECT_EQ(spDefault->GetViewFrustum().m_fLeft, -0.5f);
    EXPECT_EQ(spDefault->GetViewFrustum().m_fFar, 2.0f);
    EXPECT_FALSE(spDefault->GetViewFrustum().GetOrtho());
}

} // namespace
