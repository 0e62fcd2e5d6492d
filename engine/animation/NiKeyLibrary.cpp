/*
 * Keeps a table of operations for animation keys, one row per pair of content and type, and
 * evaluates key arrays through it. A static registrar fills the rows; GetOperations then hands
 * them out, and callers test the slots they need for null. Key arrays are blocks walked by a byte
 * stride, with their count in a header ahead of the first record. Evaluation finds the segment
 * around a time, turns the time into a fraction u and lets the row's Interpolate write the result;
 * an index held by the caller lets the next search resume. Euler keys own three float key arrays
 * and are evaluated by time.
 */
#include "engine/animation/NiKeyLibrary.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/animation/NiKeyRowOperations.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

using Ops = NiKeyLibrary::Operations;
namespace Row = NiKeyRowOperations;

// RowIndex packs six types per content, so 36 rows cover indices 0 to 35. NUMKEYCONTENTS and
// NUMKEYTYPES must each stay at 6 or below, or a row accepted by IsValidRow would overlap another
// one or fall outside the arrays.
constexpr std::uint32_t ROW_COUNT = 36;
// The count header keeps the records behind it aligned on every build.
constexpr std::size_t ARRAY_HEADER = alignof(std::max_align_t);

// Static storage starts zeroed, so a row that is never registered has null slots. Callers read
// that as an unsupported operation.
Ops g_akOperations[ROW_COUNT];
// Record sizes are kept in one byte, and Register narrows sizeof to fit, so a key record must stay
// at or below 255 bytes.
std::uint8_t g_aucKeySizes[ROW_COUNT];
// The empty row returned for an invalid content or type; it lets GetOperations return a reference
// in every case.
const Ops g_kNoOperations{};

// Content 2 with type 3 gives 2 * 6 + 3 = 15. There is no range check here, so a caller with
// untrusted values goes through IsValidRow first.
std::uint32_t RowIndex(std::uint32_t uiContent, std::uint32_t uiType) {
    return uiContent * 6u + uiType;
}

bool IsValidRow(std::uint32_t uiContent, std::uint32_t uiType) {
    return uiContent < NiKeyLibrary::NUMKEYCONTENTS && uiType < NiKeyLibrary::NUMKEYTYPES;
}

// AllocateArray
//   Raw storage for uiCount records of size uiSize behind a count header; null on failure.
unsigned char* AllocateArray(std::uint32_t uiCount, std::size_t uiSize) {
    // The product is computed in size_t, after the count is widened. With a 16-byte header, 3
    // records of 8 bytes need 16 + 24 = 40 bytes.
    const std::size_t uiBytes = ARRAY_HEADER + static_cast<std::size_t>(uiCount) * uiSize;
    auto* pucBlock = static_cast<unsigned char*>(::operator new(uiBytes, std::nothrow));
    if (!pucBlock) {
        return nullptr;
    }
    // Only the first four bytes of the header carry the count; the rest is padding. GetArrayCount
    // reads it back the same way, so both must change together.
    std::memcpy(pucBlock, &uiCount, sizeof(uiCount));
    return pucBlock + ARRAY_HEADER;
}

// NewArrayT
//   uiCount default records of K; null for a count of 0 or an allocation failure.
template <class K>
NiAnimKey* NewArrayT(std::uint32_t uiCount) {
    if (uiCount == 0) {
        return nullptr;
    }
    // The block comes back raw, so each record still has to be constructed in place before it may
    // be used.
    unsigned char* pucKeys = AllocateArray(uiCount, sizeof(K));
    if (!pucKeys) {
        return nullptr;
    }
    K* pkFirst = nullptr;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        // Every record is value-initialised by its own constructor call. DeleteEuler depends on
        // this: it may walk an array of which only a few keys were loaded, and finds the others in
        // their default state.
        K* pkKey = new (pucKeys + static_cast<std::size_t>(i) * sizeof(K)) K();
        if (i == 0) {
            pkFirst = pkKey;
        }
    }
    return pkFirst;
}

// FreeArray
//   Frees an array and its header; null is ignored.
void FreeArray(NiAnimKey* pkKeys) {
    // The real start of the block lies ARRAY_HEADER bytes before the first key, so only the
    // pointer that NewArrayT returned may be passed in. No destructors run, so records that own
    // memory must release it first, as DeleteEuler does.
    if (!pkKeys) {
        return;
    }
    ::operator delete(reinterpret_cast<unsigned char*>(pkKeys) - ARRAY_HEADER);
}

// An unchecked downcast: the caller vouches for the record type, which follows from the table row
// in use. Casting to the plain key of a content also works for its Bezier and TCB keys, because
// those derive from it.
template <class K>
K& As(NiAnimKey* pkKey) {
    return *static_cast<K*>(pkKey);
}
template <class K>
const K& As(const NiAnimKey* pkKey) {
    return *static_cast<const K*>(pkKey);
}
// Steps by sizeof(K), so K must be the exact type the array was created with. Code that knows only
// the byte size of a record uses NiKeyLibrary::GetKeyAt instead.
template <class K>
K* At(NiAnimKey* pkKeys, std::uint32_t i) {
    return static_cast<K*>(pkKeys) + i;
}

// Plain member assignment, which suits records that own nothing. For an Euler key it would make
// two keys share the same axis arrays, which is why that row uses CopyEuler.
template <class K>
void CopyT(NiAnimKey* pkDest, const NiAnimKey* pkSource) {
    As<K>(pkDest) = As<K>(pkSource);
}

// The No... functions fill the null rows, so that those slots can be called without a null test
// and simply do nothing or return null.
void NoDelete(NiAnimKey*) {}
NiAnimKey* NoNew(std::uint32_t) {
    return nullptr;
}
void NoCopy(NiAnimKey*, const NiAnimKey*) {}
void NoSave(NiObjectStream&, NiAnimKey*, std::uint32_t) {}
NiAnimKey* NoLoad(NiObjectStream&, std::uint32_t) {
    return nullptr;
}
float ZeroCurvature(const NiAnimKey*, std::uint32_t) {
    return 0.0f;
}

// ---- equality -------------------------------------------------------------------------------

bool EqualFloat(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiFloatKey&>(a);
    const auto& kB = static_cast<const NiFloatKey&>(b);
    return kA.m_fTime == kB.m_fTime && kA.m_fValue == kB.m_fValue;
}
bool EqualBezFloat(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiBezFloatKey&>(a);
    const auto& kB = static_cast<const NiBezFloatKey&>(b);
    return EqualFloat(a, b) && kA.m_fInTan == kB.m_fInTan && kA.m_fOutTan == kB.m_fOutTan;
}
// The derived m_fDS and m_fDD take part in the comparison. Two keys with the same stored data
// therefore differ while only one of them has had its derived values computed.
bool EqualTCBFloat(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiTCBFloatKey&>(a);
    const auto& kB = static_cast<const NiTCBFloatKey&>(b);
    return EqualFloat(a, b) && kA.m_fTension == kB.m_fTension &&
           kA.m_fContinuity == kB.m_fContinuity && kA.m_fBias == kB.m_fBias &&
           kA.m_fDS == kB.m_fDS && kA.m_fDD == kB.m_fDD;
}
bool EqualPos(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiPosKey&>(a);
    const auto& kB = static_cast<const NiPosKey&>(b);
    return kA.m_fTime == kB.m_fTime && kA.m_kPos == kB.m_kPos;
}
// Compares the tangents but not m_kA and m_kB, unlike EqualTCBPos, which includes its derived
// vectors.
bool EqualBezPos(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiBezPosKey&>(a);
    const auto& kB = static_cast<const NiBezPosKey&>(b);
    return EqualPos(a, b) && kA.m_kInTan == kB.m_kInTan && kA.m_kOutTan == kB.m_kOutTan;
}
bool EqualTCBPos(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiTCBPosKey&>(a);
    const auto& kB = static_cast<const NiTCBPosKey&>(b);
    return EqualPos(a, b) && kA.m_fTension == kB.m_fTension &&
           kA.m_fContinuity == kB.m_fContinuity && kA.m_fBias == kB.m_fBias &&
           kA.m_kDS == kB.m_kDS && kA.m_kDD == kB.m_kDD && kA.m_kA == kB.m_kA && kA.m_kB == kB.m_kB;
}
bool EqualRot(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiRotKey&>(a);
    const auto& kB = static_cast<const NiRotKey&>(b);
    return kA.m_fTime == kB.m_fTime && kA.m_kQuat == kB.m_kQuat;
}
bool EqualBezRot(const NiAnimKey& a, const NiAnimKey& b) {
    return EqualRot(a, b) && static_cast<const NiBezRotKey&>(a).m_kIntQuat ==
                                 static_cast<const NiBezRotKey&>(b).m_kIntQuat;
}
bool EqualTCBRot(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiTCBRotKey&>(a);
    const auto& kB = static_cast<const NiTCBRotKey&>(b);
    return EqualRot(a, b) && kA.m_fTension == kB.m_fTension &&
           kA.m_fContinuity == kB.m_fContinuity && kA.m_fBias == kB.m_fBias && kA.m_kA == kB.m_kA &&
           kA.m_kB == kB.m_kB;
}
bool EqualColor(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiColorKey&>(a);
    const auto& kB = static_cast<const NiColorKey&>(b);
    return kA.m_fTime == kB.m_fTime && kA.m_kColor.r == kB.m_kColor.r &&
           kA.m_kColor.g == kB.m_kColor.g && kA.m_kColor.b == kB.m_kColor.b &&
           kA.m_kColor.a == kB.m_kColor.a;
}
bool EqualBool(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiBoolKey&>(a);
    const auto& kB = static_cast<const NiBoolKey&>(b);
    return kA.m_fTime == kB.m_fTime && kA.m_bBool == kB.m_bBool;
}
// Compares the axes only; the key's own time and quaternion and the cached indices are left out.
// An index moves with every evaluation, so including it would make equal keys differ after use.
bool EqualEuler(const NiAnimKey& a, const NiAnimKey& b) {
    const auto& kA = static_cast<const NiEulerRotKey&>(a);
    const auto& kB = static_cast<const NiEulerRotKey&>(b);
    for (int i = 0; i < 3; ++i) {
        // The layouts must match before any key is compared, because the loop below uses the first
        // key's count for both arrays and its type to pick the comparison.
        if (kA.m_auiNumKeys[i] != kB.m_auiNumKeys[i] || kA.m_auiKeyType[i] != kB.m_auiKeyType[i] ||
            kA.m_aucKeySize[i] != kB.m_aucKeySize[i]) {
            return false;
        }
        const auto eType = static_cast<NiKeyLibrary::KeyType>(kA.m_auiKeyType[i]);
        const NiKeyLibrary::EqualFunction IsKeyEqual =
            NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType).IsKeyEqual;
        for (std::uint32_t k = 0; k < kA.m_auiNumKeys[i]; ++k) {
            const NiAnimKey* pkA = NiKeyLibrary::GetKeyAt(kA.m_apkKeys[i], k, kA.m_aucKeySize[i]);
            const NiAnimKey* pkB = NiKeyLibrary::GetKeyAt(kB.m_apkKeys[i], k, kB.m_aucKeySize[i]);
            // A type whose row has no comparison counts as unequal as soon as the axis holds a
            // key.
            if (!IsKeyEqual || !IsKeyEqual(*pkA, *pkB)) {
                return false;
            }
        }
    }
    return true;
}

// ---- interpolation --------------------------------------------------------------------------

void InterpNothing(float, NiAnimKey*, NiAnimKey*, void*) {}

void InterpLinFloat(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<float*>(pvResult) =
        NiKeyLibrary::Lerp(fU, As<NiFloatKey>(pk0).m_fValue, As<NiFloatKey>(pk1).m_fValue);
}
// A segment uses the outgoing tangent of its first key and the incoming tangent of its second; the
// other two tangents belong to the neighbouring segments.
void InterpBezFloat(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    const auto& k0 = As<NiBezFloatKey>(pk0);
    const auto& k1 = As<NiBezFloatKey>(pk1);
    *static_cast<float*>(pvResult) =
        NiKeyLibrary::Hermite(fU, k0.m_fValue, k0.m_fOutTan, k1.m_fValue, k1.m_fInTan);
}
// Same curve as the Bezier version, with m_fDD of the first key as the outgoing tangent and m_fDS
// of the second as the incoming one. LoadTCBFloat reads neither, so they must be computed before
// evaluation.
void InterpTCBFloat(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    const auto& k0 = As<NiTCBFloatKey>(pk0);
    const auto& k1 = As<NiTCBFloatKey>(pk1);
    *static_cast<float*>(pvResult) =
        NiKeyLibrary::Hermite(fU, k0.m_fValue, k0.m_fDD, k1.m_fValue, k1.m_fDS);
}
// The first value holds for the whole segment and the switch comes exactly at u = 1, so a time
// equal to the second key's time already gives the second value.
void InterpStepFloat(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<float*>(pvResult) =
        fU < 1.0f ? As<NiFloatKey>(pk0).m_fValue : As<NiFloatKey>(pk1).m_fValue;
}

// Also serves as a derivative slot: the null row uses it for both derivatives, the linear and step
// rows for the second one.
void InterpZeroPoint(float, NiAnimKey*, NiAnimKey*, void* pvResult) {
    *static_cast<NiPoint3*>(pvResult) = NiPoint3::ZERO;
}
void InterpLinPos(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiPoint3*>(pvResult) =
        NiKeyLibrary::LerpPosition(fU, As<NiPosKey>(pk0), As<NiPosKey>(pk1));
}
NiPoint3 Cubic(float fU, const NiPoint3& kP, const NiPoint3& kT, const NiPoint3& kA,
               const NiPoint3& kB) {
    return NiKeyLibrary::CubicPoint(fU, kP, kT, kA, kB);
}
// Works from the first key alone. The second key's influence must already be contained in m_kA and
// m_kB, which LoadBezPos does not read, so they have to be refreshed after loading or after a
// change to a neighbouring key.
void InterpBezPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiBezPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) = Cubic(fU, k0.m_kPos, k0.m_kOutTan, k0.m_kA, k0.m_kB);
}
void InterpTCBPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiTCBPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) = Cubic(fU, k0.m_kPos, k0.m_kDD, k0.m_kA, k0.m_kB);
}
void InterpStepPos(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiPoint3*>(pvResult) =
        fU < 1.0f ? As<NiPosKey>(pk0).m_kPos : As<NiPosKey>(pk1).m_kPos;
}

// The derivative is taken with respect to u, not to time. Moving from x = 0 to x = 10 over 2
// seconds gives 10, and a caller who wants speed must divide by the time gap.
void FirstLinPos(float, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiPoint3*>(pvResult) = As<NiPosKey>(pk1).m_kPos - As<NiPosKey>(pk0).m_kPos;
}
void FirstStepPos(float, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiPoint3*>(pvResult) = As<NiPosKey>(pk0).m_kPos - As<NiPosKey>(pk1).m_kPos;
}
// Derivative of P + T*u + A*u^2 + B*u^3 in nested form. For one component with T = 1, A = 2, B = 3
// and u = 0.5 this is 1 + (4 + 9 * 0.5) * 0.5 = 5.25.
void FirstBezPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiBezPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) =
        k0.m_kOutTan + (k0.m_kA * 2.0f + k0.m_kB * (3.0f * fU)) * fU;
}
// With the same numbers, A = 2, B = 3 and u = 0.5, the second derivative is 4 + 18 * 0.5 = 13.
void SecondBezPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiBezPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) = k0.m_kA * 2.0f + k0.m_kB * (6.0f * fU);
}
void FirstTCBPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiTCBPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) = k0.m_kDD + (k0.m_kA * 2.0f + k0.m_kB * (3.0f * fU)) * fU;
}
void SecondTCBPos(float fU, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    const auto& k0 = As<NiTCBPosKey>(pk0);
    *static_cast<NiPoint3*>(pvResult) = k0.m_kA * 2.0f + k0.m_kB * (6.0f * fU);
}

// SampledCurvature
//   The largest |D x S| / (D . D) over 21 samples of every segment.
template <class K>
float SampledCurvature(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys, const NiPoint3 K::*pkTan) {
    float fMax = 0.0f;
    const K* pkK = static_cast<const K*>(pkKeys);
    // Written as i + 1 < uiNumKeys so that a count of 0 does not wrap around; with fewer than two
    // keys there is no segment and the result is 0.
    for (std::uint32_t i = 0; i + 1 < uiNumKeys; ++i) {
        const K& k0 = pkK[i];
        for (int j = 0; j <= 20; ++j) {
            // u is derived from the integer j each time rather than summed up, so rounding does
            // not build up and the last sample falls on the segment's end.
            const float fU = static_cast<float>(j) * 0.05f;
            // pkTan selects the member that acts as outgoing tangent, m_kOutTan for Bezier and
            // m_kDD for TCB keys, which is all that differs between the two callers.
            const NiPoint3 kD = k0.*pkTan + (k0.m_kA * 2.0f + k0.m_kB * (3.0f * fU)) * fU;
            const NiPoint3 kS = k0.m_kA * 2.0f + k0.m_kB * (6.0f * fU);
            const float fLength = kD.Dot(kD);
            // Samples where the curve stands still are skipped, since dividing by their squared
            // length of 0 would yield an infinity or NaN.
            if (fLength > 0.0f) {
                const float fM = NiPoint3::Cross(kD, kS).Length() / fLength;
                if (fM > fMax) {
                    fMax = fM;
                }
            }
        }
    }
    return fMax;
}
float CurvatureBezPos(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    return SampledCurvature<NiBezPosKey>(pkKeys, uiNumKeys, &NiBezPosKey::m_kOutTan);
}
float CurvatureTCBPos(const NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    return SampledCurvature<NiTCBPosKey>(pkKeys, uiNumKeys, &NiTCBPosKey::m_kDD);
}

void InterpIdentity(float, NiAnimKey*, NiAnimKey*, void* pvResult) {
    *static_cast<NiQuaternion*>(pvResult) = NiQuaternion::IDENTITY;
}
void InterpLinRot(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiQuaternion*>(pvResult) =
        NiQuaternion::Slerp(fU, As<NiRotKey>(pk0).m_kQuat, As<NiRotKey>(pk1).m_kQuat);
}
// m_kIntQuat of both keys shapes the curve between the two orientations. It is not part of the
// stream, so it must be computed after loading and before the first evaluation.
void InterpBezRot(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    const auto& k0 = As<NiBezRotKey>(pk0);
    const auto& k1 = As<NiBezRotKey>(pk1);
    *static_cast<NiQuaternion*>(pvResult) =
        NiQuaternion::Squad(fU, k0.m_kQuat, k0.m_kIntQuat, k1.m_kIntQuat, k1.m_kQuat);
}
// Takes m_kA from the first key and m_kB from the second, mirroring the outgoing and incoming
// tangents of the float version.
void InterpTCBRot(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    const auto& k0 = As<NiTCBRotKey>(pk0);
    const auto& k1 = As<NiTCBRotKey>(pk1);
    *static_cast<NiQuaternion*>(pvResult) =
        NiQuaternion::Squad(fU, k0.m_kQuat, k0.m_kA, k1.m_kB, k1.m_kQuat);
}
void InterpStepRot(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiQuaternion*>(pvResult) =
        fU < 1.0f ? As<NiRotKey>(pk0).m_kQuat : As<NiRotKey>(pk1).m_kQuat;
}
// InterpEuler
//   fTime is the rotation time; each axis keeps its own cache inside the key.
void InterpEuler(float fTime, NiAnimKey* pk0, NiAnimKey*, void* pvResult) {
    // Only the first key is read, and the unnamed second one may be null, as EvaluateRotation
    // passes it. The key is modified through m_auiLastIdx, so two threads must not evaluate the
    // same Euler key at once.
    auto& kKey = As<NiEulerRotKey>(pk0);
    float afAngle[3] = {0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        // An axis without keys keeps the angle 0 and so adds no rotation.
        if (kKey.m_auiNumKeys[i] > 0) {
            afAngle[i] = NiKeyLibrary::EvaluateFloat(
                fTime, kKey.m_apkKeys[i], static_cast<NiKeyLibrary::KeyType>(kKey.m_auiKeyType[i]),
                kKey.m_auiNumKeys[i], kKey.m_auiLastIdx[i], kKey.m_aucKeySize[i]);
        }
    }
    // Angles are in radians and halved for the quaternion. The products below combine the axes so
    // that X is applied first, then Y, then Z, with the scalar part first. A quarter turn about X
    // alone gives (0.7071, 0.7071, 0, 0).
    const float fCX = std::cos(afAngle[0] * 0.5f), fSX = std::sin(afAngle[0] * 0.5f);
    const float fCY = std::cos(afAngle[1] * 0.5f), fSY = std::sin(afAngle[1] * 0.5f);
    const float fCZ = std::cos(afAngle[2] * 0.5f), fSZ = std::sin(afAngle[2] * 0.5f);
    *static_cast<NiQuaternion*>(pvResult) =
        NiQuaternion(fCX * fCY * fCZ + fSX * fSY * fSZ, fSX * fCY * fCZ - fCX * fSY * fSZ,
                     fCX * fSY * fCZ + fSX * fCY * fSZ, fCX * fCY * fSZ - fSX * fSY * fCZ);
}

// Opaque black, the same default that GetColorValue uses when there are no keys.
void InterpDefaultColor(float, NiAnimKey*, NiAnimKey*, void* pvResult) {
    *static_cast<NiColorRGBA*>(pvResult) = NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
}
void InterpLinColor(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    const NiColorRGBA& c0 = As<NiColorKey>(pk0).m_kColor;
    const NiColorRGBA& c1 = As<NiColorKey>(pk1).m_kColor;
    const float fV = 1.0f - fU;
    *static_cast<NiColorRGBA*>(pvResult) = NiColorRGBA(
        fV * c0.r + fU * c1.r, fV * c0.g + fU * c1.g, fV * c0.b + fU * c1.b, fV * c0.a + fU * c1.a);
}
void InterpStepColor(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<NiColorRGBA*>(pvResult) =
        fU < 1.0f ? As<NiColorKey>(pk0).m_kColor : As<NiColorKey>(pk1).m_kColor;
}

// The result slot is a bool here, so the null bool row also uses this for its derivatives; a
// function writing an NiPoint3 would overrun the caller's variable.
void InterpFalse(float, NiAnimKey*, NiAnimKey*, void* pvResult) {
    *static_cast<bool*>(pvResult) = false;
}
void InterpStepBool(float fU, NiAnimKey* pk0, NiAnimKey* pk1, void* pvResult) {
    *static_cast<bool*>(pvResult) =
        fU < 1.0f ? As<NiBoolKey>(pk0).m_bBool : As<NiBoolKey>(pk1).m_bBool;
}

// ---- streams --------------------------------------------------------------------------------

// LoadArray
//   Checks the remaining bytes for uiNumKeys keys of uiStored bytes, makes the array and reads
//   each key through fnRead; null (stream failed) when the input is too short.
template <class K, class TRead>
NiAnimKey* LoadArray(NiObjectStream& kStream, std::uint32_t uiNumKeys, std::uint32_t uiStored,
                     TRead fnRead) {
    // The check comes before the allocation, so a count that the input cannot back up costs no
    // memory. uiStored is the size of a key in the stream, time included, and not sizeof(K).
    if (uiNumKeys == 0 || !kStream.CanRead(uiNumKeys, uiStored)) {
        return nullptr;
    }
    NiAnimKey* pkKeys = NewArrayT<K>(uiNumKeys);
    if (!pkKeys) {
        // Running out of memory is reported as a failed read, so that the caller does not take the
        // null for an array with no keys.
        kStream.SetReadFailed();
        return nullptr;
    }
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        K& kKey = *At<K>(pkKeys, i);
        // Every key starts with its time, so fnRead must consume exactly uiStored - 4 bytes. If
        // the two disagree, the size check no longer covers what is read.
        kStream.LoadBinary(kKey.m_fTime);
        fnRead(kKey);
    }
    return pkKeys;
}

// Tension, continuity, bias: the order is part of the stream format and must stay the same in
// SaveTCB.
void LoadTCB(NiObjectStream& kStream, float& fT, float& fC, float& fB) {
    kStream.LoadBinary(fT);
    kStream.LoadBinary(fC);
    kStream.LoadBinary(fB);
}
void SaveTCB(NiObjectStream& kStream, float fT, float fC, float fB) {
    kStream.SaveBinary(fT);
    kStream.SaveBinary(fC);
    kStream.SaveBinary(fB);
}

// 8 stored bytes are a 4-byte time and a 4-byte value. The sizes in the other loaders add up the
// same way and must change together with the fields they read.
NiAnimKey* LoadFloat(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiFloatKey>(kStream, uiNumKeys, 8,
                                 [&](NiFloatKey& k) { kStream.LoadBinary(k.m_fValue); });
}
NiAnimKey* LoadBezFloat(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiBezFloatKey>(kStream, uiNumKeys, 16, [&](NiBezFloatKey& k) {
        kStream.LoadBinary(k.m_fValue);
        kStream.LoadBinary(k.m_fInTan);
        kStream.LoadBinary(k.m_fOutTan);
    });
}
// 20 bytes are the time, the value and three parameters. The derived m_fDS and m_fDD are not
// stored and keep their initial values until the row's ComputeDerivedValues slot has been run.
NiAnimKey* LoadTCBFloat(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiTCBFloatKey>(kStream, uiNumKeys, 20, [&](NiTCBFloatKey& k) {
        kStream.LoadBinary(k.m_fValue);
        LoadTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    });
}
// Relies on the caller's count rather than on the array header. A null array is fine with a count
// of 0, since the loop is never entered.
void SaveFloat(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiFloatKey& k = *At<NiFloatKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        kStream.SaveBinary(k.m_fValue);
    }
}
void SaveBezFloat(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiBezFloatKey& k = *At<NiBezFloatKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        kStream.SaveBinary(k.m_fValue);
        kStream.SaveBinary(k.m_fInTan);
        kStream.SaveBinary(k.m_fOutTan);
    }
}
void SaveTCBFloat(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiTCBFloatKey& k = *At<NiTCBFloatKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        kStream.SaveBinary(k.m_fValue);
        SaveTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    }
}

NiAnimKey* LoadPos(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiPosKey>(kStream, uiNumKeys, 16,
                               [&](NiPosKey& k) { k.m_kPos.LoadBinary(kStream); });
}
// 40 bytes are the time and three vectors of 12 bytes each: position, incoming tangent and
// outgoing tangent.
NiAnimKey* LoadBezPos(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiBezPosKey>(kStream, uiNumKeys, 40, [&](NiBezPosKey& k) {
        k.m_kPos.LoadBinary(kStream);
        k.m_kInTan.LoadBinary(kStream);
        k.m_kOutTan.LoadBinary(kStream);
    });
}
// 28 bytes: 4 for the time, 12 for the position and 12 for the three parameters.
NiAnimKey* LoadTCBPos(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiTCBPosKey>(kStream, uiNumKeys, 28, [&](NiTCBPosKey& k) {
        k.m_kPos.LoadBinary(kStream);
        LoadTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    });
}
void SavePos(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiPosKey& k = *At<NiPosKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kPos.SaveBinary(kStream);
    }
}
void SaveBezPos(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiBezPosKey& k = *At<NiBezPosKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kPos.SaveBinary(kStream);
        k.m_kInTan.SaveBinary(kStream);
        k.m_kOutTan.SaveBinary(kStream);
    }
}
void SaveTCBPos(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiTCBPosKey& k = *At<NiTCBPosKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kPos.SaveBinary(kStream);
        SaveTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    }
}

// Linear, step and Bezier rotations share this layout of time and quaternion, 4 + 16 = 20 bytes. K
// still matters, because it sets the record size in memory.
template <class K>
NiAnimKey* LoadRotT(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<K>(kStream, uiNumKeys, 20, [&](K& k) { k.m_kQuat.LoadBinary(kStream); });
}
template <class K>
void SaveRotT(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        K& k = *At<K>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kQuat.SaveBinary(kStream);
    }
}
NiAnimKey* LoadTCBRot(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiTCBRotKey>(kStream, uiNumKeys, 32, [&](NiTCBRotKey& k) {
        k.m_kQuat.LoadBinary(kStream);
        LoadTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    });
}
void SaveTCBRot(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        NiTCBRotKey& k = *At<NiTCBRotKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kQuat.SaveBinary(kStream);
        SaveTCB(kStream, k.m_fTension, k.m_fContinuity, k.m_fBias);
    }
}

void DeleteEuler(NiAnimKey* pkKeys) {
    if (!pkKeys) {
        return;
    }
    // The count comes from the array header, so callers pass only the pointer. It includes every
    // allocated key, even those a failed load never reached.
    const std::uint32_t uiCount = NiKeyLibrary::GetArrayCount(pkKeys);
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        // The axis arrays must go before the block, because the pointers to them live inside it.
        NiKeyLibrary::ClearEulerAxes(*At<NiEulerRotKey>(pkKeys, i));
    }
    FreeArray(pkKeys);
}

void CopyEuler(NiAnimKey* pkDest, const NiAnimKey* pkSource) {
    auto& kDest = As<NiEulerRotKey>(pkDest);
    const auto& kSource = As<NiEulerRotKey>(pkSource);
    // The destination may already own axis arrays, so they are released before being overwritten.
    // It must be a constructed key, and a different one from the source, whose arrays are read
    // further down.
    NiKeyLibrary::ClearEulerAxes(kDest);
    kDest.m_fTime = kSource.m_fTime;
    kDest.m_kQuat = kSource.m_kQuat;
    for (int i = 0; i < 3; ++i) {
        kDest.m_auiNumKeys[i] = kSource.m_auiNumKeys[i];
        kDest.m_auiKeyType[i] = kSource.m_auiKeyType[i];
        kDest.m_aucKeySize[i] = kSource.m_aucKeySize[i];
        // The cached index is not copied; the new array starts its own search from the first
        // segment.
        kDest.m_auiLastIdx[i] = 0;
        kDest.m_apkKeys[i] = nullptr;
        const std::uint32_t uiNum = kSource.m_auiNumKeys[i];
        if (uiNum == 0) {
            continue;
        }
        const Ops& kOps = NiKeyLibrary::GetOperations(
            NiKeyLibrary::FLOATKEY, static_cast<NiKeyLibrary::KeyType>(kSource.m_auiKeyType[i]));
        if (!kOps.NewArray || !kOps.CopyKey) {
            // Resetting the count whenever no array could be made keeps the rule that a count
            // above 0 comes with keys. The copy then lacks this axis, and no error is reported.
            kDest.m_auiNumKeys[i] = 0;
            continue;
        }
        NiAnimKey* pkNew = kOps.NewArray(uiNum);
        if (!pkNew) {
            kDest.m_auiNumKeys[i] = 0;
            continue;
        }
        for (std::uint32_t k = 0; k < uiNum; ++k) {
            // Both arrays hold the same key type, so the source's record size is the right stride
            // for both.
            kOps.CopyKey(NiKeyLibrary::GetKeyAt(pkNew, k, kSource.m_aucKeySize[i]),
                         NiKeyLibrary::GetKeyAt(kSource.m_apkKeys[i], k, kSource.m_aucKeySize[i]));
        }
        kDest.m_apkKeys[i] = static_cast<NiFloatKey*>(pkNew);
    }
}

// LoadEuler
//   Each key: below 10.1.0.104 an ignored u32, then per axis a count and, with keys, a float
//   key type and the keys. A type whose float row cannot load fails the stream. Every key
//   stores at least its three counts (and the old u32), which the input must hold.
NiAnimKey* LoadEuler(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    const bool bOld = kStream.GetFileVersion() < NiStreamVersion(10, 1, 0, 104);
    // The minimum is 3 counts of 4 bytes, 12 in all, or 16 with the extra u32. An old stream
    // claiming 2 keys must thus hold at least 32 more bytes before anything is allocated.
    if (uiNumKeys == 0 || !kStream.CanRead(uiNumKeys, bOld ? 16u : 12u)) {
        return nullptr;
    }
    NiAnimKey* pkKeys = NewArrayT<NiEulerRotKey>(uiNumKeys);
    if (!pkKeys) {
        kStream.SetReadFailed();
        return nullptr;
    }
    // The stream's failure state is tested by both loops, so the first error ends the whole load,
    // and the clean-up sits in one place at the end.
    for (std::uint32_t k = 0; k < uiNumKeys && !kStream.HasReadFailed(); ++k) {
        NiEulerRotKey& kKey = *At<NiEulerRotKey>(pkKeys, k);
        if (bOld) {
            std::uint32_t uiIgnored = 0;
            kStream.LoadBinary(uiIgnored);
        }
        for (int i = 0; i < 3 && !kStream.HasReadFailed(); ++i) {
            std::uint32_t uiNum = 0;
            kStream.LoadBinary(uiNum);
            // An empty axis stores its count and nothing else, so no type may be read for it.
            // After a failed read this also leaves the axis untouched, and the loop condition then
            // stops.
            if (uiNum == 0 || kStream.HasReadFailed()) {
                continue;
            }
            std::uint32_t uiType = 0;
            kStream.LoadBinary(uiType);
            if (kStream.HasReadFailed()) {
                break;
            }
            const auto eType = static_cast<NiKeyLibrary::KeyType>(uiType);
            const Ops& kOps = NiKeyLibrary::GetOperations(NiKeyLibrary::FLOATKEY, eType);
            // The null type is refused by value, since its row does have a LoadKeys slot, the
            // NoLoad stub. Types without a float row, such as EULERKEY, are caught by their empty
            // slot.
            if (uiType == NiKeyLibrary::NULLKEY || !kOps.LoadKeys) {
                kStream.SetReadFailed();
                break;
            }
            // The float loader checks the remaining input again, for uiNum keys of its own stored
            // size.
            NiAnimKey* pkAxis = kOps.LoadKeys(kStream, uiNum);
            if (!pkAxis) {
                kStream.SetReadFailed();
                break;
            }
            // The axis fields are set only once its keys exist, so a key abandoned halfway never
            // has a count without an array and DeleteEuler can release it.
            kKey.m_auiNumKeys[i] = uiNum;
            kKey.m_auiKeyType[i] = uiType;
            kKey.m_aucKeySize[i] = NiKeyLibrary::GetKeySize(NiKeyLibrary::FLOATKEY, eType);
            kKey.m_apkKeys[i] = static_cast<NiFloatKey*>(pkAxis);
        }
    }
    if (kStream.HasReadFailed()) {
        // Frees the axes loaded so far along with the keys, so a failed load hands nothing to the
        // caller.
        DeleteEuler(pkKeys);
        return nullptr;
    }
    return pkKeys;
}

void SaveEuler(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t k = 0; k < uiNumKeys; ++k) {
        NiEulerRotKey& kKey = *At<NiEulerRotKey>(pkKeys, k);
        for (int i = 0; i < 3; ++i) {
            kStream.SaveBinary(kKey.m_auiNumKeys[i]);
            // Mirrors LoadEuler: an empty axis is its count alone. The old layout's extra u32 is
            // never written, nor are the key's time and quaternion.
            if (kKey.m_auiNumKeys[i] == 0) {
                continue;
            }
            kStream.SaveBinary(kKey.m_auiKeyType[i]);
            const Ops& kOps = NiKeyLibrary::GetOperations(
                NiKeyLibrary::FLOATKEY, static_cast<NiKeyLibrary::KeyType>(kKey.m_auiKeyType[i]));
            if (kOps.SaveKeys) {
                kOps.SaveKeys(kStream, kKey.m_apkKeys[i], kKey.m_auiNumKeys[i]);
            }
        }
    }
}

NiAnimKey* LoadColor(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiColorKey>(kStream, uiNumKeys, 20,
                                 [&](NiColorKey& k) { k.m_kColor.LoadBinary(kStream); });
}
void SaveColor(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiColorKey& k = *At<NiColorKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        k.m_kColor.SaveBinary(kStream);
    }
}

// 5 bytes are the time and a single byte for the bool.
NiAnimKey* LoadBool(NiObjectStream& kStream, std::uint32_t uiNumKeys) {
    return LoadArray<NiBoolKey>(kStream, uiNumKeys, 5,
                                [&](NiBoolKey& k) { kStream.LoadBool(k.m_bBool); });
}
void SaveBool(NiObjectStream& kStream, NiAnimKey* pkKeys, std::uint32_t uiNumKeys) {
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const NiBoolKey& k = *At<NiBoolKey>(pkKeys, i);
        kStream.SaveBinary(k.m_fTime);
        kStream.SaveBool(k.m_bBool);
    }
}

// ---- registration ---------------------------------------------------------------------------

bool Register(bool& bDone, std::uint32_t uiContent, std::uint32_t uiType, const Ops& kOps,
              std::size_t uiSize) {
    // Each Register... method passes its own static flag, so only the first call writes the row
    // and returns true; later calls change nothing and return false.
    if (bDone) {
        return false;
    }
    bDone = true;
    const std::uint32_t uiIndex = RowIndex(uiContent, uiType);
    g_akOperations[uiIndex] = kOps;
    g_aucKeySizes[uiIndex] = static_cast<std::uint8_t>(uiSize);
    return true;
}

// Builds the slots that every loadable type needs. Derivatives, derived values and insertion are
// added by WithDerivatives and WithChanges. FreeArray and CopyT fit only keys without owned
// memory, so the Euler row replaces both afterwards.
template <class K>
Ops FullRow(NiKeyLibrary::SaveFunction SaveKeys, NiKeyLibrary::EqualFunction IsKeyEqual,
            NiKeyLibrary::InterpFunction Interpolate, NiKeyLibrary::LoadFunction LoadKeys) {
    Ops kOps;
    kOps.DeleteArray = FreeArray;
    kOps.NewArray = NewArrayT<K>;
    kOps.CopyKey = CopyT<K>;
    kOps.SaveKeys = SaveKeys;
    kOps.IsKeyEqual = IsKeyEqual;
    kOps.Interpolate = Interpolate;
    kOps.LoadKeys = LoadKeys;
    return kOps;
}

// A null row creates, copies, saves and loads nothing, yet it still compares keys and interpolates
// to a fixed default.
Ops NullRow(NiKeyLibrary::EqualFunction IsKeyEqual, NiKeyLibrary::InterpFunction Interpolate) {
    Ops kOps;
    kOps.DeleteArray = NoDelete;
    kOps.NewArray = NoNew;
    kOps.CopyKey = NoCopy;
    kOps.SaveKeys = NoSave;
    kOps.IsKeyEqual = IsKeyEqual;
    kOps.Interpolate = Interpolate;
    kOps.LoadKeys = NoLoad;
    return kOps;
}

// Takes the row by value and returns it, so that the helpers can be nested within one Register
// call.
Ops WithDerivatives(Ops kOps, NiKeyLibrary::InterpFunction pfnFirst,
                    NiKeyLibrary::InterpFunction pfnSecond,
                    NiKeyLibrary::CurvatureFunction MaxCurvature) {
    kOps.FirstDerivative = pfnFirst;
    kOps.SecondDerivative = pfnSecond;
    kOps.MaxCurvature = MaxCurvature;
    return kOps;
}

// WithChanges
//   The row with its derived-value and insertion operations (either may be null).
Ops WithChanges(Ops kOps, NiKeyLibrary::FillDerivedValsFunction ComputeDerivedValues,
                NiKeyLibrary::InsertFunction InsertKey) {
    kOps.ComputeDerivedValues = ComputeDerivedValues;
    kOps.InsertKey = InsertKey;
    return kOps;
}

// The rows are filled before main, ahead of any key array.
struct KeyRowRegistrar {
    // Pairs that are not listed, such as colour with Bezier or float with Euler, keep an empty
    // row. EvaluateT answers those with the zero value, and LoadEuler refuses them as axis types.
    KeyRowRegistrar() {
        NiKeyLibrary::RegisterFloatNull();
        NiKeyLibrary::RegisterFloatLinear();
        NiKeyLibrary::RegisterFloatBezier();
        NiKeyLibrary::RegisterFloatTCB();
        NiKeyLibrary::RegisterFloatStep();
        NiKeyLibrary::RegisterPositionNull();
        NiKeyLibrary::RegisterPositionLinear();
        NiKeyLibrary::RegisterPositionBezier();
        NiKeyLibrary::RegisterPositionTCB();
        NiKeyLibrary::RegisterPositionStep();
        NiKeyLibrary::RegisterRotationNull();
        NiKeyLibrary::RegisterRotationLinear();
        NiKeyLibrary::RegisterRotationBezier();
        NiKeyLibrary::RegisterRotationTCB();
        NiKeyLibrary::RegisterRotationEuler();
        NiKeyLibrary::RegisterRotationStep();
        NiKeyLibrary::RegisterColorNull();
        NiKeyLibrary::RegisterColorLinear();
        NiKeyLibrary::RegisterColorStep();
        NiKeyLibrary::RegisterBoolNull();
        NiKeyLibrary::RegisterBoolStep();
    }
};
// Must stay below g_akOperations and g_aucKeySizes: within one source file, initialisers run from
// top to bottom, and the constructor writes to both arrays.
const KeyRowRegistrar g_kKeyRowRegistrar;

// KeyTime
//   The time of the key uiOffset bytes into the array.
inline float KeyTime(const unsigned char* pucKeys, std::size_t uiOffset) {
    // Reading the time through the base type at a byte offset needs the NiAnimKey part to sit at
    // the very start of each record.
    return reinterpret_cast<const NiAnimKey*>(pucKeys + uiOffset)->m_fTime;
}

// Segment
//   The segment FindSegment settled on: its first key's index and u inside it.
struct Segment {
    std::uint32_t uiIndex;
    float fU;
};

// FindSegment
//   Resumes at the cached index c (0 when t is below K[c] or c is not a segment), advances four
//   keys per step while t is past the fourth, then one at a time, never beyond the last key;
//   returns the segment and u, where a zero time gap counts as the segment's end.
inline Segment FindSegment(float fTime, const NiAnimKey* pkKeys, std::uint32_t uiNumKeys,
                           std::uint32_t uiLastIdx, std::uint8_t ucKeySize) {
    const auto* pucKeys = reinterpret_cast<const unsigned char*>(pkKeys);
    const std::size_t uiStride = ucKeySize;
    std::uint32_t uiLast = uiLastIdx;
    // Needs at least two keys, which EvaluateT ensures; with 0 the subtraction would wrap. The
    // highest usable segment index is uiNumKeys - 2, so a cache left over from a longer array
    // falls back to 0 here.
    if (uiLast >= uiNumKeys - 1 || fTime < KeyTime(pucKeys, uiLast * uiStride)) {
        uiLast = 0;
    }
    const std::uint32_t uiEnd = uiNumKeys - 1;
    // i is the index of the segment's second key, so the segment runs from i - 1 to i.
    std::uint32_t i = uiLast + 1;
    // Times must ascend for this to work. With keys at 0, 1, ... 7 and time 5.5, i starts at 1;
    // 5.5 is past key 4, so i becomes 5. The single steps then move on to 6, giving segment 5 and
    // u = 0.5.
    while (i + 3 < uiEnd && fTime > KeyTime(pucKeys, (i + 3) * uiStride)) {
        i += 4;
    }
    std::size_t uiOffset = i * uiStride;
    float fT1 = KeyTime(pucKeys, uiOffset);
    while (i < uiEnd && fTime > fT1) {
        ++i;
        uiOffset += uiStride;
        fT1 = KeyTime(pucKeys, uiOffset);
    }
    const float fT0 = KeyTime(pucKeys, uiOffset - uiStride);
    const float fGap = fT1 - fT0;
    // Keys with equal times would cause a division by zero. With keys at 0, 0 and 1 and time 0,
    // the first segment has no length, so u is 1 and the second key's value is taken.
    if (fGap > 0.0f) {
        return {i - 1, (fTime - fT0) / fGap};
    }
    return {i - 1, fTime < fT0 ? 0.0f : 1.0f};
}

// EvaluateT
//   The cached evaluation shared by the five contents; V is the content's value type and
//   fnValue reads a key's value. The cache is read once and written once, and every path ends
//   in the one result that the row's Interpolate writes, so the value is never copied between
//   stack slots on its way out.
template <class V, class TValue>
inline V EvaluateT(NiKeyLibrary::KeyContent eContent, float fTime, NiAnimKey* pkKeys,
                   NiKeyLibrary::KeyType eType, std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                   std::uint8_t ucKeySize, TValue fnValue) {
    // This value is returned as it is when there are no keys or the row cannot interpolate. The
    // clamped getters differ: without keys they return the default passed to them.
    V kResult{};
    const Ops& kOps = NiKeyLibrary::GetOperations(eContent, eType);
    if (!pkKeys || uiNumKeys == 0 || !kOps.Interpolate) {
        // the content's zero value
    } else if (NiAnimKey* pkCached =
                   NiKeyLibrary::GetCachedSegment(fTime, pkKeys, uiNumKeys, uiLastIdx, ucKeySize)) {
        // A cached segment is never the last key on its own, so the key after it has to exist and
        // serves as the segment's end.
        NiAnimKey* pkNext = NiKeyLibrary::GetKeyAt(pkCached, 1, ucKeySize);
        kOps.Interpolate(NiKeyLibrary::SegmentFraction(fTime, *pkCached, *pkNext), pkCached, pkNext,
                         &kResult);
    } else if (uiNumKeys == 1) {
        // One key forms no segment, so its value holds at every time and Interpolate is not
        // called.
        kResult = fnValue(pkKeys);
    } else if (NiAnimKey* pkLastKey = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize);
               fTime > pkLastKey->m_fTime) {
        // Past the end, the cache is parked on the final segment: with 5 keys that is 3, running
        // from key 3 to key 4. A following time just inside the range then finds its segment at
        // once.
        uiLastIdx = uiNumKeys - 2;
        kResult = fnValue(pkLastKey);
    } else {
        const Segment kSegment = FindSegment(fTime, pkKeys, uiNumKeys, uiLastIdx, ucKeySize);
        // Storing the index is what makes steady playback cheap, since the next time usually falls
        // in the same segment or shortly after it. Each key array therefore needs an index of its
        // own.
        uiLastIdx = kSegment.uiIndex;
        NiAnimKey* pkKey0 = NiKeyLibrary::GetKeyAt(pkKeys, kSegment.uiIndex, ucKeySize);
        kOps.Interpolate(kSegment.fU, pkKey0, NiKeyLibrary::GetKeyAt(pkKey0, 1, ucKeySize),
                         &kResult);
    }
    return kResult;
}

// ClampedT
//   The clamped evaluation: kDefault for no keys, the end values outside the key range.
template <class V, class TValue>
V ClampedT(NiKeyLibrary::KeyContent eContent, float fTime, NiAnimKey* pkKeys,
           NiKeyLibrary::KeyType eType, std::uint32_t uiNumKeys, std::uint8_t ucKeySize,
           const V& kDefault, TValue fnValue) {
    if (!pkKeys || uiNumKeys == 0) {
        return kDefault;
    }
    // Handled here because FindSegment turns a time before the first key into a negative u: with
    // keys at 1 and 2, time 0.5 would give -0.5 and extrapolate.
    if (fTime < pkKeys->m_fTime) {
        return fnValue(pkKeys);
    }
    NiAnimKey* pkLastKey = NiKeyLibrary::GetKeyAt(pkKeys, uiNumKeys - 1, ucKeySize);
    if (fTime > pkLastKey->m_fTime) {
        return fnValue(pkLastKey);
    }
    // A throwaway index, so each call searches from the first segment and leaves no state behind.
    // That suits single lookups; repeated playback is better served by the Evaluate... methods.
    std::uint32_t uiLastIdx = 0;
    return EvaluateT<V>(eContent, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize, fnValue);
}

// Reads through the base key type, so one function serves linear, step, Bezier and TCB keys alike.
// The same holds for the position and rotation readers.
float FloatValue(NiAnimKey* pkKey) {
    return As<NiFloatKey>(pkKey).m_fValue;
}
NiPoint3 PosValue(NiAnimKey* pkKey) {
    return As<NiPosKey>(pkKey).m_kPos;
}
NiQuaternion RotValue(NiAnimKey* pkKey) {
    return As<NiRotKey>(pkKey).m_kQuat;
}
NiColorRGBA ColorValue(NiAnimKey* pkKey) {
    return As<NiColorKey>(pkKey).m_kColor;
}
bool BoolValue(NiAnimKey* pkKey) {
    return As<NiBoolKey>(pkKey).m_bBool;
}

} // namespace

// The reference points into a static table and stays valid for the whole run. An invalid pair
// yields the empty row, so callers test the slot they need rather than the result.
const NiKeyLibrary::Operations& NiKeyLibrary::GetOperations(KeyContent eContent, KeyType eType) {
    if (!IsValidRow(eContent, eType)) {
        return g_kNoOperations;
    }
    return g_akOperations[RowIndex(eContent, eType)];
}

// This is the stride to pass on as ucKeySize. It is 0 for an invalid or unregistered pair, and
// walking an array with 0 would read the first key over and over.
std::uint8_t NiKeyLibrary::GetKeySize(KeyContent eContent, KeyType eType) {
    return IsValidRow(eContent, eType) ? g_aucKeySizes[RowIndex(eContent, eType)] : 0;
}

bool NiKeyLibrary::RegisterFloatNull() {
    static bool s_bDone = false;
    return Register(s_bDone, FLOATKEY, NULLKEY,
                    WithChanges(NullRow(EqualFloat, InterpNothing), Row::ComputeNothing, nullptr),
                    sizeof(NiFloatKey));
}
bool NiKeyLibrary::RegisterFloatLinear() {
    static bool s_bDone = false;
    return Register(
        s_bDone, FLOATKEY, LINKEY,
        WithChanges(FullRow<NiFloatKey>(SaveFloat, EqualFloat, InterpLinFloat, LoadFloat),
                    Row::ComputeNothing, Row::InsertFloatLinear),
        sizeof(NiFloatKey));
}
bool NiKeyLibrary::RegisterFloatBezier() {
    static bool s_bDone = false;
    return Register(s_bDone, FLOATKEY, BEZKEY,
                    WithChanges(FullRow<NiBezFloatKey>(SaveBezFloat, EqualBezFloat, InterpBezFloat,
                                                       LoadBezFloat),
                                Row::ComputeNothing, Row::InsertFloatBezier),
                    sizeof(NiBezFloatKey));
}
// The derived-value slot matters for this type: interpolation uses tangents that are not stored
// but computed from the key and its neighbours.
bool NiKeyLibrary::RegisterFloatTCB() {
    static bool s_bDone = false;
    return Register(s_bDone, FLOATKEY, TCBKEY,
                    WithChanges(FullRow<NiTCBFloatKey>(SaveTCBFloat, EqualTCBFloat, InterpTCBFloat,
                                                       LoadTCBFloat),
                                Row::ComputeFloatTCB, Row::InsertFloatTCB),
                    sizeof(NiTCBFloatKey));
}
bool NiKeyLibrary::RegisterFloatStep() {
    static bool s_bDone = false;
    return Register(
        s_bDone, FLOATKEY, STEPKEY,
        WithChanges(FullRow<NiFloatKey>(SaveFloat, EqualFloat, InterpStepFloat, LoadFloat),
                    Row::ComputeNothing, Row::InsertFloatStep),
        sizeof(NiFloatKey));
}
bool NiKeyLibrary::RegisterPositionNull() {
    static bool s_bDone = false;
    return Register(s_bDone, POSKEY, NULLKEY,
                    WithChanges(WithDerivatives(NullRow(EqualPos, InterpZeroPoint), InterpZeroPoint,
                                                InterpZeroPoint, ZeroCurvature),
                                Row::ComputeNothing, nullptr),
                    sizeof(NiPosKey));
}
// A straight segment has a constant first derivative, so the second derivative and the curvature
// are fixed at zero.
bool NiKeyLibrary::RegisterPositionLinear() {
    static bool s_bDone = false;
    return Register(
        s_bDone, POSKEY, LINKEY,
        WithChanges(WithDerivatives(FullRow<NiPosKey>(SavePos, EqualPos, InterpLinPos, LoadPos),
                                    FirstLinPos, InterpZeroPoint, ZeroCurvature),
                    Row::ComputeNothing, Row::InsertPositionLinear),
        sizeof(NiPosKey));
}
bool NiKeyLibrary::RegisterPositionBezier() {
    static bool s_bDone = false;
    return Register(s_bDone, POSKEY, BEZKEY,
                    WithChanges(WithDerivatives(FullRow<NiBezPosKey>(SaveBezPos, EqualBezPos,
                                                                     InterpBezPos, LoadBezPos),
                                                FirstBezPos, SecondBezPos, CurvatureBezPos),
                                Row::ComputePositionBezier, Row::InsertPositionBezier),
                    sizeof(NiBezPosKey));
}
bool NiKeyLibrary::RegisterPositionTCB() {
    static bool s_bDone = false;
    return Register(s_bDone, POSKEY, TCBKEY,
                    WithChanges(WithDerivatives(FullRow<NiTCBPosKey>(SaveTCBPos, EqualTCBPos,
                                                                     InterpTCBPos, LoadTCBPos),
                                                FirstTCBPos, SecondTCBPos, CurvatureTCBPos),
                                Row::ComputePositionTCB, Row::InsertPositionTCB),
                    sizeof(NiTCBPosKey));
}
bool NiKeyLibrary::RegisterPositionStep() {
    static bool s_bDone = false;
    return Register(
        s_bDone, POSKEY, STEPKEY,
        WithChanges(WithDerivatives(FullRow<NiPosKey>(SavePos, EqualPos, InterpStepPos, LoadPos),
                                    FirstStepPos, InterpZeroPoint, ZeroCurvature),
                    Row::ComputeNothing, Row::InsertPositionStep),
        sizeof(NiPosKey));
}
bool NiKeyLibrary::RegisterRotationNull() {
    static bool s_bDone = false;
    return Register(s_bDone, ROTKEY, NULLKEY,
                    WithChanges(NullRow(EqualRot, InterpIdentity), Row::AlignRotations, nullptr),
                    sizeof(NiRotKey));
}
bool NiKeyLibrary::RegisterRotationLinear() {
    static bool s_bDone = false;
    return Register(s_bDone, ROTKEY, LINKEY,
                    WithChanges(FullRow<NiRotKey>(SaveRotT<NiRotKey>, EqualRot, InterpLinRot,
                                                  LoadRotT<NiRotKey>),
                                Row::AlignRotations, Row::InsertRotationLinear),
                    sizeof(NiRotKey));
}
bool NiKeyLibrary::RegisterRotationBezier() {
    static bool s_bDone = false;
    return Register(s_bDone, ROTKEY, BEZKEY,
                    WithChanges(FullRow<NiBezRotKey>(SaveRotT<NiBezRotKey>, EqualBezRot,
                                                     InterpBezRot, LoadRotT<NiBezRotKey>),
                                Row::ComputeRotationBezier, Row::InsertRotationBezier),
                    sizeof(NiBezRotKey));
}
bool NiKeyLibrary::RegisterRotationTCB() {
    static bool s_bDone = false;
    return Register(
        s_bDone, ROTKEY, TCBKEY,
        WithChanges(FullRow<NiTCBRotKey>(SaveTCBRot, EqualTCBRot, InterpTCBRot, LoadTCBRot),
                    Row::ComputeRotationTCB, Row::InsertRotationTCB),
        sizeof(NiTCBRotKey));
}
bool NiKeyLibrary::RegisterRotationEuler() {
    static bool s_bDone = false;
    Ops kOps = WithChanges(FullRow<NiEulerRotKey>(SaveEuler, EqualEuler, InterpEuler, LoadEuler),
                           Row::ComputeEuler, Row::InsertRotationEuler);
    // FullRow's FreeArray would leak the three axis arrays of each key, and its CopyT would leave
    // two keys owning the same ones, so both are replaced before the row is registered.
    kOps.DeleteArray = DeleteEuler;
    kOps.CopyKey = CopyEuler;
    return Register(s_bDone, ROTKEY, EULERKEY, kOps, sizeof(NiEulerRotKey));
}
bool NiKeyLibrary::RegisterRotationStep() {
    static bool s_bDone = false;
    return Register(s_bDone, ROTKEY, STEPKEY,
                    WithChanges(FullRow<NiRotKey>(SaveRotT<NiRotKey>, EqualRot, InterpStepRot,
                                                  LoadRotT<NiRotKey>),
                                Row::AlignRotations, Row::InsertRotationStep),
                    sizeof(NiRotKey));
}
// The colour rows leave ComputeDerivedValues null, whereas most other rows hold a do-nothing
// function, so code using that slot must test it first.
bool NiKeyLibrary::RegisterColorNull() {
    static bool s_bDone = false;
    return Register(s_bDone, COLORKEY, NULLKEY,
                    WithChanges(NullRow(EqualColor, InterpDefaultColor), nullptr, nullptr),
                    sizeof(NiColorKey));
}
bool NiKeyLibrary::RegisterColorLinear() {
    static bool s_bDone = false;
    return Register(
        s_bDone, COLORKEY, LINKEY,
        WithChanges(FullRow<NiColorKey>(SaveColor, EqualColor, InterpLinColor, LoadColor), nullptr,
                    Row::InsertColorLinear),
        sizeof(NiColorKey));
}
bool NiKeyLibrary::RegisterColorStep() {
    static bool s_bDone = false;
    return Register(
        s_bDone, COLORKEY, STEPKEY,
        WithChanges(FullRow<NiColorKey>(SaveColor, EqualColor, InterpStepColor, LoadColor), nullptr,
                    Row::InsertColorStep),
        sizeof(NiColorKey));
}
// Interpolation and both derivatives write a bool here, so the caller's result variable must be a
// bool for all three.
bool NiKeyLibrary::RegisterBoolNull() {
    static bool s_bDone = false;
    return Register(s_bDone, BOOLKEY, NULLKEY,
                    WithChanges(WithDerivatives(NullRow(EqualBool, InterpFalse), InterpFalse,
                                                InterpFalse, ZeroCurvature),
                                Row::ComputeNothing, nullptr),
                    sizeof(NiBoolKey));
}
bool NiKeyLibrary::RegisterBoolStep() {
    static bool s_bDone = false;
    return Register(s_bDone, BOOLKEY, STEPKEY,
                    WithChanges(FullRow<NiBoolKey>(SaveBool, EqualBool, InterpStepBool, LoadBool),
                                Row::ComputeNothing, Row::InsertBoolStep),
                    sizeof(NiBoolKey));
}

// Checks that the linear and TCB rows of float, position and rotation, six in all, have an
// Interpolate function. A false result means registration has not run for at least one of them.
bool NiKeyLibrary::IsInlineEvaluationReady() {
    for (const KeyContent eContent : {FLOATKEY, POSKEY, ROTKEY}) {
        for (const KeyType eType : {LINKEY, TCBKEY}) {
            if (!GetOperations(eContent, eType).Interpolate) {
                return false;
            }
        }
    }
    return true;
}

// Valid only for the start of an array made by a row's NewArray or LoadKeys. A pointer to a later
// key, or to keys allocated elsewhere, would make it read unrelated bytes as the count.
std::uint32_t NiKeyLibrary::GetArrayCount(const NiAnimKey* pkKeys) {
    if (!pkKeys) {
        return 0;
    }
    std::uint32_t uiCount = 0;
    std::memcpy(&uiCount, reinterpret_cast<const unsigned char*>(pkKeys) - ARRAY_HEADER,
                sizeof(uiCount));
    return uiCount;
}

float NiKeyLibrary::EvaluateFloat(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                  std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                  std::uint8_t ucKeySize) {
    return EvaluateT<float>(FLOATKEY, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize,
                            FloatValue);
}

NiPoint3 NiKeyLibrary::EvaluatePosition(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                        std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                        std::uint8_t ucKeySize) {
    return EvaluateT<NiPoint3>(POSKEY, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize,
                               PosValue);
}

NiQuaternion NiKeyLibrary::EvaluateRotation(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                            std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                            std::uint8_t ucKeySize) {
    // Euler keys bypass EvaluateT because InterpEuler expects the time itself, not a fraction u.
    // Only the first key is used, and uiLastIdx stays untouched, as each axis keeps its index in
    // the key.
    if (eType == EULERKEY) {
        NiQuaternion kResult = NiQuaternion::IDENTITY;
        if (pkKeys && uiNumKeys > 0) {
            InterpEuler(fTime, pkKeys, nullptr, &kResult);
        }
        return kResult;
    }
    return EvaluateT<NiQuaternion>(ROTKEY, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize,
                                   RotValue);
}

NiColorRGBA NiKeyLibrary::EvaluateColor(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                        std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                        std::uint8_t ucKeySize) {
    return EvaluateT<NiColorRGBA>(COLORKEY, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize,
                                  ColorValue);
}

bool NiKeyLibrary::EvaluateBool(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                std::uint32_t uiNumKeys, std::uint32_t& uiLastIdx,
                                std::uint8_t ucKeySize) {
    return EvaluateT<bool>(BOOLKEY, fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize,
                           BoolValue);
}

float NiKeyLibrary::GetFloatValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                  std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    return ClampedT<float>(FLOATKEY, fTime, pkKeys, eType, uiNumKeys, ucKeySize, 0.0f, FloatValue);
}

NiPoint3 NiKeyLibrary::GetPositionValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                        std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    return ClampedT<NiPoint3>(POSKEY, fTime, pkKeys, eType, uiNumKeys, ucKeySize, NiPoint3::ZERO,
                              PosValue);
}

NiQuaternion NiKeyLibrary::GetRotationValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                            std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    if (eType == EULERKEY) {
        // Euler keys have no time range of their own; their axes clamp through the cache.
        std::uint32_t uiLastIdx = 0;
        return EvaluateRotation(fTime, pkKeys, eType, uiNumKeys, uiLastIdx, ucKeySize);
    }
    return ClampedT<NiQuaternion>(ROTKEY, fTime, pkKeys, eType, uiNumKeys, ucKeySize,
                                  NiQuaternion::IDENTITY, RotValue);
}

NiColorRGBA NiKeyLibrary::GetColorValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                        std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    return ClampedT<NiColorRGBA>(COLORKEY, fTime, pkKeys, eType, uiNumKeys, ucKeySize,
                                 NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), ColorValue);
}

bool NiKeyLibrary::GetBoolValue(float fTime, NiAnimKey* pkKeys, KeyType eType,
                                std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    return ClampedT<bool>(BOOLKEY, fTime, pkKeys, eType, uiNumKeys, ucKeySize, false, BoolValue);
}

// A cubic that starts at fValue0 with slope fOutTan0 and ends at fValue1 with slope fInTan1, the
// slopes being per unit of u. From 0 to 10 with flat tangents, u = 0.25 gives (30 - 20 * 0.25) *
// 0.0625 = 1.5625.
float NiKeyLibrary::Hermite(float fU, float fValue0, float fOutTan0, float fValue1, float fInTan1) {
    const float fD = fValue1 - fValue0;
    return ((3.0f * fD - (2.0f * fOutTan0 + fInTan1)) + (fOutTan0 + fInTan1 - 2.0f * fD) * fU) *
               fU * fU +
           fOutTan0 * fU + fValue0;
}

void NiKeyLibrary::CoordinateFrame(float fU, NiAnimKey* pkKey0, NiAnimKey* pkKey1, KeyType eType,
                                   NiPoint3& kTangent, NiPoint3& kNormal, NiPoint3& kBinormal,
                                   float& fCurvature) {
    const Ops& kOps = GetOperations(POSKEY, eType);
    NiPoint3 kD;
    NiPoint3 kS;
    if (kOps.FirstDerivative) {
        kOps.FirstDerivative(fU, pkKey0, pkKey1, &kD);
    }
    if (kOps.SecondDerivative) {
        kOps.SecondDerivative(fU, pkKey0, pkKey1, &kS);
    }
    const float fLength = kD.Dot(kD);
    kTangent = fLength > 0.0f ? kD * (1.0f / std::sqrt(fLength)) : NiPoint3::ZERO;
    fCurvature = fLength > 0.0f ? NiPoint3::Cross(kD, kS).Length() / fLength : 0.0f;
    // Without a usable bend the second derivative gives no direction for the normal, so one
    // perpendicular to the tangent is made up instead.
    if (std::fabs(fCurvature) <= 1e-6f) {
        fCurvature = 0.0f;
        // (y, -x, 0) is perpendicular to the tangent but vanishes when the tangent runs along z,
        // hence the second choice. Tangent (1, 0, 0) gives normal (0, -1, 0), and so does tangent
        // (0, 0, 1).
        if (std::fabs(kTangent.x) > 1e-6f || std::fabs(kTangent.y) > 1e-6f) {
            kNormal = NiPoint3(kTangent.y, -kTangent.x, 0.0f);
        } else {
            kNormal = NiPoint3(0.0f, -kTangent.z, kTangent.y);
        }
    } else {
        // Removes from kS its part along kD, scaled by |D|^2 to avoid a division. With D = (2, 0,
        // 0) and S = (3, 4, 0) this is (12, 16, 0) - (12, 0, 0) = (0, 16, 0), which normalises to
        // (0, 1, 0).
        kNormal = kS * fLength - kD * kD.Dot(kS);
    }
    kNormal.Normalize();
    kBinormal = NiPoint3::Cross(kTangent, kNormal);
}

void NiKeyLibrary::SetEulerAxes(NiEulerRotKey& kKey, NiFloatKey* pkX, std::uint32_t uiNumX,
                                KeyType eTypeX, NiFloatKey* pkY, std::uint32_t uiNumY,
                                KeyType eTypeY, NiFloatKey* pkZ, std::uint32_t uiNumZ,
                                KeyType eTypeZ) {
    // The key takes ownership of the arrays passed in, so they must come from a float row's
    // NewArray or LoadKeys and have no other owner. They must not be the arrays the key holds
    // already, because those are freed here.
    ClearEulerAxes(kKey);
    NiFloatKey* apkKeys[3] = {pkX, pkY, pkZ};
    const std::uint32_t auiNum[3] = {uiNumX, uiNumY, uiNumZ};
    const KeyType aeType[3] = {eTypeX, eTypeY, eTypeZ};
    for (int i = 0; i < 3; ++i) {
        kKey.m_apkKeys[i] = apkKeys[i];
        kKey.m_auiNumKeys[i] = auiNum[i];
        // The type has to match the array's real records: it later selects the stride, the
        // interpolation and the function that frees the array.
        kKey.m_auiKeyType[i] = aeType[i];
        kKey.m_aucKeySize[i] = auiNum[i] > 0 ? GetKeySize(FLOATKEY, aeType[i]) : 0;
        kKey.m_auiLastIdx[i] = 0;
    }
}

void NiKeyLibrary::ClearEulerAxes(NiEulerRotKey& kKey) {
    for (int i = 0; i < 3; ++i) {
        // The row is looked up before the type is reset below, since the type decides how the
        // array is freed.
        const Ops& kOps = GetOperations(FLOATKEY, static_cast<KeyType>(kKey.m_auiKeyType[i]));
        if (kKey.m_apkKeys[i]) {
            if (kOps.DeleteArray) {
                kOps.DeleteArray(kKey.m_apkKeys[i]);
            } else {
                // Keys whose type has no registered row are still released, as plain storage.
                FreeArray(kKey.m_apkKeys[i]);
            }
        }
        // Resetting every field makes a second call harmless and leaves three empty axes, which
        // evaluate to no rotation.
        kKey.m_apkKeys[i] = nullptr;
        kKey.m_auiNumKeys[i] = 0;
        kKey.m_auiKeyType[i] = 0;
        kKey.m_aucKeySize[i] = 0;
        kKey.m_auiLastIdx[i] = 0;
    }
}

// Only three types have a name; step, Euler and null keys also come back as "Unknown". The strings
// are literals, so the caller must not free them.
const char* NiKeyLibrary::KeyTypeName(std::uint32_t uiType) {
    switch (uiType) {
    case LINKEY:
        return "LINKEY";
    case BEZKEY:
        return "BEZKEY";
    case TCBKEY:
        return "TCBKEY";
    default:
        return "Unknown";
    }
}
