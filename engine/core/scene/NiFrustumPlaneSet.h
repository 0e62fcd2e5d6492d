#pragma once

#include <cstdint>

#include "engine/core/math/NiPlane.h"
#include "engine/core/math/NiTransform.h"
#include "engine/core/scene/NiFrustum.h"

class NiAVObject;
class NiCamera;
class NiGeometry;
class NiVisibleArray;

// The culler: walks a scene against the six world planes of a camera's frustum and hands every
// object whose bound is not wholly outside one of them to its AppendVisible, which lets nodes
// descend and geometry append itself to the visible array. A plane that a bound lies wholly
// inside is dropped from the mask for that object's subtree, so deep trees inside the frustum
// are tested against fewer planes.
class NiFrustumPlaneSet {
public:
    // The planes, by index and mask bit.
    enum : std::uint32_t {
        NEAR_PLANE = 0,
        FAR_PLANE = 1,
        LEFT_PLANE = 2,
        RIGHT_PLANE = 3,
        TOP_PLANE = 4,
        BOTTOM_PLANE = 5,
        MAX_PLANES = 6,
        ALL_PLANES_MASK = 0x3F
    };

    // NiFrustumPlaneSet
    //   A culler that collects into pkVisible (not owned; may be null), with a zero frustum,
    //   six zero planes, every plane active and no camera; with bUseVirtualAppend geometry is
    //   handed to Append instead of the array.
    explicit NiFrustumPlaneSet(NiVisibleArray* pkVisible);
    NiFrustumPlaneSet(NiVisibleArray* pkVisible, bool bUseVirtualAppend);
    virtual ~NiFrustumPlaneSet();

    NiFrustumPlaneSet(const NiFrustumPlaneSet&) = delete;
    NiFrustumPlaneSet& operator=(const NiFrustumPlaneSet&) = delete;

    // Process
    //   Tests pkObject's world bound against the active planes and, unless it lies wholly
    //   outside one, calls its AppendVisible; the mask is the same afterwards. Nothing for null.
    virtual void Process(NiAVObject* pkObject);

    // Cull
    //   Culls pkScene against pkCamera's frustum into pkTarget (the culler's own array when
    //   null); nothing when the camera, the scene or both arrays are null.
    virtual void Cull(NiCamera* pkCamera, NiAVObject* pkScene, NiVisibleArray* pkTarget);

    // Append
    //   Takes the geometry that passed when the culler uses virtual append; nothing here.
    virtual void Append(NiGeometry& kGeometry);

    // SetFrustumPlanes
    //   Copies kFrustum and builds the six world planes from it and the camera's world transform,
    //   every plane active; nothing while no camera is set.
    void SetFrustumPlanes(const NiFrustum& kFrustum);

    // ComputePlanes
    //   Builds the six inward-facing planes of kFrustum seen from kWorld (its scale unused).
    void ComputePlanes(const NiFrustum& kFrustum, const NiTransform& kWorld);

    // GetVisibleArray / SetVisibleArray
    //   Where visible geometry is collected, or null.
    NiVisibleArray* GetVisibleArray() const { return m_pkVisible; }
    void SetVisibleArray(NiVisibleArray* pkVisible) { m_pkVisible = pkVisible; }

    // GetUseVirtualAppend / SetUseVirtualAppend
    //   Whether geometry goes to Append instead of the visible array.
    bool GetUseVirtualAppend() const { return m_bUseVirtualAppend; }
    void SetUseVirtualAppend(bool bUse) { m_bUseVirtualAppend = bUse; }

    // GetCamera
    //   The camera of the cull that is running, else null.
    NiCamera* GetCamera() const { return m_pkCamera; }

    // GetFrustum
    //   The frustum the planes were last built from.
    const NiFrustum& GetFrustum() const { return m_kFrustum; }

    // GetPlane
    //   Plane uiIndex (0 to 5; the near plane for any other index).
    const NiPlane& GetPlane(std::uint32_t uiIndex) const {
        return m_akPlanes[uiIndex < MAX_PLANES ? uiIndex : NEAR_PLANE];
    }

    // GetActivePlaneMask / SetActivePlaneMask
    //   Bit i set: plane i is still tested.
    std::uint32_t GetActivePlaneMask() const { return m_uiActivePlanes; }
    void SetActivePlaneMask(std::uint32_t uiMask) { m_uiActivePlanes = uiMask & ALL_PLANES_MASK; }

protected:
    // SetCamera
    //   The camera of the cull that is running (null when none runs), for cullers that run
    //   their own Cull.
    void SetCamera(NiCamera* pkCamera) { m_pkCamera = pkCamera; }

private:
    bool m_bUseVirtualAppend;
    NiVisibleArray* m_pkVisible;
    NiCamera* m_pkCamera;
    NiFrustum m_kFrustum;
    NiPlane m_akPlanes[MAX_PLANES];
    std::uint32_t m_uiActivePlanes;
};
