/*
 * Checks how a screen-space camera starts out, streams, clones and prints its debug lines, using
 * the polygon and texture lists it holds as the thing that varies. Polygons come from one small
 * helper whose argument marks each one, so a test can tell which polygon ended up in which slot.
 * Streaming and cloning treat the lists differently: a round trip brings them back empty, while a
 * clone gets its own copies, slot for slot.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiScreenSpaceCamera.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/target/NiScreenTexture.h"

namespace {

class NiScreenSpaceCameraTest : public GeometryTest {};

// Builds a triangle whose first vertex is (fX, 0, 0), so vertex 0 alone tells which call made it:
// MakePolygon(9) starts at (9, 0, 0).
NiRefPtr<NiScreenPolygon> MakePolygon(float fX) {
    const NiPoint3 akPoints[3] = {{fX, 0, 0}, {fX + 1, 0, 0}, {fX, 1, 0}};
    return new NiScreenPolygon(3, akPoints, nullptr, nullptr);
}

TEST_F(NiScreenSpaceCameraTest, ACameraIsOrthographicWithItsWorldDataUpToDate) {
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    const NiFrustum& kFrustum = spCamera->GetViewFrustum();
    EXPECT_TRUE(kFrustum.GetOrtho());
    // The width is 0.5 - (-0.5) = 1, which gives the x scale 2 / 1 = 2 checked in the matrix
    // below.
    EXPECT_EQ(kFrustum.m_fLeft, -0.5f);
    EXPECT_EQ(kFrustum.m_fRight, 0.5f);
    EXPECT_EQ(kFrustum.m_fTop, 0.5f);
    EXPECT_EQ(kFrustum.m_fBottom, -0.5f);
    EXPECT_EQ(kFrustum.m_fNear, 1.0f);
    EXPECT_EQ(kFrustum.m_fFar, 2.0f);
    // The orthographic view-projection of an identity camera: x in [-0.5, 0.5] to [-1, 1].
    EXPECT_FLOAT_EQ(spCamera->GetWorldToCameraMatrix()[0][2], 2.0f);
    EXPECT_FLOAT_EQ(spCamera->GetWorldToCameraMatrix()[3][3], 1.0f);
    EXPECT_EQ(spCamera->GetScreenPolygons().GetSize(), 0u);
    // Room for five is there before the first Add, while the size counts just the slots in use.
    EXPECT_EQ(spCamera->GetScreenPolygons().GetAllocatedSize(), 5u);
    EXPECT_EQ(spCamera->GetScreenTextures().GetGrowBy(), 5u);

    NiRefPtr<NiObject> spLoaderMade = NiLoaderRegistry::CreateObjectByName("NiScreenSpaceCamera");
    EXPECT_TRUE(NiIsExactKindOf(NiScreenSpaceCamera::GetStaticTypeRecord(),
                                static_cast<NiObject*>(spLoaderMade)));
}

TEST_F(NiScreenSpaceCameraTest, ALoadedCameraHasEmptyItemLists) {
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    spCamera->SetName("screen");
    spCamera->SetTranslate(1, 2, 3);
    spCamera->GetScreenPolygons().Add(MakePolygon(0));
    spCamera->GetScreenTextures().Add(new NiScreenTexture);
    NiRefPtr<NiScreenSpaceCamera> spLoaded =
        NiDynamicCast<NiScreenSpaceCamera>(RoundTrip(spCamera));
    ASSERT_TRUE(spLoaded);
    // One camera holds a polygon and a texture and the other holds none, so equality in both
    // directions shows that IsEqual leaves the item lists out.
    EXPECT_TRUE(spLoaded->IsEqual(spCamera));
    EXPECT_TRUE(spCamera->IsEqual(spLoaded));
    EXPECT_TRUE(spLoaded->GetViewFrustum().GetOrtho());
    EXPECT_EQ(spLoaded->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_EQ(spLoaded->GetScreenPolygons().GetSize(), 0u);
    EXPECT_EQ(spLoaded->GetScreenTextures().GetSize(), 0u);
}

TEST_F(NiScreenSpaceCameraTest, AClonedCameraHoldsClonesOfTheItems) {
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    NiRefPtr<NiScreenPolygon> spShared = MakePolygon(0);
    NiRefPtrArray<NiScreenPolygon>& kPolygons = spCamera->GetScreenPolygons();
    kPolygons.SetGrowBy(3);
    kPolygons.Add(spShared);
    kPolygons.Add(MakePolygon(5));
    kPolygons.Add(spShared);
    // Index 3 is one past the three slots filled so far, so this extends the size to 4.
    kPolygons.SetAt(3, MakePolygon(9));
    // Removing leaves a null slot and shifts nothing: the size stays 4 and the polygon made with 9
    // stays at index 3. The clone has to repeat that gap.
    kPolygons.RemoveAt(1);
    NiRefPtr<NiScreenTexture> spTexture = new NiScreenTexture;
    spTexture->AddNewScreenRect(1, 2, 3, 4, 5, 6);
    spCamera->GetScreenTextures().Add(spTexture);

    NiRefPtr<NiScreenSpaceCamera> spClone = NiDynamicCast<NiScreenSpaceCamera>(spCamera->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->IsEqual(spCamera));
    NiRefPtrArray<NiScreenPolygon>& kClones = spClone->GetScreenPolygons();
    EXPECT_EQ(kClones.GetAllocatedSize(), kPolygons.GetAllocatedSize());
    EXPECT_EQ(kClones.GetGrowBy(), 3u);
    ASSERT_EQ(kClones.GetSize(), 4u);
    EXPECT_EQ(kClones.GetAt(1), nullptr);
    ASSERT_NE(kClones.GetAt(0), nullptr);
    // A different pointer with equal content is what proves a copy; either check alone would also
    // pass for a shared item or for a wrong one.
    EXPECT_NE(kClones.GetAt(0), spShared);
    EXPECT_TRUE(kClones.GetAt(0)->IsEqual(spShared));
    // An item held twice is cloned once.
    EXPECT_EQ(kClones.GetAt(2), kClones.GetAt(0));
    ASSERT_NE(kClones.GetAt(3), nullptr);
    EXPECT_EQ(kClones.GetAt(3)->GetVertices()[0], NiPoint3(9, 0, 0));

    ASSERT_EQ(spClone->GetScreenTextures().GetSize(), 1u);
    NiScreenTexture* pkTextureClone = spClone->GetScreenTextures().GetAt(0);
    ASSERT_NE(pkTextureClone, nullptr);
    EXPECT_NE(pkTextureClone, spTexture);
    EXPECT_TRUE(pkTextureClone->IsEqual(spTexture));
}

TEST_F(NiScreenSpaceCameraTest, DebugLinesEndWithTheClassHeader) {
    NiRefPtr<NiScreenSpaceCamera> spCamera = new NiScreenSpaceCamera;
    // As the header comes last, the class prints no lines of its own below it.
    EXPECT_EQ(DebugLines(spCamera).back(), "--- NiScreenSpaceCamera ---");
    EXPECT_FALSE(DebugLinesAfter(spCamera, "NiCamera").empty());
}

} // namespace
