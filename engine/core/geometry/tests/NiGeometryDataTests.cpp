/*
 * Exercises the vertex arrays shared by model data: construction, flag words, replacing arrays,
 * normals, texture sets, vertex comparison and sorting, size, debug lines and the purge on
 * destruction. NiTriShapeData stands in as the concrete class, and MakeShapeData hands it new
 * arrays that it then owns, an empty vector becoming a null array. SquareArrays supplies four
 * vertices with two texture sets, from which most expected numbers follow. The last two tests
 * check free functions that transform points and expand shorts, and they run without the library
 * fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiPointTransforms.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/scene/tests/SceneTestClasses.h"

namespace {

class NiGeometryDataTest : public GeometryTest {};

TEST_F(NiGeometryDataTest, ConstructionTakesFlagsBoundAndANewID) {
    MeshArrays kMesh = SquareArrays();
    // The method occupies the top bits of the data flags and the texture set count the lowest
    // ones, which gives 0x1000 + 2 = 0x1002 below.
    kMesh.m_usMethod = 0x1000;
    // With a method set the data counts three vectors per vertex, 4 × 3 = 12. The array has to be
    // that long, because the data takes the count from the method and not from the array.
    kMesh.m_kNormals.resize(12, NiPoint3(0, 0, 1));
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 1, 2});
    NiRefPtr<NiTriShapeData> spNext = MakeShapeData(SquareArrays(), {0, 1, 2});

    EXPECT_EQ(spData->GetVertexCount(), 4);
    EXPECT_EQ(spData->GetTextureSets(), 2);
    EXPECT_EQ(spData->GetNormalBinormalTangentMethod(), 0x1000);
    EXPECT_EQ(spData->GetDataFlags(), 0x1002);
    EXPECT_EQ(spData->GetNormalCount(), 12u);
    EXPECT_EQ(spData->GetConsistency(), NiGeometryData::MUTABLE);
    EXPECT_EQ(spData->GetDirtyFlags(), 0);
    // The bound is centred on the box of the points and reaches the farthest corner.
    EXPECT_EQ(spData->GetBound().GetCenter(), NiPoint3(0.5f, 0.5f, 0.0f));
    // From the centre (0.5, 0.5) to a corner is the root of 0.25 + 0.25.
    EXPECT_FLOAT_EQ(spData->GetBound().GetRadius(), std::sqrt(0.5f));
    // IDs are handed out in sequence, so no other data may be created between the two. The cast
    // keeps the sum in 16 bits: after 65535 the expected ID is 0, not 65536.
    EXPECT_EQ(static_cast<std::uint16_t>(spData->GetID() + 1), spNext->GetID());

    NiRefPtr<NiTriShapeData> spEmpty = new NiTriShapeData;
    EXPECT_EQ(spEmpty->GetVertexCount(), 0);
    EXPECT_EQ(spEmpty->GetVertices(), nullptr);
    EXPECT_EQ(spEmpty->GetBound(), NiBound());
}

TEST_F(NiGeometryDataTest, FlagAccessorsKeepTheirHalvesApart) {
    NiRefPtr<NiTriShapeData> spData = new NiTriShapeData;
    // The vertex and colour bits together make the 0x005 expected below.
    spData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    spData->SetConsistency(NiGeometryData::STATIC);
    EXPECT_EQ(spData->GetDirtyFlags(), 0x005);
    // The dirty bits fill the low twelve bits and the consistency lies above them, static being
    // 0x4000.
    EXPECT_EQ(spData->GetDirtyFlagsWord(), 0x4005);
    spData->SetConsistency(NiGeometryData::VOLATILE);
    // The new consistency replaces the old one, 0x4000 by 0x8000, and is not added to it.
    EXPECT_EQ(spData->GetDirtyFlagsWord(), 0x8005);
    spData->SetDirtyFlags(0xFFFF);
    // Of 0xFFFF only the low twelve bits are taken, so the volatile setting at the top survives.
    EXPECT_EQ(spData->GetDirtyFlagsWord(), 0x8FFF);
    spData->ClearRevisionID();
    // Clearing the revision wipes the dirty bits and leaves the consistency.
    EXPECT_EQ(spData->GetDirtyFlagsWord(), 0x8000);
    EXPECT_EQ(spData->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST_F(NiGeometryDataTest, ReplaceSwapsArraysAndKeepsTheMiddleFlagBits) {
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {0, 1, 2});
    // These bits lie between the set count and the method, so the flags are now 0x0A42.
    spData->SetDataFlags(static_cast<std::uint16_t>(spData->GetDataFlags() | 0x0A40));
    spData->MarkAsChanged(NiGeometryData::TEXTURE_MASK);
    // Kept so that the same array can be passed back. Replace has to recognise it and must not
    // free it.
    NiPoint3* pkNormals = spData->GetNormals();

    // Positions and colours change; the normals stay the same array; no coordinates.
    NiPoint3* pkVertices = NewArray<NiPoint3>({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    NiColorRGBA* pkColors = NewArray<NiColorRGBA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    // The four old normals are enough for three vertices. The old positions, colours and
    // coordinates belong to the data, so the test does not free them.
    spData->Replace(3, pkVertices, pkNormals, pkColors, nullptr, 0, 0);

    EXPECT_EQ(spData->GetVertexCount(), 3);
    EXPECT_EQ(spData->GetVertices(), pkVertices);
    EXPECT_EQ(spData->GetNormals(), pkNormals);
    EXPECT_EQ(spData->GetColors(), pkColors);
    EXPECT_EQ(spData->GetTextures(), nullptr);
    // The set count of 2 is gone, while the bits in between stay: 0x0A42 becomes 0x0A40.
    EXPECT_EQ(spData->GetDataFlags(), 0x0A40);
    EXPECT_EQ(spData->GetBound().GetCenter(), NiPoint3(2, 2, 0));
    // Dirty bits are the caller's to set.
    EXPECT_EQ(spData->GetDirtyFlags(), NiGeometryData::TEXTURE_MASK);
}

TEST_F(NiGeometryDataTest, CreateNormalsSizesByMethodAndClearsOnRequest) {
    struct Case {
        std::uint16_t m_usMethod;
        std::uint32_t m_uiExpected;
    };
    // Without a method there is one normal per vertex, 4 in all; both nonzero methods need 3 × 4 =
    // 12.
    for (const Case& kCase : {Case{0, 4}, Case{0x1000, 12}, Case{0xF000, 12}}) {
        MeshArrays kMesh = SquareArrays();
        kMesh.m_kNormals.clear();
        kMesh.m_usMethod = kCase.m_usMethod;
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {});
        spData->CreateNormals(false);
        ASSERT_NE(spData->GetNormals(), nullptr);
        EXPECT_EQ(spData->GetNormalCount(), kCase.m_uiExpected);
        for (std::uint32_t ui = 0; ui < kCase.m_uiExpected; ui++) {
            // A recognisable nonzero value shows later whether the contents were kept or cleared.
            spData->GetNormals()[ui] = NiPoint3(1, 2, 3);
        }
        NiPoint3* pkBefore = spData->GetNormals();
        // An existing array is left as it is when no clearing is asked for; the last element is
        // checked because a wrong count would show there.
        spData->CreateNormals(false);
        EXPECT_EQ(spData->GetNormals(), pkBefore);
        EXPECT_EQ(spData->GetNormals()[kCase.m_uiExpected - 1], NiPoint3(1, 2, 3));
        // Clearing works in place: the array keeps its address, and every vector the method calls
        // for becomes zero.
        spData->CreateNormals(true);
        EXPECT_EQ(spData->GetNormals(), pkBefore);
        for (std::uint32_t ui = 0; ui < kCase.m_uiExpected; ui++) {
            EXPECT_EQ(spData->GetNormals()[ui], NiPoint3::ZERO);
        }
    }
}

TEST_F(NiGeometryDataTest, TextureSetsLieOneAfterAnother) {
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {});
    EXPECT_EQ(spData->GetTextureSet(0), spData->GetTextures());
    // Set 1 starts one vertex count, here 4, after set 0.
    EXPECT_EQ(spData->GetTextureSet(1), spData->GetTextures() + 4);
    EXPECT_EQ(spData->GetTextureSet(1)[1], NiPoint2(2, 0));
    // Two sets have indices 0 and 1; an index equal to the count gives null.
    EXPECT_EQ(spData->GetTextureSet(2), nullptr);

    MeshArrays kMesh = SquareArrays();
    kMesh.m_kTextures.clear();
    NiRefPtr<NiTriShapeData> spBare = MakeShapeData(kMesh, {});
    // The set count passed in is still 2, but without an array even set 0 is null.
    EXPECT_EQ(spBare->GetTextureSet(0), nullptr);
}

TEST_F(NiGeometryDataTest, CompareVerticesGoesAttributeByAttributeAsTheMaskSays) {
    MeshArrays kMesh;
    kMesh.m_kVertices = {{1, 2, 3}, {1, 2, 3}, {1, 2, 4}, {0, 9, 9}};
    kMesh.m_kNormals = {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
    kMesh.m_kColors = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    // The first four entries are set 0 and the last four set 1, so the fifth entry is vertex 0 in
    // set 1.
    kMesh.m_kTextures = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}};
    kMesh.m_ucTextureSets = 2;
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {});

    struct Case {
        std::uint16_t m_usI;
        std::uint16_t m_usJ;
        std::uint32_t m_uiMask;
        int m_iExpected;
    };
    // The first differing component decides: vertex 3 sorts before vertex 0 because x is 0 against
    // 1, although its y and z are larger. Equal positions pass the decision on to the normals, and
    // colours 0 and 2 differ only in alpha. An empty mask compares nothing and gives 0, and so
    // does vertex 4, which is past the end.
    const Case akCases[] = {
        {0, 1, NiGeometryData::VERTEX_MASK, 0},
        {0, 2, NiGeometryData::VERTEX_MASK, -1},
        {2, 0, NiGeometryData::VERTEX_MASK, 1},
        {3, 0, NiGeometryData::VERTEX_MASK, -1},
        // Normals (0,0,1) against (0,1,0): y decides.
        {0, 1, NiGeometryData::NORMAL_MASK, -1},
        {0, 1, NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK, -1},
        {0, 2, NiGeometryData::COLOR_MASK, 1},
        // Set 1 differs for vertex 0 only.
        {0, 1, NiGeometryData::TEXTURE_MASK, 1},
        {0, 0, 0xF, 0},
        {0, 1, 0, 0},
        {0, 4, NiGeometryData::VERTEX_MASK, 0},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(spData->CompareVertices(kCase.m_usI, kCase.m_usJ, kCase.m_uiMask),
                  kCase.m_iExpected)
            << kCase.m_usI << " vs " << kCase.m_usJ << " mask " << kCase.m_uiMask;
    }
}

TEST_F(NiGeometryDataTest, SortVerticesOrdersAndInvertsLargeMeshes) {
    for (std::uint32_t uiCount : {1u, 2u, 3u, 17u, 20000u}) {
        MeshArrays kMesh;
        // Seeding with the count gives each size the same mesh on every run.
        std::mt19937 kRandom(uiCount);
        // Coordinates from 0 to 7 on two axes allow only 64 positions, so 20000 vertices contain
        // many duplicates. The order among equal ones is left open.
        std::uniform_int_distribution<int> kCoordinate(0, 7);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            kMesh.m_kVertices.emplace_back(static_cast<float>(kCoordinate(kRandom)),
                                           static_cast<float>(kCoordinate(kRandom)), 0.0f);
        }
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {});
        std::unique_ptr<std::uint16_t[]> spOrder;
        std::unique_ptr<std::uint16_t[]> spInverse;
        ASSERT_EQ(spData->SortVertices(spOrder, spInverse, NiGeometryData::VERTEX_MASK), uiCount);
        std::vector<bool> kSeen(uiCount, false);
        for (std::uint32_t ui = 0; ui < uiCount; ui++) {
            // An index out of range ends the test here, before it is used on the arrays below.
            ASSERT_LT(spOrder[ui], uiCount);
            EXPECT_FALSE(kSeen[spOrder[ui]]);
            kSeen[spOrder[ui]] = true;
            // The two arrays undo each other: if place 0 holds vertex 5, the inverse at 5 is 0.
            EXPECT_EQ(spInverse[spOrder[ui]], ui);
            if (ui > 0) {
                EXPECT_LE(spData->CompareVertices(spOrder[ui - 1], spOrder[ui],
                                                  NiGeometryData::VERTEX_MASK),
                          0);
            }
        }
    }
    NiRefPtr<NiTriShapeData> spEmpty = new NiTriShapeData;
    std::unique_ptr<std::uint16_t[]> spOrder;
    std::unique_ptr<std::uint16_t[]> spInverse;
    // Without vertices the result is 0 and no order array is made.
    EXPECT_EQ(spEmpty->SortVertices(spOrder, spInverse, 0xF), 0);
    EXPECT_EQ(spOrder, nullptr);
}

TEST_F(NiGeometryDataTest, SortVerticesOfIdenticalVerticesKeepsDepthSmall) {
    // Every vertex equal: each partition splits the range in the middle.
    MeshArrays kMesh;
    // 65535 is the largest count a 16-bit vertex count can hold.
    kMesh.m_kVertices.assign(65535, NiPoint3(1, 1, 1));
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {});
    std::unique_ptr<std::uint16_t[]> spOrder;
    std::unique_ptr<std::uint16_t[]> spInverse;
    EXPECT_EQ(spData->SortVertices(spOrder, spInverse, NiGeometryData::VERTEX_MASK), 65535);
    // Checks the last place, where an index that overflowed 16 bits would show.
    EXPECT_EQ(spInverse[spOrder[65534]], 65534);
}

TEST_F(NiGeometryDataTest, DataSizeCountsThePresentArrays) {
    struct Case {
        bool m_bNormals;
        bool m_bColors;
        bool m_bTextures;
        std::uint16_t m_usMethod;
        std::uint32_t m_uiExpected;
    };
    // A point takes 12 bytes, a colour 16 and a texture coordinate 8. Method 0x2000 triples the
    // normals, so that row gives 48 + 144 = 192, and the last row gives 48 + 48 + 64 + 64 = 224.
    // The triangle list is not counted, although each mesh has one.
    const Case akCases[] = {
        {false, false, false, 0, 4 * 12},
        {true, false, false, 0, 4 * 12 + 4 * 12},
        {true, false, false, 0x2000, 4 * 12 + 12 * 12},
        {false, true, false, 0, 4 * 12 + 4 * 16},
        {false, false, true, 0, 4 * 12 + 2 * 4 * 8},
        {true, true, true, 0, 4 * 12 + 4 * 12 + 4 * 16 + 2 * 4 * 8},
    };
    for (const Case& kCase : akCases) {
        MeshArrays kMesh = SquareArrays();
        kMesh.m_usMethod = kCase.m_usMethod;
        if (!kCase.m_bNormals) {
            kMesh.m_kNormals.clear();
        } else if (kCase.m_usMethod) {
            // The method makes the data expect twelve vectors, so the array grows to match.
            kMesh.m_kNormals.resize(12);
        }
        if (!kCase.m_bColors) {
            kMesh.m_kColors.clear();
        }
        if (!kCase.m_bTextures) {
            // The set count stays 2, so the size has to go by whether the array is there.
            kMesh.m_kTextures.clear();
        }
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 1, 2});
        EXPECT_EQ(spData->GetDataSize(), kCase.m_uiExpected);
    }
}

TEST_F(NiGeometryDataTest, DebugStringsNameEveryField) {
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {0, 1, 2});
    spData->SetKeepFlags(0x33);
    spData->SetCompressFlags(7);
    spData->SetConsistency(NiGeometryData::STATIC);
    const std::vector<std::string> kLines = DebugLinesAfter(spData, "NiGeometryData");
    // The values follow from the setters above: static consistency with no dirty bits is 0x4000 =
    // 16384, and 0x33 is 51. The bound's text is an array the caller frees, hence the temporary
    // owner, which lives until the string has been copied.
    const std::vector<std::string> kExpected = {
        "m_usVertices = 4",
        "m_pkVertex = " + PointerText(spData->GetVertices()),
        "m_pkNormal = " + PointerText(spData->GetNormals()),
        "NormalBinormalTangent = 0",
        std::unique_ptr<char[]>(spData->GetBound().DebugString("m_kBound")).get(),
        "m_pkColor = " + PointerText(spData->GetColors()),
        "Num Texture Sets = 2",
        "m_pkTexture = " + PointerText(spData->GetTextures()),
        "m_usDirtyFlags = 16384",
        "m_ucKeepFlags = 51",
        "m_ucCompressFlags = 7",
        "m_spAdditionalGeomData = 0",
        "--- NiTriBasedGeomData ---",
        "m_usTriangles = 1",
        "--- NiTriShapeData ---",
        "m_uiTriListLength = 3",
        "m_pusTriList = " + PointerText(spData->GetTriList()),
    };
    EXPECT_EQ(kLines, kExpected);

    // With additional data its own lines stand in place of the zero.
    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spData->SetAdditionalGeometryData(spExtra);
    const std::vector<std::string> kWithExtra = DebugLinesAfter(spData, "NiGeometryData");
    ASSERT_GT(kWithExtra.size(), 12u);
    // Index 11 is where the line with the zero stood, after eleven lines for the other fields.
    EXPECT_EQ(kWithExtra[11], "--- NiAdditionalGeometryData ---");
}

TEST_F(NiGeometryDataTest, DestructionTellsTheRendererFirst) {
    // The renderer has to exist before the data is destroyed in order to receive the call.
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    const void* pvData = nullptr;
    {
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {0, 1, 2});
        // Only the address is kept, so the data still dies at the end of the block; afterwards the
        // pointer is compared but never followed.
        pvData = spData;
    }
    // Exactly one purge is expected, with the address of the destroyed data.
    EXPECT_EQ(kRenderer.CallsOf("PurgeGeometryData"), std::vector<const void*>{pvData});
}

TEST(NiPointTransforms, EveryProcessorClassGivesTheSameResults) {
    NiMatrix3 kRotate;
    // The axis (1, 2, 3) has length √14, so it is scaled to unit length for the rotation.
    kRotate.MakeRotation(0.7f, NiPoint3(1, 2, 3) * (1.0f / std::sqrt(14.0f)));
    const NiTransform kTransform(kRotate, NiPoint3(1, -2, 3), 2.5f);
    const NiPoint3 akIn[] = {{1, 0, 0}, {0, 1, 0}, {3, -4, 5}, {0.25f, 0.5f, -8}};
    // The selection below applies to the whole process, so this machine's own class is remembered
    // for the end.
    const std::uint32_t uiOwnClass = NiGetProcessorClass();
    EXPECT_LE(uiOwnClass, 6u);

    for (std::uint32_t uiClass = 0; uiClass <= 6; uiClass++) {
        NiSelectPointTransforms(uiClass);
        NiPoint3 akPoints[4];
        NiPoint3 akVectors[4];
        TransformPoints(4, akIn, akPoints, kTransform);
        TransformVectors(4, akIn, akVectors, kRotate);
        for (std::uint32_t ui = 0; ui < 4; ui++) {
            // Every class has to equal the one-point calculation under ==, with no tolerance
            // allowed.
            EXPECT_EQ(akPoints[ui], kTransform.TimesPoint(akIn[ui])) << "class " << uiClass;
            EXPECT_EQ(akVectors[ui], kRotate.TimesPoint(akIn[ui])) << "class " << uiClass;
        }
    }
    // Puts the machine's own choice back, so that later tests do not run with class 6.
    NiSelectPointTransforms(uiOwnClass);
}

TEST(NiPointTransforms, DequantizeShortsScalesAndOffsets) {
    // Each value becomes 1 + 2 × s / 32767, so 0 gives 1, and the two ends give 3 and -1.
    const std::int16_t asIn[] = {0, 32767, -32767, 16384};
    float afOut[4] = {};
    DequantizeShorts(asIn, 4, 2.0f, 1.0f, afOut);
    EXPECT_FLOAT_EQ(afOut[0], 1.0f);
    EXPECT_NEAR(afOut[1], 3.0f, 1e-5f);
    EXPECT_NEAR(afOut[2], -1.0f, 1e-5f);
    // 16384 is slightly more than half of 32767, so the result is about 2.00003. Dividing by 32768
    // would give exactly 2, which the tolerance of 0.00001 rejects.
    EXPECT_NEAR(afOut[3], 1.0f + 2.0f * 16384.0f / 32767.0f, 1e-5f);
}

} // namespace
