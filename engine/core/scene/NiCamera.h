#pragma once

#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiAVObject.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiViewportRect.h"

// The scene object through which a scene is viewed. It looks along the first column of its
// world rotation (the second is up, the third right: direction x up = right) and sees what its
// view frustum holds, drawn into the viewport rectangle of the render target. The combined
// view-projection matrix follows the world transform: every world-data update recomputes it.
// The camera's world bound is a point at its world translation (radius 0).
class NiCamera : public NiAVObject {
    NiDeclareTypeRecord(NiCamera, NiAVObject);

public:
    // The tolerance every caller of WorldPointToScreen passes.
    static constexpr float DEFAULT_ZERO_TOLERANCE = 1e-5f;

    // NiCamera
    //   A camera with the frustum (-0.5, 0.5, 0.5, -0.5, near 1, far 2, perspective), the
    //   whole target as viewport, a least near distance of 0.1, a greatest far / near ratio of
    //   10000 and a level-of-detail scale of 1. The view-projection matrix is that of the
    //   identity transform.
    NiCamera();
    ~NiCamera() override;

    // CreateObject
    //   A new default camera for the loader registry; null when memory runs out.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). The two near-plane limits and the matrix are not
    // streamed; the scene link and the object lists of a file are resolved and dropped. The
    // comparison leaves out the orthographic flag.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // UpdateWorldData
    //   The scene object's world-transform update, then UpdateViewProjection.
    void UpdateWorldData() override;

    // UpdateWorldBound
    //   The world bound's centre becomes the world translation; its radius stays 0.
    void UpdateWorldBound() override;

    // GetViewFrustum
    //   The view frustum.
    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }

    // SetViewFrustum
    //   Stores kFrustum with its near distance raised to far / the greatest ratio, then to the
    //   least near distance, when it is below them. The matrix follows at the next world-data
    //   update.
    void SetViewFrustum(const NiFrustum& kFrustum);

    // SetViewFrustum
    //   The same for a frustum given by its values.
    void SetViewFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear,
                        float fFar, bool bOrtho);

    // GetViewPort / SetViewPort
    //   The viewport, in units of the render target (0 to 1, y up).
    const NiViewportRect& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiViewportRect& kPort) { m_kPort = kPort; }

    // GetMinNearPlaneDist / SetMinNearPlaneDist
    //   The least near distance SetViewFrustum keeps.
    float GetMinNearPlaneDist() const { return m_fMinNearPlaneDist; }
    void SetMinNearPlaneDist(float fDistance) { m_fMinNearPlaneDist = fDistance; }

    // GetMaxFarNearRatio / SetMaxFarNearRatio
    //   The greatest far / near ratio SetViewFrustum keeps.
    float GetMaxFarNearRatio() const { return m_fMaxFarNearRatio; }
    void SetMaxFarNearRatio(float fRatio) { m_fMaxFarNearRatio = fRatio; }

    // GetLodScale / SetLodScale
    //   The factor screen-size level-of-detail selection applies to distances.
    float GetLodScale() const { return m_fLodScale; }
    void SetLodScale(float fScale) { m_fLodScale = fScale; }

    // GetWorldLocation / GetWorldDirection / GetWorldUpVector / GetWorldRightVector
    //   The world translation and columns 0, 1 and 2 of the world rotation.
    const NiPoint3& GetWorldLocation() const { return m_kWorld.m_kTranslate; }
    NiPoint3 GetWorldDirection() const { return m_kWorld.m_kRotate.GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return m_kWorld.m_kRotate.GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return m_kWorld.m_kRotate.GetCol(2); }

    // GetWorldToCameraMatrix
    //   The view-projection matrix, row by row: (world point, 1) to clip coordinates.
    const float (&GetWorldToCameraMatrix() const)[4][4] { return m_aafWorldToCam; }

    // WorldPointToScreen
    //   The viewport position (0 to 1 across the target, y up) of world point kPoint, in fX and
    //   fY. False, fX and fY untouched, when the point is not more than fZeroTolerance in front
    //   of the camera; false, fX and fY holding the clip position, when it projects outside
    //   [-1, 1] on either axis.
    bool WorldPointToScreen(const NiPoint3& kPoint, float& fX, float& fY,
                            float fZeroTolerance = DEFAULT_ZERO_TOLERANCE) const;

    // WindowPointToRay
    //   The world ray through pixel (uiX, uiY) of the current render target (y downwards).
    //   False without a renderer, when the renderer cannot convert the pixel, when the pixel
    //   lies outside the viewport (its edges count as inside) or when the viewport has no width
    //   or no height.
    bool WindowPointToRay(unsigned int uiX, unsigned int uiY, NiPoint3& kOrigin,
                          NiPoint3& kDir) const;

    // ViewPointToRay
    //   The world ray through point (fX, fY) of the frustum's cross-section: from the camera
    //   through (fX, fY) at unit distance for a perspective frustum, along the viewing
    //   direction from that point of the camera plane for an orthographic one. kDir is of unit
    //   length.
    void ViewPointToRay(float fX, float fY, NiPoint3& kOrigin, NiPoint3& kDir) const;

    // LookAtWorldPoint
    //   Turns the camera to look at kTarget with its up vector as near kUp as a right angle
    //   allows, then updates its world data and bound. False, nothing changed, when the target
    //   is at the camera or kUp is (nearly) parallel to the view line.
    bool LookAtWorldPoint(const NiPoint3& kTarget, const NiPoint3& kUp);

    // UpdateViewProjection
    //   Recomputes the view-projection matrix from the world transform and the frustum.
    void UpdateViewProjection();

protected:
    // CopyMembers
    //   The scene object's copy step, then the matrix, the world translation, the frustum, the
    //   viewport, the level-of-detail scale and the two near-plane limits.
    void CopyMembers(NiCamera* pkClone, NiCloneContext& kCloning);

private:
    float m_aafWorldToCam[4][4];
    NiFrustum m_kViewFrustum;
    float m_fMinNearPlaneDist;
    float m_fMaxFarNearRatio;
    NiViewportRect m_kPort;
    float m_fLodScale;
};

using NiCameraPtr = NiRefPtr<NiCamera>;
