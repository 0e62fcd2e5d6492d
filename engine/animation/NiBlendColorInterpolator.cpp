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
    m_bHasValue = SumWeightedItems(
        fTime, pkInterpTarget, &NiInterpolator::UpdateColor, NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f),
        [](NiColorRGBA& kSum, const NiColorRGBA& kItem, float fWeight) {
            kSum.r += kItem.r * fWeight;
            kSum.g += kItem.g * fWeight;
            kSum.b += kItem.b * fWeight;
            kSum.a += kItem.a * fWeight;
        },
        [](const NiColorRGBA& kSum, float fDelivered) {
            const float fScale = 1.0f / fDelivered;
            return NiColorRGBA(kSum.r * fScale, kSum.g * fScale, kSum.b * fScale, kSum.a * fScale);
        },
        m_kColorValue);
    if (!m_bHasValue) {
        m_kColorValue = INVALID_COLORA;
    }
    kValue = m_kColorValue;
    return m_bHasValue;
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
