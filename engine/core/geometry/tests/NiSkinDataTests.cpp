/*
 * Checks that skin data loads from several stream versions, survives saving, refuses bad counts
 * and compares part by part. Input is either built as bytes from a field description and loaded
 * through a single-object stream, or made directly from a list of weights. One description of two
 * bones and one matching checker serve both the version and the save tests. A recurring rule is
 * that a bone's weight count outlives its weight list, so a null list can go with a count above
 * zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"

namespace {

class NiSkinDataTest : public GeometryTest {};

// Two bones with distinct transforms, bounds and weights.
SkinDataFields TwoBoneFields() {
    SkinDataFields kFields;
    kFields.m_kSkin.m_kTranslate = NiPoint3(1.0f, 2.0f, 3.0f);
    kFields.m_kSkin.m_fScale = 2.0f;
    BoneFields kFirst;
    kFirst.m_kSkinToBone.m_kTranslate = NiPoint3(0.0f, -1.0f, 0.0f);
    kFirst.m_kBound = NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 3.0f);
    // Each pair is a vertex index and its weight. Vertex 2 is split between the bones, 0.25 here
    // and 0.75 in the second, while vertex 1 appears in neither.
    kFirst.m_kWeights = {{0, 1.0f}, {2, 0.25f}};
    BoneFields kSecond;
    kSecond.m_kSkinToBone.m_fScale = 0.5f;
    kSecond.m_kWeights = {{2, 0.75f}};
    kFields.m_kBones = {kFirst, kSecond};
    return kFields;
}

// Expects exactly the values set in TwoBoneFields, so the two must change together. A failed
// ASSERT leaves just this function, and the calling test runs on.
void ExpectTwoBones(const NiSkinData& kData, bool bWeights) {
    ASSERT_EQ(kData.GetBoneCount(), 2u);
    EXPECT_EQ(kData.GetRootParentToSkin().m_kTranslate, NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kData.GetRootParentToSkin().m_fScale, 2.0f);
    const NiSkinData::BoneData* pkBones = kData.GetBoneData();
    EXPECT_EQ(pkBones[0].m_kSkinToBone.m_kTranslate, NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(pkBones[0].m_kBound, NiBound(NiPoint3(1.0f, 0.0f, 0.0f), 3.0f));
    EXPECT_EQ(pkBones[1].m_kSkinToBone.m_fScale, 0.5f);
    EXPECT_EQ(pkBones[0].m_usVerts, 2);
    EXPECT_EQ(pkBones[1].m_usVerts, 1);
    // Without weights the lists are null, yet the counts 2 and 1 checked above still hold.
    if (!bWeights) {
        EXPECT_EQ(pkBones[0].m_pkBoneVertData, nullptr);
        EXPECT_EQ(pkBones[1].m_pkBoneVertData, nullptr);
        return;
    }
    ASSERT_NE(pkBones[0].m_pkBoneVertData, nullptr);
    ASSERT_NE(pkBones[1].m_pkBoneVertData, nullptr);
    EXPECT_EQ(pkBones[0].m_pkBoneVertData[1].m_usVert, 2);
    EXPECT_EQ(pkBones[0].m_pkBoneVertData[1].m_fWeight, 0.25f);
    EXPECT_EQ(pkBones[1].m_pkBoneVertData[0].m_fWeight, 0.75f);
}

// Each version's layout loads, reading exactly its bytes: one byte less fails.
TEST_F(NiSkinDataTest, LoadsEveryVersionLayout) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bHasWeights;
    };
    const Case akCases[] = {
        {NiStreamVersion(4, 0, 0, 0), true},    {NiStreamVersion(4, 1, 0, 9), true},
        {NiStreamVersion(4, 1, 0, 12), true},   {NiStreamVersion(4, 2, 1, 0), true},
        {NiStreamVersion(4, 2, 1, 0), false},   {NiStreamVersion(10, 0, 1, 0), true},
        {NiStreamVersion(10, 1, 0, 101), true}, {NiStreamVersion(20, 0, 0, 4), false},
        {NiStreamVersion(20, 0, 0, 4), true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiVersion);
        SkinDataFields kFields = TwoBoneFields();
        kFields.m_bHasWeights = kCase.m_bHasWeights;
        ByteBuilder kBytes;
        // The object's own fields come before the skin data in the stream, so they have to be
        // appended first.
        AppendObjectFields(kBytes, kCase.m_uiVersion);
        AppendSkinData(kBytes, kCase.m_uiVersion, kFields);

        SingleObjectStream kStream(kCase.m_uiVersion);
        NiRefPtr<NiSkinData> spData = new NiSkinData;
        ASSERT_TRUE(kStream.Load(spData, kBytes));
        ExpectTwoBones(*spData, kCase.m_bHasWeights);

        const std::vector<std::uint8_t> kAll = BytesOf(kBytes);
        ByteBuilder kShort;
        // Dropping the last byte catches a reader that stops early: if it left even one byte
        // unread, this shortened input would still load.
        kShort.Bytes(kAll.data(), kAll.size() - 1);
        SingleObjectStream kShortStream(kCase.m_uiVersion);
        NiRefPtr<NiSkinData> spShort = new NiSkinData;
        EXPECT_FALSE(kShortStream.Load(spShort, kShort));
    }
}

// The writer writes the current layout: reading it back gives equal data, with or without
// weights.
TEST_F(NiSkinDataTest, SaveAndLoadGiveEqualData) {
    for (bool bFree : {false, true}) {
        SCOPED_TRACE(bFree);
        ByteBuilder kBytes;
        AppendObjectFields(kBytes, NiObjectStream::WRITE_VERSION);
        AppendSkinData(kBytes, NiObjectStream::WRITE_VERSION, TwoBoneFields());
        SingleObjectStream kIn;
        NiRefPtr<NiSkinData> spData = new NiSkinData;
        ASSERT_TRUE(kIn.Load(spData, kBytes));
        // Freed weights leave null lists beside non-zero counts. The writer must save that state
        // so that it reads back the same way, with counts 2 and 1 and no lists.
        if (bFree) {
            spData->FreeWeights();
        }

        SingleObjectStream kOut;
        const std::vector<std::uint8_t> kSaved = kOut.Save(spData);
        ByteBuilder kReload;
        kReload.Bytes(kSaved.data(), kSaved.size());
        SingleObjectStream kBack;
        NiRefPtr<NiSkinData> spBack = new NiSkinData;
        ASSERT_TRUE(kBack.Load(spBack, kReload));
        ExpectTwoBones(*spBack, !bFree);
        EXPECT_TRUE(spData->IsEqual(spBack));
        EXPECT_TRUE(spBack->IsEqual(spData));
    }
}

// Weights survive saving even when the first bone moves no vertex.
TEST_F(NiSkinDataTest, SavesWeightsWhenTheFirstBoneHasNone) {
    // Each entry is bone, vertex, weight: bone 1 moves vertex 3 fully and bone 0 gets nothing.
    NiRefPtr<NiSkinData> spData = MakeSkinData(2, {{1, 3, 1.0f}});
    // Confirms the premise of the test. A writer that looked at bone 0 alone to decide whether
    // weights exist would drop bone 1's list.
    ASSERT_EQ(spData->GetBoneData()[0].m_pkBoneVertData, nullptr);
    SingleObjectStream kOut;
    const std::vector<std::uint8_t> kSaved = kOut.Save(spData);
    ByteBuilder kReload;
    kReload.Bytes(kSaved.data(), kSaved.size());
    SingleObjectStream kBack;
    NiRefPtr<NiSkinData> spBack = new NiSkinData;
    ASSERT_TRUE(kBack.Load(spBack, kReload));
    ASSERT_NE(spBack->GetBoneData()[1].m_pkBoneVertData, nullptr);
    EXPECT_EQ(spBack->GetBoneData()[1].m_pkBoneVertData[0].m_usVert, 3);
    EXPECT_TRUE(spData->IsEqual(spBack));
}

// Counts the input cannot hold fail the load instead of allocating or reading past it.
TEST_F(NiSkinDataTest, RefusesCountsPastTheInput) {
    SkinDataFields kHugeBones = TwoBoneFields();
    // This is the largest signed 32-bit value, so a check for negative counts would not stop it.
    // The description still holds two bones.
    kHugeBones.m_iBoneCount = 0x7FFFFFFF;
    SkinDataFields kHugeWeights = TwoBoneFields();
    // The second bone claims 65535 weights but holds one. The first bone is intact, so the load
    // has to fail after it has begun reading bones.
    kHugeWeights.m_kBones[1].m_iCount = 0xFFFF;
    for (const SkinDataFields& kFields : {kHugeBones, kHugeWeights}) {
        ByteBuilder kBytes;
        AppendObjectFields(kBytes, NiObjectStream::WRITE_VERSION);
        AppendSkinData(kBytes, NiObjectStream::WRITE_VERSION, kFields);
        SingleObjectStream kStream;
        NiRefPtr<NiSkinData> spData = new NiSkinData;
        EXPECT_FALSE(kStream.Load(spData, kBytes));
    }
}

TEST_F(NiSkinDataTest, FreeWeightsKeepsTheCounts) {
    NiRefPtr<NiSkinData> spData = MakeSkinData(2, {{0, 1, 0.5f}, {1, 1, 0.5f}, {1, 4, 1.0f}});
    // The highest vertex named by any weight is 4, from bone 1's second entry.
    EXPECT_EQ(spData->GetMaxVertexIndex(), 4);
    spData->FreeWeights();
    EXPECT_EQ(spData->GetBoneData()[0].m_pkBoneVertData, nullptr);
    EXPECT_EQ(spData->GetBoneData()[1].m_pkBoneVertData, nullptr);
    EXPECT_EQ(spData->GetBoneData()[0].m_usVerts, 1);
    EXPECT_EQ(spData->GetBoneData()[1].m_usVerts, 2);
    // The counts are still 1 and 2 but the lists are gone, so the search must go by the lists; -1
    // means that no vertex is named.
    EXPECT_EQ(spData->GetMaxVertexIndex(), -1);
}

// Every compared part makes data unequal when it differs.
TEST_F(NiSkinDataTest, ComparesEveryPart) {
    using Change = void (*)(NiSkinData&);
    // Each entry alters a single part. The count change lowers 2 to 1, which keeps a comparison
    // inside the list; raising it would let one read past the end.
    const Change apfnChanges[] = {
        [](NiSkinData& k) { k.SetRootParentToSkin(NiTransform(NiMatrix3::IDENTITY, {}, 3.0f)); },
        [](NiSkinData& k) { k.GetBoneData()[1].m_kSkinToBone.m_kTranslate.x = 9.0f; },
        [](NiSkinData& k) { k.GetBoneData()[0].m_kBound.m_fRadius = 7.0f; },
        [](NiSkinData& k) { k.GetBoneData()[0].m_pkBoneVertData[1].m_usVert = 1; },
        [](NiSkinData& k) { k.GetBoneData()[1].m_pkBoneVertData[0].m_fWeight = 0.5f; },
        [](NiSkinData& k) { k.GetBoneData()[0].m_usVerts = 1; },
        [](NiSkinData& k) { k.GetBoneData()[1].m_pkBoneVertData.reset(); },
    };
    const std::vector<SkinWeight> kWeights = {{0, 0, 1.0f}, {0, 2, 0.25f}, {1, 2, 0.75f}};
    NiRefPtr<NiSkinData> spData = MakeSkinData(2, kWeights);
    EXPECT_TRUE(spData->IsEqual(MakeSkinData(2, kWeights)));
    // The third bone has no weights, so the bone count and that extra record are all that differ.
    EXPECT_FALSE(spData->IsEqual(MakeSkinData(3, kWeights)));
    EXPECT_FALSE(spData->IsEqual(nullptr));
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    EXPECT_FALSE(spData->IsEqual(spPartition));
    for (Change pfnChange : apfnChanges) {
        // Fresh data for each change keeps earlier changes from adding up and hiding a part that
        // is not compared.
        NiRefPtr<NiSkinData> spOther = MakeSkinData(2, kWeights);
        pfnChange(*spOther);
        // Both directions matter most for the dropped list, where the null pointer is on the other
        // side in one call and on this side in the next.
        EXPECT_FALSE(spData->IsEqual(spOther));
        EXPECT_FALSE(spOther->IsEqual(spData));
    }
}

// Skin data is shared by clones: cloning gives the data itself.
TEST_F(NiSkinDataTest, ClonesShareTheData) {
    NiRefPtr<NiSkinData> spData = MakeSkinData(1, {{0, 0, 1.0f}});
    NiRefPtr<NiObject> spClone = spData->Clone();
    // The same pointer comes back, so a change made through the clone, such as freeing weights,
    // shows in the original too.
    EXPECT_EQ(spClone, spData);
}

} // namespace
