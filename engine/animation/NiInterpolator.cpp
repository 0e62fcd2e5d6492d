/*
 * Supplies the neutral answers of an interpolator that delivers nothing: updates fail, support
 * queries say no and the key range is 0 to 0. A subclass overrides an update together with its
 * support query, so that the two agree. CopyForTimeRange builds on cloning and on the virtual
 * reference release, so a subclass that holds object pointers can influence the copy through the
 * latter.
 */
#include "engine/animation/NiInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"

// -FLT_MAX lies below ordinary animation times, so the first request at such a time counts as
// changed.
NiInterpolator::NiInterpolator() : m_fLastTime(-FLT_MAX) {}

NiInterpolator::~NiInterpolator() = default;

void NiInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiInterpolator"));
}

bool NiInterpolator::UpdateTransform(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                     NiQuatTransform& /*kValue*/) {
    return false;
}

bool NiInterpolator::UpdateColor(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                 NiColorRGBA& /*kValue*/) {
    return false;
}

bool NiInterpolator::UpdatePoint3(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                  NiPoint3& /*kValue*/) {
    return false;
}

bool NiInterpolator::UpdateQuaternion(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                      NiQuaternion& /*kValue*/) {
    return false;
}

bool NiInterpolator::UpdateFloat(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                 float& /*fValue*/) {
    return false;
}

bool NiInterpolator::UpdateBool(float /*fTime*/, NiObjectNET* /*pkInterpTarget*/,
                                bool& /*bValue*/) {
    return false;
}

bool NiInterpolator::IsBoolValueSupported() const {
    return false;
}

bool NiInterpolator::IsFloatValueSupported() const {
    return false;
}

bool NiInterpolator::IsQuaternionValueSupported() const {
    return false;
}

bool NiInterpolator::IsPoint3ValueSupported() const {
    return false;
}

bool NiInterpolator::IsColorValueSupported() const {
    return false;
}

bool NiInterpolator::IsTransformValueSupported() const {
    return false;
}

void NiInterpolator::CollapseToPose() {}

void NiInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    fBeginKeyTime = 0.0f;
    fEndKeyTime = 0.0f;
}

void NiInterpolator::AddRangeEndKeys(float /*fBegin*/, float /*fEnd*/) {}

// Both bounds are ignored here: the copy plays the whole animation, and a subclass with keys has
// to override this to cut it.
NiInterpolator* NiInterpolator::CopyForTimeRange(float /*fBegin*/, float /*fEnd*/) {
    NiObject* pkClone = Clone();
    NiInterpolator* pkInterp = NiDynamicCast<NiInterpolator>(pkClone);
    if (!pkInterp) {
        // A class whose clone is not an interpolator: the clone goes (it holds no reference).
        NiObjectPtr spDiscard = pkClone;
        return nullptr;
    }
    // Done on the copy only, so the source stays bound to its scene while the copy can be resolved
    // against another palette.
    pkInterp->ReleaseObjectReferences();
    return pkInterp;
}

// True means carry on: nothing is bound here, so even a null palette is accepted.
bool NiInterpolator::ResolveObjectReferences(NiAVObjectPalette* /*pkPalette*/) {
    return true;
}

bool NiInterpolator::ReleaseObjectReferences() {
    return true;
}

bool NiInterpolator::ForcesUpdate() const {
    return false;
}

void NiInterpolator::CopyMembers(NiInterpolator* pkClone, NiCloneContext& kCloning) {
    NiObject::CopyMembers(pkClone, kCloning);
}
