#pragma once

// Rotation matrices built from one direction: the upright turn a character faces with, and a
// whole frame whose second axis is the direction.

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"

// BuildLookRotation
//   Columns right = unit(-direction x up), forward = unit(up x right) and up = (0, 0, 1): a
//   turn about the vertical axis only, its second axis opposite the direction's horizontal
//   part.
void BuildLookRotation(const NiPoint3& kDirection, NiMatrix3& kOut);

// BuildFrameFromDirection
//   Columns x, y, z with y = unit(direction), x = unit(y x e) for e the coordinate axis of y's
//   smallest absolute component (y first, then x, then z on ties), and z = unit(x x y).
void BuildFrameFromDirection(const NiPoint3& kDirection, NiMatrix3& kOut);
