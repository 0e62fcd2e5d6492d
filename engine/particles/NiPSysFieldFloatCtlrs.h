#pragma once

#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysFieldModifier.h"
#include "engine/particles/NiPSysFloatParameterCtlr.h"

// The controllers of the field modifiers' float parameters: magnitude, attenuation and max
// distance of any field (NiPSysFieldModifier or derived; the max distance keeps its square in
// step), and the air field's friction, inherited velocity and spread (NiPSysAirFieldModifier
// or derived), which are clamped to [0, 1] with a NaN left as it is.

// Drives "Magnitude".
class NiPSysFieldMagnitudeCtlr
    : public NiPSysFloatParameterCtlr<NiPSysFieldMagnitudeCtlr, NiPSysFieldModifier,
                                      &NiPSysFieldModifier::GetMagnitude,
                                      &NiPSysFieldModifier::SetMagnitude> {
    NiDeclareTypeRecord(NiPSysFieldMagnitudeCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysFieldMagnitudeCtlr() override;
};

using NiPSysFieldMagnitudeCtlrPtr = NiRefPtr<NiPSysFieldMagnitudeCtlr>;

// Drives "Attenuation".
class NiPSysFieldAttenuationCtlr
    : public NiPSysFloatParameterCtlr<NiPSysFieldAttenuationCtlr, NiPSysFieldModifier,
                                      &NiPSysFieldModifier::GetAttenuation,
                                      &NiPSysFieldModifier::SetAttenuation> {
    NiDeclareTypeRecord(NiPSysFieldAttenuationCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysFieldAttenuationCtlr() override;
};

using NiPSysFieldAttenuationCtlrPtr = NiRefPtr<NiPSysFieldAttenuationCtlr>;

// Drives "Max Distance".
class NiPSysFieldMaxDistanceCtlr
    : public NiPSysFloatParameterCtlr<NiPSysFieldMaxDistanceCtlr, NiPSysFieldModifier,
                                      &NiPSysFieldModifier::GetMaxDistance,
                                      &NiPSysFieldModifier::SetMaxDistance> {
    NiDeclareTypeRecord(NiPSysFieldMaxDistanceCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysFieldMaxDistanceCtlr() override;
};

using NiPSysFieldMaxDistanceCtlrPtr = NiRefPtr<NiPSysFieldMaxDistanceCtlr>;

// Drives "AirFriction" (clamped to [0, 1]).
class NiPSysAirFieldAirFrictionCtlr
    : public NiPSysFloatParameterCtlr<NiPSysAirFieldAirFrictionCtlr, NiPSysAirFieldModifier,
                                      &NiPSysAirFieldModifier::GetAirFriction,
                                      &NiPSysAirFieldModifier::SetAirFriction, true> {
    NiDeclareTypeRecord(NiPSysAirFieldAirFrictionCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysAirFieldAirFrictionCtlr() override;
};

using NiPSysAirFieldAirFrictionCtlrPtr = NiRefPtr<NiPSysAirFieldAirFrictionCtlr>;

// Drives "Inherit Velocity" (clamped to [0, 1]).
class NiPSysAirFieldInheritVelocityCtlr
    : public NiPSysFloatParameterCtlr<NiPSysAirFieldInheritVelocityCtlr, NiPSysAirFieldModifier,
                                      &NiPSysAirFieldModifier::GetInheritVelocity,
                                      &NiPSysAirFieldModifier::SetInheritVelocity, true> {
    NiDeclareTypeRecord(NiPSysAirFieldInheritVelocityCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysAirFieldInheritVelocityCtlr() override;
};

using NiPSysAirFieldInheritVelocityCtlrPtr = NiRefPtr<NiPSysAirFieldInheritVelocityCtlr>;

// Drives "Spread" (clamped to [0, 1]).
class NiPSysAirFieldSpreadCtlr
    : public NiPSysFloatParameterCtlr<NiPSysAirFieldSpreadCtlr, NiPSysAirFieldModifier,
                                      &NiPSysAirFieldModifier::GetSpread,
                                      &NiPSysAirFieldModifier::SetSpread, true> {
    NiDeclareTypeRecord(NiPSysAirFieldSpreadCtlr, NiPSysModifierFloatCtlr);

public:
    ~NiPSysAirFieldSpreadCtlr() override;
};

using NiPSysAirFieldSpreadCtlrPtr = NiRefPtr<NiPSysAirFieldSpreadCtlr>;
