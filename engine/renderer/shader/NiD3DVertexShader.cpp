/*
 * Wraps a Direct3D vertex shader as a shader program and passes constant writes on to the register
 * writers. Single values enter through SetShaderConstant and bone matrices through
 * SetBoneMatrices, which end in WriteRegisterConstant and WriteRegisterConstantArray. The
 * destructor and DestroyRendererData both give up the held shader through ReleaseShader, and
 * RecreateRendererData turns to the factory to get it back.
 */
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

NiD3DVertexShader::NiD3DVertexShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(pkRenderer) {}

NiD3DVertexShader::~NiD3DVertexShader() {
    // The factory is called first, while this object still holds its shader; the shader itself is
    // released afterwards, and only if one is held.
    NiD3DShaderProgramFactory::ReleaseVertexShader(this);
    if (m_spVertexShader) {
        ReleaseShader();
    }
}

bool NiD3DVertexShader::SetVertexShaderConstant(NiD3DShaderConstantMapEntry* pkEntry,
                                                const void* pvData, std::uint32_t uiCount) {
    return WriteRegisterConstant(true, pkEntry, pvData, uiCount);
}

bool NiD3DVertexShader::SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                                     const void* pvData, std::uint32_t uiCount,
                                                     std::uint32_t uiRegistersPerElement,
                                                     const std::uint16_t* pusIndexList) {
    return WriteRegisterConstantArray(true, pkEntry, pvData, uiCount, uiRegistersPerElement,
                                      pusIndexList);
}

bool NiD3DVertexShader::SetShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                          std::uint32_t uiCount) {
    return SetVertexShaderConstant(pkEntry, pvData, uiCount);
}

bool NiD3DVertexShader::SetBoneMatrices(NiD3DShaderConstantMapEntry* pkEntry,
                                        const void* pvMatrices, std::uint32_t uiBoneCount,
                                        std::uint32_t uiRegistersPerBone,
                                        const std::uint16_t* pusBoneList) {
    return SetVertexShaderConstantArray(pkEntry, pvMatrices, uiBoneCount, uiRegistersPerBone,
                                        pusBoneList);
}

void NiD3DVertexShader::DestroyRendererData() {
    if (m_spVertexShader) {
        ReleaseShader();
    }
}

bool NiD3DVertexShader::RecreateRendererData() {
    return NiD3DShaderProgramFactory::RecreateVertexShader(this);
}

void NiD3DVertexShader::ReleaseShader() {
    // With a renderer the release is left to it and this method returns before the Reset below.
    // Without one, dropping this object's own reference is the only step.
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->ReleaseVertexShader(this);
        return;
    }
    m_spVertexShader.Reset();
}
