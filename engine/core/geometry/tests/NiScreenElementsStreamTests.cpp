/*
 * Checks how the polygon table and the drawable object that holds it are saved, loaded, compared,
 * printed, cloned and drawn. Most tests build the bytes of a file by hand: the triangle data comes
 * first, then the table fields, in which a test alters one value before loading the result. A load
 * must either give a table whose records, handles and capacities agree with its arrays, or fail
 * and leave it empty. The remaining tests start from live objects made with two quads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiScreenElements.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/geometry/tests/DrawTestSupport.h"
#include "engine/core/geometry/tests/GeometryDataBytes.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiLoaderRegistry.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

class NiScreenElementsStreamTest : public GeometryTest {};

constexpr std::uint32_t V20 = NiStreamVersion(20, 0, 0, 4);

// Two quads with colours and coordinates, as the interface builds them.
NiRefPtr<NiScreenElementsData> MakeTwoQuads() {
    NiRefPtr<NiScreenElementsData> spData =
        new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    for (int i = 0; i < 2; i++) {
        const int iHandle = spData->Insert(4);
        spData->SetRectangle(iHandle, 10.0f * static_cast<float>(i), 5, 8, 8);
        spData->SetTextureRect(iHandle, 0, 0, 0, 1, 1);
        spData->SetColors(iHandle, NiColorRGBA(1, 1, 1, 0.5f));
    }
    spData->UpdateBound();
    return spData;
}

// The fields of the table after NiTriShapeData's, as a file stores them.
struct TableFields {
    std::vector<NiScreenElementsData::Polygon> m_kPolygons;
    std::vector<std::uint16_t> m_kIndexer;
    std::uint16_t m_ausCounts[6] = {}; // grow-by, in use, max V, V grow-by, max I, I grow-by
};

// Writes the capacity, all records, all indexer entries and then the six counts, each as a 16-bit
// value. The order is the file layout, so moving a line here makes every load in these tests read
// the wrong fields.
void AppendTable(ByteBuilder& kBytes, const TableFields& kTable) {
    kBytes.U16(static_cast<std::uint16_t>(kTable.m_kPolygons.size()));
    for (const NiScreenElementsData::Polygon& kPolygon : kTable.m_kPolygons) {
        kBytes.U16(kPolygon.m_usNumVertices)
            .U16(kPolygon.m_usVOffset)
            .U16(kPolygon.m_usNumTriangles)
            .U16(kPolygon.m_usIOffset);
    }
    for (std::uint16_t usEntry : kTable.m_kIndexer) {
        kBytes.U16(usEntry);
    }
    for (std::uint16_t usCount : kTable.m_ausCounts) {
        kBytes.U16(usCount);
    }
}

// One quad of 4 vertices in use, stored in a table that claims room for 2 polygons, 9 vertices
// and 15 list entries.
GeometryFields OneQuadFields() {
    // The four colours are all different, so a loaded colour also shows that it came from the
    // right vertex.
    GeometryFields kFields;
    kFields.m_kVertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    kFields.m_kColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    kFields.m_kTextures = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return kFields;
}

// Handle 0 maps to the used record of 4 vertices and 2 triangles, and handle 1 is free. The counts
// read: polygon step 1, one polygon in use, 9 vertices in steps of 1, 15 entries in steps of 3.
// Tests change single values of this valid table.
TableFields OneQuadTable() {
    TableFields kTable;
    kTable.m_kPolygons = {{4, 0, 2, 0}, {0, 0, 0, 0}};
    kTable.m_kIndexer = {0, NiScreenElementsData::INVALID_POLYGON};
    const std::uint16_t ausCounts[6] = {1, 1, 9, 1, 15, 3};
    std::copy(ausCounts, ausCounts + 6, kTable.m_ausCounts);
    return kTable;
}

// The version affects only the triangle data in front; the table's own layout is the same for all
// versions tested.
ByteBuilder OneQuadBytes(std::uint32_t uiVersion, const TableFields& kTable) {
    ByteBuilder kBytes;
    AppendTriShapeData(kBytes, uiVersion, OneQuadFields(), {0, 1, 2, 0, 2, 3});
    AppendTable(kBytes, kTable);
    return kBytes;
}

TEST_F(NiScreenElementsStreamTest, ElementsComeBackEqualFromAFile) {
    NiRefPtr<NiScreenElements> spElements = new NiScreenElements(MakeTwoQuads());
    spElements->SetName("quad");
    spElements->AttachPropertyRef(new NiAlphaProperty);
    NiRefPtr<NiScreenElements> spLoaded = NiDynamicCast<NiScreenElements>(RoundTrip(spElements));
    ASSERT_TRUE(spLoaded);
    // Equality is asked from both sides, so that a comparison which looks at only one object's
    // fields would be caught.
    EXPECT_TRUE(spLoaded->IsEqual(spElements));
    EXPECT_TRUE(spElements->IsEqual(spLoaded));

    NiScreenElementsData* pkData = spLoaded->GetScreenElementsData();
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetNumPolygons(), 2);
    EXPECT_EQ(pkData->GetMaxVQuantity(), 9);
    EXPECT_EQ(pkData->GetMaxIQuantity(), 15);
    EXPECT_FALSE(pkData->BoundNeedsUpdate());
    float afRect[4] = {};
    ASSERT_TRUE(pkData->GetRectangle(1, afRect[0], afRect[1], afRect[2], afRect[3]));
    EXPECT_EQ(std::vector<float>(afRect, afRect + 4), (std::vector<float>{10, 5, 8, 8}));

    // The loaded table grows on exactly as the one it was saved from.
    NiScreenElementsData* pkOriginal = spElements->GetScreenElementsData();
    // A third quad needs 12 vertices where 9 fit, so both tables grow to 13. Matching results show
    // that the growth steps were restored along with the contents.
    ASSERT_EQ(pkData->Insert(4), 2);
    ASSERT_EQ(pkOriginal->Insert(4), 2);
    EXPECT_EQ(pkData->GetMaxVQuantity(), 13);
    EXPECT_TRUE(pkData->SetRectangle(2, 1, 1, 1, 1));
    EXPECT_TRUE(pkOriginal->SetRectangle(2, 1, 1, 1, 1));
    EXPECT_TRUE(pkData->IsEqual(pkOriginal));
}

// The file holds 4 vertices and 6 list entries while its table claims 9 and 15. Loading has to
// allocate for the claim, since later inserts trust the capacities and would otherwise write past
// the end of the arrays.
TEST_F(NiScreenElementsStreamTest, LoadedArraysHoldTheCapacitiesTheTableClaims) {
    for (std::uint32_t uiVersion : {NiStreamVersion(4, 2, 2, 0), NiStreamVersion(10, 0, 1, 0),
                                    NiStreamVersion(10, 1, 0, 0), V20}) {
        NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
        SingleObjectStream kStream(uiVersion);
        ASSERT_TRUE(kStream.Load(spData, OneQuadBytes(uiVersion, OneQuadTable()))) << uiVersion;
        EXPECT_EQ(spData->GetVertexCount(), 4);
        EXPECT_EQ(spData->GetNumPolygons(), 1);
        EXPECT_EQ(spData->GetMaxPQuantity(), 2);
        EXPECT_EQ(spData->GetMaxVQuantity(), 9);
        EXPECT_EQ(spData->GetMaxIQuantity(), 15);
        EXPECT_EQ(spData->GetColors()[2], NiColorRGBA(0, 0, 1, 1));
        NiPoint2 kCoord;
        ASSERT_TRUE(spData->GetTexture(0, 1, 0, kCoord));
        EXPECT_EQ(kCoord, NiPoint2(0, 1));

        // The next quad fits the claimed capacities: the arrays are not reallocated, so they
        // must already hold them.
        const NiPoint3* pkVertices = spData->GetVertices();
        const std::uint16_t* pusList = spData->GetTriList();
        ASSERT_EQ(spData->Insert(4), 1) << uiVersion;
        EXPECT_EQ(spData->GetVertices(), pkVertices);
        EXPECT_EQ(spData->GetTriList(), pusList);
        EXPECT_TRUE(spData->SetRectangle(1, 2, 2, 2, 2));
        EXPECT_TRUE(spData->SetColors(1, NiColorRGBA(1, 1, 1, 1)));
        EXPECT_TRUE(spData->SetTextureRect(1, 0, 0, 0, 1, 1));
        // Vertex 7 is the new quad's last corner: left 2 plus width 2 gives x = 4, with y still 2.
        // List entry 11 is the last of its six entries and names that same vertex.
        EXPECT_EQ(spData->GetVertices()[7], NiPoint3(4, 2, 0));
        EXPECT_EQ(spData->GetTriList()[11], 7);
    }
}

TEST_F(NiScreenElementsStreamTest, InsertTakesTheLowestHandleALoadedTableLeftFree) {
    // The file's quad answers to handle 1; handle 0 is free and the next quad takes it, then
    // the quads after it take the handles past the table.
    TableFields kTable = OneQuadTable();
    // Handle 1 now maps to record 0, so handles and record numbers no longer agree. Code that uses
    // one for the other, or takes the polygon count as the next handle, would hand out 1 a second
    // time.
    kTable.m_kIndexer = {NiScreenElementsData::INVALID_POLYGON, 0};
    NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
    SingleObjectStream kStream(V20);
    ASSERT_TRUE(kStream.Load(spData, OneQuadBytes(V20, kTable)));
    ASSERT_EQ(spData->Insert(4), 0);
    ASSERT_EQ(spData->Insert(4), 2);
    ASSERT_EQ(spData->Insert(4), 3);
    float afRect[4] = {};
    ASSERT_TRUE(spData->SetRectangle(0, 7, 7, 1, 1));
    ASSERT_TRUE(spData->GetRectangle(0, afRect[0], afRect[1], afRect[2], afRect[3]));
    EXPECT_EQ(afRect[0], 7.0f);
    // The quad from the file must still answer to its own handle after the table has grown.
    EXPECT_NE(spData->GetPolygon(1), nullptr);
}

TEST_F(NiScreenElementsStreamTest, PolygonRecordsAreReadFieldByField) {
    // A free record of four distinct u16 values, which handle 1 maps to (as after RemoveAll).
    TableFields kTable = OneQuadTable();
    // The record may be free, but it has to fit all the same: 4 + 3 = 7 vertices out of 9, and 6 +
    // 1 * 3 = 9 entries out of 15. Four different values make two swapped fields visible.
    kTable.m_kPolygons[1] = {3, 4, 1, 6};
    kTable.m_kIndexer[1] = 1;
    NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
    SingleObjectStream kStream(V20);
    ASSERT_TRUE(kStream.Load(spData, OneQuadBytes(V20, kTable)));
    const NiScreenElementsData::Polygon* pkPolygon = spData->GetPolygon(1);
    ASSERT_NE(pkPolygon, nullptr);
    EXPECT_EQ(pkPolygon->m_usNumVertices, 3);
    EXPECT_EQ(pkPolygon->m_usVOffset, 4);
    EXPECT_EQ(pkPolygon->m_usNumTriangles, 1);
    EXPECT_EQ(pkPolygon->m_usIOffset, 6);
    EXPECT_TRUE(spData->SetVertex(1, 2, NiPoint2(1, 1)));

    // Saving writes what was read.
    NiRefPtr<NiScreenElementsData> spOther = new NiScreenElementsData;
    SingleObjectStream kReload(V20);
    ASSERT_TRUE(kReload.Load(spOther, OneQuadBytes(V20, kTable)));
    SingleObjectStream kSave(V20);
    EXPECT_EQ(kSave.Save(spOther), BytesOf(OneQuadBytes(V20, kTable)));
}

// Each case breaks one rule of a table that otherwise loads. Records and handles are used later as
// offsets into the arrays, so the load is the place where they have to be checked against the
// capacities.
TEST_F(NiScreenElementsStreamTest, TablesThatDoNotFitTheirArraysAreRefused) {
    struct Case {
        const char* m_pcName;
        void (*m_pfnDamage)(TableFields&);
    };
    // Both damaged records are free ones, so the check has to cover the whole table and not just
    // the polygons in use. Vertices 6 + 4 = 10 pass the 9 slots, and entries 6 + 4 * 3 = 18 pass
    // the 15. Indexer entry 2 is one past a table of two records.
    const Case akCases[] = {
        {"more polygons in use than room", [](TableFields& k) { k.m_ausCounts[1] = 3; }},
        {"fewer vertex slots than vertices", [](TableFields& k) { k.m_ausCounts[2] = 3; }},
        {"fewer list slots than entries", [](TableFields& k) { k.m_ausCounts[4] = 5; }},
        {"record past the vertex slots",
         [](TableFields& k) {
             k.m_kPolygons[1] = {4, 6, 0, 0};
         }},
        {"record past the list slots",
         [](TableFields& k) {
             k.m_kPolygons[1] = {3, 4, 4, 6};
         }},
        {"indexer entry past the table", [](TableFields& k) { k.m_kIndexer[1] = 2; }},
    };
    for (const Case& kCase : akCases) {
        TableFields kTable = OneQuadTable();
        kCase.m_pfnDamage(kTable);
        NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
        SingleObjectStream kStream(V20);
        EXPECT_FALSE(kStream.Load(spData, OneQuadBytes(V20, kTable))) << kCase.m_pcName;
        // A refused table holds nothing an operation could reach.
        EXPECT_EQ(spData->GetMaxPQuantity(), 0) << kCase.m_pcName;
        EXPECT_EQ(spData->GetPolygon(0), nullptr) << kCase.m_pcName;
    }
}

TEST_F(NiScreenElementsStreamTest, ShortOrOddInputIsRefused) {
    const std::vector<std::uint8_t> kGood = BytesOf(OneQuadBytes(V20, OneQuadTable()));
    // Every cut inside the table's fields.
    const std::size_t uiTable = 2 + 2 * 10 + 12;
    for (std::size_t uiCut = 1; uiCut <= uiTable; uiCut++) {
        ByteBuilder kBytes;
        kBytes.Bytes(kGood.data(), kGood.size() - uiCut);
        NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
        SingleObjectStream kStream(V20);
        EXPECT_FALSE(kStream.Load(spData, kBytes)) << "cut " << uiCut;
    }

    // A polygon count the input cannot hold.
    ByteBuilder kHuge;
    AppendTriShapeData(kHuge, V20, OneQuadFields(), {0, 1, 2, 0, 2, 3});
    // Claims 65535 polygons, whose records alone would take 524280 bytes, and then supplies two
    // bytes. The load must fail on what is really there.
    kHuge.U16(0xFFFF).U16(0);
    NiRefPtr<NiScreenElementsData> spHuge = new NiScreenElementsData;
    SingleObjectStream kHugeStream(V20);
    EXPECT_FALSE(kHugeStream.Load(spHuge, kHuge));

    // Normals with binormals and tangents do not belong to screen elements.
    GeometryFields kFields = OneQuadFields();
    // With a method the file holds normals, binormals and tangents.
    kFields.m_kNormals.assign(12, NiPoint3(0, 0, -1));
    ByteBuilder kNormals;
    AppendTriShapeData(kNormals, V20, kFields, {0, 1, 2, 0, 2, 3});
    std::vector<std::uint8_t> kFlagged = BytesOf(kNormals);
    // The data flags sit after the positions: group id, count, keep and compress flags,
    // presence, four points.
    const std::size_t uiFlags = 4 + 2 + 2 + 1 + 4 * 12;
    // The sum above gives 57, so this sets the second byte of the flags, at 58. The bytes are
    // patched before the table is added, which leaves a well-formed table behind the unwanted
    // vectors, so the refusal is not caused by the table.
    kFlagged[uiFlags + 1] = 0x10;
    ByteBuilder kMethod;
    kMethod.Bytes(kFlagged.data(), kFlagged.size());
    AppendTable(kMethod, OneQuadTable());
    NiRefPtr<NiScreenElementsData> spMethod = new NiScreenElementsData;
    SingleObjectStream kMethodStream(V20);
    EXPECT_FALSE(kMethodStream.Load(spMethod, kMethod));
}

// The constructor raises a step below 1, but a loaded step of zero is kept and treated as one only
// while growing. The table here is cut down to exactly one quad, 4 vertices and 6 entries, so the
// next Insert is forced to use each of the three steps.
TEST_F(NiScreenElementsStreamTest, StepsOfZeroInAFileAreKeptAndGrowByOne) {
    TableFields kTable = OneQuadTable();
    kTable.m_ausCounts[0] = 0;
    kTable.m_ausCounts[3] = 0;
    kTable.m_ausCounts[5] = 0;
    kTable.m_ausCounts[2] = 4;
    kTable.m_ausCounts[4] = 6;
    kTable.m_kPolygons.resize(1);
    kTable.m_kIndexer.resize(1);
    NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
    SingleObjectStream kStream(V20);
    ASSERT_TRUE(kStream.Load(spData, OneQuadBytes(V20, kTable)));
    // Kept as stored, so that the data saves back to the same bytes.
    EXPECT_EQ(spData->GetPGrowBy(), 0);
    EXPECT_EQ(spData->GetVGrowBy(), 0);
    EXPECT_EQ(spData->GetIGrowBy(), 0);
    ASSERT_EQ(spData->Insert(4), 1);
    EXPECT_EQ(spData->GetMaxPQuantity(), 2);
    EXPECT_EQ(spData->GetMaxVQuantity(), 9);
    // With a stored step of 3 the same shortage would have given 6 + (2 + 1) * 3 = 15.
    EXPECT_EQ(spData->GetMaxIQuantity(), 13); // 6 over: 6 + (6 + 1) steps of 1
}

// Each case changes a single property of the table and still has to load, so the new values stay
// within the fit rules. Room for one more polygon needs a record and an indexer entry together, or
// the fields after them would be misread.
TEST_F(NiScreenElementsStreamTest, EveryTableFieldTakesPartInEquality) {
    struct Case {
        const char* m_pcName;
        void (*m_pfnChange)(TableFields&);
    };
    const Case akCases[] = {
        {"polygon step", [](TableFields& k) { k.m_ausCounts[0] = 2; }},
        {"polygons in use", [](TableFields& k) { k.m_ausCounts[1] = 2; }},
        {"vertex room", [](TableFields& k) { k.m_ausCounts[2] = 10; }},
        {"vertex step", [](TableFields& k) { k.m_ausCounts[3] = 2; }},
        {"list room", [](TableFields& k) { k.m_ausCounts[4] = 18; }},
        {"list step", [](TableFields& k) { k.m_ausCounts[5] = 6; }},
        {"a free record",
         [](TableFields& k) {
             k.m_kPolygons[1] = {3, 4, 1, 6};
         }},
        {"an indexer entry", [](TableFields& k) { k.m_kIndexer[1] = 1; }},
        {"polygon room",
         [](TableFields& k) {
             k.m_kPolygons.push_back({});
             k.m_kIndexer.push_back(NiScreenElementsData::INVALID_POLYGON);
         }},
    };
    NiRefPtr<NiScreenElementsData> spData = new NiScreenElementsData;
    SingleObjectStream kStream(V20);
    ASSERT_TRUE(kStream.Load(spData, OneQuadBytes(V20, OneQuadTable())));
    for (const Case& kCase : akCases) {
        TableFields kTable = OneQuadTable();
        kCase.m_pfnChange(kTable);
        NiRefPtr<NiScreenElementsData> spOther = new NiScreenElementsData;
        SingleObjectStream kOtherStream(V20);
        ASSERT_TRUE(kOtherStream.Load(spOther, OneQuadBytes(V20, kTable))) << kCase.m_pcName;
        // Both directions are needed to show that neither side ignores the difference.
        EXPECT_FALSE(spData->IsEqual(spOther)) << kCase.m_pcName;
        EXPECT_FALSE(spOther->IsEqual(spData)) << kCase.m_pcName;
    }
    NiRefPtr<NiScreenElementsData> spSame = new NiScreenElementsData;
    SingleObjectStream kSameStream(V20);
    ASSERT_TRUE(kSameStream.Load(spSame, OneQuadBytes(V20, OneQuadTable())));
    EXPECT_TRUE(spData->IsEqual(spSame));
    // Not stored, not compared.
    spSame->SetVertex(0, 0, NiPoint2(0, 0));
    EXPECT_TRUE(spSame->BoundNeedsUpdate());
    EXPECT_TRUE(spData->IsEqual(spSame));
}

// The order and the wording of the nine lines are fixed. Handle 0 maps to the first record, so
// GetPolygon(0) gives the address printed for the whole record array; the indexer's address cannot
// be had that way, so only the start of its line is compared.
TEST_F(NiScreenElementsStreamTest, DebugLinesFollowTheTriangleData) {
    NiRefPtr<NiScreenElementsData> spData = MakeTwoQuads();
    std::vector<std::string> kLines = DebugLinesAfter(spData, "NiScreenElementsData");
    ASSERT_EQ(kLines.size(), 9u);
    EXPECT_EQ(kLines[0], "m_akPolygon = " + PointerText(spData->GetPolygon(0)));
    EXPECT_EQ(kLines[1].rfind("m_ausPIndexer = ", 0), 0u) << kLines[1];
    EXPECT_EQ(
        std::vector<std::string>(kLines.begin() + 2, kLines.end()),
        (std::vector<std::string>{"m_usMaxPQuantity = 2", "m_usPGrowBy = 1", "m_usPQuantity = 2",
                                  "m_usMaxVQuantity = 9", "m_usVGrowBy = 1",
                                  "m_usMaxIQuantity = 15", "m_usIGrowBy = 3"}));
    // The triangle data's lines come first.
    EXPECT_FALSE(DebugLinesAfter(spData, "NiTriShapeData").empty());
}

// A clone points to the same data object, so a change made through one element shows in the other.
TEST_F(NiScreenElementsStreamTest, ElementsCloneSharingTheirDataAndDrawOnlyInAFrame) {
    NiRefPtr<NiScreenElements> spElements = new NiScreenElements(MakeTwoQuads());
    NiRefPtr<NiScreenElements> spClone = NiDynamicCast<NiScreenElements>(spElements->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_EQ(spClone->GetModelData(), spElements->GetModelData());
    const std::vector<std::string> kLines = DebugLines(spClone);
    ASSERT_FALSE(kLines.empty());
    EXPECT_EQ(kLines.back(), "--- NiScreenElements ---");
    EXPECT_FALSE(DebugLinesAfter(spClone, "NiTriShape").empty());

    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    // Five calls are made: before the frame, inside it without a target group, with the group in
    // use, after the group has ended, and with no renderer. Only the third may reach RenderShape,
    // so the recorded list holds the object exactly once.
    spElements->Draw(&kRenderer);
    ASSERT_TRUE(kRenderer.BeginFrame());
    spElements->Draw(&kRenderer);
    ASSERT_TRUE(kRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spElements->Draw(&kRenderer);
    ASSERT_TRUE(kRenderer.EndUsingRenderTargetGroup());
    spElements->Draw(&kRenderer);
    spElements->Draw(nullptr);
    EXPECT_EQ(kRenderer.CallsOf("RenderShape"), std::vector<const void*>{spElements});
}

// Objects made by name start with no arrays and zero capacities, unlike the constructor with
// sizes, which gives room for at least one of each. Loading fills them afterwards, and until then
// even handle 0 must give null.
TEST_F(NiScreenElementsStreamTest, TheLoaderMakesEmptyObjects) {
    NiRefPtr<NiObject> spElements = NiLoaderRegistry::CreateObjectByName("NiScreenElements");
    ASSERT_TRUE(NiIsExactKindOf(NiScreenElements::GetStaticTypeRecord(),
                                static_cast<NiObject*>(spElements)));
    NiRefPtr<NiObject> spObject = NiLoaderRegistry::CreateObjectByName("NiScreenElementsData");
    NiScreenElementsData* pkData = NiDynamicCast<NiScreenElementsData>(spObject);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetMaxPQuantity(), 0);
    EXPECT_EQ(pkData->GetMaxVQuantity(), 0);
    EXPECT_EQ(pkData->GetVertices(), nullptr);
    EXPECT_EQ(pkData->GetPolygon(0), nullptr);
}

} // namespace
