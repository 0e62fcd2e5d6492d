/*
 * Checks how NiSkinPartition::MakePartitions divides a skinned mesh into groups of triangles under
 * two limits, bones per partition and weights per vertex. The small tests build a mesh and a list
 * of {bone, vertex, weight} entries, run the call, and compare bone lists, vertex maps, local
 * triangle lists, weights and bone indices with values worked out by hand. Partition data is
 * local: triangle corners index the vertex map, and bone indices are places in the partition's
 * bone list, so a result must go through both to reach mesh vertices and skin bones. Refused input
 * and the notice to the renderer have tests of their own. The last test uses a generated grid and
 * checks rules that hold whatever grouping comes out, not exact output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/geometry/tests/SkinTestSupport.h"

namespace {

// Adds nothing to GeometryTest; it only gives the tests below their suite name.
class MakePartitionsTest : public GeometryTest {};

// A mesh of the given positions and triangles (no other arrays).
NiRefPtr<NiTriShapeData> MakeMesh(const std::vector<NiPoint3>& kPositions,
                                  const std::vector<std::uint16_t>& kList) {
    // The indices go through unchecked, three per triangle. RefusesWhatCannotBePartitioned relies
    // on this to build a mesh whose index 9 lies past its four vertices.
    MeshArrays kMesh;
    kMesh.m_kVertices = kPositions;
    return MakeShapeData(kMesh, kList);
}

// Vertices at distinct places, one per index below uiCount.
std::vector<NiPoint3> Spread(std::uint32_t uiCount) {
    std::vector<NiPoint3> kPositions;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The x coordinate alone keeps the places apart, e.g. index 4 lands at (4, 1, 0). Vertices
        // sharing a place can lose a bone together, so a test that wants such twins has to copy
        // positions itself.
        kPositions.emplace_back(static_cast<float>(ui), static_cast<float>(ui % 3), 0.0f);
    }
    return kPositions;
}

// A null array gives an empty vector, so a comparison with expected values fails cleanly instead
// of reading through null. For a non-null array the caller must pass a count no larger than its
// length.
template <class T>
std::vector<T> ArrayOf(const std::unique_ptr<T[]>& spArray, std::size_t uiCount) {
    return spArray ? std::vector<T>(spArray.get(), spArray.get() + uiCount) : std::vector<T>{};
}

// ExpectWeights
//   The first kExpected.size() weights of a partition, each within rounding of the expected.
void ExpectWeights(const NiSkinPartition::Partition& kPart, const std::vector<float>& kExpected) {
    // An ASSERT in a helper leaves only the helper: the calling test runs on after a failure here,
    // but the loop below never reads a null or shorter array.
    ASSERT_NE(kPart.m_pfWeights, nullptr);
    // The whole count has to match, so surplus weights fail too. It comes to vertices times
    // weights per vertex, e.g. 4 * 4 = 16 in the first test and 6 * 1 = 6 in the second.
    ASSERT_EQ(kPart.GetWeightCount(), kExpected.size());
    for (std::size_t ui = 0; ui < kExpected.size(); ui++) {
        EXPECT_NEAR(kPart.m_pfWeights[ui], kExpected[ui], 1e-6f) << "weight " << ui;
    }
}

// Every triangle within the limit: one partition with the non-degenerate triangles; equal
// limits give one weight per partition bone (the filler bone 0 weighing nothing) and bone
// indices only when asked for.
TEST_F(MakePartitionsTest, KeepsAMeshWithinTheLimitInOnePartition) {
    // The middle triangle {1, 1, 2} repeats a corner and must vanish, which leaves two of the
    // three triangles and six local indices.
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(4), {0, 1, 2, 1, 1, 2, 0, 2, 3});
    // Vertex 2 is split evenly between bones 0 and 2, the others follow one bone each. The mesh
    // therefore uses three bones, one short of the limit of 4.
    NiRefPtr<NiSkinData> spSkin =
        MakeSkinData(3, {{0, 0, 1.0f}, {1, 1, 1.0f}, {0, 2, 0.5f}, {2, 2, 0.5f}, {2, 3, 1.0f}});
    for (bool bIndices : {false, true}) {
        SCOPED_TRACE(bIndices);
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 4, 4, bIndices));
        ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
        const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
        EXPECT_EQ(kPart.m_usTriangles, 2);
        EXPECT_EQ(kPart.m_usStrips, 0);
        EXPECT_EQ(kPart.m_usBones, 4);
        EXPECT_EQ(kPart.m_usBonesPerVertex, 4);
        EXPECT_EQ(kPart.m_usVertices, 4);
        // Three real bones padded to the limit: the last 0 is the filler, not a second use of bone
        // 0.
        EXPECT_EQ(ArrayOf(kPart.m_pusBones, 4), (std::vector<std::uint16_t>{0, 1, 2, 0}));
        EXPECT_EQ(ArrayOf(kPart.m_pusVertexMap, 4), (std::vector<std::uint16_t>{0, 1, 2, 3}));
        EXPECT_EQ(ArrayOf(kPart.m_pusTriList, 6), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
        // One row of four per vertex, each column belonging to the bone at that place in the list.
        // Vertex 2 reads 0.5, 0, 0.5, 0 for bones 0, 1, 2 and the filler.
        ExpectWeights(kPart, {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 0.5f, 0, 0, 0, 1, 0});
        if (bIndices) {
            // With one weight per listed bone the indices are the same 0 to 3 in each row, which
            // is why they can be left out when not asked for.
            EXPECT_EQ(ArrayOf(kPart.m_pucBonePalette, 16),
                      (std::vector<std::uint8_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}));
        } else {
            EXPECT_EQ(kPart.m_pucBonePalette, nullptr);
        }
    }
}

// Triangles with no common bone still share a partition when together they fit; each vertex
// then carries (weight, bone index) pairs.
TEST_F(MakePartitionsTest, MergesDisjointTrianglesThatFitTogether) {
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(6), {0, 1, 2, 3, 4, 5});
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(
        2, {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 1.0f}, {1, 3, 1.0f}, {1, 4, 1.0f}, {1, 5, 1.0f}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    // The limits differ (2 and 1), so a weight's place in its row no longer tells its bone. The
    // indices are then built even though the last argument is false.
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 2, 1, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
    EXPECT_EQ(ArrayOf(kPart.m_pusBones, kPart.m_usBones), (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(kPart.m_usBonesPerVertex, 1);
    ExpectWeights(kPart, {1, 1, 1, 1, 1, 1});
    // Vertices 0 to 2 point at place 0 of the bone list and vertices 3 to 5 at place 1.
    EXPECT_EQ(ArrayOf(kPart.m_pucBonePalette, 6), (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1}));
}

// Four one-bone triangles with two bones a partition: the first fitting pair merges first,
// the last set moving into the freed place.
TEST_F(MakePartitionsTest, SplitsTrianglesAtTheBoneLimit) {
    std::vector<std::uint16_t> kList;
    std::vector<SkinWeight> kWeights;
    // Triangle n owns vertices 3n to 3n + 2, all on bone n: vertex 7 gives 7 / 3 = 2, so it
    // follows bone 2.
    for (std::uint16_t us = 0; us < 12; us++) {
        kList.push_back(us);
        kWeights.push_back({us / 3u, us, 1.0f});
    }
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(12), kList);
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(4, kWeights);
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 2, 1, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 2u);
    // The sets start as {0} {1} {2} {3}. Merging the first two moves {3} into the second place,
    // giving {0, 1} {3} {2}, and then {3} joins {2}. Bones and vertices are still expected in
    // ascending order, whatever order the sets were joined in.
    const NiSkinPartition::Partition& kFirst = spPartition->GetPartitions()[0];
    const NiSkinPartition::Partition& kSecond = spPartition->GetPartitions()[1];
    EXPECT_EQ(ArrayOf(kFirst.m_pusBones, kFirst.m_usBones), (std::vector<std::uint16_t>{0, 1}));
    EXPECT_EQ(ArrayOf(kSecond.m_pusBones, kSecond.m_usBones), (std::vector<std::uint16_t>{2, 3}));
    EXPECT_EQ(ArrayOf(kFirst.m_pusVertexMap, kFirst.m_usVertices),
              (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ArrayOf(kSecond.m_pusVertexMap, kSecond.m_usVertices),
              (std::vector<std::uint16_t>{6, 7, 8, 9, 10, 11}));
    // The indices are places in this partition's own list: 0 stands for bone 2 and 1 for bone 3.
    EXPECT_EQ(ArrayOf(kSecond.m_pucBonePalette, 6), (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 1}));
}

// A triangle over the limit loses its weakest bone, and so do the vertices at its corners'
// places with the same bones (the seam stays closed); a vertex there with other bones keeps
// them.
TEST_F(MakePartitionsTest, ReducesATriangleAndItsSeamTwins) {
    std::vector<NiPoint3> kPositions = Spread(9);
    // Vertices 3 and 6 now share the place of vertex 2. Vertex 3 also has its bones (0 and 2),
    // while vertex 6 has bone 0 alone, so only vertex 3 counts as a twin.
    kPositions[3] = kPositions[2];
    kPositions[6] = kPositions[2];
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(kPositions, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    // Bone 0 is the weakest of triangle 0 (its largest weight there is 0.6).
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(3, {{0, 0, 0.6f},
                                                   {1, 0, 0.4f},
                                                   {1, 1, 1.0f},
                                                   {0, 2, 0.1f},
                                                   {2, 2, 0.9f},
                                                   {0, 3, 0.1f},
                                                   {2, 3, 0.9f},
                                                   {2, 4, 1.0f},
                                                   {2, 5, 1.0f},
                                                   {0, 6, 1.0f},
                                                   {0, 7, 1.0f},
                                                   {0, 8, 1.0f}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    // Triangle 0 needs bones 0, 1 and 2 under a limit of 2. Their largest weights there are 0.6,
    // 1.0 and 0.9, so bone 0 goes.
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 2, 2, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 2u);
    const NiSkinPartition::Partition& kFirst = spPartition->GetPartitions()[0];
    // Triangle 1 can join only because vertex 3 lost bone 0 as well. Had it kept it, the triangle
    // would need bones 0 and 2, and the union with {1, 2} would be three bones.
    EXPECT_EQ(ArrayOf(kFirst.m_pusBones, 2), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(kFirst.m_usTriangles, 2);
    EXPECT_EQ(ArrayOf(kFirst.m_pusVertexMap, kFirst.m_usVertices),
              (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    // Per vertex: the weights of bones 1 and 2, rescaled after bone 0 went.
    ExpectWeights(kFirst, {1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1});
    const NiSkinPartition::Partition& kSecond = spPartition->GetPartitions()[1];
    // Triangle 2 uses bone 0 alone; the second 0 is the filler that pads the list to the limit of
    // 2. Vertex 6 keeping its full weight on bone 0 shows that sharing a place is not enough to be
    // reduced.
    EXPECT_EQ(ArrayOf(kSecond.m_pusBones, 2), (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(ArrayOf(kSecond.m_pusVertexMap, 3), (std::vector<std::uint16_t>{6, 7, 8}));
    ExpectWeights(kSecond, {1, 0, 1, 0, 1, 0});
}

// A vertex of more weights than it may blend keeps the heaviest, rescaled to sum to 1,
// stored heaviest first with their bones' indices.
TEST_F(MakePartitionsTest, KeepsTheHeaviestWeightsOfAVertex) {
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(3), {0, 1, 2});
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(5, {{0, 0, 0.4f},
                                                   {1, 0, 0.3f},
                                                   {2, 0, 0.1f},
                                                   {3, 0, 0.1f},
                                                   {4, 0, 0.1f},
                                                   {0, 1, 1.0f},
                                                   {0, 2, 1.0f}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 8, 4, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
    ASSERT_EQ(kPart.m_usBonesPerVertex, 4);
    // The bone dropped from vertex 0 is used nowhere else, so it leaves the list. The list is not
    // padded up to 8 here, since the two limits differ.
    ASSERT_EQ(kPart.m_usBones, 4);
    const std::vector<std::uint16_t> kBones = ArrayOf(kPart.m_pusBones, 4);
    EXPECT_EQ(kBones[0], 0);
    EXPECT_EQ(kBones[1], 1);
    // Bones 2, 3 and 4 tie at 0.1 and only two of them survive. The test accepts any two distinct
    // ones between 2 and 4, so it does not depend on how the tie is broken.
    EXPECT_EQ(std::set<std::uint16_t>(kBones.begin() + 2, kBones.end()).size(), 2u);
    EXPECT_GE(kBones[2], 2);
    EXPECT_LE(kBones[3], 4);
    // The kept weights sum to 0.4 + 0.3 + 0.1 + 0.1 = 0.9, hence the division; the first becomes
    // about 0.444.
    const float afExpected[4] = {0.4f / 0.9f, 0.3f / 0.9f, 0.1f / 0.9f, 0.1f / 0.9f};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(kPart.m_pfWeights[static_cast<std::size_t>(i)], afExpected[i], 1e-6f);
    }
    EXPECT_EQ(kPart.m_pucBonePalette[0], 0);
    EXPECT_EQ(kPart.m_pucBonePalette[1], 1);
    // The tied weights may come in either order, so their indices are compared as a set.
    EXPECT_EQ(std::set<std::uint8_t>({kPart.m_pucBonePalette[2], kPart.m_pucBonePalette[3]}),
              (std::set<std::uint8_t>{2, 3}));
    // The other vertices: their one weight, then (0, index 0) fillers.
    EXPECT_EQ(ArrayOf(kPart.m_pfWeights, 12)[4], 1.0f);
    // Rows are four wide, so vertex 1 starts at element 4 and element 5 is its first filler.
    EXPECT_EQ(ArrayOf(kPart.m_pfWeights, 12)[5], 0.0f);
    EXPECT_EQ(ArrayOf(kPart.m_pucBonePalette, 12)[5], 0);
}

TEST_F(MakePartitionsTest, PartitionsStripsToo) {
    MeshArrays kMesh;
    kMesh.m_kVertices = Spread(4);
    NiRefPtr<NiTriStripsData> spStrips = MakeStripsData(kMesh, {4}, {0, 1, 2, 3});
    NiRefPtr<NiSkinData> spSkin =
        MakeSkinData(1, {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 1.0f}, {0, 3, 1.0f}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spStrips, spSkin, 4, 4, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
    // The odd strip triangle swaps its first two corners.
    EXPECT_EQ(ArrayOf(kPart.m_pusTriList, 6), (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(ArrayOf(kPart.m_pusVertexMap, 4), (std::vector<std::uint16_t>{0, 1, 2, 3}));
}

// What cannot be partitioned answers false and leaves the partitions held before.
TEST_F(MakePartitionsTest, RefusesWhatCannotBePartitioned) {
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(4), {0, 1, 2, 0, 2, 3});
    const std::vector<SkinWeight> kGood = {{0, 0, 1.0f}, {1, 1, 1.0f}, {1, 2, 1.0f}, {0, 3, 1.0f}};
    NiRefPtr<NiSkinData> spGood = MakeSkinData(2, kGood);
    NiRefPtr<NiSkinData> spFreed = MakeSkinData(2, kGood);
    // Built from the same weights as spGood, so the freed weights are the only thing that can
    // cause the refusal.
    spFreed->FreeWeights();
    NiRefPtr<NiSkinData> spPast =
        MakeSkinData(2, {{0, 0, 1.0f}, {1, 1, 1.0f}, {1, 2, 1.0f}, {0, 3, 1.0f}, {0, 4, 1.0f}});
    NiRefPtr<NiSkinData> spUnweighted = MakeSkinData(2, {{0, 0, 1.0f}, {1, 1, 1.0f}, {1, 2, 1.0f}});
    // Vertex 3 does have an entry here, but of weight 0. It must be refused just like the vertex
    // with no entry in spUnweighted, as neither can be rescaled to sum to 1.
    NiRefPtr<NiSkinData> spZero =
        MakeSkinData(2, {{0, 0, 1.0f}, {1, 1, 1.0f}, {1, 2, 1.0f}, {0, 3, 0.0f}});
    NiRefPtr<NiTriShapeData> spBadIndex = MakeMesh(Spread(4), {0, 1, 2, 0, 2, 9});

    // One refused call. The pointers do not own anything; the smart pointers declared above keep
    // the meshes and skins alive through the loop.
    struct Case {
        const char* m_pcName;
        const NiTriBasedGeomData* m_pkMesh;
        const NiSkinData* m_pkSkin;
        std::uint8_t m_ucPerPartition;
        std::uint8_t m_ucPerVertex;
    };
    // In the first case triangle 0 uses bones 0 and 1 with one bone allowed. Its vertices follow a
    // single bone each, so dropping either bone would leave a corner with no weight.
    const Case akCases[] = {
        {"a vertex would lose its only bone", spMesh, spGood, 1, 1},
        {"weights freed", spMesh, spFreed, 4, 4},
        {"a weight past the vertices", spMesh, spPast, 4, 4},
        {"a triangle vertex without weights", spMesh, spUnweighted, 4, 4},
        {"a triangle vertex weighing nothing", spMesh, spZero, 4, 4},
        {"a triangle index past the vertices", spBadIndex, spGood, 4, 4},
        {"no bones per partition", spMesh, spGood, 0, 4},
        {"no bones per vertex", spMesh, spGood, 4, 0},
        {"no mesh", nullptr, spGood, 4, 4},
        {"no skin data", spMesh, nullptr, 4, 4},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        // A good build comes first, so that there is something for the refused call to damage. The
        // same array address and count afterwards show that the old partitions were kept.
        ASSERT_TRUE(spPartition->MakePartitions(spMesh, spGood, 4, 4, false));
        const NiSkinPartition::Partition* pkBefore = spPartition->GetPartitions();
        EXPECT_FALSE(spPartition->MakePartitions(
            kCase.m_pkMesh, kCase.m_pkSkin, kCase.m_ucPerPartition, kCase.m_ucPerVertex, false));
        EXPECT_EQ(spPartition->GetPartitionCount(), 1u);
        EXPECT_EQ(spPartition->GetPartitions(), pkBefore);
    }
}

// Replacing partitions lets the renderer drop its data of the old ones first.
TEST_F(MakePartitionsTest, TellsTheRendererBeforeReplacingPartitions) {
    TestRenderer kRenderer(TestRenderer::OWN_DEFAULT_GROUP);
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(Spread(3), {0, 1, 2});
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(1, {{0, 0, 1.0f}, {0, 1, 1.0f}, {0, 2, 1.0f}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 4, 4, false));
    // The first build had no earlier partitions to replace, so no purge is expected yet.
    EXPECT_TRUE(kRenderer.CallsOf("PurgeSkinPartitionRendererData").empty());
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 4, 4, false));
    // The single entry asks for exactly one purge, made for this object. The cast takes the raw
    // NiSkinPartition pointer out of the smart pointer before it becomes a const void*.
    EXPECT_EQ(kRenderer.CallsOf("PurgeSkinPartitionRendererData"),
              std::vector<const void*>{static_cast<const NiSkinPartition*>(spPartition)});
}

// A grid skinned by a chain of bones, each vertex weighted by up to four neighbouring bones,
// partitioned under several limits: every partition keeps within them and together they hold
// every triangle once with each vertex's whole weight.
TEST_F(MakePartitionsTest, KeepsEveryLimitOnALargerMesh) {
    constexpr std::uint32_t uiColumns = 24;
    constexpr std::uint32_t uiRows = 12;
    constexpr std::uint32_t uiBones = 16;
    std::vector<NiPoint3> kPositions;
    std::vector<SkinWeight> kWeights;
    for (std::uint32_t uiRow = 0; uiRow < uiRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn < uiColumns; uiColumn++) {
            const std::uint16_t usVertex = static_cast<std::uint16_t>(kPositions.size());
            kPositions.emplace_back(static_cast<float>(uiColumn), static_cast<float>(uiRow), 0.0f);
            // Spreads the first bone over 0 to 12, leaving room for three more: the last column
            // gives 23 * 13 / 24 = 12, and 12 + 3 = 15 is still below uiBones.
            const std::uint32_t uiFirst = uiColumn * (uiBones - 3) / uiColumns;
            // Runs from 1 to 4 and changes between neighbours, so triangles mix corners with
            // different bone counts. In row 1, the triangle at columns 1 and 2 has corners on
            // bones 0 to 2, 1 to 4 and 0 to 3. That is five bones, which forces a reduction under
            // the limit of 4.
            const std::uint32_t uiCount = 1 + (uiColumn + uiRow) % 4;
            for (std::uint32_t ui = 0; ui < uiCount; ui++) {
                // The weights are deliberately not shares of 1: four of them add up to 1 + 2 + 3 +
                // 4 = 10. The sum check further down therefore also covers the rescaling.
                kWeights.push_back({uiFirst + ui, usVertex, 1.0f + static_cast<float>(ui)});
            }
        }
    }
    std::vector<std::uint16_t> kList;
    // The last row and column start no cell, so 11 * 23 cells of two triangles give 506. Adding 1
    // on the left, not subtracting on the right, keeps the unsigned bounds from wrapping.
    for (std::uint32_t uiRow = 0; uiRow + 1 < uiRows; uiRow++) {
        for (std::uint32_t uiColumn = 0; uiColumn + 1 < uiColumns; uiColumn++) {
            const std::uint16_t us = static_cast<std::uint16_t>(uiRow * uiColumns + uiColumn);
            const std::uint16_t usBelow = static_cast<std::uint16_t>(us + uiColumns);
            // The first cell gives (0, 1, 24) and (1, 25, 24). No index triple occurs twice in the
            // list, which the exactly-once check at the end needs.
            kList.insert(kList.end(), {us, static_cast<std::uint16_t>(us + 1), usBelow});
            kList.insert(kList.end(), {static_cast<std::uint16_t>(us + 1),
                                       static_cast<std::uint16_t>(usBelow + 1), usBelow});
        }
    }
    NiRefPtr<NiTriShapeData> spMesh = MakeMesh(kPositions, kList);
    NiRefPtr<NiSkinData> spSkin = MakeSkinData(uiBones, kWeights);
    const std::uint32_t uiTriangles = static_cast<std::uint32_t>(kList.size() / 3);

    // A pair of limits for one run. Both the equal pair {4, 4} and unequal pairs are tried,
    // because the two kinds lay out weights and bones differently.
    struct Limits {
        std::uint8_t m_ucPerPartition;
        std::uint8_t m_ucPerVertex;
    };
    for (const Limits& kLimits : {Limits{4, 4}, Limits{6, 4}, Limits{8, 2}, Limits{12, 3}}) {
        // The cast makes the trace print a number; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(static_cast<int>(kLimits.m_ucPerPartition));
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        // Indices are requested because the palette is read below for every pair, and with the
        // equal limits {4, 4} it would otherwise be null.
        ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, kLimits.m_ucPerPartition,
                                                kLimits.m_ucPerVertex, true));
        // A multiset keeps repeats, so a triangle placed in two partitions shows up as a count of
        // 2 instead of being swallowed.
        std::multiset<std::vector<std::uint16_t>> kSeen;
        for (std::uint32_t uiPart = 0; uiPart < spPartition->GetPartitionCount(); uiPart++) {
            const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[uiPart];
            const std::uint32_t uiPerVertex = kPart.m_usBonesPerVertex;
            EXPECT_LE(kPart.m_usBones, std::max(kLimits.m_ucPerPartition, kLimits.m_ucPerVertex));
            EXPECT_LE(uiPerVertex, kPart.m_usBones);
            std::set<std::uint16_t> kPartBones;
            for (std::uint32_t ui = 0; ui < kPart.m_usBones; ui++) {
                EXPECT_LT(kPart.m_pusBones[ui], uiBones);
                kPartBones.insert(kPart.m_pusBones[ui]);
            }
            // m_usBones includes fillers, so the distinct bones are counted separately against the
            // partition limit.
            EXPECT_LE(kPartBones.size(), kLimits.m_ucPerPartition);
            for (std::uint32_t uiLocal = 0; uiLocal < kPart.m_usVertices; uiLocal++) {
                float fSum = 0.0f;
                std::uint32_t uiUsed = 0;
                for (std::uint32_t ui = 0; ui < uiPerVertex; ui++) {
                    const float fWeight = kPart.m_pfWeights[uiLocal * uiPerVertex + ui];
                    EXPECT_LT(kPart.m_pucBonePalette[uiLocal * uiPerVertex + ui], kPart.m_usBones);
                    fSum += fWeight;
                    // Fillers weigh nothing, so only weights above zero count towards the limit
                    // per vertex.
                    uiUsed += fWeight > 0.0f ? 1 : 0;
                }
                EXPECT_NEAR(fSum, 1.0f, 1e-5f);
                EXPECT_LE(uiUsed, kLimits.m_ucPerVertex);
            }
            for (std::uint32_t uiTri = 0; uiTri < kPart.m_usTriangles; uiTri++) {
                std::vector<std::uint16_t> kTri;
                for (std::uint32_t ui = 0; ui < 3; ui++) {
                    const std::uint16_t usLocal = kPart.m_pusTriList[3 * uiTri + ui];
                    // Stops the test before a bad local index could read past the vertex map on
                    // the next line.
                    ASSERT_LT(usLocal, kPart.m_usVertices);
                    // Translates the local corner back to its mesh vertex, so triangles from
                    // different partitions can be compared with the source list.
                    kTri.push_back(kPart.m_pusVertexMap[usLocal]);
                }
                kSeen.insert(kTri);
            }
        }
        // The total and the per-triangle counts work together: the counts catch lost or repeated
        // triangles, the total catches ones the mesh never had. As the triples are ordered, a
        // triangle with its corners rearranged fails too.
        EXPECT_EQ(kSeen.size(), uiTriangles);
        for (std::uint32_t uiTri = 0; uiTri < uiTriangles; uiTri++) {
            const std::vector<std::uint16_t> kTri(kList.begin() + 3 * uiTri,
                                                  kList.begin() + 3 * uiTri + 3);
            EXPECT_EQ(kSeen.count(kTri), 1u);
        }
    }
}

} // namespace
