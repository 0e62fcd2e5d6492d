/*
 * Builds the matrix that projects world points onto the viewport, and turns pixels back into world
 * rays. UpdateViewProjection derives the matrix from the world transform and the frustum;
 * WorldPointToScreen reads that stored matrix, while the ray methods work from the transform and
 * frustum directly. A frustum change therefore reaches the rays at once, but the projection only
 * after the next UpdateWorldData or UpdateViewProjection. Loading takes two passes: LoadBinary
 * reads the link IDs and ResolveLinks consumes them in the same order, so the version tests of
 * both must stay in step.
 */
#include "engine/core/scene/NiCamera.h"

#include <new>

#include "engine/core/math/NiMathStrings.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiNode.h"

namespace {

// Version thresholds of the camera layout.
constexpr std::uint32_t RESERVED_WORD_VERSION = NiStreamVersion(10, 0, 1, 2);
constexpr std::uint32_t ORTHO_FLAG_VERSION = NiStreamVersion(10, 0, 1, 5);
constexpr std::uint32_t SECOND_LIST_VERSION = NiStreamVersion(4, 1, 0, 4);
constexpr std::uint32_t THIRD_LIST_FIRST_VERSION = NiStreamVersion(10, 0, 1, 7);
constexpr std::uint32_t THIRD_LIST_END_VERSION = NiStreamVersion(10, 0, 1, 15);

// Below these squared lengths LookAtWorldPoint finds no view line or no frame.
constexpr float MIN_VIEW_LINE_SQR = 1e-10f;
// A normalized axis has squared length 1, so one half separates a usable axis from a cross product
// that collapsed towards zero.
constexpr float MIN_AXIS_SQR = 0.5f;

// Row r of the matrix applied to (p, 1).
float RowTimes(const float (&afRow)[4], const NiPoint3& kPoint) {
    return afRow[0] * kPoint.x + afRow[1] * kPoint.y + afRow[2] * kPoint.z + afRow[3];
}

// Fills a matrix row with a vector part and a constant.
void SetRow(float (&afRow)[4], const NiPoint3& kVector, float fConstant) {
    afRow[0] = kVector.x;
    afRow[1] = kVector.y;
    afRow[2] = kVector.z;
    afRow[3] = fConstant;
}

// Resolves one list of links that the camera does not keep.
void DropLinkList(NiObjectStream& kStream) {
    const std::uint32_t uiCount = kStream.GetNumberOfLinkIDs();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The result is dropped on purpose; the call is made to move past this ID, so that the
        // next reader of links starts at its own.
        kStream.GetObjectFromLinkID();
    }
}

} // namespace

NiCamera::NiCamera()
    : m_aafWorldToCam{}, m_kViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false),
      m_fMinNearPlaneDist(0.1f), m_fMaxFarNearRatio(10000.0f), m_kPort(0.0f, 1.0f, 1.0f, 0.0f),
      m_fLodScale(1.0f) {
    // Needs the frustum set above, because its width, height and depth are divisors; the defaults
    // make all three 1.
    UpdateViewProjection();
}

NiCamera::~NiCamera() = default;

NiObject* NiCamera::CreateObject() {
    return new (std::nothrow) NiCamera;
}

NiObject* NiCamera::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiCamera* pkClone = new (std::nothrow) NiCamera;
    if (pkClone) {
        CopyMembers(pkClone, kCloning);
    }
    return pkClone;
}

void NiCamera::CopyMembers(NiCamera* pkClone, NiCloneContext& kCloning) {
    NiAVObject::CopyMembers(pkClone, kCloning);
    // Copied rather than recomputed, so the clone's matrix matches the source's even where the
    // source's frustum has changed since its last update.
    for (unsigned int uiRow = 0; uiRow < 4; uiRow++) {
        for (unsigned int uiCol = 0; uiCol < 4; uiCol++) {
            pkClone->m_aafWorldToCam[uiRow][uiCol] = m_aafWorldToCam[uiRow][uiCol];
        }
    }
    pkClone->m_kWorld.m_kTranslate = m_kWorld.m_kTranslate;
    pkClone->m_kViewFrustum = m_kViewFrustum;
    pkClone->m_kPort = m_kPort;
    pkClone->m_fLodScale = m_fLodScale;
    pkClone->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    pkClone->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}

void NiCamera::LoadBinary(NiObjectStream& kStream) {
    NiAVObject::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    if (uiVersion >= RESERVED_WORD_VERSION) {
        std::uint16_t usReserved = 0;
        // Read to bring the stream to the frustum values; the word itself is discarded.
        kStream.LoadBinary(usReserved);
    }

    // Stored as they are: the near-plane limits apply only to SetViewFrustum.
    kStream.LoadBinary(m_kViewFrustum.m_fLeft);
    kStream.LoadBinary(m_kViewFrustum.m_fRight);
    kStream.LoadBinary(m_kViewFrustum.m_fTop);
    kStream.LoadBinary(m_kViewFrustum.m_fBottom);
    kStream.LoadBinary(m_kViewFrustum.m_fNear);
    kStream.LoadBinary(m_kViewFrustum.m_fFar);
    bool bOrtho = false;
    // Older files hold no flag, so their cameras load as perspective ones.
    if (uiVersion >= ORTHO_FLAG_VERSION) {
        kStream.LoadBool(bOrtho);
    }
    m_kViewFrustum.SetOrtho(bOrtho);

    kStream.LoadBinary(m_kPort.m_left);
    kStream.LoadBinary(m_kPort.m_right);
    kStream.LoadBinary(m_kPort.m_top);
    kStream.LoadBinary(m_kPort.m_bottom);
    kStream.LoadBinary(m_fLodScale);

    // The scene and the object lists are linked but not kept.
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
    if (uiVersion >= SECOND_LIST_VERSION) {
        kStream.ReadMultipleLinkIDs();
    }
    if (uiVersion >= THIRD_LIST_FIRST_VERSION && uiVersion < THIRD_LIST_END_VERSION) {
        kStream.ReadMultipleLinkIDs();
    }
}

void NiCamera::ResolveLinks(NiObjectStream& kStream) {
    NiAVObject::ResolveLinks(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    kStream.GetObjectFromLinkID();
    DropLinkList(kStream);
    if (uiVersion >= SECOND_LIST_VERSION) {
        DropLinkList(kStream);
    }
    if (uiVersion >= THIRD_LIST_FIRST_VERSION && uiVersion < THIRD_LIST_END_VERSION) {
        DropLinkList(kStream);
    }
}

void NiCamera::SaveBinary(NiObjectStream& kStream) {
    NiAVObject::SaveBinary(kStream);
    kStream.SaveBinary(std::uint16_t{0});
    kStream.SaveBinary(m_kViewFrustum.m_fLeft);
    kStream.SaveBinary(m_kViewFrustum.m_fRight);
    kStream.SaveBinary(m_kViewFrustum.m_fTop);
    kStream.SaveBinary(m_kViewFrustum.m_fBottom);
    kStream.SaveBinary(m_kViewFrustum.m_fNear);
    kStream.SaveBinary(m_kViewFrustum.m_fFar);
    kStream.SaveBool(m_kViewFrustum.GetOrtho());
    kStream.SaveBinary(m_kPort.m_left);
    kStream.SaveBinary(m_kPort.m_right);
    kStream.SaveBinary(m_kPort.m_top);
    kStream.SaveBinary(m_kPort.m_bottom);
    kStream.SaveBinary(m_fLodScale);
    // No scene and two empty object lists.
    kStream.SaveLinkID(nullptr);
    // A count of zero is a complete list, since no IDs follow it.
    kStream.SaveBinary(std::uint32_t{0});
    kStream.SaveBinary(std::uint32_t{0});
}

bool NiCamera::IsEqual(NiObject* pkObject) {
    if (!NiAVObject::IsEqual(pkObject)) {
        return false;
    }
    NiCamera* pkOther = NiDynamicCast<NiCamera>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Values are compared exactly, without a tolerance. The near-plane limits count too, although
    // a loaded camera has the constructor's defaults for them. The matrix is left out, being
    // derived data.
    const NiFrustum& kMine = m_kViewFrustum;
    const NiFrustum& kTheirs = pkOther->m_kViewFrustum;
    return kMine.m_fLeft == kTheirs.m_fLeft && kMine.m_fRight == kTheirs.m_fRight &&
           kMine.m_fTop == kTheirs.m_fTop && kMine.m_fBottom == kTheirs.m_fBottom &&
           kMine.m_fNear == kTheirs.m_fNear && kMine.m_fFar == kTheirs.m_fFar &&
           m_kPort == pkOther->m_kPort && m_fLodScale == pkOther->m_fLodScale &&
           m_fMinNearPlaneDist == pkOther->m_fMinNearPlaneDist &&
           m_fMaxFarNearRatio == pkOther->m_fMaxFarNearRatio;
}

void NiCamera::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiAVObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiCamera::GetStaticTypeRecord()->GetName()));

    const char* pcFrustum = "m_kViewFrustum";
    const NiFrustum& kF = m_kViewFrustum;
    kStrings.Add(NiMakeSizedString(NiLabelLength(pcFrustum) + 80,
                                   "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", pcFrustum,
                                   static_cast<double>(kF.m_fNear), static_cast<double>(kF.m_fFar),
                                   static_cast<double>(kF.m_fLeft),
                                   static_cast<double>(kF.m_fRight), static_cast<double>(kF.m_fTop),
                                   static_cast<double>(kF.m_fBottom), kF.GetOrtho() ? 1u : 0u));

    const char* pcPort = "m_kPort";
    kStrings.Add(NiMakeSizedString(
        NiLabelLength(pcPort) + 64, "%s = (L=%g,R=%g,T=%g,B=%g)", pcPort,
        static_cast<double>(m_kPort.m_left), static_cast<double>(m_kPort.m_right),
        static_cast<double>(m_kPort.m_top), static_cast<double>(m_kPort.m_bottom)));

    // The labels read like members, but these three are columns of the world rotation, taken at
    // the time of the call.
    kStrings.Add(GetWorldDirection().DebugString("m_kWorldDir"));
    kStrings.Add(GetWorldUpVector().DebugString("m_kWorldUp"));
    kStrings.Add(GetWorldRightVector().DebugString("m_kWorldRight"));
    kStrings.Add(NiMakeFloatString("m_fMinNearPlaneDist", m_fMinNearPlaneDist));
    kStrings.Add(NiMakeFloatString("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}

void NiCamera::UpdateWorldData() {
    // The base call comes first because the matrix is built from the world transform it computes.
    NiAVObject::UpdateWorldData();
    UpdateViewProjection();
}

void NiCamera::UpdateWorldBound() {
    // Reads the world translation, so it has to run after UpdateWorldData to be current.
    m_kWorldBound.SetCenter(m_kWorld.m_kTranslate);
}

void NiCamera::SetViewFrustum(const NiFrustum& kFrustum) {
    float fNear = kFrustum.m_fNear;
    // Both steps can only raise the near distance, so the result is the largest of the three
    // candidates. With the default limits, far 50000 and near 1 give 50000 / 10000 = 5; far 500
    // and near 0.01 give first 0.05, then 0.1. Changing a limit later does not touch a frustum
    // already stored.
    if (fNear < kFrustum.m_fFar / m_fMaxFarNearRatio) {
        fNear = kFrustum.m_fFar / m_fMaxFarNearRatio;
    }
    if (fNear < m_fMinNearPlaneDist) {
        fNear = m_fMinNearPlaneDist;
    }
    m_kViewFrustum = kFrustum;
    m_kViewFrustum.m_fNear = fNear;
}

void NiCamera::SetViewFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear,
                              float fFar, bool bOrtho) {
    SetViewFrustum(NiFrustum(fLeft, fRight, fTop, fBottom, fNear, fFar, bOrtho));
}

// Each row is a world axis scaled by the frustum, with the camera's position folded into the
// constant, so a world point is projected without first being moved into camera space. Left and
// right, top and bottom, and near and far must differ in pairs, as their differences are divisors.
void NiCamera::UpdateViewProjection() {
    const NiPoint3 kDir = GetWorldDirection();
    const NiPoint3 kUp = GetWorldUpVector();
    const NiPoint3 kRight = GetWorldRightVector();
    const NiPoint3& kLoc = m_kWorld.m_kTranslate;
    const float fL = m_kViewFrustum.m_fLeft;
    const float fR = m_kViewFrustum.m_fRight;
    const float fT = m_kViewFrustum.m_fTop;
    const float fB = m_kViewFrustum.m_fBottom;
    const float fN = m_kViewFrustum.m_fNear;
    const float fF = m_kViewFrustum.m_fFar;
    const float fInvWidth = 1.0f / (fR - fL);
    const float fInvHeight = 1.0f / (fT - fB);
    const float fInvDepth = 1.0f / (fF - fN);
    const float fDirDotLoc = kDir.Dot(kLoc);

    if (m_kViewFrustum.GetOrtho()) {
        // The frustum edges are plain world distances here: a point lying fR to the right of the
        // axis gets x = 1 at any depth. The last row yields w = 1, so dividing by w changes
        // nothing.
        SetRow(m_aafWorldToCam[0], kRight * (2.0f * fInvWidth),
               (-2.0f * kRight.Dot(kLoc) - (fL + fR)) * fInvWidth);
        SetRow(m_aafWorldToCam[1], kUp * (2.0f * fInvHeight),
               (-2.0f * kUp.Dot(kLoc) - (fT + fB)) * fInvHeight);
        SetRow(m_aafWorldToCam[2], kDir * fInvDepth, (-fDirDotLoc - fN) * fInvDepth);
        SetRow(m_aafWorldToCam[3], NiPoint3::ZERO, 1.0f);
    } else {
        // The edges are slopes here, offsets per unit of distance. The kDir term makes an
        // off-centre frustum symmetric: after the division by w, a point with right / distance =
        // fR lands at x = 1, one with fL at -1.
        SetRow(m_aafWorldToCam[0], (kRight * 2.0f - kDir * (fL + fR)) * fInvWidth,
               (-2.0f * kRight.Dot(kLoc) + (fL + fR) * fDirDotLoc) * fInvWidth);
        SetRow(m_aafWorldToCam[1], (kUp * 2.0f - kDir * (fT + fB)) * fInvHeight,
               (-2.0f * kUp.Dot(kLoc) + (fT + fB) * fDirDotLoc) * fInvHeight);
        // Depth runs from 0 at the near plane to 1 at the far plane after the division by w. For
        // near 1 and far 2, distance 1 gives (2 - 2) / 1 = 0 and distance 2 gives (4 - 2) / 2 = 1.
        SetRow(m_aafWorldToCam[2], kDir * (fF * fInvDepth),
               (-fF * fDirDotLoc - fF * fN) * fInvDepth);
        SetRow(m_aafWorldToCam[3], kDir, -fDirDotLoc);
    }
}

bool NiCamera::WorldPointToScreen(const NiPoint3& kPoint, float& fX, float& fY,
                                  float fZeroTolerance) const {
    // For a perspective frustum this is the distance along the viewing direction; testing it first
    // rejects points behind the camera and avoids a division by zero. An orthographic matrix gives
    // 1 for every point.
    const float fW = RowTimes(m_aafWorldToCam[3], kPoint);
    if (fW <= fZeroTolerance) {
        return false;
    }
    const float fInvW = 1.0f / fW;
    fX = RowTimes(m_aafWorldToCam[0], kPoint) * fInvW;
    fY = RowTimes(m_aafWorldToCam[1], kPoint) * fInvW;
    // Depth is not tested, so a point nearer than the near plane or beyond the far plane can still
    // succeed.
    if (fX < -1.0f || fX > 1.0f || fY < -1.0f || fY > 1.0f) {
        return false;
    }
    // Maps [-1, 1] onto the viewport: clip x 0.5 in a viewport from 0 to 1 becomes 0.25 + 0.5 =
    // 0.75.
    fX = (m_kPort.m_right - m_kPort.m_left) * fX * 0.5f + (m_kPort.m_left + m_kPort.m_right) * 0.5f;
    fY = (m_kPort.m_top - m_kPort.m_bottom) * fY * 0.5f + (m_kPort.m_bottom + m_kPort.m_top) * 0.5f;
    return true;
}

bool NiCamera::WindowPointToRay(unsigned int uiX, unsigned int uiY, NiPoint3& kOrigin,
                                NiPoint3& kDir) const {
    const NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    float fX = 0.0f;
    float fY = 0.0f;
    if (!pkRenderer || !pkRenderer->PixelToViewportPoint(uiX, uiY, fX, fY)) {
        return false;
    }
    if (fX > m_kPort.m_right || fX < m_kPort.m_left || fY > m_kPort.m_top ||
        fY < m_kPort.m_bottom) {
        return false;
    }
    // A viewport without width or height holds no ray: the conversion below would divide by 0.
    if (m_kPort.m_right == m_kPort.m_left || m_kPort.m_top == m_kPort.m_bottom) {
        return false;
    }
    const NiFrustum& kF = m_kViewFrustum;
    // Maps the viewport position linearly onto the frustum's cross-section. With the default
    // viewport and frustum, fX = 0.75 gives 1 * 0.75 / 1 - 0.5 = 0.25.
    const float fViewX =
        (kF.m_fRight - kF.m_fLeft) * (fX - m_kPort.m_left) / (m_kPort.m_right - m_kPort.m_left) +
        kF.m_fLeft;
    const float fViewY =
        (kF.m_fTop - kF.m_fBottom) * (fY - m_kPort.m_bottom) / (m_kPort.m_top - m_kPort.m_bottom) +
        kF.m_fBottom;
    ViewPointToRay(fViewX, fViewY, kOrigin, kDir);
    return true;
}

void NiCamera::ViewPointToRay(float fX, float fY, NiPoint3& kOrigin, NiPoint3& kDir) const {
    // The same offset shifts the origin of an orthographic ray, keeping rays parallel, but tilts
    // the direction of a perspective one, so that rays fan out from the camera. The tilted
    // direction is longer than 1, hence the final Normalize.
    const NiPoint3 kOffset = GetWorldRightVector() * fX + GetWorldUpVector() * fY;
    if (m_kViewFrustum.GetOrtho()) {
        kOrigin = m_kWorld.m_kTranslate + kOffset;
        kDir = GetWorldDirection();
    } else {
        kOrigin = m_kWorld.m_kTranslate;
        kDir = GetWorldDirection() + kOffset;
    }
    kDir.Normalize();
}

bool NiCamera::LookAtWorldPoint(const NiPoint3& kTarget, const NiPoint3& kUp) {
    // From the target to the camera.
    NiPoint3 kBack = m_kWorld.m_kTranslate - kTarget;
    // The limit corresponds to a distance of 0.00001; any closer, the line has no dependable
    // direction to normalize.
    if (kBack.SqrLength() < MIN_VIEW_LINE_SQR) {
        return false;
    }
    kBack.Normalize();

    // The operand order gives direction x up = right, since kBack is the reversed direction. For a
    // camera at (10, 0, 0), target at the origin and kUp (0, 0, 1), kBack is (1, 0, 0), kRight (0,
    // 1, 0) and kNewUp (0, 0, 1).
    const NiPoint3 kRight = NiPoint3::NormalizedCross(kUp, kBack);
    if (kRight.SqrLength() < MIN_AXIS_SQR) {
        return false;
    }
    const NiPoint3 kNewUp = NiPoint3::NormalizedCross(kBack, kRight);
    if (kNewUp.SqrLength() < MIN_AXIS_SQR) {
        return false;
    }

    NiMatrix3 kRotate;
    kRotate.FromColumns(-kBack, kNewUp, kRight);
    // The frame is in world space while SetRotate takes the local rotation, so the parent's
    // rotation is taken out. The transpose serves as the inverse, which holds for a pure rotation,
    // and the parent's world data must be current.
    if (m_pkParent) {
        kRotate = m_pkParent->GetWorldRotate().TransposeTimes(kRotate);
    }
    SetRotate(kRotate);
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}
