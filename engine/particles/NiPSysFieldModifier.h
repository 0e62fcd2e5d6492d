#pragma once

#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiPSysObjectFrame.h"

class NiAVObject;

// The base of the field modifiers: a field placed by a scene object that pushes particle
// velocities with a strength ("Magnitude"), a falloff with distance ("Attenuation", 0 for
// none) and, when "Use Max Distance" is set, a cut-off beyond "Max Distance" (a particle at
// exactly that distance is still inside). The field object is a plain pointer: the scene graph
// owns it. Each field's Update picks once between a lean loop for the common settings and the
// general one, with the same results.
class NiPSysFieldModifier : public NiPSysModifier {
    NiDeclareTypeRecord(NiPSysFieldModifier, NiPSysModifier);

public:
    ~NiPSysFieldModifier() override;

    // GetFieldObj / SetFieldObj
    //   The object that places the field (not counted), or null.
    NiAVObject* GetFieldObj() const { return m_pkFieldObj; }
    void SetFieldObj(NiAVObject* pkFieldObj) { m_pkFieldObj = pkFieldObj; }

    // GetMagnitude / SetMagnitude, GetAttenuation / SetAttenuation
    //   The field's strength and its falloff with distance.
    float GetMagnitude() const { return m_fMagnitude; }
    void SetMagnitude(float fMagnitude) { m_fMagnitude = fMagnitude; }
    float GetAttenuation() const { return m_fAttenuation; }
    void SetAttenuation(float fAttenuation) { m_fAttenuation = fAttenuation; }

    // GetUseMaxDistance / SetUseMaxDistance, GetMaxDistance / SetMaxDistance
    //   The cut-off; setting the distance keeps its square in step.
    bool GetUseMaxDistance() const { return m_bUseMaxDistance; }
    void SetUseMaxDistance(bool bUseMaxDistance) { m_bUseMaxDistance = bUseMaxDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    void SetMaxDistance(float fMaxDistance);

    // NiObject's operations (NiObject.h). The record adds the field object's link, Magnitude,
    // Attenuation, the Use Max Distance byte and Max Distance, in every version. The link
    // resolves to a scene object or to none for any other object; an object that the load
    // does not keep is dropped after linking. The clone points at the object's clone when the
    // run cloned it, else at the same object.
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;
    void FinishClone(NiCloneContext& kCloning) override;

protected:
    // NiPSysFieldModifier
    //   No field object, Magnitude and Attenuation 0, no cut-off at distance 0.
    NiPSysFieldModifier();

    // CopyMembers
    //   NiPSysModifier's part, then the field object pointer, Magnitude, Attenuation and the
    //   cut-off.
    void CopyMembers(NiPSysFieldModifier* pkClone, NiCloneContext& kCloning);

    // CanAct
    //   Whether an update has anything to do: live particles with positions and records, a
    //   field object and a system to place it in.
    bool CanAct(const NiPSysData* pkData) const;

    // GetFieldFrame
    //   The field object's frame in the system's space for this update. Call after CanAct.
    NiPSysObjectFrame GetFieldFrame() const;

    // IsCutOff
    //   Whether a particle fSqrDistance squared away from the centre lies beyond the cut-off.
    bool IsCutOff(float fSqrDistance) const {
        return m_bUseMaxDistance && fSqrDistance > m_fMaxDistanceSqr;
    }

    // DistancePower
    //   r^fExponent for the distance r whose square is fSqrDistance, through the C runtime's
    //   pow: pow(r^2, fExponent x 0.5).
    static float DistancePower(float fSqrDistance, float fExponent);

    NiAVObject* m_pkFieldObj;
    float m_fMagnitude;
    float m_fAttenuation;
    bool m_bUseMaxDistance;
    float m_fMaxDistance;
    float m_fMaxDistanceSqr;
};

using NiPSysFieldModifierPtr = NiRefPtr<NiPSysFieldModifier>;
