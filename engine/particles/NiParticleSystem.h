#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/geometry/NiParticles.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysModifier.h"

// A particle effect: particles drawn as NiParticles over a NiPSysData, changed once per update
// by an ordered list of modifiers. The list is sorted by Order, modifiers of equal Order in the
// order they were added; a name map of 37 buckets (keys copied, hashed as signed bytes) finds
// a modifier by name, the one added last when two share a name. In world space (the default)
// the particles are kept in world coordinates: the system's world rotation and translation are
// the identity, so emitters and colliders, which place their objects relative to the system's
// world transform, work in world coordinates too.
class NiParticleSystem : public NiParticles {
    NiDeclareTypeRecord(NiParticleSystem, NiParticles);

public:
    using ModifierList = NiPointerList<NiRefPtr<NiPSysModifier>>;

    // The last update time of a system that has not been updated since its creation or reset:
    // the most negative finite float.
    static constexpr float NEVER_UPDATED = -std::numeric_limits<float>::max();

    // NiParticleSystem
    //   Without data (the loader's), or holding pkData; world space, no modifiers, never
    //   updated, no reset requested.
    NiParticleSystem();
    explicit NiParticleSystem(NiPSysData* pkData, bool bWorldSpace = true);

    // ~NiParticleSystem
    //   Releases the name map, then the modifiers (each forgets this system first), then the
    //   geometry part with the data.
    ~NiParticleSystem() override;

    // CreateObject
    //   A new empty system for the loader registry.
    static NiObject* CreateObject();

    // UpdateSystem
    //   The simulation step at fTime: the pending particles become live; a requested reset, or
    //   a time before the last update, resets the system; the first update after creation or a
    //   reset is a step of length zero; every active modifier's Update runs in list order while
    //   the last update time is still the previous one; the data's vertex, normal and colour
    //   dirty bits are set and the last update time becomes fTime. Nothing at all without
    //   particle data.
    virtual void UpdateSystem(float fTime);

    // ResetSystem
    //   No live or pending particles, never updated, every modifier's ResetSimulation (active
    //   or not), then the OnSystemReset of every modifier controller in the controller chain.
    void ResetSystem();

    // AddModifier
    //   Holds pkModifier, inserts it before the first modifier of a greater Order (at the tail
    //   when there is none), maps its name to it (replacing an earlier one of that name) and
    //   makes this system its system. Nothing for null.
    void AddModifier(NiPSysModifier* pkModifier);

    // InitializeNewParticle
    //   Every modifier's Initialize on slot usParticle, in list order, active or not; the
    //   emitters and the spawn modifier call it for each particle they make.
    void InitializeNewParticle(std::uint16_t usParticle);

    // GetModifierByName
    //   The modifier mapped to pcName, or null (also for null).
    NiPSysModifier* GetModifierByName(const char* pcName) const;

    // GetModifiers
    //   The modifier list in update order.
    const ModifierList& GetModifiers() const { return m_kModifierList; }

    // RequestReset
    //   A reset at the next update.
    void RequestReset() { m_bResetSystem = true; }

    // GetLastUpdateTime
    //   The time of the last update (NEVER_UPDATED before the first); while the modifiers run,
    //   the start of the step.
    float GetLastUpdateTime() const { return m_fLastTime; }

    // GetWorldSpace / SetWorldSpace
    //   Whether the particles are kept in world coordinates.
    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool bWorldSpace) { m_bWorldSpace = bWorldSpace; }

    // GetPSysData
    //   The model data as particle-system data, or null.
    NiPSysData* GetPSysData() const;

    // NiObject's operations, each handling its base class's part first (NiObject.h). The
    // record adds the world-space byte and the modifier links; linked modifiers are added in
    // file order (and so sorted again by Order). A link to an object that is no modifier is
    // skipped, and data that is no NiPSysData is dropped: such a system has no data.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

    // SetSelectiveUpdateFlags
    //   Always updated, never rigid: the selective-update, transform and property-controller
    //   bits set, the rigid bit clear.
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                 bool& bRigid) override;

    // UpdateDownward / UpdateSelected / UpdateRigid
    //   The world transform first (UpdateSelected and UpdateRigid when the transform bit is
    //   set), then NiAVObject's pass, so that the world transform is current when the
    //   controllers run the modifiers.
    void UpdateDownward(float fTime, bool bUpdateControllers) override;
    void UpdateSelected(float fTime) override;
    void UpdateRigid(float fTime) override;

    // UpdateWorldData
    //   NiAVObject's world transform; in world space the rotation becomes the identity and the
    //   translation zero, the scale stays.
    void UpdateWorldData() override;

    // UpdateWorldBound
    //   NiGeometry's world bound; in world space the data's model bound with centre and radius
    //   times the world scale.
    void UpdateWorldBound() override;

protected:
    // CopyMembers
    //   NiParticles' part with a clone of the data (never shared), the world-space flag, a
    //   clone of each modifier appended in list order, and the last update time.
    void CopyMembers(NiParticleSystem* pkClone, NiCloneContext& kCloning);

    bool m_bWorldSpace;
    ModifierList m_kModifierList;
    // Destroyed before the list, as the destructor releases them.
    NiTextHashMap<NiPSysModifier*> m_kModifierMap;
    float m_fLastTime;
    bool m_bResetSystem;
};

using NiParticleSystemPtr = NiRefPtr<NiParticleSystem>;
