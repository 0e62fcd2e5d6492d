/*
 * Ties the shared float parameter controller to the gravity modifier's strength. The getter and
 * setter are template arguments, so the driven parameter is fixed at compile time, and the class
 * itself adds a type record and a destructor.
 */
#pragma once

#include "engine/particles/NiPSysFloatParameterCtlr.h"
#include "engine/particles/NiPSysGravityModifier.h"

// The controller of a gravity modifier's Strength (NiPSysGravityModifier or derived).

// Drives "Strength".
class NiPSysGravityStrengthCtlr
    : public NiPSysFloatParameterCtlr<NiPSysGravityStrengthCtlr, NiPSysGravityModifier,
                                      &NiPSysGravityModifier::GetStrength,
                                      &NiPSysGravityModifier::SetStrength> {
    NiDeclareTypeRecord(NiPSysGravityStrengthCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysGravityStrengthCtlr() override;
};

using NiPSysGravityStrengthCtlrPtr = NiRefPtr<NiPSysGravityStrengthCtlr>;
