/*
 * Defines the defaulted destructors of the four rotation controllers.
 */
#include "engine/particles/NiPSysInitialRotCtlrs.h"

NiPSysInitialRotSpeedCtlr::~NiPSysInitialRotSpeedCtlr() = default;

NiPSysInitialRotSpeedVarCtlr::~NiPSysInitialRotSpeedVarCtlr() = default;

NiPSysInitialRotAngleCtlr::~NiPSysInitialRotAngleCtlr() = default;

NiPSysInitialRotAngleVarCtlr::~NiPSysInitialRotAngleVarCtlr() = default;
