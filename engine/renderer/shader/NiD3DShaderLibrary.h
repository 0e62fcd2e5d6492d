#pragma once

#include <cstdint>

#include "engine/core/geometry/NiShaderLibrary.h"
#include "engine/renderer/shader/NiShaderLibraryInfo.h"

class NiDX9Renderer;

// The Direct3D 9 renderer's shader library: a core library that knows the renderer it makes
// shaders for and holds the description of its shaders. The binary-shader and effect-file
// libraries derive from it.
class NiD3DShaderLibrary : public NiShaderLibrary {
public:
    // NiD3DShaderLibrary
    //   Named pcName; no renderer and no description.
    explicit NiD3DShaderLibrary(const char* pcName);

    // ~NiD3DShaderLibrary
    //   Lets go of the description.
    ~NiD3DShaderLibrary() override;

    // GetShaderLibraryDesc / SetShaderLibraryDesc
    //   The description (null when none); the setter holds one reference to pkDesc and lets go
    //   of the earlier one.
    NiShaderLibraryInfo* GetShaderLibraryDesc() override;
    void SetShaderLibraryDesc(NiShaderLibraryInfo* pkDesc) override;

    // SetRenderer / GetD3DRenderer
    //   The renderer the library makes shaders for; null until the factory hands one over.
    virtual void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }

protected:
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiShaderLibraryInfoPtr m_spShaderLibraryDesc;
};

using NiD3DShaderLibraryPtr = NiRefPtr<NiD3DShaderLibrary>;
