/*
 * Inserts one key at a given time into an animation key array, for each combination of key content
 * and key type. A row function hands InsertT its record type, a value reader, a field setter and,
 * where needed, a recompute step. InsertT finds the slot, copies the old keys around it, fills the
 * new key from the old curve and then replaces the caller's pointer and count. Euler keys take
 * another path: the time is forwarded to the float rows of their axes. After a successful
 * insertion, pointers into the old array are no longer valid.
 */
#include <initializer_list>
#include <limits>

#include "engine/animation/NiKeyRowOperations.h"

namespace {

using NK = NiKeyLibrary;

// The byte stride used to step through an array of K. It is narrowed to 8 bits, so a key record
// has to stay below 256 bytes.
template <class K>
constexpr auto KEY_SIZE = static_cast<std::uint8_t>(sizeof(K));

// InsertT
//   The insertion shared by the rows of key record K: refuses a time that already has a key,
//   builds an array one key longer with the new key at its place, gives it the clamped value of
//   the old array at fTime (fnSetValue) and the row's own fields (fnFields, with the new array,
//   the new key's index and the old count), frees the old array and, when the row has derived
//   values, recomputes them over the whole new array. False, with nothing changed, for a taken
//   time or a failed allocation.
template <class K, class TSetValue, class TFields>
bool InsertT(NK::KeyContent eContent, NK::KeyType eType, float fTime, NiAnimKey*& pkKeys,
             std::uint32_t& uiNumKeys, TSetValue fnSetValue, TFields fnFields,
             NK::FillDerivedValsFunction pfnDerived) {
    constexpr std::uint8_t ucKeySize = KEY_SIZE<K>;
    // A null array counts as empty whatever uiNumKeys says, so the first insertion yields an array
    // of one key.
    const std::uint32_t uiOldCount = pkKeys ? uiNumKeys : 0;
    std::uint32_t uiIndex = 0;
    // The second test keeps uiOldCount + 1 from wrapping to 0.
    if (!NK::FindInsertIndex(fTime, pkKeys, uiOldCount, uiIndex, ucKeySize) ||
        uiOldCount == std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const NK::Operations& kOps = NK::GetOperations(eContent, eType);
    NiAnimKey* pkNew = kOps.NewArray(uiOldCount + 1);
    if (!pkNew) {
        return false;
    }
    // Keys before the slot keep their index and the rest move up by one. With three old keys and
    // uiIndex 1, they land at 0, 2 and 3, leaving 1 for the new key.
    for (std::uint32_t i = 0; i < uiOldCount; ++i) {
        kOps.CopyKey(NK::GetKeyAt(pkNew, i < uiIndex ? i : i + 1, ucKeySize),
                     NK::GetKeyAt(pkKeys, i, ucKeySize));
    }
    K* pkNewKeys = static_cast<K*>(pkNew);
    K& kKey = pkNewKeys[uiIndex];
    // The time goes in first because fnSetValue reads it from the key. The value comes next, from
    // the old array, which must therefore still be alive; fnFields follows and may also change the
    // copied neighbours in the new array.
    kKey.m_fTime = fTime;
    fnSetValue(kKey, pkKeys, uiOldCount);
    fnFields(pkNewKeys, uiIndex, uiOldCount);
    if (pkKeys) {
        // Released through the same operations row that allocates the new array, and not before
        // the value has been sampled from it.
        kOps.DeleteArray(pkKeys);
    }
    pkKeys = pkNew;
    uiNumKeys = uiOldCount + 1;
    // Runs over the finished array, because a new key also alters the derived values of its
    // neighbours.
    if (pfnDerived) {
        pfnDerived(pkNew, uiNumKeys, ucKeySize);
    }
    return true;
}

// The new key's value: the clamped evaluation of the old array at the key's time.
template <class K>
auto FloatValue(NK::KeyType eType) {
    return [eType](K& kKey, NiAnimKey* pkOld, std::uint32_t uiOld) {
        kKey.m_fValue = NK::GetFloatValue(kKey.m_fTime, pkOld, eType, uiOld, KEY_SIZE<K>);
    };
}
template <class K>
auto PositionValue(NK::KeyType eType) {
    return [eType](K& kKey, NiAnimKey* pkOld, std::uint32_t uiOld) {
        kKey.m_kPos = NK::GetPositionValue(kKey.m_fTime, pkOld, eType, uiOld, KEY_SIZE<K>);
    };
}
template <class K>
auto RotationValue(NK::KeyType eType) {
    return [eType](K& kKey, NiAnimKey* pkOld, std::uint32_t uiOld) {
        kKey.m_kQuat = NK::GetRotationValue(kKey.m_fTime, pkOld, eType, uiOld, KEY_SIZE<K>);
    };
}
// Not a template, unlike the readers above: the linear and step colour rows share one record, and
// eType alone tells them apart.
auto ColorValue(NK::KeyType eType) {
    return [eType](NiColorKey& kKey, NiAnimKey* pkOld, std::uint32_t uiOld) {
        kKey.m_kColor = NK::GetColorValue(kKey.m_fTime, pkOld, eType, uiOld, KEY_SIZE<NiColorKey>);
    };
}
auto BoolValue(NK::KeyType eType) {
    return [eType](NiBoolKey& kKey, NiAnimKey* pkOld, std::uint32_t uiOld) {
        kKey.m_bBool = NK::GetBoolValue(kKey.m_fTime, pkOld, eType, uiOld, KEY_SIZE<NiBoolKey>);
    };
}

// Row fields of the new key.
template <class K>
void NoFields(K*, std::uint32_t, std::uint32_t) {}

// With all three at 0, the float and position tangent formula averages the differences to the two
// neighbours. For evenly spaced keys with differences 2 and 4, both tangents become 3.
template <class K>
void ZeroTCB(K* pkKeys, std::uint32_t uiIndex, std::uint32_t) {
    pkKeys[uiIndex].m_fTension = 0.0f;
    pkKeys[uiIndex].m_fContinuity = 0.0f;
    pkKeys[uiIndex].m_fBias = 0.0f;
}

// Zero tangents; a key inside a segment splits the segment's tangents with its neighbours.
void FloatBezierFields(NiBezFloatKey* pkKeys, std::uint32_t uiIndex, std::uint32_t uiOldCount) {
    NiBezFloatKey& kKey = pkKeys[uiIndex];
    kKey.m_fInTan = 0.0f;
    kKey.m_fOutTan = 0.0f;
    // Both neighbours exist only here: uiIndex 0 is a new first key and uiIndex equal to
    // uiOldCount is an appended one. Those two cases keep the zero tangents and leave the
    // neighbour's tangents as they were.
    if (uiIndex > 0 && uiIndex < uiOldCount) {
        NiBezFloatKey& k0 = pkKeys[uiIndex - 1];
        NiBezFloatKey& k1 = pkKeys[uiIndex + 1];
        NK::SplitBezierTangents(k0.m_fValue, k0.m_fTime, k0.m_fOutTan, k1.m_fValue, k1.m_fTime,
                                k1.m_fInTan, kKey.m_fTime, kKey.m_fValue, kKey.m_fInTan,
                                kKey.m_fOutTan);
    }
}

void PositionBezierFields(NiBezPosKey* pkKeys, std::uint32_t uiIndex, std::uint32_t uiOldCount) {
    NiBezPosKey& kKey = pkKeys[uiIndex];
    kKey.m_kInTan = NiPoint3::ZERO;
    kKey.m_kOutTan = NiPoint3::ZERO;
    if (uiIndex > 0 && uiIndex < uiOldCount) {
        NiBezPosKey& k0 = pkKeys[uiIndex - 1];
        NiBezPosKey& k1 = pkKeys[uiIndex + 1];
        // The axes are independent curves over the same time span, so each one is split on its
        // own. The stored segment coefficients are out of date after this, until
        // ComputePositionBezier runs at the end of InsertT.
        for (float NiPoint3::*pfAxis : {&NiPoint3::x, &NiPoint3::y, &NiPoint3::z}) {
            NK::SplitBezierTangents(k0.m_kPos.*pfAxis, k0.m_fTime, k0.m_kOutTan.*pfAxis,
                                    k1.m_kPos.*pfAxis, k1.m_fTime, k1.m_kInTan.*pfAxis,
                                    kKey.m_fTime, kKey.m_kPos.*pfAxis, kKey.m_kInTan.*pfAxis,
                                    kKey.m_kOutTan.*pfAxis);
        }
    }
}

} // namespace

// Scans for the first key at or after fTime, so the keys must be in ascending order. For times 0,
// 1 and 3, time 2 gives index 2 and true, time 5 gives index 3 (append) and true, and time 1 gives
// false with uiIndex on the key that holds it. An empty array gives index 0 and true. The times
// are compared exactly, without a tolerance.
bool NiKeyLibrary::FindInsertIndex(float fTime, const NiAnimKey* pkKeys, std::uint32_t uiNumKeys,
                                   std::uint32_t& uiIndex, std::uint8_t ucKeySize) {
    const std::uint32_t uiCount = pkKeys ? uiNumKeys : 0;
    for (uiIndex = 0; uiIndex < uiCount; ++uiIndex) {
        const float fKeyTime = GetKeyAt(pkKeys, uiIndex, ucKeySize)->m_fTime;
        if (fKeyTime >= fTime) {
            return fKeyTime != fTime;
        }
    }
    return true;
}

// Splits one cubic segment in two without changing its shape. Tangents are measured per segment,
// not per unit of time, so each must be rescaled to the shorter piece it now belongs to. The
// unnamed parameter, the new key's value, plays no part in the result.
void NiKeyLibrary::SplitBezierTangents(float fValue0, float fTime0, float& fOutTan0, float fValue1,
                                       float fTime1, float& fInTan1, float fTime, float,
                                       float& fInTan, float& fOutTan) {
    const float fSpan = fTime1 - fTime0;
    // Without a positive span there is no slope to divide out; the new key gets flat tangents and
    // the neighbours' tangents stay untouched.
    if (!(fSpan > 0.0f)) {
        fInTan = 0.0f;
        fOutTan = 0.0f;
        return;
    }
    const float fD = fValue1 - fValue0;
    const float fR = 1.0f / fSpan;
    const float fS = (fTime - fTime0) * fR;
    // The derivative of the segment at fS, turned into a slope per unit of time by fR. It must be
    // taken before the outer tangents are overwritten below, since it reads both. Example: values
    // 0 and 4 at times 0 and 2, both tangents 4, new time 0.5. The slope is 2, so the new tangents
    // are 1 and 3, and the outer ones shrink to 1 and 3.
    const float fSlope = (fOutTan0 + 2.0f * (3.0f * fD - 2.0f * fOutTan0 - fInTan1) * fS +
                          3.0f * (fOutTan0 + fInTan1 - 2.0f * fD) * fS * fS) *
                         fR;
    fInTan = fSlope * (fTime - fTime0);
    fOutTan = fSlope * (fTime1 - fTime);
    fOutTan0 = fS * fOutTan0;
    fInTan1 = fInTan1 * (fTime1 - fTime) * fR;
}

namespace NiKeyRowOperations {

// InsertFloatLinear ... InsertBoolStep
//   The rows' InsertKey: true when a key was inserted at fTime; false, with array and count
//   unchanged, when a key already has that time.
bool InsertFloatLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiFloatKey>(NK::FLOATKEY, NK::LINKEY, fTime, pkKeys, uiNumKeys,
                               FloatValue<NiFloatKey>(NK::LINKEY), NoFields<NiFloatKey>, nullptr);
}
bool InsertFloatBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // No recompute step: the split already leaves the tangents of the new key and both neighbours
    // final, and this record's row passes no derived values.
    return InsertT<NiBezFloatKey>(NK::FLOATKEY, NK::BEZKEY, fTime, pkKeys, uiNumKeys,
                                  FloatValue<NiBezFloatKey>(NK::BEZKEY), FloatBezierFields,
                                  nullptr);
}
bool InsertFloatTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // The neighbours' tangents are derived from the new key rather than split, so the curve around
    // it can change shape, unlike in the Bezier row.
    return InsertT<NiTCBFloatKey>(NK::FLOATKEY, NK::TCBKEY, fTime, pkKeys, uiNumKeys,
                                  FloatValue<NiTCBFloatKey>(NK::TCBKEY), ZeroTCB<NiTCBFloatKey>,
                                  ComputeFloatTCB);
}
bool InsertFloatStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // Uses the same record as the linear row; the key type passed on selects how the old array is
    // evaluated.
    return InsertT<NiFloatKey>(NK::FLOATKEY, NK::STEPKEY, fTime, pkKeys, uiNumKeys,
                               FloatValue<NiFloatKey>(NK::STEPKEY), NoFields<NiFloatKey>, nullptr);
}
bool InsertPositionLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiPosKey>(NK::POSKEY, NK::LINKEY, fTime, pkKeys, uiNumKeys,
                             PositionValue<NiPosKey>(NK::LINKEY), NoFields<NiPosKey>, nullptr);
}
bool InsertPositionBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // The recompute step is needed because the position record stores segment coefficients A and B
    // beside its tangents.
    return InsertT<NiBezPosKey>(NK::POSKEY, NK::BEZKEY, fTime, pkKeys, uiNumKeys,
                                PositionValue<NiBezPosKey>(NK::BEZKEY), PositionBezierFields,
                                ComputePositionBezier);
}
bool InsertPositionTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiTCBPosKey>(NK::POSKEY, NK::TCBKEY, fTime, pkKeys, uiNumKeys,
                                PositionValue<NiTCBPosKey>(NK::TCBKEY), ZeroTCB<NiTCBPosKey>,
                                ComputePositionTCB);
}
bool InsertPositionStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiPosKey>(NK::POSKEY, NK::STEPKEY, fTime, pkKeys, uiNumKeys,
                             PositionValue<NiPosKey>(NK::STEPKEY), NoFields<NiPosKey>, nullptr);
}
bool InsertRotationLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // The sampled quaternion can have the opposite sign to its neighbours while meaning the same
    // rotation. Realigning may also negate later keys, which leaves their rotations unchanged.
    return InsertT<NiRotKey>(NK::ROTKEY, NK::LINKEY, fTime, pkKeys, uiNumKeys,
                             RotationValue<NiRotKey>(NK::LINKEY), NoFields<NiRotKey>,
                             AlignRotations);
}
bool InsertRotationBezier(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // No tangents to split here: the intermediate quaternions are rebuilt from neighbouring keys,
    // after alignment.
    return InsertT<NiBezRotKey>(NK::ROTKEY, NK::BEZKEY, fTime, pkKeys, uiNumKeys,
                                RotationValue<NiBezRotKey>(NK::BEZKEY), NoFields<NiBezRotKey>,
                                ComputeRotationBezier);
}
bool InsertRotationTCB(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiTCBRotKey>(NK::ROTKEY, NK::TCBKEY, fTime, pkKeys, uiNumKeys,
                                RotationValue<NiTCBRotKey>(NK::TCBKEY), ZeroTCB<NiTCBRotKey>,
                                ComputeRotationTCB);
}
bool InsertRotationStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiRotKey>(NK::ROTKEY, NK::STEPKEY, fTime, pkKeys, uiNumKeys,
                             RotationValue<NiRotKey>(NK::STEPKEY), NoFields<NiRotKey>,
                             AlignRotations);
}
bool InsertColorLinear(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiColorKey>(NK::COLORKEY, NK::LINKEY, fTime, pkKeys, uiNumKeys,
                               ColorValue(NK::LINKEY), NoFields<NiColorKey>, nullptr);
}
bool InsertColorStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiColorKey>(NK::COLORKEY, NK::STEPKEY, fTime, pkKeys, uiNumKeys,
                               ColorValue(NK::STEPKEY), NoFields<NiColorKey>, nullptr);
}
bool InsertBoolStep(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    return InsertT<NiBoolKey>(NK::BOOLKEY, NK::STEPKEY, fTime, pkKeys, uiNumKeys,
                              BoolValue(NK::STEPKEY), NoFields<NiBoolKey>, nullptr);
}

// InsertRotationEuler
//   An empty array first becomes one Euler key with every field zero (count 1); then fTime is
//   inserted into every axis of the first Euler key that has keys, through the float row of the
//   axis type, and that axis's cache restarts at 0. True when any axis received a key.
bool InsertRotationEuler(float fTime, NiAnimKey*& pkKeys, std::uint32_t& uiNumKeys) {
    // A newly made Euler key has no axis keys, so the loop below skips all three axes. The result
    // is then false although pkKeys and uiNumKeys have changed.
    if (!pkKeys || uiNumKeys == 0) {
        NiAnimKey* pkNew = NK::GetOperations(NK::ROTKEY, NK::EULERKEY).NewArray(1);
        if (!pkNew) {
            return false;
        }
        if (pkKeys) {
            NK::GetOperations(NK::ROTKEY, NK::EULERKEY).DeleteArray(pkKeys);
        }
        pkKeys = pkNew;
        uiNumKeys = 1;
    }
    NiEulerRotKey& kKey = *static_cast<NiEulerRotKey*>(pkKeys);
    bool bInserted = false;
    // An axis that already has a key at fTime does not stop the others, so one call may add a key
    // to some axes and not to the rest.
    for (int i = 0; i < 3; ++i) {
        if (kKey.m_auiNumKeys[i] == 0) {
            continue;
        }
        const NK::InsertFunction pfnInsert =
            NK::GetOperations(NK::FLOATKEY, static_cast<NK::KeyType>(kKey.m_auiKeyType[i]))
                .InsertKey;
        if (pfnInsert) {
            // The insert function takes a reference to a NiAnimKey pointer, which cannot bind to
            // the typed axis pointer, hence the local. It is written back because a successful
            // insertion replaces the array; the count is updated in place.
            NiAnimKey* pkAxis = kKey.m_apkKeys[i];
            if (pfnInsert(fTime, pkAxis, kKey.m_auiNumKeys[i])) {
                bInserted = true;
            }
            kKey.m_apkKeys[i] = static_cast<NiFloatKey*>(pkAxis);
        }
        // Insertion shifts the later keys, so a remembered index could name a different key. The
        // reset also happens when the axis refused the time.
        kKey.m_auiLastIdx[i] = 0;
    }
    return bInserted;
}

} // namespace NiKeyRowOperations
