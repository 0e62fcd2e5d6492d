#pragma once

#include <cstdint>

#include "engine/particles/NiPSysModifierCtlr.h"

// The base of the controllers that drive one float parameter of their modifier. Each update
// evaluates the interpolator at the scaled time (-FLT_MAX under a controller manager) and hands
// the value to SetModifierValue; an update the skip test refuses still runs when the
// interpolator forces it. Pose interpolators are NiFloatInterpolators, blends
// NiBlendFloatInterpolators. In files before 10.1.0.104 the record ends with the link of a
// NiFloatData, which linking turns into a NiFloatInterpolator.
class NiPSysModifierFloatCtlr : public NiPSysModifierCtlr {
    NiDeclareTypeRecord(NiPSysModifierFloatCtlr, NiPSysModifierCtlr);

public:
    ~NiPSysModifierFloatCtlr() override;

    // Update
    //   The parameter from the interpolator's value at the scaled time; nothing when unbound,
    //   without an interpolator or without a value.
    void Update(float fTime) override;

    // GetModifierValue
    //   The parameter's current value into fValue; fValue untouched when unbound or when the
    //   bound modifier is of another class.
    virtual void GetModifierValue(float& fValue) const = 0;

    // SetModifierValue
    //   Writes fValue into the parameter; nothing when unbound or when the bound modifier is of
    //   another class.
    virtual void SetModifierValue(float fValue) = 0;

    // MakePoseInterpolator
    //   A new NiFloatInterpolator holding the parameter's value (0 when unbound), holding no
    //   reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   The parameter's value as the pose of pkInterpolator when it is a NiFloatInterpolator
    //   and the controller is bound; nothing otherwise.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendFloatInterpolator with (manager controlled, threshold, size), holding no
    //   reference.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers float values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // LoadBinary / ResolveLinks
    //   The modifier controller's record; before 10.1.0.104 also the key data link, which
    //   becomes a NiFloatInterpolator over the NiFloatData it names (a link to anything else
    //   counts as none).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The modifier controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    NiPSysModifierFloatCtlr();
};

using NiPSysModifierFloatCtlrPtr = NiRefPtr<NiPSysModifierFloatCtlr>;
