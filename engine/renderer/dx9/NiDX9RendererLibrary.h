#pragma once

#include "engine/core/object/NiLibraryRegistry.h"

// The Direct3D 9 renderer library's start-up and shutdown, which the engine's library registry
// runs after the core library's start-up and before its shutdown. Every unit that includes this
// header makes the library known to the registry.

// NiDX9RendererInit
//   Once until NiDX9RendererShutdown: registers the display formats the adapter enumeration
//   tests (A1R5G5B5, A8R8G8B8, R5G6B5, X1R5G5B5, X8R8G8B8, in that order), starts the packer
//   registry, gives D3DX the engine's TGA, BMP and DDS readers for its image files, then
//   makes the program-creator registry and registers the assembly ("vsh", "psh"),
//   compiled-code ("vso", "pso") and high-level ("hlsl") program creators.
void NiDX9RendererInit();

// NiDX9RendererShutdown
//   Takes the program creators back and deletes them with their registry, ends the packer
//   registry, releases Direct3D, the adapter description and the display-format list, and
//   takes the image readers back from D3DX; the next
//   NiDX9RendererInit starts the library again.
void NiDX9RendererShutdown();

static NiLibraryRegistrar<NiDX9RendererInit, NiDX9RendererShutdown> s_kNiDX9RendererLibrary;
