#include "engine/core/math/NiPoint3.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// The length of a point of squared length fSqrLength, approximated from the square-root
// table: the exponent is halved and the root of the leading 7 mantissa bits is looked up (the
// odd-exponent half of the table carries the extra factor sqrt(2)). Infinite for 0, so that
// its reciprocal, the unitize factor, is 0.
float FastLength(float fSqrLength) {
    if (fSqrLength == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    const std::uint32_t uiBits = std::bit_cast<std::uint32_t>(fSqrLength);
    const std::int32_t iExponentField = static_cast<std::int32_t>((uiBits >> 23) & 0xFF);
    if (iExponentField == 0) {
        // A subnormal has no implicit leading bit, so the table would give a wrong length.
        return std::sqrt(fSqrLength);
    }
    const std::int32_t iExponent = iExponentField - 127;
    const std::uint32_t uiMantissa = uiBits & 0x7FFFFF;
    std::uint32_t uiIndex = uiMantissa >> 16;
    if ((iExponent & 1) != 0) {
        uiIndex |= 0x80;
    }
    const std::uint32_t uiLengthExponent = static_cast<std::uint32_t>((iExponent >> 1) + 127);
    return std::bit_cast<float>(uiLengthExponent << 23 | NiFastSqrtTable[uiIndex]);
}

// Four floats in one register, so that four reciprocals take one divide.
typedef float Vector4 __attribute__((vector_size(16)));

} // namespace

float NiPoint3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

float NiPoint3::Normalize() {
    const float fLength = Length();
    if (fLength > NI_NORMALIZE_EPSILON) {
        const float fRecip = 1.0f / fLength;
        x *= fRecip;
        y *= fRecip;
        z *= fRecip;
        return fLength;
    }
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    return 0.0f;
}

NiPoint3 NiPoint3::NormalizedCross(const NiPoint3& kA, const NiPoint3& kB) {
    NiPoint3 kCross = Cross(kA, kB);
    kCross.Normalize();
    return kCross;
}

NiPoint3 NiPoint3::TimesMatrix(const NiPoint3& kPoint, const NiMatrix3& kMatrix) {
    return NiPoint3(kPoint.Dot(kMatrix.GetCol(0)), kPoint.Dot(kMatrix.GetCol(1)),
                    kPoint.Dot(kMatrix.GetCol(2)));
}

void NiPoint3::UnitizeFast(NiPoint3& kPoint) {
    kPoint *= 1.0f / FastLength(kPoint.SqrLength());
}

void NiPoint3::UnitizeVectorsFast(NiPoint3* pkFirst, unsigned int uiCount, unsigned int uiStride) {
    // Normals, binormals and tangents sit inside interleaved vertex records, hence the stride.
    std::byte* pkBytes = reinterpret_cast<std::byte*>(pkFirst);
    auto At = [pkBytes, uiStride](unsigned int uiIndex) -> NiPoint3& {
        return *reinterpret_cast<NiPoint3*>(pkBytes + static_cast<std::size_t>(uiIndex) * uiStride);
    };
    // Four at a time: the same factors as UnitizeFast, their reciprocals in one divide.
    unsigned int ui = 0;
    for (; ui + 4 <= uiCount; ui += 4) {
        const Vector4 kLengths = {
            FastLength(At(ui).SqrLength()), FastLength(At(ui + 1).SqrLength()),
            FastLength(At(ui + 2).SqrLength()), FastLength(At(ui + 3).SqrLength())};
        const Vector4 kFactors = Vector4{1.0f, 1.0f, 1.0f, 1.0f} / kLengths;
        for (unsigned int uiLane = 0; uiLane < 4; uiLane++) {
            At(ui + uiLane) *= kFactors[uiLane];
        }
    }
    for (; ui < uiCount; ui++) {
        UnitizeFast(At(ui));
    }
}

char* NiPoint3::DebugString(const char* pcLabel) const {
    return NiMakeSizedString(NiLabelLength(pcLabel) + 64, "%s = (%g,%g,%g)", NiLabelText(pcLabel),
                             static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(z));
}

void NiPoint3::LoadBinary(NiObjectStream& kStream) {
    kStream.LoadBinary(x);
    kStream.LoadBinary(y);
    kStream.LoadBinary(z);
}

void NiPoint3::SaveBinary(NiObjectStream& kStream) const {
    kStream.SaveBinary(x);
    kStream.SaveBinary(y);
    kStream.SaveBinary(z);
}

void AddScaledPoints(NiPoint3* pkDest, float fScale, const NiPoint3* pkSource,
                     unsigned int uiCount) {
    // Four points a step, then the rest one by one; each point is independent of the others.
    unsigned int ui = 0;
    for (; ui + 4 <= uiCount; ui += 4) {
        pkDest[ui] += pkSource[ui] * fScale;
        pkDest[ui + 1] += pkSource[ui + 1] * fScale;
        pkDest[ui + 2] += pkSource[ui + 2] * fScale;
        pkDest[ui + 3] += pkSource[ui + 3] * fScale;
    }
    for (; ui < uiCount; ui++) {
        pkDest[ui] += pkSource[ui] * fScale;
    }
}
