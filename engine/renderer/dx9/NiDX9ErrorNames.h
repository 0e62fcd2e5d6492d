#pragma once

// The names of the Direct3D 9 results the renderer reports in its failure texts.

#include "platform/d3d9/D3D9Results.h"

// GetD3DErrorName
//   The text of the result's own identifier ("D3DERR_INVALIDCALL", "E_OUTOFMEMORY" ...) for
//   the failures the renderer meets; "UNKNOWN!" for every other value, success included.
//   Never null.
const char* GetD3DErrorName(HRESULT hResult);
