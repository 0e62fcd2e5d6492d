/*
 * Filters duplicate geometry out of a cull with a hash map used as a set of pointers, which is
 * emptied before the base class walks the scene.
 */
#include "engine/core/scene/NiPortalCuller.h"

#include "engine/core/scene/NiVisibleArray.h"

NiPortalCuller::NiPortalCuller() : NiFrustumPlaneSet(nullptr, true), m_kAppended(37) {}

NiPortalCuller::~NiPortalCuller() = default;

void NiPortalCuller::Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget) {
    m_kAppended.RemoveAll();
    NiFrustumPlaneSet::Cull(pkCamera, pkScene, pkTarget);
}

void NiPortalCuller::Append(NiGeometry& kGeometry) {
    bool bSeen = false;
    if (m_kAppended.GetAt(&kGeometry, bSeen)) {
        return;
    }
    // Recorded even without a visible array, so GetAppendedCount still counts it.
    m_kAppended.SetAt(&kGeometry, true);
    NiVisibleArray* pkVisible = GetVisibleArray();
    if (pkVisible) {
        pkVisible->Add(kGeometry);
    }
}
