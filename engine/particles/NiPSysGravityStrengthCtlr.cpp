/*
 * Defines the defaulted destructor of the gravity strength controller.
 */
#include "engine/particles/NiPSysGravityStrengthCtlr.h"

NiPSysGravityStrengthCtlr::~NiPSysGravityStrengthCtlr() = default;
