/*
 * Chooses a detail level by comparing the projected size of a bounding sphere with a list of
 * thresholds. UpdateWorldData has to run first, since GetLODLevel reads only the world bound it
 * leaves behind; that bound comes from the model bound or, when its radius is 0, from the node's
 * children. GetLODIndex then limits a level to the range the thresholds allow. Loading and saving
 * share one order: both bounds, the count, the thresholds.
 */
#include "engine/core/scene/NiScreenLODData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiLODNode.h"

NiObject* NiScreenLODData::CreateObject() {
    return new NiScreenLODData;
}

void NiScreenLODData::SetProportion(std::uint32_t uiIndex, float fProportion) {
    if (uiIndex < m_kProportions.size()) {
        m_kProportions[uiIndex] = fProportion;
    }
}

float NiScreenLODData::GetProportion(std::uint32_t uiIndex) const {
    return uiIndex < m_kProportions.size() ? m_kProportions[uiIndex] : 0.0f;
}

void NiScreenLODData::UpdateWorldData(NiLODNode* pkNode) {
    if (m_kBound.GetRadius() != 0.0f) {
        m_kWorldBound.Transform(m_kBound, pkNode->GetWorldTransform());
        return;
    }
    // Without a bound of its own, the children's world bounds make one. The first child's
    // bound is taken as it is: merging it into the emptied bound would also take in the old
    // centre, a point that belongs to no child.
    pkNode->UpdateOutOfDateChildren();
    // If there is no child, the radius stays 0 and the next update tries the children again.
    m_kWorldBound.SetRadius(0.0f);
    bool bFirst = true;
    const std::uint32_t uiSize = pkNode->GetChildCount();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = pkNode->GetAt(ui);
        if (!pkChild) {
            continue;
        }
        if (bFirst) {
            m_kWorldBound = pkChild->GetWorldBound();
            bFirst = false;
        } else {
            m_kWorldBound.Merge(pkChild->GetWorldBound());
        }
    }
    // The merged bound is stored back in model space. Once its radius is not 0, later updates only
    // transform it and no longer look at the children; SetBound with radius 0 makes them merge
    // again.
    m_kBound.Transform(m_kWorldBound, pkNode->GetWorldTransform().Invert());
}

int NiScreenLODData::GetLODLevel(NiCamera* pkCamera, NiLODNode*) {
    if (pkCamera == nullptr) {
        return 0;
    }
    const float fDistance = (m_kWorldBound.GetCenter() - pkCamera->GetWorldTranslate()).Length();
    const float fRadius = m_kWorldBound.GetRadius();
    // A camera inside the sphere gets the finest level, and the second test keeps the division
    // below away from a distance near 0 when the radius is 0 as well.
    if (fDistance < fRadius || fDistance <= 1e-6f) {
        return 0;
    }
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    // Size in an orthographic view does not depend on distance, so the radius is used undivided.
    const float fProjected = kFrustum.GetOrtho() ? fRadius : fRadius / fDistance;
    const float fA = 2.0f / (kFrustum.m_fTop - kFrustum.m_fBottom);
    const float fB = 2.0f / (kFrustum.m_fRight - kFrustum.m_fLeft);
    // The narrower side of the frustum gives the larger factor. With radius 3 at distance 20, a
    // height of 1, a width of 2 and a LOD scale of 1, the size is max(2, 1) * 0.15 = 0.3;
    // proportions 0.5 and 0.2 then give level 1, as 0.5 is greater and 0.2 stops the loop.
    const float fSize = std::max(fA, fB) * pkCamera->GetLodScale() * fProjected;
    int iLevel = 0;
    for (float fProportion : m_kProportions) {
        if (fProportion <= fSize) {
            break;
        }
        iLevel++;
    }
    return iLevel;
}

int NiScreenLODData::GetLODIndex(int iLevel) {
    if (iLevel < 0) {
        return 0;
    }
    // n proportions make n + 1 levels.
    return std::min(iLevel, static_cast<int>(m_kProportions.size()));
}

NiLODData* NiScreenLODData::Duplicate() {
    // The caller holds the copy by a NiRefPtr; the world bound is recomputed by its node.
    NiScreenLODData* pkCopy = new NiScreenLODData;
    pkCopy->m_kBound = m_kBound;
    pkCopy->m_kProportions = m_kProportions;
    return pkCopy;
}

NiObject* NiScreenLODData::MakeClone(NiCloneContext& kCloning) {
    // Duplicate copies this class's data only; the base class's part is added by the CopyMembers
    // call.
    NiScreenLODData* pkClone = static_cast<NiScreenLODData*>(Duplicate());
    NiLODData::CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiScreenLODData::LoadBinary(NiObjectStream& kStream) {
    NiLODData::LoadBinary(kStream);
    m_kBound.LoadBinary(kStream);
    m_kWorldBound.LoadBinary(kStream);
    std::uint32_t uiCount = 0;
    kStream.LoadBinary(uiCount);
    // The count comes from the file, so it is tested before the vector is sized by it; on failure
    // the old proportions stay.
    if (!kStream.CanRead(uiCount, 4)) {
        return;
    }
    m_kProportions.assign(uiCount, 0.0f);
    if (uiCount > 0) {
        kStream.LoadBinary(m_kProportions.data(), uiCount);
    }
}

void NiScreenLODData::SaveBinary(NiObjectStream& kStream) {
    NiLODData::SaveBinary(kStream);
    m_kBound.SaveBinary(kStream);
    m_kWorldBound.SaveBinary(kStream);
    kStream.SaveBinary(GetNumProportions());
    if (!m_kProportions.empty()) {
        kStream.SaveBinary(m_kProportions.data(), GetNumProportions());
    }
}

bool NiScreenLODData::IsEqual(NiObject* pkObject) {
    if (!NiLODData::IsEqual(pkObject)) {
        return false;
    }
    NiScreenLODData* pkOther = NiDynamicCast<NiScreenLODData>(pkObject);
    // The world bound takes part too, so a fresh copy can differ from its source until its node
    // has updated it.
    return pkOther && m_kBound == pkOther->m_kBound && m_kWorldBound == pkOther->m_kWorldBound &&
           m_kProportions == pkOther->m_kProportions;
}

void NiScreenLODData::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiLODData::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiScreenLODData::GetStaticTypeRecord()->GetName()));
    kStrings.Add(m_kBound.DebugString("Bound"));
    kStrings.Add(m_kWorldBound.DebugString("World Bound"));
    for (std::uint32_t ui = 0; ui < m_kProportions.size(); ui++) {
        // The longest line, with a ten-digit index and a value such as -1.17549e-38, takes 37
        // characters and the terminator.
        constexpr std::size_t kLineSize = 48;
        char* pcLine = new char[kLineSize];
        BoundedSprintf(pcLine, kLineSize, "Proportion[%u] = %g", ui,
                       static_cast<double>(m_kProportions[ui]));
        kStrings.Add(pcLine);
    }
}
