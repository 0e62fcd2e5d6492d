#include "engine/core/geometry/NiSkinInstance.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

// From this version the instance links its partition itself; older files keep it with the
// skin data.
constexpr std::uint32_t INSTANCE_PARTITION_VERSION = NiStreamVersion(10, 1, 0, 101);

// EntryAt
//   Entry uiIndex of an array whose entries lie uiStride bytes apart.
inline NiPoint3& EntryAt(NiPoint3* pkFirst, std::uint32_t uiIndex, std::uint32_t uiStride) {
    return *reinterpret_cast<NiPoint3*>(reinterpret_cast<std::byte*>(pkFirst) +
                                        std::size_t{uiIndex} * uiStride);
}

// ClearEntries
//   Sets uiCount entries to (0, 0, 0): one block for packed arrays, else entry by entry.
void ClearEntries(NiPoint3* pkFirst, std::uint32_t uiCount, std::uint32_t uiStride) {
    if (uiStride == sizeof(NiPoint3)) {
        std::memset(static_cast<void*>(pkFirst), 0, std::size_t{uiCount} * sizeof(NiPoint3));
        return;
    }
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        EntryAt(pkFirst, ui, uiStride) = NiPoint3::ZERO;
    }
}

// Four floats in one register; x, y, z in the first three lanes. The fourth lane is never
// stored, so it may hold whatever follows a point in memory.
typedef float Vector4 __attribute__((vector_size(16)));

// Load / LoadWide / StoreTo
//   A point into a register (the fourth lane 0); a point and the float after it in one
//   unaligned read, for points that are not the last of their array; a register's first three
//   lanes written to a point.
inline Vector4 Load(const NiPoint3& kPoint) {
    return Vector4{kPoint.x, kPoint.y, kPoint.z, 0.0f};
}
inline Vector4 LoadWide(const NiPoint3& kPoint) {
    Vector4 kValue;
    std::memcpy(&kValue, &kPoint, sizeof(kValue));
    return kValue;
}
inline void StoreTo(NiPoint3& kPoint, Vector4 kValue) {
    kPoint.x = kValue[0];
    kPoint.y = kValue[1];
    kPoint.z = kValue[2];
}

// A matrix as its three columns, so that M × p is a sum of three scaled columns.
struct Columns {
    Vector4 m_akColumn[3];

    explicit Columns(const NiMatrix3& kMatrix, float fScale) {
        for (unsigned int ui = 0; ui < 3; ui++) {
            const NiPoint3 kColumn = kMatrix.GetCol(ui) * fScale;
            m_akColumn[ui] = Load(kColumn);
        }
    }
    // Times
    //   M × p for p in the first three lanes of kPoint, each lane spread across a register:
    //   (c0 · x + c1 · y) + c2 · z.
    Vector4 Times(Vector4 kPoint) const {
        const Vector4 kX = __builtin_shufflevector(kPoint, kPoint, 0, 0, 0, 0);
        const Vector4 kY = __builtin_shufflevector(kPoint, kPoint, 1, 1, 1, 1);
        const Vector4 kZ = __builtin_shufflevector(kPoint, kPoint, 2, 2, 2, 2);
        return m_akColumn[0] * kX + m_akColumn[1] * kY + m_akColumn[2] * kZ;
    }
};

// What one Deform call writes.
struct DeformTargets {
    const NiPoint3* m_pkSrcVerts;
    const NiPoint3* m_pkSrcNormals;
    const NiPoint3* m_pkSrcBinormals;
    const NiPoint3* m_pkSrcTangents;
    std::uint32_t m_uiVertices;
    NiPoint3* m_pkDstVerts;
    NiPoint3* m_pkDstNormals;
    NiPoint3* m_pkDstBinormals;
    NiPoint3* m_pkDstTangents;
    std::uint32_t m_uiStride;
};

// AddShare
//   Adds kShare to the point at byte offset uiOffset of pkArray; bWide when a 16-byte read
//   there stays inside the array (a later vertex follows).
inline void AddShare(NiPoint3* pkArray, std::size_t uiOffset, bool bWide, Vector4 kShare) {
    NiPoint3& kPoint =
        *reinterpret_cast<NiPoint3*>(reinterpret_cast<std::byte*>(pkArray) + uiOffset);
    StoreTo(kPoint, (bWide ? LoadWide(kPoint) : Load(kPoint)) + kShare);
}

// DeformBone
//   Adds one bone's weighted share to every vertex it lists: positions through the scaled
//   rotation and the translation, and, as iVectors says (0 none, 1 normals, 3 normals,
//   binormals and tangents), the vectors through the rotation alone. False when a weight
//   names a vertex past the count (that weight is skipped). Each share is
//   ((M × p) + t) × w added to what the vertex holds, lane by lane, so a point's sum is the
//   same whatever the register width.
template <int iVectors>
bool DeformBone(const DeformTargets& kTargets, const NiTransform& kBone,
                const NiSkinData::BoneVertData* pkWeights, std::uint32_t uiWeights) {
    const Columns kScaled(kBone.m_kRotate, kBone.m_fScale);
    const Columns kRotate(kBone.m_kRotate, 1.0f);
    const Vector4 kTranslate = Load(kBone.m_kTranslate);
    const DeformTargets kTo = kTargets;
    bool bInside = true;

    for (std::uint32_t ui = 0; ui < uiWeights; ui++) {
        const std::uint32_t uiVert = pkWeights[ui].m_usVert;
        const float fWeight = pkWeights[ui].m_fWeight;
        if (uiVert >= kTo.m_uiVertices) {
            bInside = false;
            continue;
        }
        // Every array holds at least the vertex count of points, so a vertex before the last
        // is followed by at least one more float in each of them.
        const bool bWide = uiVert + 1 < kTo.m_uiVertices;
        const std::size_t uiOffset = std::size_t{uiVert} * kTo.m_uiStride;
        const Vector4 kWeight = Vector4{fWeight, fWeight, fWeight, fWeight};
        auto Source = [bWide](const NiPoint3* pkArray, std::uint32_t uiIndex) {
            return bWide ? LoadWide(pkArray[uiIndex]) : Load(pkArray[uiIndex]);
        };
        AddShare(kTo.m_pkDstVerts, uiOffset, bWide,
                 (kScaled.Times(Source(kTo.m_pkSrcVerts, uiVert)) + kTranslate) * kWeight);
        if constexpr (iVectors >= 1) {
            AddShare(kTo.m_pkDstNormals, uiOffset, bWide,
                     kRotate.Times(Source(kTo.m_pkSrcNormals, uiVert)) * kWeight);
        }
        if constexpr (iVectors >= 3) {
            AddShare(kTo.m_pkDstBinormals, uiOffset, bWide,
                     kRotate.Times(Source(kTo.m_pkSrcBinormals, uiVert)) * kWeight);
            AddShare(kTo.m_pkDstTangents, uiOffset, bWide,
                     kRotate.Times(Source(kTo.m_pkSrcTangents, uiVert)) * kWeight);
        }
    }
    return bInside;
}

// Spread
//   A register whose four lanes are lane uiLane of kValue.
template <int iLane>
inline Vector4 Spread(Vector4 kValue) {
    return __builtin_shufflevector(kValue, kValue, iLane, iLane, iLane, iLane);
}

// LoadColumn
//   Four floats of a prepared bone transform into a register.
inline Vector4 LoadColumn(const float* pfColumn) {
    Vector4 kValue;
    std::memcpy(&kValue, pfColumn, sizeof(kValue));
    return kValue;
}

// One source point's lanes, each spread across a register.
struct SpreadPoint {
    Vector4 m_kX;
    Vector4 m_kY;
    Vector4 m_kZ;

    explicit SpreadPoint(Vector4 kPoint)
        : m_kX(Spread<0>(kPoint)), m_kY(Spread<1>(kPoint)), m_kZ(Spread<2>(kPoint)) {}
    // Times
    //   M × p as Columns::Times gives it, with M's columns from pfColumns (three of four).
    Vector4 Times(const float (*pfColumns)[4]) const {
        return LoadColumn(pfColumns[0]) * m_kX + LoadColumn(pfColumns[1]) * m_kY +
               LoadColumn(pfColumns[2]) * m_kZ;
    }
};

// PrepareBoneColumns
//   kBone's skinning transform written as registers for DeformByVertex.
void PrepareBoneColumns(NiSkinDeformOrder::BoneColumns& kColumns, const NiTransform& kBone) {
    const Columns kScaled(kBone.m_kRotate, kBone.m_fScale);
    const Columns kRotate(kBone.m_kRotate, 1.0f);
    const Vector4 kTranslate = Load(kBone.m_kTranslate);
    for (unsigned int ui = 0; ui < 3; ui++) {
        std::memcpy(kColumns.m_afScaled[ui], &kScaled.m_akColumn[ui], sizeof(Vector4));
        std::memcpy(kColumns.m_afRotate[ui], &kRotate.m_akColumn[ui], sizeof(Vector4));
    }
    std::memcpy(kColumns.m_afTranslate, &kTranslate, sizeof(Vector4));
    for (unsigned int ui = 0; ui < 3; ui++) {
        for (unsigned int uiLane = 0; uiLane < 4; uiLane++) {
            kColumns.m_afPaired[ui][uiLane] = kColumns.m_afScaled[ui][uiLane];
            kColumns.m_afPaired[ui][4 + uiLane] = kColumns.m_afRotate[ui][uiLane];
            kColumns.m_afRotatePaired[ui][uiLane] = kColumns.m_afRotate[ui][uiLane];
            kColumns.m_afRotatePaired[ui][4 + uiLane] = kColumns.m_afRotate[ui][uiLane];
        }
    }
    for (unsigned int uiLane = 0; uiLane < 4; uiLane++) {
        kColumns.m_afTranslatePaired[uiLane] = kColumns.m_afTranslate[uiLane];
        kColumns.m_afTranslatePaired[4 + uiLane] = 0.0f;
    }
}

// Outcomes of DeformByVertex.
enum class VertexPass { INSIDE, PAST_COUNT, STALE };

// NamesAVertexInside
//   Whether a weight sorted past the vertex count now names a vertex below uiVertices (the
//   order is then stale).
bool NamesAVertexInside(const NiSkinDeformOrder& kOrder, std::uint32_t uiVertices) {
    const NiSkinDeformOrder::Entry* pkEntries = kOrder.GetEntries();
    for (std::uint32_t uiEntry = kOrder.GetInsideCount(); uiEntry < kOrder.GetEntryCount();
         uiEntry++) {
        if (pkEntries[uiEntry].m_pkWeight->m_usVert < uiVertices) {
            return true;
        }
    }
    return false;
}

// DeformByVertex
//   Skins one vertex at a time through kOrder, whose bone columns are prepared: each vertex's
//   shares are summed in registers from (0, 0, 0) in the order DeformBone would add them, so
//   every float is the same, and stored once. INSIDE when done; PAST_COUNT
//   when done and some weight names a vertex past the count; STALE when a weight no longer names
//   the vertex it was sorted under (what was written is then to be redone).
template <int iVectors>
VertexPass DeformByVertex(const DeformTargets& kTo, const NiSkinDeformOrder& kOrder) {
    const std::uint32_t* puiStarts = kOrder.GetStarts();
    const NiSkinDeformOrder::Entry* pkEntries = kOrder.GetEntries();
    const std::uint32_t uiVertices = kTo.m_uiVertices;

    if (NamesAVertexInside(kOrder, uiVertices)) {
        return VertexPass::STALE;
    }

    for (std::uint32_t uiVert = 0; uiVert < uiVertices; uiVert++) {
        const bool bWide = uiVert + 1 < uiVertices;
        auto Source = [bWide, uiVert](const NiPoint3* pkArray) {
            return SpreadPoint(bWide ? LoadWide(pkArray[uiVert]) : Load(pkArray[uiVert]));
        };
        const SpreadPoint kPoint = Source(kTo.m_pkSrcVerts);
        Vector4 kPosition = {0.0f, 0.0f, 0.0f, 0.0f};
        Vector4 akVector[3] = {kPosition, kPosition, kPosition};
        SpreadPoint akSource[3] = {kPoint, kPoint, kPoint};
        if constexpr (iVectors >= 1) {
            akSource[0] = Source(kTo.m_pkSrcNormals);
        }
        if constexpr (iVectors >= 3) {
            akSource[1] = Source(kTo.m_pkSrcBinormals);
            akSource[2] = Source(kTo.m_pkSrcTangents);
        }

        const std::uint32_t uiEnd = puiStarts[uiVert + 1];
        for (std::uint32_t uiEntry = puiStarts[uiVert]; uiEntry < uiEnd; uiEntry++) {
            const NiSkinDeformOrder::Entry& kEntry = pkEntries[uiEntry];
            const NiSkinData::BoneVertData& kWeight = *kEntry.m_pkWeight;
            if (kWeight.m_usVert != uiVert) {
                return VertexPass::STALE;
            }
            const NiSkinDeformOrder::BoneColumns& kBone = *kEntry.m_pkColumns;
            const float fWeight = kWeight.m_fWeight;
            const Vector4 kWeights = {fWeight, fWeight, fWeight, fWeight};
            kPosition +=
                (kPoint.Times(kBone.m_afScaled) + LoadColumn(kBone.m_afTranslate)) * kWeights;
            for (int i = 0; i < iVectors; i++) {
                akVector[i] += akSource[i].Times(kBone.m_afRotate) * kWeights;
            }
        }

        const std::size_t uiOffset = std::size_t{uiVert} * kTo.m_uiStride;
        auto Put = [uiOffset](NiPoint3* pkArray, Vector4 kValue) {
            StoreTo(*reinterpret_cast<NiPoint3*>(reinterpret_cast<std::byte*>(pkArray) + uiOffset),
                    kValue);
        };
        Put(kTo.m_pkDstVerts, kPosition);
        if constexpr (iVectors >= 1) {
            Put(kTo.m_pkDstNormals, akVector[0]);
        }
        if constexpr (iVectors >= 3) {
            Put(kTo.m_pkDstBinormals, akVector[1]);
            Put(kTo.m_pkDstTangents, akVector[2]);
        }
    }
    return kOrder.GetInsideCount() == kOrder.GetEntryCount() ? VertexPass::INSIDE
                                                             : VertexPass::PAST_COUNT;
}

#if defined(__x86_64__) || defined(__i386__)
#define NI_SKIN_DEFORM_AVX 1

// Eight floats in one AVX register: a position (or binormal) in lanes 0 to 2 and a normal (or
// tangent) in lanes 4 to 6.
typedef float Vector8 __attribute__((vector_size(32)));

// The same register read in place from a 32-byte aligned float array (a typed read: a copy
// through memcpy would be split into halves that pass through the stack).
typedef float FloatsAsVector8 __attribute__((vector_size(32), __may_alias__));

// One vertex on its way through DeformByVertexPaired: its source lanes spread across eight-float
// registers (position beside normal, binormal beside tangent) and its two sums.
struct PairedVertex {
    Vector8 m_kX, m_kY, m_kZ;
    Vector8 m_kBX, m_kBY, m_kBZ;
    Vector8 m_kFirst, m_kSecond;
};

// StartPaired
//   Reads vertex uiVert's sources into kVertex (bWide when a later vertex follows) and clears
//   its sums.
template <int iVectors>
__attribute__((target("avx"), always_inline)) inline void
StartPaired(PairedVertex& kVertex, const NiPoint3* const* apkSources, std::uint32_t uiVert,
            bool bWide) {
    constexpr int iPoints = iVectors >= 3 ? 4 : 2;
    Vector4 akSource[4] = {};
    for (int i = 0; i < iPoints; i++) {
        const NiPoint3& kPoint = apkSources[i][uiVert];
        akSource[i] = bWide ? LoadWide(kPoint) : Load(kPoint);
    }
    kVertex.m_kX = __builtin_shufflevector(akSource[0], akSource[1], 0, 0, 0, 0, 4, 4, 4, 4);
    kVertex.m_kY = __builtin_shufflevector(akSource[0], akSource[1], 1, 1, 1, 1, 5, 5, 5, 5);
    kVertex.m_kZ = __builtin_shufflevector(akSource[0], akSource[1], 2, 2, 2, 2, 6, 6, 6, 6);
    kVertex.m_kBX = __builtin_shufflevector(akSource[2], akSource[3], 0, 0, 0, 0, 4, 4, 4, 4);
    kVertex.m_kBY = __builtin_shufflevector(akSource[2], akSource[3], 1, 1, 1, 1, 5, 5, 5, 5);
    kVertex.m_kBZ = __builtin_shufflevector(akSource[2], akSource[3], 2, 2, 2, 2, 6, 6, 6, 6);
    kVertex.m_kFirst = Vector8{};
    kVertex.m_kSecond = Vector8{};
}

// AddPaired
//   Adds kEntry's weighted share to kVertex, vertex uiVert; false, adding nothing, when the
//   weight no longer names uiVert.
template <int iVectors>
__attribute__((target("avx"), always_inline)) inline bool
AddPaired(PairedVertex& kVertex, const NiSkinDeformOrder::Entry& kEntry, std::uint32_t uiVert) {
    const NiSkinData::BoneVertData& kWeight = *kEntry.m_pkWeight;
    if (kWeight.m_usVert != uiVert) {
        return false;
    }
    const NiSkinDeformOrder::BoneColumns& kBone = *kEntry.m_pkColumns;
    const float fWeight = kWeight.m_fWeight;
    const Vector8 kWeights = {fWeight, fWeight, fWeight, fWeight,
                              fWeight, fWeight, fWeight, fWeight};
    const FloatsAsVector8* pkPaired = reinterpret_cast<const FloatsAsVector8*>(kBone.m_afPaired);
    const Vector8 kTranslate = *reinterpret_cast<const FloatsAsVector8*>(kBone.m_afTranslatePaired);
    kVertex.m_kFirst += (pkPaired[0] * kVertex.m_kX + pkPaired[1] * kVertex.m_kY +
                         pkPaired[2] * kVertex.m_kZ + kTranslate) *
                        kWeights;
    if constexpr (iVectors >= 3) {
        const FloatsAsVector8* pkRotate =
            reinterpret_cast<const FloatsAsVector8*>(kBone.m_afRotatePaired);
        kVertex.m_kSecond += (pkRotate[0] * kVertex.m_kBX + pkRotate[1] * kVertex.m_kBY +
                              pkRotate[2] * kVertex.m_kBZ) *
                             kWeights;
    }
    return true;
}

// FinishPaired
//   Writes kVertex's sums at byte offset uiOffset of the target arrays.
template <int iVectors>
__attribute__((target("avx"), always_inline)) inline void
FinishPaired(const PairedVertex& kVertex, NiPoint3* const* apkTargets, std::size_t uiOffset) {
    constexpr int iPoints = iVectors >= 3 ? 4 : 2;
    const Vector4 akResult[4] = {
        __builtin_shufflevector(kVertex.m_kFirst, kVertex.m_kFirst, 0, 1, 2, 3),
        __builtin_shufflevector(kVertex.m_kFirst, kVertex.m_kFirst, 4, 5, 6, 7),
        __builtin_shufflevector(kVertex.m_kSecond, kVertex.m_kSecond, 0, 1, 2, 3),
        __builtin_shufflevector(kVertex.m_kSecond, kVertex.m_kSecond, 4, 5, 6, 7)};
    for (int i = 0; i < iPoints; i++) {
        StoreTo(
            *reinterpret_cast<NiPoint3*>(reinterpret_cast<std::byte*>(apkTargets[i]) + uiOffset),
            akResult[i]);
    }
}

// DeformByVertexPaired
//   DeformByVertex for iVectors 1 or 3 with eight-float registers, for processors with AVX
//   (the caller checks): a position and its normal go through one multiply and add each, and
//   so do a binormal and its tangent. Every lane does the same operations in the same order as
//   DeformByVertex; the normal's lanes also add the 0 beside the translation, which leaves
//   their sum unchanged (a sum started from +0 never holds -0, so a share of -0 or +0 adds
//   alike). The helpers taking eight-float registers are always inlined, so none crosses a
//   call.
template <int iVectors>
__attribute__((target("avx"))) VertexPass DeformByVertexPaired(const DeformTargets& kTo,
                                                               const NiSkinDeformOrder& kOrder) {
    const std::uint32_t* puiStarts = kOrder.GetStarts();
    const NiSkinDeformOrder::Entry* pkEntries = kOrder.GetEntries();
    const std::uint32_t uiVertices = kTo.m_uiVertices;

    if (NamesAVertexInside(kOrder, uiVertices)) {
        return VertexPass::STALE;
    }

    const NiPoint3* const apkSources[4] = {kTo.m_pkSrcVerts, kTo.m_pkSrcNormals,
                                           kTo.m_pkSrcBinormals, kTo.m_pkSrcTangents};
    NiPoint3* const apkTargets[4] = {kTo.m_pkDstVerts, kTo.m_pkDstNormals, kTo.m_pkDstBinormals,
                                     kTo.m_pkDstTangents};
    for (std::uint32_t uiVert = 0; uiVert < uiVertices; uiVert++) {
        PairedVertex kVertex;
        StartPaired<iVectors>(kVertex, apkSources, uiVert, uiVert + 1 < uiVertices);
        const std::uint32_t uiEnd = puiStarts[uiVert + 1];
        for (std::uint32_t uiEntry = puiStarts[uiVert]; uiEntry < uiEnd; uiEntry++) {
            if (!AddPaired<iVectors>(kVertex, pkEntries[uiEntry], uiVert)) {
                return VertexPass::STALE;
            }
        }
        FinishPaired<iVectors>(kVertex, apkTargets, std::size_t{uiVert} * kTo.m_uiStride);
    }
    return kOrder.GetInsideCount() == kOrder.GetEntryCount() ? VertexPass::INSIDE
                                                             : VertexPass::PAST_COUNT;
}

// HasAvx
//   Whether this processor (and the system) runs AVX instructions; asked once.
bool HasAvx() {
    static const bool s_bAvx = __builtin_cpu_supports("avx");
    return s_bAvx;
}
#endif

} // namespace

NiSkinInstance::NiSkinInstance()
    : m_pkRootParent(nullptr), m_uiBoneArraySize(0), m_iFrameID(-1), m_uiBoneMatrixAllocatedSize(0),
      m_pvBoneMatrices(nullptr), m_uiBoneMatrixForm(0), m_pvRootMatrix(nullptr) {}

NiSkinInstance::NiSkinInstance(NiSkinData* pkSkinData, NiAVObject* pkRootParent,
                               std::unique_ptr<NiAVObject*[]> spBones)
    : m_spSkinData(pkSkinData), m_pkRootParent(pkRootParent), m_ppkBones(std::move(spBones)),
      m_uiBoneArraySize(m_ppkBones && pkSkinData ? pkSkinData->GetBoneCount() : 0), m_iFrameID(-1),
      m_uiBoneMatrixAllocatedSize(0), m_pvBoneMatrices(nullptr), m_uiBoneMatrixForm(0),
      m_pvRootMatrix(nullptr) {}

NiSkinInstance::~NiSkinInstance() {
    m_ppkBones.reset();
    m_uiBoneArraySize = 0;
    NiRenderer::RemoveSkinInstance(this);
    m_spSkinPartition = nullptr;
    m_spSkinData = nullptr;
}

NiObject* NiSkinInstance::CreateObject() {
    return new NiSkinInstance;
}

NiObject* NiSkinInstance::MakeClone(NiCloneContext& kCloning) {
    NiObject* pkFound = nullptr;
    bool bSkeletonCloned = m_pkRootParent && kCloning.m_kCloneMap.GetAt(m_pkRootParent, pkFound);
    for (std::uint32_t ui = 0; !bSkeletonCloned && ui < m_uiBoneArraySize; ui++) {
        bSkeletonCloned = m_ppkBones[ui] && kCloning.m_kCloneMap.GetAt(m_ppkBones[ui], pkFound);
    }
    // Without its skeleton a clone moves with the same bones: it shares this instance.
    if (!bSkeletonCloned) {
        return this;
    }

    // CloneOf
    //   The clone the run made of pkObject, else pkObject itself.
    auto CloneOf = [&kCloning](NiAVObject* pkObject) -> NiAVObject* {
        NiObject* pkClone = nullptr;
        if (pkObject && kCloning.m_kCloneMap.GetAt(pkObject, pkClone)) {
            NiAVObject* pkCloneObject = NiDynamicCast<NiAVObject>(pkClone);
            return pkCloneObject ? pkCloneObject : pkObject;
        }
        return pkObject;
    };

    NiSkinInstance* pkClone = new NiSkinInstance;
    NiObject::CopyMembers(pkClone, kCloning);
    pkClone->m_spSkinData = m_spSkinData;
    pkClone->m_spSkinPartition = m_spSkinPartition;
    pkClone->m_pkRootParent = CloneOf(m_pkRootParent);
    if (m_uiBoneArraySize > 0) {
        pkClone->m_ppkBones = std::make_unique<NiAVObject*[]>(m_uiBoneArraySize);
        pkClone->m_uiBoneArraySize = m_uiBoneArraySize;
        for (std::uint32_t ui = 0; ui < m_uiBoneArraySize; ui++) {
            pkClone->m_ppkBones[ui] = CloneOf(m_ppkBones[ui]);
        }
    }
    return pkClone;
}

void NiSkinInstance::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    kStream.ReadLinkID();
    if (kStream.GetFileVersion() >= INSTANCE_PARTITION_VERSION) {
        kStream.ReadLinkID();
    }
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
}

void NiSkinInstance::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    m_spSkinData = kStream.GetObjectFromLinkIDAs<NiSkinData>();
    if (kStream.GetFileVersion() >= INSTANCE_PARTITION_VERSION) {
        m_spSkinPartition = kStream.GetObjectFromLinkIDAs<NiSkinPartition>();
    }
    m_pkRootParent = kStream.GetObjectFromLinkIDAs<NiAVObject>();

    // Every queued bone link is taken, whatever happens, so that the objects after this one
    // find their own links.
    const std::uint32_t uiLinks = kStream.GetNumberOfLinkIDs();
    std::unique_ptr<NiAVObject*[]> spBones;
    if (uiLinks > 0) {
        spBones.reset(new (std::nothrow) NiAVObject*[uiLinks]());
    }
    for (std::uint32_t ui = 0; ui < uiLinks; ui++) {
        NiAVObject* pkBone = kStream.GetObjectFromLinkIDAs<NiAVObject>();
        if (spBones) {
            spBones[ui] = pkBone;
        }
    }
    if (uiLinks > 0 && !spBones) {
        kStream.SetReadFailed();
        return;
    }
    m_ppkBones = std::move(spBones);
    m_uiBoneArraySize = uiLinks;

    // One bone per bone record: the bones array is read as far as the skin data goes.
    if (uiLinks != GetBoneCount()) {
        kStream.SetReadFailed();
    }
}

void NiSkinInstance::AfterLink(NiObjectStream& kStream) {
    NiObject::AfterLink(kStream);
    if (kStream.GetFileVersion() < INSTANCE_PARTITION_VERSION && m_spSkinData) {
        // The first instance of the data takes the partition an old file kept with it.
        m_spSkinPartition = m_spSkinData->GetSkinPartition();
        m_spSkinData->SetSkinPartition(nullptr);
    }
    // The partition's bone lists index the skin data's bone records.
    if (m_spSkinPartition &&
        m_spSkinPartition->GetMaxBoneNumber() >= static_cast<std::int64_t>(GetBoneCount())) {
        kStream.SetReadFailed();
    }
    // The instance holds no reference to its root parent and bones: one that nothing of the
    // load keeps would be gone once the load ends, leaving the instance pointing at nothing.
    bool bKept = !m_pkRootParent || NiAVObject::IsKeptByLoad(kStream, m_pkRootParent);
    for (std::uint32_t ui = 0; bKept && ui < m_uiBoneArraySize; ui++) {
        bKept = !m_ppkBones[ui] || NiAVObject::IsKeptByLoad(kStream, m_ppkBones[ui]);
    }
    if (!bKept) {
        kStream.SetReadFailed();
    }
}

bool NiSkinInstance::RegisterForSave(NiObjectStream& kStream) {
    if (!NiObject::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spSkinData) {
        m_spSkinData->RegisterForSave(kStream);
    }
    if (m_spSkinPartition) {
        m_spSkinPartition->RegisterForSave(kStream);
    }
    if (m_pkRootParent) {
        m_pkRootParent->RegisterForSave(kStream);
    }
    for (std::uint32_t ui = 0; ui < m_uiBoneArraySize; ui++) {
        if (m_ppkBones[ui]) {
            m_ppkBones[ui]->RegisterForSave(kStream);
        }
    }
    return true;
}

void NiSkinInstance::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveLinkID(m_spSkinData);
    kStream.SaveLinkID(m_spSkinPartition);
    kStream.SaveLinkID(m_pkRootParent);
    const std::uint32_t uiBones = GetBoneCount();
    kStream.SaveBinary(uiBones);
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        kStream.SaveLinkID(ui < m_uiBoneArraySize ? m_ppkBones[ui] : nullptr);
    }
}

bool NiSkinInstance::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    const NiSkinInstance* pkOther = NiDynamicCast<NiSkinInstance>(pkObject);
    if (!pkOther) {
        return false;
    }
    NiSkinData* pkData = m_spSkinData;
    NiSkinData* pkOtherData = pkOther->m_spSkinData;
    if ((pkData == nullptr) != (pkOtherData == nullptr) ||
        (pkData && !pkData->IsEqual(pkOtherData))) {
        return false;
    }
    NiSkinPartition* pkPartition = m_spSkinPartition;
    NiSkinPartition* pkOtherPartition = pkOther->m_spSkinPartition;
    if (pkPartition) {
        return pkOtherPartition && pkPartition->IsEqual(pkOtherPartition);
    }
    return pkOtherPartition == nullptr;
}

void NiSkinInstance::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiSkinInstance::GetStaticTypeRecord()->GetName()));
    if (m_pkRootParent) {
        kStrings.Add(NiMakeTextString("Root Parent", m_pkRootParent->GetName()));
    }
    if (!m_spSkinData) {
        return;
    }
    kStrings.Add(NiMakeUIntString("Hardware partitions",
                                  m_spSkinPartition ? m_spSkinPartition->GetPartitionCount() : 0));
    const std::uint32_t uiBones = GetBoneCount();
    kStrings.Add(NiMakeUIntString("Bone Count", uiBones));

    // The bones are listed by name in byte order; the labels number the sorted list.
    std::vector<const char*> kNames(uiBones, "<noname>");
    for (std::uint32_t ui = 0; ui < uiBones && ui < m_uiBoneArraySize; ui++) {
        if (m_ppkBones[ui] && m_ppkBones[ui]->GetName()) {
            kNames[ui] = m_ppkBones[ui]->GetName();
        }
    }
    std::sort(kNames.begin(), kNames.end(),
              [](const char* pcA, const char* pcB) { return std::strcmp(pcA, pcB) < 0; });
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        char acLabel[16];
        BoundedSprintf(acLabel, sizeof(acLabel), "  %3d", static_cast<int>(ui));
        kStrings.Add(NiMakeTextString(acLabel, kNames[ui]));
    }
}

void NiSkinInstance::GetSkinnedBound(NiBound& kBound) const {
    kBound = NiBound();
    if (!m_spSkinData || !m_pkRootParent) {
        return;
    }
    const NiSkinData::BoneData* pkBoneData = m_spSkinData->GetBoneData();
    const std::uint32_t uiBones = std::min(GetBoneCount(), m_uiBoneArraySize);
    NiBound kSkinned;
    bool bAny = false;
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        const NiAVObject* pkBone = m_ppkBones[ui];
        if (!pkBone) {
            continue;
        }
        NiBound kBoneBound;
        kBoneBound.Transform(pkBoneData[ui].m_kBound, pkBone->GetWorldTransform());
        if (bAny) {
            kSkinned.Merge(kBoneBound);
        } else {
            kSkinned = kBoneBound;
            bAny = true;
        }
    }
    // No bone gives an empty bound, not some bone's.
    if (bAny) {
        kBound.Transform(kSkinned, GetWorldToSkin());
    }
}

bool NiSkinInstance::Deform(const NiPoint3* pkSrcVerts, const NiPoint3* pkSrcNBT,
                            std::uint32_t uiVertices, NiPoint3* pkDstVerts, NiPoint3* pkDstNormals,
                            NiPoint3* pkDstBinormals, NiPoint3* pkDstTangents,
                            std::uint32_t uiStride) const {
    if (!m_spSkinData || !m_pkRootParent || !HasAllBones() || !pkSrcVerts || !pkDstVerts ||
        uiStride < sizeof(NiPoint3) || uiStride % alignof(NiPoint3) != 0) {
        return false;
    }
    const bool bNormals = pkSrcNBT && pkDstNormals;
    const bool bBinormals = bNormals && pkDstBinormals && pkDstTangents;

    DeformTargets kTargets{};
    kTargets.m_pkSrcVerts = pkSrcVerts;
    kTargets.m_pkSrcNormals = pkSrcNBT;
    kTargets.m_pkSrcBinormals = pkSrcNBT ? pkSrcNBT + uiVertices : nullptr;
    kTargets.m_pkSrcTangents = pkSrcNBT ? pkSrcNBT + 2 * std::size_t{uiVertices} : nullptr;
    kTargets.m_uiVertices = uiVertices;
    kTargets.m_pkDstVerts = pkDstVerts;
    kTargets.m_pkDstNormals = pkDstNormals;
    kTargets.m_pkDstBinormals = pkDstBinormals;
    kTargets.m_pkDstTangents = pkDstTangents;
    kTargets.m_uiStride = uiStride;

    const NiTransform kWorldToSkin = GetWorldToSkin();
    const NiSkinData::BoneData* pkBoneData = m_spSkinData->GetBoneData();
    // SkinToSkin
    //   Bone uiBone's transform: skin space -> bone space -> world -> skin space.
    auto SkinToSkin = [&](std::uint32_t uiBone) {
        return kWorldToSkin *
               (m_ppkBones[uiBone]->GetWorldTransform() * pkBoneData[uiBone].m_kSkinToBone);
    };
    auto HasWeights = [pkBoneData](std::uint32_t uiBone) {
        return pkBoneData[uiBone].m_pkBoneVertData && pkBoneData[uiBone].m_usVerts != 0;
    };

    // Vertex by vertex through the kept order when this call can have it: each vertex is
    // read and written once. Bone by bone otherwise, adding into cleared arrays.
    bool bInside = true;
    bool bDone = false;
    if (m_kDeformOrder.TryAcquire()) {
        for (int iTry = 0; iTry < 2 && !bDone; iTry++) {
            if (!m_kDeformOrder.Matches(*m_spSkinData, uiVertices) &&
                !m_kDeformOrder.Build(*m_spSkinData, uiVertices)) {
                break;
            }
            NiSkinDeformOrder::BoneColumns* pkColumns = m_kDeformOrder.GetBoneColumns();
            for (std::uint32_t ui = 0; ui < GetBoneCount(); ui++) {
                if (HasWeights(ui)) {
                    PrepareBoneColumns(pkColumns[ui], SkinToSkin(ui));
                }
            }
            VertexPass ePass;
#ifdef NI_SKIN_DEFORM_AVX
            if (bNormals && HasAvx()) {
                ePass = bBinormals ? DeformByVertexPaired<3>(kTargets, m_kDeformOrder)
                                   : DeformByVertexPaired<1>(kTargets, m_kDeformOrder);
            } else
#endif
            {
                ePass = bBinormals ? DeformByVertex<3>(kTargets, m_kDeformOrder)
                        : bNormals ? DeformByVertex<1>(kTargets, m_kDeformOrder)
                                   : DeformByVertex<0>(kTargets, m_kDeformOrder);
            }
            if (ePass == VertexPass::STALE) {
                m_kDeformOrder.Clear();
                continue;
            }
            bInside = ePass == VertexPass::INSIDE;
            bDone = true;
        }
        m_kDeformOrder.Release();
    }

    if (!bDone) {
        ClearEntries(pkDstVerts, uiVertices, uiStride);
        if (bNormals) {
            ClearEntries(pkDstNormals, uiVertices, uiStride);
        }
        if (bBinormals) {
            ClearEntries(pkDstBinormals, uiVertices, uiStride);
            ClearEntries(pkDstTangents, uiVertices, uiStride);
        }
        for (std::uint32_t ui = 0; ui < GetBoneCount(); ui++) {
            if (!HasWeights(ui)) {
                continue;
            }
            const NiSkinData::BoneData& kBone = pkBoneData[ui];
            const NiTransform kSkinToSkin = SkinToSkin(ui);
            if (bBinormals) {
                bInside &= DeformBone<3>(kTargets, kSkinToSkin, kBone.m_pkBoneVertData.get(),
                                         kBone.m_usVerts);
            } else if (bNormals) {
                bInside &= DeformBone<1>(kTargets, kSkinToSkin, kBone.m_pkBoneVertData.get(),
                                         kBone.m_usVerts);
            } else {
                bInside &= DeformBone<0>(kTargets, kSkinToSkin, kBone.m_pkBoneVertData.get(),
                                         kBone.m_usVerts);
            }
        }
    }

    if (bNormals) {
        NiPoint3::UnitizeVectorsFast(pkDstNormals, uiVertices, uiStride);
    }
    if (bBinormals) {
        NiPoint3::UnitizeVectorsFast(pkDstBinormals, uiVertices, uiStride);
        NiPoint3::UnitizeVectorsFast(pkDstTangents, uiVertices, uiStride);
    }
    return bInside;
}

bool NiSkinInstance::IsValidForModelData(const NiGeometryData& kData) const {
    const std::int32_t iVertices = kData.GetVertexCount();
    if (m_spSkinData && m_spSkinData->GetMaxVertexIndex() >= iVertices) {
        return false;
    }
    // Before the load's after-link pass an old file's partition still sits with the data.
    const NiSkinPartition* apkPartitions[2] = {
        m_spSkinPartition, m_spSkinData ? m_spSkinData->GetSkinPartition() : nullptr};
    for (const NiSkinPartition* pkPartition : apkPartitions) {
        if (pkPartition &&
            (pkPartition->GetMaxVertexIndex() >= iVertices ||
             pkPartition->GetMaxBoneNumber() >= static_cast<std::int64_t>(GetBoneCount()))) {
            return false;
        }
    }
    return true;
}

bool NiSkinInstance::HasAllBones() const {
    const std::uint32_t uiBones = GetBoneCount();
    if (m_uiBoneArraySize < uiBones) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        if (!m_ppkBones[ui]) {
            return false;
        }
    }
    return true;
}

NiTransform NiSkinInstance::GetWorldToSkin() const {
    return m_spSkinData->GetRootParentToSkin() * m_pkRootParent->GetWorldTransform().Invert();
}
