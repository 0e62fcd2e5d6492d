#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"

class NiObjectStream;
class NiParticleSystem;
class NiPSysData;

// The base of everything that changes particles. A particle system holds its modifiers in a
// list sorted by Order and, once per update, runs Update on every active one in that order;
// each new particle is handed to every modifier's Initialize, and a reset to every modifier's
// ResetSimulation. The modifier knows its system by a plain pointer that the system sets when
// it adds the modifier (the system holds the modifier, not the other way round).
class NiPSysModifier : public NiObject {
    NiDeclareTypeRecord(NiPSysModifier, NiObject);

public:
    ~NiPSysModifier() override;

    // Update
    //   Changes the particles of pkData for the step from the system's last update time (still
    //   the previous update's while the modifiers run) to fTime.
    virtual void Update(float fTime, NiPSysData* pkData) = 0;

    // Initialize
    //   Sets up the new particle in slot usParticle of pkData; nothing here.
    virtual void Initialize(NiPSysData* pkData, std::uint16_t usParticle);

    // ResetSimulation
    //   Forgets what the modifier kept of earlier updates when the system resets; nothing here.
    virtual void ResetSimulation();

    // SetActive / GetActive
    //   Whether the system runs the modifier's Update.
    virtual void SetActive(bool bActive);
    bool GetActive() const { return m_bActive; }

    // GetName / SetName
    //   The modifier's name (an own copy), by which the system's name map and the modifier
    //   controllers find it; null when unnamed.
    const char* GetName() const { return m_pcName.get(); }
    void SetName(const char* pcName);

    // GetOrder / SetOrder
    //   The modifier's place in its system's list, ascending. Setting it does not move a
    //   modifier that is in a list already.
    std::uint32_t GetOrder() const { return m_uiOrder; }
    void SetOrder(std::uint32_t uiOrder) { m_uiOrder = uiOrder; }

    // GetSystem / SetSystem
    //   The particle system that holds the modifier (not counted), or null. The system sets it
    //   when it adds the modifier and clears it when it goes.
    NiParticleSystem* GetSystem() const { return m_pkSystem; }
    void SetSystem(NiParticleSystem* pkSystem) { m_pkSystem = pkSystem; }

    // IsKeptByLoad
    //   Whether pkModifier outlives the load of kStream: a system kept by the load holds it.
    //   Objects that point at a modifier without a reference ask this in AfterLink.
    static bool IsKeptByLoad(const NiObjectStream& kStream, const NiPSysModifier* pkModifier);

    // LoadBinary
    //   The name, the Order, the system's link id (queued) and the active flag.
    void LoadBinary(NiObjectStream& kStream) override;

    // ResolveLinks
    //   Takes the system's link without using it: the system sets itself when it adds the
    //   modifier.
    void ResolveLinks(NiObjectStream& kStream) override;

    // SaveBinary
    //   The name, the Order, the system's link id and the active flag.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   NiObject's test, both named with equal names (an unnamed modifier equals no other),
    //   equal Order and equal active flags.
    bool IsEqual(NiObject* pkObject) override;

    // GetDebugStrings
    //   NiObject's lines, the header, "Name", "Order" and "Active".
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // FinishClone
    //   NiObject's part; the clone's system becomes the clone of the system when the run
    //   cloned it, else the clone has none.
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // NiPSysModifier
    //   Unnamed, Order 0, no system, active.
    NiPSysModifier();

    // CopyMembers
    //   NiObject's part, then a copy of the name, the Order and the active flag; not the
    //   system.
    void CopyMembers(NiPSysModifier* pkClone, NiCloneContext& kCloning);

    // GetClonedObject
    //   The clone the run made of pkObject as a T, or null when it made none (or pkObject is
    //   null): the FinishClone steps that repoint plain pointers use it.
    template <class T>
    static T* GetClonedObject(NiCloneContext& kCloning, NiObject* pkObject);

    std::unique_ptr<char[]> m_pcName;
    std::uint32_t m_uiOrder;
    NiParticleSystem* m_pkSystem;
    bool m_bActive;
};

template <class T>
T* NiPSysModifier::GetClonedObject(NiCloneContext& kCloning, NiObject* pkObject) {
    NiObject* pkClone = nullptr;
    if (!pkObject || !kCloning.m_kCloneMap.GetAt(pkObject, pkClone)) {
        return nullptr;
    }
    return NiDynamicCast<T>(pkClone);
}

using NiPSysModifierPtr = NiRefPtr<NiPSysModifier>;
