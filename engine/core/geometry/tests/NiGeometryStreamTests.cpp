#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry/NiAdditionalGeometryData.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriShapeDynamicData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiBlockGroup.h"
#include "engine/core/scene/tests/SceneTestClasses.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"

namespace {

class NiGeometryStreamTest : public GeometryTest {};

// The model-data fields of a file of version 20.0.0.4.
struct DataFields {
    // Zero means the data belongs to no block group. A nonzero value names a group of the stream:
    // 1 is the first one added, and a number the stream has no group for fails the load.
    std::uint32_t m_uiGroup = 0;
    // Written as it stands, not taken from the size of m_kVertices, so a test can claim more
    // vertices than it supplies. A test that empties the positions has to set this to 0 itself.
    std::uint16_t m_usVertices = 3;
    std::vector<NiPoint3> m_kVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Bits 0-5 hold the number of texture sets, which alone tells the loader how many coordinates
    // to expect. With 3 vertices and one set, m_kTextures would need 3 entries.
    std::uint16_t m_usDataFlags = 0;
    std::vector<NiPoint3> m_kNormals;
    std::vector<NiColorRGBA> m_kColors;
    std::vector<NiPoint2> m_kTextures;
    std::uint16_t m_usDirty = 0;
    float m_fRadius = 1.0f;

    // Appends the fields in the exact order the loader reads them. Nothing is padded or checked,
    // so the caller keeps counts and arrays consistent, or breaks them on purpose.
    void Write(ByteBuilder& kBytes) const {
        kBytes.U32(m_uiGroup).U16(m_usVertices).U8(0).U8(0);
        // An empty array is written as presence byte 0 with no elements after it. The normals and
        // the colours follow the same pattern.
        kBytes.U8(m_kVertices.empty() ? 0 : 1);
        for (const NiPoint3& kPoint : m_kVertices) {
            kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
        }
        kBytes.U16(m_usDataFlags);
        kBytes.U8(m_kNormals.empty() ? 0 : 1);
        for (const NiPoint3& kPoint : m_kNormals) {
            kBytes.Float(kPoint.x).Float(kPoint.y).Float(kPoint.z);
        }
        // The bounding sphere: a centre at the origin, then the radius. It sits between the
        // normals and the colours.
        kBytes.Float(0).Float(0).Float(0).Float(m_fRadius);
        kBytes.U8(m_kColors.empty() ? 0 : 1);
        for (const NiColorRGBA& kColor : m_kColors) {
            kBytes.Float(kColor.r).Float(kColor.g).Float(kColor.b).Float(kColor.a);
        }
        // Texture coordinates have no presence byte of their own; the set count in the data flags,
        // already written above, stands in for one.
        for (const NiPoint2& kPoint : m_kTextures) {
            kBytes.Float(kPoint.x).Float(kPoint.y);
        }
        // The link to the additional geometry data closes the model data. These bytes are loaded
        // as a single object, so the link is null.
        kBytes.U16(m_usDirty).U32(NULL_LINK);
    }
};

// The triangle-list fields after the model data (version 20.0.0.4).
ByteBuilder ShapeBytes(const DataFields& kData, std::uint16_t usTriangles,
                       const std::vector<std::uint16_t>& kList,
                       const std::vector<std::vector<std::uint16_t>>& kGroups = {},
                       std::uint32_t uiListLength = 0xFFFFFFFF) {
    ByteBuilder kBytes;
    kData.Write(kBytes);
    kBytes.U16(usTriangles);
    // The default 0xFFFFFFFF stands for "use the real size of the list". Another value is written
    // unchanged, which lets a test claim 100000 indices while supplying three.
    kBytes.U32(uiListLength != 0xFFFFFFFF ? uiListLength
                                          : static_cast<std::uint32_t>(kList.size()));
    // The has-list byte is 1 even for an empty list; the length before it then says that no
    // indices follow.
    kBytes.U8(1);
    for (std::uint16_t usIndex : kList) {
        kBytes.U16(usIndex);
    }
    // Shared-normal groups: the number of groups, then for each one its length and its vertex
    // indices. Groups {{1}, {0}, {}} become the words 3, 1, 1, 1, 0, 0.
    kBytes.U16(static_cast<std::uint16_t>(kGroups.size()));
    for (const std::vector<std::uint16_t>& kGroup : kGroups) {
        kBytes.U16(static_cast<std::uint16_t>(kGroup.size()));
        for (std::uint16_t usIndex : kGroup) {
            kBytes.U16(usIndex);
        }
    }
    return kBytes;
}

// The strip fields after the model data (version 20.0.0.4).
ByteBuilder StripBytes(const DataFields& kData, std::uint16_t usTriangles,
                       const std::vector<std::uint16_t>& kLengths,
                       const std::vector<std::uint16_t>& kLists) {
    ByteBuilder kBytes;
    kData.Write(kBytes);
    kBytes.U16(usTriangles).U16(static_cast<std::uint16_t>(kLengths.size()));
    // With no strips the data ends at the strip count: no lengths, no has-lists byte and no lists.
    // Writing the byte anyway would leave one the loader does not expect.
    if (kLengths.empty()) {
        return kBytes;
    }
    for (std::uint16_t usLength : kLengths) {
        kBytes.U16(usLength);
    }
    kBytes.U8(1);
    // The indices of all strips run on as one array; the lengths written before tell where each
    // strip ends.
    for (std::uint16_t usIndex : kLists) {
        kBytes.U16(usIndex);
    }
    return kBytes;
}

// A shape with every array, flags of its own, shared normals and additional data.
NiRefPtr<NiTriShape> FullShape() {
    NiRefPtr<NiTriShapeData> spData = MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3});
    // The two flag bytes lie next to each other in the stream, so they get different nonzero
    // values and a swap between them would show.
    spData->SetKeepFlags(0x33);
    spData->SetCompressFlags(0x05);
    spData->SetConsistency(NiGeometryData::STATIC);
    // Sets all the dirty bits on top of the consistency value, so that a test can see whether
    // saving drops them.
    spData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    const std::uint16_t ausShared[] = {2, 3};
    // Only group 1 has members. The other three stay empty, which covers groups of length zero in
    // the saved form.
    std::vector<NiTriShapeData::SharedNormalArray> kGroups(4);
    kGroups[1] = {2, const_cast<std::uint16_t*>(ausShared)};
    spData->SetSharedNormals(4, kGroups.data());

    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(4);
    spExtra->SetDataStreamCount(1);
    spExtra->SetDataBlockCount(1);
    const std::uint8_t aucBlock[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    spExtra->SetDataBlock(0, 16, aucBlock);
    // One float for each of the 4 vertices, 4 bytes apart, starting at offset 0 of block 0: 4 x 4
    // = 16 bytes, exactly the size of the block set above.
    spExtra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT1, 4, 16, 4, 0, 0, true,
                           NiAdditionalGeometryData::DataStream::AGD_VOLATILE);
    spData->SetAdditionalGeometryData(spExtra);

    NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
    spShape->SetName("square");
    return spShape;
}

TEST_F(NiGeometryStreamTest, EveryClassRoundTrips) {
    struct Case {
        const char* m_pcName;
        std::function<NiRefPtr<NiObject>()> m_fnMake;
    };
    const Case akCases[] = {
        {"full shape", [] { return NiRefPtr<NiObject>(FullShape()); }},
        {"shape with binormals and tangents",
         [] {
             MeshArrays kMesh = SquareArrays();
             kMesh.m_usMethod = 0x1000;
             // The method 0x1000 keeps three vectors per vertex in the normal array, so the 4
             // vertices of the square need 4 x 3 = 12 entries. Resizing fills the added ones with
             // (0, 1, 0).
             kMesh.m_kNormals.resize(12, NiPoint3(0, 1, 0));
             return NiRefPtr<NiObject>(new NiTriShape(MakeShapeData(kMesh, {0, 1, 2})));
         }},
        {"bare shape",
         [] {
             MeshArrays kMesh;
             kMesh.m_kVertices = {{1, 2, 3}};
             return NiRefPtr<NiObject>(new NiTriShape(MakeShapeData(kMesh, {})));
         }},
        {"shape without data", [] { return NiRefPtr<NiObject>(new NiTriShape); }},
        {"strips",
         [] {
             // Strips of 4 and 3 indices split the seven-entry list into 0, 1, 3, 2 and 1, 2, 3,
             // giving 2 + 1 = 3 triangles.
             return NiRefPtr<NiObject>(
                 new NiTriStrips(MakeStripsData(SquareArrays(), {4, 3}, {0, 1, 3, 2, 1, 2, 3})));
         }},
        {"strips without strips",
         [] { return NiRefPtr<NiObject>(new NiTriStrips(new NiTriStripsData)); }},
        {"dynamic shape",
         [] {
             MeshArrays kMesh = SquareArrays();
             // The last two arguments are the active vertex and triangle counts, 3 of 4 and 1 of
             // 2. They are below the full counts, so they can't be mistaken for them after
             // loading.
             return NiRefPtr<NiObject>(new NiTriShape(new NiTriShapeDynamicData(
                 4, NewArray(kMesh.m_kVertices), NewArray(kMesh.m_kNormals), nullptr, nullptr, 0, 0,
                 2, NewArray<std::uint16_t>({0, 1, 2, 0, 2, 3}), 3, 1)));
         }},
        {"additional data alone",
         [] {
             NiRefPtr<NiTriShape> spShape = FullShape();
             return NiRefPtr<NiObject>(spShape->GetModelData()->GetAdditionalGeometryData());
         }},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiObject> spObject = kCase.m_fnMake();
        NiRefPtr<NiObject> spLoaded = RoundTrip(spObject);
        ASSERT_NE(spLoaded, nullptr) << kCase.m_pcName;
        // Loading has to give a new object; were it the same one, the comparisons below would
        // prove nothing.
        EXPECT_NE(spLoaded, spObject);
        // Compared from both sides, so a field that only one object has can't slip through a
        // one-sided check.
        EXPECT_TRUE(spLoaded->IsEqual(spObject)) << kCase.m_pcName;
        EXPECT_TRUE(spObject->IsEqual(spLoaded)) << kCase.m_pcName;
    }
}

TEST_F(NiGeometryStreamTest, SavingKeepsTheConsistencyButNotTheDirtyBits) {
    NiRefPtr<NiTriShape> spShape = FullShape();
    NiRefPtr<NiTriShape> spLoaded = NiDynamicCast<NiTriShape>(RoundTrip(spShape));
    ASSERT_NE(spLoaded, nullptr);
    NiTriShapeData* pkData = NiDynamicCast<NiTriShapeData>(spLoaded->GetModelData());
    ASSERT_NE(pkData, nullptr);
    // The whole word is compared, so this fails if even one of the bits set by MarkAsChanged was
    // saved.
    EXPECT_EQ(pkData->GetDirtyFlagsWord(), NiGeometryData::STATIC);
    EXPECT_EQ(pkData->GetKeepFlags(), 0x33);
    EXPECT_EQ(pkData->GetCompressFlags(), 0x05);
    // The shared-normal groups come back too, though they are not compared.
    ASSERT_EQ(pkData->GetSharedNormalCount(), 4);
    EXPECT_EQ(pkData->GetSharedNormals()[1].m_usNumSharedNormals, 2);
    EXPECT_EQ(pkData->GetSharedNormals()[1].m_pusSharedNormalIndexArray[1], 3);
    // An empty group comes back with a null index array, so code that walks the groups must go by
    // the count and not by the pointer.
    EXPECT_EQ(pkData->GetSharedNormals()[0].m_pusSharedNormalIndexArray, nullptr);
    EXPECT_STREQ(spLoaded->GetName(), "square");
}

TEST_F(NiGeometryStreamTest, ShaderNamesTravelAsPlainRecordsThatTheFactoryAttaches) {
    NiRefPtr<NiTriShape> spShape = FullShape();
    NiRefPtr<NiShader> spShader = new NiShader;
    spShader->SetName("Skin");
    spShader->SetImplementation(0xFFFFFFFF);
    spShape->SetShader(spShader);

    NiRefPtr<NiTriShape> spLoaded = NiDynamicCast<NiTriShape>(RoundTrip(spShape));
    ASSERT_NE(spLoaded, nullptr);
    ASSERT_NE(spLoaded->GetShader(), nullptr);
    // An exact kind check: a class derived from NiShader would fail here. What comes back is a
    // plain record holding the name and the implementation number.
    EXPECT_TRUE(NiIsExactKindOf(NiShader::GetStaticTypeRecord(), spLoaded->GetShader()));
    EXPECT_STREQ(spLoaded->GetShader()->GetName(), "Skin");
    EXPECT_EQ(spLoaded->GetShader()->GetImplementation(), 0xFFFFFFFFu);

    // A shader without a name is not written.
    spShader->SetName(nullptr);
    NiRefPtr<NiTriShape> spNameless = NiDynamicCast<NiTriShape>(RoundTrip(spShape));
    ASSERT_NE(spNameless, nullptr);
    EXPECT_EQ(spNameless->GetShader(), nullptr);
}

TEST_F(NiGeometryStreamTest, EmptyStripDataSavesOnlyItsStripCount) {
    NiRefPtr<NiTriStripsData> spData = new NiTriStripsData;
    SingleObjectStream kStream;
    const std::vector<std::uint8_t> kSaved = kStream.Save(spData);
    ByteBuilder kExpected;
    // Freshly made strip data has no vertices and a zero radius, so the defaults of DataFields,
    // three positions and radius 1, have to be cleared first.
    DataFields kFields;
    kFields.m_usVertices = 0;
    kFields.m_kVertices.clear();
    kFields.m_fRadius = 0.0f;
    kFields.Write(kExpected);
    // Zero triangles and zero strips. The saved bytes must end here, without a has-lists byte.
    kExpected.U16(0).U16(0);
    EXPECT_EQ(kSaved, BytesOf(kExpected));
}

TEST_F(NiGeometryStreamTest, OldFilesWithFlagsAfterTheColoursReadOneNormalPerVertex) {
    // 10.0.0.1: the data flags follow the colours; the method bits they carry come too late
    // for the normals, which are one per vertex. The array grows to the method's size.
    SceneFile kFile(NiStreamVersion(10, 0, 0, 1), {"NiTriShapeData"});
    kFile.BeginObject(0);
    ByteBuilder& kBytes = kFile.Bytes();
    // This version starts straight with the vertex count: there is no group id, and no keep or
    // compress flags come before the presence byte.
    kBytes.U16(3);
    kBytes.U8(1);
    for (int i = 0; i < 3; i++) {
        kBytes.Float(static_cast<float>(i)).Float(0).Float(0);
    }
    kBytes.U8(1);
    for (int i = 0; i < 3; i++) {
        kBytes.Float(0).Float(0).Float(1);
    }
    kBytes.Float(1).Float(0).Float(0).Float(1);
    kBytes.U8(0);
    kBytes.U16(0x1001); // one texture set, a method
    for (int i = 0; i < 3; i++) {
        kBytes.Float(0.5f).Float(0.25f);
    }
    kBytes.U16(0x4000);                               // STATIC
    kBytes.U16(1).U32(3).U16(0).U16(1).U16(2).U16(0); // one triangle, no groups

    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiTriShapeData* pkData = NiDynamicCast<NiTriShapeData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetTextureSets(), 1);
    EXPECT_EQ(pkData->GetNormalBinormalTangentMethod(), 0x1000);
    // Three normals were read, but the method asks for three vectors per vertex, so the array
    // holds 3 x 3 = 9. The first three entries are those of the file and the added ones are zero.
    EXPECT_EQ(pkData->GetNormalCount(), 9u);
    EXPECT_EQ(pkData->GetNormals()[2], NiPoint3(0, 0, 1));
    EXPECT_EQ(pkData->GetNormals()[3], NiPoint3::ZERO);
    EXPECT_EQ(pkData->GetTextures()[2], NiPoint2(0.5f, 0.25f));
    EXPECT_EQ(pkData->GetConsistency(), NiGeometryData::STATIC);
    EXPECT_EQ(pkData->GetTriList()[2], 2);
}

TEST_F(NiGeometryStreamTest, VersionFourFilesReadASetCountAndNoDirtyFlags) {
    SceneFile kFile(NiStreamVersion(4, 2, 1, 0), {"NiTriStripsData"});
    kFile.BeginObject(0);
    ByteBuilder& kBytes = kFile.Bytes();
    kBytes.U16(4).U8(1);
    for (int i = 0; i < 4; i++) {
        kBytes.Float(static_cast<float>(i)).Float(static_cast<float>(i % 2)).Float(0);
    }
    kBytes.U8(0);
    kBytes.Float(0).Float(0).Float(0).Float(2);
    kBytes.U8(0);
    // 0xFFC1 has 1 in its low six bits, so one texture set is read. The high bits are dropped,
    // which is why GetDataFlags gives 1 below.
    kBytes.U16(0xFFC1); // only the set count (bits 0-5) is taken
    for (int i = 0; i < 4; i++) {
        kBytes.Float(static_cast<float>(i)).Float(1);
    }
    // Two triangles in one strip; the lists follow without a has-lists byte.
    kBytes.U16(2).U16(1).U16(4).U16(0).U16(1).U16(2).U16(3);

    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiTriStripsData* pkData = NiDynamicCast<NiTriStripsData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetDataFlags(), 1);
    EXPECT_EQ(pkData->GetTextures()[3], NiPoint2(3, 1));
    EXPECT_EQ(pkData->GetStripLists()[3], 3);
    std::uint16_t ausTriangle[3] = {};
    // Triangle 1 covers strip entries 1, 2, 3. Odd triangles of a strip swap their first two
    // corners to keep the same winding as the even ones, so the result is 2, 1, 3.
    pkData->GetTriangleIndices(1, ausTriangle[0], ausTriangle[1], ausTriangle[2]);
    EXPECT_EQ(ausTriangle[0], 2);
    EXPECT_EQ(ausTriangle[1], 1);
    EXPECT_EQ(ausTriangle[2], 3);
}

TEST_F(NiGeometryStreamTest, VersionFourZeroFilesUseWordFlagsAndAnUnusedTextureFlag) {
    // Older than the stream's oldest file: read straight through the data's LoadBinary.
    ByteBuilder kBytes;
    // Presence flags take four bytes in this version, so each is written with U32 where later
    // versions use U8.
    kBytes.U16(2).U32(1);
    kBytes.Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
    kBytes.U32(0);
    kBytes.Float(0).Float(0).Float(0).Float(1);
    kBytes.U32(1);
    kBytes.Float(1).Float(0).Float(0).Float(1).Float(0).Float(1).Float(0).Float(1);
    kBytes.U16(1);
    kBytes.U32(0); // "has coordinates": the set count decides
    kBytes.Float(0.5f).Float(0.5f).Float(1).Float(1);
    kBytes.U16(0);        // triangles
    kBytes.U32(0).U16(0); // empty list, no groups
    NiRefPtr<NiTriShapeData> spData = new NiTriShapeData;
    // The version is given to the stream directly because there is no file header here to read it
    // from.
    SingleObjectStream kStream(NiStreamVersion(4, 0, 0, 2));
    ASSERT_TRUE(kStream.Load(spData, kBytes));
    EXPECT_EQ(spData->GetVertices()[1], NiPoint3(4, 5, 6));
    EXPECT_EQ(spData->GetNormals(), nullptr);
    EXPECT_EQ(spData->GetColors()[1], NiColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(spData->GetTextureSet(0)[1], NiPoint2(1, 1));
    // This layout has no dirty-flags field, so the word must be zero after the load.
    EXPECT_EQ(spData->GetDirtyFlagsWord(), 0);
}

TEST_F(NiGeometryStreamTest, ListsMayBeAbsentFromVersionTenZeroOneSeventeen) {
    const std::uint32_t uiVersion = NiStreamVersion(10, 0, 1, 17);
    SceneFile kShapeFile(uiVersion, {"NiTriShapeData"});
    kShapeFile.BeginObject(0);
    ByteBuilder& kShape = kShapeFile.Bytes();
    kShape.U16(3).U8(0x33).U8(0).U8(1);
    for (int i = 0; i < 9; i++) {
        kShape.Float(static_cast<float>(i));
    }
    kShape.U16(0).U8(0).Float(0).Float(0).Float(0).Float(1).U8(0).U16(0);
    // The list length is still written as 3 although the has-list byte is 0. The loader keeps that
    // length, so a nonzero GetTriListLength does not prove that there is a list.
    kShape.U16(1).U32(3).U8(0).U16(0); // one triangle, list length 3, no list, no groups
    NiObjectStream kStream;
    ASSERT_TRUE(kShapeFile.Load(kStream)) << kStream.GetErrorText();
    NiTriShapeData* pkShape = NiDynamicCast<NiTriShapeData>(kStream.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    EXPECT_EQ(pkShape->GetTriList(), nullptr);
    EXPECT_EQ(pkShape->GetTriListLength(), 3u);
    EXPECT_EQ(pkShape->GetKeepFlags(), 0x33);
    // Started at 7 so the check can tell an index that was set to 0 from one that was never
    // written.
    std::uint16_t ausTriangle[3] = {7, 7, 7};
    pkShape->GetTriangleIndices(0, ausTriangle[0], ausTriangle[1], ausTriangle[2]);
    EXPECT_EQ(ausTriangle[0], 0);
    // Has no expectation of its own: the call must simply get through data that counts one
    // triangle but has no index list.
    pkShape->CalculateNormals();

    SceneFile kStripFile(uiVersion, {"NiTriStripsData"});
    kStripFile.BeginObject(0);
    ByteBuilder& kStrip = kStripFile.Bytes();
    kStrip.U16(0).U8(0).U8(0).U8(0).U16(0).U8(0).Float(0).Float(0).Float(0).Float(0).U8(0);
    kStrip.U16(0);
    // The strip lengths come before the has-lists byte, so they are read and kept even though no
    // lists follow.
    kStrip.U16(1).U16(1).U16(3).U8(0); // one strip of 3, no lists
    NiObjectStream kStripStream;
    ASSERT_TRUE(kStripFile.Load(kStripStream)) << kStripStream.GetErrorText();
    NiTriStripsData* pkStrips = NiDynamicCast<NiTriStripsData>(kStripStream.GetObjectAt(0));
    ASSERT_NE(pkStrips, nullptr);
    EXPECT_EQ(pkStrips->GetStripLengths()[0], 3);
    EXPECT_EQ(pkStrips->GetStripLists(), nullptr);
}

TEST_F(NiGeometryStreamTest, GeometryOfOldFilesHasNoShaderField) {
    // 5.0.0.6: the scene object, the data and skin links, and nothing for a shader.
    SceneFile kFile(NiStreamVersion(5, 0, 0, 6), {"NiTriShape", "NiTriShapeData"});
    kFile.BeginObjectNET(0, "old").AVObject({});
    // Block 1 is the geometry data and the skin link is null. The shape ends here; a loader that
    // expected a shader field would read on into the next block.
    kFile.Bytes().U32(1).U32(NULL_LINK);
    kFile.BeginObject(1);
    ByteBuilder& kBytes = kFile.Bytes();
    kBytes.U16(3).U8(1);
    for (int i = 0; i < 9; i++) {
        kBytes.Float(static_cast<float>(i % 4));
    }
    kBytes.U8(0).Float(0).Float(0).Float(0).Float(1).U8(0).U16(0);
    // The indices run 2, 1, 0, so the first one read back is 2 and differs from a zeroed array.
    kBytes.U16(1).U32(3).U16(2).U16(1).U16(0).U16(0);
    NiObjectStream kStream;
    ASSERT_TRUE(kFile.Load(kStream)) << kStream.GetErrorText();
    NiTriShape* pkShape = NiDynamicCast<NiTriShape>(kStream.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    EXPECT_EQ(pkShape->GetShader(), nullptr);
    EXPECT_EQ(pkShape->GetTriList()[0], 2);
}

TEST_F(NiGeometryStreamTest, ArraysOfAGroupAreCarvedFromItsBlock) {
    NiRefPtr<NiTriStripsData> spSource = MakeStripsData(SquareArrays(), {3}, {0, 1, 2});
    ByteBuilder kBytes;
    {
        SingleObjectStream kSave;
        const std::vector<std::uint8_t> kSaved = kSave.Save(spSource);
        kBytes.Bytes(kSaved.data(), kSaved.size());
    }
    // Group 1 in place of "no group" at the start of the data.
    std::vector<std::uint8_t> kPatched = BytesOf(kBytes);
    // The group id is a little-endian 32-bit value at the very start and was saved as 0, so
    // changing its lowest byte is enough to make it 1.
    kPatched[0] = 1;
    ByteBuilder kGrouped;
    kGrouped.Bytes(kPatched.data(), kPatched.size());

    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiGroupSize;
        std::uint32_t m_uiCarved;
    };
    // The exact number of bytes the arrays of the data take, so the first case must leave nothing
    // over in the group.
    const std::uint32_t uiNeeded = spSource->GetDataSize();
    const Case akCases[] = {
        {"room for all", uiNeeded, 6},
        {"room for the positions only", 48, 1},
        {"no room", 0, 0},
    };
    for (const Case& kCase : akCases) {
        SingleObjectStream kStream;
        // The first group added gets id 1, the one patched into the bytes. It must be there before
        // Load, because an unknown id fails the load.
        NiBlockGroup* pkGroup = kStream.AddGroup(kCase.m_uiGroupSize);
        NiRefPtr<NiTriStripsData> spData = new NiTriStripsData;
        ASSERT_TRUE(kStream.Load(spData, kGrouped)) << kCase.m_pcName;
        EXPECT_TRUE(spData->IsEqual(spSource)) << kCase.m_pcName;
        EXPECT_EQ(spData->GetBlockGroup(), pkGroup);
        // The stream's use, the data's own, and one per carved array.
        EXPECT_EQ(pkGroup->GetUseCount(), 2 + kCase.m_uiCarved) << kCase.m_pcName;
        EXPECT_EQ(pkGroup->GetRemaining(),
                  kCase.m_uiCarved == 6 ? 0u : kCase.m_uiGroupSize - 48u * kCase.m_uiCarved);

        // Saved again, the data names its group and sizes it.
        SingleObjectStream kResave;
        EXPECT_EQ(kResave.Save(spData)[0], 0); // the resaving stream has no groups
        // Dropping the data gives back its own use and that of each carved array, which leaves the
        // stream's.
        spData = nullptr;
        EXPECT_EQ(pkGroup->GetUseCount(), 1u);
    }
}

TEST_F(NiGeometryStreamTest, GroupsSurviveTheirStreamAndSaveWithTheirData) {
    NiRefPtr<NiTriShape> spShape = FullShape();
    // Create hands over one use, which belongs to the caller. SetBlockGroup adds the data's, so
    // the caller's can then be released without destroying the group.
    NiBlockGroup* pkGroup = NiBlockGroup::Create(0);
    spShape->GetModelData()->SetBlockGroup(pkGroup);
    NiBlockGroup::ReleaseUse(pkGroup); // the data's use keeps it
    EXPECT_EQ(pkGroup->GetUseCount(), 1u);

    const std::vector<std::uint8_t> kSaved = SaveToBytes(spShape);
    NiRefPtr<NiTriShape> spLoaded;
    {
        NiObjectStream kStream;
        ASSERT_TRUE(LoadFromBytes(kStream, kSaved)) << kStream.GetErrorText();
        spLoaded = NiDynamicCast<NiTriShape>(kStream.GetObjectAt(0));
    }
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_TRUE(spLoaded->IsEqual(spShape));
    NiBlockGroup* pkLoadedGroup = spLoaded->GetModelData()->GetBlockGroup();
    ASSERT_NE(pkLoadedGroup, nullptr);
    // The source group was created with size 0, yet the loaded one has the size of the data:
    // saving works out the size from the data that uses the group.
    EXPECT_EQ(pkLoadedGroup->GetSize(), spShape->GetModelData()->GetDataSize());
    EXPECT_EQ(pkLoadedGroup->GetRemaining(), 0u);
    EXPECT_EQ(pkLoadedGroup->GetUseCount(), 5u); // the data's, and four arrays

    // Saved once more, the group table gives the same size.
    EXPECT_EQ(SaveToBytes(spLoaded), kSaved);
}

// Arrays go to and from the stream as whole blocks: at odd counts, past a thousand records, and
// larger than the file reader's buffer they keep the field-by-field layout (the positions right
// after the presence byte, x, y, z little-endian) and come back equal from memory and file.
TEST_F(NiGeometryStreamTest, ArraysOfEveryLengthKeepTheirLayoutAndValues) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kPath = kFolder.PathOf("arrays.nif");
    // From a single vertex up to 3001, whose positions alone take 3001 x 12 = 36012 bytes.
    const std::uint16_t ausCounts[] = {1, 3, 17, 1025, 3001};
    for (std::uint16_t usCount : ausCounts) {
        MeshArrays kMesh;
        for (std::uint16_t us = 0; us < usCount; us++) {
            const float f = static_cast<float>(us);
            // The three components differ for nearly every vertex, and the values are exact in a
            // float, so swapped or shifted components show up in a plain equality check.
            kMesh.m_kVertices.push_back({f, f + 0.25f, -f});
            kMesh.m_kNormals.push_back({0.5f, f, 1.0f});
            kMesh.m_kColors.push_back({f, 0.125f, 1.0f - f, 2.0f});
            kMesh.m_kTextures.push_back({f * 0.5f, 3.0f});
        }
        kMesh.m_ucTextureSets = 1;
        // The one triangle uses vertex 0 three times, which stays in range even for the mesh with
        // a single vertex.
        NiRefPtr<NiTriShapeData> spData = MakeShapeData(kMesh, {0, 0, 0});

        SingleObjectStream kSave;
        const std::vector<std::uint8_t> kSaved = kSave.Save(spData);
        // Group id, vertex count, keep and compress flags, presence byte.
        const std::size_t uiFirst = 4 + 2 + 1 + 1 + 1;
        // Checked with ASSERT because the loop below reads through a raw pointer and would run
        // past the end of a shorter buffer.
        ASSERT_GE(kSaved.size(), uiFirst + 12u * usCount) << usCount;
        for (std::uint16_t us = 0; us < usCount; us++) {
            const std::uint8_t* pucPoint = kSaved.data() + uiFirst + 12u * us;
            EXPECT_EQ(LittleEndian::Load<float>(pucPoint), kMesh.m_kVertices[us].x);
            EXPECT_EQ(LittleEndian::Load<float>(pucPoint + 4), kMesh.m_kVertices[us].y);
            EXPECT_EQ(LittleEndian::Load<float>(pucPoint + 8), kMesh.m_kVertices[us].z);
        }
        ByteBuilder kBytes;
        kBytes.Bytes(kSaved.data(), kSaved.size());
        SingleObjectStream kLoad;
        NiRefPtr<NiTriShapeData> spLoaded = new NiTriShapeData;
        ASSERT_TRUE(kLoad.Load(spLoaded, kBytes)) << usCount;
        EXPECT_TRUE(spLoaded->IsEqual(spData)) << usCount;

        // The same data goes through a real file as well, since reading from a file takes a
        // different path from reading memory. Each pass overwrites the file of the one before.
        NiObjectStream kFileSave;
        kFileSave.InsertObject(spData);
        ASSERT_TRUE(kFileSave.Save(kPath.c_str())) << usCount;
        NiObjectStream kFileLoad;
        ASSERT_TRUE(kFileLoad.Load(kPath.c_str())) << kFileLoad.GetErrorText();
        NiObject* pkFromFile = kFileLoad.GetObjectAt(0);
        ASSERT_NE(pkFromFile, nullptr) << usCount;
        EXPECT_TRUE(pkFromFile->IsEqual(spData)) << usCount;
    }
}

TEST_F(NiGeometryStreamTest, DamagedFilesFailTheirLoad) {
    struct Case {
        const char* m_pcName;
        std::function<NiRefPtr<NiObject>()> m_fnMake;
        ByteBuilder m_kBytes;
    };
    auto fnShape = [] { return NiRefPtr<NiObject>(new NiTriShapeData); };
    auto fnStrips = [] { return NiRefPtr<NiObject>(new NiTriStripsData); };
    auto fnDynamic = [] { return NiRefPtr<NiObject>(new NiTriShapeDynamicData); };
    DataFields kData;
    DataFields kUnknownGroup;
    kUnknownGroup.m_uiGroup = 3;
    DataFields kShortPositions;
    // Claims 60000 vertices, 720000 bytes of positions, while only three positions are written.
    kShortPositions.m_usVertices = 60000;
    DataFields kManySets;
    // 63 is the largest count six bits can hold. For 3 vertices that is 63 x 3 x 8 = 1512 bytes of
    // coordinates, and none are written.
    kManySets.m_usDataFlags = 63;

    ByteBuilder kDynamicBytes = ShapeBytes(kData, 1, {0, 1, 2});
    // Dynamic data ends with its active vertex and triangle counts. Here 4 vertices are active out
    // of 3, and in the next set 2 triangles out of 1.
    kDynamicBytes.U16(4).U16(1);
    ByteBuilder kDynamicTriangles = ShapeBytes(kData, 1, {0, 1, 2});
    kDynamicTriangles.U16(3).U16(2);

    // Each entry departs from sound data in the way its name says. For example, a strip of 4
    // indices makes 2 triangles, which contradicts the count of 1 written beside it, and index 3
    // is the first one out of range for 3 vertices.
    Case akCases[] = {
        {"triangle index past the vertices", fnShape, ShapeBytes(kData, 1, {0, 1, 3})},
        {"list shorter than the triangles", fnShape, ShapeBytes(kData, 2, {0, 1, 2})},
        {"list longer than the input", fnShape, ShapeBytes(kData, 1, {0, 1, 2}, {}, 100000)},
        {"shared normal past the vertices", fnShape,
         ShapeBytes(kData, 1, {0, 1, 2}, {{1}, {7}, {}})},
        {"group count past the input", fnShape,
         [&] {
             // Written by hand because ShapeBytes takes the group count from the groups it is
             // given and can't claim 500 without supplying them.
             ByteBuilder kBytes;
             kData.Write(kBytes);
             kBytes.U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(500);
             return kBytes;
         }()},
        {"unknown block group", fnShape, ShapeBytes(kUnknownGroup, 1, {0, 1, 2})},
        {"positions past the input", fnShape, ShapeBytes(kShortPositions, 0, {})},
        {"texture sets past the input", fnShape, ShapeBytes(kManySets, 0, {})},
        {"strip lengths that do not add up", fnStrips, StripBytes(kData, 1, {4}, {0, 1, 2, 0})},
        {"strip index past the vertices", fnStrips, StripBytes(kData, 1, {3}, {0, 1, 3})},
        {"strip lists past the input", fnStrips, StripBytes(kData, 2, {4}, {0, 1})},
        {"active vertices past the vertices", fnDynamic, kDynamicBytes},
        {"active triangles past the triangles", fnDynamic, kDynamicTriangles},
    };
    for (Case& kCase : akCases) {
        NiRefPtr<NiObject> spObject = kCase.m_fnMake();
        SingleObjectStream kStream;
        EXPECT_FALSE(kStream.Load(spObject, kCase.m_kBytes)) << kCase.m_pcName;
    }

    // The same fields, sound, load.
    NiRefPtr<NiObject> spShape = fnShape();
    SingleObjectStream kGood;
    // The control for the cases above: it differs from the shared-normal case only in index 0 in
    // place of 7.
    EXPECT_TRUE(kGood.Load(spShape, ShapeBytes(kData, 1, {0, 1, 2}, {{1}, {0}, {}})));
}

TEST_F(NiGeometryStreamTest, ShapesLinkedToTheWrongDataFailTheirLoad) {
    // The renderer draws a shape from list data and strips from strip data only.
    NiRefPtr<NiTriStrips> spGood = new NiTriStrips(MakeStripsData(SquareArrays(), {3}, {0, 1, 2}));
    const std::vector<std::uint8_t> kStrips = SaveToBytes(spGood);
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    // SetModelData accepts either kind of data in memory, and saving does too; the mismatch is
    // refused when the file is loaded.
    spShape->SetModelData(MakeStripsData(SquareArrays(), {3}, {0, 1, 2}));
    NiObjectStream kStream;
    EXPECT_FALSE(LoadFromBytes(kStream, SaveToBytes(spShape)));
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips;
    spStrips->SetModelData(MakeShapeData(SquareArrays(), {0, 1, 2}));
    EXPECT_FALSE(LoadFromBytes(kStream, SaveToBytes(spStrips)));
    // The same stream object has just failed two loads, so this also shows that a failed load
    // doesn't spoil the next one.
    EXPECT_TRUE(LoadFromBytes(kStream, kStrips));
}

TEST_F(NiGeometryStreamTest, EveryTruncationOfAFileFailsCleanly) {
    // A root with a shape and strips puts both kinds of data, and the links between blocks, into
    // the bytes that are cut.
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AttachChild(FullShape());
    spRoot->AttachChild(
        new NiTriStrips(MakeStripsData(SquareArrays(), {4, 3}, {0, 1, 3, 2, 1, 2, 3})));
    const std::vector<std::uint8_t> kSaved = SaveToBytes(spRoot);
    ASSERT_FALSE(kSaved.empty());
    // Tries every length from 0 to one byte short of the whole, so the cut falls inside each field
    // and on each boundary between fields.
    for (std::size_t uiSize = 0; uiSize < kSaved.size(); uiSize++) {
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(reinterpret_cast<const char*>(kSaved.data()),
                                  static_cast<std::uint32_t>(uiSize)))
            << uiSize;
    }
    NiObjectStream kStream;
    // The complete bytes must load, or the failures above would say nothing about the cuts.
    EXPECT_TRUE(LoadFromBytes(kStream, kSaved));
}

} // namespace
