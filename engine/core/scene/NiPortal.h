#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math/NiBound.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiAVObject.h"

class NiFrustumPlaneSet;

// A polygon through which another part of the scene, its destination (normally a room), is
// seen. When the culler reaches an active portal from its front side, it narrows its frustum
// to the portal's screen rectangle, culls the destination against it and restores the frustum.
// The destination is not counted: it belongs to the room group.
class NiPortal : public NiAVObject {
    NiDeclareTypeRecord(NiPortal, NiAVObject);

public:
    // Bits of the portal flags.
    static constexpr std::uint16_t ACTIVE_MASK = 0x0001;
    static constexpr std::uint16_t IN_TRAVERSAL_MASK = 0x0002;
    // Files from this version on hold the portal flags themselves.
    static constexpr std::uint32_t PORTAL_FLAGS_VERSION = 0x0A000102;

    // NiPortal
    //   An inactive portal without vertices or destination; or one with a copy of the
    //   usVertices points of pkVertices (in order around the polygon) leading to pkDestination.
    NiPortal();
    NiPortal(std::uint16_t usVertices, const NiPoint3* pkVertices, NiAVObject* pkDestination);

    // ~NiPortal
    //   Frees both vertex arrays.
    ~NiPortal() override;

    // CreateObject
    //   A new portal for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling NiAVObject's part first (NiObject.h). MakeClone is
    // NiObject's: a cloned subtree shares its portals.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;

    // AfterLink
    //   Drops a destination that nothing of the load keeps: it is held without a reference and
    //   would be gone once the load ends.
    void AfterLink(NiObjectStream& kStream) override;

    // ApplyTransform
    //   Bakes the transform into the model vertices (carried into the portal's frame when
    //   bOnLeft) and recomputes the model bound.
    void ApplyTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate,
                        bool bOnLeft) override;

    // UpdateWorldData
    //   The scene object's world update, then the world polygon.
    void UpdateWorldData() override;

    // UpdateWorldBound
    //   The model bound carried by the world transform.
    void UpdateWorldBound() override;

    // AppendVisible
    //   When portals are traversed and this one is active and not already being looked
    //   through: culls the destination against the frustum narrowed to this portal, then gives
    //   the culler its frustum back.
    void AppendVisible(NiFrustumPlaneSet& kCuller) override;

    // ClipFrustum
    //   Narrows the culler's frustum to the screen rectangle of the world polygon and returns
    //   true; false, the culler unchanged, for fewer than three vertices, no camera, a camera
    //   behind the polygon or a rectangle outside the frustum.
    bool ClipFrustum(NiFrustumPlaneSet& kCuller);

    // SetVertices
    //   Replaces the polygon with a copy of usVertices points (none for 0 or null) and
    //   recomputes the model bound; the world polygon follows the next update.
    void SetVertices(std::uint16_t usVertices, const NiPoint3* pkVertices);

    // GetVertexCount / GetModelVertices / GetWorldVertices
    //   The polygon in the portal's own space and in the world (null without vertices).
    std::uint16_t GetVertexCount() const { return m_usVertices; }
    const NiPoint3* GetModelVertices() const { return m_pkModelVerts.get(); }
    const NiPoint3* GetWorldVertices() const { return m_pkWorldVerts.get(); }

    // GetModelBound
    //   The bound of the model vertices.
    const NiBound& GetModelBound() const { return m_kModelBound; }

    // GetDestination / SetDestination
    //   What is seen through the portal (not counted), or null.
    NiAVObject* GetDestination() const { return m_pkDestination; }
    void SetDestination(NiAVObject* pkDestination) { m_pkDestination = pkDestination; }

    // GetActive / SetActive
    //   Whether the portal may be looked through (bit 0).
    bool GetActive() const { return (m_usPortalFlags & ACTIVE_MASK) != 0; }
    void SetActive(bool bActive) { SetPortalBit(ACTIVE_MASK, bActive); }

    // GetInTraversal
    //   Whether the culler is looking through the portal right now (bit 1).
    bool GetInTraversal() const { return (m_usPortalFlags & IN_TRAVERSAL_MASK) != 0; }

    // GetPortalFlags
    //   The whole flags word.
    std::uint16_t GetPortalFlags() const { return m_usPortalFlags; }

    // Whether any portal is looked through; true unless a tool switches it off.
    static inline bool ms_bTraversePortals = true;

protected:
    void SetPortalBit(std::uint16_t usMask, bool bSet) {
        m_usPortalFlags =
            static_cast<std::uint16_t>(bSet ? m_usPortalFlags | usMask : m_usPortalFlags & ~usMask);
    }

    std::uint16_t m_usPortalFlags;
    std::uint16_t m_usVertices;
    std::unique_ptr<NiPoint3[]> m_pkModelVerts;
    NiAVObject* m_pkDestination;
    NiBound m_kModelBound;
    std::unique_ptr<NiPoint3[]> m_pkWorldVerts;
};

using NiPortalPtr = NiRefPtr<NiPortal>;
