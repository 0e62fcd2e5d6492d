/*
 * Backs a high-level pixel program, keeping its entry point and target texts and the constant
 * table through which constants are found by name. The two constant setters hand that table to
 * writers shared with the vertex programs, a false first argument choosing the pixel side. A table
 * has to be set before constants can be written, and DestroyRendererData drops it again.
 */
#include "engine/renderer/shader/NiD3DHLSLPixelShader.h"

#include "engine/core/object/NiHeapText.h"

NiD3DHLSLPixelShader::NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer)
    : NiD3DPixelShader(pkRenderer) {}

NiD3DHLSLPixelShader::~NiD3DHLSLPixelShader() {
    m_spEntryPoint.reset();
    m_spShaderTarget.reset();
    SetConstantTable(nullptr);
}

void NiD3DHLSLPixelShader::SetEntryPoint(const char* pcEntryPoint) {
    m_spEntryPoint = (pcEntryPoint && *pcEntryPoint) ? NiCopyText(pcEntryPoint) : nullptr;
}

void NiD3DHLSLPixelShader::SetShaderTarget(const char* pcShaderTarget) {
    m_spShaderTarget = (pcShaderTarget && *pcShaderTarget) ? NiCopyText(pcShaderTarget) : nullptr;
}

void NiD3DHLSLPixelShader::SetConstantTable(ID3DXConstantTable* pkTable) {
    m_spConstantTable = pkTable;
}

bool NiD3DHLSLPixelShader::SetPixelShaderConstant(NiD3DShaderConstantMapEntry* pkEntry,
                                                  const void* pvData, std::uint32_t) {
    // The count argument stays unnamed and unused, since the size of the write comes from the
    // entry and the table's description.
    return WriteNamedConstant(false, m_spConstantTable, pkEntry, pvData,
                              "NiD3DHLSLPixelShader::SetPixelShaderConstant");
}

bool NiD3DHLSLPixelShader::SetPixelShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                                       const void* pvData, std::uint32_t uiCount,
                                                       std::uint32_t uiRegistersPerElement,
                                                       const std::uint16_t* pusIndexList) {
    // The false before the caller's name switches the bone layout off, so bone mappings are
    // handled like other matrices here.
    return WriteNamedConstantArray(false, m_spConstantTable, pkEntry, pvData, uiCount,
                                   uiRegistersPerElement, pusIndexList, false,
                                   "NiD3DHLSLPixelShader::SetPixelShaderConstantArray");
}

void NiD3DHLSLPixelShader::DestroyRendererData() {
    SetConstantTable(nullptr);
    NiD3DPixelShader::DestroyRendererData();
}
