// The picker's triangle trees: hits in triangle order whatever order the tree finds them in,
// the triangles a tree leaves out, and trees that follow their geometry's data when its
// vertices change in place, are replaced, or come back at the address of freed ones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine-ext/RayPicker.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiRayIntersect.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/tests/CoreLibraryTest.h"

namespace {

const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// StackShape
//   A shape of uiLayers unit-square floors (two triangles each, facing up) stacked at heights
//   1, 2, ...: the lowest first, so a ray from above meets the triangles in the reverse of
//   their index order.
NiRefPtr<NiTriShape> StackShape(std::uint32_t uiLayers) {
    const std::uint32_t uiVertices = 4 * uiLayers;
    NiPoint3* pkVertex = new NiPoint3[uiVertices];
    std::uint16_t* pusList = new std::uint16_t[6 * uiLayers];
    for (std::uint32_t ui = 0; ui < uiLayers; ui++) {
        const float fZ = static_cast<float>(ui + 1);
        pkVertex[4 * ui] = NiPoint3(0.0f, 0.0f, fZ);
        pkVertex[4 * ui + 1] = NiPoint3(4.0f, 0.0f, fZ);
        pkVertex[4 * ui + 2] = NiPoint3(4.0f, 4.0f, fZ);
        pkVertex[4 * ui + 3] = NiPoint3(0.0f, 4.0f, fZ);
        const auto us = static_cast<std::uint16_t>(4 * ui);
        const std::uint16_t aus[6] = {
            us, static_cast<std::uint16_t>(us + 1), static_cast<std::uint16_t>(us + 2),
            us, static_cast<std::uint16_t>(us + 2), static_cast<std::uint16_t>(us + 3)};
        for (std::uint32_t k = 0; k < 6; k++) {
            pusList[6 * ui + k] = aus[k];
        }
    }
    return new NiTriShape(static_cast<std::uint16_t>(uiVertices), pkVertex, nullptr, nullptr,
                          nullptr, 0, 0, static_cast<std::uint16_t>(2 * uiLayers), pusList);
}

class RayPickerTreeTest : public CoreLibraryTest {
protected:
    void StartTestLibraries() override { NiCollisionLibrary::Init(); }
    void StopTestLibraries() override { NiCollisionLibrary::Shutdown(); }

    void TearDown() override {
        m_kPicker.ClearResults();
        m_kPicker.m_spTarget = nullptr;
        CoreLibraryTest::TearDown();
    }

    bool Pick(NiAVObject* pkRoot, const NiPoint3& kOrigin) {
        pkRoot->Update(0.0f);
        m_kPicker.m_spTarget = pkRoot;
        return m_kPicker.Pick(kOrigin, kDown, false);
    }

    // Triangles
    //   The triangle of every result, in result order.
    std::vector<std::uint16_t> Triangles() const {
        std::vector<std::uint16_t> kTriangles;
        for (std::uint32_t ui = 0; ui < m_kPicker.GetResultCount(); ui++) {
            kTriangles.push_back(m_kPicker.GetResult(ui)->m_usTriangle);
        }
        return kTriangles;
    }

    RayPicker m_kPicker;
};

} // namespace

TEST_F(RayPickerTreeTest, HitsComeInTriangleOrderAndFirstHitUnsortedTakesTheLowestIndex) {
    NiRefPtr<NiTriShape> spShape = StackShape(8);
    const NiPoint3 kAbove(3.0f, 1.0f, 20.0f); // below the diagonal: triangle 0 of each floor
    const struct {
        std::int32_t iPickType;
        std::int32_t iSortType;
        std::vector<std::uint16_t> kTriangles;
        float fFirst;
        const char* pcWhat;
    } kCases[] = {
        {0, 1, {0, 2, 4, 6, 8, 10, 12, 14}, 19.0f, "all hits in the order of the triangles"},
        {0, 0, {14, 12, 10, 8, 6, 4, 2, 0}, 12.0f, "all hits sorted by distance"},
        {1, 1, {0}, 19.0f, "first hit unsorted: the first triangle, not the nearest"},
        {1, 0, {14}, 12.0f, "first hit sorted: the nearest"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_kPicker.m_ePickType = kCase.iPickType;
        m_kPicker.m_eSortType = kCase.iSortType;
        ASSERT_TRUE(Pick(spShape, kAbove));
        EXPECT_EQ(Triangles(), kCase.kTriangles);
        EXPECT_NEAR(m_kPicker.GetResult(0)->m_fDistance, kCase.fFirst, 1e-5f);
        EXPECT_EQ(m_kPicker.GetResult(0)->m_usVertex0, 4 * (kCase.kTriangles[0] / 2));
    }
}

TEST_F(RayPickerTreeTest, TrianglesOutsideTheVerticesAreLeftOutAndStripsKeepTheirNumbers) {
    // A shape whose second triangle names a vertex past the end, and two strips of two
    // triangles each over a pair of squares.
    NiPoint3* pkShapeVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(4, 0, 0), NiPoint3(4, 4, 0), NiPoint3(0, 4, 0)};
    std::uint16_t* pusList = new std::uint16_t[9]{0, 1, 2, 0, 2, 9, 0, 2, 3};
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(4, pkShapeVertex, nullptr, nullptr, nullptr, 0, 0, 3, pusList);
    ASSERT_TRUE(Pick(spShape, NiPoint3(1.0f, 3.0f, 5.0f)));
    EXPECT_EQ(Triangles(), std::vector<std::uint16_t>{2});

    NiPoint3* pkStripVertex =
        new NiPoint3[6]{NiPoint3(0, 0, 0), NiPoint3(0, 4, 0), NiPoint3(4, 0, 0),
                        NiPoint3(4, 4, 0), NiPoint3(8, 0, 0), NiPoint3(8, 4, 0)};
    // Strip 0: 0 2 1 3 (triangles 0 and 1); strip 1: 2 4 3 5 (triangles 2 and 3).
    std::uint16_t* pusLengths = new std::uint16_t[2]{4, 4};
    std::uint16_t* pusStrips = new std::uint16_t[8]{0, 2, 1, 3, 2, 4, 3, 5};
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(new NiTriStripsData(
        6, pkStripVertex, nullptr, nullptr, nullptr, 0, 0, 4, 2, pusLengths, pusStrips));
    m_kPicker.m_bFrontOnly = 0;
    const struct {
        NiPoint3 kOrigin;
        std::uint16_t usTriangle;
    } kCases[] = {{NiPoint3(1.0f, 1.0f, 5.0f), 0},
                  {NiPoint3(3.0f, 3.0f, 5.0f), 1},
                  {NiPoint3(5.0f, 1.0f, 5.0f), 2},
                  {NiPoint3(7.0f, 3.0f, 5.0f), 3}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.usTriangle);
        ASSERT_TRUE(Pick(spStrips, kCase.kOrigin));
        EXPECT_EQ(Triangles(), std::vector<std::uint16_t>{kCase.usTriangle});
    }
}

TEST_F(RayPickerTreeTest, TheTreeFollowsVerticesMovedInPlaceAndDataReplaced) {
    NiRefPtr<NiTriShape> spShape = StackShape(2);
    const NiPoint3 kAbove(3.0f, 1.0f, 20.0f);
    ASSERT_TRUE(Pick(spShape, kAbove));
    EXPECT_NEAR(m_kPicker.GetResult(0)->m_fDistance, 18.0f, 1e-5f);

    // The upper floor slides away in its own array (as a morph moves vertices): only the
    // lower one is left under the ray.
    NiPoint3* pkVertex = spShape->GetModelData()->GetVertices();
    for (std::uint32_t ui = 4; ui < 8; ui++) {
        pkVertex[ui].x += 10.0f;
    }
    spShape->GetModelData()->SetBound(NiBound(NiPoint3(7.0f, 2.0f, 1.5f), 8.0f));
    ASSERT_TRUE(Pick(spShape, kAbove));
    ASSERT_EQ(m_kPicker.GetResultCount(), 1u);
    EXPECT_NEAR(m_kPicker.GetResult(0)->m_fDistance, 19.0f, 1e-5f);

    // New model data of three floors on the same shape.
    NiRefPtr<NiTriShape> spThree = StackShape(3);
    spShape->SetModelData(spThree->GetModelData());
    ASSERT_TRUE(Pick(spShape, kAbove));
    EXPECT_EQ(m_kPicker.GetResultCount(), 3u);
    EXPECT_NEAR(m_kPicker.GetResult(0)->m_fDistance, 17.0f, 1e-5f);
}

TEST_F(RayPickerTreeTest, DataFreedAndMadeAgainIsPickedAsItIsNow) {
    // Geometry freed and new geometry made, likely at the same addresses, with the same
    // counts but its floor elsewhere: the picks answer for the new one each time.
    for (std::uint32_t ui = 0; ui < 6; ui++) {
        SCOPED_TRACE(ui);
        NiRefPtr<NiTriShape> spShape = StackShape(1);
        NiPoint3* pkVertex = spShape->GetModelData()->GetVertices();
        const float fZ = static_cast<float>(ui);
        for (std::uint32_t k = 0; k < 4; k++) {
            pkVertex[k].z = fZ;
        }
        spShape->GetModelData()->SetBound(NiBound(NiPoint3(2.0f, 2.0f, fZ), 3.0f));
        ASSERT_TRUE(Pick(spShape, NiPoint3(3.0f, 1.0f, 20.0f)));
        EXPECT_NEAR(m_kPicker.GetResult(0)->m_fDistance, 20.0f - fZ, 1e-5f);
        m_kPicker.ClearResults();
        m_kPicker.m_spTarget = nullptr;
    }
}

TEST_F(RayPickerTreeTest, PicksAgreeWithEveryTriangleOverManyRays) {
    // A wavy grid of 800 triangles turned and scaled in the world: every ray's hits are the
    // triangles a test of each triangle in model space finds, in the same order.
    const std::uint32_t uiColumns = 20;
    const std::uint32_t uiRows = 20;
    const std::uint32_t uiVertices = (uiColumns + 1) * (uiRows + 1);
    NiPoint3* pkVertex = new NiPoint3[uiVertices];
    for (std::uint32_t uiY = 0; uiY <= uiRows; uiY++) {
        for (std::uint32_t uiX = 0; uiX <= uiColumns; uiX++) {
            const auto fX = static_cast<float>(uiX);
            const auto fY = static_cast<float>(uiY);
            pkVertex[uiY * (uiColumns + 1) + uiX] =
                NiPoint3(fX, fY, 2.0f * std::sin(0.9f * fX) * std::cos(0.5f * fY));
        }
    }
    const std::uint32_t uiTriangles = 2 * uiColumns * uiRows;
    std::uint16_t* pusList = new std::uint16_t[3 * uiTriangles];
    std::uint32_t uiNext = 0;
    for (std::uint32_t uiY = 0; uiY < uiRows; uiY++) {
        for (std::uint32_t uiX = 0; uiX < uiColumns; uiX++) {
            const auto usA = static_cast<std::uint16_t>(uiY * (uiColumns + 1) + uiX);
            const auto usB = static_cast<std::uint16_t>(usA + 1);
            const auto usC = static_cast<std::uint16_t>(usA + uiColumns + 1);
            const auto usD = static_cast<std::uint16_t>(usC + 1);
            for (std::uint16_t us : {usA, usB, usD, usA, usD, usC}) {
                pusList[uiNext++] = us;
            }
        }
    }
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(static_cast<std::uint16_t>(uiVertices), pkVertex, nullptr, nullptr, nullptr,
                       0, 0, static_cast<std::uint16_t>(uiTriangles), pusList);
    NiMatrix3 kTurn;
    kTurn.MakeRotation(0.4f, NiPoint3(0.6f, 0.0f, 0.8f));
    spShape->SetRotate(kTurn);
    spShape->SetScale(1.5f);
    spShape->SetTranslate(NiPoint3(-3.0f, 2.0f, 1.0f));
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(spShape);
    spRoot->Update(0.0f);
    m_kPicker.m_spTarget = static_cast<NiNode*>(spRoot);
    m_kPicker.m_eSortType = 1;
    m_kPicker.m_bFrontOnly = 0;

    std::uint32_t uiHits = 0;
    for (std::uint32_t uiRay = 0; uiRay < 200; uiRay++) {
        SCOPED_TRACE(uiRay);
        const float fA = 0.37f * static_cast<float>(uiRay);
        const NiPoint3 kOrigin(5.0f + 12.0f * std::sin(fA), 12.0f + 12.0f * std::cos(1.3f * fA),
                               30.0f);
        const NiPoint3 kDirection(0.2f * std::cos(fA), -0.15f, -1.0f);
        m_kPicker.Pick(kOrigin, kDirection, false);
        const NiPoint3 kModelOrigin = NiPoint3::TimesMatrix(kOrigin - spShape->GetWorldTranslate(),
                                                            spShape->GetWorldRotate()) *
                                      (1.0f / spShape->GetWorldScale());
        const NiPoint3 kModelDirection =
            NiPoint3::TimesMatrix(kDirection, spShape->GetWorldRotate()) *
            (1.0f / spShape->GetWorldScale());
        std::vector<std::uint16_t> kExpected;
        std::vector<float> kDistances;
        for (std::uint32_t ui = 0; ui < uiTriangles; ui++) {
            NiPoint3 kPoint;
            float fT = 0.0f;
            float fU = 0.0f;
            float fV = 0.0f;
            if (IntersectRayTriangle(kModelOrigin, kModelDirection, pkVertex[pusList[3 * ui]],
                                     pkVertex[pusList[3 * ui + 1]], pkVertex[pusList[3 * ui + 2]],
                                     false, kPoint, fT, fU, fV)) {
                kExpected.push_back(static_cast<std::uint16_t>(ui));
                kDistances.push_back(fT);
            }
        }
        ASSERT_EQ(Triangles(), kExpected);
        for (std::uint32_t ui = 0; ui < kDistances.size(); ui++) {
            EXPECT_EQ(m_kPicker.GetResult(ui)->m_fDistance, kDistances[ui]);
        }
        uiHits += static_cast<std::uint32_t>(kExpected.size());
    }
    EXPECT_GT(uiHits, 80u);
}
