/*
 * Gives a pixel shader program its constant writes and the life cycle of its device shader. Each
 * constant write ends in a register writer of the base class, and the device shader is let go
 * through ReleaseShader, which picks between the renderer and the smart pointer.
 * DestroyRendererData and RecreateRendererData drop and rebuild the device shader while the
 * program object itself lives on.
 */
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

NiD3DPixelShader::NiD3DPixelShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(pkRenderer) {}

NiD3DPixelShader::~NiD3DPixelShader() {
    NiD3DShaderProgramFactory::ReleasePixelShader(this);
    if (m_spPixelShader) {
        ReleaseShader();
    }
}

bool NiD3DPixelShader::SetPixelShaderConstant(NiD3DShaderConstantMapEntry* pkEntry,
                                              const void* pvData, std::uint32_t uiCount) {
    return WriteRegisterConstant(false, pkEntry, pvData, uiCount);
}

bool NiD3DPixelShader::SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                                   const void* pvData, std::uint32_t uiCount,
                                                   std::uint32_t uiRegistersPerElement,
                                                   const std::uint16_t* pusIndexList) {
    return WriteRegisterConstantArray(false, pkEntry, pvData, uiCount, uiRegistersPerElement,
                                      pusIndexList);
}

bool NiD3DPixelShader::SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                         std::uint32_t uiCount) {
    return SetPixelShaderConstant(pkEntry, pvData, uiCount);
}

// Treats each bone as one array element: 20 bones of 3 registers are passed on as uiCount 20 and
// uiRegistersPerElement 3, with the bone list as the index list.
bool NiD3DPixelShader::SetBoneMatrices(NiD3DShaderConstantMapEntry* pkEntry, const void* pvMatrices,
                                       std::uint32_t uiBoneCount, std::uint32_t uiRegistersPerBone,
                                       const std::uint16_t* pusBoneList) {
    return SetPixelShaderConstantArray(pkEntry, pvMatrices, uiBoneCount, uiRegistersPerBone,
                                       pusBoneList);
}

void NiD3DPixelShader::DestroyRendererData() {
    if (m_spPixelShader) {
        ReleaseShader();
    }
}

bool NiD3DPixelShader::RecreateRendererData() {
    return NiD3DShaderProgramFactory::RecreatePixelShader(this);
}

// With a renderer the release is left to it and m_spPixelShader is not touched here; without one
// the pointer is reset directly. The callers here test m_spPixelShader first.
void NiD3DPixelShader::ReleaseShader() {
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->ReleasePixelShader(this);
        return;
    }
    m_spPixelShader.Reset();
}
