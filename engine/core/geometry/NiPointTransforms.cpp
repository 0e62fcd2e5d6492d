/*
 * Transforms arrays of points and vectors, turns 16-bit values back into floats, and picks the
 * transform routines by processor. TransformPoints and TransformVectors only call through two
 * function pointers, which start at the plain routines, so both work before a selection is made.
 * NiGetProcessorClass yields the number that NiSelectPointTransforms takes. The pointers are
 * ordinary globals without locking, so the selection must be made before other threads transform
 * points.
 */
#include "engine/core/geometry/NiPointTransforms.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

using TransformPointsFunction = void (*)(std::uint16_t, const NiPoint3*, NiPoint3*,
                                         const NiTransform&);
using TransformVectorsFunction = void (*)(std::uint16_t, const NiPoint3*, NiPoint3*,
                                          const NiMatrix3&);

// The plain routines: each point through the transform as it stands.
void PlainTransformPoints(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                          const NiTransform& kTransform) {
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        // The scale applies to the rotated point but not to the translation: with no rotation,
        // scale 2 and translation (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
        pkOut[ui] = kTransform.m_fScale * kTransform.m_kRotate.TimesPoint(pkIn[ui]) +
                    kTransform.m_kTranslate;
    }
}

void PlainTransformVectors(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                           const NiMatrix3& kMatrix) {
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        pkOut[ui] = kMatrix.TimesPoint(pkIn[ui]);
    }
}

// The routines for known processors: the rotation's rows and the scale are taken once per
// call, and each point is three dot products. Same results as the plain ones.
void RowTransformPoints(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                        const NiTransform& kTransform) {
    const NiPoint3 kRow0 = kTransform.m_kRotate.GetRow(0);
    const NiPoint3 kRow1 = kTransform.m_kRotate.GetRow(1);
    const NiPoint3 kRow2 = kTransform.m_kRotate.GetRow(2);
    const float fScale = kTransform.m_fScale;
    const NiPoint3& kTranslate = kTransform.m_kTranslate;
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        // Each point is read whole before its result is written, so pkIn and pkOut may be the same
        // array. An output that starts further on inside the input would overwrite points not yet
        // read.
        const NiPoint3 kIn = pkIn[ui];
        pkOut[ui] =
            NiPoint3(fScale * kRow0.Dot(kIn) + kTranslate.x, fScale * kRow1.Dot(kIn) + kTranslate.y,
                     fScale * kRow2.Dot(kIn) + kTranslate.z);
    }
}

void RowTransformVectors(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                         const NiMatrix3& kMatrix) {
    const NiPoint3 kRow0 = kMatrix.GetRow(0);
    const NiPoint3 kRow1 = kMatrix.GetRow(1);
    const NiPoint3 kRow2 = kMatrix.GetRow(2);
    for (std::uint32_t ui = 0; ui < usCount; ui++) {
        const NiPoint3 kIn = pkIn[ui];
        pkOut[ui] = NiPoint3(kRow0.Dot(kIn), kRow1.Dot(kIn), kRow2.Dot(kIn));
    }
}

TransformPointsFunction g_pfnTransformPoints = PlainTransformPoints;
TransformVectorsFunction g_pfnTransformVectors = PlainTransformVectors;

} // namespace

void TransformPoints(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                     const NiTransform& kTransform) {
    g_pfnTransformPoints(usCount, pkIn, pkOut, kTransform);
}

void TransformVectors(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                      const NiMatrix3& kMatrix) {
    g_pfnTransformVectors(usCount, pkIn, pkOut, kMatrix);
}

void DequantizeShorts(const std::int16_t* psIn, std::uint32_t uiCount, float fScale, float fOffset,
                      float* pfOut) {
    constexpr float INVERSE_SHORT_MAX = 3.051851e-5f;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // With fScale 2 and fOffset 1, an input of 32767 gives about 3, 0 gives 1 and -32767 gives
        // about -1; -32768 lands slightly below that.
        pfOut[ui] = static_cast<float>(psIn[ui]) * INVERSE_SHORT_MAX * fScale + fOffset;
    }
}

std::uint32_t NiGetProcessorClass() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned int uiA = 0;
    unsigned int uiB = 0;
    unsigned int uiC = 0;
    unsigned int uiD = 0;
    // The extended leaf is asked first, so a processor with 3DNow! is class 6 even if it also has
    // SSE.
    if (__get_cpuid(0x80000001u, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 31)) != 0) {
        return 6;
    }
    if (!__get_cpuid(1, &uiA, &uiB, &uiC, &uiD)) {
        return 0;
    }
    const bool bMMX = (uiD & (1u << 23)) != 0;
    const bool bCMOV = (uiD & (1u << 15)) != 0;
    const bool bSSE = (uiD & (1u << 25)) != 0;
    if (!bMMX) {
        return bCMOV ? 3 : 1;
    }
    // SSE counts only together with MMX and CMOV; with MMX but no CMOV the class is 2 whatever the
    // SSE bit says.
    if (!bCMOV) {
        return 2;
    }
    return bSSE ? 5 : 4;
#else
    return 0;
#endif
}

// Both pointers are set in either branch, so they stay a matching pair, and a number above 6 falls
// back to the plain routines.
void NiSelectPointTransforms(std::uint32_t uiProcessorClass) {
    if (uiProcessorClass >= 1 && uiProcessorClass <= 6) {
        g_pfnTransformPoints = RowTransformPoints;
        g_pfnTransformVectors = RowTransformVectors;
    } else {
        g_pfnTransformPoints = PlainTransformPoints;
        g_pfnTransformVectors = PlainTransformVectors;
    }
}
