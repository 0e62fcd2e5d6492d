/*
 * Loads, saves, compares and owns the partitions of a skinned mesh. Five 16-bit counts open each
 * record, and the length of every later array is derived from them through the Partition count
 * methods, so the load, save and compare paths depend on the same arithmetic. Optional arrays are
 * null when absent. The renderer keeps buffers through a pointer inside each partition, so it is
 * told to drop them before SetPartitions or the destructor releases the array.
 */
#include "engine/core/geometry/NiSkinPartition.h"

#include <cstring>
#include <new>

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// From this version a byte says whether the vertex map, the weights and the faces follow.
constexpr std::uint32_t HAS_ARRAYS_VERSION = NiStreamVersion(10, 0, 1, 18);

// The five counts that open a partition record.
constexpr std::uint32_t MIN_PARTITION_SIZE = 5 * 2;

// LoadArray
//   Reads uiCount numbers into a new array; false (array null) when the input cannot hold
//   them. Nothing is read for 0.
template <class T>
bool LoadArray(NiObjectStream& kStream, std::unique_ptr<T[]>& spArray, std::uint32_t uiCount) {
    spArray.reset();
    if (uiCount == 0) {
        // A zero count succeeds with a null array, but a stream that has already failed is still
        // reported. LoadPartition relies on this, because it reads its five counts without
        // checking them.
        return !kStream.HasReadFailed();
    }
    // The count comes from the file, so it is checked against the input before any memory is
    // requested for it.
    if (kStream.HasReadFailed() || !kStream.CanRead(uiCount, sizeof(T))) {
        return false;
    }
    spArray.reset(new (std::nothrow) T[uiCount]);
    if (!spArray) {
        kStream.SetReadFailed();
        return false;
    }
    kStream.LoadBinary(spArray.get(), uiCount);
    return !kStream.HasReadFailed();
}

// LoadHas
//   The has-field of the files that carry one, else true.
bool LoadHas(NiObjectStream& kStream, bool bCarried) {
    // Stays true for files without the field, so their arrays are read unconditionally.
    bool bHas = true;
    if (bCarried) {
        kStream.LoadBool(bHas);
    }
    return bHas;
}

// IsArrayEqual
//   Both null, or both held with equal first uiCount bytes.
bool IsArrayEqual(const void* pvA, const void* pvB, std::size_t uiBytes) {
    // A null array differs from a held one even when uiBytes is 0. Past this test one null means
    // both are, which keeps null away from memcmp.
    if ((pvA == nullptr) != (pvB == nullptr)) {
        return false;
    }
    return !pvA || uiBytes == 0 || std::memcmp(pvA, pvB, uiBytes) == 0;
}

} // namespace

NiSkinPartition::Partition::Partition()
    : m_usVertices(0), m_usTriangles(0), m_usBones(0), m_usStrips(0), m_usBonesPerVertex(0),
      m_pkBuffData(nullptr) {}

// Frees the arrays but not m_pkBuffData, which is a plain pointer. The renderer must have released
// its buffers before a partition is destroyed.
NiSkinPartition::Partition::~Partition() = default;

std::uint32_t NiSkinPartition::Partition::GetWeightCount() const {
    // Widening first keeps the product unsigned: 50000 vertices with 50000 bones each give
    // 2500000000, too much for a 32-bit int. The largest case, 65535 × 65535, still fits in 32
    // bits.
    return std::uint32_t{m_usVertices} * m_usBonesPerVertex;
}

std::uint32_t NiSkinPartition::Partition::GetStripLengthSum() const {
    std::uint32_t uiSum = 0;
    for (std::uint32_t ui = 0; m_pusStripLengths && ui < m_usStrips; ui++) {
        uiSum += m_pusStripLengths[ui];
    }
    return uiSum;
}

std::uint32_t NiSkinPartition::Partition::GetIndexCount() const {
    // Strips of lengths 5 and 4 give 9 indices; a plain list of 10 triangles gives 30. With strips
    // the lengths must already be in place, else the result is 0.
    return m_usStrips > 0 ? GetStripLengthSum() : 3u * m_usTriangles;
}

NiSkinPartition::NiSkinPartition() : m_uiPartitions(0) {}

NiSkinPartition::~NiSkinPartition() {
    // Must run while the partitions still exist, since each one holds its own m_pkBuffData.
    NiRenderer::RemoveSkinPartitionRendererData(this);
    m_pkPartitions.reset();
    m_uiPartitions = 0;
}

NiObject* NiSkinPartition::CreateObject() {
    return new NiSkinPartition;
}

void NiSkinPartition::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    std::uint32_t uiPartitions = 0;
    kStream.LoadBinary(uiPartitions);
    if (kStream.HasReadFailed() || !kStream.CanRead(uiPartitions, MIN_PARTITION_SIZE)) {
        return;
    }
    // Partitions are read into a local array and handed to the members only after the last one has
    // loaded, so a failure on the way leaves the object's earlier contents unchanged.
    std::unique_ptr<Partition[]> spPartitions;
    if (uiPartitions > 0) {
        spPartitions.reset(new (std::nothrow) Partition[uiPartitions]);
        if (!spPartitions) {
            kStream.SetReadFailed();
            return;
        }
    }
    for (std::uint32_t ui = 0; ui < uiPartitions; ui++) {
        if (!LoadPartition(kStream, spPartitions[ui])) {
            // LoadPartition also rejects data that was read without error, such as an index out of
            // range, so the stream is marked failed here for the caller to see.
            kStream.SetReadFailed();
            return;
        }
    }
    m_uiPartitions = uiPartitions;
    m_pkPartitions = std::move(spPartitions);
}

bool NiSkinPartition::LoadPartition(NiObjectStream& kStream, Partition& kPartition) {
    const bool bHasFields = kStream.GetFileVersion() >= HAS_ARRAYS_VERSION;
    kStream.LoadBinary(kPartition.m_usVertices);
    kStream.LoadBinary(kPartition.m_usTriangles);
    kStream.LoadBinary(kPartition.m_usBones);
    kStream.LoadBinary(kPartition.m_usStrips);
    kStream.LoadBinary(kPartition.m_usBonesPerVertex);
    if (!LoadArray(kStream, kPartition.m_pusBones, kPartition.m_usBones)) {
        return false;
    }

    // The has-field is read first and the array only if it is true. A false field leaves the array
    // null and loading goes on.
    if (LoadHas(kStream, bHasFields) &&
        !LoadArray(kStream, kPartition.m_pusVertexMap, kPartition.m_usVertices)) {
        return false;
    }
    if (LoadHas(kStream, bHasFields) &&
        !LoadArray(kStream, kPartition.m_pfWeights, kPartition.GetWeightCount())) {
        return false;
    }
    // Strip lengths have no has-field; a nonzero strip count announces them.
    if (kPartition.m_usStrips > 0 &&
        !LoadArray(kStream, kPartition.m_pusStripLengths, kPartition.m_usStrips)) {
        return false;
    }
    // Taken only after the strip lengths are loaded, because with strips it is their sum.
    const std::uint32_t uiIndices = kPartition.GetIndexCount();
    if (LoadHas(kStream, bHasFields) && !LoadArray(kStream, kPartition.m_pusTriList, uiIndices)) {
        return false;
    }
    // This field is read for every file version, unlike the three before it.
    bool bHasBoneIndices = false;
    kStream.LoadBool(bHasBoneIndices);
    if (bHasBoneIndices &&
        !LoadArray(kStream, kPartition.m_pucBonePalette, kPartition.GetWeightCount())) {
        return false;
    }
    // Catches a failed read of a has-field, after which no LoadArray call may have followed to
    // notice it.
    if (kStream.HasReadFailed()) {
        return false;
    }

    // Triangles name the partition's own vertices and bone indices its own bones, so that
    // whoever draws it stays inside its arrays.
    for (std::uint32_t ui = 0; kPartition.m_pusTriList && ui < uiIndices; ui++) {
        if (kPartition.m_pusTriList[ui] >= kPartition.m_usVertices) {
            return false;
        }
    }
    for (std::uint32_t ui = 0; kPartition.m_pucBonePalette && ui < kPartition.GetWeightCount();
         ui++) {
        if (kPartition.m_pucBonePalette[ui] >= kPartition.m_usBones) {
            return false;
        }
    }
    // Strips must hold the triangles the partition claims.
    if (kPartition.m_usStrips > 0) {
        std::uint32_t uiStripTriangles = 0;
        for (std::uint32_t ui = 0; ui < kPartition.m_usStrips; ui++) {
            const std::uint16_t usLength = kPartition.m_pusStripLengths[ui];
            // A strip of n indices holds n - 2 triangles, and one shorter than 2 counts as none
            // instead of wrapping below zero. Lengths 5 and 4 give 3 + 2 = 5, so a claim of 6
            // triangles is rejected while 5 or fewer pass.
            uiStripTriangles += usLength >= 2 ? usLength - 2u : 0u;
        }
        if (kPartition.m_usTriangles > uiStripTriangles) {
            return false;
        }
    }
    return true;
}

void NiSkinPartition::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_uiPartitions);
    for (std::uint32_t ui = 0; ui < m_uiPartitions; ui++) {
        SavePartition(kStream, m_pkPartitions[ui]);
    }
}

void NiSkinPartition::SavePartition(NiObjectStream& kStream, const Partition& kPartition) {
    // Strips without lengths are written as no strips, so that the counts read back match
    // the arrays that follow them.
    const std::uint16_t usStrips = kPartition.m_pusStripLengths ? kPartition.m_usStrips : 0;
    kStream.SaveBinary(kPartition.m_usVertices);
    kStream.SaveBinary(kPartition.m_usTriangles);
    kStream.SaveBinary(kPartition.m_usBones);
    kStream.SaveBinary(usStrips);
    kStream.SaveBinary(kPartition.m_usBonesPerVertex);
    if (kPartition.m_pusBones) {
        kStream.SaveBinary(kPartition.m_pusBones.get(), kPartition.m_usBones);
    } else {
        // The bone list has no has-field, so a reader expects m_usBones entries whatever happens;
        // zeros stand in for a null list to keep the later fields in place.
        for (std::uint32_t ui = 0; ui < kPartition.m_usBones; ui++) {
            kStream.SaveBinary(std::uint16_t{0});
        }
    }

    kStream.SaveBool(kPartition.m_pusVertexMap != nullptr);
    if (kPartition.m_pusVertexMap) {
        kStream.SaveBinary(kPartition.m_pusVertexMap.get(), kPartition.m_usVertices);
    }
    kStream.SaveBool(kPartition.m_pfWeights != nullptr);
    if (kPartition.m_pfWeights) {
        kStream.SaveBinary(kPartition.m_pfWeights.get(), kPartition.GetWeightCount());
    }
    // Must equal what LoadPartition derives from the counts just written, so it follows the local
    // usStrips and not m_usStrips.
    std::uint32_t uiIndices = 3u * kPartition.m_usTriangles;
    if (usStrips > 0) {
        kStream.SaveBinary(kPartition.m_pusStripLengths.get(), usStrips);
        uiIndices = kPartition.GetStripLengthSum();
    }
    kStream.SaveBool(kPartition.m_pusTriList != nullptr);
    if (kPartition.m_pusTriList) {
        kStream.SaveBinary(kPartition.m_pusTriList.get(), uiIndices);
    }
    kStream.SaveBool(kPartition.m_pucBonePalette != nullptr);
    if (kPartition.m_pucBonePalette) {
        kStream.SaveBinary(kPartition.m_pucBonePalette.get(), kPartition.GetWeightCount());
    }
}

bool NiSkinPartition::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    const NiSkinPartition* pkOther = NiDynamicCast<NiSkinPartition>(pkObject);
    if (!pkOther || m_uiPartitions != pkOther->m_uiPartitions) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiPartitions; ui++) {
        if (!IsPartitionEqual(m_pkPartitions[ui], pkOther->m_pkPartitions[ui])) {
            return false;
        }
    }
    return true;
}

bool NiSkinPartition::IsPartitionEqual(const Partition& kA, const Partition& kB) {
    // Equal counts come first, because the array sizes below are taken from kA alone and are used
    // to read kB as well.
    if (kA.m_usVertices != kB.m_usVertices || kA.m_usTriangles != kB.m_usTriangles ||
        kA.m_usBones != kB.m_usBones || kA.m_usStrips != kB.m_usStrips ||
        kA.m_usBonesPerVertex != kB.m_usBonesPerVertex) {
        return false;
    }
    const std::size_t uiWeights = kA.GetWeightCount();
    // Weights are compared as bytes, so 0.0 and -0.0 count as different. The renderer's buffers
    // play no part in equality.
    if (!IsArrayEqual(kA.m_pusBones.get(), kB.m_pusBones.get(), 2u * kA.m_usBones) ||
        !IsArrayEqual(kA.m_pusVertexMap.get(), kB.m_pusVertexMap.get(), 2u * kA.m_usVertices) ||
        !IsArrayEqual(kA.m_pfWeights.get(), kB.m_pfWeights.get(), 4u * uiWeights)) {
        return false;
    }
    if (kA.m_usStrips > 0) {
        // The lengths are compared before the index array, whose size is their sum.
        if (!IsArrayEqual(kA.m_pusStripLengths.get(), kB.m_pusStripLengths.get(),
                          2u * kA.m_usStrips) ||
            kA.GetStripLengthSum() != kB.GetStripLengthSum() ||
            !IsArrayEqual(kA.m_pusTriList.get(), kB.m_pusTriList.get(),
                          2u * kA.GetStripLengthSum())) {
            return false;
        }
    } else if (!IsArrayEqual(kA.m_pusTriList.get(), kB.m_pusTriList.get(),
                             2u * 3u * kA.m_usTriangles)) {
        return false;
    }
    return IsArrayEqual(kA.m_pucBonePalette.get(), kB.m_pucBonePalette.get(), uiWeights);
}

void NiSkinPartition::SetPartitions(std::uint32_t uiCount,
                                    std::unique_ptr<Partition[]> spPartitions) {
    // The renderer's buffers belong to the partitions that are going.
    if (m_uiPartitions > 0) {
        NiRenderer::RemoveSkinPartitionRendererData(this);
    }
    // A null array forces the count to 0 whatever uiCount says. The other methods index
    // m_pkPartitions up to the count without a null test, so the two members must change together.
    m_uiPartitions = spPartitions ? uiCount : 0;
    m_pkPartitions = std::move(spPartitions);
}

std::int32_t NiSkinPartition::GetMaxVertexIndex() const {
    // A signed 32-bit value holds every 16-bit index and keeps -1 apart from a map that names only
    // vertex 0.
    std::int32_t iMax = -1;
    for (std::uint32_t ui = 0; ui < m_uiPartitions; ui++) {
        const Partition& kPartition = m_pkPartitions[ui];
        for (std::uint32_t uj = 0; kPartition.m_pusVertexMap && uj < kPartition.m_usVertices;
             uj++) {
            if (kPartition.m_pusVertexMap[uj] > iMax) {
                iMax = kPartition.m_pusVertexMap[uj];
            }
        }
    }
    return iMax;
}

std::int32_t NiSkinPartition::GetMaxBoneNumber() const {
    std::int32_t iMax = -1;
    for (std::uint32_t ui = 0; ui < m_uiPartitions; ui++) {
        const Partition& kPartition = m_pkPartitions[ui];
        // Every entry is scanned because the last need not be the highest: a list of 3, 5 filled
        // up with 0, 0 still gives 5.
        for (std::uint32_t uj = 0; kPartition.m_pusBones && uj < kPartition.m_usBones; uj++) {
            if (kPartition.m_pusBones[uj] > iMax) {
                iMax = kPartition.m_pusBones[uj];
            }
        }
    }
    return iMax;
}
