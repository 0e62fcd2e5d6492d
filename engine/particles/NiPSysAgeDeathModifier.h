#pragma once

#include "engine/particles/NiPSysModifier.h"

class NiPSysSpawnModifier;

// Ages every live particle by the time since its last position update and removes those whose
// age has passed their life span, handing each to a spawn modifier first when spawning on
// death is set. The spawn modifier is a plain pointer (it belongs to a system's list).
class NiPSysAgeDeathModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysAgeDeathModifier, NiPSysModifier);

public:
    // NiPSysAgeDeathModifier
    //   No spawning on death and no spawn modifier.
    NiPSysAgeDeathModifier();
    ~NiPSysAgeDeathModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   From the last live particle down: age = (fTime - last update) + age; a particle whose
    //   age is now greater than its life span (an equal age lives on) first spawns, when set,
    //   at the moment its life ended (fTime + life span - age), then is removed. The last
    //   update time is left for the position modifier.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetSpawnOnDeath / SetSpawnOnDeath, GetSpawnModifier / SetSpawnModifier
    //   Whether dying particles spawn, and the spawn modifier they spawn through (not
    //   counted), or null.
    bool GetSpawnOnDeath() const { return m_bSpawnOnDeath; }
    void SetSpawnOnDeath(bool bSpawnOnDeath) { m_bSpawnOnDeath = bSpawnOnDeath; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* pkSpawnModifier) {
        m_pkSpawnModifier = pkSpawnModifier;
    }

    // NiObject's operations (NiObject.h). The record adds the spawn-on-death byte and the
    // spawn modifier's link, which resolves to a spawn modifier or to none for any other
    // object; a spawn modifier that no system kept by the load holds is dropped after
    // linking, as it goes with the load. The clone points at the spawn modifier's clone when
    // the run cloned it, else at the same spawn modifier.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    bool m_bSpawnOnDeath;
    NiPSysSpawnModifier* m_pkSpawnModifier;
};

using NiPSysAgeDeathModifierPtr = NiRefPtr<NiPSysAgeDeathModifier>;
