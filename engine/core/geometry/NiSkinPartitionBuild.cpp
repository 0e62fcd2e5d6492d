// NiSkinPartition::MakePartitions: splitting a skinned triangle mesh into partitions that fit
// the hardware's bone limits, with the structures that live only while it runs.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriBasedGeomData.h"
#include "engine/core/object/NiHashMap.h"

namespace {

// The end value of a merge walk over two bone sets; bone numbers stay below it.
constexpr std::uint16_t END_OF_SET = 0xFFFF;
// The buckets of a triangle's bone map.
constexpr std::uint32_t TRIANGLE_MAP_BUCKETS = 37;
// A triangle assigned to no partition (a degenerate one).
constexpr std::uint32_t NO_PARTITION = 0xFFFFFFFF;

// One bone's weight on a vertex.
struct Influence {
    std::uint32_t m_uiBone;
    float m_fWeight;
};

// The bones that weight one vertex, in the order they were added; the capacity doubles when
// full, starting at 1.
class InfluenceList {
public:
    // Add
    //   Appends (bone, weight); false when memory runs out.
    bool Add(std::uint32_t uiBone, float fWeight) {
        if (m_uiCount == m_uiCapacity) {
            const std::uint32_t uiCapacity = m_uiCapacity ? 2 * m_uiCapacity : 1;
            std::unique_ptr<Influence[]> spItems(new (std::nothrow) Influence[uiCapacity]);
            if (!spItems) {
                return false;
            }
            std::copy(m_spItems.get(), m_spItems.get() + m_uiCount, spItems.get());
            m_spItems = std::move(spItems);
            m_uiCapacity = uiCapacity;
        }
        m_spItems[m_uiCount++] = Influence{uiBone, fWeight};
        return true;
    }

    // Remove
    //   Removes the entry of uiBone, keeping the others in order; false when there is none.
    bool Remove(std::uint32_t uiBone) {
        Influence* pkEnd = m_spItems.get() + m_uiCount;
        Influence* pkFound = std::find_if(
            m_spItems.get(), pkEnd, [uiBone](const Influence& k) { return k.m_uiBone == uiBone; });
        if (pkFound == pkEnd) {
            return false;
        }
        std::copy(pkFound + 1, pkEnd, pkFound);
        m_uiCount--;
        return true;
    }

    // Normalize
    //   Scales the weights to sum to 1; false (weights untouched) when their sum is not a
    //   positive number.
    bool Normalize() {
        float fSum = 0.0f;
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            fSum += m_spItems[ui].m_fWeight;
        }
        if (!(fSum > 0.0f) || !std::isfinite(fSum)) {
            return false;
        }
        const float fScale = 1.0f / fSum;
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            m_spItems[ui].m_fWeight *= fScale;
        }
        return true;
    }

    // KeepHeaviest
    //   Keeps the uiKeep largest weights, largest first (equal weights in their order).
    void KeepHeaviest(std::uint32_t uiKeep) {
        std::stable_sort(
            m_spItems.get(), m_spItems.get() + m_uiCount,
            [](const Influence& kA, const Influence& kB) { return kA.m_fWeight > kB.m_fWeight; });
        m_uiCount = std::min(m_uiCount, uiKeep);
    }

    // HasSameBones
    //   Whether kOther names the same bones in the same order.
    bool HasSameBones(const InfluenceList& kOther) const {
        if (m_uiCount != kOther.m_uiCount) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            if (m_spItems[ui].m_uiBone != kOther.m_spItems[ui].m_uiBone) {
                return false;
            }
        }
        return true;
    }

    // GetWeightOf
    //   The weight of uiBone, 0 when the list does not name it.
    float GetWeightOf(std::uint32_t uiBone) const {
        for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
            if (m_spItems[ui].m_uiBone == uiBone) {
                return m_spItems[ui].m_fWeight;
            }
        }
        return 0.0f;
    }

    std::uint32_t GetCount() const { return m_uiCount; }
    const Influence& operator[](std::uint32_t ui) const { return m_spItems[ui]; }

private:
    std::unique_ptr<Influence[]> m_spItems;
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiCapacity = 0;
};

// A set of bone numbers kept sorted ascending; the capacity doubles when full. A signature
// (one bit per bone number modulo 64) lets most subset tests fail without a walk.
class BoneSet {
public:
    BoneSet() = default;
    BoneSet(BoneSet&&) noexcept = default;
    BoneSet& operator=(BoneSet&&) noexcept = default;

    // CopyFrom
    //   Becomes a copy of kOther; false when memory runs out.
    bool CopyFrom(const BoneSet& kOther) {
        if (!Reserve(kOther.m_uiCount)) {
            return false;
        }
        std::copy(kOther.m_spBones.get(), kOther.m_spBones.get() + kOther.m_uiCount,
                  m_spBones.get());
        m_uiCount = kOther.m_uiCount;
        m_uiSignature = kOther.m_uiSignature;
        return true;
    }

    // Clear
    //   Becomes empty (the storage stays).
    void Clear() {
        m_uiCount = 0;
        m_uiSignature = 0;
    }

    // Insert
    //   Adds usBone in its sorted place unless present; false when memory runs out.
    bool Insert(std::uint16_t usBone) {
        std::uint16_t* pusEnd = m_spBones.get() + m_uiCount;
        std::uint16_t* pusAt = std::lower_bound(m_spBones.get(), pusEnd, usBone);
        if (pusAt != pusEnd && *pusAt == usBone) {
            return true;
        }
        const std::size_t uiAt = static_cast<std::size_t>(pusAt - m_spBones.get());
        if (m_uiCount == m_uiCapacity && !Reserve(m_uiCapacity ? 2 * m_uiCapacity : 1)) {
            return false;
        }
        std::copy_backward(m_spBones.get() + uiAt, m_spBones.get() + m_uiCount,
                           m_spBones.get() + m_uiCount + 1);
        m_spBones[uiAt] = usBone;
        m_uiCount++;
        m_uiSignature |= Bit(usBone);
        return true;
    }

    // Contains
    //   Whether every bone of kSub is in this set.
    bool Contains(const BoneSet& kSub) const {
        if (kSub.m_uiCount > m_uiCount || (kSub.m_uiSignature & ~m_uiSignature) != 0) {
            return false;
        }
        std::uint32_t uiMine = 0;
        for (std::uint32_t ui = 0; ui < kSub.m_uiCount; ui++) {
            const std::uint16_t usBone = kSub.m_spBones[ui];
            while (uiMine < m_uiCount && m_spBones[uiMine] < usBone) {
                uiMine++;
            }
            if (uiMine == m_uiCount || m_spBones[uiMine] != usBone) {
                return false;
            }
            uiMine++;
        }
        return true;
    }

    // UnionSize
    //   The number of bones in this set or kOther.
    std::uint32_t UnionSize(const BoneSet& kOther) const {
        std::uint32_t uiA = 0;
        std::uint32_t uiB = 0;
        std::uint32_t uiSize = 0;
        for (;;) {
            const std::uint16_t usA = uiA < m_uiCount ? m_spBones[uiA] : END_OF_SET;
            const std::uint16_t usB = uiB < kOther.m_uiCount ? kOther.m_spBones[uiB] : END_OF_SET;
            if (usA == END_OF_SET && usB == END_OF_SET) {
                return uiSize;
            }
            if (usA <= usB) {
                uiA++;
            }
            if (usB <= usA) {
                uiB++;
            }
            uiSize++;
        }
    }

    // Unite
    //   Becomes the union of this set and kOther; false when memory runs out.
    bool Unite(const BoneSet& kOther) {
        for (std::uint32_t ui = 0; ui < kOther.m_uiCount; ui++) {
            if (!Insert(kOther.m_spBones[ui])) {
                return false;
            }
        }
        return true;
    }

    // IndexOf
    //   The position of usBone in the set; the size when absent.
    std::uint32_t IndexOf(std::uint16_t usBone) const {
        const std::uint16_t* pusBegin = m_spBones.get();
        const std::uint16_t* pusEnd = pusBegin + m_uiCount;
        const std::uint16_t* pusAt = std::lower_bound(pusBegin, pusEnd, usBone);
        if (pusAt == pusEnd || *pusAt != usBone) {
            return m_uiCount;
        }
        return static_cast<std::uint32_t>(pusAt - pusBegin);
    }

    std::uint32_t GetSize() const { return m_uiCount; }
    std::uint16_t operator[](std::uint32_t ui) const { return m_spBones[ui]; }

private:
    static std::uint64_t Bit(std::uint16_t usBone) { return std::uint64_t{1} << (usBone % 64u); }

    bool Reserve(std::uint32_t uiCapacity) {
        if (uiCapacity <= m_uiCapacity) {
            return true;
        }
        std::unique_ptr<std::uint16_t[]> spBones(new (std::nothrow) std::uint16_t[uiCapacity]);
        if (!spBones) {
            return false;
        }
        std::copy(m_spBones.get(), m_spBones.get() + m_uiCount, spBones.get());
        m_spBones = std::move(spBones);
        m_uiCapacity = uiCapacity;
        return true;
    }

    std::unique_ptr<std::uint16_t[]> m_spBones;
    std::uint32_t m_uiCount = 0;
    std::uint32_t m_uiCapacity = 0;
    std::uint64_t m_uiSignature = 0;
};

using Triangle = std::array<std::uint16_t, 3>;

// The whole build: influences, reduction, bone sets, merging, assignment and the partitions.
class PartitionBuilder {
public:
    PartitionBuilder(const NiTriBasedGeomData& kData, const NiSkinData& kSkinData,
                     std::uint32_t uiBonesPerPartition, std::uint32_t uiBonesPerVertex,
                     bool bAlwaysBoneIndices)
        : m_kData(kData), m_kSkinData(kSkinData), m_uiBonesPerPartition(uiBonesPerPartition),
          m_uiBonesPerVertex(uiBonesPerVertex), m_bAlwaysBoneIndices(bAlwaysBoneIndices),
          m_uiVertices(kData.GetVertexCount()), m_kTriangleMap(TRIANGLE_MAP_BUCKETS) {}

    // Build
    //   Runs every step; false when the mesh cannot be partitioned within the limits.
    bool Build(std::unique_ptr<NiSkinPartition::Partition[]>& spPartitions,
               std::uint32_t& uiPartitions) {
        return GatherInfluences() && ReadTriangles() && ReduceInfluences() && MakeBoneSets() &&
               MergeBoneSets() && AssignTriangles() && MakePartitions(spPartitions, uiPartitions);
    }

private:
    static bool IsDegenerate(const Triangle& kTri) {
        return kTri[0] == kTri[1] || kTri[1] == kTri[2] || kTri[0] == kTri[2];
    }

    // GatherInfluences
    //   Each vertex's (bone, weight) list in bone order, scaled to sum to 1. The weights must
    //   be held and name vertices of the mesh, and bone numbers must stay below the end value
    //   of a set walk.
    bool GatherInfluences() {
        const std::uint32_t uiBones = m_kSkinData.GetBoneCount();
        if (uiBones > END_OF_SET) {
            return false;
        }
        m_kInfluences.resize(m_uiVertices);
        m_kWeighted.assign(m_uiVertices, 0);
        const NiSkinData::BoneData* pkBones = m_kSkinData.GetBoneData();
        for (std::uint32_t uiBone = 0; uiBone < uiBones; uiBone++) {
            const NiSkinData::BoneData& kBone = pkBones[uiBone];
            if (kBone.m_usVerts > 0 && !kBone.m_pkBoneVertData) {
                return false;
            }
            for (std::uint32_t ui = 0; ui < kBone.m_usVerts; ui++) {
                const NiSkinData::BoneVertData& kWeight = kBone.m_pkBoneVertData[ui];
                if (kWeight.m_usVert >= m_uiVertices ||
                    !m_kInfluences[kWeight.m_usVert].Add(uiBone, kWeight.m_fWeight)) {
                    return false;
                }
            }
        }
        // A vertex whose weights do not add up to something positive cannot be scaled; it
        // may only stay out of the triangles.
        for (std::uint32_t ui = 0; ui < m_uiVertices; ui++) {
            m_kWeighted[ui] = m_kInfluences[ui].GetCount() > 0 && m_kInfluences[ui].Normalize();
        }
        return true;
    }

    // ReadTriangles
    //   The triangles in index order; every index must name a vertex, and every vertex of a
    //   non-degenerate triangle must carry weight.
    bool ReadTriangles() {
        const std::uint16_t usTriangles = m_kData.GetTriangleCount();
        m_kTriangles.resize(usTriangles);
        for (std::uint16_t us = 0; us < usTriangles; us++) {
            Triangle& kTri = m_kTriangles[us];
            m_kData.GetTriangleIndices(us, kTri[0], kTri[1], kTri[2]);
            for (std::uint16_t usVertex : kTri) {
                if (usVertex >= m_uiVertices) {
                    return false;
                }
            }
            if (IsDegenerate(kTri)) {
                continue;
            }
            for (std::uint16_t usVertex : kTri) {
                if (!m_kWeighted[usVertex]) {
                    return false;
                }
            }
        }
        return true;
    }

    // FillTriangleMap
    //   Each bone of the triangle's corners -> the largest weight it has on them.
    void FillTriangleMap(const Triangle& kTri) {
        m_kTriangleMap.RemoveAll();
        for (std::uint16_t usVertex : kTri) {
            const InfluenceList& kList = m_kInfluences[usVertex];
            for (std::uint32_t ui = 0; ui < kList.GetCount(); ui++) {
                float fWeight = 0.0f;
                if (!m_kTriangleMap.GetAt(kList[ui].m_uiBone, fWeight) ||
                    kList[ui].m_fWeight > fWeight) {
                    m_kTriangleMap.SetAt(kList[ui].m_uiBone, kList[ui].m_fWeight);
                }
            }
        }
    }

    // CountTriangleBones
    //   The number of different bones on the triangle's corners.
    std::uint32_t CountTriangleBones(const Triangle& kTri) {
        m_uiStamp++;
        std::uint32_t uiCount = 0;
        for (std::uint16_t usVertex : kTri) {
            const InfluenceList& kList = m_kInfluences[usVertex];
            for (std::uint32_t ui = 0; ui < kList.GetCount(); ui++) {
                std::uint32_t& uiMark = m_kBoneStamps[kList[ui].m_uiBone];
                if (uiMark != m_uiStamp) {
                    uiMark = m_uiStamp;
                    uiCount++;
                }
            }
        }
        return uiCount;
    }

    // PickWeakestBone
    //   The bone of the map with the smallest weight: buckets in ascending order, each chain
    //   from its head, the first smallest met.
    std::uint32_t PickWeakestBone() const {
        NiHashMap<std::uint32_t, float>::Position kPos = m_kTriangleMap.GetFirstPos();
        std::uint32_t uiPick = 0;
        float fPick = 0.0f;
        bool bFirst = true;
        while (kPos) {
            std::uint32_t uiBone = 0;
            float fWeight = 0.0f;
            m_kTriangleMap.GetNext(kPos, uiBone, fWeight);
            if (bFirst || fWeight < fPick) {
                uiPick = uiBone;
                fPick = fWeight;
                bFirst = false;
            }
        }
        return uiPick;
    }

    // GatherTwins
    //   usVertex and the vertices at its position whose lists name the same bones in the same
    //   order, found by walking the position sort both ways from its place.
    void GatherTwins(std::uint16_t usVertex, std::vector<std::uint16_t>& kTwins) const {
        kTwins.clear();
        kTwins.push_back(usVertex);
        const InfluenceList& kList = m_kInfluences[usVertex];
        const std::uint32_t uiPlace = m_spInverse[usVertex];
        for (std::uint32_t ui = uiPlace; ui-- > 0;) {
            const std::uint16_t usOther = m_spOrder[ui];
            if (m_kData.CompareVertices(usOther, usVertex, NiGeometryData::VERTEX_MASK) != 0) {
                break;
            }
            if (m_kInfluences[usOther].HasSameBones(kList)) {
                kTwins.push_back(usOther);
            }
        }
        for (std::uint32_t ui = uiPlace + 1; ui < m_uiVertices; ui++) {
            const std::uint16_t usOther = m_spOrder[ui];
            if (m_kData.CompareVertices(usOther, usVertex, NiGeometryData::VERTEX_MASK) != 0) {
                break;
            }
            if (m_kInfluences[usOther].HasSameBones(kList)) {
                kTwins.push_back(usOther);
            }
        }
    }

    // ReduceTriangle
    //   Takes the weakest bone away from the triangle's corners (and their twins, so that
    //   seams stay closed) until the triangle has the partition's bone count; false when a
    //   vertex would lose its last bone.
    bool ReduceTriangle(const Triangle& kTri) {
        FillTriangleMap(kTri);
        std::vector<std::uint16_t> kTwins;
        while (m_kTriangleMap.GetCount() > m_uiBonesPerPartition) {
            const std::uint32_t uiBone = PickWeakestBone();
            for (std::uint16_t usCorner : kTri) {
                GatherTwins(usCorner, kTwins);
                for (std::uint16_t usVertex : kTwins) {
                    InfluenceList& kList = m_kInfluences[usVertex];
                    if (!kList.Remove(uiBone)) {
                        continue;
                    }
                    if (kList.GetCount() == 0 || !kList.Normalize()) {
                        return false;
                    }
                }
            }
            FillTriangleMap(kTri);
        }
        return true;
    }

    // ReduceInfluences
    //   Every triangle down to the bones a partition holds, then every vertex down to the
    //   weights a vertex blends.
    bool ReduceInfluences() {
        m_kData.SortVertices(m_spOrder, m_spInverse, NiGeometryData::VERTEX_MASK);
        if (m_uiVertices > 0 && (!m_spOrder || !m_spInverse)) {
            return false;
        }
        m_kBoneStamps.assign(m_kSkinData.GetBoneCount(), 0);
        for (const Triangle& kTri : m_kTriangles) {
            if (IsDegenerate(kTri)) {
                continue;
            }
            // The map only matters for a triangle over the limit.
            if (CountTriangleBones(kTri) > m_uiBonesPerPartition && !ReduceTriangle(kTri)) {
                return false;
            }
        }
        m_kTriangleMap.RemoveAll();

        for (std::uint32_t ui = 0; ui < m_uiVertices; ui++) {
            InfluenceList& kList = m_kInfluences[ui];
            if (kList.GetCount() > m_uiBonesPerVertex) {
                kList.KeepHeaviest(m_uiBonesPerVertex);
                if (!kList.Normalize() && m_kWeighted[ui]) {
                    return false;
                }
            }
        }
        return true;
    }

    // MakeTriangleSet
    //   The bones of the triangle's three vertices.
    bool MakeTriangleSet(const Triangle& kTri, BoneSet& kSet) const {
        kSet.Clear();
        for (std::uint16_t usVertex : kTri) {
            const InfluenceList& kList = m_kInfluences[usVertex];
            for (std::uint32_t ui = 0; ui < kList.GetCount(); ui++) {
                if (!kSet.Insert(static_cast<std::uint16_t>(kList[ui].m_uiBone))) {
                    return false;
                }
            }
        }
        return true;
    }

    // RemoveSetAt
    //   Deletes set uiIndex by moving the last set into its place.
    void RemoveSetAt(std::size_t uiIndex) {
        if (uiIndex + 1 != m_kSets.size()) {
            m_kSets[uiIndex] = std::move(m_kSets.back());
        }
        m_kSets.pop_back();
    }

    // MakeBoneSets
    //   One set per triangle that no listed set contains; listed sets the new one contains
    //   give way to it.
    bool MakeBoneSets() {
        BoneSet kSet;
        for (const Triangle& kTri : m_kTriangles) {
            if (IsDegenerate(kTri)) {
                continue;
            }
            if (!MakeTriangleSet(kTri, kSet)) {
                return false;
            }
            const bool bContained =
                std::any_of(m_kSets.begin(), m_kSets.end(),
                            [&kSet](const BoneSet& kListed) { return kListed.Contains(kSet); });
            if (bContained) {
                continue;
            }
            for (std::size_t ui = 0; ui < m_kSets.size();) {
                if (kSet.Contains(m_kSets[ui])) {
                    RemoveSetAt(ui);
                } else {
                    ui++;
                }
            }
            m_kSets.emplace_back();
            if (!m_kSets.back().CopyFrom(kSet)) {
                return false;
            }
        }
        return true;
    }

    // MergeBoneSets
    //   Repeatedly unites the pair of sets that shares the most bones while the union stays
    //   within the limit (the first such pair in list order), dropping the sets the union
    //   then contains.
    bool MergeBoneSets() {
        for (;;) {
            bool bFound = false;
            std::size_t uiBestI = 0;
            std::size_t uiBestJ = 0;
            std::uint32_t uiBestOverlap = 0;
            const std::size_t uiSets = m_kSets.size();
            for (std::size_t ui = 0; ui < uiSets; ui++) {
                const BoneSet& kA = m_kSets[ui];
                for (std::size_t uj = ui + 1; uj < uiSets; uj++) {
                    const BoneSet& kB = m_kSets[uj];
                    // The overlap is at most the smaller size: such a pair cannot beat the pick.
                    if (bFound && std::min(kA.GetSize(), kB.GetSize()) <= uiBestOverlap) {
                        continue;
                    }
                    const std::uint32_t uiUnion = kA.UnionSize(kB);
                    if (uiUnion > m_uiBonesPerPartition) {
                        continue;
                    }
                    const std::uint32_t uiOverlap = kA.GetSize() + kB.GetSize() - uiUnion;
                    if (!bFound || uiOverlap > uiBestOverlap) {
                        bFound = true;
                        uiBestI = ui;
                        uiBestJ = uj;
                        uiBestOverlap = uiOverlap;
                    }
                }
            }
            if (!bFound) {
                return true;
            }

            if (!m_kSets[uiBestI].Unite(m_kSets[uiBestJ])) {
                return false;
            }
            // uiBestI < uiBestJ, so removing set j never moves set i.
            RemoveSetAt(uiBestJ);
            for (std::size_t uk = 0; uk < m_kSets.size();) {
                if (uk != uiBestI && m_kSets[uiBestI].Contains(m_kSets[uk])) {
                    if (m_kSets.size() - 1 == uiBestI) {
                        // The union itself is the last set: it moves into the freed place.
                        uiBestI = uk;
                    }
                    RemoveSetAt(uk);
                } else {
                    uk++;
                }
            }
        }
    }

    // AssignTriangles
    //   Each non-degenerate triangle to the first set in use that holds its vertices' bones,
    //   else to the first unused one that does; then the unused sets are dropped.
    bool AssignTriangles() {
        m_kAssignment.assign(m_kTriangles.size(), NO_PARTITION);
        m_kInUse.assign(m_kSets.size(), 0);
        BoneSet kSet;
        for (std::size_t uiTri = 0; uiTri < m_kTriangles.size(); uiTri++) {
            const Triangle& kTri = m_kTriangles[uiTri];
            if (IsDegenerate(kTri)) {
                continue;
            }
            if (!MakeTriangleSet(kTri, kSet)) {
                return false;
            }
            std::uint32_t uiUsed = NO_PARTITION;
            std::uint32_t uiUnused = NO_PARTITION;
            for (std::size_t ui = 0; ui < m_kSets.size(); ui++) {
                if (!m_kSets[ui].Contains(kSet)) {
                    continue;
                }
                if (m_kInUse[ui]) {
                    uiUsed = static_cast<std::uint32_t>(ui);
                    break;
                }
                if (uiUnused == NO_PARTITION) {
                    uiUnused = static_cast<std::uint32_t>(ui);
                }
            }
            const std::uint32_t uiSet = uiUsed != NO_PARTITION ? uiUsed : uiUnused;
            if (uiSet == NO_PARTITION) {
                return false;
            }
            m_kInUse[uiSet] = 1;
            m_kAssignment[uiTri] = uiSet;
        }

        for (std::size_t ui = 0; ui < m_kSets.size();) {
            if (m_kInUse[ui]) {
                ui++;
                continue;
            }
            const std::size_t uiLast = m_kSets.size() - 1;
            if (ui != uiLast) {
                m_kInUse[ui] = m_kInUse[uiLast];
                for (std::uint32_t& uiAssigned : m_kAssignment) {
                    if (uiAssigned == uiLast) {
                        uiAssigned = static_cast<std::uint32_t>(ui);
                    }
                }
            }
            RemoveSetAt(ui);
            m_kInUse.pop_back();
        }
        return true;
    }

    // FillPartition
    //   Partition kPartition from set uiSet and its triangles (ascending).
    bool FillPartition(std::uint32_t uiSet, const std::vector<std::uint32_t>& kTriangles,
                       NiSkinPartition::Partition& kPartition) {
        const BoneSet& kSet = m_kSets[uiSet];
        const std::uint32_t uiBones = std::max(kSet.GetSize(), m_uiBonesPerVertex);
        kPartition.m_usTriangles = static_cast<std::uint16_t>(kTriangles.size());
        kPartition.m_usBones = static_cast<std::uint16_t>(uiBones);
        kPartition.m_usStrips = 0;
        kPartition.m_pusBones.reset(new (std::nothrow) std::uint16_t[uiBones]());
        kPartition.m_pusTriList.reset(new (std::nothrow) std::uint16_t[3 * kTriangles.size()]);
        if (!kPartition.m_pusBones || !kPartition.m_pusTriList) {
            return false;
        }
        for (std::uint32_t ui = 0; ui < kSet.GetSize(); ui++) {
            kPartition.m_pusBones[ui] = kSet[ui];
        }

        // Local vertices in the order the triangles' corners meet them.
        std::vector<std::uint16_t> kVertexMap;
        m_uiStamp++;
        std::size_t uiIndex = 0;
        for (std::uint32_t uiTri : kTriangles) {
            for (std::uint16_t usVertex : m_kTriangles[uiTri]) {
                if (m_kLocalStamps[usVertex] != m_uiStamp) {
                    m_kLocalStamps[usVertex] = m_uiStamp;
                    m_kLocalIndices[usVertex] = static_cast<std::uint16_t>(kVertexMap.size());
                    kVertexMap.push_back(usVertex);
                }
                kPartition.m_pusTriList[uiIndex++] = m_kLocalIndices[usVertex];
            }
        }
        const std::uint32_t uiVertices = static_cast<std::uint32_t>(kVertexMap.size());
        kPartition.m_usVertices = static_cast<std::uint16_t>(uiVertices);
        kPartition.m_pusVertexMap.reset(new (std::nothrow) std::uint16_t[uiVertices]);
        if (!kPartition.m_pusVertexMap) {
            return false;
        }
        std::copy(kVertexMap.begin(), kVertexMap.end(), kPartition.m_pusVertexMap.get());

        const bool bIndexed = m_uiBonesPerPartition != m_uiBonesPerVertex;
        const std::uint32_t uiPerVertex = bIndexed ? m_uiBonesPerVertex : uiBones;
        kPartition.m_usBonesPerVertex = static_cast<std::uint16_t>(uiPerVertex);
        const std::uint32_t uiWeights = uiVertices * uiPerVertex;
        kPartition.m_pfWeights.reset(new (std::nothrow) float[uiWeights]());
        if (bIndexed || m_bAlwaysBoneIndices) {
            kPartition.m_pucBonePalette.reset(new (std::nothrow) std::uint8_t[uiWeights]());
            if (!kPartition.m_pucBonePalette) {
                return false;
            }
        }
        if (!kPartition.m_pfWeights) {
            return false;
        }

        std::vector<Influence> kLocal;
        for (std::uint32_t uiLocal = 0; uiLocal < uiVertices; uiLocal++) {
            const InfluenceList& kList = m_kInfluences[kVertexMap[uiLocal]];
            float* pfWeights = kPartition.m_pfWeights.get() + uiLocal * uiPerVertex;
            std::uint8_t* pucIndices =
                kPartition.m_pucBonePalette
                    ? kPartition.m_pucBonePalette.get() + uiLocal * uiPerVertex
                    : nullptr;
            if (bIndexed) {
                // (weight, bone index) pairs filled up with (0, 0), heaviest first.
                kLocal.assign(uiPerVertex, Influence{0, 0.0f});
                for (std::uint32_t ui = 0; ui < kList.GetCount() && ui < uiPerVertex; ui++) {
                    const std::uint16_t usBone = static_cast<std::uint16_t>(kList[ui].m_uiBone);
                    const std::uint32_t uiBoneIndex = kSet.IndexOf(usBone);
                    if (uiBoneIndex >= kSet.GetSize()) {
                        return false;
                    }
                    kLocal[ui] = Influence{uiBoneIndex, kList[ui].m_fWeight};
                }
                std::stable_sort(kLocal.begin(), kLocal.end(),
                                 [](const Influence& kA, const Influence& kB) {
                                     return kA.m_fWeight > kB.m_fWeight;
                                 });
                for (std::uint32_t ui = 0; ui < uiPerVertex; ui++) {
                    pfWeights[ui] = kLocal[ui].m_fWeight;
                    pucIndices[ui] = static_cast<std::uint8_t>(kLocal[ui].m_uiBone);
                }
            } else {
                // One weight per partition bone; the filler bones weigh nothing.
                for (std::uint32_t ui = 0; ui < uiPerVertex; ui++) {
                    pfWeights[ui] = ui < kSet.GetSize() ? kList.GetWeightOf(kSet[ui]) : 0.0f;
                    if (pucIndices) {
                        pucIndices[ui] = static_cast<std::uint8_t>(ui);
                    }
                }
            }
        }
        return true;
    }

    // MakePartitions
    //   One partition per remaining set.
    bool MakePartitions(std::unique_ptr<NiSkinPartition::Partition[]>& spPartitions,
                        std::uint32_t& uiPartitions) {
        uiPartitions = static_cast<std::uint32_t>(m_kSets.size());
        spPartitions.reset();
        if (uiPartitions == 0) {
            return true;
        }
        std::vector<std::vector<std::uint32_t>> kTrianglesOf(uiPartitions);
        for (std::size_t uiTri = 0; uiTri < m_kAssignment.size(); uiTri++) {
            if (m_kAssignment[uiTri] != NO_PARTITION) {
                kTrianglesOf[m_kAssignment[uiTri]].push_back(static_cast<std::uint32_t>(uiTri));
            }
        }
        spPartitions.reset(new (std::nothrow) NiSkinPartition::Partition[uiPartitions]);
        if (!spPartitions) {
            return false;
        }
        m_kLocalStamps.assign(m_uiVertices, 0);
        m_kLocalIndices.assign(m_uiVertices, 0);
        for (std::uint32_t ui = 0; ui < uiPartitions; ui++) {
            if (!FillPartition(ui, kTrianglesOf[ui], spPartitions[ui])) {
                spPartitions.reset();
                return false;
            }
        }
        return true;
    }

    const NiTriBasedGeomData& m_kData;
    const NiSkinData& m_kSkinData;
    const std::uint32_t m_uiBonesPerPartition;
    const std::uint32_t m_uiBonesPerVertex;
    const bool m_bAlwaysBoneIndices;
    const std::uint32_t m_uiVertices;

    std::vector<InfluenceList> m_kInfluences;
    // Whether each vertex's weights could be scaled to sum to 1.
    std::vector<std::uint8_t> m_kWeighted;
    std::vector<Triangle> m_kTriangles;
    std::unique_ptr<std::uint16_t[]> m_spOrder;
    std::unique_ptr<std::uint16_t[]> m_spInverse;
    NiHashMap<std::uint32_t, float> m_kTriangleMap;
    std::vector<BoneSet> m_kSets;
    std::vector<std::uint8_t> m_kInUse;
    std::vector<std::uint32_t> m_kAssignment;
    // Marks of one pass (bones counted, vertices given a local index), told apart by stamp.
    std::uint32_t m_uiStamp = 0;
    std::vector<std::uint32_t> m_kBoneStamps;
    std::vector<std::uint32_t> m_kLocalStamps;
    std::vector<std::uint16_t> m_kLocalIndices;
};

} // namespace

bool NiSkinPartition::MakePartitions(const NiTriBasedGeomData* pkData, const NiSkinData* pkSkinData,
                                     std::uint8_t ucBonesPerPartition,
                                     std::uint8_t ucBonesPerVertex, bool bAlwaysBoneIndices) {
    if (!pkData || !pkSkinData || ucBonesPerPartition == 0 || ucBonesPerVertex == 0) {
        return false;
    }
    std::unique_ptr<Partition[]> spPartitions;
    std::uint32_t uiPartitions = 0;
    {
        PartitionBuilder kBuilder(*pkData, *pkSkinData, ucBonesPerPartition, ucBonesPerVertex,
                                  bAlwaysBoneIndices);
        if (!kBuilder.Build(spPartitions, uiPartitions)) {
            return false;
        }
    }
    SetPartitions(uiPartitions, std::move(spPartitions));
    return true;
}
