#pragma once

#include "engine/particles/NiPSysCollider.h"
#include "engine/particles/NiPSysModifier.h"

// The modifier that makes particles collide: it holds the first collider of a chain and, in
// its update, lets every live particle collide with the earliest shape it meets in the step.
// A colliding particle's last update becomes the collision time, so that a position modifier
// after the manager moves it on from the collision point with its new velocity for the rest
// of the step; every other particle's becomes the start of the step.
class NiPSysColliderManager : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysColliderManager, NiPSysModifier);

public:
    // NiPSysColliderManager
    //   No colliders.
    NiPSysColliderManager();

    // ~NiPSysColliderManager
    //   Releases the chain; colliders that something else still holds forget this manager.
    ~NiPSysColliderManager() override;

    // CreateObject
    //   A new manager for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   Prepares the chain (when there are colliders and live particles), then for each live
    //   slot asks the chain for the earliest collision up to fTime and has the winner resolve
    //   it. A particle removed by its collision leaves its slot to another particle, which is
    //   tested in turn, so every particle is tested once. Nothing without a system or without
    //   positions and records.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetColliders / SetColliders
    //   The first collider of the chain (held by reference), or null.
    NiPSysCollider* GetColliders() const { return m_spColliders; }
    void SetColliders(NiPSysCollider* pkColliders) { m_spColliders = pkColliders; }

    // NiObject's operations (NiObject.h). The record adds the first collider's link, which
    // resolves to a collider or to none for any other object. The manager registers, clones,
    // compares and describes its chain with itself.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    NiPSysColliderPtr m_spColliders;
};

using NiPSysColliderManagerPtr = NiRefPtr<NiPSysColliderManager>;
