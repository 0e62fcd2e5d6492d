#pragma once

#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiFrustum.h"

// The scene object through which a scene is viewed. It looks along the first column of its
// world rotation (the second is up, the third right) and sees what its view frustum holds.
class NiCamera : public NiAVObject {
    NiDeclareTypeRecord(NiCamera, NiAVObject);

public:
    // NiCamera
    //   A camera with the frustum (-0.5, 0.5, 0.5, -0.5, near 1, far 2, perspective), a least
    //   near distance of 0.1 and a greatest far / near ratio of 10000.
    NiCamera();
    ~NiCamera() override;

    // GetViewFrustum
    //   The view frustum.
    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }

    // SetViewFrustum
    //   Stores kFrustum with its near distance raised to far / the greatest ratio, then to the
    //   least near distance, when it is below them.
    void SetViewFrustum(const NiFrustum& kFrustum);

    // GetMinNearPlaneDist / SetMinNearPlaneDist
    //   The least near distance SetViewFrustum keeps.
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDist(float fDistance) { m_fMinNearPlaneDist = fDistance; }

    // GetMaxFarNearRatio / SetMaxFarNearRatio
    //   The greatest far / near ratio SetViewFrustum keeps.
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float fRatio) { m_fMaxFarNearRatio = fRatio; }

private:
    NiFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist;
    float m_fMaxFarNearRatio;
};

using NiCameraPtr = NiRefPtr<NiCamera>;
