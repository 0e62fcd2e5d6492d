#include "engine-ext/NiAlphaRefController.h"

#include <cmath>
#include <cstdint>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// ReferenceByte
//   fValue truncated to an integer, kept to its low byte as a byte store of it does. Values
//   outside the 32-bit range (and NaN) give 0 rather than an undefined conversion.
std::uint8_t ReferenceByte(float fValue) {
    if (!(std::fabs(fValue) < 2147483520.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(fValue)));
}

} // namespace

NiAlphaRefController::NiAlphaRefController(NiInterpolator* pkInterpolator)
    : NiFloatInterpController(pkInterpolator) {}

NiAlphaRefController::~NiAlphaRefController() = default;

NiObject* NiAlphaRefController::MakeClone(NiCloneContext& kCloning) {
    NiAlphaRefController* pkClone = new NiAlphaRefController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiAlphaRefController::IsEqual(NiObject* pkObject) {
    // The single-interpolator comparison would cast through the interpolator controllers'
    // records, which this class's record does not name.
    if (!NiTimeController::IsEqual(pkObject) || !NiIsExactKindOf(GetStaticTypeRecord(), pkObject)) {
        return false;
    }
    const NiAlphaRefController* pkOther = static_cast<const NiAlphaRefController*>(pkObject);
    if (!m_spSource || !pkOther->m_spSource) {
        return !m_spSource && !pkOther->m_spSource;
    }
    return m_spSource->IsEqual(pkOther->m_spSource);
}

void NiAlphaRefController::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiFloatInterpController::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiAlphaRefController"));
}

void NiAlphaRefController::Update(float fTime) {
    if (!UpdateIsDue(fTime) || !m_spSource || !m_pTarget) {
        return;
    }
    float fValue = 0.0f;
    if (!m_spSource->UpdateFloat(GetLastScaledTime(), m_pTarget, fValue)) {
        return;
    }
    if (NiAlphaProperty* pkAlpha = NiDynamicCast<NiAlphaProperty>(m_pTarget)) {
        pkAlpha->SetTestRef(ReferenceByte(fValue));
    }
}

void NiAlphaRefController::GetTargetFloatValue(float& fValue) const {
    if (const NiAlphaProperty* pkAlpha = NiDynamicCast<NiAlphaProperty>(m_pTarget)) {
        fValue = static_cast<float>(pkAlpha->GetTestRef());
    }
}

bool NiAlphaRefController::TargetSuitsInterpolation(NiObjectNET* pkTarget) const {
    return NiIsKindOf(NiAlphaProperty::GetStaticTypeRecord(), pkTarget) != nullptr;
}
