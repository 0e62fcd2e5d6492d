/*
 * Blends boolean channels by letting the items vote with their weights. UpdateBool picks the path
 * by the number of items: one item is passed through, several are weighted and summed. Both paths
 * leave their outcome in m_bBoolValue, which has a third state for no value, and that byte is what
 * cloning, streaming, comparison and the debug lines use.
 */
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
        // The blend works on the normalised weights, so they are refreshed first.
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
    // The invalid time returns early: bValue and the cached value stay as they were, unlike after
    // a failed update below.
    if (fOnlyTime == -FLT_MAX) {
        return false;
    }
    // A local receives the value, so that whatever a failed update writes does not reach the
    // caller.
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
    // Exactly half of the delivered weight is enough for true.
    bool bResult = false;
    // Items that deliver nothing are left out of the divisor. With weight 0.5 true, 0.3 false and
    // 0.2 undelivered, 0.5 / 0.8 = 0.625 gives true; with 0.3 true and 0.5 false, 0.375 gives
    // false.
    const bool bDelivered = SumWeightedItems(
        fTime, pkInterpTarget, &NiInterpolator::UpdateBool, 0.0f,
        [](float& fSum, bool bItem, float fWeight) { fSum += (bItem ? 1.0f : 0.0f) * fWeight; },
        [](float fSum, float fDelivered) { return fSum / fDelivered >= 0.5f; }, bResult);
    m_bBoolValue = bDelivered ? (bResult ? 1 : 0) : INVALID_BOOL;
    bValue = bResult;
    return bDelivered;
}

void NiBlendBoolInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    // One byte after the base's data, so the state without a value is stored too; SaveBinary must
    // keep the same order.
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
