#pragma once

#include <cstdint>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/math/NiTransform.h"

// Bulk point operations of the geometry code. TransformPoints and TransformVectors go through
// routines chosen once at engine start-up by the processor's class; every choice gives the
// same results.

// TransformPoints
//   pkOut[i] = scale × (rotate × pkIn[i]) + translate for usCount points.
void TransformPoints(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                     const NiTransform& kTransform);

// TransformVectors
//   pkOut[i] = kMatrix × pkIn[i] for usCount vectors.
void TransformVectors(std::uint16_t usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                      const NiMatrix3& kMatrix);

// DequantizeShorts
//   pfOut[i] = psIn[i] × (1 / 32767) × fScale + fOffset for uiCount values.
void DequantizeShorts(const std::int16_t* psIn, std::uint32_t uiCount, float fScale, float fOffset,
                      float* pfOut);

// NiGetProcessorClass
//   The processor's class: 0 unknown, 1 to 4 by MMX and CMOV, 5 with SSE, 6 with 3DNow!.
std::uint32_t NiGetProcessorClass();

// NiSelectPointTransforms
//   Chooses the routines for the processor class (the plain ones for class 0, the ones that
//   scale the rotation once per call otherwise); part of the core library's start-up.
void NiSelectPointTransforms(std::uint32_t uiProcessorClass);
