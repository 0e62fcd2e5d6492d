#pragma once

#include <cstdint>

#include "engine/particles/NiPSysModifierCtlr.h"

// The base of the controllers that drive one flag of their modifier: the float base's update,
// pose and blend rules with bool values (NiBoolInterpolator, NiBlendBoolInterpolator). In files
// before 10.1.0.104 the record ends with the link of a NiBoolData, which linking turns into a
// NiBoolTimelineInterpolator.
class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr {
    NiDeclareTypeRecord(NiPSysModifierBoolCtlr, NiPSysModifierCtlr);

public:
    ~NiPSysModifierBoolCtlr() override;

    // Update
    //   The flag from the interpolator's value at the scaled time; nothing when unbound,
    //   without an interpolator or without a value.
    void Update(float fTime) override;

    // GetModifierValue
    //   The flag's current value into bValue; bValue untouched when unbound.
    virtual void GetModifierValue(bool& bValue) const = 0;

    // SetModifierValue
    //   Writes bValue into the flag; nothing when unbound.
    virtual void SetModifierValue(bool bValue) = 0;

    // MakePoseInterpolator
    //   A new NiBoolInterpolator holding the flag (false when unbound), holding no reference.
    NiInterpolator* MakePoseInterpolator(std::uint16_t usIndex = 0) override;

    // PoseFromTarget
    //   The flag as the pose of pkInterpolator when it is a NiBoolInterpolator and the
    //   controller is bound; nothing otherwise.
    void PoseFromTarget(NiInterpolator* pkInterpolator, std::uint16_t usIndex = 0) override;

    // MakeBlendInterpolator
    //   A new NiBlendBoolInterpolator with (manager controlled, threshold, size), holding no
    //   reference.
    NiBlendInterpolator* MakeBlendInterpolator(std::uint16_t usIndex, bool bManagerControlled,
                                               bool bAccumulate, float fWeightThreshold,
                                               std::uint8_t ucArraySize) override;

    // AcceptsInterpolator
    //   Whether pkInterpolator delivers bool values; false for null.
    bool AcceptsInterpolator(NiInterpolator* pkInterpolator,
                             std::uint16_t usIndex = 0) const override;

    // LoadBinary / ResolveLinks
    //   The modifier controller's record; before 10.1.0.104 also the key data link, which
    //   becomes a NiBoolTimelineInterpolator over the NiBoolData it names (a link to anything
    //   else counts as none).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;

    // GetDebugStrings
    //   The modifier controller's lines, then the header.
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

protected:
    NiPSysModifierBoolCtlr();
};

using NiPSysModifierBoolCtlrPtr = NiRefPtr<NiPSysModifierBoolCtlr>;
