/*
 * Lets culling look through a polygon into another part of the scene. AppendVisible narrows the
 * culler's frustum to the polygon's screen rectangle, culls the destination with it and then puts
 * the old frustum back. The vertices are kept twice with one shared count: loading, saving and
 * ApplyTransform work on the model copy, while ClipFrustum reads the world copy. UpdateWorldData
 * must therefore run after a change of vertices or transform, before the next culling.
 */
#include "engine/core/scene/NiPortal.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

namespace {

// Camera-space depth at which polygon edges that cross the camera plane are cut.
constexpr float CLIP_DEPTH = 1e-7f;
// The reciprocal of CLIP_DEPTH, so multiplying by it is the perspective division at that depth;
// the two must change together.
constexpr float CLIP_SCALE = 1e7f;

// The screen rectangle a polygon covers, grown point by point.
struct ScreenRect {
    // The limits start inverted, so the first point sets all four, and a rectangle without points
    // fails the overlap test in ClipFrustum.
    float m_fMinX = FLT_MAX;
    float m_fMaxX = -FLT_MAX;
    float m_fMinY = FLT_MAX;
    float m_fMaxY = -FLT_MAX;

    void Extend(float fX, float fY) {
        m_fMinX = std::min(m_fMinX, fX);
        m_fMaxX = std::max(m_fMaxX, fX);
        m_fMinY = std::min(m_fMinY, fY);
        m_fMaxY = std::max(m_fMaxY, fY);
    }

    // ExtendByCut
    //   The point where the edge from kFrom to kTo (camera space: depth, up, right) reaches the
    //   clip depth, projected there.
    void ExtendByCut(const NiPoint3& kFrom, const NiPoint3& kTo) {
        // The callers pass ends on opposite sides of the clip depth, so the divisor is not zero.
        // From depth 1 to depth -1, fT is about 0.5, and right values 2 and 4 give 3 before
        // scaling.
        const float fT = (CLIP_DEPTH - kFrom.x) / (kTo.x - kFrom.x);
        Extend((kFrom.z + fT * (kTo.z - kFrom.z)) * CLIP_SCALE,
               (kFrom.y + fT * (kTo.y - kFrom.y)) * CLIP_SCALE);
    }
};

} // namespace

NiPortal::NiPortal()
    : m_usPortalFlags(0), m_usVertices(0), m_pkDestination(nullptr), m_kModelBound() {}

NiPortal::NiPortal(std::uint16_t usVertices, const NiPoint3* pkVertices, NiAVObject* pkDestination)
    : NiPortal() {
    m_pkDestination = pkDestination;
    SetVertices(usVertices, pkVertices);
}

NiPortal::~NiPortal() = default;

NiObject* NiPortal::CreateObject() {
    return new NiPortal;
}

void NiPortal::SetVertices(std::uint16_t usVertices, const NiPoint3* pkVertices) {
    // A null array counts as no vertices, whatever the count says.
    if (!pkVertices) {
        usVertices = 0;
    }
    m_usVertices = usVertices;
    m_pkModelVerts = usVertices ? std::make_unique<NiPoint3[]>(usVertices) : nullptr;
    m_pkWorldVerts = usVertices ? std::make_unique<NiPoint3[]>(usVertices) : nullptr;
    for (std::uint16_t us = 0; us < usVertices; us++) {
        m_pkModelVerts[us] = pkVertices[us];
        // The world copy holds model positions until the first UpdateWorldData.
        m_pkWorldVerts[us] = pkVertices[us];
    }
    m_kModelBound.ComputeFromData(usVertices, m_pkModelVerts.get());
}

void NiPortal::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= PORTAL_FLAGS_VERSION) {
        kStream.LoadBinary(m_usPortalFlags);
    } else {
        // Older files keep these flags in bits 6 to 13 of the object flags: 0xC0 becomes 3.
        m_usPortalFlags = static_cast<std::uint16_t>((kStream.GetSavedObjectFlags() >> 6) & 0xFF);
    }
    std::uint16_t usReserved = 0;
    // Read only to move the stream past the field; SaveBinary writes zero there.
    kStream.LoadBinary(usReserved);

    std::uint16_t usVertices = 0;
    kStream.LoadBinary(usVertices);
    // A count that the stream cannot back becomes zero before any storage is allocated.
    if (kStream.HasReadFailed() || !kStream.CanRead(usVertices, 12)) {
        usVertices = 0;
    }
    m_usVertices = usVertices;
    m_pkModelVerts = usVertices ? std::make_unique<NiPoint3[]>(usVertices) : nullptr;
    m_pkWorldVerts = usVertices ? std::make_unique<NiPoint3[]>(usVertices) : nullptr;
    for (std::uint16_t us = 0; us < usVertices; us++) {
        m_pkModelVerts[us].LoadBinary(kStream);
        m_pkWorldVerts[us] = m_pkModelVerts[us];
    }
    // The destination's link follows the vertices in the file; ResolveLinks turns it into a
    // pointer later.
    kStream.ReadLinkID();
    m_kModelBound.ComputeFromData(usVertices, m_pkModelVerts.get());
}

void NiPortal::ResolveLinks(NiObjectStream& kStream) {
    NiAVObject::ResolveLinks(kStream);
    m_pkDestination = kStream.GetObjectFromLinkIDAs<NiAVObject>();
}

void NiPortal::AfterLink(NiObjectStream& kStream) {
    NiAVObject::AfterLink(kStream);
    // A destination that the load does not keep is dropped, and AppendVisible then ends without
    // culling anything.
    if (m_pkDestination && !IsKeptByLoad(kStream, m_pkDestination)) {
        m_pkDestination = nullptr;
    }
}

void NiPortal::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    kStream.SaveBinary(m_usPortalFlags);
    kStream.SaveBinary(static_cast<std::uint16_t>(0));
    kStream.SaveBinary(m_usVertices);
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        m_pkModelVerts[us].SaveBinary(kStream);
    }
    kStream.SaveLinkID(m_pkDestination);
}

bool NiPortal::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiPortal* pkOther = NiDynamicCast<NiPortal>(pkObject);
    // Of the portal's flags only the active state is compared. Vertices must match in order, so
    // the same polygon started at another corner is unequal.
    if (!pkOther || m_usVertices != pkOther->m_usVertices || GetActive() != pkOther->GetActive()) {
        return false;
    }
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        if (m_pkModelVerts[us] != pkOther->m_pkModelVerts[us]) {
            return false;
        }
    }
    return true;
}

void NiPortal::ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bOnLeft) {
    NiMatrix3 kVertexRotate = kRotate;
    NiPoint3 kVertexTranslate = kTranslate;
    if (bOnLeft) {
        // The transform as it reaches the portal's own frame.
        const NiMatrix3& kLr = m_kLocal.m_kRotate;
        const NiPoint3& kLt = m_kLocal.m_kTranslate;
        kVertexRotate = kLr.TransposeTimes(kRotate * kLr);
        // This equals moving the portal in its parent's frame while m_kLocal stays as it is. With
        // no rotation, local scale 2 and a translation of 4, the vertices move by 4 / 2 = 2.
        kVertexTranslate = kLr.Transpose().TimesPoint(kRotate.TimesPoint(kLt) + kTranslate - kLt) *
                           (1.0f / m_kLocal.m_fScale);
    }
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        m_pkModelVerts[us] = kVertexRotate.TimesPoint(m_pkModelVerts[us]) + kVertexTranslate;
    }
    // Only the model copy and its bound change here; the world copy and world bound follow at the
    // next update.
    m_kModelBound.ComputeFromData(m_usVertices, m_pkModelVerts.get());
}

void NiPortal::UpdateWorldData() {
    NiAVObject::UpdateWorldData();
    // Scale is folded into the rotation once, instead of being applied to each vertex.
    const NiMatrix3 kScaledRotate = m_kWorld.m_kRotate.ScaledBy(m_kWorld.m_fScale);
    for (std::uint16_t us = 0; us < m_usVertices; us++) {
        m_pkWorldVerts[us] = m_kWorld.m_kTranslate + kScaledRotate.TimesPoint(m_pkModelVerts[us]);
    }
}

void NiPortal::UpdateWorldBound() {
    m_kWorldBound.Transform(m_kModelBound, m_kWorld);
}

void NiPortal::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // The traversal bit ends cycles: when portal A leads to a place whose portal B leads back to
    // A, the second visit to A returns here.
    if (!ms_bTraversePortals || !GetActive() || GetInTraversal()) {
        return;
    }
    SetPortalBit(IN_TRAVERSAL_MASK, true);
    // Kept on the stack: looking through a portal allocates nothing.
    const NiFrustum kSaved = kCuller.GetFrustum();
    // ClipFrustum leaves the culler untouched when it returns false, so the frustum needs
    // restoring only inside this branch.
    if (m_pkDestination && ClipFrustum(kCuller)) {
        m_pkDestination->Cull(kCuller);
        kCuller.SetFrustumPlanes(kSaved);
    }
    // Cleared again so that another path in the same walk can still look through this portal.
    SetPortalBit(IN_TRAVERSAL_MASK, false);
}

bool NiPortal::ClipFrustum(NiFrustumPlaneSet& kCuller) {
    NiCamera* pkCamera = kCuller.GetCamera();
    // Three vertices are needed to define the plane below.
    if (m_usVertices < 3 || !pkCamera) {
        return false;
    }
    const NiPoint3* pkWorld = m_pkWorldVerts.get();
    const NiPoint3& kLocation = pkCamera->GetWorldLocation();

    // Only the front side of the polygon can be looked through.
    const NiPoint3 kNormal =
        NiPoint3::NormalizedCross(pkWorld[1] - pkWorld[0], pkWorld[2] - pkWorld[0]);
    // The order of the first three vertices decides the front side. A camera exactly in the plane
    // gives 0 and is not rejected here.
    if ((kLocation - pkWorld[0]).Dot(kNormal) < 0.0f) {
        return false;
    }

    // Camera space: x = depth along the view direction, y = up, z = right.
    const NiMatrix3 kToCamera =
        pkCamera->GetWorldRotate().Transpose().ScaledBy(1.0f / pkCamera->GetWorldScale());
    const NiFrustum& kFrustum = kCuller.GetFrustum();
    ScreenRect kRect;
    // An orthographic view has no division by depth, so no edge needs cutting.
    if (kFrustum.GetOrtho()) {
        for (std::uint16_t us = 0; us < m_usVertices; us++) {
            const NiPoint3 kPoint = kToCamera.TimesPoint(pkWorld[us] - kLocation);
            kRect.Extend(kPoint.z, kPoint.y);
        }
    } else {
        const NiPoint3 kFirst = kToCamera.TimesPoint(pkWorld[0] - kLocation);
        NiPoint3 kPrevious = kFirst;
        bool bPreviousInFront = kFirst.x > CLIP_DEPTH;
        for (std::uint16_t us = 0; us < m_usVertices; us++) {
            const NiPoint3 kPoint =
                us == 0 ? kFirst : kToCamera.TimesPoint(pkWorld[us] - kLocation);
            const bool bInFront = kPoint.x > CLIP_DEPTH;
            // An edge that crosses the clip depth adds its cut point, so the rectangle still
            // covers the part in front of the camera.
            if (us > 0 && bInFront != bPreviousInFront) {
                kRect.ExtendByCut(kPrevious, kPoint);
            }
            if (bInFront) {
                // A point at depth 4, up 1, right 2 lands at (0.5, 0.25).
                kRect.Extend(kPoint.z / kPoint.x, kPoint.y / kPoint.x);
            }
            kPrevious = kPoint;
            bPreviousInFront = bInFront;
        }
        const bool bFirstInFront = kFirst.x > CLIP_DEPTH;
        // The loop joins each vertex to the one before it; the closing edge from last to first is
        // checked here.
        if (bFirstInFront != bPreviousInFront) {
            kRect.ExtendByCut(kPrevious, kFirst);
        }
    }

    // Rectangles that merely touch do not overlap: a right limit of 1 against a minimum of 1
    // fails. A polygon wholly behind the camera added no points and fails too.
    if (!(kFrustum.m_fLeft < kRect.m_fMaxX && kFrustum.m_fRight > kRect.m_fMinX &&
          kFrustum.m_fBottom < kRect.m_fMaxY && kFrustum.m_fTop > kRect.m_fMinY)) {
        return false;
    }
    NiFrustum kNarrowed = kFrustum;
    // Limits -0.5 to 0.5 against a rectangle from 0.2 to 0.9 leave 0.2 to 0.5. Narrowing can only
    // shrink the view, so nested portals see ever less.
    kNarrowed.m_fLeft = std::max(kFrustum.m_fLeft, kRect.m_fMinX);
    kNarrowed.m_fRight = std::min(kFrustum.m_fRight, kRect.m_fMaxX);
    kNarrowed.m_fBottom = std::max(kFrustum.m_fBottom, kRect.m_fMinY);
    kNarrowed.m_fTop = std::min(kFrustum.m_fTop, kRect.m_fMaxY);
    kCuller.SetFrustumPlanes(kNarrowed);
    return true;
}
