#pragma once

// Shader start-up and release: the shader factory is pointed at the client's "shader\" folder,
// its text shaders are compiled, the binary and effect-file shader libraries are loaded from
// it, and the studio's toon shading gets its register and its shared settings.

#include <cstdint>

class NiCamera;
class NiRenderer;
class NiShaderLibrary;
class RdKtToonExtraData;
class RdKtToonRegister_v2;

// InitShaders
//   The start-up step; a library that does not load shows "Shader Loading Error" and is
//   skipped. Always true. The toon settings' camera becomes pkCamera.
bool InitShaders(NiCamera* pkCamera);

// ReleaseShaders
//   Releases the toon register and settings (both become null), then empties the studio's
//   four shader registries.
void ReleaseShaders();

// CompileShaderDirectory
//   The factory's parser callback: the number of binary shaders that compiling the ".NSF"
//   files of pcDirectory wrote.
std::uint32_t CompileShaderDirectory(const char* pcLibFile, NiRenderer* pkRenderer,
                                     const char* pcDirectory, bool bRecurse);

// LoadNsbShaderLibrary / LoadEffectShaderLibrary
//   The factory's library-creation callbacks: clear *ppkLibrary, then the binary or the
//   effect-file shader library's load entry; true when a library was made.
bool LoadNsbShaderLibrary(const char* pcLibFile, NiRenderer* pkRenderer, int iDirectoryCount,
                          char* apcDirectories[], bool bRecurse, NiShaderLibrary** ppkLibrary);
bool LoadEffectShaderLibrary(const char* pcLibFile, NiRenderer* pkRenderer, int iDirectoryCount,
                             char* apcDirectories[], bool bRecurse, NiShaderLibrary** ppkLibrary);

// GetShaderDirectory
//   GetRootDir() + "shader\".
const char* GetShaderDirectory();

// GetToonRegister / GetToonExtraData
//   The global toon register and the shared toon settings; null before InitShaders and after
//   ReleaseShaders.
RdKtToonRegister_v2* GetToonRegister();
RdKtToonExtraData* GetToonExtraData();
