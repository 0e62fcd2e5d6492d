#include "engine/animation/NiBlendColorInterpolator.h"

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

NiBlendColorInterpolator::NiBlendColorInterpolator()
    : m_kColorValue(INVALID_COLORA), m_bHasValue(false) {}

NiBlendColorInterpolator::NiBlendColorInterpolator(bool bManagerControlled, float fWeightThreshold,
                                                   std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
      m_kColorValue(INVALID_COLORA), m_bHasValue(false) {}

NiBlendColorInterpolator::~NiBlendColorInterpolator() = default;

NiObject* NiBlendColorInterpolator::CreateObject() {
    return new NiBlendColorInterpolator;
}

NiObject* NiBlendColorInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendColorInterpolator* pkClone = new NiBlendColorInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kColorValue = m_kColorValue;
    pkClone->m_bHasValue = m_bHasValue;
    return pkClone;
}

bool NiBlendColorInterpolator::UpdateColor(float fTime, NiObjectNET* pkInterpTarget,
                                           NiColorRGBA& kValue) {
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

bool NiBlendColorInterpolator::IsColorValueSupported() const {
    return true;
}

bool NiBlendColorInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsColorValueSupported();
}

bool NiBlendColorInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                              NiColorRGBA& kValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime == -FLT_MAX) {
        return false;
    }
    if (m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdateColor(fOnlyTime, pkInterpTarget, m_kColorValue)) {
        m_bHasValue = true;
        kValue = m_kColorValue;
        return true;
    }
    m_kColorValue = INVALID_COLORA;
    m_bHasValue = false;
    kValue = INVALID_COLORA;
    return false;
}

bool NiBlendColorInterpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget,
                                           NiColorRGBA& kValue) {
    NiColorRGBA kSum(0.0f, 0.0f, 0.0f, 0.0f);
    float fRemaining = 1.0f;
    bool bDelivered = false;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        if (!kItem.m_spSource || kItem.m_fNormWeight <= 0.0f) {
            continue;
        }
        const float fItemTime = GetItemUpdateTime(kItem, fTime);
        NiColorRGBA kItemValue;
        if (fItemTime == -FLT_MAX ||
            !kItem.m_spSource->UpdateColor(fItemTime, pkInterpTarget, kItemValue)) {
            // The share of an item without a value goes to the others.
            fRemaining -= kItem.m_fNormWeight;
            continue;
        }
        const float fWeight = kItem.m_fNormWeight;
        kSum.r += kItemValue.r * fWeight;
        kSum.g += kItemValue.g * fWeight;
        kSum.b += kItemValue.b * fWeight;
        kSum.a += kItemValue.a * fWeight;
        bDelivered = true;
    }
    if (!bDelivered) {
        m_kColorValue = INVALID_COLORA;
        m_bHasValue = false;
        kValue = INVALID_COLORA;
        return false;
    }
    const float fScale = 1.0f / fRemaining;
    m_kColorValue = NiColorRGBA(kSum.r * fScale, kSum.g * fScale, kSum.b * fScale, kSum.a * fScale);
    m_bHasValue = true;
    kValue = m_kColorValue;
    return true;
}

void NiBlendColorInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    m_kColorValue.LoadBinary(kStream);
    m_bHasValue = m_kColorValue != INVALID_COLORA;
}

void NiBlendColorInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    m_kColorValue.SaveBinary(kStream);
}

bool NiBlendColorInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendColorInterpolator* pkOther = NiDynamicCast<NiBlendColorInterpolator>(pkObject);
    return pkOther && m_kColorValue == pkOther->m_kColorValue;
}

void NiBlendColorInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendColorInterpolator"));
    kStrings.Add(m_kColorValue.DebugString("m_kColorValue"));
}
