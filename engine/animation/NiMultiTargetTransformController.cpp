/*
 * Drives the transforms of many scene nodes from one controller. Slot i pairs a blend
 * interpolator, stored by value, with a raw pointer to the node it moves, and both arrays are
 * m_usNumInterps long. Callers reach the blends through the pointers handed out here, and Update
 * evaluates them in slot order and writes each result into its node. Loading fills the node slots
 * first and AfterLink then checks them, while cloning copies the blends at once and maps the nodes
 * only in FinishClone. The slots hold no reference, so a node must outlive its place here.
 */
#include "engine/animation/NiMultiTargetTransformController.h"

#include <cfloat>
#include <cstring>

#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAVObject.h"

NiMultiTargetTransformController::NiMultiTargetTransformController(std::uint16_t usNumInterps)
    : m_usNumInterps(0), m_bComparing(false) {
    AllocateSlots(usNumInterps);
}

NiMultiTargetTransformController::~NiMultiTargetTransformController() = default;

NiObject* NiMultiTargetTransformController::CreateObject() {
    return new NiMultiTargetTransformController;
}

// Drops the old slots first, which ends the life of every blend pointer handed out before. A count
// of 0 leaves both arrays null, and the loops and accessors stay off them by testing against
// m_usNumInterps.
void NiMultiTargetTransformController::AllocateSlots(std::uint16_t usNumInterps) {
    m_pkBlends.reset();
    m_ppkNodes.reset();
    m_usNumInterps = usNumInterps;
    if (usNumInterps == 0) {
        return;
    }
    m_pkBlends.reset(new NiBlendTransformInterpolator[usNumInterps]);
    // The trailing parentheses set every pointer to null, the mark of a free slot that AddTarget
    // looks for and Update skips.
    m_ppkNodes.reset(new NiAVObject*[usNumInterps]());
    for (std::uint16_t us = 0; us < usNumInterps; us++) {
        // The one reference nobody releases: pointers handed out cannot free an array element.
        m_pkBlends[us].IncRefCount();
    }
}

// The clone gets the same slot count, so blends copy index by index. Its node slots stay null
// until FinishClone, because the cloned nodes may not exist yet.
NiObject* NiMultiTargetTransformController::MakeClone(NiCloneContext& kCloning) {
    NiMultiTargetTransformController* pkClone =
        new NiMultiTargetTransformController(m_usNumInterps);
    CopyMembers(pkClone, kCloning);
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        m_pkBlends[us].CopyMembers(&pkClone->m_pkBlends[us], kCloning);
    }
    return pkClone;
}

void NiMultiTargetTransformController::LoadBinary(NiObjectStream& kStream) {
    NiInterpController::LoadBinary(kStream);

    std::uint16_t usNumInterps = 0;
    kStream.LoadBinary(usNumInterps);
    // Each link takes 4 bytes, so a count of 1000 needs 4000 bytes left in the file; if they are
    // not there, no slots are allocated and no links are read.
    if (!kStream.CanRead(usNumInterps, 4)) {
        usNumInterps = 0;
    }
    AllocateSlots(usNumInterps);
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        // Every object of the file exists before any is read, so links resolve at once.
        m_ppkNodes[us] = kStream.ReadLinkedObjectAs<NiAVObject>();
    }
}

void NiMultiTargetTransformController::SaveBinary(NiObjectStream& kStream) {
    NiInterpController::SaveBinary(kStream);
    kStream.SaveBinary(m_usNumInterps);
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        kStream.SaveLinkID(m_ppkNodes[us]);
    }
}

void NiMultiTargetTransformController::AfterLink(NiObjectStream& kStream) {
    NiInterpController::AfterLink(kStream);
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        // Null slots pass; the first node the load will not keep fails the whole load.
        if (m_ppkNodes[us] && !NiAVObject::IsKeptByLoad(kStream, m_ppkNodes[us])) {
            // The target would be gone once the load ends, and updates would write into it.
            kStream.SetReadFailed();
            return;
        }
    }
}

bool NiMultiTargetTransformController::IsEqual(NiObject* pkObject) {
    if (m_bComparing) {
        // A target led back here: the comparison already running decides.
        return true;
    }
    if (!NiInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiMultiTargetTransformController* pkOther =
        NiDynamicCast<NiMultiTargetTransformController>(pkObject);
    if (!pkOther || m_usNumInterps != pkOther->m_usNumInterps) {
        return false;
    }
    // Set only after the early returns and cleared on the single way out, so a finished comparison
    // always leaves the flag false.
    m_bComparing = true;
    bool bEqual = true;
    for (std::uint16_t us = 0; bEqual && us < m_usNumInterps; us++) {
        NiAVObject* pkMine = m_ppkNodes[us];
        NiAVObject* pkTheirs = pkOther->m_ppkNodes[us];
        // Two empty slots match, one empty slot against a filled one does not, and two nodes are
        // compared by content, not by address.
        bEqual = (!pkMine || !pkTheirs) ? (!pkMine && !pkTheirs) : pkMine->IsEqual(pkTheirs);
    }
    m_bComparing = false;
    return bEqual;
}

void NiMultiTargetTransformController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString(GetTypeRecord()->GetName()));
    kStrings.Add(NiMakeUShortString("m_usNumInterps", m_usNumInterps));
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        if (m_ppkNodes[us]) {
            char acLabel[16];
            // The longest label, "Target65535", takes 12 bytes with its terminator, so 16 are
            // enough.
            BoundedSprintf(acLabel, sizeof(acLabel), "Target%d", static_cast<int>(us));
            kStrings.Add(NiMakePointerString(acLabel, m_ppkNodes[us]));
        }
    }
}

// Runs on the original, not on the clone, which is why the clone has to be looked up in the map
// under this.
void NiMultiTargetTransformController::FinishClone(NiCloneContext& kCloning) {
    NiInterpController::FinishClone(kCloning);
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        m_pkBlends[us].FinishClone(kCloning);
    }
    NiObject* pkFound = nullptr;
    if (!kCloning.m_kCloneMap.GetAt(this, pkFound)) {
        return;
    }
    NiMultiTargetTransformController* pkClone =
        NiDynamicCast<NiMultiTargetTransformController>(pkFound);
    // The loop below writes the clone's array with this object's indices, so the counts must
    // agree.
    if (!pkClone || pkClone->m_usNumInterps != m_usNumInterps) {
        return;
    }
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        NiObject* pkClonedTarget = nullptr;
        // Cleared first, so a node that was not cloned leaves the slot empty and the clone does
        // not drive the original's node.
        pkClone->m_ppkNodes[us] = nullptr;
        if (m_ppkNodes[us] && kCloning.m_kCloneMap.GetAt(m_ppkNodes[us], pkClonedTarget)) {
            pkClone->m_ppkNodes[us] = NiDynamicCast<NiAVObject>(pkClonedTarget);
        }
    }
}

namespace {

// PrefetchBone
//   Asks for the memory the update of a bone reads first (the node's flags and local transform,
//   the blend's sources) while the bone before it is computed: with many models animated, a
//   bone has rarely stayed in the cache since the last frame. Nothing for a null node.
void PrefetchBone(const NiAVObject* pkNode, const NiBlendTransformInterpolator& kBlend) {
    if (!pkNode) {
        return;
    }
    const char* pcNode = reinterpret_cast<const char*>(pkNode);
    // Three addresses 64 bytes apart cover the first 192 bytes with 64-byte cache lines. A
    // prefetch is only a hint and does not fault, even past the end of the object.
    __builtin_prefetch(pcNode);
    __builtin_prefetch(pcNode + 64);
    __builtin_prefetch(pcNode + 128);
    for (std::uint8_t uc = 0; uc < kBlend.GetArraySize(); uc++) {
        if (const NiInterpolator* pkSource = kBlend.GetInterpolator(uc)) {
            __builtin_prefetch(pkSource);
            __builtin_prefetch(reinterpret_cast<const char*>(pkSource) + 64);
        }
    }
}

} // namespace

void NiMultiTargetTransformController::Update(float fTime) {
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        NiAVObject* pkTarget = m_ppkNodes[us];
        // Done before the skip test below, so a skipped bone still gets the next one fetched.
        if (us + 1 < m_usNumInterps) {
            PrefetchBone(m_ppkNodes[us + 1], m_pkBlends[us + 1]);
        }
        // A bone switched off by the level of detail costs this one test.
        if (!pkTarget || !pkTarget->GetSelectiveUpdate()) {
            continue;
        }
        NiQuatTransform kValue;
        // When the blend delivers no value, the node keeps the transform it has.
        if (m_pkBlends[us].UpdateTransform(fTime, pkTarget, kValue)) {
            NiTransformController::ApplyTransformValue(kValue, *pkTarget);
        }
    }
}

bool NiMultiTargetTransformController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiAVObject::GetStaticTypeRecord(), pkTarget) != nullptr;
}

std::uint16_t NiMultiTargetTransformController::GetInterpolatorCount() const {
    return m_usNumInterps;
}

const char* NiMultiTargetTransformController::GetInterpolatorName(std::uint16_t usIndex) const {
    NiAVObject* pkTarget = GetTargetAt(usIndex);
    return pkTarget ? pkTarget->GetName() : nullptr;
}

// The reverse of GetInterpolatorName: case counts, and when several nodes share a name the lowest
// slot wins.
std::uint16_t NiMultiTargetTransformController::FindInterpolatorIndex(const char* pcID) const {
    if (!pcID) {
        return INVALID_INDEX;
    }
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        const char* pcName = m_ppkNodes[us] ? m_ppkNodes[us]->GetName() : nullptr;
        if (pcName && std::strcmp(pcName, pcID) == 0) {
            return us;
        }
    }
    return INVALID_INDEX;
}

// The pointer leads into the slot array and is valid only until the slots are reallocated or the
// controller goes.
NiInterpolator* NiMultiTargetTransformController::GetInterpolator(std::uint16_t usIndex) const {
    return usIndex < m_usNumInterps ? &m_pkBlends[usIndex] : nullptr;
}

// Does nothing, since the blends are fixed array elements and cannot be swapped for another
// object.
void NiMultiTargetTransformController::SetInterpolator(NiInterpolator* /*pkInterpolator*/,
                                                       std::uint16_t /*usIndex*/) {}

void NiMultiTargetTransformController::ResetKeyTimeRange() {
    if (GetManagerControlled()) {
        return;
    }
    // The bounds start inverted so that the first real range replaces both. Blends covering 0 to 2
    // and 1 to 5 give 0 to 5.
    m_fLoKeyTime = FLT_MAX;
    m_fHiKeyTime = -FLT_MAX;
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        m_pkBlends[us].GetKeyTimeRange(fBegin, fEnd);
        if (fBegin < m_fLoKeyTime) {
            m_fLoKeyTime = fBegin;
        }
        if (fEnd > m_fHiKeyTime) {
            m_fHiKeyTime = fEnd;
        }
    }
    // Still inverted means there are no slots or no blend narrowed the range, so the base class
    // decides.
    if (m_fLoKeyTime == FLT_MAX && m_fHiKeyTime == -FLT_MAX) {
        NiInterpController::ResetKeyTimeRange();
    }
}

const char* NiMultiTargetTransformController::GetControllerID() {
    return nullptr;
}

// Freezes the node's transform as it is at the call. The rotation matrix becomes a quaternion
// because that is the form NiQuatTransform is built from.
NiInterpolator* NiMultiTargetTransformController::MakePoseInterpolator(std::uint16_t usIndex) {
    NiAVObject* pkTarget = GetTargetAt(usIndex);
    if (!pkTarget) {
        return nullptr;
    }
    NiQuaternion kRotate;
    kRotate.FromRotation(pkTarget->GetRotate());
    return new NiTransformInterpolator(
        NiQuatTransform(pkTarget->GetTranslate(), kRotate, pkTarget->GetScale()));
}

void NiMultiTargetTransformController::PoseFromTarget(NiInterpolator* /*pkInterpolator*/,
                                                      std::uint16_t /*usIndex*/) {}

// Hands out the slot's existing blend instead of a new one, so the settings passed in have no
// effect and repeated calls for an index give the same object.
NiBlendInterpolator* NiMultiTargetTransformController::MakeBlendInterpolator(
    std::uint16_t usIndex, bool /*bManagerControlled*/, bool /*bAccumulate*/,
    float /*fWeightThreshold*/, std::uint8_t /*ucArraySize*/) {
    return usIndex < m_usNumInterps ? &m_pkBlends[usIndex] : nullptr;
}

// Acts on the blends only; the controller's own key time range stays as it was until
// ResetKeyTimeRange runs.
void NiMultiTargetTransformController::EnsureTimeRange(float fStart, float fEnd) {
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        m_pkBlends[us].AddRangeEndKeys(fStart, fEnd);
    }
}

bool NiMultiTargetTransformController::AcceptsInterpolator(NiInterpolator* pkInterpolator,
                                                           std::uint16_t /*usIndex*/) const {
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

// Fills the lowest free slot and never grows the array. With slots A, null, B, null, the next two
// nodes go to 1 and 3, and a third gets INVALID_SLOT. A node added twice takes two slots.
std::uint16_t NiMultiTargetTransformController::AddTarget(NiAVObject* pkTarget) {
    if (!pkTarget) {
        return INVALID_SLOT;
    }
    for (std::uint16_t us = 0; us < m_usNumInterps; us++) {
        if (!m_ppkNodes[us]) {
            m_ppkNodes[us] = pkTarget;
            return us;
        }
    }
    return INVALID_SLOT;
}

NiAVObject* NiMultiTargetTransformController::GetTargetAt(std::uint16_t usIndex) const {
    return usIndex < m_usNumInterps ? m_ppkNodes[usIndex] : nullptr;
}
