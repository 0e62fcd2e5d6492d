#include "engine/animation/NiBlendFloatInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBlendFloatInterpolator::NiBlendFloatInterpolator() : m_fFloatValue(INVALID_FLOAT) {}

NiBlendFloatInterpolator::NiBlendFloatInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                   std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
      m_fFloatValue(INVALID_FLOAT) {}

NiBlendFloatInterpolator::~NiBlendFloatInterpolator() = default;

NiObject* NiBlendFloatInterpolator::CreateObject() {
    return new NiBlendFloatInterpolator;
}

NiObject* NiBlendFloatInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendFloatInterpolator* pkClone = new NiBlendFloatInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fFloatValue = m_fFloatValue;
    return pkClone;
}

bool NiBlendFloatInterpolator::UpdateFloat(float fTime, NiObjectNET* pkInterpTarget,
                                           float& fValue) {
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, fValue);
    } else if (m_ucInterpCount > 1) {
        NormalizeWeights();
        bResult = BlendValues(fTime, pkInterpTarget, fValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendFloatInterpolator::IsFloatValueSupported() const {
    return true;
}

bool NiBlendFloatInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

bool NiBlendFloatInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                              float& fValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime == -FLT_MAX) {
        return false;
    }
    if (m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdateFloat(fOnlyTime, pkInterpTarget, m_fFloatValue)) {
        fValue = m_fFloatValue;
        return true;
    }
    m_fFloatValue = INVALID_FLOAT;
    fValue = INVALID_FLOAT;
    return false;
}

bool NiBlendFloatInterpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget,
                                           float& fValue) {
    const bool bDelivered = SumWeightedItems(
        fTime, pkInterpTarget, &NiInterpolator::UpdateFloat, 0.0f,
        [](float& fSum, float fItem, float fWeight) { fSum += fItem * fWeight; },
        [](float fSum, float fDelivered) { return fSum / fDelivered; }, m_fFloatValue);
    if (!bDelivered) {
        m_fFloatValue = INVALID_FLOAT;
    }
    fValue = m_fFloatValue;
    return bDelivered;
}

void NiBlendFloatInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_fFloatValue);
}

void NiBlendFloatInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_fFloatValue);
}

bool NiBlendFloatInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendFloatInterpolator* pkOther = NiDynamicCast<NiBlendFloatInterpolator>(pkObject);
    return pkOther && m_fFloatValue == pkOther->m_fFloatValue;
}

void NiBlendFloatInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendFloatInterpolator"));
    kStrings.Add(NiMakeFloatString("m_fFloatValue", m_fFloatValue));
}
