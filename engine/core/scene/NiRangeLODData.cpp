/*
 * Chooses a level of detail from the camera's distance to a centre point. UpdateWorldData carries
 * the centre and the range limits from model to world space, and GetLODLevel tests only those
 * world values, so an update has to come first after a load or a change. Files hold just the model
 * values.
 */
#include "engine/core/scene/NiRangeLODData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiLODNode.h"

NiObject* NiRangeLODData::CreateObject() {
    return new NiRangeLODData;
}

void NiRangeLODData::SetNumRanges(std::uint32_t uiCount) {
    // Added ranges have zero world limits too; [0, 0) contains no distance, so they are not chosen
    // until they are set and updated.
    m_kRanges.resize(uiCount);
}

// Changes the model limits only; the world limits follow at the next UpdateWorldData. An index
// past the end is ignored.
void NiRangeLODData::SetRange(std::uint32_t uiIndex, float fNear, float fFar) {
    if (uiIndex < m_kRanges.size()) {
        m_kRanges[uiIndex].m_fNear = fNear;
        m_kRanges[uiIndex].m_fFar = fFar;
    }
}

// The pointer leads into the vector, so changing the number of ranges or loading again can
// invalidate it.
const NiRangeLODData::Range* NiRangeLODData::GetRange(std::uint32_t uiIndex) const {
    return uiIndex < m_kRanges.size() ? &m_kRanges[uiIndex] : nullptr;
}

// The centre is scaled, rotated and then translated by the node's world transform, while the
// limits are only scaled: at scale 2, a range of 10 to 50 becomes 20 to 100.
void NiRangeLODData::UpdateWorldData(NiLODNode* pkNode) {
    const float fScale = pkNode->GetWorldScale();
    m_kWorldCenter =
        pkNode->GetWorldTranslate() + pkNode->GetWorldRotate().TimesPoint(m_kCenter * fScale);
    for (Range& kRange : m_kRanges) {
        kRange.m_fWorldNear = kRange.m_fNear * fScale;
        kRange.m_fWorldFar = kRange.m_fFar * fScale;
    }
}

int NiRangeLODData::GetLODLevel(NiCamera* pkCamera, NiLODNode*) {
    if (pkCamera == nullptr) {
        return -1;
    }
    // Depth along the view axis is measured, not straight-line distance, and a centre behind the
    // camera counts like one in front. A depth of 40 with a LOD scale of 0.5 is tested as 20.
    const NiPoint3 kDirection = pkCamera->GetWorldRotate().GetCol(0);
    const float fDistance =
        std::fabs((m_kWorldCenter - pkCamera->GetWorldTranslate()).Dot(kDirection)) *
        pkCamera->GetLodScale();
    // The first match wins where ranges overlap. With [0, 10) and [10, 50), a distance of exactly
    // 10 falls into the second; a distance in no range gives -1.
    for (std::uint32_t ui = 0; ui < m_kRanges.size(); ui++) {
        if (m_kRanges[ui].m_fWorldNear <= fDistance && fDistance < m_kRanges[ui].m_fWorldFar) {
            return static_cast<int>(ui);
        }
    }
    return -1;
}

int NiRangeLODData::GetLODIndex(int iLevel) {
    const int iCount = static_cast<int>(m_kRanges.size());
    if (iCount == 0) {
        return -1;
    }
    // Levels outside the table are clamped: with three ranges, -4 asks for 0 and 9 asks for 2.
    const int iWanted = std::min(std::max(iLevel, 0), iCount - 1);
    // Pass k picks the first range (in order) nearer-bounded beyond the previous pick: for
    // ranges stored by ascending near this is range k.
    int iPick = -1;
    // A pass needs a strictly greater near limit, so equal ones are skipped: for near limits 0, 0,
    // 20, level 1 yields index 2. A pass that finds nothing keeps the previous pick.
    for (int iPass = 0; iPass <= iWanted; iPass++) {
        for (int i = 0; i < iCount; i++) {
            if (iPick < 0 || m_kRanges[static_cast<std::size_t>(i)].m_fNear >
                                 m_kRanges[static_cast<std::size_t>(iPick)].m_fNear) {
                iPick = i;
                break;
            }
        }
    }
    return iPick;
}

NiLODData* NiRangeLODData::Duplicate() {
    // The caller holds the copy by a NiRefPtr.
    NiRangeLODData* pkCopy = new NiRangeLODData;
    pkCopy->m_kCenter = m_kCenter;
    pkCopy->m_kWorldCenter = m_kWorldCenter;
    pkCopy->m_kRanges = m_kRanges;
    return pkCopy;
}

// Duplicate copies this class's members only, so CopyMembers has to add those of the base.
NiObject* NiRangeLODData::MakeClone(NiCloneContext& kCloning) {
    NiRangeLODData* pkClone = static_cast<NiRangeLODData*>(Duplicate());
    NiLODData::CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiRangeLODData::LoadRanges(NiObjectStream& kStream) {
    m_kCenter.LoadBinary(kStream);
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // A range occupies 8 bytes, two floats. Checking before the vector is sized keeps a corrupt
    // count from causing a huge allocation.
    if (!kStream.CanRead(uiCount, 8)) {
        return false;
    }
    m_kRanges.assign(uiCount, Range());
    for (Range& kRange : m_kRanges) {
        kStream.LoadBinary(kRange.m_fNear);
        kStream.LoadBinary(kRange.m_fFar);
    }
    return !kStream.HasReadFailed();
}

void NiRangeLODData::LoadBinary(NiObjectStream& kStream) {
    NiLODData::LoadBinary(kStream);
    // The result can be dropped because a refused count has already marked the stream as failed.
    LoadRanges(kStream);
}

void NiRangeLODData::SaveBinary(NiObjectStream& kStream) {
    NiLODData::SaveBinary(kStream);
    m_kCenter.SaveBinary(kStream);
    kStream.SaveBinary(GetNumRanges());
    for (const Range& kRange : m_kRanges) {
        kStream.SaveBinary(kRange.m_fNear);
        kStream.SaveBinary(kRange.m_fFar);
    }
}

bool NiRangeLODData::IsEqual(NiObject* pkObject) {
    if (!NiLODData::IsEqual(pkObject)) {
        return false;
    }
    NiRangeLODData* pkOther = NiDynamicCast<NiRangeLODData>(pkObject);
    if (!pkOther || m_kRanges.size() != pkOther->m_kRanges.size()) {
        return false;
    }
    for (std::size_t ui = 0; ui < m_kRanges.size(); ui++) {
        if (m_kRanges[ui].m_fNear != pkOther->m_kRanges[ui].m_fNear ||
            m_kRanges[ui].m_fFar != pkOther->m_kRanges[ui].m_fFar) {
            return false;
        }
    }
    return true;
}

void NiRangeLODData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiLODData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiRangeLODData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(m_kCenter.DebugString("m_kCenter"));
    kStrings.Add(m_kWorldCenter.DebugString("m_kWorldCenter"));
    for (std::uint32_t ui = 0; ui < m_kRanges.size(); ui++) {
        constexpr std::size_t kLineSize = 80;
        // Each line needs a heap buffer of its own, since the array keeps the pointer after this
        // method returns.
        char* pcLine = new char[kLineSize];
        BoundedSprintf(pcLine, kLineSize, "range[%u] = %g   %g", ui,
                       static_cast<double>(m_kRanges[ui].m_fNear),
                       static_cast<double>(m_kRanges[ui].m_fFar));
        kStrings.Add(pcLine);
    }
}
