/*
 * Defines the destructors of the emitter parameter controllers, which declare no data of their own
 * to release; their behaviour comes from the NiPSysFloatParameterCtlr template.
 */
#include "engine/particles/NiPSysEmitterFloatCtlrs.h"

NiPSysEmitterSpeedCtlr::~NiPSysEmitterSpeedCtlr() = default;

NiPSysEmitterDeclinationCtlr::~NiPSysEmitterDeclinationCtlr() = default;

NiPSysEmitterDeclinationVarCtlr::~NiPSysEmitterDeclinationVarCtlr() = default;

NiPSysEmitterPlanarAngleCtlr::~NiPSysEmitterPlanarAngleCtlr() = default;

NiPSysEmitterPlanarAngleVarCtlr::~NiPSysEmitterPlanarAngleVarCtlr() = default;

NiPSysEmitterLifeSpanCtlr::~NiPSysEmitterLifeSpanCtlr() = default;

NiPSysEmitterInitialRadiusCtlr::~NiPSysEmitterInitialRadiusCtlr() = default;
