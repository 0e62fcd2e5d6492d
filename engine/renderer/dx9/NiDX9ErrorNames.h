#pragma once

// The names of the Direct3D 9 results the renderer reports in its failure texts, and the
// formatted debug line those texts go out as.

#include "platform/d3d9/D3D9Results.h"

// GetD3DErrorName
//   The text of the result's own identifier ("D3DERR_INVALIDCALL", "E_OUTOFMEMORY" ...) for
//   the failures the renderer meets; "UNKNOWN!" for every other value, success included.
//   Never null.
const char* GetD3DErrorName(HRESULT hResult);

// NiDX9DebugText
//   Formats one text (cut to 255 characters) into the debugger output.
void NiDX9DebugText(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
