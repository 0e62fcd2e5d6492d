/*
 * Exercises a table that packs the vertices, colours, texture coordinates and triangle-list
 * entries of many polygons into shared arrays and hands out an integer handle for each polygon
 * inserted. A typical test builds the data with chosen capacities, calls Insert, changes the
 * polygon through its handle and then reads the shared arrays, the counts and the dirty state
 * back. Handles from Insert must come before the setters, because a handle that was not taken
 * makes them fail. Several tests depend on the exact growth arithmetic, so a change to the growth
 * rule shows up as different capacities here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"

namespace {

using Polygon = NiScreenElementsData::Polygon;

class NiScreenElementsDataTest : public GeometryTest {};

// The data the user interface makes for a textured quad: colours, one texture set, room for
// one quad, growing one polygon and one vertex at a time.
NiRefPtr<NiScreenElementsData> MakeQuadData(std::uint16_t usSets = 1) {
    // In order: no normals, colours on, the number of texture sets, then room and growth step for
    // polygons (1, 1), vertices (4, 1) and triangles (2, 1). The first quad fills all three
    // exactly, so a second Insert has to grow everything, and many tests below count on that.
    return new NiScreenElementsData(false, true, usSets, 1, 1, 4, 1, 2, 1);
}

// Copies raw entries out of the shared list, so the expected values are indices into the whole
// vertex array and not into one polygon. The range is not checked: the caller must keep uiFirst +
// uiCount within the list's capacity.
std::vector<std::uint16_t> ListEntries(const NiScreenElementsData* pkData, std::uint32_t uiFirst,
                                       std::uint32_t uiCount) {
    const std::uint16_t* pusList = pkData->GetTriList();
    return std::vector<std::uint16_t>(pusList + uiFirst, pusList + uiFirst + uiCount);
}

// Compares the record behind a handle field by field: vertex count, first vertex, triangle count,
// first list entry. A null record ends only this helper, through ASSERT_NE, and the calling test
// runs on. The handle in each message tells which call failed, since several calls share these
// lines.
void ExpectPolygon(const NiScreenElementsData* pkData, int iHandle, const Polygon& kExpected) {
    const Polygon* pkPolygon = pkData->GetPolygon(iHandle);
    ASSERT_NE(pkPolygon, nullptr) << "handle " << iHandle;
    EXPECT_EQ(pkPolygon->m_usNumVertices, kExpected.m_usNumVertices) << "handle " << iHandle;
    EXPECT_EQ(pkPolygon->m_usVOffset, kExpected.m_usVOffset) << "handle " << iHandle;
    EXPECT_EQ(pkPolygon->m_usNumTriangles, kExpected.m_usNumTriangles) << "handle " << iHandle;
    EXPECT_EQ(pkPolygon->m_usIOffset, kExpected.m_usIOffset) << "handle " << iHandle;
}

// Checks how the constructor brings its int arguments into 16-bit capacities and steps: values
// below 1 become 1 and values above 65535 become 65535. The last pair is given in triangles but
// reported in list entries, three for each triangle.
TEST_F(NiScreenElementsDataTest, ConstructionKeepsCapacitiesAndStepsWithinBounds) {
    struct Case {
        const char* m_pcName;
        int m_aiArgs[6]; // polygons, step, vertices, step, triangles, step
        std::uint16_t m_ausExpected[6];
    };
    // Two triangles in steps of one become 6 entries in steps of 3, and a triangle count of zero
    // is raised to one, hence 3. In the last row 30000 triangles would need 90000 entries, so the
    // result is held at 65535 instead of wrapping to 24464.
    const Case akCases[] = {
        {"user interface quad", {1, 1, 4, 1, 2, 1}, {1, 1, 4, 1, 6, 3}},
        {"zeros", {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 3, 3}},
        {"negatives", {-3, -1, -7, -2, -5, -9}, {1, 1, 1, 1, 3, 3}},
        {"past 16 bits",
         {70000, 90000, 65536, 1 << 30, 30000, 40000},
         {65535, 65535, 65535, 65535, 65535, 65535}},
    };
    for (const Case& kCase : akCases) {
        const int* piArgs = kCase.m_aiArgs;
        NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData(
            true, true, 2, piArgs[0], piArgs[1], piArgs[2], piArgs[3], piArgs[4], piArgs[5]);
        const std::uint16_t ausActual[6] = {spData->GetMaxPQuantity(), spData->GetPGrowBy(),
                                            spData->GetMaxVQuantity(), spData->GetVGrowBy(),
                                            spData->GetMaxIQuantity(), spData->GetIGrowBy()};
        // Wrapping both arrays in vectors compares all six values at once and prints them together
        // when they differ.
        EXPECT_EQ(std::vector<std::uint16_t>(ausActual, ausActual + 6),
                  std::vector<std::uint16_t>(kCase.m_ausExpected, kCase.m_ausExpected + 6))
            << kCase.m_pcName;
        EXPECT_EQ(spData->GetNumPolygons(), 0) << kCase.m_pcName;
        EXPECT_EQ(spData->GetVertexCount(), 0) << kCase.m_pcName;
        EXPECT_EQ(spData->GetTriangleCount(), 0) << kCase.m_pcName;
        EXPECT_EQ(spData->GetTriListLength(), 0u) << kCase.m_pcName;
        EXPECT_FALSE(spData->BoundNeedsUpdate()) << kCase.m_pcName;
    }
}

// Looks at the arrays straight after construction, over their whole capacity, although no vertex
// is in use yet. Normals start as (0, 0, -1) and colours with all four channels zero, alpha
// included, so a polygon whose colours were never set has alpha 0.
TEST_F(NiScreenElementsDataTest, NewArraysFaceTheViewerWithBlackColoursAndFreeHandles) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(true, true, 3, 4, 1, 5, 1, 2, 1);
    ASSERT_NE(spData->GetVertices(), nullptr);
    ASSERT_NE(spData->GetNormals(), nullptr);
    ASSERT_NE(spData->GetColors(), nullptr);
    ASSERT_NE(spData->GetTextures(), nullptr);
    ASSERT_NE(spData->GetTriList(), nullptr);
    EXPECT_EQ(spData->GetTextureSets(), 3);
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        EXPECT_EQ(spData->GetNormals()[ui], NiPoint3(0, 0, -1));
        EXPECT_EQ(spData->GetColors()[ui], NiColorRGBA(0, 0, 0, 0));
    }
    // All four slots have room but none was handed out by Insert, so a handle below the capacity
    // still has to give null.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(spData->GetPolygon(i), nullptr) << i;
    }

    // Positions are allocated whatever the flags say, while normals, colours and coordinates exist
    // only when asked for. Code that reads those three must therefore be ready for null.
    NiRefPtr<NiScreenElementsData> spPlain =
        new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    EXPECT_NE(spPlain->GetVertices(), nullptr);
    EXPECT_EQ(spPlain->GetNormals(), nullptr);
    EXPECT_EQ(spPlain->GetColors(), nullptr);
    EXPECT_EQ(spPlain->GetTextures(), nullptr);
    EXPECT_EQ(spPlain->GetTextureSets(), 0);
}

// A polygon needs at least three vertices, and a triangle count above zero needs a list to copy
// from. The refusal has to come before any growth: five vertices would not fit the room for four,
// yet the capacity is still 4 afterwards.
TEST_F(NiScreenElementsDataTest, InsertRefusesTooFewVerticesAndTrianglesWithoutAList) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    EXPECT_EQ(spData->Insert(2), -1);
    EXPECT_EQ(spData->Insert(0), -1);
    EXPECT_EQ(spData->Insert(5, 3, nullptr), -1);
    EXPECT_EQ(spData->GetNumPolygons(), 0);
    EXPECT_EQ(spData->GetVertexCount(), 0);
    EXPECT_EQ(spData->GetTriangleCount(), 0);
    EXPECT_EQ(spData->GetMaxPQuantity(), 1);
    EXPECT_EQ(spData->GetMaxVQuantity(), 4);
    EXPECT_EQ(spData->GetPolygon(0), nullptr);
}

// Follows three quads through the growth rule. When an insert does not fit, vertices and list
// entries grow by the number of whole steps they are short plus one more, so some spare room is
// left; the polygon table grows by a single step each time, from 1 to 2 to 3.
TEST_F(NiScreenElementsDataTest, QuadsGrowTheArraysInTheirSteps) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();

    ASSERT_EQ(spData->Insert(4), 0);
    ExpectPolygon(spData, 0, {4, 0, 2, 0});
    EXPECT_EQ(ListEntries(spData, 0, 6), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(spData->GetMaxPQuantity(), 1);
    EXPECT_EQ(spData->GetMaxVQuantity(), 4);
    EXPECT_EQ(spData->GetMaxIQuantity(), 6);
    // What the first quad holds must survive the growth below.
    ASSERT_TRUE(spData->SetRectangle(0, 1, 2, 3, 4));
    ASSERT_TRUE(spData->SetColors(0, NiColorRGBA(1, 0.5f, 0.25f, 1)));
    ASSERT_TRUE(spData->SetTextureRect(0, 0, 0, 0, 1, 1));

    // The room for one polygon, 4 vertices and 6 entries is full, so all arrays are reallocated
    // here. The new quad starts at vertex 4 and list entry 6, and its fan is written with that
    // offset already added: 4, 5, 6, 4, 6, 7.
    ASSERT_EQ(spData->Insert(4), 1);
    ExpectPolygon(spData, 1, {4, 4, 2, 6});
    EXPECT_EQ(ListEntries(spData, 6, 6), (std::vector<std::uint16_t>{4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(spData->GetMaxPQuantity(), 2);
    EXPECT_EQ(spData->GetMaxVQuantity(), 9);  // 4 over: 4 + (4 + 1) steps of 1
    EXPECT_EQ(spData->GetMaxIQuantity(), 15); // 6 over: 6 + (2 + 1) steps of 3

    ASSERT_EQ(spData->Insert(4), 2);
    EXPECT_EQ(spData->GetMaxPQuantity(), 3);
    EXPECT_EQ(spData->GetMaxVQuantity(), 13); // 3 over: 9 + (3 + 1) steps of 1
    EXPECT_EQ(spData->GetMaxIQuantity(), 21); // 3 over: 15 + (1 + 1) steps of 3
    EXPECT_EQ(spData->GetVertexCount(), 12);
    EXPECT_EQ(spData->GetTriangleCount(), 6);
    EXPECT_EQ(spData->GetTriListLength(), 18u);
    EXPECT_EQ(ListEntries(spData, 0, 6), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));

    // By now the first quad has been through two reallocations. Its rectangle, its last colour and
    // a texture corner show that the old contents were copied, and colour 4, the first of the
    // second quad, shows that the added part was cleared to zero.
    float afRect[4] = {};
    ASSERT_TRUE(spData->GetRectangle(0, afRect[0], afRect[1], afRect[2], afRect[3]));
    EXPECT_EQ(std::vector<float>(afRect, afRect + 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(spData->GetColors()[3], NiColorRGBA(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(spData->GetColors()[4], NiColorRGBA(0, 0, 0, 0));
    NiPoint2 kCoord;
    ASSERT_TRUE(spData->GetTexture(0, 2, 0, kCoord));
    EXPECT_EQ(kCoord, NiPoint2(1, 1));
}

// Only the added normals may be given the default direction. Normal 0 is changed to (1, 0, 0)
// first, so that growth which resets old entries would be noticed; entries 4 to 8 are the ones
// gained when the capacity goes from 4 to 9.
TEST_F(NiScreenElementsDataTest, GrownNormalsFaceTheViewer) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(true, false, 0, 1, 1, 4, 1, 2, 1);
    ASSERT_EQ(spData->Insert(4), 0);
    spData->GetNormals()[0] = NiPoint3(1, 0, 0);
    ASSERT_EQ(spData->Insert(4), 1);
    ASSERT_EQ(spData->GetMaxVQuantity(), 9);
    EXPECT_EQ(spData->GetNormals()[0], NiPoint3(1, 0, 0));
    for (std::uint32_t ui = 4; ui < 9; ui++) {
        EXPECT_EQ(spData->GetNormals()[ui], NiPoint3(0, 0, -1)) << ui;
    }
    // The call must leave normals that were set by hand as they are; it does not derive them from
    // the triangles.
    spData->CalculateNormals();
    EXPECT_EQ(spData->GetNormals()[0], NiPoint3(1, 0, 0));
}

// With no triangles given, Insert joins the polygon's first vertex to each following pair, which
// makes two triangles fewer than there are vertices. The six vertices after a triangle start at 3
// and give four triangles, and their entries start at 3 as well because the first polygon used
// three.
TEST_F(NiScreenElementsDataTest, PolygonsWithoutTrianglesBecomeFans) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    ASSERT_EQ(spData->Insert(3), 0);
    ASSERT_EQ(spData->Insert(6), 1);
    ExpectPolygon(spData, 1, {6, 3, 4, 3});
    EXPECT_EQ(ListEntries(spData, 3, 12),
              (std::vector<std::uint16_t>{3, 4, 5, 3, 5, 6, 3, 6, 7, 3, 7, 8}));
}

TEST_F(NiScreenElementsDataTest, GivenTrianglesAreCopiedAndMustNameVertices) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    // This split of the quad differs from the default fan 0, 1, 2, 0, 2, 3, so the check below can
    // tell a copied list from a generated one.
    const std::uint16_t ausFirst[6] = {0, 1, 3, 1, 2, 3};
    ASSERT_EQ(spData->Insert(4, 2, ausFirst), 0);
    EXPECT_EQ(ListEntries(spData, 0, 6), (std::vector<std::uint16_t>{0, 1, 3, 1, 2, 3}));

    // Entries index the whole vertex array: earlier polygons' vertices are fine, vertices past
    // the new polygon's last one are not.
    const std::uint16_t ausShared[3] = {0, 4, 7};
    // After another four vertices the highest valid index would be 7, so 8 is the first one out of
    // range. The refused call must take neither a handle nor vertices, which is why the next
    // Insert still gets handle 1 and vertex offset 4.
    const std::uint16_t ausPast[3] = {4, 5, 8};
    EXPECT_EQ(spData->Insert(4, 1, ausPast), -1);
    EXPECT_EQ(spData->GetNumPolygons(), 1);
    EXPECT_EQ(spData->GetVertexCount(), 4);
    ASSERT_EQ(spData->Insert(4, 1, ausShared), 1);
    ExpectPolygon(spData, 1, {4, 4, 1, 6});
    EXPECT_EQ(ListEntries(spData, 6, 3), (std::vector<std::uint16_t>{0, 4, 7}));
}

// Sums are checked against the 16-bit limit before anything is changed. Passing a single triangle
// with each large polygon keeps the list short, so the first half meets only the vertex limit; the
// second half uses a generated fan to meet only the list limit.
TEST_F(NiScreenElementsDataTest, InsertAnswersMinusOneAtTheSixteenBitLimits) {
    const std::uint16_t ausTriangle[3] = {0, 1, 2};

    // Vertices: 65,535 at most.
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 1, 1, 1, 1);
    // 65000 + 536 is 65536, one too many, while 65000 + 535 fills the range exactly. The refusal
    // in between must leave the count at 65000, or the exact fit would fail too.
    ASSERT_EQ(spData->Insert(65000, 1, ausTriangle), 0);
    EXPECT_EQ(spData->Insert(536, 1, ausTriangle), -1);
    EXPECT_EQ(spData->GetVertexCount(), 65000);
    EXPECT_EQ(spData->GetNumPolygons(), 1);
    ASSERT_EQ(spData->Insert(535, 1, ausTriangle), 1);
    EXPECT_EQ(spData->GetVertexCount(), 65535);
    // The growth would pass 16 bits; the capacity stops at the limit instead of wrapping.
    EXPECT_EQ(spData->GetMaxVQuantity(), 65535);
    // Vertex 534 is the last of the second polygon and lands at index 65534, so the clamped
    // capacity really has storage behind its final slot.
    EXPECT_TRUE(spData->SetVertex(1, 534, NiPoint2(1, 1)));
    EXPECT_EQ(spData->Insert(3, 1, ausTriangle), -1);

    // Triangle-list entries: 65,535 at most (21,845 triangles).
    NiRefPtr<NiScreenElementsData> spList =
        new NiScreenElementsData(false, false, 0, 1, 1, 1, 1, 1, 1);
    // 21845 triangles take 65535 entries. One more triangle would need 65538, although the vertex
    // count is still far below its own limit.
    ASSERT_EQ(spList->Insert(21847), 0); // a fan of 21,845 triangles
    EXPECT_EQ(spList->GetTriListLength(), 65535u);
    EXPECT_EQ(spList->GetMaxIQuantity(), 65535);
    EXPECT_EQ(spList->Insert(3), -1);
    EXPECT_EQ(spList->GetTriangleCount(), 21845);
    EXPECT_EQ(spList->GetNumPolygons(), 1);
}

// One operation on a polygon handle; true when it reports success.
struct HandleOperation {
    const char* m_pcName;
    std::function<bool(NiScreenElementsData&, int)> m_kRun;
};

// Each entry uses arguments that suit a quad with one texture set, so the handle alone decides
// between success and failure. The operations that write to output variables keep their own
// copies, captured by value and made mutable, because the returned functions outlive this
// function's locals.
std::vector<HandleOperation> AllHandleOperations() {
    NiPoint2 kCoord;
    float fValue = 0.0f;
    return {
        {"SetVertex",
         [](NiScreenElementsData& kData, int i) { return kData.SetVertex(i, 0, NiPoint2(1, 1)); }},
        {"SetRectangle",
         [](NiScreenElementsData& kData, int i) { return kData.SetRectangle(i, 0, 0, 1, 1); }},
        {"GetRectangle",
         [fValue](NiScreenElementsData& kData, int i) mutable {
             return kData.GetRectangle(i, fValue, fValue, fValue, fValue);
         }},
        {"SetColors", [](NiScreenElementsData& kData,
                         int i) { return kData.SetColors(i, NiColorRGBA(1, 1, 1, 1)); }},
        {"SetTexture", [](NiScreenElementsData& kData,
                          int i) { return kData.SetTexture(i, 0, 0, NiPoint2(1, 1)); }},
        {"GetTexture", [kCoord](NiScreenElementsData& kData,
                                int i) mutable { return kData.GetTexture(i, 0, 0, kCoord); }},
        {"SetTextureRect",
         [](NiScreenElementsData& kData, int i) { return kData.SetTextureRect(i, 0, 0, 0, 1, 1); }},
        {"SetTextures",
         [](NiScreenElementsData& kData, int i) {
             return kData.SetTextures(i, 0, NiPoint2(), NiPoint2(), NiPoint2(), NiPoint2());
         }},
        {"GetVertices",
         [](NiScreenElementsData& kData, int i) { return kData.GetVertices(i) != nullptr; }},
        {"GetTextures",
         [](NiScreenElementsData& kData, int i) { return kData.GetTextures(i, 0) != nullptr; }},
        {"GetPolygon",
         [](NiScreenElementsData& kData, int i) { return kData.GetPolygon(i) != nullptr; }},
    };
}

// Room for four polygons with only one in use separates a handle outside the table from one that
// is inside but free. Both kinds must fail and leave the dirty flags at zero.
TEST_F(NiScreenElementsDataTest, HandlesOutsideTheTableFailWithoutChange) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 4, 1, 8, 1, 4, 1);
    ASSERT_EQ(spData->Insert(4), 0);
    spData->ClearRevisionID();
    for (const HandleOperation& kOperation : AllHandleOperations()) {
        // Running on the real handle first proves that the arguments are good, so the failures
        // that follow can be blamed on the handle.
        EXPECT_TRUE(kOperation.m_kRun(*spData, 0)) << kOperation.m_pcName;
        // -1, the capacity, and a handle below the capacity that was never taken.
        for (int iHandle : {-1, 4, 1, 3, 1 << 20}) {
            spData->ClearRevisionID();
            EXPECT_FALSE(kOperation.m_kRun(*spData, iHandle))
                << kOperation.m_pcName << " handle " << iHandle;
            EXPECT_EQ(spData->GetDirtyFlags(), 0) << kOperation.m_pcName;
        }
    }
}

// Rectangles and four-corner coordinates make sense for four vertices only, so a triangle and a
// pentagon must be turned down. The room for 12 vertices is exactly 3 + 4 + 5, and the quad sits
// in the middle so that its vertex offset is 3 and not zero.
TEST_F(NiScreenElementsDataTest, QuadOperationsNeedExactlyFourVertices) {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 3, 1, 12, 1, 8, 1);
    const int iTriangle = spData->Insert(3);
    const int iQuad = spData->Insert(4);
    const int iPentagon = spData->Insert(5);
    ASSERT_EQ(std::vector<int>({iTriangle, iQuad, iPentagon}), std::vector<int>({0, 1, 2}));
    float afRect[4] = {};
    for (int iHandle : {iTriangle, iPentagon}) {
        EXPECT_FALSE(spData->SetRectangle(iHandle, 10, 20, 30, 40)) << iHandle;
        EXPECT_FALSE(spData->GetRectangle(iHandle, afRect[0], afRect[1], afRect[2], afRect[3]));
        EXPECT_FALSE(spData->SetTextureRect(iHandle, 0, 0, 0, 1, 1)) << iHandle;
        EXPECT_FALSE(
            spData->SetTextures(iHandle, 0, NiPoint2(), NiPoint2(), NiPoint2(), NiPoint2()))
            << iHandle;
        // Per-vertex operations work on any polygon.
        EXPECT_TRUE(spData->SetVertex(iHandle, 2, NiPoint2(5, 6))) << iHandle;
        EXPECT_TRUE(spData->SetColors(iHandle, NiColorRGBA(1, 1, 1, 1))) << iHandle;
    }

    // The arguments are left, top, width and height. For 10, 20, 30, 40 the corners run from (10,
    // 20) to (10, 60), (40, 60) and (40, 20), with z set to zero; GetRectangle has to recover the
    // width and height from those corners.
    ASSERT_TRUE(spData->SetRectangle(iQuad, 10, 20, 30, 40));
    ASSERT_TRUE(spData->GetRectangle(iQuad, afRect[0], afRect[1], afRect[2], afRect[3]));
    EXPECT_EQ(std::vector<float>(afRect, afRect + 4), (std::vector<float>{10, 20, 30, 40}));
    const NiPoint3* pkQuad = spData->GetVertices(iQuad);
    ASSERT_EQ(pkQuad, spData->GetVertices() + 3);
    EXPECT_EQ(pkQuad[0], NiPoint3(10, 20, 0));
    EXPECT_EQ(pkQuad[1], NiPoint3(10, 60, 0));
    EXPECT_EQ(pkQuad[2], NiPoint3(40, 60, 0));
    EXPECT_EQ(pkQuad[3], NiPoint3(40, 20, 0));

    // Unlike SetRectangle, the last four values are two opposite corners, not a corner and a size:
    // u runs from 0.25 to 0.75 and v from 0.5 to 1. The corner order matches the positions, so the
    // image is not turned or mirrored.
    ASSERT_TRUE(spData->SetTextureRect(iQuad, 0, 0.25f, 0.5f, 0.75f, 1.0f));
    const NiPoint2* pkCoords = spData->GetTextures(iQuad, 0);
    ASSERT_EQ(pkCoords, spData->GetTextures() + 3);
    EXPECT_EQ(pkCoords[0], NiPoint2(0.25f, 0.5f));
    EXPECT_EQ(pkCoords[1], NiPoint2(0.25f, 1.0f));
    EXPECT_EQ(pkCoords[2], NiPoint2(0.75f, 1.0f));
    EXPECT_EQ(pkCoords[3], NiPoint2(0.75f, 0.5f));
    ASSERT_TRUE(spData->SetTextures(iQuad, 0, NiPoint2(1, 2), NiPoint2(3, 4), NiPoint2(5, 6),
                                    NiPoint2(7, 8)));
    // pkCoords was taken before SetTextures and is read again here, so the setters have to write
    // in place. Only calls that reallocate or move the arrays may make such a pointer stale.
    EXPECT_EQ(pkCoords[3], NiPoint2(7, 8));
}

// Vertex numbers count from the polygon's own first vertex, so -1 and 4 both lie outside a quad,
// and with one texture set the only valid set is 0. A failure is reported by the return value, or
// by null from GetTextures.
TEST_F(NiScreenElementsDataTest, SettersCheckTheirVertexSetAndArray) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    ASSERT_EQ(spData->Insert(4), 0);
    NiPoint2 kCoord;
    EXPECT_FALSE(spData->SetVertex(0, -1, NiPoint2()));
    EXPECT_FALSE(spData->SetVertex(0, 4, NiPoint2()));
    EXPECT_TRUE(spData->SetVertex(0, 3, NiPoint2(7, 8)));
    EXPECT_EQ(spData->GetVertices()[3], NiPoint3(7, 8, 0));
    EXPECT_FALSE(spData->SetTexture(0, 4, 0, NiPoint2()));
    EXPECT_FALSE(spData->SetTexture(0, 0, 1, NiPoint2()));
    EXPECT_FALSE(spData->GetTexture(0, -1, 0, kCoord));
    EXPECT_FALSE(spData->GetTexture(0, 0, 1, kCoord));
    EXPECT_EQ(spData->GetTextures(0, 1), nullptr);
    EXPECT_FALSE(spData->SetTextureRect(0, 1, 0, 0, 1, 1));
    ASSERT_TRUE(spData->SetTexture(0, 1, 0, NiPoint2(0.5f, 0.25f)));
    ASSERT_TRUE(spData->GetTexture(0, 1, 0, kCoord));
    EXPECT_EQ(kCoord, NiPoint2(0.5f, 0.25f));

    // Without colours or coordinates those setters fail.
    NiRefPtr<NiScreenElementsData> spPlain =
        new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    ASSERT_EQ(spPlain->Insert(4), 0);
    EXPECT_FALSE(spPlain->SetColors(0, NiColorRGBA(1, 1, 1, 1)));
    EXPECT_FALSE(spPlain->SetTexture(0, 0, 0, NiPoint2()));
    EXPECT_FALSE(spPlain->SetTextureRect(0, 0, 0, 0, 1, 1));
    EXPECT_EQ(spPlain->GetTextures(0, 0), nullptr);
    EXPECT_TRUE(spPlain->SetRectangle(0, 0, 0, 1, 1));
}

// Callers learn from the dirty bits which arrays to send again. Position changes also make the
// bound stale, whereas colours and coordinates do not affect it.
TEST_F(NiScreenElementsDataTest, SettersMarkWhatTheyChange) {
    struct Case {
        const char* m_pcName;
        std::function<bool(NiScreenElementsData&)> m_kRun;
        std::uint16_t m_usDirty;
        bool m_bBound;
    };
    const Case akCases[] = {
        {"SetVertex", [](NiScreenElementsData& k) { return k.SetVertex(0, 1, NiPoint2(2, 3)); },
         NiGeometryData::VERTEX_MASK, true},
        {"SetRectangle", [](NiScreenElementsData& k) { return k.SetRectangle(0, 1, 2, 3, 4); },
         NiGeometryData::VERTEX_MASK, true},
        {"SetColors",
         [](NiScreenElementsData& k) { return k.SetColors(0, NiColorRGBA(1, 0, 0, 1)); },
         NiGeometryData::COLOR_MASK, false},
        {"SetTexture",
         [](NiScreenElementsData& k) { return k.SetTexture(0, 1, 0, NiPoint2(1, 0)); },
         NiGeometryData::TEXTURE_MASK, false},
        // The callers of these two mark the coordinates themselves.
        {"SetTextureRect",
         [](NiScreenElementsData& k) { return k.SetTextureRect(0, 0, 0, 0, 1, 1); }, 0, false},
        {"SetTextures",
         [](NiScreenElementsData& k) {
             return k.SetTextures(0, 0, NiPoint2(), NiPoint2(), NiPoint2(), NiPoint2());
         },
         0, false},
    };
    // Fresh data for each case keeps the bits of one setter from hiding what the next one fails to
    // mark.
    for (const Case& kCase : akCases) {
        NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
        ASSERT_EQ(spData->Insert(4), 0);
        ASSERT_EQ(spData->GetDirtyFlags(), 0) << "Insert sets no dirty bit";
        ASSERT_TRUE(kCase.m_kRun(*spData)) << kCase.m_pcName;
        EXPECT_EQ(spData->GetDirtyFlags(), kCase.m_usDirty) << kCase.m_pcName;
        EXPECT_EQ(spData->BoundNeedsUpdate(), kCase.m_bBound) << kCase.m_pcName;
    }
}

// Emptying resets the counts and the records but keeps the capacities, so a refill reuses the
// room. Two quads had grown it to 2 polygons and 9 vertices, and those numbers must still stand
// afterwards.
TEST_F(NiScreenElementsDataTest, RemoveAllEmptiesTheTableForARefill) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    ASSERT_EQ(spData->Insert(4), 0);
    ASSERT_EQ(spData->Insert(4), 1);
    // Cleared so that the full dirty mask seen below can only come from RemoveAll.
    spData->ClearRevisionID();
    spData->RemoveAll();
    EXPECT_EQ(spData->GetNumPolygons(), 0);
    EXPECT_EQ(spData->GetVertexCount(), 0);
    EXPECT_EQ(spData->GetTriangleCount(), 0);
    EXPECT_EQ(spData->GetTriListLength(), 0u);
    EXPECT_EQ(spData->GetDirtyFlags(), NiGeometryData::DIRTY_MASK);
    EXPECT_TRUE(spData->BoundNeedsUpdate());
    EXPECT_EQ(spData->GetMaxPQuantity(), 2);
    EXPECT_EQ(spData->GetMaxVQuantity(), 9);
    // Handles stay mapped to their cleared records: nothing can be set through them.
    ExpectPolygon(spData, 1, {0, 0, 0, 0});
    EXPECT_FALSE(spData->SetRectangle(1, 0, 0, 1, 1));
    EXPECT_EQ(spData->GetVertices(1), nullptr);

    // Although handle 0 is still mapped, an insert into the emptied table starts again at 0 and
    // refills the record. The third quad then gets vertex offset 2 * 4 = 8 and list offset 2 * 6 =
    // 12, as on a new table.
    ASSERT_EQ(spData->Insert(4), 0);
    ExpectPolygon(spData, 0, {4, 0, 2, 0});
    EXPECT_EQ(spData->GetVertexCount(), 4);
    EXPECT_EQ(spData->GetTriListLength(), 6u);
    ASSERT_EQ(spData->Insert(4), 1);
    ASSERT_EQ(spData->Insert(4), 2);
    ExpectPolygon(spData, 2, {4, 8, 2, 12});

    // On an empty table nothing happens, the dirty bits included.
    NiRefPtr<NiScreenElementsData> spEmpty = MakeQuadData();
    spEmpty->RemoveAll();
    EXPECT_EQ(spEmpty->GetDirtyFlags(), 0);
    EXPECT_FALSE(spEmpty->BoundNeedsUpdate());
}

TEST_F(NiScreenElementsDataTest, UpdateBoundFollowsTheVerticesInUse) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    ASSERT_EQ(spData->Insert(4), 0);
    // A 6 by 8 rectangle at the origin has its centre at (3, 4) and a diagonal of 10, hence a
    // radius of 5.
    ASSERT_TRUE(spData->SetRectangle(0, 0, 0, 6, 8));
    ASSERT_TRUE(spData->BoundNeedsUpdate());
    spData->UpdateBound();
    EXPECT_FALSE(spData->BoundNeedsUpdate());
    EXPECT_EQ(spData->GetBound().GetCenter(), NiPoint3(3, 4, 0));
    EXPECT_FLOAT_EQ(spData->GetBound().GetRadius(), 5.0f);

    // With no vertex in use the bound stays as it was.
    spData->RemoveAll();
    // RemoveAll has marked the bound as stale, and UpdateBound must clear that mark even though it
    // has nothing to measure; otherwise an empty table would stay marked.
    ASSERT_TRUE(spData->BoundNeedsUpdate());
    spData->UpdateBound();
    EXPECT_FALSE(spData->BoundNeedsUpdate());
    EXPECT_EQ(spData->GetBound().GetCenter(), NiPoint3(3, 4, 0));
}

// When the arrays are gone but the records remain, the setters must notice the missing array and
// fail instead of writing through null. The next Insert allocates again and makes the new polygon
// usable.
TEST_F(NiScreenElementsDataTest, ArraysTheRendererDroppedAreMadeAgainByInsert) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData();
    ASSERT_EQ(spData->Insert(4), 0);
    // What the renderer does to STATIC data whose keep flags are clear.
    spData->Replace(spData->GetVertexCount(), nullptr, nullptr, nullptr, nullptr, 1, 0);
    spData->SetTriangles(spData->GetTriangleCount(), nullptr);
    EXPECT_FALSE(spData->SetVertex(0, 0, NiPoint2(1, 1)));
    EXPECT_FALSE(spData->SetRectangle(0, 0, 0, 1, 1));
    EXPECT_FALSE(spData->SetColors(0, NiColorRGBA(1, 1, 1, 1)));
    EXPECT_FALSE(spData->SetTextureRect(0, 0, 0, 0, 1, 1));
    EXPECT_EQ(spData->GetVertices(0), nullptr);

    ASSERT_EQ(spData->Insert(4), 1);
    ASSERT_NE(spData->GetVertices(), nullptr);
    ASSERT_NE(spData->GetTextures(), nullptr);
    ASSERT_NE(spData->GetTriList(), nullptr);
    EXPECT_TRUE(spData->SetRectangle(1, 0, 0, 1, 1));
    EXPECT_TRUE(spData->SetTextureRect(1, 0, 0, 0, 1, 1));
    // Only the new quad's entries are compared, since the first six went with the dropped list.
    EXPECT_EQ(ListEntries(spData, 6, 6), (std::vector<std::uint16_t>{4, 5, 6, 4, 6, 7}));
}

// All texture sets share one array, packed by the vertices in use, so adding a polygon moves every
// set but the first. With 4 vertices set 2 begins at 8, with 8 at 16, and after the triangle makes
// 11 it begins at 22.
TEST_F(NiScreenElementsDataTest, LaterTextureSetsKeepTheirCoordinatesAsPolygonsAreAdded) {
    NiRefPtr<NiScreenElementsData> spData = MakeQuadData(3);
    ASSERT_EQ(spData->Insert(4), 0);
    for (std::uint16_t usSet = 0; usSet < 3; usSet++) {
        // The u range is different for each set, from usSet to usSet + 1, so coordinates read from
        // the wrong set cannot pass for the right ones.
        ASSERT_TRUE(spData->SetTextureRect(0, usSet, usSet, 0, usSet + 1.0f, 1));
    }
    ASSERT_EQ(spData->Insert(4), 1);
    ASSERT_EQ(spData->Insert(3), 2);
    for (std::uint16_t usSet = 0; usSet < 3; usSet++) {
        NiPoint2 kCoord;
        ASSERT_TRUE(spData->GetTexture(0, 2, usSet, kCoord)) << usSet;
        EXPECT_EQ(kCoord, NiPoint2(usSet + 1.0f, 1)) << usSet;
        // Set k begins at k times the vertices in use, as the renderer reads it.
        EXPECT_EQ(spData->GetTextures(0, usSet), spData->GetTextureSet(usSet)) << usSet;
        // Vertex 3 holds the right edge of the u range and the top of the v range, so set 2 must
        // show (3, 0). Read through the set's start, it confirms the data moved along with the
        // pointer.
        EXPECT_EQ(spData->GetTextureSet(usSet)[3], NiPoint2(usSet + 1.0f, 0)) << usSet;
    }
}

} // namespace
