#include "engine/core/math/NiPoint3.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/object/NiObjectStream.h"

namespace {

// BuildMantissaReciprocals
//   Returns 1 / m for the mantissa value m in [1, 2) that each entry of NiFastSqrtTable stands
//   for. A table length 2^k · m then has the reciprocal 2^-k · (1 / m) exactly: for these
//   lengths the result stays a normal float, and scaling by a power of two rounds nothing.
constexpr std::array<float, 256> BuildMantissaReciprocals() {
    std::array<float, 256> afReciprocals{};
    for (std::size_t ui = 0; ui < afReciprocals.size(); ui++) {
        static_assert(sizeof(float) == sizeof(std::uint32_t));
        afReciprocals[ui] = 1.0f / std::bit_cast<float>(127u << 23 | NiFastSqrtTable[ui]);
    }
    return afReciprocals;
}
constexpr std::array<float, 256> MANTISSA_RECIPROCALS = BuildMantissaReciprocals();

// FastUnitizeFactor
//   Returns the factor that brings a point of squared length fSqrLength to about unit length:
//   1 over the length approximated from NiFastSqrtTable (the exponent halved, the root of the
//   leading 7 mantissa bits looked up; the odd-exponent half of the table carries the extra
//   factor sqrt(2)), taken from MANTISSA_RECIPROCALS and a power of two, the same float a
//   division would give. 0 for 0; subnormals (no implicit leading bit) divide by their root.
float FastUnitizeFactor(float fSqrLength) {
    if (fSqrLength == 0.0f) {
        return 0.0f;
    }
    const std::uint32_t uiBits = std::bit_cast<std::uint32_t>(fSqrLength);
    const std::int32_t iExponentField = static_cast<std::int32_t>((uiBits >> 23) & 0xFF);
    if (iExponentField == 0) {
        return 1.0f / std::sqrt(fSqrLength);
    }
    const std::int32_t iExponent = iExponentField - 127;
    std::uint32_t uiIndex = (uiBits & 0x7FFFFF) >> 16;
    if ((iExponent & 1) != 0) {
        uiIndex |= 0x80;
    }
    // The length is 2^(iExponent >> 1) · m, with iExponent >> 1 from -63 to 64.
    const std::uint32_t uiPowerExponent = static_cast<std::uint32_t>(127 - (iExponent >> 1));
    return MANTISSA_RECIPROCALS[uiIndex] * std::bit_cast<float>(uiPowerExponent << 23);
}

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
    kPoint *= FastUnitizeFactor(kPoint.SqrLength());
}

void NiPoint3::UnitizeVectorsFast(NiPoint3* pkFirst, unsigned int uiCount, unsigned int uiStride) {
    // Normals, binormals and tangents sit inside interleaved vertex records, hence the stride.
    std::byte* pkBytes = reinterpret_cast<std::byte*>(pkFirst);
    for (unsigned int ui = 0; ui < uiCount; ui++) {
        NiPoint3& kPoint =
            *reinterpret_cast<NiPoint3*>(pkBytes + static_cast<std::size_t>(ui) * uiStride);
        kPoint *= FastUnitizeFactor(kPoint.SqrLength());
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
