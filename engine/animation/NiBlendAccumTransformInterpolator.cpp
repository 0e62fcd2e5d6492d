/*
 * Builds root motion from one or several transform interpolators. An update advances the slot
 * records first and then the shared running value m_kAccumValue. In single mode that value is an
 * offset still to be composed with the item's sample; in blended mode it is the finished output,
 * to which the mixed changes are added. Adding and removing items converts between these two
 * meanings, and m_bRestart hands the request to re-anchor to the next update. Records share their
 * index with the base's slots, so both arrays must keep the same size.
 */
#include "engine/animation/NiBlendAccumTransformInterpolator.h"

#include <algorithm>

#include "engine/core/math/NiQuaternion.h"
#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The change that changes nothing: no translation, the identity rotation, scale 1.
constexpr NiQuatTransform IDENTITY_CHANGE(NiPoint3(0.0f, 0.0f, 0.0f),
                                          NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);

// Sample
//   pkInterp's transform at fTime; fully invalid when the update fails.
NiQuatTransform Sample(NiInterpolator* pkInterp, float fTime, NiObjectNET* pkInterpTarget) {
    NiQuatTransform kValue;
    // The contents of kValue count for nothing after a failed update, so the caller gets a fresh
    // transform, whose invalid components drop out of the mix in BlendValues.
    if (!pkInterp->UpdateTransform(fTime, pkInterpTarget, kValue)) {
        return NiQuatTransform();
    }
    return kValue;
}

// ChangeBetween
//   The component-wise change from kFrom to kTo (translation difference, relative rotation,
//   scale ratio), its valid translation turned by kFrame.
NiQuatTransform ChangeBetween(const NiQuatTransform& kFrom, const NiQuatTransform& kTo,
                              const NiMatrix3& kFrame) {
    NiQuatTransform kChange = kFrom.InvertComponents().CombineComponents(kTo);
    if (kChange.IsTranslateValid()) {
        kChange.SetTranslate(kFrame.TimesPoint(kChange.GetTranslate()));
    }
    return kChange;
}

// The bytes one record takes in a file of uiVersion: two transforms (with their validity bytes
// before 10.1.0.110) and a matrix.
std::uint32_t RecordBytes(std::uint32_t uiVersion) {
    // A transform is eight floats, 32 bytes, and the older layout adds three validity bytes. A
    // record therefore takes 2 * 35 + 36 = 106 bytes before that version and 2 * 32 + 36 = 100
    // from it on.
    const std::uint32_t uiTransform = uiVersion < NiStreamVersion(10, 1, 0, 110) ? 35u : 32u;
    return 2 * uiTransform + 9 * 4;
}

} // namespace

void NiBlendAccumTransformInterpolator::AccumItem::ClearValues() {
    // Later times compare greater than this one, so the first update after a clear is not taken
    // for a wrap of the clip.
    m_fLastTime = -FLT_MAX;
    m_kPrevSample = NiQuatTransform();
    m_kStepChange = NiQuatTransform();
    m_kBaseFrame = NiMatrix3::IDENTITY;
}

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator() : m_bRestart(false) {}

NiBlendAccumTransformInterpolator::NiBlendAccumTransformInterpolator(bool bManagerControlled,
                                                                     float fWeightThreshold,
                                                                     std::uint8_t ucArraySize)
    : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize),
      m_pkAccumItems(MakeRecords(ucArraySize)), m_bRestart(false) {}

NiBlendAccumTransformInterpolator::~NiBlendAccumTransformInterpolator() = default;

NiObject* NiBlendAccumTransformInterpolator::CreateObject() {
    return new NiBlendAccumTransformInterpolator;
}

std::unique_ptr<NiBlendAccumTransformInterpolator::AccumItem[]>
NiBlendAccumTransformInterpolator::MakeRecords(std::uint8_t ucSize) {
    if (ucSize == 0) {
        return nullptr;
    }
    // A new record is already cleared.
    return std::make_unique<AccumItem[]>(ucSize);
}

NiObject* NiBlendAccumTransformInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiBlendAccumTransformInterpolator* pkClone = new NiBlendAccumTransformInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_pkAccumItems = MakeRecords(m_ucArraySize);
    if (m_pkAccumItems) {
        std::copy_n(m_pkAccumItems.get(), m_ucArraySize, pkClone->m_pkAccumItems.get());
    }
    pkClone->m_kAccumValue = m_kAccumValue;
    return pkClone;
}

void NiBlendAccumTransformInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::LoadBinary(kStream);
    // The old records go first, so that an early return leaves none instead of records that may
    // not match the slot count.
    m_pkAccumItems.reset();
    if (kStream.HasReadFailed() ||
        !kStream.CanRead(m_ucArraySize, RecordBytes(kStream.GetFileVersion()))) {
        return;
    }
    m_pkAccumItems = MakeRecords(m_ucArraySize);
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        AccumItem& kItem = m_pkAccumItems[uc];
        kItem.m_kPrevSample.LoadBinary(kStream);
        kItem.m_kStepChange.LoadBinary(kStream);
        kItem.m_kBaseFrame.LoadBinary(kStream);
    }
    m_kAccumValue.LoadBinary(kStream);
}

void NiBlendAccumTransformInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiBlendInterpolator::SaveBinary(kStream);
    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        // A slot without a record (only after a failed load) is written cleared.
        AccumItem kCleared;
        AccumItem& kItem = m_pkAccumItems ? m_pkAccumItems[uc] : kCleared;
        kItem.m_kPrevSample.SaveBinary(kStream);
        kItem.m_kStepChange.SaveBinary(kStream);
        kItem.m_kBaseFrame.SaveBinary(kStream);
    }
    m_kAccumValue.SaveBinary(kStream);
}

bool NiBlendAccumTransformInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiBlendInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiBlendAccumTransformInterpolator* pkOther =
        NiDynamicCast<NiBlendAccumTransformInterpolator>(pkObject);
    return pkOther && m_kAccumValue == pkOther->m_kAccumValue;
}

void NiBlendAccumTransformInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiBlendInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiBlendAccumTransformInterpolator"));
    m_kAccumValue.GetDebugStrings(kStrings);
}

bool NiBlendAccumTransformInterpolator::IsTransformValueSupported() const {
    return true;
}

bool NiBlendAccumTransformInterpolator::AcceptsInterpolator(NiInterpolator* pkInterpolator) {
    return pkInterpolator && pkInterpolator->IsTransformValueSupported();
}

const NiBlendAccumTransformInterpolator::AccumItem*
NiBlendAccumTransformInterpolator::GetAccumItem(std::uint8_t ucIndex) const {
    if (!m_pkAccumItems || ucIndex >= m_ucArraySize) {
        return nullptr;
    }
    return &m_pkAccumItems[ucIndex];
}

bool NiBlendAccumTransformInterpolator::GetAccumulatedTransform(NiQuatTransform& kTransform) const {
    if (m_kAccumValue.IsFullyInvalid()) {
        return false;
    }
    const AccumItem* pkSingle = GetAccumItem(m_ucSingleIdx);
    if (m_ucInterpCount == 1 && pkSingle) {
        kTransform = m_kAccumValue * pkSingle->m_kPrevSample;
    } else {
        kTransform = m_kAccumValue;
    }
    return true;
}

std::uint8_t NiBlendAccumTransformInterpolator::AddBlendItem(NiInterpolator* pkInterpolator,
                                                             float fWeight, std::int8_t cPriority,
                                                             float fEaseFactor) {
    // Read before the base adds the item, since the add can change which slot is the single one.
    const std::uint8_t ucOldSingle = m_ucSingleIdx;
    const std::uint8_t ucIndex =
        NiBlendInterpolator::AddBlendItem(pkInterpolator, fWeight, cPriority, fEaseFactor);
    if (ucIndex == INVALID_INDEX || ucIndex >= m_ucArraySize || !m_pkAccumItems) {
        return ucIndex;
    }
    m_pkAccumItems[ucIndex].ClearValues();
    if (m_ucInterpCount == 1) {
        // The new item may start anywhere in its clip; the restart makes CacheOnlyValue divide its
        // first sample out, so the output goes on from the value reached so far.
        m_bRestart = true;
        return ucIndex;
    }
    if (m_ucInterpCount == 2 && ucOldSingle < m_ucArraySize) {
        // Single mode ends: the motion so far stays in the value, and the first item starts
        // over as a blended item.
        AccumItem& kOld = m_pkAccumItems[ucOldSingle];
        if (!m_kAccumValue.IsFullyInvalid() && !kOld.m_kPrevSample.IsFullyInvalid()) {
            m_kAccumValue = m_kAccumValue * kOld.m_kPrevSample;
        }
        // The clear also drops the whole-cycle change, because blended mode uses the same field
        // for the change of one update.
        kOld.ClearValues();
    }
    return ucIndex;
}

NiInterpolatorPtr NiBlendAccumTransformInterpolator::RemoveBlendItem(std::uint8_t ucIndex) {
    // This must run before the base's removal, while the count and the single index still describe
    // the leaving item. With no item left the accumulated value alone is the output, so the last
    // sample has to be inside it.
    if (m_ucInterpCount == 1 && ucIndex == m_ucSingleIdx && ucIndex < m_ucArraySize &&
        m_pkAccumItems) {
        const AccumItem& kItem = m_pkAccumItems[ucIndex];
        if (!m_kAccumValue.IsFullyInvalid() && !kItem.m_kPrevSample.IsFullyInvalid()) {
            m_kAccumValue = m_kAccumValue * kItem.m_kPrevSample;
        }
    }
    NiInterpolatorPtr spRemoved = NiBlendInterpolator::RemoveBlendItem(ucIndex);
    if (m_ucInterpCount == 1 && spRemoved && m_ucSingleIdx < m_ucArraySize && m_pkAccumItems) {
        // The remaining item has been blended, so its record holds a per-update change that the
        // next wrap would take for a whole cycle. Clearing it forces a recomputation, and the
        // restart turns the blended value into a single-mode offset.
        m_bRestart = true;
        m_pkAccumItems[m_ucSingleIdx].ClearValues();
    }
    return spRemoved;
}

bool NiBlendAccumTransformInterpolator::GrowItems() {
    // The base raises m_ucArraySize, and copying that many would read past the end of the old
    // records.
    const std::uint8_t ucOldSize = m_ucArraySize;
    if (!NiBlendInterpolator::GrowItems()) {
        return false;
    }
    std::unique_ptr<AccumItem[]> pkRecords = MakeRecords(m_ucArraySize);
    if (m_pkAccumItems) {
        std::copy_n(m_pkAccumItems.get(), ucOldSize, pkRecords.get());
    }
    m_pkAccumItems = std::move(pkRecords);
    return true;
}

bool NiBlendAccumTransformInterpolator::UpdateTransform(float fTime, NiObjectNET* pkInterpTarget,
                                                        NiQuatTransform& kValue) {
    bool bResult = false;
    if (m_ucInterpCount == 1) {
        bResult = CacheOnlyValue(fTime, pkInterpTarget, kValue);
    } else if (m_ucInterpCount > 1 && m_pkAccumItems) {
        // The loop skips items by these weights, so they come first. BlendValues changes
        // m_kAccumValue only after the loop, so the base frames taken in it all refer to the same
        // accumulated rotation.
        NormalizeWeights();
        for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
            const BlendItem& kItem = m_pkItems[uc];
            if (!kItem.m_spSource || kItem.m_fNormWeight == 0.0f) {
                continue;
            }
            const float fItemTime = GetItemUpdateTime(kItem, fTime);
            if (fItemTime != -FLT_MAX) {
                AccumulateItem(uc, fItemTime, pkInterpTarget);
            }
        }
        bResult = BlendValues(fTime, kValue);
    }
    m_fLastTime = fTime;
    return bResult;
}

NiMatrix3 NiBlendAccumTransformInterpolator::BaseFrameFor(const NiQuatTransform& kSample) const {
    const NiQuaternion kAccum =
        m_kAccumValue.IsRotateValid() ? m_kAccumValue.GetRotate() : NiQuaternion::IDENTITY;
    // For a unit quaternion the conjugate is the inverse, so the product undoes the sample's
    // rotation and applies the accumulated one. About one shared axis, 90 degrees accumulated and
    // 30 in the sample give a frame of 60.
    const NiQuaternion kBack =
        kSample.IsRotateValid() ? kSample.GetRotate().Conjugate() : NiQuaternion::IDENTITY;
    NiMatrix3 kFrame;
    (kAccum * kBack).ToRotation(kFrame);
    return kFrame;
}

bool NiBlendAccumTransformInterpolator::CacheOnlyValue(float fTime, NiObjectNET* pkInterpTarget,
                                                       NiQuatTransform& kValue) {
    const float fOnlyTime = GetOnlyUpdateTime(fTime);
    if (fOnlyTime == -FLT_MAX || !m_pkOnlyInterpolator || m_ucSingleIdx >= m_ucArraySize ||
        !m_pkAccumItems) {
        kValue = NiQuatTransform();
        return false;
    }
    AccumulateSingle(fOnlyTime, pkInterpTarget);

    AccumItem& kItem = m_pkAccumItems[m_ucSingleIdx];
    if (m_bRestart || m_kAccumValue.IsFullyInvalid()) {
        // Re-anchor: the output continues exactly where the accumulated value stands.
        const NiQuatTransform kBack = kItem.m_kPrevSample.Invert();
        // Dividing the sample out makes the product below give the old value again: with
        // translations only, a value of 5 and a sample of 2 leave 3, and 3 + 2 is 5. Without an
        // earlier value the first output is the identity.
        m_kAccumValue = m_kAccumValue.IsFullyInvalid() ? kBack : m_kAccumValue * kBack;
        m_bRestart = false;
    }
    if (m_kAccumValue.IsFullyInvalid()) {
        kValue = NiQuatTransform();
        return false;
    }
    kValue = m_kAccumValue * kItem.m_kPrevSample;
    return true;
}

void NiBlendAccumTransformInterpolator::AccumulateSingle(float fTime, NiObjectNET* pkInterpTarget) {
    AccumItem& kItem = m_pkAccumItems[m_ucSingleIdx];
    if (fTime == kItem.m_fLastTime) {
        return;
    }
    NiInterpolator* pkInterp = m_pkOnlyInterpolator;
    if (fTime < kItem.m_fLastTime) {
        // The animation wrapped around: one whole cycle is added.
        if (kItem.m_kStepChange.IsFullyInvalid()) {
            float fBegin = 0.0f;
            float fEnd = 0.0f;
            pkInterp->GetKeyTimeRange(fBegin, fEnd);
            const NiQuatTransform kBegin = Sample(pkInterp, fBegin, pkInterpTarget);
            const NiQuatTransform kEnd = Sample(pkInterp, fEnd, pkInterpTarget);
            // This makes the start of the new cycle land on the end of the old one: a clip running
            // from 2 to 12 gives 10, an offset of 0 becomes 10, and the first sample then yields
            // 10 + 2 = 12.
            kItem.m_kStepChange = kEnd * kBegin.Invert();
        }
        if (!m_kAccumValue.IsFullyInvalid()) {
            m_kAccumValue = m_kAccumValue * kItem.m_kStepChange;
        }
    }
    kItem.m_kPrevSample = Sample(pkInterp, fTime, pkInterpTarget);
    kItem.m_fLastTime = fTime;
}

void NiBlendAccumTransformInterpolator::AccumulateItem(std::uint8_t ucIndex, float fTime,
                                                       NiObjectNET* pkInterpTarget) {
    AccumItem& kItem = m_pkAccumItems[ucIndex];
    NiInterpolator* pkInterp = m_pkItems[ucIndex].m_spSource;
    if (!pkInterp || fTime == kItem.m_fLastTime) {
        // The identity keeps the item's share in the mix, where an invalid change would hand it to
        // the others. With weights 0.5 and 0.5, a resting item and one moving by 4 give a step of
        // 2, not 4.
        kItem.m_kStepChange = IDENTITY_CHANGE;
        kItem.m_fLastTime = fTime;
        return;
    }

    if (m_bRestart || kItem.m_kPrevSample.IsFullyInvalid()) {
        // A new item, or the first after a reset: its motion is measured from here, turned
        // into the accumulated frame.
        m_bRestart = false;
        // After a clear the branch below samples this same time again, so the first change is
        // neutral and the item joins without a jump.
        kItem.m_kPrevSample = Sample(pkInterp, fTime, pkInterpTarget);
        kItem.m_kBaseFrame = BaseFrameFor(kItem.m_kPrevSample);
    }

    if (fTime >= kItem.m_fLastTime) {
        const NiQuatTransform kCurrent = Sample(pkInterp, fTime, pkInterpTarget);
        kItem.m_kStepChange = ChangeBetween(kItem.m_kPrevSample, kCurrent, kItem.m_kBaseFrame);
        kItem.m_kPrevSample = kCurrent;
        kItem.m_fLastTime = fTime;
        return;
    }

    // Wrapped: the change to the end of the cycle in the old frame, then the change from the
    // start of the cycle in a frame re-anchored at the start.
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    pkInterp->GetKeyTimeRange(fBegin, fEnd);
    const NiQuatTransform kEnd = Sample(pkInterp, fEnd, pkInterpTarget);
    const NiQuatTransform kBegin = Sample(pkInterp, fBegin, pkInterpTarget);
    const NiQuatTransform kCurrent = Sample(pkInterp, fTime, pkInterpTarget);
    // This needs the old base frame, so it must come before the next line replaces it. With
    // identity frames and a clip of 0 to 2 whose x equals its time, going from 1.9 to 0.1 gives
    // 0.1 here and 0.1 from the start, together 0.2, where a plain difference would be -1.8.
    const NiQuatTransform kToEnd = ChangeBetween(kItem.m_kPrevSample, kEnd, kItem.m_kBaseFrame);
    kItem.m_kBaseFrame = BaseFrameFor(kBegin);
    const NiQuatTransform kFromBegin = ChangeBetween(kBegin, kCurrent, kItem.m_kBaseFrame);
    kItem.m_kStepChange = kToEnd.CombineComponents(kFromBegin);
    kItem.m_kPrevSample = kCurrent;
    kItem.m_fLastTime = fTime;
}

bool NiBlendAccumTransformInterpolator::BlendValues(float fTime, NiQuatTransform& kValue) {
    // The first mix after a reset places the items absolutely; later ones add their changes.
    const bool bAbsolute = m_kAccumValue.IsFullyInvalid();

    NiPoint3 kTranslateSum(0.0f, 0.0f, 0.0f);
    NiQuaternion kRotateSum(0.0f, 0.0f, 0.0f, 0.0f);
    float fScaleSum = 0.0f;
    // The normalised shares add up to 1, so each divisor starts there and loses the share of an
    // item without that component. With weights 0.5, 0.3 and 0.2, translations 2 and 4 and none
    // from the third, the result is (1.0 + 1.2) / 0.8 = 2.75.
    float fTranslateWeight = 1.0f;
    float fScaleWeight = 1.0f;
    bool bTranslate = false;
    bool bRotate = false;
    bool bScale = false;

    for (std::uint8_t uc = 0; uc < m_ucArraySize; uc++) {
        const BlendItem& kItem = m_pkItems[uc];
        const float fWeight = kItem.m_fNormWeight;
        if (!kItem.m_spSource || !(fWeight > 0.0f)) {
            continue;
        }
        // UpdateTransform skipped this item by the same test, so its record still holds an older
        // step that must not be added again.
        if (GetItemUpdateTime(kItem, fTime) == -FLT_MAX) {
            // Not accumulated this update: its share goes to the others.
            fTranslateWeight -= fWeight;
            fScaleWeight -= fWeight;
            continue;
        }
        const AccumItem& kRecord = m_pkAccumItems[uc];
        const NiQuatTransform& kPart = bAbsolute ? kRecord.m_kPrevSample : kRecord.m_kStepChange;
        if (kPart.IsTranslateValid()) {
            kTranslateSum += kPart.GetTranslate() * fWeight;
            bTranslate = true;
        } else {
            fTranslateWeight -= fWeight;
        }
        if (kPart.IsRotateValid()) {
            NiQuaternion kRotate = kPart.GetRotate();
            // A quaternion and its negative are the same rotation but cancel in a sum, so each one
            // is flipped to the side of the sum so far. The first has nothing to compare with.
            if (bRotate && NiQuaternion::Dot(kRotate, kRotateSum) < 0.0f) {
                kRotate = -kRotate;
            }
            kRotateSum = kRotateSum + fWeight * kRotate;
            bRotate = true;
        }
        if (kPart.IsScaleValid()) {
            fScaleSum += kPart.GetScale() * fWeight;
            bScale = true;
        } else {
            fScaleWeight -= fWeight;
        }
    }

    // The accumulated value is left alone here, so a later update continues from it.
    if (!bTranslate && !bRotate && !bScale) {
        kValue = NiQuatTransform();
        return false;
    }

    NiQuatTransform kMix;
    if (bTranslate) {
        kMix.SetTranslate(kTranslateSum * (1.0f / fTranslateWeight));
    }
    if (bRotate) {
        // Normalising takes the place of a division by weight, which is why rotations keep no
        // divisor.
        kRotateSum.Normalize();
        kMix.SetRotate(kRotateSum);
    }
    if (bScale) {
        kMix.SetScale(fScaleSum / fScaleWeight);
    }

    const NiQuatTransform kBase = bAbsolute ? IDENTITY_CHANGE : m_kAccumValue;
    // Combined per component and not multiplied as a transform: the translation changes were
    // already turned into the accumulated frame, and a full product would rotate them again.
    m_kAccumValue = kBase.CombineComponents(kMix);
    if (m_kAccumValue.IsFullyInvalid()) {
        kValue = NiQuatTransform();
        return false;
    }
    kValue = m_kAccumValue;
    return true;
}
