#include <algorithm>

#include "engine/animation/NiKeyRowOperations.h"

namespace {

// Scalar
//   A float with the vector operations the tangent formula uses, so float and position TCB keys
//   share one form.
struct Scalar {
    float v = 0.0f;
    Scalar operator-(const Scalar& k) const { return {v - k.v}; }
    Scalar operator+(const Scalar& k) const { return {v + k.v}; }
    Scalar operator*(float f) const { return {v * f}; }
};

// TCBTangents
//   Incoming and outgoing tangents of a key from its neighbours. A dp + dn that is not positive
//   (keys of equal times, or out of order) counts as an even split: both time factors are 1, so
//   the tangents stay finite.
template <class V>
void TCBTangents(const V& kP, const V& kPp, const V& kPn, float fDp, float fDn, float fT, float fC,
                 float fB, V& kIn, V& kOut) {
    const V kD1 = kP - kPp;
    const V kD2 = kPn - kP;
    const float fSum = fDp + fDn;
    const float fInScale = fSum > 0.0f ? 2.0f * fDp / fSum : 1.0f;
    const float fOutScale = fSum > 0.0f ? 2.0f * fDn / fSum : 1.0f;
    const float fOneT = 1.0f - fT;
    kIn = (kD1 * (fOneT * (1.0f - fC) * (1.0f + fB) * 0.5f) +
           kD2 * (fOneT * (1.0f + fC) * (1.0f - fB) * 0.5f)) *
          fInScale;
    kOut = (kD1 * (fOneT * (1.0f + fC) * (1.0f + fB) * 0.5f) +
            kD2 * (fOneT * (1.0f - fC) * (1.0f - fB) * 0.5f)) *
           fOutScale;
}

// ComputeTCB
//   Tangents of every key of a TCB array of K with two or more keys; fnValue reads a key's value
//   as V and fnStore writes the incoming and outgoing tangents back. The end keys mirror their
//   one neighbour and use unit time gaps.
template <class K, class V, class TValue, class TStore>
void ComputeTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, TValue fnValue, TStore fnStore) {
    if (uiNumKeys < 2) {
        return;
    }
    K* pkK = static_cast<K*>(pkKeys);
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        K& kKey = pkK[i];
        const V kP = fnValue(kKey);
        V kPp;
        V kPn;
        float fDp = 1.0f;
        float fDn = 1.0f;
        if (i == 0) {
            kPn = fnValue(pkK[1]);
            kPp = kP * 2.0f - kPn;
        } else if (i == uiNumKeys - 1) {
            kPp = fnValue(pkK[i - 1]);
            kPn = kP * 2.0f - kPp;
        } else {
            kPp = fnValue(pkK[i - 1]);
            kPn = fnValue(pkK[i + 1]);
            fDp = kKey.m_fTime - pkK[i - 1].m_fTime;
            fDn = pkK[i + 1].m_fTime - kKey.m_fTime;
        }
        V kIn;
        V kOut;
        TCBTangents(kP, kPp, kPn, fDp, fDn, kKey.m_fTension, kKey.m_fContinuity, kKey.m_fBias, kIn,
                    kOut);
        fnStore(kKey, kIn, kOut);
    }
}

// Coefficients
//   A and B of every segment i from the tangents around it: A = 3D - 2 out(i) - in(i+1),
//   B = out(i) + in(i+1) - 2D with D = P(i+1) - P(i). The last key's are not written.
template <class K>
void Coefficients(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, NiPoint3 K::*pkIn,
                  NiPoint3 K::*pkOut) {
    K* pkK = static_cast<K*>(pkKeys);
    for (std::uint32_t i = 0; i + 1 < uiNumKeys; ++i) {
        const NiPoint3 kD = pkK[i + 1].m_kPos - pkK[i].m_kPos;
        const NiPoint3& kOut = pkK[i].*pkOut;
        const NiPoint3& kIn = pkK[i + 1].*pkIn;
        pkK[i].m_kA = kD * 3.0f - kOut * 2.0f - kIn;
        pkK[i].m_kB = kOut + kIn - kD * 2.0f;
    }
}

NiQuaternion& QuatAt(NiAnimKey* pkKeys, std::uint32_t uiIndex, std::uint8_t ucKeySize) {
    return static_cast<NiRotKey*>(NiKeyLibrary::GetKeyAt(pkKeys, uiIndex, ucKeySize))->m_kQuat;
}

} // namespace

namespace NiKeyRowOperations {

// ComputeNothing
//   The derived-value operation of rows that carry no derived fields.
void ComputeNothing(NiAnimKey*, std::uint32_t, std::uint8_t) {}

// ComputeFloatTCB
//   Incoming and outgoing tangents of float TCB keys; nothing for fewer than two keys.
void ComputeFloatTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t) {
    ComputeTCB<NiTCBFloatKey, Scalar>(
        pkKeys, uiNumKeys, [](const NiTCBFloatKey& kKey) { return Scalar{kKey.m_fValue}; },
        [](NiTCBFloatKey& kKey, const Scalar& kIn, const Scalar& kOut) {
            kKey.m_fDS = kIn.v;
            kKey.m_fDD = kOut.v;
        });
}

// ComputePositionBezier
//   Coefficients A and B of every segment from the stored tangents.
void ComputePositionBezier(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t) {
    Coefficients<NiBezPosKey>(pkKeys, uiNumKeys, &NiBezPosKey::m_kInTan, &NiBezPosKey::m_kOutTan);
}

// ComputePositionTCB
//   Tangents of every key (two or more keys), then the segments' coefficients from them.
void ComputePositionTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t) {
    ComputeTCB<NiTCBPosKey, NiPoint3>(
        pkKeys, uiNumKeys, [](const NiTCBPosKey& kKey) { return kKey.m_kPos; },
        [](NiTCBPosKey& kKey, const NiPoint3& kIn, const NiPoint3& kOut) {
            kKey.m_kDS = kIn;
            kKey.m_kDD = kOut;
        });
    Coefficients<NiTCBPosKey>(pkKeys, uiNumKeys, &NiTCBPosKey::m_kDS, &NiTCBPosKey::m_kDD);
}

// AlignRotations
//   Negates every quaternion whose dot with its already aligned predecessor is below 0, so that
//   interpolation takes the short way; then clamps every w to [-1, 1].
void AlignRotations(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    for (std::uint32_t i = 0; i + 1 < uiNumKeys; ++i) {
        const NiQuaternion& kQ0 = QuatAt(pkKeys, i, ucKeySize);
        NiQuaternion& kQ1 = QuatAt(pkKeys, i + 1, ucKeySize);
        if (NiQuaternion::Dot(kQ0, kQ1) < 0.0f) {
            kQ1 = -kQ1;
        }
    }
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        NiQuaternion& kQ = QuatAt(pkKeys, i, ucKeySize);
        kQ.w = std::clamp(kQ.w, -1.0f, 1.0f);
    }
}

// ComputeRotationBezier
//   Aligns, then the squad intermediate of every key from its neighbours (the key itself at
//   either end); nothing for fewer than two keys.
void ComputeRotationBezier(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    if (uiNumKeys < 2) {
        return;
    }
    AlignRotations(pkKeys, uiNumKeys, ucKeySize);
    NiBezRotKey* pkK = static_cast<NiBezRotKey*>(pkKeys);
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        const std::uint32_t uiPrev = i == 0 ? 0 : i - 1;
        const std::uint32_t uiNext = i + 1 == uiNumKeys ? i : i + 1;
        pkK[i].m_kIntQuat =
            NiQuaternion::Intermediate(pkK[uiPrev].m_kQuat, pkK[i].m_kQuat, pkK[uiNext].m_kQuat);
    }
}

// ComputeRotationTCB
//   Aligns, then the outgoing and incoming control quaternions of every key; nothing for fewer
//   than two keys. A t(next) - t(prev) that is not positive (keys of equal times, or out of
//   order) counts as an even split, a = b = 0.5, so the controls stay finite.
void ComputeRotationTCB(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t ucKeySize) {
    if (uiNumKeys < 2) {
        return;
    }
    AlignRotations(pkKeys, uiNumKeys, ucKeySize);
    NiTCBRotKey* pkK = static_cast<NiTCBRotKey*>(pkKeys);
    for (std::uint32_t i = 0; i < uiNumKeys; ++i) {
        NiTCBRotKey& kKey = pkK[i];
        const NiTCBRotKey& kPrev = pkK[i == 0 ? 0 : i - 1];
        const NiTCBRotKey& kNext = pkK[i + 1 == uiNumKeys ? i : i + 1];
        const NiQuaternion kL1 = (kPrev.m_kQuat.Conjugate() * kKey.m_kQuat).Log();
        const NiQuaternion kL2 = (kKey.m_kQuat.Conjugate() * kNext.m_kQuat).Log();
        const float fSpan = kNext.m_fTime - kPrev.m_fTime;
        const float fA = fSpan > 0.0f ? (kKey.m_fTime - kPrev.m_fTime) / fSpan : 0.5f;
        const float fB = fSpan > 0.0f ? (kNext.m_fTime - kKey.m_fTime) / fSpan : 0.5f;
        const float fOneT = 1.0f - kKey.m_fTension;
        const float fC = kKey.m_fContinuity;
        const float fBias = kKey.m_fBias;
        const float fF1 = fA * fOneT * (1.0f + fC) * (1.0f + fBias);
        const float fF2 = fA * fOneT * (1.0f - fC) * (1.0f - fBias);
        const float fG1 = fB * fOneT * (1.0f - fC) * (1.0f + fBias);
        const float fG2 = fB * fOneT * (1.0f + fC) * (1.0f - fBias);
        kKey.m_kA = kKey.m_kQuat * ((kL1.Scale(fF1) + kL2.Scale(fF2) - kL2).Scale(0.5f)).Exp();
        kKey.m_kB = kKey.m_kQuat * ((kL1 - kL1.Scale(fG1) - kL2.Scale(fG2)).Scale(0.5f)).Exp();
    }
}

// ComputeEuler
//   The derived values of every non-empty axis of every Euler key, each with its own float row.
void ComputeEuler(NiAnimKey* pkKeys, std::uint32_t uiNumKeys, std::uint8_t) {
    NiEulerRotKey* pkK = static_cast<NiEulerRotKey*>(pkKeys);
    for (std::uint32_t k = 0; k < uiNumKeys; ++k) {
        NiEulerRotKey& kKey = pkK[k];
        for (int i = 0; i < 3; ++i) {
            if (kKey.m_auiNumKeys[i] == 0 || !kKey.m_apkKeys[i]) {
                continue;
            }
            const NiKeyLibrary::Operations& kOps = NiKeyLibrary::GetOperations(
                NiKeyLibrary::FLOATKEY, static_cast<NiKeyLibrary::KeyType>(kKey.m_auiKeyType[i]));
            if (kOps.ComputeDerivedValues) {
                kOps.ComputeDerivedValues(kKey.m_apkKeys[i], kKey.m_auiNumKeys[i],
                                          kKey.m_aucKeySize[i]);
            }
        }
    }
}

} // namespace NiKeyRowOperations
