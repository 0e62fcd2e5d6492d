#include "engine/core/scene/NiCamera.h"

NiCamera::NiCamera()
    : m_kViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false), m_fMinNearPlaneDist(0.1f),
      m_fMaxFarNearRatio(10000.0f) {}

NiCamera::~NiCamera() = default;

void NiCamera::SetViewFrustum(const NiFrustum& kFrustum) {
    float fNear = kFrustum.m_fNear;
    if (fNear < kFrustum.m_fFar / m_fMaxFarNearRatio) {
        fNear = kFrustum.m_fFar / m_fMaxFarNearRatio;
    }
    if (fNear < m_fMinNearPlaneDist) {
        fNear = m_fMinNearPlaneDist;
    }
    m_kViewFrustum = kFrustum;
    m_kViewFrustum.m_fNear = fNear;
}
