#pragma once

// The shader profiles of a device: the name of the highest vertex- and pixel-shader version
// its caps report, as the high-level compiler takes them for a target.

#include "platform/d3d9/Device9.h"

// D3DXGetVertexShaderProfile
//   "vs_3_0", "vs_2_0" or "vs_1_1" for the device's vertex-shader version (a minor version
//   above the highest named one counts as that one); null for a null device, failed caps or a
//   version below 1.1.
LPCSTR D3DXGetVertexShaderProfile(IDirect3DDevice9* pDevice);

// D3DXGetPixelShaderProfile
//   "ps_3_0", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2" or "ps_1_1" for the device's
//   pixel-shader version in the same way; null for a null device, failed caps or a version
//   below 1.1.
LPCSTR D3DXGetPixelShaderProfile(IDirect3DDevice9* pDevice);
