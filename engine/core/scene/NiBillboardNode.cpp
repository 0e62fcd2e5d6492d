/*
 * Turns a node towards the camera during culling. AppendVisible calls RotateToCamera, which
 * rebuilds the world transform, multiplies in the rotation from ComputeFacing and updates the
 * children, all before the base call culls them. The update methods remember their time so that
 * this extra pass can repeat it. Because the turn is chosen only at culling, UpdateWorldBound
 * makes the bound a sphere about the node's origin, which holds for every rotation.
 */
#include "engine/core/scene/NiBillboardNode.h"

#include <cmath>

#include "engine/core/math/NiMath.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

namespace {

// Texts of the facing rules, by mode.
const char* const g_apcModeNames[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                      "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};

// The facing axes of a camera: the billboard's z axis (towards the camera), up and right.
struct FacingAxes {
    NiPoint3 m_kAt;
    NiPoint3 m_kUp;
    NiPoint3 m_kRight;
};

// CameraAxes
//   The camera's axes as they are: at = -direction, its up and right vectors.
FacingAxes CameraAxes(const NiCamera& kCamera) {
    return {-kCamera.GetWorldDirection(), kCamera.GetWorldUpVector(),
            kCamera.GetWorldRightVector()};
}

// CenterAxes
//   The camera's axes turned so that the at axis points from kPosition to the camera; false
//   when the camera is closer than about 0.0316.
bool CenterAxes(const NiCamera& kCamera, const NiPoint3& kPosition, FacingAxes& kAxes) {
    NiPoint3 kView = kCamera.GetWorldLocation() - kPosition;
    // Compares squared lengths (0.0316 squared is about 0.001), before Normalize has to work on a
    // vanishing vector.
    if (kView.Dot(kView) < 0.001f) {
        return false;
    }
    kView.Normalize();
    kAxes = CameraAxes(kCamera);
    const float fCos = kView.Dot(kAxes.m_kAt);
    // Within about 0.08 degrees the axes count as aligned; the cross product of nearly parallel
    // vectors would give no dependable axis to turn about.
    if (fCos >= 0.999999f) {
        return true;
    }
    NiMatrix3 kTurn;
    kTurn.MakeRotation(NiACos(fCos), NiPoint3::NormalizedCross(kView, kAxes.m_kAt));
    kAxes.m_kUp = kTurn.TimesPoint(kAxes.m_kUp);
    kAxes.m_kRight = kTurn.TimesPoint(kAxes.m_kRight);
    // Replaced last, because the turn above is built from the old at axis.
    kAxes.m_kAt = kView;
    return true;
}

// ToModel
//   The axes carried into the node's model space by the transposed world rotation.
FacingAxes ToModel(const FacingAxes& kAxes, const NiMatrix3& kWorldRotate) {
    // RotateToCamera multiplies the facing onto the right of the world rotation, which cancels
    // this transpose, so the node's final axes are the world axes passed in.
    return {NiPoint3::TimesMatrix(kAxes.m_kAt, kWorldRotate),
            NiPoint3::TimesMatrix(kAxes.m_kUp, kWorldRotate),
            NiPoint3::TimesMatrix(kAxes.m_kRight, kWorldRotate)};
}

// RigidFacing
//   Columns right, up, at.
NiMatrix3 RigidFacing(const FacingAxes& kModel) {
    NiMatrix3 kFacing;
    kFacing.FromColumns(kModel.m_kRight, kModel.m_kUp, kModel.m_kAt);
    return kFacing;
}

// UprightFacing
//   The right and up axes turned about the at axis so that up leans as far up the model y axis
//   as it can; when both lie in the horizontal plane, the pair is flipped instead.
NiMatrix3 UprightFacing(const FacingAxes& kModel) {
    const NiPoint3& kUp = kModel.m_kUp;
    const NiPoint3& kRight = kModel.m_kRight;
    // The turn makes right horizontal and gives up the height fLength. With up.y = 0.8 and right.y
    // = 0.6 the length is 1, fCos 0.8 and fSin -0.6: right.y becomes -0.48 + 0.48 = 0 and up.y
    // becomes 0.64 + 0.36 = 1.
    const float fLength = std::sqrt(kUp.y * kUp.y + kRight.y * kRight.y);
    NiMatrix3 kFacing;
    if (fLength > 1e-6f) {
        const float fCos = kUp.y / fLength;
        const float fSin = -kRight.y / fLength;
        kFacing.FromColumns(kUp * fSin + kRight * fCos, kUp * fCos - kRight * fSin, kModel.m_kAt);
    } else {
        // Dividing by the length is impossible here; negating both axes is a half turn about at,
        // so the matrix stays a rotation.
        kFacing.FromColumns(-kRight, -kUp, kModel.m_kAt);
    }
    return kFacing;
}

} // namespace

NiBillboardNode::NiBillboardNode()
    : m_usBillboardFlags(ROTATE_ABOUT_UP), m_fLastUpdateTime(0.0f), m_bLastUpdateControllers(true) {
}

NiBillboardNode::~NiBillboardNode() = default;

NiObject* NiBillboardNode::CreateObject() {
    return new NiBillboardNode;
}

void NiBillboardNode::SetMode(FaceMode eMode) {
    // Masking both sides keeps the other flag bits and stops eMode from reaching them.
    m_usBillboardFlags = static_cast<std::uint16_t>((m_usBillboardFlags & ~FACE_MODE_MASK) |
                                                    (eMode & FACE_MODE_MASK));
}

NiObject* NiBillboardNode::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBillboardNode* pkClone = new NiBillboardNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBillboardNode::CopyMembers(NiBillboardNode* pkClone, NiCloneContext& kCloning) {
    NiNode::CopyMembers(pkClone, kCloning);
    // The remembered update time and controller flag are not copied; the clone has its defaults
    // until its own first update.
    pkClone->m_usBillboardFlags = m_usBillboardFlags;
}

void NiBillboardNode::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= BILLBOARD_FLAGS_VERSION) {
        kStream.LoadBinary(m_usBillboardFlags);
        return;
    }
    std::uint32_t uiFlags = kStream.GetSavedObjectFlags();
    if (uiVersion < FLAGS_SHIFT_VERSION) {
        // Bits 13 and 14 move up by one, bit 15 drops out and the lower 13 stay: 0x2300 becomes
        // 0x4300, and the shift below then leaves 0x43.
        uiFlags = (((uiFlags & 0xE000u) << 1) | (uiFlags & 0x1FFFu)) & 0xFFFFu;
    }
    m_usBillboardFlags = static_cast<std::uint16_t>(uiFlags >> 8);
}

void NiBillboardNode::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    kStream.SaveBinary(m_usBillboardFlags);
}

bool NiBillboardNode::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiBillboardNode* pkOther = NiDynamicCast<NiBillboardNode>(pkObject);
    return pkOther && GetMode() == pkOther->GetMode();
}

void NiBillboardNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiNode::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiBillboardNode::GetStaticTypeRecord()->GetName()));
    const std::uint16_t usMode = GetMode();
    // The mode indexes the name table, so a value past the last name is printed as a number.
    if (usMode <= RIGID_FACE_CENTER) {
        kStrings.Add(NiMakeTextString("m_eMode", g_apcModeNames[usMode]));
    } else {
        kStrings.Add(NiMakeIntString("m_eMode", usMode));
    }
}

void NiBillboardNode::UpdateDownward(float fTime, bool bUpdateControllers) {
    m_fLastUpdateTime = fTime;
    m_bLastUpdateControllers = bUpdateControllers;
    NiNode::UpdateDownward(fTime, bUpdateControllers);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateSelected(float fTime) {
    // Only the time is stored; the controller flag stays as the last UpdateDownward left it.
    m_fLastUpdateTime = fTime;
    NiNode::UpdateSelected(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateRigid(float fTime) {
    m_fLastUpdateTime = fTime;
    NiNode::UpdateRigid(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateWorldBound() {
    if (m_kChildren.GetEffectiveSize() == 0) {
        return;
    }
    NiNode::UpdateWorldBound();
    const NiPoint3& kOrigin = m_kWorld.m_kTranslate;
    // The farthest the children can reach from the origin: a centre 3 away with radius 2 gives 5.
    // It reads the base's bound, so it has to come before the bound is replaced.
    const float fRadius =
        (m_kWorldBound.GetCenter() - kOrigin).Length() + m_kWorldBound.GetRadius();
    m_kWorldBound.SetCenterAndRadius(kOrigin, fRadius);
}

void NiBillboardNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    // Comes first, as the base call culls children whose world data this changes.
    RotateToCamera(kCuller.GetCamera());
    NiNode::AppendVisible(kCuller);
}

NiMatrix3 NiBillboardNode::ComputeFacing(NiCamera* pkCamera) const {
    const NiMatrix3& kWorldRotate = m_kWorld.m_kRotate;
    const NiPoint3& kPosition = m_kWorld.m_kTranslate;
    FacingAxes kAxes;
    switch (GetMode()) {
    case ROTATE_ABOUT_UP: {
        const NiPoint3 kView =
            NiPoint3::TimesMatrix(pkCamera->GetWorldLocation() - kPosition, kWorldRotate) *
            (1.0f / m_kWorld.m_fScale);
        // Height is ignored, so the node turns about its y axis only: a view of (3, 7, 4) has
        // length 5, fCos 0.8 and fSin 0.6.
        const float fLength = std::sqrt(kView.x * kView.x + kView.z * kView.z);
        // A camera straight above or below gives no horizontal direction to turn to.
        if (fLength < 1e-12f) {
            return NiMatrix3::IDENTITY;
        }
        const float fCos = kView.z / fLength;
        const float fSin = kView.x / fLength;
        return NiMatrix3(fCos, 0.0f, fSin, 0.0f, 1.0f, 0.0f, -fSin, 0.0f, fCos);
    }
    case RIGID_FACE_CAMERA:
        return RigidFacing(ToModel(CameraAxes(*pkCamera), kWorldRotate));
    case RIGID_FACE_CENTER:
        if (!CenterAxes(*pkCamera, kPosition, kAxes)) {
            return NiMatrix3::IDENTITY;
        }
        return RigidFacing(ToModel(kAxes, kWorldRotate));
    case ALWAYS_FACE_CAMERA:
        return UprightFacing(ToModel(CameraAxes(*pkCamera), kWorldRotate));
    case ALWAYS_FACE_CENTER:
        if (!CenterAxes(*pkCamera, kPosition, kAxes)) {
            return NiMatrix3::IDENTITY;
        }
        return UprightFacing(ToModel(kAxes, kWorldRotate));
    }
    return NiMatrix3::IDENTITY;
}

void NiBillboardNode::RotateToCamera(NiCamera* pkCamera) {
    if (!pkCamera) {
        return;
    }
    // Starting again from the parent and local transforms drops the turn of the previous cull,
    // which would otherwise build up.
    if (m_pkParent) {
        m_kWorld = m_pkParent->GetWorldTransform() * m_kLocal;
    } else {
        m_kWorld = m_kLocal;
    }
    m_kWorld.m_kRotate = m_kWorld.m_kRotate * ComputeFacing(pkCamera);

    // The subtree follows the new world rotation.
    const std::uint32_t uiSize = m_kChildren.GetSize();
    for (std::uint32_t ui = 0; ui < uiSize; ui++) {
        NiAVObject* pkChild = m_kChildren.GetAt(ui);
        if (pkChild) {
            // Reusing the last update's time keeps controllers from being moved on to another time
            // by culling.
            pkChild->UpdateDownward(m_fLastUpdateTime, m_bLastUpdateControllers);
        }
    }
}
