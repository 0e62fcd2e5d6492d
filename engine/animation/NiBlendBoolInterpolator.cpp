#include "engine/animation/NiBlendBoolInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBlendBoolInterpolator::NiBlendBoolInterpolator() : m_bBoolValue(INVALID_BOOL) {}

NiBlendBoolInterpolator::NiBlendBoolInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                 std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
      m_bBoolValue(INVALID_BOOL) {}

NiBlendBoolInterpolator::~NiBlendBoolInterpolator() = default;

NiObject* NiBlendBoolInterpolator::CreateObject() {
    return new NiBlendBoolInterpolator;
}

NiObject* NiBlendBoolInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendBoolInterpolator* pkClone = new NiBlendBoolInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bBoolValue = m_bBoolValue;
    return pkClone;
}

bool NiBlendBoolInterpolator::UpdateBool(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) {
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, bValue);
    } else if (m_ucInterpCount > 1) {
        NormalizeWeights();
        bResult = BlendValues(fTime, pkInterpTarget, bValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendBoolInterpolator::IsBoolValueSupported() const {
    return true;
}

bool NiBlendBoolInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsBoolValueSupported();
}

bool NiBlendBoolInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                             bool& bValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime == -FLT_MAX) {
        return false;
    }
    bool bOnlyValue = false;
    if (m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdateBool(fOnlyTime, pkInterpTarget, bOnlyValue)) {
        m_bBoolValue = bOnlyValue ? 1 : 0;
        bValue = bOnlyValue;
        return true;
    }
    m_bBoolValue = INVALID_BOOL;
    bValue = false;
    return false;
}

bool NiBlendBoolInterpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget, bool& bValue) {
    float fSum = 0.0f;
    float fRemaining = 1.0f;
    bool bDelivered = false;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        if (!kItem.m_spSource || kItem.m_fNormWeight <= 0.0f) {
            continue;
        }
        const float fItemTime = GetItemUpdateTime(kItem, fTime);
        bool bItemValue = false;
        if (fItemTime == -FLT_MAX ||
            !kItem.m_spSource->UpdateBool(fItemTime, pkInterpTarget, bItemValue)) {
            // The share of an item without a value goes to the others.
            fRemaining -= kItem.m_fNormWeight;
            continue;
        }
        fSum += (bItemValue ? 1.0f : 0.0f) * kItem.m_fNormWeight;
        bDelivered = true;
    }
    if (!bDelivered) {
        m_bBoolValue = INVALID_BOOL;
        bValue = false;
        return false;
    }
    // Exactly half of the delivered weight is enough for true.
    const bool bResult = fSum / fRemaining >= 0.5f;
    m_bBoolValue = bResult ? 1 : 0;
    bValue = bResult;
    return true;
}

void NiBlendBoolInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    kStream.LoadBinary(m_bBoolValue);
}

void NiBlendBoolInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    kStream.SaveBinary(m_bBoolValue);
}

bool NiBlendBoolInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendBoolInterpolator* pkOther = NiDynamicCast<NiBlendBoolInterpolator>(pkObject);
    return pkOther && m_bBoolValue == pkOther->m_bBoolValue;
}

void NiBlendBoolInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendBoolInterpolator"));
    kStrings.Add(NiMakeUCharString("m_bBoolValue", m_bBoolValue));
}
