#pragma once

#include "engine/particles/NiPSysFieldModifier.h"

// Random kicks at a fixed rate: once per period (1 / "Frequency"), every particle's velocity
// gains Magnitude / (1 + r x Attenuation) times a random vector of the unit cube, three
// signed draws per particle. The time of the last kick outlives system resets.
class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier {
    NiDeclareTypeRecord(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier);

public:
    // The period of a frequency below MIN_FREQUENCY, and that frequency.
    static constexpr float LONGEST_PERIOD = 10000.0f;
    static constexpr float MIN_FREQUENCY = 0.0001f;

    // NiPSysTurbulenceFieldModifier
    //   The field base's defaults, Frequency 0 (the longest period), never kicked.
    NiPSysTurbulenceFieldModifier();
    ~NiPSysTurbulenceFieldModifier() override;

    // CreateObject
    //   A new modifier for the loader registry.
    static NiObject* CreateObject();

    // Update
    //   A kick when fTime lies before the last kick or a period or more after it (the kick's
    //   time becomes fTime, whether or not there is anything to kick); otherwise nothing. A
    //   kick: every live particle inside the cut-off, whatever its last update, gets
    //   v += k x (x, y, z), k = Magnitude / (1 + r x Attenuation), three signed draws in the
    //   order x, y, z. Nothing is kicked or drawn without particles, a field object or a
    //   Magnitude.
    void Update(float fTime, NiPSysData* pkData) override;

    // GetFrequency / SetFrequency
    //   Kicks per second; setting it sets the period (LONGEST_PERIOD below MIN_FREQUENCY).
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float fFrequency);

    // GetPeriod / GetLastKickTime
    //   The time between kicks and the time of the last kick (-FLT_MAX before the first).
    float GetPeriod() const { return m_fPeriod; }
    float GetLastKickTime() const { return m_fLastKickTime; }

    // NiObject's operations (NiObject.h). The record adds Frequency. A clone has not kicked.
    NiObject* MakeClone(NiCloneContext& kCloning) override;
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    // UpdateLeanLoop / UpdateGeneralLoop
    //   The kick's two loops: the lean one for Attenuation 0 without a cut-off, which needs no
    //   object frame, and the general one for every setting. Each checks the kick's
    //   preconditions itself; neither looks at the period.
    void UpdateLeanLoop(NiPSysData* pkData);
    void UpdateGeneralLoop(NiPSysData* pkData);

    float m_fFrequency;
    float m_fPeriod;
    float m_fLastKickTime;
};

using NiPSysTurbulenceFieldModifierPtr = NiRefPtr<NiPSysTurbulenceFieldModifier>;
