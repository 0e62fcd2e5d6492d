/*
 * Implements a controller around a single optional interpolator, m_spSource, to which it passes
 * saving, comparison, key ranges and cloning. The file version decides where a loaded interpolator
 * comes from: newer files link it directly and LoadBinary reads it, while older ones link key
 * data. For those, LoadKeyDataLink has to run in the loading phase and ResolveKeyDataLink in the
 * linking phase, which wraps the data in a new interpolator. Both paths test
 * INTERPOLATOR_LINK_VERSION, so only one of them can set m_spSource in a load.
 */
#include "engine/animation/NiSingleInterpController.h"

#include <cfloat>

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorData.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// InterpolatorForKeyData
//   A new key-based interpolator playing pkData, of the kind the data's class holds; null for
//   any other class. The result holds no reference.
NiInterpolator* InterpolatorForKeyData(NiObject* pkData) {
    // The casts are tried in turn and the first match decides. Data of a class outside this chain
    // ends in null, which ResolveKeyDataLink turns into a failed read.
    if (NiFloatData* pkFloat = NiDynamicCast<NiFloatData>(pkData)) {
        return new NiFloatInterpolator(pkFloat);
    }
    if (NiPosData* pkPos = NiDynamicCast<NiPosData>(pkData)) {
        return new NiPoint3Interpolator(pkPos);
    }
    if (NiBoolData* pkBool = NiDynamicCast<NiBoolData>(pkData)) {
        return new NiBoolInterpolator(pkBool);
    }
    if (NiColorData* pkColor = NiDynamicCast<NiColorData>(pkData)) {
        return new NiColorInterpolator(pkColor);
    }
    if (NiTransformData* pkTransform = NiDynamicCast<NiTransformData>(pkData)) {
        return new NiTransformInterpolator(pkTransform);
    }
    return nullptr;
}

} // namespace

NiSingleInterpController::NiSingleInterpController(NiInterpolator* pkInterpolator)
    : m_spSource(pkInterpolator) {}

NiSingleInterpController::~NiSingleInterpController() = default;

void NiSingleInterpController::LoadBinary(NiObjectStream& kStream) {
    NiInterpController::LoadBinary(kStream);
    // Older files have no interpolator link at this point; reading one anyway would shift all the
    // fields that follow.
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        m_spSource = kStream.ReadLinkedObjectAs<NiInterpolator>();
    }
}

void NiSingleInterpController::SaveBinary(NiObjectStream& kStream) {
    NiInterpController::SaveBinary(kStream);
    // Written without a version test: a saved controller has the newer layout, with the
    // interpolator linked directly.
    kStream.SaveLinkID(m_spSource);
}

bool NiSingleInterpController::RegisterForSave(NiObjectStream& kStream) {
    if (!NiInterpController::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spSource) {
        m_spSource->RegisterForSave(kStream);
    }
    return true;
}

bool NiSingleInterpController::IsEqual(NiObject* pkObject) {
    if (!NiInterpController::IsEqual(pkObject)) {
        return false;
    }
    NiSingleInterpController* pkOther = NiDynamicCast<NiSingleInterpController>(pkObject);
    if (!pkOther) {
        return false;
    }
    // Two missing interpolators count as equal, one missing does not; past this test both exist.
    if (!m_spSource || !pkOther->m_spSource) {
        return !m_spSource && !pkOther->m_spSource;
    }
    return m_spSource->IsEqual(pkOther->m_spSource);
}

void NiSingleInterpController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiSingleInterpController"));
    if (m_spSource) {
        m_spSource->GetDebugStrings(kStrings);
    }
}

void NiSingleInterpController::FinishClone(NiCloneContext& kCloning) {
    NiInterpController::FinishClone(kCloning);
    if (m_spSource) {
        m_spSource->FinishClone(kCloning);
    }
}

bool NiSingleInterpController::TargetIsRequiredType(NiObjectNET* pkTarget) const {
    return TargetSuitsInterpolation(pkTarget);
}

std::uint16_t NiSingleInterpController::GetInterpolatorCount() const {
    return 1;
}

const char* NiSingleInterpController::GetInterpolatorName(std::uint16_t /*usIndex*/) const {
    return nullptr;
}

// Any name gives 0, even an unknown one, so the result cannot show whether the name exists.
std::uint16_t NiSingleInterpController::FindInterpolatorIndex(const char* /*pcID*/) const {
    return 0;
}

// The index is ignored here and in SetInterpolator: index 5 reaches the same interpolator as index
// 0.
NiInterpolator* NiSingleInterpController::GetInterpolator(std::uint16_t /*usIndex*/) const {
    return m_spSource;
}

void NiSingleInterpController::SetInterpolator(NiInterpolator* pkInterpolator,
                                               std::uint16_t /*usIndex*/) {
    m_spSource = pkInterpolator;
}

void NiSingleInterpController::ResetKeyTimeRange() {
    // Under a manager the current key range is left as it stands.
    if (GetManagerControlled()) {
        return;
    }
    // Cleared first, so that a controller without an interpolator ends with the range 0 to 0 and
    // not with that of an earlier one.
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (m_spSource) {
        m_spSource->GetKeyTimeRange(m_fLoKeyTime, m_fHiKeyTime);
    }
}

void NiSingleInterpController::EnsureTimeRange(float fStart, float fEnd) {
    if (m_spSource) {
        m_spSource->AddRangeEndKeys(fStart, fEnd);
    }
}

void NiSingleInterpController::CopyMembers(NiSingleInterpController* pkClone,
                                           NiCloneContext& kCloning) {
    NiInterpController::CopyMembers(pkClone, kCloning);
    if (m_spSource) {
        // spCloned owns the cloned interpolator until pkClone has its own reference. Without a
        // source this step is skipped and the clone keeps what it was constructed with.
        NiObjectPtr spCloned = m_spSource->GetClone(kCloning);
        pkClone->m_spSource = NiDynamicCast<NiInterpolator>(spCloned);
    }
}

bool NiSingleInterpController::UpdateIsDue(float fTime) {
    if (GetManagerControlled()) {
        // Under a manager each call is due, and the remembered time is overwritten with an extreme
        // value that no ordinary scaled time equals.
        m_fLastScaledTime = -FLT_MAX;
        return true;
    }
    if (!ShouldSkipUpdate(fTime)) {
        return true;
    }
    // A time that would be skipped is still due when the interpolator forces updates; without an
    // interpolator it is not.
    return m_spSource && m_spSource->ForcesUpdate();
}

void NiSingleInterpController::LoadKeyDataLink(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() < INTERPOLATOR_LINK_VERSION) {
        // Consumes the id so that reading stays in step; the object is fetched in
        // ResolveKeyDataLink. The version tests of the two methods must agree, or later links
        // would be matched with the wrong ids.
        kStream.ReadLinkID();
    }
}

void NiSingleInterpController::ResolveKeyDataLink(NiObjectStream& kStream) {
    if (kStream.GetFileVersion() >= INTERPOLATOR_LINK_VERSION) {
        return;
    }
    NiObject* pkData = kStream.GetObjectFromLinkID();
    // A null link is no error: the controller simply gets no interpolator from it.
    if (!pkData) {
        return;
    }
    // The smart pointer owns the new interpolator, so one that is refused below is freed on
    // return. The null test comes first, so AcceptsInterpolator is asked only about a real object.
    NiInterpolatorPtr spInterpolator = InterpolatorForKeyData(pkData);
    if (!spInterpolator || !AcceptsInterpolator(spInterpolator, 0)) {
        // A damaged file links something this controller cannot play.
        kStream.SetReadFailed();
        return;
    }
    m_spSource = spInterpolator;
    // Only interpolators built here are collapsed; one linked directly by a newer file stays as it
    // was read.
    m_spSource->CollapseToPose();
}
