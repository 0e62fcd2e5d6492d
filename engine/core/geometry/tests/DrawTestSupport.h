#pragma once

// What the drawing tests of screen elements, particles and lines share: the geometry test
// helpers and the debug lines of an object.

#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/startup/tests/DebugLines.h"
