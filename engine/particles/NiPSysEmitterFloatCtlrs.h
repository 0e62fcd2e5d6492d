/*
 * Binds one getter and setter pair of NiPSysEmitter to each controller class through the
 * NiPSysFloatParameterCtlr template, which supplies creation, cloning, the class test and the
 * value access. A value reaches the emitter through SetModifierValue, which casts the bound
 * modifier and calls the setter named in the template arguments. The classes add just a type
 * record and a destructor, so a change in behaviour belongs in the template and affects them all.
 */
#pragma once

#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysFloatParameterCtlr.h"

// The controllers of an emitter's float parameters (NiPSysEmitter or derived), each writing the
// value as the emitter stores it: speed, declination and planar angle with their variations,
// life span and initial radius.

// Drives "Speed".
class NiPSysEmitterSpeedCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterSpeedCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetSpeed, &NiPSysEmitter::SetSpeed> {
    // The parent named here, as in the classes below, is NiPSysModifierFloatCtlr rather than the
    // template, which declares no record itself. The template's debug header takes its text from
    // this record's name.
    NiDeclareTypeRecord(NiPSysEmitterSpeedCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterSpeedCtlr() override;
};

using NiPSysEmitterSpeedCtlrPtr = NiRefPtr<NiPSysEmitterSpeedCtlr>;

// Drives "Declination".
class NiPSysEmitterDeclinationCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterDeclinationCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetDeclination,
                                      &NiPSysEmitter::SetDeclination> {
    NiDeclareTypeRecord(NiPSysEmitterDeclinationCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterDeclinationCtlr() override;
};

using NiPSysEmitterDeclinationCtlrPtr = NiRefPtr<NiPSysEmitterDeclinationCtlr>;

// Drives "Declination Variation".
class NiPSysEmitterDeclinationVarCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterDeclinationVarCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetDeclinationVar,
                                      &NiPSysEmitter::SetDeclinationVar> {
    // The template accepts any float getter and setter of NiPSysEmitter, so a mixed pair such as
    // GetDeclinationVar with SetDeclination would still compile, and would read one parameter
    // while writing another. Check both arguments when adding a class like this.
    NiDeclareTypeRecord(NiPSysEmitterDeclinationVarCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterDeclinationVarCtlr() override;
};

using NiPSysEmitterDeclinationVarCtlrPtr = NiRefPtr<NiPSysEmitterDeclinationVarCtlr>;

// Drives "Planar Angle".
class NiPSysEmitterPlanarAngleCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterPlanarAngleCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetPlanarAngle,
                                      &NiPSysEmitter::SetPlanarAngle> {
    // The angle goes through without any conversion, so the keys must use the same unit as the
    // emitter.
    NiDeclareTypeRecord(NiPSysEmitterPlanarAngleCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterPlanarAngleCtlr() override;
};

using NiPSysEmitterPlanarAngleCtlrPtr = NiRefPtr<NiPSysEmitterPlanarAngleCtlr>;

// Drives "Planar Angle Variation".
class NiPSysEmitterPlanarAngleVarCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterPlanarAngleVarCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetPlanarAngleVar,
                                      &NiPSysEmitter::SetPlanarAngleVar> {
    NiDeclareTypeRecord(NiPSysEmitterPlanarAngleVarCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterPlanarAngleVarCtlr() override;
};

using NiPSysEmitterPlanarAngleVarCtlrPtr = NiRefPtr<NiPSysEmitterPlanarAngleVarCtlr>;

// Drives "Life Span".
class NiPSysEmitterLifeSpanCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterLifeSpanCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetLifeSpan, &NiPSysEmitter::SetLifeSpan> {
    // The clamp argument is left at its default of false, so a life span of 2.5 arrives at
    // SetLifeSpan as 2.5; with true it would be cut to 1.
    NiDeclareTypeRecord(NiPSysEmitterLifeSpanCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterLifeSpanCtlr() override;
};

using NiPSysEmitterLifeSpanCtlrPtr = NiRefPtr<NiPSysEmitterLifeSpanCtlr>;

// Drives "Initial Radius".
class NiPSysEmitterInitialRadiusCtlr
    : public NiPSysFloatParameterCtlr<NiPSysEmitterInitialRadiusCtlr, NiPSysEmitter,
                                      &NiPSysEmitter::GetInitialRadius,
                                      &NiPSysEmitter::SetInitialRadius> {
    // With no clamp, a negative value also reaches the setter: -0.5 is passed on as -0.5.
    NiDeclareTypeRecord(NiPSysEmitterInitialRadiusCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysEmitterInitialRadiusCtlr() override;
};

using NiPSysEmitterInitialRadiusCtlrPtr = NiRefPtr<NiPSysEmitterInitialRadiusCtlr>;
