/*
 * Evaluates translation, rotation and scale at a time, from keys where a channel has them and from
 * a constant pose where it has none. UpdateTransform writes evaluated values into
 * m_kPoseTransform, so the pose doubles as the cache that answers a repeated call for the same
 * time. For each channel the last segment index speeds up the key search, and an address hint lets
 * the next update prefetch that segment. SetPoseValue and CollapseToPose turn keyed channels into
 * constant ones. The key data is reference counted and may be shared, so methods that edit it in
 * place affect its other users too.
 */
#include "engine/animation/NiTransformInterpolator.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

using K = NiKeyLibrary;

// SegmentHint
//   The address of the cached segment's first key when the index names a segment, else null.
const void* SegmentHint(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint32_t uiLastIdx,
                        std::uint8_t ucKeySize) {
    // Four keys form segments 0 to 2, so index 2 gives an address and index 3, the last key, gives
    // null. Testing for more than one key first also keeps uiNumKeys - 1 from wrapping at a count
    // of 0.
    if (pkKeys && uiNumKeys > 1 && uiLastIdx < uiNumKeys - 1) {
        return K::GetKeyAt(pkKeys, uiLastIdx, ucKeySize);
    }
    return nullptr;
}

// PrefetchHint
//   Asks for the line of a hinted segment and the line 63 bytes on, which together hold the
//   two keys of every linear segment; nothing for no hint.
void PrefetchHint(const void* pvHint) {
    // The address is only prefetched and never read, so a hint left over from a freed array costs
    // time but cannot fault. With 64-byte cache lines, the second request reaches the next line
    // unless the hint sits exactly at the start of one.
    if (pvHint) {
        __builtin_prefetch(pvHint);
        __builtin_prefetch(static_cast<const unsigned char*>(pvHint) + 63);
    }
}

// CollapsedValue
//   Whether a non-empty array of keys collapses to one constant, and that constant in
//   kValue: one key does, and so do linear or step keys all equal to the first (exact
//   comparison). Euler rotation keys never do.
template <class TKey, class TValue, class TGet>
bool CollapsedValue(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, K::KeyType eType,
                    std::uint8_t ucKeySize, TGet fnGet, TValue& kValue) {
    // An Euler entry holds three axis arrays and no single value, so it must be turned away before
    // fnGet reads a key.
    if (eType == K::EULERKEY) {
        return false;
    }
    const TValue kFirst = fnGet(*static_cast<const TKey*>(pkKeys));
    if (uiNumKeys > 1) {
        // Other key types can curve between two equal keys, so equal values do not prove that the
        // channel is constant.
        if (eType != K::LINKEY && eType != K::STEPKEY) {
            return false;
        }
        // Keys are reached through ucKeySize, since the stored key type can be larger than TKey.
        // Three linear keys of 2, 2, 2 collapse to 2; with 2, 2, 2.001 the loop stops at the third
        // and the keys stay.
        for (std::uint32_t ui = 1; ui < uiNumKeys; ui++) {
            const TKey& kKey = *static_cast<const TKey*>(K::GetKeyAt(pkKeys, ui, ucKeySize));
            if (!(fnGet(kKey) == kFirst)) {
                return false;
            }
        }
    }
    kValue = kFirst;
    return true;
}

// WidenRange
//   Widens [fBegin, fEnd] by the first and last times of a non-empty array.
void WidenRange(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize,
                float& fBegin, float& fEnd, bool& bFound) {
    // Only the two ends are looked at, which relies on the keys being sorted by time. The caller
    // must rule out an empty array.
    fBegin = std::min(fBegin, pkKeys->m_fTime);
    fEnd = std::max(fEnd, K::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize)->m_fTime);
    bFound = true;
}

} // namespace

NiTransformInterpolator::NiTransformInterpolator(NiTransformData* pkData)
    : m_spTransformData(pkData) {}

// Without key data, updates deliver the pose unchanged.
NiTransformInterpolator::NiTransformInterpolator(const NiQuatTransform& kPoseValue)
    : m_kPoseTransform(kPoseValue) {}

NiTransformInterpolator::~NiTransformInterpolator() = default;

NiObject* NiTransformInterpolator::CreateObject() {
    return new NiTransformInterpolator;
}

// A valid component becomes the pose and its keys are dropped, because UpdateTransform would
// otherwise overwrite the pose from them. Invalid components keep both pose and keys. The keys go
// from the data object itself, so each interpolator that references it loses that channel.
void NiTransformInterpolator::SetPoseValue(const NiQuatTransform& kPoseValue) {
    if (kPoseValue.IsRotateValid()) {
        m_kPoseTransform.SetRotate(kPoseValue.GetRotate());
        if (m_spTransformData) {
            m_spTransformData->ReplaceRotKeys(nullptr, 0, K::NULLKEY);
        }
    }
    if (kPoseValue.IsScaleValid()) {
        m_kPoseTransform.SetScale(kPoseValue.GetScale());
        if (m_spTransformData) {
            m_spTransformData->ReplaceScaleKeys(nullptr, 0, K::NULLKEY);
        }
    }
    if (kPoseValue.IsTranslateValid()) {
        m_kPoseTransform.SetTranslate(kPoseValue.GetTranslate());
        if (m_spTransformData) {
            m_spTransformData->ReplacePosKeys(nullptr, 0, K::NULLKEY);
        }
    }
}

NiPosKey* NiTransformInterpolator::GetTranslateKeys(std::uint32_t& uiNumKeys, K::KeyType& eType,
                                                    std::uint8_t& ucKeySize) const {
    return static_cast<NiPosKey*>(GetChannelKeys(TRANSLATE_CHANNEL, uiNumKeys, eType, ucKeySize));
}

NiFloatKey* NiTransformInterpolator::GetScaleKeys(std::uint32_t& uiNumKeys, K::KeyType& eType,
                                                  std::uint8_t& ucKeySize) const {
    return static_cast<NiFloatKey*>(GetChannelKeys(SCALE_CHANNEL, uiNumKeys, eType, ucKeySize));
}

bool NiTransformInterpolator::UpdateTransform(float fTime, NiObjectNET* /*pkInterpTarget*/,
                                              NiQuatTransform& kValue) {
    // At an unchanged time the pose still holds the last result, so no key is touched. This path
    // also gives the answer for a pose without keys.
    if (!TimeHasChanged(fTime)) {
        kValue = m_kPoseTransform;
        return !m_kPoseTransform.IsFullyInvalid();
    }
    PrefetchHint(m_apvSegmentHint[TRANSLATE_CHANNEL]);
    PrefetchHint(m_apvSegmentHint[ROTATE_CHANNEL]);
    PrefetchHint(m_apvSegmentHint[SCALE_CHANNEL]);
    if (m_spTransformData) {
        // The three arrays first; their cached segments were asked for above, from where they
        // lay the last time.
        std::uint32_t uiPosKeys = 0;
        std::uint32_t uiRotKeys = 0;
        std::uint32_t uiScaleKeys = 0;
        K::KeyType ePosType = K::NULLKEY;
        K::KeyType eRotType = K::NULLKEY;
        K::KeyType eScaleType = K::NULLKEY;
        std::uint8_t ucPosSize = 0;
        std::uint8_t ucRotSize = 0;
        std::uint8_t ucScaleSize = 0;
        // Fetched anew on each evaluation because the data object can have its arrays replaced
        // between updates; no array pointer is kept except the hints, which are never read
        // through.
        NiAnimKey* pkPosKeys = m_spTransformData->GetPosKeys(uiPosKeys, ePosType, ucPosSize);
        NiAnimKey* pkRotKeys = m_spTransformData->GetRotKeys(uiRotKeys, eRotType, ucRotSize);
        NiAnimKey* pkScaleKeys =
            m_spTransformData->GetScaleKeys(uiScaleKeys, eScaleType, ucScaleSize);
        // The linear and TCB rows inside the cached segment, which is nearly every frame of
        // every node, are evaluated here with the key library's own formulas; everything else
        // goes through the library.
        static const bool s_bInline = K::IsInlineEvaluationReady();
        const void* pvPosHint = nullptr;
        // A channel without keys leaves its pose component as it is and clears its hint below.
        if (pkPosKeys && uiPosKeys > 0) {
            NiAnimKey* pkKey0 = nullptr;
            // GetCachedSegment is tried only for the two key types that have a formula below. If
            // it yields no segment, pkKey0 stays null and the library call takes over, as it does
            // for the remaining types.
            if (s_bInline && (ePosType == K::LINKEY || ePosType == K::TCBKEY)) {
                pkKey0 =
                    K::GetCachedSegment(fTime, pkPosKeys, uiPosKeys, m_uiLastTransIdx, ucPosSize);
                pvPosHint = pkKey0;
            }
            if (!pkKey0) {
                m_kPoseTransform.SetTranslate(K::EvaluatePosition(
                    fTime, pkPosKeys, ePosType, uiPosKeys, m_uiLastTransIdx, ucPosSize));
                // Taken after the evaluation, so that the hint goes with the index the library
                // call leaves behind.
                pvPosHint = SegmentHint(pkPosKeys, uiPosKeys, m_uiLastTransIdx, ucPosSize);
            } else if (const NiAnimKey* pkKey1 = K::GetKeyAt(pkKey0, 1, ucPosSize);
                       ePosType == K::LINKEY) {
                // Linear keys need both ends of the segment: the key at the cached index and the
                // one a stride of ucPosSize after it.
                m_kPoseTransform.SetTranslate(K::LerpPosition(
                    K::SegmentFraction(fTime, *pkKey0, *pkKey1),
                    *static_cast<const NiPosKey*>(pkKey0), *static_cast<const NiPosKey*>(pkKey1)));
            } else {
                // The cubic takes its position and coefficients from the first key alone; the
                // second key only supplies its time for the fraction. The coefficients must
                // therefore have been computed before the first update.
                const auto& kKey0 = *static_cast<const NiTCBPosKey*>(pkKey0);
                m_kPoseTransform.SetTranslate(
                    K::CubicPoint(K::SegmentFraction(fTime, *pkKey0, *pkKey1), kKey0.m_kPos,
                                  kKey0.m_kDD, kKey0.m_kA, kKey0.m_kB));
            }
        }
        m_apvSegmentHint[TRANSLATE_CHANNEL] = pvPosHint;
        const void* pvRotHint = nullptr;
        if (pkRotKeys && uiRotKeys > 0) {
            NiAnimKey* pkKey0 = nullptr;
            // Euler and other rotation types do not pass this test and are evaluated by the
            // library.
            if (s_bInline && (eRotType == K::LINKEY || eRotType == K::TCBKEY)) {
                pkKey0 =
                    K::GetCachedSegment(fTime, pkRotKeys, uiRotKeys, m_uiLastRotIdx, ucRotSize);
                pvRotHint = pkKey0;
            }
            if (!pkKey0) {
                m_kPoseTransform.SetRotate(K::EvaluateRotation(
                    fTime, pkRotKeys, eRotType, uiRotKeys, m_uiLastRotIdx, ucRotSize));
                pvRotHint = SegmentHint(pkRotKeys, uiRotKeys, m_uiLastRotIdx, ucRotSize);
            } else if (const NiAnimKey* pkKey1 = K::GetKeyAt(pkKey0, 1, ucRotSize);
                       eRotType == K::LINKEY) {
                // Spherical interpolation turns at a constant rate between the two keys, which a
                // component-wise blend would not.
                m_kPoseTransform.SetRotate(
                    NiQuaternion::Slerp(K::SegmentFraction(fTime, *pkKey0, *pkKey1),
                                        static_cast<const NiRotKey*>(pkKey0)->m_kQuat,
                                        static_cast<const NiRotKey*>(pkKey1)->m_kQuat));
            } else {
                // Unlike the position cubic, this needs both keys' derived values: m_kA of the
                // first key and m_kB of the second are the inner control points between the two
                // quaternions.
                const auto& kKey0 = *static_cast<const NiTCBRotKey*>(pkKey0);
                const auto& kKey1 = *static_cast<const NiTCBRotKey*>(pkKey1);
                m_kPoseTransform.SetRotate(
                    NiQuaternion::Squad(K::SegmentFraction(fTime, *pkKey0, *pkKey1), kKey0.m_kQuat,
                                        kKey0.m_kA, kKey1.m_kB, kKey1.m_kQuat));
            }
        }
        m_apvSegmentHint[ROTATE_CHANNEL] = pvRotHint;
        const void* pvScaleHint = nullptr;
        if (pkScaleKeys && uiScaleKeys > 0) {
            NiAnimKey* pkKey0 = nullptr;
            // Only linear scale keys have an inline formula, so TCB scale keys go through the
            // library, unlike those of the other two channels.
            if (s_bInline && eScaleType == K::LINKEY) {
                pkKey0 = K::GetCachedSegment(fTime, pkScaleKeys, uiScaleKeys, m_uiLastScaleIdx,
                                             ucScaleSize);
                pvScaleHint = pkKey0;
            }
            if (!pkKey0) {
                m_kPoseTransform.SetScale(K::EvaluateFloat(
                    fTime, pkScaleKeys, eScaleType, uiScaleKeys, m_uiLastScaleIdx, ucScaleSize));
                pvScaleHint = SegmentHint(pkScaleKeys, uiScaleKeys, m_uiLastScaleIdx, ucScaleSize);
            } else {
                // No type test is needed here, since pkKey0 is set for linear keys only. With
                // values 1 and 2 and a fraction of 0.25, the scale becomes 1.25.
                const NiAnimKey* pkKey1 = K::GetKeyAt(pkKey0, 1, ucScaleSize);
                m_kPoseTransform.SetScale(
                    K::Lerp(K::SegmentFraction(fTime, *pkKey0, *pkKey1),
                            static_cast<const NiFloatKey*>(pkKey0)->m_fValue,
                            static_cast<const NiFloatKey*>(pkKey1)->m_fValue));
            }
        }
        m_apvSegmentHint[SCALE_CHANNEL] = pvScaleHint;
    }
    // Copied component by component, at the widths the evaluations stored them: a copy of the
    // whole transform at once would wait for those stores to reach memory.
    kValue.SetTranslate(m_kPoseTransform.GetTranslate());
    kValue.SetRotate(m_kPoseTransform.GetRotate());
    kValue.SetScale(m_kPoseTransform.GetScale());
    // One valid component is enough for success, so callers must test each component before using
    // it. On failure m_fLastTime stays as it was, and the failed time is not recorded as
    // evaluated.
    if (m_kPoseTransform.IsFullyInvalid()) {
        return false;
    }
    m_fLastTime = fTime;
    return true;
}

bool NiTransformInterpolator::IsTransformValueSupported() const {
    return true;
}

// Each channel takes one of three ways: without keys it keeps its valid pose component, with
// constant keys it takes their value and loses them, and with changing keys it keeps both keys and
// pose. The work is done on the data object itself, so sharing interpolators lose the collapsed
// keys but do not receive the constant.
void NiTransformInterpolator::CollapseToPose() {
    if (!m_spTransformData) {
        return;
    }
    // The new pose is gathered here and stored at the end, while the old pose is still read below.
    NiQuatTransform kCollapsed;
    std::uint32_t uiNumKeys = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;

    NiAnimKey* pkKeys = m_spTransformData->GetPosKeys(uiNumKeys, eType, ucSize);
    NiPoint3 kPoint;
    if (!pkKeys || uiNumKeys == 0) {
        // Replacing an already empty array resets the key type as well, so the channel does not
        // keep a type without keys.
        m_spTransformData->ReplacePosKeys(nullptr, 0, K::NULLKEY);
        if (m_kPoseTransform.IsTranslateValid()) {
            kCollapsed.SetTranslate(m_kPoseTransform.GetTranslate());
        }
    } else if (CollapsedValue<NiPosKey>(
                   pkKeys, uiNumKeys, eType, ucSize,
                   [](const NiPosKey& kKey) { return kKey.m_kPos; }, kPoint)) {
        // CollapsedValue has copied the constant into kPoint, so the array can be freed before the
        // value is used. Two linear keys at (1, 2, 3) end up as that one translation.
        m_spTransformData->ReplacePosKeys(nullptr, 0, K::NULLKEY);
        kCollapsed.SetTranslate(kPoint);
    } else if (m_kPoseTransform.IsTranslateValid()) {
        kCollapsed.SetTranslate(m_kPoseTransform.GetTranslate());
    }

    // The count, type and size are reused for each channel, and the getter refills them before
    // they are read. Euler rotations always stay keyed, even with constant axes.
    pkKeys = m_spTransformData->GetRotKeys(uiNumKeys, eType, ucSize);
    NiQuaternion kQuat;
    if (!pkKeys || uiNumKeys == 0) {
        m_spTransformData->ReplaceRotKeys(nullptr, 0, K::NULLKEY);
        if (m_kPoseTransform.IsRotateValid()) {
            kCollapsed.SetRotate(m_kPoseTransform.GetRotate());
        }
    } else if (CollapsedValue<NiRotKey>(
                   pkKeys, uiNumKeys, eType, ucSize,
                   [](const NiRotKey& kKey) { return kKey.m_kQuat; }, kQuat)) {
        m_spTransformData->ReplaceRotKeys(nullptr, 0, K::NULLKEY);
        kCollapsed.SetRotate(kQuat);
    } else if (m_kPoseTransform.IsRotateValid()) {
        kCollapsed.SetRotate(m_kPoseTransform.GetRotate());
    }

    // The same three ways for scale; a single key collapses whatever its type is.
    pkKeys = m_spTransformData->GetScaleKeys(uiNumKeys, eType, ucSize);
    float fScale = 0.0f;
    if (!pkKeys || uiNumKeys == 0) {
        m_spTransformData->ReplaceScaleKeys(nullptr, 0, K::NULLKEY);
        if (m_kPoseTransform.IsScaleValid()) {
            kCollapsed.SetScale(m_kPoseTransform.GetScale());
        }
    } else if (CollapsedValue<NiFloatKey>(
                   pkKeys, uiNumKeys, eType, ucSize,
                   [](const NiFloatKey& kKey) { return kKey.m_fValue; }, fScale)) {
        m_spTransformData->ReplaceScaleKeys(nullptr, 0, K::NULLKEY);
        kCollapsed.SetScale(fScale);
    } else if (m_kPoseTransform.IsScaleValid()) {
        kCollapsed.SetScale(m_kPoseTransform.GetScale());
    }

    // The data is released only when all three channels are empty; one keyed channel keeps the
    // whole object. The counts are read through the data, so this test must come before the
    // pointer is cleared.
    if (GetKeyCount(TRANSLATE_CHANNEL) == 0 && GetKeyCount(ROTATE_CHANNEL) == 0 &&
        GetKeyCount(SCALE_CHANNEL) == 0) {
        m_spTransformData = nullptr;
    }
    m_kPoseTransform = kCollapsed;
}

void NiTransformInterpolator::GetKeyTimeRange(float& fBeginKeyTime, float& fEndKeyTime) const {
    // The range starts inside out, so the first array found sets both ends. Position keys from 0.5
    // to 2 and scale keys from 1 to 3 give 0.5 to 3.
    fBeginKeyTime = FLT_MAX;
    fEndKeyTime = -FLT_MAX;
    bool bFound = false;
    if (m_spTransformData) {
        std::uint32_t uiNumKeys = 0;
        K::KeyType eType = K::NULLKEY;
        std::uint8_t ucSize = 0;
        const NiAnimKey* pkKeys = m_spTransformData->GetPosKeys(uiNumKeys, eType, ucSize);
        if (pkKeys && uiNumKeys > 0) {
            WidenRange(pkKeys, uiNumKeys, ucSize, fBeginKeyTime, fEndKeyTime, bFound);
        }
        pkKeys = m_spTransformData->GetRotKeys(uiNumKeys, eType, ucSize);
        if (pkKeys && uiNumKeys > 0) {
            // The times of an Euler rotation are in its axis arrays, each with its own count and
            // stride. An axis without keys is skipped, and if all three are empty the rotation
            // adds nothing to the range.
            if (eType == K::EULERKEY) {
                const NiEulerRotKey& kEuler = *static_cast<const NiEulerRotKey*>(pkKeys);
                for (int iAxis = 0; iAxis < 3; iAxis++) {
                    if (kEuler.m_apkKeys[iAxis] && kEuler.m_auiNumKeys[iAxis] > 0) {
                        WidenRange(kEuler.m_apkKeys[iAxis], kEuler.m_auiNumKeys[iAxis],
                                   kEuler.m_aucKeySize[iAxis], fBeginKeyTime, fEndKeyTime, bFound);
                    }
                }
            } else {
                WidenRange(pkKeys, uiNumKeys, ucSize, fBeginKeyTime, fEndKeyTime, bFound);
            }
        }
        pkKeys = m_spTransformData->GetScaleKeys(uiNumKeys, eType, ucSize);
        if (pkKeys && uiNumKeys > 0) {
            WidenRange(pkKeys, uiNumKeys, ucSize, fBeginKeyTime, fEndKeyTime, bFound);
        }
    }
    // Without this, a caller would get the inverted start values as a range; a pose-only
    // interpolator answers 0 to 0.
    if (!bFound) {
        fBeginKeyTime = 0.0f;
        fEndKeyTime = 0.0f;
    }
}

void NiTransformInterpolator::AddRangeEndKeys(float fBegin, float fEnd) {
    if (m_spTransformData) {
        // The keys are inserted into the referenced data in place, so other interpolators that
        // share it see them as well.
        m_spTransformData->AddRangeEndKeys(fBegin, fEnd);
    }
}

NiInterpolator* NiTransformInterpolator::CopyForTimeRange(float fBegin, float fEnd) {
    NiInterpolator* pkCopy = NiKeyBasedInterpolator::CopyForTimeRange(fBegin, fEnd);
    NiTransformInterpolator* pkTransform = NiDynamicCast<NiTransformInterpolator>(pkCopy);
    if (pkTransform && m_spTransformData) {
        // The copy gets key data of its own, and the data referenced here is not cut. Without key
        // data there is nothing to cut, and the base class's copy is returned as it is.
        pkTransform->m_spTransformData = m_spTransformData->CopyForTimeRange(fBegin, fEnd);
        // The old indices belong to the longer arrays: index 7 of ten keys would lie past the end
        // of a copy with three.
        pkTransform->m_uiLastTransIdx = 0;
        pkTransform->m_uiLastRotIdx = 0;
        pkTransform->m_uiLastScaleIdx = 0;
        // The hints are addresses in the uncut arrays, which the copy no longer uses.
        for (const void*& pvHint : pkTransform->m_apvSegmentHint) {
            pvHint = nullptr;
        }
    }
    return pkCopy;
}

std::uint16_t NiTransformInterpolator::GetKeyChannelCount() const {
    return CHANNEL_COUNT;
}

NiAnimKey* NiTransformInterpolator::GetChannelKeys(std::uint16_t usChannel,
                                                   std::uint32_t& uiNumKeys, K::KeyType& eType,
                                                   std::uint8_t& ucKeySize) const {
    // The outputs are set before anything can return, so missing data or an unknown channel reads
    // as no keys, NULLKEY and size 0. GetKeyCount, GetKeyType and GetKeyStride ignore the returned
    // pointer and depend on this.
    uiNumKeys = 0;
    eType = K::NULLKEY;
    ucKeySize = 0;
    if (!m_spTransformData) {
        return nullptr;
    }
    switch (usChannel) {
    case TRANSLATE_CHANNEL:
        return m_spTransformData->GetPosKeys(uiNumKeys, eType, ucKeySize);
    case ROTATE_CHANNEL:
        return m_spTransformData->GetRotKeys(uiNumKeys, eType, ucKeySize);
    case SCALE_CHANNEL:
        return m_spTransformData->GetScaleKeys(uiNumKeys, eType, ucKeySize);
    default:
        return nullptr;
    }
}

std::uint32_t NiTransformInterpolator::GetKeyCount(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucSize);
    return uiNumKeys;
}

K::KeyType NiTransformInterpolator::GetKeyType(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucSize);
    return eType;
}

// Null for a channel without keys, an unknown channel or missing key data; the caller does not own
// the array.
NiAnimKey* NiTransformInterpolator::GetKeyArray(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    return GetChannelKeys(usChannel, uiNumKeys, eType, ucSize);
}

std::uint8_t NiTransformInterpolator::GetKeyStride(std::uint16_t usChannel) const {
    std::uint32_t uiNumKeys = 0;
    K::KeyType eType = K::NULLKEY;
    std::uint8_t ucSize = 0;
    GetChannelKeys(usChannel, uiNumKeys, eType, ucSize);
    return ucSize;
}

K::KeyContent NiTransformInterpolator::GetKeyContent(std::uint16_t usChannel) const {
    switch (usChannel) {
    case TRANSLATE_CHANNEL:
        return K::POSKEY;
    case ROTATE_CHANNEL:
        return K::ROTKEY;
    case SCALE_CHANNEL:
        return K::FLOATKEY;
    default:
        return NO_CHANNEL_CONTENT;
    }
}

bool NiTransformInterpolator::GetChannelPosed(std::uint16_t usChannel) const {
    // Keys take precedence: a keyed channel does not count as posed even though its pose component
    // holds the last evaluated value.
    if (usChannel >= CHANNEL_COUNT || GetKeyCount(usChannel) > 0) {
        return false;
    }
    if (usChannel == TRANSLATE_CHANNEL) {
        return m_kPoseTransform.IsTranslateValid();
    }
    if (usChannel == ROTATE_CHANNEL) {
        return m_kPoseTransform.IsRotateValid();
    }
    // Only the scale channel is left here, because the first test has turned away indices past the
    // last channel.
    return m_kPoseTransform.IsScaleValid();
}

NiObject* NiTransformInterpolator::MakeClone(NiCloneContext& kCloning) {
    NiTransformInterpolator* pkClone = new NiTransformInterpolator;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTransformInterpolator::CopyMembers(NiTransformInterpolator* pkClone,
                                          NiCloneContext& kCloning) {
    NiKeyBasedInterpolator::CopyMembers(pkClone, kCloning);
    pkClone->m_kPoseTransform = m_kPoseTransform;
    // The clone references the same data and does not copy the keys. The indices and hints copied
    // below therefore fit its arrays too.
    pkClone->m_spTransformData = m_spTransformData;
    pkClone->m_uiLastTransIdx = m_uiLastTransIdx;
    pkClone->m_uiLastRotIdx = m_uiLastRotIdx;
    pkClone->m_uiLastScaleIdx = m_uiLastScaleIdx;
    for (std::uint16_t us = 0; us < CHANNEL_COUNT; us++) {
        pkClone->m_apvSegmentHint[us] = m_apvSegmentHint[us];
    }
}

void NiTransformInterpolator::LoadBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::LoadBinary(kStream);
    // The pose comes before the link, the order in which SaveBinary writes them.
    m_kPoseTransform.LoadBinary(kStream);
    // Every object of the file exists before any is read, so the link resolves at once.
    m_spTransformData = kStream.ReadLinkedObjectAs<NiTransformData>();
}

void NiTransformInterpolator::SaveBinary(NiObjectStream& kStream) {
    NiKeyBasedInterpolator::SaveBinary(kStream);
    m_kPoseTransform.SaveBinary(kStream);
    kStream.SaveLinkID(m_spTransformData);
}

bool NiTransformInterpolator::RegisterForSave(NiObjectStream& kStream) {
    // When the base class answers false, the key data is not registered from here either.
    if (!NiKeyBasedInterpolator::RegisterForSave(kStream)) {
        return false;
    }
    if (m_spTransformData) {
        // The link ID that SaveBinary writes refers to this object, so it must be registered for
        // the same save. Its result is not passed on, since this interpolator has been registered
        // already.
        m_spTransformData->RegisterForSave(kStream);
    }
    return true;
}

bool NiTransformInterpolator::IsEqual(NiObject* pkObject) {
    if (!NiKeyBasedInterpolator::IsEqual(pkObject)) {
        return false;
    }
    NiTransformInterpolator* pkOther = NiDynamicCast<NiTransformInterpolator>(pkObject);
    // The pose also holds the last evaluated values, so two interpolators with equal keys can
    // differ here after updates at different times. Indices and hints are not compared.
    if (!pkOther || m_kPoseTransform != pkOther->m_kPoseTransform) {
        return false;
    }
    // Two interpolators without data are equal at this point, while data on one side only makes
    // them unequal.
    if (!m_spTransformData || !pkOther->m_spTransformData) {
        return !m_spTransformData && !pkOther->m_spTransformData;
    }
    // Compares the contents, so separate data objects with the same keys count as equal.
    return m_spTransformData->IsEqual(pkOther->m_spTransformData);
}

void NiTransformInterpolator::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiKeyBasedInterpolator::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiTransformInterpolator"));
    // The pose lines come before those of the key data, which are left out when there is none.
    m_kPoseTransform.GetDebugStrings(kStrings);
    if (m_spTransformData) {
        m_spTransformData->GetDebugStrings(kStrings);
    }
}
