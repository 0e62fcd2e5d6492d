/*
 * Times software skinning and the splitting of a skin into bone partitions on a generated tube,
 * with a plain memcpy as a yardstick for the first. TubeSkin's constructor builds the vertices,
 * the weights listed by bone and a posed chain of 60 bones; MakeInstance and MakeMesh then wrap
 * these in the objects that Deform and MakePartitions take. Both engine benchmarks call
 * StartEngine before they make a TubeSkin, because its constructor already creates engine objects.
 * All of this setup stays ahead of the timed loops.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

void StartEngine() {
    // Google Benchmark may enter a benchmark function several times while it settles the iteration
    // count; the function-local static makes NiInit run once per process however often this is
    // called.
    static const bool s_bStarted = [] {
        NiInit();
        return true;
    }();
    (void)s_bStarted;
}

constexpr std::uint32_t BONES = 60;

// A character-like skin: a tube of rings along x, each vertex weighted by up to four bones of
// a chain that runs along the tube, heaviest at the nearest bone.
struct TubeSkin {
    std::uint32_t m_uiRings = 0;
    // Quads around the tube, not vertices: a ring holds m_uiSides + 1 vertices because of the
    // seam.
    std::uint32_t m_uiSides = 0;
    std::vector<NiPoint3> m_kVertices;
    std::vector<NiPoint3> m_kNormals;
    NiRefPtr<NiSkinData> m_spSkinData;
    NiRefPtr<NiNode> m_spRoot;
    // Plain pointers, from root end to tip; the nodes are kept alive by the chain hanging from
    // m_spRoot.
    std::vector<NiNode*> m_kBones;

    // Builds uiRings rings of uiSides + 1 vertices (the last repeats the first, a seam).
    TubeSkin(std::uint32_t uiRings, std::uint32_t uiSides, std::uint32_t uiWeights)
        : m_uiRings(uiRings), m_uiSides(uiSides) {
        const std::uint32_t uiColumns = uiSides + 1;
        for (std::uint32_t uiRing = 0; uiRing < uiRings; uiRing++) {
            for (std::uint32_t uiSide = 0; uiSide < uiColumns; uiSide++) {
                // The modulo gives the seam column an angle of exactly 0, so its position equals
                // the first column's to the bit, which a cosine of a rounded full turn would not
                // guarantee.
                const float fAngle =
                    6.2831853f * static_cast<float>(uiSide % uiSides) / static_cast<float>(uiSides);
                // A unit vector across the x axis, so it serves both as the normal and as the
                // offset from the axis of a tube of radius 1.
                const NiPoint3 kNormal(0.0f, std::cos(fAngle), std::sin(fAngle));
                m_kNormals.push_back(kNormal);
                m_kVertices.push_back(NiPoint3(static_cast<float>(uiRing), 0.0f, 0.0f) + kNormal);
            }
        }

        // The weights are made vertex by vertex but NiSkinData holds them by bone, so they are
        // gathered here first. Vertices are visited in order, which leaves each bone's list
        // ascending by vertex index.
        std::vector<std::vector<NiSkinData::BoneVertData>> kPerBone(BONES);
        const float afShares[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        for (std::uint32_t uiVertex = 0; uiVertex < m_kVertices.size(); uiVertex++) {
            const std::uint32_t uiRing = uiVertex / uiColumns;
            // The second modulo maps the seam column back to side 0, so both copies of a seam
            // vertex get the same bones and weights and move together.
            const std::uint32_t uiSide = uiVertex % uiColumns % uiSides;
            // Spreads the rings over the whole chain: with 100 rings, ring 0 gives bone 0, ring 50
            // gives 50 * 59 / 99 = 29 and ring 99 gives bone 59. At least two rings are needed, or
            // the divisor is zero.
            const std::uint32_t uiNearest = uiRing * (BONES - 1) / (uiRings - 1);
            // Takes consecutive bones upward, starting one later in every other of seven bands
            // around the tube: with 99 sides, side 14 starts at the nearest bone and side 15 at
            // the next. Past the last bone the index wraps, so ring 99, side 0 uses bones 59, 0, 1
            // and 2. uiWeights may be at most 4, the length of afShares.
            for (std::uint32_t ui = 0; ui < uiWeights; ui++) {
                // Alternate sides of the nearest bone, and a little twist around the tube.
                const std::uint32_t uiBone = (uiNearest + ui + (uiSide * 7 / uiSides) % 2) % BONES;
                // Dividing by the sum of the shares in use makes a vertex's weights add up to 1:
                // two weights become 0.4 / 0.7 and 0.3 / 0.7.
                kPerBone[uiBone].push_back(
                    {static_cast<std::uint16_t>(uiVertex), afShares[ui] / SharesSum(uiWeights)});
            }
        }
        auto spBones = std::make_unique<NiSkinData::BoneData[]>(BONES);
        for (std::uint32_t uiBone = 0; uiBone < BONES; uiBone++) {
            NiSkinData::BoneData& kBone = spBones[uiBone];
            kBone.m_kSkinToBone.m_kTranslate =
                NiPoint3(-static_cast<float>(uiBone) * static_cast<float>(uiRings) / BONES, 0, 0);
            kBone.m_kBound = NiBound(NiPoint3::ZERO, 2.0f);
            kBone.m_usVerts = static_cast<std::uint16_t>(kPerBone[uiBone].size());
            kBone.m_pkBoneVertData =
                std::make_unique<NiSkinData::BoneVertData[]>(kPerBone[uiBone].size());
            for (std::size_t ui = 0; ui < kPerBone[uiBone].size(); ui++) {
                kBone.m_pkBoneVertData[ui] = kPerBone[uiBone][ui];
            }
        }
        m_spSkinData = new NiSkinData(BONES, std::move(spBones), NiTransform());

        // A chain of bones, each turned a little against its parent.
        m_spRoot = new NiNode;
        NiNode* pkParent = m_spRoot;
        for (std::uint32_t uiBone = 0; uiBone < BONES; uiBone++) {
            NiRefPtr<NiNode> spBone = new NiNode;
            NiMatrix3 kTurn;
            kTurn.MakeZRotation(0.02f);
            spBone->SetRotate(kTurn);
            spBone->SetTranslate(static_cast<float>(uiRings) / BONES, 0.0f, 0.0f);
            pkParent->AttachChild(spBone);
            m_kBones.push_back(spBone);
            // The raw pointer stays valid after spBone goes out of scope, since the parent now
            // holds the node.
            pkParent = spBone;
        }
        // Carries the local turns and offsets down the chain into world transforms, which skinning
        // works from.
        m_spRoot->Update(0.0f, false);
    }

    static float SharesSum(std::uint32_t uiWeights) {
        float fSum = 0.0f;
        const float afShares[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        for (std::uint32_t ui = 0; ui < uiWeights; ui++) {
            fSum += afShares[ui];
        }
        return fSum;
    }

    NiRefPtr<NiSkinInstance> MakeInstance() const {
        auto spBones = std::make_unique<NiAVObject*[]>(BONES);
        for (std::uint32_t ui = 0; ui < BONES; ui++) {
            spBones[ui] = m_kBones[ui];
        }
        return new NiSkinInstance(m_spSkinData, m_spRoot, std::move(spBones));
    }

    // The tube's triangles: two per quad between neighbouring rings.
    NiRefPtr<NiTriShapeData> MakeMesh() const {
        // Indices are 16 bits wide, so rings times columns has to fit: 101 rings of 101 columns
        // make 10,201 vertices.
        const std::uint32_t uiColumns = m_uiSides + 1;
        const std::uint32_t uiTriangles = 2 * (m_uiRings - 1) * m_uiSides;
        auto* pusList = new std::uint16_t[3 * uiTriangles];
        std::uint32_t uiAt = 0;
        for (std::uint32_t uiRing = 0; uiRing + 1 < m_uiRings; uiRing++) {
            for (std::uint32_t uiSide = 0; uiSide < m_uiSides; uiSide++) {
                const std::uint32_t ui = uiRing * uiColumns + uiSide;
                // With 101 columns, ring 1 and side 2 give ui = 103 and the triangles 103, 104,
                // 204 and 104, 205, 204. The seam column lets the last side use ui + 1 without
                // wrapping.
                const std::uint32_t auiQuad[6] = {
                    ui, ui + 1, ui + uiColumns, ui + 1, ui + uiColumns + 1, ui + uiColumns};
                for (std::uint32_t uiCorner : auiQuad) {
                    pusList[uiAt++] = static_cast<std::uint16_t>(uiCorner);
                }
            }
        }
        // The mesh gets its own copy, so m_kVertices stays with the tube.
        auto* pkVertices = new NiPoint3[m_kVertices.size()];
        std::copy(m_kVertices.begin(), m_kVertices.end(), pkVertices);
        return new NiTriShapeData(static_cast<std::uint16_t>(m_kVertices.size()), pkVertices,
                                  nullptr, nullptr, nullptr, 0, 0,
                                  static_cast<std::uint16_t>(uiTriangles), pusList);
    }
};

// Software skinning of 10,000 vertices with four weights each, into packed positions and
// normals (arg 0), also binormals and tangents (arg 1), or an interleaved buffer (arg 2).
void BM_Deform(benchmark::State& kState) {
    StartEngine();
    const TubeSkin kSkin(100, 99, 4);
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(kSkin.m_kVertices.size());
    NiRefPtr<NiSkinInstance> spInstance = kSkin.MakeInstance();
    std::vector<NiPoint3> kNBT;
    // Three blocks of equal length for normals, binormals and tangents; the normals fill all
    // three, as the amount of data matters here and not its direction.
    for (int i = 0; i < 3; i++) {
        kNBT.insert(kNBT.end(), kSkin.m_kNormals.begin(), kSkin.m_kNormals.end());
    }
    const int iMode = static_cast<int>(kState.range(0));
    // In bytes: 12 is one packed NiPoint3, 48 is four of them side by side for one vertex.
    const std::uint32_t uiStride = iMode == 2 ? 48 : 12;
    std::vector<NiPoint3> kOut(4 * std::size_t{uiVertices});
    NiPoint3* pkPositions = kOut.data();
    // Interleaved, the streams start one point apart; otherwise each has its own block of
    // uiVertices points. Both layouts fill the same 4 * uiVertices points.
    NiPoint3* pkNormals = iMode == 2 ? kOut.data() + 1 : kOut.data() + uiVertices;
    NiPoint3* pkBinormals = iMode == 2 ? kOut.data() + 2 : kOut.data() + 2 * uiVertices;
    NiPoint3* pkTangents = iMode == 2 ? kOut.data() + 3 : kOut.data() + 3 * uiVertices;
    if (iMode == 0) {
        pkBinormals = pkTangents = nullptr;
    }
    for (auto _ : kState) {
        const bool bDone =
            spInstance->Deform(kSkin.m_kVertices.data(), kNBT.data(), uiVertices, pkPositions,
                               pkNormals, pkBinormals, pkTangents, uiStride);
        benchmark::DoNotOptimize(bDone);
        // Makes the compiler treat the output buffer as read, so the writes count as needed.
        benchmark::ClobberMemory();
    }
    kState.counters["vertices"] = uiVertices;
}
BENCHMARK(BM_Deform)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The reference for BM_Deform/0: a plain memcpy of the bytes Deform reads and writes there
// (10,000 positions and normals) into memory already touched.
void BM_DeformReferenceMemcpy(benchmark::State& kState) {
    // 240,000 bytes. The 10,000 has to follow the tube in BM_Deform, 100 rings of 99 + 1 vertices.
    const std::size_t uiBytes = 2 * std::size_t{10000} * sizeof(NiPoint3);
    std::vector<unsigned char> kFrom(uiBytes, 1);
    std::vector<unsigned char> kTo(uiBytes, 2);
    for (auto _ : kState) {
        std::memcpy(kTo.data(), kFrom.data(), uiBytes);
        benchmark::DoNotOptimize(kTo.data());
        benchmark::ClobberMemory();
    }
    kState.SetBytesProcessed(static_cast<std::int64_t>(kState.iterations()) *
                             static_cast<std::int64_t>(uiBytes));
}
BENCHMARK(BM_DeformReferenceMemcpy)->Unit(benchmark::kMicrosecond);

// Partitioning a 20,000-triangle tube skinned by 60 bones, four weights a vertex, with a
// partition limit of arg 0 bones.
void BM_MakePartitions(benchmark::State& kState) {
    StartEngine();
    const TubeSkin kSkin(101, 100, 4);
    NiRefPtr<NiTriShapeData> spMesh = kSkin.MakeMesh();
    const std::uint8_t ucPerPartition = static_cast<std::uint8_t>(kState.range(0));
    std::uint32_t uiPartitions = 0;
    for (auto _ : kState) {
        // A new object each round, so no round meets earlier partitions; making and releasing it
        // is part of the measured time.
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        const bool bDone =
            spPartition->MakePartitions(spMesh, kSkin.m_spSkinData, ucPerPartition, 4, false);
        benchmark::DoNotOptimize(bDone);
        uiPartitions = spPartition->GetPartitionCount();
    }
    kState.counters["triangles"] = spMesh->GetTriangleCount();
    kState.counters["partitions"] = uiPartitions;
}
// With a limit of 4, a triangle between sides 14 and 15 already touches more bones than that: its
// corners start one bone apart, which makes at least five.
BENCHMARK(BM_MakePartitions)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
