#include "engine/core/geometry/NiSkinData.h"

#include <new>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files from this version up to the next one store the partition with the skin data.
constexpr std::uint32_t OLD_PARTITION_VERSION = NiStreamVersion(4, 0, 0, 1);
// From this version the partition is linked by the skin instance.
constexpr std::uint32_t INSTANCE_PARTITION_VERSION = NiStreamVersion(10, 1, 0, 101);
// From this version a byte says whether the weights follow.
constexpr std::uint32_t HAS_WEIGHTS_VERSION = NiStreamVersion(4, 1, 0, 13);
// Files of exactly this version end the bone records with a byte of no use.
constexpr std::uint32_t TRAILING_BYTE_VERSION = NiStreamVersion(4, 1, 0, 9);

// The fewest bytes of a bone record: transform (13 floats), bound (4 floats), weight count.
constexpr std::uint32_t MIN_BONE_RECORD_SIZE = 13 * 4 + 4 * 4 + 2;
// A weight in the file: vertex index (u16) and weight (f32).
constexpr std::uint32_t WEIGHT_SIZE = 2 + 4;

} // namespace

NiSkinData::NiSkinData() : m_uiBones(0) {}

NiSkinData::NiSkinData(std::uint32_t uiBones, std::unique_ptr<BoneData[]> spBoneData,
                       const NiTransform& kRootParentToSkin)
    : m_kRootParentToSkin(kRootParentToSkin), m_uiBones(spBoneData ? uiBones : 0),
      m_spBoneData(std::move(spBoneData)) {}

NiSkinData::~NiSkinData() {
    FreeWeights();
    m_spBoneData.reset();
    m_spSkinPartition = nullptr;
}

NiObject* NiSkinData::CreateObject() {
    return new NiSkinData;
}

void NiSkinData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    m_kRootParentToSkin.LoadBinary(kStream);
    std::uint32_t uiBones = 0;
    kStream.LoadBinary(uiBones);
    if (uiVersion >= OLD_PARTITION_VERSION && uiVersion < INSTANCE_PARTITION_VERSION) {
        kStream.ReadLinkID();
    }
    bool bHasWeights = true;
    if (uiVersion >= HAS_WEIGHTS_VERSION) {
        kStream.LoadBool(bHasWeights);
    }
    if (kStream.HasReadFailed() || !kStream.CanRead(uiBones, MIN_BONE_RECORD_SIZE)) {
        return;
    }

    // The records exist (weights null, counts 0) before any is read.
    if (uiBones > 0) {
        m_spBoneData.reset(new (std::nothrow) BoneData[uiBones]);
        if (!m_spBoneData) {
            kStream.SetReadFailed();
            return;
        }
    }
    m_uiBones = uiBones;

    for (std::uint32_t ui = 0; ui < uiBones; ui++) {
        BoneData& kBone = m_spBoneData[ui];
        kBone.m_kSkinToBone.LoadBinary(kStream);
        kBone.m_kBound.LoadBinary(kStream);
        kStream.LoadBinary(kBone.m_usVerts);
        if (!bHasWeights || kBone.m_usVerts == 0) {
            continue;
        }
        if (kStream.HasReadFailed() || !kStream.CanRead(kBone.m_usVerts, WEIGHT_SIZE)) {
            return;
        }
        kBone.m_pkBoneVertData.reset(new (std::nothrow) BoneVertData[kBone.m_usVerts]);
        if (!kBone.m_pkBoneVertData) {
            kStream.SetReadFailed();
            return;
        }
        for (std::uint32_t uj = 0; uj < kBone.m_usVerts; uj++) {
            kStream.LoadBinary(kBone.m_pkBoneVertData[uj].m_usVert);
            kStream.LoadBinary(kBone.m_pkBoneVertData[uj].m_fWeight);
        }
    }

    if (uiVersion == TRAILING_BYTE_VERSION) {
        std::uint8_t ucIgnored = 0;
        kStream.LoadBinary(ucIgnored);
    }
}

void NiSkinData::ResolveLinks(NiObjectStream& kStream) {
    NiObject::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= OLD_PARTITION_VERSION && uiVersion < INSTANCE_PARTITION_VERSION) {
        m_spSkinPartition = kStream.GetObjectFromLinkIDAs<NiSkinPartition>();
    }
}

void NiSkinData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    m_kRootParentToSkin.SaveBinary(kStream);
    kStream.SaveBinary(m_uiBones);
    // Weights are written when any record holds them: testing the first record alone would
    // drop every bone's weights whenever the first bone moves no vertex.
    bool bHasWeights = false;
    for (std::uint32_t ui = 0; ui < m_uiBones && !bHasWeights; ui++) {
        bHasWeights = m_spBoneData[ui].m_pkBoneVertData != nullptr;
    }
    kStream.SaveBool(bHasWeights);

    for (std::uint32_t ui = 0; ui < m_uiBones; ui++) {
        BoneData& kBone = m_spBoneData[ui];
        kBone.m_kSkinToBone.SaveBinary(kStream);
        kBone.m_kBound.SaveBinary(kStream);
        if (!bHasWeights) {
            kStream.SaveBinary(kBone.m_usVerts);
            continue;
        }
        // A record without weights among records with them writes no pairs, so its count is
        // written as 0 to keep the file readable.
        const std::uint16_t usVerts = kBone.m_pkBoneVertData ? kBone.m_usVerts : 0;
        kStream.SaveBinary(usVerts);
        for (std::uint32_t uj = 0; uj < usVerts; uj++) {
            kStream.SaveBinary(kBone.m_pkBoneVertData[uj].m_usVert);
            kStream.SaveBinary(kBone.m_pkBoneVertData[uj].m_fWeight);
        }
    }
}

bool NiSkinData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    const NiSkinData* pkOther = NiDynamicCast<NiSkinData>(pkObject);
    if (!pkOther || m_kRootParentToSkin != pkOther->m_kRootParentToSkin ||
        m_uiBones != pkOther->m_uiBones) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiBones; ui++) {
        const BoneData& kBone = m_spBoneData[ui];
        const BoneData& kOtherBone = pkOther->m_spBoneData[ui];
        if (kBone.m_kSkinToBone != kOtherBone.m_kSkinToBone ||
            kBone.m_kBound != kOtherBone.m_kBound || kBone.m_usVerts != kOtherBone.m_usVerts) {
            return false;
        }
        const BoneVertData* pkWeights = kBone.m_pkBoneVertData.get();
        const BoneVertData* pkOtherWeights = kOtherBone.m_pkBoneVertData.get();
        // Without weights there are no pairs to compare; an empty record has none either way.
        if (kBone.m_usVerts > 0 && (pkWeights == nullptr) != (pkOtherWeights == nullptr)) {
            return false;
        }
        for (std::uint32_t uj = 0; pkWeights && uj < kBone.m_usVerts; uj++) {
            if (pkWeights[uj].m_usVert != pkOtherWeights[uj].m_usVert ||
                pkWeights[uj].m_fWeight != pkOtherWeights[uj].m_fWeight) {
                return false;
            }
        }
    }
    return true;
}

void NiSkinData::FreeWeights() {
    for (std::uint32_t ui = 0; ui < m_uiBones; ui++) {
        m_spBoneData[ui].m_pkBoneVertData.reset();
    }
}

NiSkinPartition* NiSkinData::GetSkinPartition() const {
    return m_spSkinPartition;
}

void NiSkinData::SetSkinPartition(NiSkinPartition* pkPartition) {
    m_spSkinPartition = pkPartition;
}

std::int32_t NiSkinData::GetMaxVertexIndex() const {
    std::int32_t iMax = -1;
    for (std::uint32_t ui = 0; ui < m_uiBones; ui++) {
        const BoneData& kBone = m_spBoneData[ui];
        for (std::uint32_t uj = 0; kBone.m_pkBoneVertData && uj < kBone.m_usVerts; uj++) {
            if (kBone.m_pkBoneVertData[uj].m_usVert > iMax) {
                iMax = kBone.m_pkBoneVertData[uj].m_usVert;
            }
        }
    }
    return iMax;
}
