#pragma once

// The layer as the library "D3D9.DLL": LoadLibraryA("D3D9.DLL") and
// GetProcAddress(h, "Direct3DCreate9") find Direct3DCreate9. Linking platform_d3d9 registers
// it before main runs; tests that unregister it call this to put it back.

namespace d3d9 {

// RegisterDirect3D9Module
//   Registers "D3D9.DLL" with its export "Direct3DCreate9"; calling it again does no harm.
void RegisterDirect3D9Module();

} // namespace d3d9
