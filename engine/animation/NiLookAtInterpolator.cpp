/*
 * Computes, on each evaluation, the rotation that makes one axis of an animated object face a
 * target scene object, and delivers it with an optional roll, translation and scale.
 * UpdateTransform runs the translation sub-interpolator first, since the facing depends on the
 * position, passes that position to ComputeLookAtRotation, then adds roll and scale and stores the
 * result in m_kPoseTransform. The target is a plain pointer: the name functions, FinishClone and
 * AfterLink keep it meaningful by binding, redirecting or dropping it. Sub-interpolators are
 * counted references, so the load steps break loops among them.
 */
#include "engine/animation/NiLookAtInterpolator.h"

#include <algorithm>
#include <cfloat>

#include "engine/animation/NiInterpolatorReach.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiHeapText.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiAVObjectPalette.h"
#include "engine/core/scene/NiNode.h"

// The flags must start at 0 because both setters read the word and replace only their own bits.
NiLookAtInterpolator::NiLookAtInterpolator(NiAVObject* pkLookAt, std::uint16_t usAxis, bool bFlip)
    : m_usFlags(0), m_pkLookAt(pkLookAt) {
    SetFlip(bFlip);
    SetAxis(usAxis);
}

NiLookAtInterpolator::~NiLookAtInterpolator() = default;

NiObject* NiLookAtInterpolator::CreateObject() {
    return new NiLookAtInterpolator(nullptr, X, false);
}

void NiLookAtInterpolator::SetFlip(bool bFlip) {
    m_usFlags =
        static_cast<std::uint16_t>(bFlip ? (m_usFlags | FLIP_MASK) : (m_usFlags & ~FLIP_MASK));
}

// The axis is shifted into place and masked, so the flip bit survives: axis 2 on flags 1 gives (2
// << 1) | 1 = 5. Larger values lose their upper bits: axis 4 becomes 8, which the mask reduces to
// 0, the x axis.
void NiLookAtInterpolator::SetAxis(std::uint16_t usAxis) {
    m_usFlags =
        static_cast<std::uint16_t>((m_usFlags & ~AXIS_MASK) | ((usAxis << AXIS_POS) & AXIS_MASK));
}

void NiLookAtInterpolator::SetLookAtName(const char* pcName) {
    m_kTargetName = NiCopyText(pcName);
}

// Called on each failed update, so that GetPoseTransform does not show a mix of new and old
// components.
void NiLookAtInterpolator::InvalidatePose() {
    m_kPoseTransform.SetTranslateValid(false);
    m_kPoseTransform.SetRotateValid(false);
    m_kPoseTransform.SetScaleValid(false);
}

NiMatrix3 NiLookAtInterpolator::ComputeLookAtRotation(const NiAVObject* pkParent,
                                                      const NiPoint3& kPosition,
                                                      const NiPoint3& kLookAt,
                                                      std::uint16_t usFlags, bool bSwitchBelow) {
    NiPoint3 kWorld = kPosition;
    // The target is a world point, so the local position is taken to world space first. With an
    // unrotated parent at (10, 0, 0) of scale 2, local (1, 0, 0) becomes (12, 0, 0). The parent's
    // world transform is used as it stands; nothing here updates it.
    if (pkParent) {
        kWorld = pkParent->GetWorldRotate().TimesPoint(kPosition) * pkParent->GetWorldScale() +
                 pkParent->GetWorldTranslate();
    }

    NiMatrix3 kRotate = NiMatrix3::IDENTITY;
    NiPoint3 kDir = kLookAt - kWorld;
    // Normalizing a direction of nearly no length would give a meaningless axis. The limit is on
    // the squared length, so 0.001 means a distance of about 0.032. This early return also skips
    // the change to the parent's space at the end.
    if (kDir.SqrLength() < MIN_SQR_DISTANCE) {
        return kRotate;
    }
    kDir.Normalize();

    // Straight up (and for the interpolator straight down) the z up vector is useless.
    NiPoint3 kUp = NiPoint3::UNIT_Z;
    float fAlong = kDir.z;
    const bool bAbove = kDir.z > 0.999f && kDir.z < 1.001f;
    const bool bBelow = kDir.z > -1.001f && kDir.z < -0.999f;
    if (bAbove || (bSwitchBelow && bBelow)) {
        kUp = NiPoint3::UNIT_Y;
        fAlong = kDir.y;
    }
    // Takes out the part of the up vector that lies along the direction, which leaves it
    // perpendicular. fAlong is the dot product of the two, which for a unit axis is just that
    // component of kDir, so it has to change together with kUp. For kDir = (0.6, 0, 0.8) the
    // result is (-0.48, 0, 0.36), normalized to (-0.8, 0, 0.6).
    kUp = kUp - fAlong * kDir;
    kUp.Normalize();

    // With the flip bit clear the facing column is the reverse of the direction to the target.
    // This must follow the up vector's computation and precede the cross product, so that the side
    // vector matches the final direction.
    if (!(usFlags & FLIP_MASK)) {
        kDir = -kDir;
    }
    const NiPoint3 kSide = NiPoint3::Cross(kUp, kDir);

    // The direction goes into the column of the chosen axis. The signs keep each set of columns a
    // right-handed rotation instead of a mirror image. For a target along +x, x axis and no flip,
    // the columns are (-1, 0, 0), (0, 0, 1) and (0, 1, 0).
    switch ((usFlags & AXIS_MASK) >> AXIS_POS) {
    case X:
        kRotate.FromColumns(kDir, kUp, -kSide);
        break;
    case Y:
        kRotate.FromColumns(kSide, kDir, -kUp);
        break;
    default:
        kRotate.FromColumns(kSide, kUp, kDir);
        break;
    }

    // The columns are in world space, while the result is to be local to the parent. The transpose
    // of a rotation matrix is its inverse, so this removes the parent's rotation.
    if (pkParent) {
        kRotate = pkParent->GetWorldRotate().TransposeTimes(kRotate);
    }
    return kRotate;
}

bool NiLookAtInterpolator::UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                                           NiQuatTransform& kValue) {
    if (!m_pkLookAt) {
        kValue.SetTranslateValid(false);
        kValue.SetRotateValid(false);
        kValue.SetScaleValid(false);
        InvalidatePose();
        return false;
    }
    const NiPoint3 kLookAt = m_pkLookAt->GetWorldTranslate();
    NiAVObject* pkObject = NiDynamicCast<NiAVObject>(pkInterpTarget);

    // The object's current translation is the starting value; a translation sub-interpolator
    // overwrites it. Only in that case is a translation stored in the pose, so otherwise the one
    // already in m_kPoseTransform, valid or not, is delivered.
    NiPoint3 kPosition = pkObject ? pkObject->GetTranslate() : NiPoint3::ZERO;
    if (NiInterpolator* pkTranslate = m_aspInterps[TRANSLATE]) {
        if (!pkTranslate->UpdatePoint3(fTime, pkInterpTarget, kPosition)) {
            InvalidatePose();
            return false;
        }
        m_kPoseTransform.SetTranslate(kPosition);
    }

    NiMatrix3 kRotate = ComputeLookAtRotation(
        pkObject ? static_cast<const NiAVObject*>(pkObject->GetParent()) : nullptr, kPosition,
        kLookAt, m_usFlags, true);

    if (NiInterpolator* pkRoll = m_aspInterps[ROLL]) {
        float fRoll = 0.0f;
        // A failure here comes after the translation may have been stored, so the whole pose is
        // invalidated. kValue is written only at the end and stays untouched.
        if (!pkRoll->UpdateFloat(fTime, pkInterpTarget, fRoll)) {
            InvalidatePose();
            return false;
        }
        NiMatrix3 kRollRotate;
        kRollRotate.MakeZRotation(-fRoll);
        kRotate = kRotate * kRollRotate;
    }
    NiQuaternion kQuat;
    kQuat.FromRotation(kRotate);
    m_kPoseTransform.SetRotate(kQuat);

    if (NiInterpolator* pkScale = m_aspInterps[SCALE]) {
        float fScale = 0.0f;
        if (!pkScale->UpdateFloat(fTime, pkInterpTarget, fScale)) {
            InvalidatePose();
            return false;
        }
        m_kPoseTransform.SetScale(fScale);
    }

    if (m_kPoseTransform.IsFullyInvalid()) {
        kValue.SetTranslateValid(false);
        kValue.SetRotateValid(false);
        kValue.SetScaleValid(false);
        return false;
    }
    kValue = m_kPoseTransform;
    m_fLastTime = fTime;
    return true;
}

bool NiLookAtInterpolator::IsTransformValueSupported() const {
    return true;
}

bool NiLookAtInterpolator::ForcesUpdate() const {
    return true;
}

bool NiLookAtInterpolator::ResolveObjectReferences(NiAVObjectPalette* pkPalette) {
    if (m_pkLookAt) {
        return true;
    }
    NiAVObject* pkFound = pkPalette ? pkPalette->GetAVObject(m_kTargetName.get()) : nullptr;
    if (!pkFound) {
        return false;
    }
    // The stored name is kept after binding. ReleaseObjectReferences later replaces it with the
    // name the object has by then.
    m_pkLookAt = pkFound;
    return true;
}

bool NiLookAtInterpolator::ReleaseObjectReferences() {
    if (!m_pkLookAt) {
        // Nothing to release: a name kept from earlier still serves a later bind.
        return m_kTargetName != nullptr;
    }
    // Without a name the target could not be found again, so the pointer is kept. The stored name
    // is dropped because it does not belong to this target.
    if (!m_pkLookAt->GetName()) {
        m_kTargetName.reset();
        return false;
    }
    m_kTargetName = NiCopyText(m_pkLookAt->GetName());
    m_pkLookAt = nullptr;
    return true;
}

// Only the sub-interpolators are collapsed; the facing rotation still follows the target.
void NiLookAtInterpolator::CollapseToPose() {
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp) {
            spInterp->CollapseToPose();
        }
    }
}

void NiLookAtInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp) {
            spInterp->AddRangeEndKeys(fBegin, fEnd);
        }
    }
}

// The limits start reversed so that the first non-empty range replaces both. Ranges 0 to 2, 1 to 1
// and 1 to 5 give 0 to 5; the middle one is skipped as empty.
void NiLookAtInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    fBeginKeyTime = FLT_MAX;
    fEndKeyTime = -FLT_MAX;
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (!spInterp) {
            continue;
        }
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        spInterp->GetKeyTimeRange(fBegin, fEnd);
        if (fBegin != fEnd) {
            fBeginKeyTime = std::min(fBeginKeyTime, fBegin);
            fEndKeyTime = std::max(fEndKeyTime, fEnd);
        }
    }
    if (fBeginKeyTime == FLT_MAX && fEndKeyTime == -FLT_MAX) {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
    }
}

NiInterpolator* NiLookAtInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkBase = NiInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiLookAtInterpolator* pkCopy = NiDynamicCast<NiLookAtInterpolator>(pkBase);
    if (!pkCopy) {
        // Taking a reference and dropping it at the end of the scope frees a base copy of an
        // unexpected class, which would otherwise leak.
        NiObjectPtr spDiscard = pkBase;
        return nullptr;
    }
    for (std::uint32_t ui = 0; ui < NUM_INTERPS; ui++) {
        if (pkCopy->m_aspInterps[ui] && m_aspInterps[ui]) {
            // The base copy already holds full clones of the sub-interpolators; the assignment
            // releases each one in favour of its range copy.
            pkCopy->m_aspInterps[ui] = m_aspInterps[ui]->CopyForTimeRange(fBegin, fEnd);
        }
    }
    // A clone carries no name; an unbound source's name is all the copy can be bound by.
    if (!m_pkLookAt && m_kTargetName && !pkCopy->m_kTargetName) {
        pkCopy->SetLookAtName(m_kTargetName.get());
    }
    return pkCopy;
}

NiObject* NiLookAtInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiLookAtInterpolator* pkClone = new NiLookAtInterpolator(nullptr, X, false);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiLookAtInterpolator::CopyMembers(NiLookAtInterpolator* pkClone, NiCloneContext& kCloning) {
    NiInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    // The clone first shares the source's target. FinishClone redirects it once the clone map can
    // be asked for the target's own clone.
    pkClone->m_pkLookAt = m_pkLookAt;
    pkClone->m_kTargetName.reset();
    pkClone->m_kPoseTransform = m_kPoseTransform;
    for (std::uint32_t ui = 0; ui < NUM_INTERPS; ui++) {
        pkClone->m_aspInterps[ui] =
            m_aspInterps[ui] ? NiDynamicCast<NiInterpolator>(m_aspInterps[ui]->Clone()) : nullptr;
    }
}

void NiLookAtInterpolator::FinishClone(NiCloneContext& kCloning) {
    NiInterpolator::FinishClone(kCloning);
    NiObject* pkClonedSelf = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkClonedSelf)) {
        return;
    }
    NiLookAtInterpolator* pkClone = NiDynamicCast<NiLookAtInterpolator>(pkClonedSelf);
    NiObject* pkClonedTarget = nullptr;
    // A target outside the cloned set has no entry in the map, so the clone goes on facing the
    // original target.
    if (pkClone && m_pkLookAt && kCloning.m_kCloneMap.GetAt(m_pkLookAt, pkClonedTarget)) {
        if (NiAVObject* pkTarget = NiDynamicCast<NiAVObject>(pkClonedTarget)) {
            pkClone->m_pkLookAt = pkTarget;
        }
    }
}

void NiLookAtInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_usFlags);
    // Every object of the file exists before any is read, so links resolve at once.
    m_pkLookAt = kStream.ReadLinkedObjectAs<NiAVObject>();
    // The text buffer read from the stream passes to m_kTargetName, which frees it with delete[].
    char* pcName = nullptr;
    kStream.LoadCString(pcName);
    m_kTargetName.reset(pcName);
    m_kPoseTransform.LoadBinary(kStream);
    for (NiInterpolatorPtr& spInterp : m_aspInterps) {
        spInterp = kStream.ReadLinkedObjectAs<NiInterpolator>();
    }
    // A short read gives link 0, maybe this object; a failed load never links, so nothing may
    // be left holding itself. Loops closed by this object are broken here, since the objects
    // read earlier already hold theirs; ResolveLinks finds those that objects read later close.
    for (NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp && (kStream.HasReadFailed() || NiInterpolatorReaches(spInterp, this))) {
            spInterp = nullptr;
        }
    }
}

void NiLookAtInterpolator::ResolveLinks(NiObjectStream& kStream) {
    NiInterpolator::ResolveLinks(kStream);
    // Every object is read by now: a loop that an object read later closed is broken here.
    for (NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp && NiInterpolatorReaches(spInterp, this)) {
            spInterp = nullptr;
        }
    }
}

void NiLookAtInterpolator::AfterLink(NiObjectStream& kStream) {
    NiInterpolator::AfterLink(kStream);
    // The target is held without a reference.
    if (m_pkLookAt && !NiAVObject::IsKeptByLoad(kStream, m_pkLookAt)) {
        // A name read from the file takes precedence. The copy has to be made before the pointer
        // is cleared, as the name is reached through it.
        if (!m_kTargetName && m_pkLookAt->GetName()) {
            m_kTargetName = NiCopyText(m_pkLookAt->GetName());
        }
        m_pkLookAt = nullptr;
    }
}

// The order of the fields is the file layout and must match LoadBinary step by step.
void NiLookAtInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_usFlags);
    kStream.SaveLinkID(m_pkLookAt);
    kStream.SaveCString(m_kTargetName.get());
    m_kPoseTransform.SaveBinary(kStream);
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        kStream.SaveLinkID(spInterp);
    }
}

bool NiLookAtInterpolator::RegisterForSave(NiObjectStream& kStream) {
    // A false answer from the base ends the walk here, so an interpolator reached by several paths
    // registers its sub-interpolators once.
    if (!NiInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp) {
            spInterp->RegisterForSave(kStream);
        }
    }
    return true;
}

namespace {

// SameObject
//   Both absent, or both present and equal.
bool SameObject(NiObject* pkA, NiObject* pkB) {
    if (!pkA || !pkB) {
        return !pkA && !pkB;
    }
    return pkA->IsEqual(pkB);
}

} // namespace

bool NiLookAtInterpolator::IsEqual(NiObject* pkObject) {
    if (m_bComparing) {
        // The target led back here: the comparison already running decides.
        return true;
    }
    if (!NiInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiLookAtInterpolator* pkOther = NiDynamicCast<NiLookAtInterpolator>(pkObject);
    if (!pkOther || m_usFlags != pkOther->m_usFlags ||
        m_kPoseTransform != pkOther->m_kPoseTransform) {
        return false;
    }
    // The flag guards the recursion through the target and the sub-interpolators. Nothing may
    // return between setting and clearing it, or later comparisons of this object would report
    // equality at once.
    m_bComparing = true;
    bool bEqual = SameObject(m_pkLookAt, pkOther->m_pkLookAt);
    for (std::uint32_t ui = 0; ui < NUM_INTERPS && bEqual; ui++) {
        bEqual = SameObject(m_aspInterps[ui], pkOther->m_aspInterps[ui]);
    }
    m_bComparing = false;
    return bEqual;
}

void NiLookAtInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiLookAtInterpolator"));
    kStrings.Add(NiMakePointerString("m_pkLookAt", m_pkLookAt));
    m_kPoseTransform.GetDebugStrings(kStrings);
    for (const NiInterpolatorPtr& spInterp : m_aspInterps) {
        if (spInterp) {
            spInterp->GetDebugStrings(kStrings);
        }
    }
}
