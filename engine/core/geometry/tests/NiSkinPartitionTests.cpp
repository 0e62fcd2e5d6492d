/*
 * Checks that a skin partition object loads from hand-built bytes in several stream versions,
 * rejects records that contradict themselves, survives a save and reload, compares by content and
 * reports to the renderer when its partitions go. The tests describe a partition as plain
 * PartitionFields, usually change one part, and pass it to LoadPartition, which turns it into
 * bytes and reads them back. ExpectFields then compares the loaded arrays with the description. A
 * failed load must leave an object with no partitions, so the negative tests check both the result
 * and the count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"

namespace {

class NiSkinPartitionTest : public GeometryTest {};

// A partition of two strips over four vertices, one weight a vertex, without bone indices.
PartitionFields StripPartition() {
    // The counts have to agree for the record to load. A strip of n indices holds n - 2 triangles,
    // so two strips of 3 give 1 + 1 = 2 triangles and use 3 + 3 = 6 face indices. Four vertices at
    // one weight each need four weights.
    PartitionFields kPart;
    kPart.m_usVertices = 4;
    kPart.m_usTriangles = 2;
    kPart.m_usBonesPerVertex = 1;
    kPart.m_kBones = {3};
    kPart.m_kVertexMap = {0, 1, 2, 3};
    kPart.m_kWeights = {1.0f, 1.0f, 1.0f, 1.0f};
    kPart.m_kStripLengths = {3, 3};
    kPart.m_kFaces = {0, 1, 2, 2, 1, 3};
    return kPart;
}

// Serialises the fields completely first and then copies all but the last uiCut bytes, so a cut
// imitates input that ends early. uiCut must not exceed the built size, because the subtraction is
// unsigned. The new object is stored in spPartition before loading starts, which lets a caller
// inspect it even when false is returned.
bool LoadPartition(std::uint32_t uiVersion, const std::vector<PartitionFields>& kParts,
                   NiRefPtr<NiSkinPartition>& spPartition, std::size_t uiCut = 0) {
    ByteBuilder kBytes;
    AppendObjectFields(kBytes, uiVersion);
    AppendSkinPartition(kBytes, uiVersion, kParts);
    const std::vector<std::uint8_t> kAll = BytesOf(kBytes);
    ByteBuilder kInput;
    kInput.Bytes(kAll.data(), kAll.size() - uiCut);
    SingleObjectStream kStream(uiVersion);
    spPartition = new NiSkinPartition;
    return kStream.Load(spPartition, kInput);
}

// The counts are asserted before the arrays because they set how far the pointer ranges below
// read; a wrong count would run past an array. A failing ASSERT leaves this helper only, so the
// calling test carries on with its next statement.
void ExpectFields(const NiSkinPartition::Partition& kPart, const PartitionFields& kFields) {
    ASSERT_EQ(kPart.m_usVertices, kFields.m_usVertices);
    ASSERT_EQ(kPart.m_usTriangles, kFields.m_usTriangles);
    ASSERT_EQ(kPart.m_usBones, kFields.m_kBones.size());
    ASSERT_EQ(kPart.m_usStrips, kFields.m_kStripLengths.size());
    ASSERT_EQ(kPart.m_usBonesPerVertex, kFields.m_usBonesPerVertex);
    EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusBones.get(),
                                         kPart.m_pusBones.get() + kPart.m_usBones),
              kFields.m_kBones);
    ASSERT_NE(kPart.m_pusVertexMap, nullptr);
    EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusVertexMap.get(),
                                         kPart.m_pusVertexMap.get() + kPart.m_usVertices),
              kFields.m_kVertexMap);
    ASSERT_NE(kPart.m_pfWeights, nullptr);
    EXPECT_EQ(std::vector<float>(kPart.m_pfWeights.get(),
                                 kPart.m_pfWeights.get() + kPart.GetWeightCount()),
              kFields.m_kWeights);
    ASSERT_NE(kPart.m_pusTriList, nullptr);
    EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusTriList.get(),
                                         kPart.m_pusTriList.get() + kPart.GetIndexCount()),
              kFields.m_kFaces);
    // An empty description stands for an absent array, which loads as a null pointer. When
    // present, the palette runs parallel to the weights, with one byte for each weight, so
    // GetWeightCount bounds both.
    if (kFields.m_kBoneIndices.empty()) {
        EXPECT_EQ(kPart.m_pucBonePalette, nullptr);
    } else {
        ASSERT_NE(kPart.m_pucBonePalette, nullptr);
        EXPECT_EQ(std::vector<std::uint8_t>(kPart.m_pucBonePalette.get(),
                                            kPart.m_pucBonePalette.get() + kPart.GetWeightCount()),
                  kFields.m_kBoneIndices);
    }
}

// Before 10.0.1.18 the vertex map, weights and faces always follow; the bone-index byte is
// read in every version. Each layout reads exactly its bytes.
TEST_F(NiSkinPartitionTest, LoadsEveryVersionLayout) {
    const std::uint32_t auiVersions[] = {NiStreamVersion(4, 2, 1, 0), NiStreamVersion(10, 0, 1, 17),
                                         NiStreamVersion(10, 0, 1, 18),
                                         NiStreamVersion(20, 0, 0, 4)};
    const std::vector<PartitionFields> kParts = {OnePartition(), StripPartition()};
    for (std::uint32_t uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        NiRefPtr<NiSkinPartition> spPartition;
        ASSERT_TRUE(LoadPartition(uiVersion, kParts, spPartition));
        ASSERT_EQ(spPartition->GetPartitionCount(), 2u);
        ExpectFields(spPartition->GetPartitions()[0], kParts[0]);
        ExpectFields(spPartition->GetPartitions()[1], kParts[1]);
        // The strip partition's vertex map ends at 3, so the 6 must come from the other partition:
        // the maximum runs over the whole object and not just the last partition read. Bone 3 is
        // the strip partition's.
        EXPECT_EQ(spPartition->GetMaxVertexIndex(), 6);
        EXPECT_EQ(spPartition->GetMaxBoneNumber(), 3);

        // With one byte missing at the end the load must fail, which shows that the reader
        // consumes the input up to its last byte. The first partition is still complete in that
        // input, yet it is not kept either.
        NiRefPtr<NiSkinPartition> spShort;
        EXPECT_FALSE(LoadPartition(uiVersion, kParts, spShort, 1));
        EXPECT_EQ(spShort->GetPartitionCount(), 0u);
    }
}

// From 10.0.1.18 a partition may leave out its vertex map, weights and faces.
TEST_F(NiSkinPartitionTest, LoadsAbsentArrays) {
    // Clearing the arrays leaves the counts alone. The vertex count therefore still loads as 3
    // while the pointers are null, so code using a partition has to test the pointer and not the
    // count.
    PartitionFields kPart = OnePartition();
    kPart.m_kVertexMap.clear();
    kPart.m_kWeights.clear();
    kPart.m_kFaces.clear();
    kPart.m_kBoneIndices.clear();
    NiRefPtr<NiSkinPartition> spPartition;
    ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {kPart}, spPartition));
    const NiSkinPartition::Partition& kLoaded = spPartition->GetPartitions()[0];
    EXPECT_EQ(kLoaded.m_usVertices, 3);
    EXPECT_EQ(kLoaded.m_pusVertexMap, nullptr);
    EXPECT_EQ(kLoaded.m_pfWeights, nullptr);
    EXPECT_EQ(kLoaded.m_pusTriList, nullptr);
    EXPECT_EQ(kLoaded.m_pucBonePalette, nullptr);
    EXPECT_EQ(kLoaded.m_pkBuffData, nullptr);
}

// Records that do not fit together, or counts the input cannot hold, fail the load.
TEST_F(NiSkinPartitionTest, RefusesInconsistentRecords) {
    using Change = void (*)(PartitionFields&);
    // Captureless lambdas convert to plain function pointers, so the table needs no wrapper type.
    // Each entry is applied to a fresh OnePartition, which keeps the faults apart: a refused load
    // can be put down to that one change.
    const Change apfnChanges[] = {
        // A triangle names a vertex past the partition's vertices.
        [](PartitionFields& k) { k.m_kFaces[2] = 3; },
        // A bone index names a bone past the bone list.
        [](PartitionFields& k) { k.m_kBoneIndices[3] = 2; },
        // Strips hold fewer triangles than claimed.
        [](PartitionFields& k) {
            // One strip of 3 indices gives 3 - 2 = 1 triangle, one short of the 2 claimed.
            k.m_usTriangles = 2;
            k.m_kStripLengths = {3};
        },
        // More vertices than the input holds.
        [](PartitionFields& k) { k.m_usVertices = 0xFFFF; },
    };
    for (Change pfnChange : apfnChanges) {
        PartitionFields kPart = OnePartition();
        pfnChange(kPart);
        NiRefPtr<NiSkinPartition> spPartition;
        EXPECT_FALSE(LoadPartition(NiObjectStream::WRITE_VERSION, {kPart}, spPartition));
        EXPECT_EQ(spPartition->GetPartitionCount(), 0u);
    }

    // These four bytes are the whole input, so nothing follows that could back a count of
    // 268435456.
    ByteBuilder kBytes;
    kBytes.U32(0x10000000);
    SingleObjectStream kStream;
    NiRefPtr<NiSkinPartition> spHuge = new NiSkinPartition;
    EXPECT_FALSE(kStream.Load(spHuge, kBytes));
}

TEST_F(NiSkinPartitionTest, SaveAndLoadGiveEqualPartitions) {
    // This partition keeps its weights and faces but has no vertex map or bone indices, so the
    // round trip also has to preserve which arrays are absent.
    PartitionFields kBare = OnePartition();
    kBare.m_kVertexMap.clear();
    kBare.m_kBoneIndices.clear();
    NiRefPtr<NiSkinPartition> spPartition;
    ASSERT_TRUE(LoadPartition(NiStreamVersion(10, 0, 1, 17), {OnePartition(), StripPartition()},
                              spPartition));
    NiRefPtr<NiSkinPartition> spBare;
    ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {kBare}, spBare));

    // The raw pointers only borrow the objects; the two smart pointers above hold them for the
    // whole loop.
    for (NiSkinPartition* pkPartition :
         {static_cast<NiSkinPartition*>(spPartition), static_cast<NiSkinPartition*>(spBare)}) {
        SingleObjectStream kOut;
        const std::vector<std::uint8_t> kSaved = kOut.Save(pkPartition);
        ByteBuilder kReload;
        kReload.Bytes(kSaved.data(), kSaved.size());
        SingleObjectStream kBack;
        NiRefPtr<NiSkinPartition> spBack = new NiSkinPartition;
        ASSERT_TRUE(kBack.Load(spBack, kReload));
        // Equality is asked from both sides, so a comparison that looks only at what its own
        // object holds, and misses an array present just in the other, is caught.
        EXPECT_TRUE(pkPartition->IsEqual(spBack));
        EXPECT_TRUE(spBack->IsEqual(pkPartition));
    }
    EXPECT_FALSE(spPartition->IsEqual(spBare));
}

// Every compared part makes partitions unequal when it differs.
TEST_F(NiSkinPartitionTest, ComparesEveryPart) {
    using Change = void (*)(PartitionFields&);
    // Unlike the changes in RefusesInconsistentRecords, these must leave a record that still
    // loads, so counts and arrays are changed together where one depends on the other.
    const Change apfnChanges[] = {
        [](PartitionFields& k) { k.m_kBones[1] = 2; },
        [](PartitionFields& k) { k.m_kVertexMap[0] = 1; },
        [](PartitionFields& k) { k.m_kVertexMap.clear(); },
        [](PartitionFields& k) { k.m_kWeights[5] = 0.25f; },
        [](PartitionFields& k) {
            // The same three corners in the opposite winding: the index count stays at 3, so only
            // the contents can tell the two apart.
            k.m_kFaces = {0, 2, 1};
        },
        [](PartitionFields& k) { k.m_kBoneIndices[0] = 1; },
        [](PartitionFields& k) { k.m_kBoneIndices.clear(); },
        [](PartitionFields& k) {
            k.m_kStripLengths = {3};
            k.m_kFaces = {0, 1, 2};
        },
        [](PartitionFields& k) {
            // Three vertices at one bone each need 3 weights and 3 bone indices, so both arrays
            // shrink along with the count.
            k.m_usBonesPerVertex = 1;
            k.m_kWeights.resize(3);
            k.m_kBoneIndices.resize(3);
        },
    };
    NiRefPtr<NiSkinPartition> spPartition;
    ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {OnePartition()}, spPartition));
    NiRefPtr<NiSkinPartition> spSame;
    ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {OnePartition()}, spSame));
    // Two separate loads of the same fields must be equal; without this the inequalities below
    // would prove nothing.
    EXPECT_TRUE(spPartition->IsEqual(spSame));
    for (Change pfnChange : apfnChanges) {
        PartitionFields kPart = OnePartition();
        pfnChange(kPart);
        NiRefPtr<NiSkinPartition> spOther;
        ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {kPart}, spOther));
        EXPECT_FALSE(spPartition->IsEqual(spOther));
        EXPECT_FALSE(spOther->IsEqual(spPartition));
    }
    // Both partitions in this object match the single one in spPartition, so the difference lies
    // in the number of partitions.
    NiRefPtr<NiSkinPartition> spTwo;
    ASSERT_TRUE(
        LoadPartition(NiObjectStream::WRITE_VERSION, {OnePartition(), OnePartition()}, spTwo));
    EXPECT_FALSE(spPartition->IsEqual(spTwo));
}

// The renderer drops its data of a partition object when it dies and when its partitions are
// replaced; clones share the object.
TEST_F(NiSkinPartitionTest, TellsTheRendererWhenItsPartitionsGo) {
    // Declared before the partition so that it is destroyed after it and can still record the last
    // purge.
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiSkinPartition> spPartition;
    ASSERT_TRUE(LoadPartition(NiObjectStream::WRITE_VERSION, {OnePartition()}, spPartition));
    NiRefPtr<NiObject> spClone = spPartition->Clone();
    EXPECT_EQ(spClone, spPartition);
    // The clone is another reference to the same object. It has to be let go here, or clearing
    // spPartition at the end would not destroy the object and the second purge would not come.
    spClone = nullptr;

    // Kept as an address to compare with the recorded calls; it is not dereferenced, since the
    // object is gone by the last check.
    const NiSkinPartition* pkPartition = spPartition;
    spPartition->SetPartitions(0, nullptr);
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData"),
              std::vector<const void*>{pkPartition});
    // The object has no partitions left by now, but its death is still reported, which makes the
    // second entry for the same address.
    spPartition = nullptr;
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData"),
              (std::vector<const void*>{pkPartition, pkPartition}));
}

} // namespace
