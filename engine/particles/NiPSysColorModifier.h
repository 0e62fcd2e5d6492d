#pragma once

#include "engine/animation/NiColorData.h"
#include "engine/particles/NiPSysModifier.h"

// Colours particles by age: every update each particle takes the colour of a key curve at its
// normalised age (age / life span, held within the curve's first and last key times). The
// curve is shared (held by reference, also by clones) and saved with the modifier.
class NiPSysColorModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysColorModifier, NiPSysModifier);

public:
    // NiPSysColorModifier
    //   No colour data, key times 0.
    NiPSysColorModifier();
    ~NiPSysColorModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   For every live particle, when the data keeps colours and the curve has keys: t = age /
    //   life span, the first key time when t is at most that (or not a number: age 0 with
    //   life span 0), the last key time when at least that; the colour is the curve's at t,
    //   searched from the first key.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetColorData / SetColorData
    //   The curve (counted), or null; setting it takes its first and last key times (0 for no
    //   data or no keys).
    NiColorData* GetColorData() const { return m_spColorData; }
    void SetColorData(NiColorData* pkColorData);

    // GetFirstKeyTime / GetLastKeyTime
    //   The curve's key time range, as taken when it was set.
    float GetFirstKeyTime() const { return m_fFirstKeyTime; }
    float GetLastKeyTime() const { return m_fLastKeyTime; }

    // NiObject's operations (NiObject.h). The record adds the curve's link, which resolves to
    // colour data or to none for any other object; saving registers the curve with the
    // modifier. The debug strings end with the curve's own.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    NiColorDataPtr m_spColorData;
    float m_fFirstKeyTime;
    float m_fLastKeyTime;
};

using NiPSysColorModifierPtr = NiRefPtr<NiPSysColorModifier>;
