/*
 * Culls the child on the camera's side of a plane before the other one. The plane is loaded,
 * saved, copied and compared in model space; the world plane is derived from it by
 * UpdateWorldPlane, so a changed model plane or transform shows in WhichSide and AppendVisible
 * only after the next world update. AttachChild, SetAt and ResolveLinks hold the children to two
 * slots, which AppendVisible relies on when it takes 1 minus the first index as the second.
 */
#include "engine/core/scene/NiBSPNode.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"

NiBSPNode::NiBSPNode() : NiNode(CHILD_SLOTS) {}

NiBSPNode::~NiBSPNode() = default;

NiObject* NiBSPNode::CreateObject() {
    return new NiBSPNode;
}

NiObject* NiBSPNode::MakeClone(NiCloneContext& kCloning) {
    // The caller takes the clone into a NiRefPtr.
    NiBSPNode* pkClone = new NiBSPNode;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBSPNode::CopyMembers(NiBSPNode* pkClone, NiCloneContext& kCloning) {
    NiNode::CopyMembers(pkClone, kCloning);
    pkClone->m_kModelPlane = m_kModelPlane;
}

void NiBSPNode::LoadBinary(NiObjectStream& kStream) {
    NiNode::LoadBinary(kStream);
    // The plane follows the node's fields, in the order SaveBinary writes them; changing one side
    // alone would misread the rest of the stream.
    m_kModelPlane.LoadBinary(kStream);
}

void NiBSPNode::ResolveLinks(NiObjectStream& kStream) {
    NiNode::ResolveLinks(kStream);
    // The node sizes the child array to the file's count; the slots stay two.
    m_kChildren.SetSize(CHILD_SLOTS);
    // The resize goes straight to the array, so the change is reported here.
    NoteChildrenChanged();
}

void NiBSPNode::SaveBinary(NiObjectStream& kStream) {
    NiNode::SaveBinary(kStream);
    m_kModelPlane.SaveBinary(kStream);
}

bool NiBSPNode::IsEqual(NiObject* pkObject) {
    if (!NiNode::IsEqual(pkObject)) {
        return false;
    }
    NiBSPNode* pkOther = NiDynamicCast<NiBSPNode>(pkObject);
    // The world plane is left out, since it depends on where the node stands.
    return pkOther && m_kModelPlane == pkOther->m_kModelPlane;
}

void NiBSPNode::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiNode::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(NiBSPNode::GetStaticTypeRecord()->GetName()));
    kStrings.Add(m_kModelPlane.DebugString("m_kModelPlane"));
    kStrings.Add(m_kWorldPlane.DebugString("m_kWorldPlane"));
}

void NiBSPNode::ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bOnLeft) {
    NiMatrix3 kPlaneRotate = kRotate;
    NiPoint3 kPlaneTranslate = kTranslate;
    if (bOnLeft) {
        // The transform as it reaches this node's frame, the same the children receive.
        const NiMatrix3& kLr = m_kLocal.m_kRotate;
        const NiPoint3& kLt = m_kLocal.m_kTranslate;
        // With L as the local transform this is inverse(L) x transform x L. The transpose serves
        // as the inverse of the rotation, and the local scale must not be zero.
        kPlaneRotate = kLr.TransposeTimes(kRotate * kLr);
        kPlaneTranslate = kLr.Transpose().TimesPoint(kRotate.TimesPoint(kLt) + kTranslate - kLt) *
                          (1.0f / m_kLocal.m_fScale);
    }
    // Normal as a row vector times the inverse rotation.
    const NiPoint3 kNormal =
        NiPoint3::TimesMatrix(m_kModelPlane.GetNormal(), kPlaneRotate.Inverse());
    m_kModelPlane.SetNormal(kNormal);
    // Points p of the plane satisfy normal . p = constant, so a move adds normal . translation:
    // normal (1,0,0), constant 2 and translation (3,0,0) give 5.
    m_kModelPlane.SetConstant(m_kModelPlane.GetConstant() + kNormal.Dot(kPlaneTranslate));
    NiNode::ApplyTransform(kRotate, kTranslate, bOnLeft);
}

void NiBSPNode::UpdateWorldData() {
    NiNode::UpdateWorldData();
    // Needs the world transform that the base call has just brought up to date.
    UpdateWorldPlane();
}

void NiBSPNode::UpdateWorldPlane() {
    const NiPoint3 kNormal = m_kWorld.m_kRotate.TimesPoint(m_kModelPlane.GetNormal());
    m_kWorldPlane.SetNormal(kNormal);
    // Normal (1,0,0), constant 3, scale 2 and translation (5,0,0) give 3 x 2 + 5 = 11, which is
    // where the model point x = 3 lands.
    m_kWorldPlane.SetConstant(m_kModelPlane.GetConstant() * m_kWorld.m_fScale +
                              kNormal.Dot(m_kWorld.m_kTranslate));
}

std::int32_t NiBSPNode::WhichSide(const NiPoint3& kPoint) const {
    const float fDistance = m_kWorldPlane.Distance(kPoint);
    if (fDistance < 0.0f) {
        return NEGATIVE_SIDE;
    }
    if (fDistance > 0.0f) {
        return POSITIVE_SIDE;
    }
    return ON_PLANE;
}

void NiBSPNode::AppendVisible(NiFrustumPlaneSet& kCuller) {
    NiCamera* pkCamera = kCuller.GetCamera();
    // Stays in force without a camera, so slot 0 then goes first.
    std::int32_t iSide = POSITIVE_SIDE;
    if (pkCamera) {
        const float fDistance = m_kWorldPlane.Distance(pkCamera->GetWorldLocation());
        if (fDistance < 0.0f) {
            iSide = NEGATIVE_SIDE;
        } else if (fDistance > 0.0f) {
            iSide = POSITIVE_SIDE;
        } else {
            iSide = WhichSide(pkCamera->GetWorldDirection());
        }
    }
    // The side sets only the order; both slots are visited either way.
    const std::uint32_t uiFirst = iSide == NEGATIVE_SIDE ? 1 : 0;
    NiAVObject* pkFirst = GetAt(uiFirst);
    NiAVObject* pkSecond = GetAt(1 - uiFirst);
    if (pkFirst) {
        pkFirst->Cull(kCuller);
    }
    if (pkSecond) {
        pkSecond->Cull(kCuller);
    }
}

void NiBSPNode::AttachChild(NiAVObject* pkChild, bool bFirstAvailable) {
    // Taking in this node itself or one of its ancestors would close a cycle in the tree.
    if (!pkChild || pkChild->GetParent() == this || IsAncestorOrSelf(pkChild)) {
        return;
    }
    std::uint32_t uiIndex = GetChildCount();
    if (bFirstAvailable) {
        for (std::uint32_t ui = 0; ui < GetChildCount(); ui++) {
            if (!GetAt(ui)) {
                uiIndex = ui;
                break;
            }
        }
    }
    if (uiIndex >= CHILD_SLOTS) {
        return;
    }
    NiNode::SetAt(uiIndex, pkChild);
}

NiRefPtr<NiAVObject> NiBSPNode::SetAt(std::uint32_t uiIndex, NiAVObject* pkChild) {
    if (uiIndex >= CHILD_SLOTS) {
        return nullptr;
    }
    return NiNode::SetAt(uiIndex, pkChild);
}
