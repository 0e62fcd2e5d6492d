#include "engine/animation/NiMorphData.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyLibrary.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/object/NiSystem.h"

namespace {

// The first version whose targets carry names, weights and no keys.
constexpr std::uint32_t NAMED_TARGETS_VERSION = NiStreamVersion(10, 1, 0, 104);

// The bytes of one stored vertex, and the fewest bytes of a target besides its vertices (a
// name length and a weight, or a key count and a key type).
constexpr std::uint64_t VERTEX_BYTES = 12;
constexpr std::uint64_t TARGET_HEADER_BYTES = 8;

// NewPoints
//   uiCount zero points; null for 0 or when the allocation fails.
std::unique_ptr<NiPoint3[]> NewPoints(std::uint32_t uiCount) {
    if (uiCount == 0) {
        return nullptr;
    }
    return std::unique_ptr<NiPoint3[]>(new (std::nothrow) NiPoint3[uiCount]);
}

} // namespace

NiMorphData::MorphTarget::MorphTarget() : m_fWeight(0.0f) {}

NiMorphData::MorphTarget::~MorphTarget() = default;

void NiMorphData::MorphTarget::ReplaceTargetVerts(std::unique_ptr<NiPoint3[]> spVerts) {
    m_spVerts = std::move(spVerts);
}

void NiMorphData::MorphTarget::SetName(const char* pcName) {
    if (!pcName) {
        m_spName.reset();
        return;
    }
    // The copy is made before the current name goes, so that a target can be given its own.
    const std::size_t uiLength = std::strlen(pcName);
    std::unique_ptr<char[]> spCopy(new char[uiLength + 1]);
    std::memcpy(spCopy.get(), pcName, uiLength + 1);
    m_spName = std::move(spCopy);
}

bool NiMorphData::MorphTarget::IsEqual(const MorphTarget& kOther, std::uint32_t uiNumVerts) const {
    if (uiNumVerts > 0) {
        if (!m_spVerts || !kOther.m_spVerts) {
            if (m_spVerts || kOther.m_spVerts) {
                return false;
            }
        } else {
            for (std::uint32_t ui = 0; ui < uiNumVerts; ui++) {
                if (m_spVerts[ui] != kOther.m_spVerts[ui]) {
                    return false;
                }
            }
        }
    }
    if (!m_spName || !kOther.m_spName) {
        return !m_spName && !kOther.m_spName;
    }
    return NiStricmp(m_spName.get(), kOther.m_spName.get()) == 0;
}

NiMorphData::NiMorphData()
    : m_uiNumTargets(0), m_uiNumVertsPerTarget(0), m_bRelativeTargets(false) {}

NiMorphData::~NiMorphData() = default;

NiObject* NiMorphData::CreateObject() {
    return new NiMorphData;
}

NiMorphData::MorphTarget* NiMorphData::GetTarget(std::uint32_t uiIndex) const {
    return uiIndex < m_uiNumTargets ? &m_spTargets[uiIndex] : nullptr;
}

bool NiMorphData::AllocateTargets(std::uint32_t uiNumTargets) {
    m_spTargets.reset();
    m_uiNumTargets = 0;
    if (uiNumTargets == 0) {
        return true;
    }
    m_spTargets.reset(new (std::nothrow) MorphTarget[uiNumTargets]);
    if (!m_spTargets) {
        return false;
    }
    m_uiNumTargets = uiNumTargets;
    return true;
}

bool NiMorphData::ResetTargets(std::uint32_t uiNumTargets, std::uint32_t uiNumVertsPerTarget) {
    m_uiNumVertsPerTarget = uiNumVertsPerTarget;
    if (!AllocateTargets(uiNumTargets)) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiNumTargets; ui++) {
        std::unique_ptr<NiPoint3[]> spVerts = NewPoints(uiNumVertsPerTarget);
        if (uiNumVertsPerTarget > 0 && !spVerts) {
            AllocateTargets(0);
            return false;
        }
        m_spTargets[ui].ReplaceTargetVerts(std::move(spVerts));
    }
    return true;
}

void NiMorphData::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);
    std::uint32_t uiNumTargets = 0;
    std::uint8_t ucRelative = 0;
    kStream.LoadBinary(uiNumTargets);
    kStream.LoadBinary(m_uiNumVertsPerTarget);
    kStream.LoadBinary(ucRelative);
    m_bRelativeTargets = ucRelative == 1;
    if (kStream.HasReadFailed()) {
        return;
    }

    // Every target holds at least 8 bytes and one vertex block: a count the rest of the file
    // cannot hold fails before the targets or a vertex array are allocated.
    const std::uint64_t uiTargetBytes =
        TARGET_HEADER_BYTES + VERTEX_BYTES * std::uint64_t{m_uiNumVertsPerTarget};
    if (uiNumTargets > 0 &&
        (uiTargetBytes > 0xFFFFFFFFu ||
         !kStream.CanRead(uiNumTargets, static_cast<std::uint32_t>(uiTargetBytes)))) {
        kStream.SetReadFailed();
        return;
    }
    if (!AllocateTargets(uiNumTargets)) {
        kStream.SetReadFailed();
        return;
    }

    const bool bNamed = kStream.GetFileVersion() >= NAMED_TARGETS_VERSION;
    for (std::uint32_t ui = 0; ui < m_uiNumTargets && !kStream.HasReadFailed(); ui++) {
        if (!bNamed) {
            LoadOldTarget(kStream, ui);
            continue;
        }
        MorphTarget& kTarget = m_spTargets[ui];
        char* pcName = nullptr;
        kStream.LoadCString(pcName);
        kTarget.SetName(pcName);
        delete[] pcName;
        float fWeight = 0.0f;
        kStream.LoadBinary(fWeight);
        kTarget.SetWeight(fWeight);
        std::unique_ptr<NiPoint3[]> spVerts = NewPoints(m_uiNumVertsPerTarget);
        if (m_uiNumVertsPerTarget > 0 && !spVerts) {
            kStream.SetReadFailed();
            return;
        }
        // The points are read as one block of 3 floats each.
        for (std::uint32_t uiVert = 0; uiVert < m_uiNumVertsPerTarget; uiVert++) {
            spVerts[uiVert].LoadBinary(kStream);
        }
        kTarget.ReplaceTargetVerts(std::move(spVerts));
    }
}

void NiMorphData::LoadOldTarget(NiObjectStream& kStream, std::uint32_t uiIndex) {
    MorphTarget& kTarget = m_spTargets[uiIndex];
    std::uint32_t uiNumKeys = 0;
    std::uint32_t uiType = 0;
    kStream.LoadBinary(uiNumKeys);
    kStream.LoadBinary(uiType);
    const NiKeyLibrary::KeyType eType = static_cast<NiKeyLibrary::KeyType>(uiType);
    // A null key type stands for no keys, as in the key data objects.
    if (uiNumKeys > 0 && eType != NiKeyLibrary::NULLKEY && !kStream.HasReadFailed()) {
        const NiKeyLibrary::Operations& kOps =
            NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType);
        // A type without a float row has no load operation; the row checks the count.
        NiAnimKey* pkKeys = kOps.LoadKeys ? kOps.LoadKeys(kStream, uiNumKeys) : nullptr;
        if (!pkKeys) {
            kStream.SetReadFailed();
            return;
        }
        if (kOps.ComputeDerivedValues && !kStream.HasReadFailed()) {
            kOps.ComputeDerivedValues(pkKeys, uiNumKeys,
                                      NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, eType));
        }
        // The interpolator's data takes the array, so a failed load still frees it.
        NiFloatInterpolator* pkInterp = new NiFloatInterpolator;
        kTarget.SetInterpolator(pkInterp);
        pkInterp->ReplaceKeys(static_cast<NiFloatKey*>(pkKeys), uiNumKeys, eType);
        pkInterp->CollapseToPose();
    }

    char acName[256];
    std::snprintf(acName, sizeof(acName), "MT %d", static_cast<int>(uiIndex));
    kTarget.SetName(acName);

    std::unique_ptr<NiPoint3[]> spVerts = NewPoints(m_uiNumVertsPerTarget);
    if (m_uiNumVertsPerTarget > 0 && !spVerts) {
        kStream.SetReadFailed();
        return;
    }
    for (std::uint32_t uiVert = 0; uiVert < m_uiNumVertsPerTarget; uiVert++) {
        spVerts[uiVert].LoadBinary(kStream);
    }
    kTarget.ReplaceTargetVerts(std::move(spVerts));
}

void NiMorphData::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBinary(m_uiNumTargets);
    kStream.SaveBinary(m_uiNumVertsPerTarget);
    kStream.SaveBool(m_bRelativeTargets);
    for (std::uint32_t ui = 0; ui < m_uiNumTargets; ui++) {
        const MorphTarget& kTarget = m_spTargets[ui];
        kStream.SaveCString(kTarget.GetName());
        kStream.SaveBinary(kTarget.GetWeight());
        const NiPoint3* pkVerts = kTarget.GetTargetVerts();
        // A target without a vertex array (never one loaded or reset) writes zero points, so
        // that the file keeps its layout.
        for (std::uint32_t uiVert = 0; uiVert < m_uiNumVertsPerTarget; uiVert++) {
            const NiPoint3 kVert = pkVerts ? pkVerts[uiVert] : NiPoint3(0.0f, 0.0f, 0.0f);
            kVert.SaveBinary(kStream);
        }
    }
}

bool NiMorphData::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiMorphData* pkOther = NiDynamicCast<NiMorphData>(pkObject);
    if (!pkOther || m_uiNumTargets != pkOther->m_uiNumTargets ||
        m_uiNumVertsPerTarget != pkOther->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != pkOther->m_bRelativeTargets) {
        return false;
    }
    for (std::uint32_t ui = 0; ui < m_uiNumTargets; ui++) {
        if (!m_spTargets[ui].IsEqual(pkOther->m_spTargets[ui], m_uiNumVertsPerTarget)) {
            return false;
        }
    }
    return true;
}

void NiMorphData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiMorphData"));
    kStrings.Add(NiMakeUIntString("m_uiNumTargets", m_uiNumTargets));
    kStrings.Add(NiMakeUIntString("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    kStrings.Add(NiMakeHeaderString("MorphTargets"));
    for (std::uint32_t ui = 0; ui < m_uiNumTargets; ui++) {
        kStrings.Add(NiMakeTextString("m_pcName", m_spTargets[ui].GetName()));
    }
}
