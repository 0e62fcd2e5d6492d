/*
 * Ties the shared float parameter controller to four starting values of a rotation modifier. Each
 * class hands the template its own type, the modifier class and one pair of getter and setter, and
 * the template supplies the rest of the behaviour. The classes share no state and differ in that
 * pair and in their type records.
 */
#pragma once

#include "engine/particles/NiPSysFloatParameterCtlr.h"
#include "engine/particles/NiPSysRotationModifier.h"

// The controllers of a rotation modifier's initial speed and angle and their variations
// (NiPSysRotationModifier or derived).

// Drives "Initial Rotation Speed".
class NiPSysInitialRotSpeedCtlr
    : public NiPSysFloatParameterCtlr<NiPSysInitialRotSpeedCtlr, NiPSysRotationModifier,
                                      &NiPSysRotationModifier::GetInitialRotSpeed,
                                      &NiPSysRotationModifier::SetInitialRotSpeed> {
    // The record names NiPSysModifierFloatCtlr as the parent and leaves out the template in
    // between, so the run-time type chain steps over the instantiation.
    NiDeclareTypeRecord(NiPSysInitialRotSpeedCtlr, NiPSysModifierFloatCtlr);

public:
    // Declared here and defaulted in the source file, so that files including this header do not
    // define it themselves.
    ~NiPSysInitialRotSpeedCtlr() override;
};

using NiPSysInitialRotSpeedCtlrPtr = NiRefPtr<NiPSysInitialRotSpeedCtlr>;

// Drives "Initial Rotation Speed Variation".
class NiPSysInitialRotSpeedVarCtlr
    : public NiPSysFloatParameterCtlr<NiPSysInitialRotSpeedVarCtlr, NiPSysRotationModifier,
                                      &NiPSysRotationModifier::GetInitialRotSpeedVar,
                                      &NiPSysRotationModifier::SetInitialRotSpeedVar> {
    // Its own record lets run-time type checks tell this controller from its siblings, though they
    // come from the same template.
    NiDeclareTypeRecord(NiPSysInitialRotSpeedVarCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysInitialRotSpeedVarCtlr() override;
};

using NiPSysInitialRotSpeedVarCtlrPtr = NiRefPtr<NiPSysInitialRotSpeedVarCtlr>;

// Drives "Initial Rotation Angle".
class NiPSysInitialRotAngleCtlr
    : public NiPSysFloatParameterCtlr<NiPSysInitialRotAngleCtlr, NiPSysRotationModifier,
                                      &NiPSysRotationModifier::GetInitialRotAngle,
                                      &NiPSysRotationModifier::SetInitialRotAngle> {
    NiDeclareTypeRecord(NiPSysInitialRotAngleCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysInitialRotAngleCtlr() override;
};

using NiPSysInitialRotAngleCtlrPtr = NiRefPtr<NiPSysInitialRotAngleCtlr>;

// Drives "Initial Rotation Angle Variation".
class NiPSysInitialRotAngleVarCtlr
    : public NiPSysFloatParameterCtlr<NiPSysInitialRotAngleVarCtlr, NiPSysRotationModifier,
                                      &NiPSysRotationModifier::GetInitialRotAngleVar,
                                      &NiPSysRotationModifier::SetInitialRotAngleVar> {
    NiDeclareTypeRecord(NiPSysInitialRotAngleVarCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysInitialRotAngleVarCtlr() override;
};

using NiPSysInitialRotAngleVarCtlrPtr = NiRefPtr<NiPSysInitialRotAngleVarCtlr>;
