/*
 * Blends whole transforms, treating translation, rotation and scale as separate channels that an
 * item may or may not deliver. UpdateTransform evaluates a single interpolator directly; for
 * several it refreshes the normalised weights and lets BlendValues accumulate each channel and
 * divide out the missing shares. Unlike the quaternion blend it caches no result, so cloning and
 * saving need nothing beyond the base's members.
 */
#include "engine/animation/NiBlendTransformInterpolator.h"

#include <cmath>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// Files older than this store a transform after the base's fields.
constexpr std::uint32_t NO_TRANSFORM_VERSION = NiStreamVersion(10, 1, 0, 110);

} // namespace

NiBlendTransformInterpolator::NiBlendTransformInterpolator() = default;

NiBlendTransformInterpolator::NiBlendTransformInterpolator(bool bManagerControlled,
                                                           float fWeightThreshold,
                                                           std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize) {}

NiBlendTransformInterpolator::~NiBlendTransformInterpolator() = default;

NiObject* NiBlendTransformInterpolator::CreateObject() {
    return new NiBlendTransformInterpolator;
}

NiObject* NiBlendTransformInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendTransformInterpolator* pkClone = new NiBlendTransformInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

bool NiBlendTransformInterpolator::UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                                                   NiQuatTransform& kValue) {
    // Stays false without interpolators, and kValue is then not touched, not even its validity
    // marks.
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, kValue);
    } else if (m_ucInterpCount > 1) {
        // BlendValues reads m_fNormWeight directly, so stale weights must be recomputed first. The
        // single path above needs no weights and leaves the stale mark standing.
        NormalizeWeights();
        bResult = BlendValues(fTime, pkInterpTarget, kValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

bool NiBlendTransformInterpolator::IsTransformValueSupported() const {
    return true;
}

bool NiBlendTransformInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

bool NiBlendTransformInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                                  NiQuatTransform& kValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime != -FLT_MAX && m_pkOnlyInterpolator &&
        m_pkOnlyInterpolator->UpdateTransform(fOnlyTime, pkInterpTarget, kValue)) {
        return true;
    }
    // Marks all three channels invalid, so that a caller looking at the channels instead of the
    // result does not take up an old transform.
    kValue.SetTranslateValid(false);
    kValue.SetRotateValid(false);
    kValue.SetScaleValid(false);
    return false;
}

bool NiBlendTransformInterpolator::BlendValues(float fTime, NiObjectNET* pkInterpTarget,
                                               NiQuatTransform& kValue) {
    NiPoint3 kTranslateSum = NiPoint3::ZERO;
    NiQuaternion kRotateSum(0.0f, 0.0f, 0.0f, 0.0f);
    float fScaleSum = 0.0f;
    // Translation and scale each track the share still delivered, starting from the full 1. With
    // weights 0.6 and 0.4 where the second item has no translation, this ends at 0.6 and the sum
    // 0.6 * t is divided back to t, while scale still mixes both items. Rotation needs no such
    // counter, as its sum is normalised at the end.
    float fTranslateRemaining = 1.0f;
    float fScaleRemaining = 1.0f;
    bool bTranslate = false;
    bool bRotate = false;
    bool bScale = false;
    bool bFirstRotation = true;

    // The 8-bit counter is wide enough because an array has at most 255 slots, so it can reach the
    // size and end the loop.
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        const float fWeight = kItem.m_fNormWeight;
        // Free slots and items whose normalised weight is 0, such as those dropped by the
        // threshold, are not evaluated and leave the remaining shares alone.
        if (!kItem.m_spSource || fWeight <= 0.0f) {
            continue;
        }
        const float fItemTime = GetItemUpdateTime(kItem, fTime);
        NiQuatTransform kItemValue;
        if (fItemTime == -FLT_MAX ||
            !kItem.m_spSource->UpdateTransform(fItemTime, pkInterpTarget, kItemValue)) {
            // The share of an item without a value goes to the others.
            fTranslateRemaining -= fWeight;
            fScaleRemaining -= fWeight;
            continue;
        }
        if (kItemValue.IsTranslateValid()) {
            kTranslateSum += kItemValue.GetTranslate() * fWeight;
            bTranslate = true;
        } else {
            // The item succeeded but has no translation: only this channel gives up its share, and
            // the item's rotation and scale still count.
            fTranslateRemaining -= fWeight;
        }
        if (kItemValue.IsRotateValid()) {
            NiQuaternion kRotate = kItemValue.GetRotate();
            // q and -q are one rotation: later ones take the side of the sum so far.
            if (!bFirstRotation && NiQuaternion::Dot(kRotate, kRotateSum) < 0.0f) {
                // Without the turn, equal rotations stored with opposite signs would cancel: 0.5 *
                // q + 0.5 * -q is zero.
                kRotate = -kRotate;
            }
            bFirstRotation = false;
            // The sum is not normalised between items, so each one enters with exactly its own
            // weight; the length is corrected once after the loop.
            kRotateSum = kRotateSum + kRotate.Scale(fWeight);
            bRotate = true;
        }
        if (kItemValue.IsScaleValid()) {
            fScaleSum += kItemValue.GetScale() * fWeight;
            bScale = true;
        } else {
            fScaleRemaining -= fWeight;
        }
    }

    // Starts from a fresh transform so that nothing the caller left in kValue survives in a
    // channel no item delivered. Only channels with a contribution are set below, which also keeps
    // the divisions from running for a channel that every item missed.
    kValue = NiQuatTransform();
    if (bTranslate) {
        kValue.SetTranslate(kTranslateSum * (1.0f / fTranslateRemaining));
    }
    if (bRotate) {
        const float fLength = std::sqrt(NiQuaternion::Dot(kRotateSum, kRotateSum));
        // A sum of zero length (opposed rotations of no weight) stays as it is.
        kValue.SetRotate(fLength > 0.0f ? kRotateSum.Scale(1.0f / fLength) : kRotateSum);
    }
    if (bScale) {
        kValue.SetScale(fScaleSum / fScaleRemaining);
    }
    // One delivered channel is enough for true, so callers still have to test each channel's
    // validity. Items that update successfully but have no valid channel give false.
    return bTranslate || bRotate || bScale;
}

void NiBlendTransformInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    if (kStream.GetFileVersion() < NO_TRANSFORM_VERSION) {
        // The stored transform is read only to move the stream past it; skipping the read would
        // leave the following data misaligned. The values are dropped, since this class keeps no
        // transform.
        NiQuatTransform kDiscarded;
        kDiscarded.LoadBinary(kStream);
    }
}

void NiBlendTransformInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendTransformInterpolator"));
}
