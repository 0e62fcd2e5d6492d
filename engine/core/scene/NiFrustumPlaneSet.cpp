/*
 * Tests a tree of objects against a camera's view volume. Cull sets the camera, builds the planes
 * and starts the scene's own Cull with this object; Process then judges one bounding sphere at a
 * time and lets the object go on through AppendVisible. The active-plane mask is shared along the
 * descent: Process narrows it for a subtree and puts it back afterwards. Plane normals point into
 * the volume, so a positive distance means the inner side.
 */
#include "engine/core/scene/NiFrustumPlaneSet.h"

#include <bit>
#include <cmath>

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiCamera.h"

NiFrustumPlaneSet::NiFrustumPlaneSet(NiVisibleArray* pkVisible)
    : NiFrustumPlaneSet(pkVisible, false) {}

NiFrustumPlaneSet::NiFrustumPlaneSet(NiVisibleArray* pkVisible, bool bUseVirtualAppend)
    : m_bUseVirtualAppend(bUseVirtualAppend), m_pkVisible(pkVisible), m_pkCamera(nullptr),
      m_uiActivePlanes(ALL_PLANES_MASK) {}

NiFrustumPlaneSet::~NiFrustumPlaneSet() = default;

void NiFrustumPlaneSet::Process(NiAVObject* pkObject) {
    if (!pkObject) {
        return;
    }
    // An empty mask leaves nothing to test, so the object goes on without its bound being read.
    if (m_uiActivePlanes == 0) {
        pkObject->AppendVisible(*this);
        return;
    }

    const std::uint32_t uiSaved = m_uiActivePlanes;
    std::uint32_t uiActive = uiSaved;
    const NiBound& kBound = pkObject->GetWorldBound();
    const float fRadius = kBound.GetRadius();
    // The active planes in index order, lowest bit first.
    for (std::uint32_t uiLeft = uiSaved & ALL_PLANES_MASK; uiLeft != 0; uiLeft &= uiLeft - 1) {
        const std::uint32_t ui = static_cast<std::uint32_t>(std::countr_zero(uiLeft));
        const float fDistance = m_akPlanes[ui].Distance(kBound.GetCenter());
        // A sphere that touches the plane from outside counts as outside: with radius 2, a
        // distance of -2 is rejected while -1.5 goes on. The early return needs no restoring,
        // since the narrowed mask is still local here.
        if (fDistance <= -fRadius) {
            return;
        }
        if (fDistance >= fRadius) {
            // Wholly inside: the subtree need not test this plane again.
            uiActive &= ~(1u << ui);
        }
    }
    m_uiActivePlanes = uiActive;
    pkObject->AppendVisible(*this);
    // The siblings visited next need the planes this bound dropped. If the mask went from 0x3F to
    // 0x3E for this subtree, it is 0x3F again here.
    m_uiActivePlanes = uiSaved;
}

void NiFrustumPlaneSet::Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget) {
    if (!pkCamera || !pkScene) {
        return;
    }
    m_pkCamera = pkCamera;
    // Needs m_pkCamera set first, since SetFrustumPlanes does nothing without a camera. It also
    // makes all six planes active for the new walk.
    SetFrustumPlanes(pkCamera->GetViewFrustum());

    // pkTarget replaces the culler's array for this call alone; the saved pointer goes back once
    // the walk is over.
    NiVisibleArray* pkSaved = m_pkVisible;
    if (pkTarget) {
        m_pkVisible = pkTarget;
    }
    if (m_pkVisible) {
        pkScene->Cull(*this);
    }
    m_pkVisible = pkSaved;
    m_pkCamera = nullptr;
}

void NiFrustumPlaneSet::Append(NiGeometry& /*kGeometry*/) {}

void NiFrustumPlaneSet::SetFrustumPlanes(const NiFrustum& kFrustum) {
    if (!m_pkCamera) {
        return;
    }
    m_kFrustum = kFrustum;
    ComputePlanes(kFrustum, m_pkCamera->GetWorldTransform());
    m_uiActivePlanes = ALL_PLANES_MASK;
}

void NiFrustumPlaneSet::ComputePlanes(const NiFrustum& kFrustum, const NiTransform& kWorld) {
    const NiPoint3 kDir = kWorld.m_kRotate.GetCol(0);
    const NiPoint3 kUp = kWorld.m_kRotate.GetCol(1);
    const NiPoint3 kRight = kWorld.m_kRotate.GetCol(2);
    const NiPoint3& kLoc = kWorld.m_kTranslate;
    const float fL = kFrustum.m_fLeft;
    const float fR = kFrustum.m_fRight;
    const float fT = kFrustum.m_fTop;
    const float fB = kFrustum.m_fBottom;

    m_akPlanes[NEAR_PLANE] = NiPlane(kDir, kLoc + kDir * kFrustum.m_fNear);
    m_akPlanes[FAR_PLANE] = NiPlane(-kDir, kLoc + kDir * kFrustum.m_fFar);
    // Orthographic sides run parallel to kDir, so the extents are plain offsets from the camera
    // position along kRight and kUp.
    if (kFrustum.m_bOrtho) {
        m_akPlanes[LEFT_PLANE] = NiPlane(kRight, kLoc + kRight * fL);
        m_akPlanes[RIGHT_PLANE] = NiPlane(-kRight, kLoc + kRight * fR);
        m_akPlanes[TOP_PLANE] = NiPlane(-kUp, kLoc + kUp * fT);
        m_akPlanes[BOTTOM_PLANE] = NiPlane(kUp, kLoc + kUp * fB);
    } else {
        // In perspective the extents are slopes per unit of depth, and the four side planes pass
        // through the camera position. With fL = -1 the left normal is (kRight + kDir) / sqrt(2).
        // The factor gives unit length for orthonormal rotation columns, which Process needs to
        // compare a distance with a radius.
        m_akPlanes[LEFT_PLANE] =
            NiPlane((kRight - kDir * fL) * (1.0f / std::sqrt(1.0f + fL * fL)), kLoc);
        m_akPlanes[RIGHT_PLANE] =
            NiPlane((kDir * fR - kRight) * (1.0f / std::sqrt(1.0f + fR * fR)), kLoc);
        m_akPlanes[TOP_PLANE] =
            NiPlane((kDir * fT - kUp) * (1.0f / std::sqrt(1.0f + fT * fT)), kLoc);
        m_akPlanes[BOTTOM_PLANE] =
            NiPlane((kUp - kDir * fB) * (1.0f / std::sqrt(1.0f + fB * fB)), kLoc);
    }
}
