#include "engine/animation/NiBlendPoint3Interpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBlendPoint3Interpolator::NiBlendPoint3Interpolator()
    : m_kPoint3Value(INVALID_POINT3), m_bHasValue(false) {}

NiBlendPoint3Interpolator::NiBlendPoint3Interpolator(bool bManagerControlled,
                                                     float fWeightThreshold,
                                                     std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
      m_kPoint3Value(INVALID_POINT3), m_bHasValue(false) {}

NiBlendPoint3Interpolator::~NiBlendPoint3Interpolator() = default;

NiObject* NiBlendPoint3Interpolator::CreateObject() {
    return new NiBlendPoint3Interpolator;
}

NiObject* NiBlendPoint3Interpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendPoint3Interpolator* pkClone = new NiBlendPoint3Interpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kPoint3Value = m_kPoint3Value;
    pkClone->m_bHasValue = m_bHasValue;
    return pkClone;
}

bool NiBlendPoint3Interpolator::UpdatePoint3(float fTime, NiObjectNET* pkInterpTarget,
                                             NiPoint3& kValue) {
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, kValue);
    } else if (m_ucInterpCount > 1) {
        NormalizeWeights();
        bResult = BlendValues(fTime, pkInterpTarget, kValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendPoint3Interpolator::IsPoint3ValueSupported() const {
    return true;
}

bool NiBlendPoint3Interpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}

bool NiBlendPoint3Interpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                               NiPoint3& kValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime == -FLT_MAX) {
        return false;
    }
    if (m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdatePoint3(fOnlyTime, pkInterpTarget, m_kPoint3Value)) {
        m_bHasValue = true;
        kValue = m_kPoint3Value;
        return true;
    }
    m_kPoint3Value = INVALID_POINT3;
    m_bHasValue = false;
    kValue = INVALID_POINT3;
    return false;
}

bool NiBlendPoint3Interpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget,
                                            NiPoint3& kValue) {
    m_bHasValue = SumWeightedItems(
        fTime, pkInterpTarget, &NiInterpolator::UpdatePoint3, NiPoint3::ZERO,
        [](NiPoint3& kSum, const NiPoint3& kItem, float fWeight) { kSum += kItem * fWeight; },
        [](const NiPoint3& kSum, float fDelivered) { return kSum * (1.0f / fDelivered); },
        m_kPoint3Value);
    if (!m_bHasValue) {
        m_kPoint3Value = INVALID_POINT3;
    }
    kValue = m_kPoint3Value;
    return m_bHasValue;
}

void NiBlendPoint3Interpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    m_kPoint3Value.LoadBinary(kStream);
    m_bHasValue = m_kPoint3Value != INVALID_POINT3;
}

void NiBlendPoint3Interpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    m_kPoint3Value.SaveBinary(kStream);
}

bool NiBlendPoint3Interpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendPoint3Interpolator* pkOther = NiDynamicCast<NiBlendPoint3Interpolator>(pkObject);
    return pkOther && m_kPoint3Value == pkOther->m_kPoint3Value;
}

void NiBlendPoint3Interpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendPoint3Interpolator"));
    kStrings.Add(m_kPoint3Value.DebugString("m_kPoint3Value"));
}
