/*
 * Evaluates a blend of rotations and keeps the result in m_kQuaternionValue, which is also cloned,
 * streamed and compared. UpdateQuaternion picks the path by the interpolator count: one is
 * evaluated directly, several go through NormalizeWeights and then the running mean of
 * BlendValues. Both paths write the cached value and the caller's value together, and set both to
 * INVALID_QUATERNION on failure.
 */
#include "engine/animation/NiBlendQuaternionInterpolator.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Normalized
//   kQ scaled to unit length; a zero quaternion stays zero instead of becoming NaN.
NiQuaternion Normalized(const NiQuaternion& kQ) {
    const float fLength = std::sqrt(NiQuaternion::Dot(kQ, kQ));
    if (fLength <= 0.0f) {
        return kQ;
    }
    return kQ.Scale(1.0f / fLength);
}

} // namespace

NiBlendQuaternionInterpolator::NiBlendQuaternionInterpolator()
    : m_kQuaternionValue(INVALID_QUATERNION) {}

NiBlendQuaternionInterpolator::~NiBlendQuaternionInterpolator() = default;

NiObject* NiBlendQuaternionInterpolator::CreateObject() {
    return new NiBlendQuaternionInterpolator;
}

NiObject* NiBlendQuaternionInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendQuaternionInterpolator* pkClone = new NiBlendQuaternionInterpolator;
    // Copies the base's state only, so the cached value of this class has to follow separately.
    CopyMembers(pkClone, kCloning);
    pkClone->m_kQuaternionValue = m_kQuaternionValue;
    return pkClone;
}

bool NiBlendQuaternionInterpolator::UpdateQuaternion(float fTime, NiObjectNET* pkInterpTarget,
                                                     NiQuaternion& kValue) {
    // With no interpolator neither branch runs: the result is false, and kValue and the cached
    // value stay as they were. Callers must go by the result, not by the value.
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, kValue);
    } else if (m_ucInterpCount > 1) {
        // Has to come before BlendValues, which reads the normalised weights as they stand. It
        // costs little when nothing changed, since it recomputes only stale weights.
        NormalizeWeights();
        bResult = BlendValues(fTime, pkInterpTarget, kValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendQuaternionInterpolator::IsQuaternionValueSupported() const {
    return true;
}

bool NiBlendQuaternionInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsQuaternionValueSupported();
}

bool NiBlendQuaternionInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                                   NiQuaternion& kValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    // -FLT_MAX stands for "no time", so the interpolator is not asked at all then. The update
    // writes straight into the cached value, which is why the failure path below must overwrite
    // it: a value from an earlier update or a failed call would otherwise remain.
    if (fOnlyTime != -FLT_MAX && m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdateQuaternion(fOnlyTime, pkInterpTarget, m_kQuaternionValue)) {
        kValue = m_kQuaternionValue;
        return true;
    }
    m_kQuaternionValue = INVALID_QUATERNION;
    kValue = INVALID_QUATERNION;
    return false;
}

bool NiBlendQuaternionInterpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget,
                                                NiQuaternion& kValue) {
    // The zero start has no influence: the first delivering item is added to a zero quaternion and
    // normalised, which yields that item's own rotation at unit length.
    m_kQuaternionValue = NiQuaternion(0.0f, 0.0f, 0.0f, 0.0f);
    float fWeightSum = 0.0f;
    bool bDelivered = false;
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        if (!kItem.m_spSource || kItem.m_fNormWeight <= 0.0f) {
            continue;
        }
        const float fItemTime = GetItemUpdateTime(kItem, fTime);
        NiQuaternion kItemValue;
        // An item that fails is left out of fWeightSum and needs no rescaling of the others,
        // because each step normalises the mean anyway.
        if (fItemTime == -FLT_MAX ||
            !kItem.m_spSource->UpdateQuaternion(fItemTime, pkInterpTarget, kItemValue)) {
            continue;
        }
        // q and -q are one rotation: take the one on the side of the mean so far.
        if (fWeightSum > 0.0f && NiQuaternion::Dot(kItemValue, m_kQuaternionValue) < 0.0f) {
            kItemValue = -kItemValue;
        }
        // The mean so far counts with the weight gathered so far. For weights 0.5, 0.3 and 0.2 the
        // second step mixes 0.5 of the first with 0.3 of the second, and the third step mixes 0.8
        // of that mean with 0.2 of the third. As the mean is normalised in between, the result for
        // three or more items can depend on the slot order.
        m_kQuaternionValue = Normalized(m_kQuaternionValue.Scale(fWeightSum) +
                                        kItemValue.Scale(kItem.m_fNormWeight));
        fWeightSum += kItem.m_fNormWeight;
        bDelivered = true;
    }
    if (!bDelivered) {
        m_kQuaternionValue = INVALID_QUATERNION;
        kValue = INVALID_QUATERNION;
        return false;
    }
    kValue = m_kQuaternionValue;
    return true;
}

void NiBlendQuaternionInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    // The component order w, x, y, z, after the base's fields, must match SaveBinary, or the value
    // and everything read after it would be wrong.
    kStream.LoadBinary(m_kQuaternionValue.w);
    kStream.LoadBinary(m_kQuaternionValue.x);
    kStream.LoadBinary(m_kQuaternionValue.y);
    kStream.LoadBinary(m_kQuaternionValue.z);
}

void NiBlendQuaternionInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    // The four floats as they are: the value is a cache and is written unsnapped.
    kStream.SaveBinary(m_kQuaternionValue.w);
    kStream.SaveBinary(m_kQuaternionValue.x);
    kStream.SaveBinary(m_kQuaternionValue.y);
    kStream.SaveBinary(m_kQuaternionValue.z);
}

bool NiBlendQuaternionInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendQuaternionInterpolator* pkOther = NiDynamicCast<NiBlendQuaternionInterpolator>(pkObject);
    // The cached value takes part, so two blends with equal items can still differ when they were
    // last evaluated at different times.
    return pkOther && m_kQuaternionValue == pkOther->m_kQuaternionValue;
}

void NiBlendQuaternionInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendQuaternionInterpolator"));
    kStrings.Add(m_kQuaternionValue.DebugString("m_kQuaternionValue"));
}
