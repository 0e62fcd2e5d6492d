/*
 * Turns the controller's target towards another scene object, with the rotation worked out by
 * NiLookAtInterpolator from a packed word of flip and axis bits. The looked-at object is held as a
 * plain pointer without a reference, and much of the code serves to keep that pointer valid.
 * ResolveLinks sets it, AfterLink clears it when the load does not keep the object, and MakeClone
 * and FinishClone together point a copy at the right object.
 */
#include "engine/animation/NiLookAtController.h"

#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiStoredControllerFlags.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiNode.h"

namespace {

// From this version the look-at flags have a field of their own.
constexpr std::uint32_t FLAGS_FIELD_VERSION = NiStreamVersion(10, 0, 1, 2);
// Where older files keep the look-at flags in the controller's flags word.
constexpr std::uint16_t OLD_FLAGS_MASK = 0x1FE0;
constexpr std::uint16_t OLD_FLAGS_POS = 5;

} // namespace

NiLookAtController::NiLookAtController() : m_usLookAtFlags(0), m_pkLookAt(nullptr) {}

NiLookAtController::~NiLookAtController() = default;

NiObject* NiLookAtController::CreateObject() {
    return new NiLookAtController;
}

bool NiLookAtController::GetFlip() const {
    return (m_usLookAtFlags & NiLookAtInterpolator::FLIP_MASK) != 0;
}

void NiLookAtController::SetFlip(bool bFlip) {
    m_usLookAtFlags =
        static_cast<std::uint16_t>(bFlip ? (m_usLookAtFlags | NiLookAtInterpolator::FLIP_MASK)
                                         : (m_usLookAtFlags & ~NiLookAtInterpolator::FLIP_MASK));
}

std::uint16_t NiLookAtController::GetAxis() const {
    return static_cast<std::uint16_t>((m_usLookAtFlags & NiLookAtInterpolator::AXIS_MASK) >>
                                      NiLookAtInterpolator::AXIS_POS);
}

void NiLookAtController::SetAxis(std::uint16_t usAxis) {
    // The axis is shifted first and masked after, so a value too large for the field loses its
    // upper bits instead of spilling into other flags.
    m_usLookAtFlags = static_cast<std::uint16_t>(
        (m_usLookAtFlags & ~NiLookAtInterpolator::AXIS_MASK) |
        ((usAxis << NiLookAtInterpolator::AXIS_POS) & NiLookAtInterpolator::AXIS_MASK));
}

void NiLookAtController::Update(float /*fTime*/) {
    // The time is not used: the rotation follows from where the two objects are now, so being
    // active is the only condition on the controller itself.
    if (!m_pkLookAt || !GetActive()) {
        return;
    }
    NiAVObject* pkObject = NiDynamicCast<NiAVObject>(m_pTarget);
    if (!pkObject) {
        return;
    }
    // The target's own position is local while the looked-at point is in world space, so the
    // parent is passed along to relate the two.
    pkObject->SetRotate(NiLookAtInterpolator::ComputeLookAtRotation(
        pkObject->GetParent(), pkObject->GetTranslate(), m_pkLookAt->GetWorldTranslate(),
        m_usLookAtFlags, false));
}

bool NiLookAtController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiDynamicCast<NiAVObject>(pkTarget) != nullptr;
}

NiObject* NiLookAtController::MakeClone(NiCloneContext& kCloning) {
    NiLookAtController* pkClone = new NiLookAtController;
    NiTimeController::CopyMembers(pkClone, kCloning);
    pkClone->m_usLookAtFlags = m_usLookAtFlags;
    // For now the clone looks at the original's object; FinishClone changes that if the object was
    // cloned as well.
    pkClone->m_pkLookAt = m_pkLookAt;
    return pkClone;
}

void NiLookAtController::FinishClone(NiCloneContext& kCloning) {
    NiTimeController::FinishClone(kCloning);
    NiObject* pkClonedSelf = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkClonedSelf)) {
        return;
    }
    NiLookAtController* pkClone = NiDynamicCast<NiLookAtController>(pkClonedSelf);
    NiObject* pkClonedTarget = nullptr;
    // Cloning a subtree that contains the looked-at object makes the clone look at the copy. If
    // that object lies outside the subtree, the map has no entry and the clone goes on looking at
    // the original.
    if (pkClone && m_pkLookAt && kCloning.m_kCloneMap.GetAt(m_pkLookAt, pkClonedTarget)) {
        if (NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(pkClonedTarget)) {
            pkClone->m_pkLookAt = pkTarget;
        }
    }
}

void NiLookAtController::LoadBinary(NiObjectStream& kStream) {
    NiTimeController::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= FLAGS_FIELD_VERSION) {
        kStream.LoadBinary(m_usLookAtFlags);
    } else {
        // Bits 5 to 12 move down to 0 to 7: a stored word of 0x0068 is masked to 0x0060 and
        // shifted to 3.
        m_usLookAtFlags = static_cast<std::uint16_t>(
            (NiStoredControllerFlags(kStream) & OLD_FLAGS_MASK) >> OLD_FLAGS_POS);
    }
    // Read for every version, after the flags; ResolveLinks takes it up after the base class's
    // links, in the same order.
    kStream.ReadLinkID();
}

void NiLookAtController::ResolveLinks(NiObjectStream& kStream) {
    NiTimeController::ResolveLinks(kStream);
    m_pkLookAt = kStream.GetObjectFromLinkIDAs<NiAVObject>();
}

void NiLookAtController::AfterLink(NiObjectStream& kStream) {
    NiTimeController::AfterLink(kStream);
    // The target is held without a reference.
    if (m_pkLookAt && !NiAVObject::IsKeptByLoad(kStream, m_pkLookAt)) {
        // Otherwise Update would follow a pointer to an object that may be gone once loading ends.
        m_pkLookAt = nullptr;
    }
}

void NiLookAtController::SaveBinary(NiObjectStream& kStream) {
    NiTimeController::SaveBinary(kStream);
    kStream.SaveBinary(m_usLookAtFlags);
    kStream.SaveLinkID(m_pkLookAt);
}

bool NiLookAtController::RegisterForSave(NiObjectStream& kStream) {
    // Stopping here when already registered also ends the recursion if the looked-at object leads
    // back to this controller.
    if (!NiTimeController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_pkLookAt) {
        m_pkLookAt->RegisterForSave(kStream);
    }
    return true;
}

bool NiLookAtController::IsEqual(NiObject* pkObject) {
    if (m_bComparing) {
        // The target led back here: the comparison already running decides.
        return true;
    }
    if (!NiTimeController::IsEqual(pkObject)) {
        return false;
    }
    NiLookAtController* pkOther = NiDynamicCast<NiLookAtController>(pkObject);
    if (!pkOther) {
        return false;
    }
    // With a null on either side, the two are equal only if both are null.
    if (!m_pkLookAt || !pkOther->m_pkLookAt) {
        return !m_pkLookAt && !pkOther->m_pkLookAt;
    }
    // Set only around the descent into the looked-at object, which may reach this controller
    // again. A return added before the reset would leave the flag set, and later comparisons would
    // then report true without looking.
    m_bComparing = true;
    const bool bEqual = m_pkLookAt->IsEqual(pkOther->m_pkLookAt);
    m_bComparing = false;
    return bEqual;
}

void NiLookAtController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiTimeController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiLookAtController"));
}
