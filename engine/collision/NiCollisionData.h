#pragma once

#include <cstdint>
#include <memory>

#include "engine/collision/NiBoundingVolume.h"
#include "engine/collision/NiCollisionRecord.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiCollisionObject.h"

// The collision object that the collision library hangs off a scene object: how the object
// takes part in collision queries (its propagation and collision modes), its bounding volume in
// model space and the same volume carried into world space, and its velocities.
class NiCollisionData : public NiCollisionObject {
    NiDeclareTypeRecord(NiCollisionData, NiCollisionObject);

public:
    // What a query does with the children of an object after testing the object itself.
    enum PropagationMode : std::uint32_t {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3
    };

    // How the object itself is tested.
    enum CollisionMode : std::uint32_t {
        USE_OBB = 0,
        USE_TRI = 1,
        USE_ABV = 2,
        NOTEST = 3,
        USE_NIBOUND = 4
    };

    // NiCollisionData
    //   Collision data for pkSceneObject (which takes it as its collision object unless it
    //   already is), PROPAGATE_ALWAYS, NOTEST, no volumes and zero velocities.
    explicit NiCollisionData(NiAVObject* pkSceneObject = nullptr);

    // ~NiCollisionData
    //   Deletes both volumes.
    ~NiCollisionData() override;

    // CreateObject
    //   A new default collision data for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations, each handling its base class's part first (NiObject.h).
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // NiCollisionObject's operations (NiCollisionObject.h).
    void SetSceneObject(NiAVObject* pkSceneObject) override;
    bool UpdateWorldData() override;
    void NotifyModelDataReplaced() override;
    void LoadOldCollisionRecord(const NiOldCollisionRecord& kRecord) override;
    void ConvertForVersion(std::uint32_t uiVersion, std::uint32_t uiZero) override;

    // GetPropagationMode / SetPropagationMode
    //   The propagation mode.
    PropagationMode GetPropagationMode() const { return m_ePropagationMode; }
    void SetPropagationMode(PropagationMode eMode) { m_ePropagationMode = eMode; }

    // GetCollisionMode
    //   The collision mode.
    CollisionMode GetCollisionMode() const { return m_eCollisionMode; }

    // SetCollisionMode
    //   Stores the mode and lets the scene object's geometry keep what that mode tests.
    void SetCollisionMode(CollisionMode eMode);

    // GetModelVolume / GetWorldVolume
    //   The bounding volume in model space and in world space, or null.
    NiBoundingVolume* GetModelVolume() const { return m_pkModelABV.get(); }
    NiBoundingVolume* GetWorldVolume() const { return m_pkWorldABV.get(); }

    // SetModelVolume
    //   Takes ownership of pkVolume (null clears both volumes); the world volume becomes one of
    //   the same kind, carried by the scene object's world transform when there is one.
    void SetModelVolume(NiBoundingVolume* pkVolume);

    // GetLocalVelocity / SetLocalVelocity, GetWorldVelocity / SetWorldVelocity
    //   The velocity in the parent's frame, and the one in the world that queries use.
    const NiPoint3& GetLocalVelocity() const { return m_kLocalVelocity; }
    void SetLocalVelocity(const NiPoint3& kVelocity) { m_kLocalVelocity = kVelocity; }
    const NiPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const NiPoint3& kVelocity) { m_kWorldVelocity = kVelocity; }

    // GetCollideCallback / SetCollideCallback
    //   The function called with each contact of this object, or null.
    NiCollisionCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void SetCollideCallback(NiCollisionCallback pfnCallback) { m_pfnCollideCallback = pfnCallback; }

    // GetCollideCallbackData / SetCollideCallbackData
    //   Data for the callback's own use; the library never reads it.
    void* GetCollideCallbackData() const { return m_pvCollideCallbackData; }
    void SetCollideCallbackData(void* pvData) { m_pvCollideCallbackData = pvData; }

    // KeepGeometryData
    //   For geometry whose mode tests triangles (USE_OBB, USE_TRI), makes its model data keep
    //   what the triangle tests read; nothing for other objects and modes.
    static void KeepGeometryData(NiAVObject* pkObject, CollisionMode eMode);

    // FindAncestorWithCollisionData
    //   The nearest ancestor of pkObject (its parent first) that has a collision object, or
    //   null.
    static NiAVObject* FindAncestorWithCollisionData(NiAVObject* pkObject);

    // GetComputeWorldVelocity / SetComputeWorldVelocity
    //   Whether world updates derive the world velocity from the local one; off at start.
    static bool GetComputeWorldVelocity();
    static void SetComputeWorldVelocity(bool bCompute);

protected:
    // CopyMembers
    //   NiCollisionObject's part, both modes and a clone of the model volume.
    void CopyMembers(NiCollisionData* pkClone, NiCloneContext& kCloning);

private:
    NiPoint3 m_kLocalVelocity;
    NiPoint3 m_kWorldVelocity;
    PropagationMode m_ePropagationMode;
    CollisionMode m_eCollisionMode;
    std::unique_ptr<NiBoundingVolume> m_pkModelABV;
    std::unique_ptr<NiBoundingVolume> m_pkWorldABV;
    NiCollisionCallback m_pfnCollideCallback = nullptr;
    void* m_pvCollideCallbackData = nullptr;
};

using NiCollisionDataPtr = NiRefPtr<NiCollisionData>;
