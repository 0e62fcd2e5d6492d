/*
 * Builds a bounding sphere from a point array, streams it in binary and prints it as text. Loading
 * and saving both handle the centre first and then the radius, and the two must stay in step or
 * saved bounds read back wrongly.
 */
#include "engine/core/math/NiBound.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/math/NiMath.h"
#include "engine/core/math/NiMathStrings.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/object/NiObjectStream.h"

void NiBound::ComputeFromData(int iCount, const NiPoint3* pkPoints) {
    if (iCount < 1 || !pkPoints) {
        m_kCenter = NiPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }
    const std::size_t uiCount = static_cast<std::size_t>(iCount);

    // Two passes and no allocation: the box gives the centre, the farthest point the radius.
    NiPoint3 kMin = pkPoints[0];
    NiPoint3 kMax = pkPoints[0];
    for (std::size_t ui = 1; ui < uiCount; ui++) {
        const NiPoint3& kPoint = pkPoints[ui];
        kMin = NiPoint3(std::min(kMin.x, kPoint.x), std::min(kMin.y, kPoint.y),
                        std::min(kMin.z, kPoint.z));
        kMax = NiPoint3(std::max(kMax.x, kPoint.x), std::max(kMax.y, kPoint.y),
                        std::max(kMax.z, kPoint.z));
    }
    m_kCenter =
        NiPoint3((kMin.x + kMax.x) * 0.5f, (kMin.y + kMax.y) * 0.5f, (kMin.z + kMax.z) * 0.5f);

    // Squared distances are compared so that one square root at the end is enough. Points (0, 0,
    // 0), (4, 0, 0) and (0, 2, 0) give centre (2, 1, 0), a largest squared distance of 5 and a
    // radius of about 2.236.
    float fMaxSqrDistance = 0.0f;
    for (std::size_t ui = 0; ui < uiCount; ui++) {
        fMaxSqrDistance = std::max(fMaxSqrDistance, (pkPoints[ui] - m_kCenter).SqrLength());
    }
    m_fRadius = std::sqrt(fMaxSqrDistance);
}

void NiBound::LoadBinary(NiObjectStream& kStream) {
    m_kCenter.LoadBinary(kStream);
    kStream.LoadBinary(m_fRadius);
}

void NiBound::SaveBinary(NiObjectStream& kStream) const {
    m_kCenter.SaveBinary(kStream);
    kStream.SaveBinary(m_fRadius);
}

char* NiBound::DebugString(const char* pcLabel) const {
    // The 96 covers everything but the label: four %g numbers of at most 12 characters each, 12
    // characters of punctuation and the terminator come to 61.
    return NiMakeSizedString(NiLabelLength(pcLabel) + 96, "%s = (%g, %g, %g) , %g",
                             NiLabelText(pcLabel), static_cast<double>(m_kCenter.x),
                             static_cast<double>(m_kCenter.y), static_cast<double>(m_kCenter.z),
                             static_cast<double>(m_fRadius));
}
