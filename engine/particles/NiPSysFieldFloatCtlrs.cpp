/*
 * Defines the destructors of the field parameter controllers, which declare no data to release;
 * the template in NiPSysFloatParameterCtlr.h reads, clamps and writes the values.
 */
#include "engine/particles/NiPSysFieldFloatCtlrs.h"

NiPSysFieldMagnitudeCtlr::~NiPSysFieldMagnitudeCtlr() = default;

NiPSysFieldAttenuationCtlr::~NiPSysFieldAttenuationCtlr() = default;

NiPSysFieldMaxDistanceCtlr::~NiPSysFieldMaxDistanceCtlr() = default;

NiPSysAirFieldAirFrictionCtlr::~NiPSysAirFieldAirFrictionCtlr() = default;

NiPSysAirFieldInheritVelocityCtlr::~NiPSysAirFieldInheritVelocityCtlr() = default;

NiPSysAirFieldSpreadCtlr::~NiPSysAirFieldSpreadCtlr() = default;
