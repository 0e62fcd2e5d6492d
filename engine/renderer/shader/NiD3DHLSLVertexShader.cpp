/*
 * Backs a high-level vertex program and passes its constants to the shared named-constant writers,
 * a true first argument choosing the vertex side. Until SetConstantTable supplies a table, and
 * again after DestroyRendererData, those writes return false.
 */
#include "engine/renderer/shader/NiD3DHLSLVertexShader.h"

#include "engine/core/object/NiHeapText.h"

NiD3DHLSLVertexShader::NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer)
    : NiD3DVertexShader(pkRenderer) {}

NiD3DHLSLVertexShader::~NiD3DHLSLVertexShader() {
    m_spEntryPoint.reset();
    m_spShaderTarget.reset();
    SetConstantTable(nullptr);
}

void NiD3DHLSLVertexShader::SetEntryPoint(const char* pcEntryPoint) {
    // The pointer is tested before its first character is read, so null never reaches the
    // dereference.
    m_spEntryPoint = (pcEntryPoint && *pcEntryPoint) ? NiCopyText(pcEntryPoint) : nullptr;
}

void NiD3DHLSLVertexShader::SetShaderTarget(const char* pcShaderTarget) {
    // The copy is made before the old text is freed, so the getter's own result may be passed in;
    // pointers obtained earlier are invalid afterwards.
    m_spShaderTarget = (pcShaderTarget && *pcShaderTarget) ? NiCopyText(pcShaderTarget) : nullptr;
}

void NiD3DHLSLVertexShader::SetConstantTable(ID3DXConstantTable* pkTable) {
    m_spConstantTable = pkTable;
}

bool NiD3DHLSLVertexShader::SetVertexShaderConstant(NiD3DShaderConstantMapEntry* pkEntry,
                                                    const void* pvData, std::uint32_t) {
    return WriteNamedConstant(true, m_spConstantTable, pkEntry, pvData,
                              "NiD3DHLSLVertexShader::SetVertexShaderConstant");
}

bool NiD3DHLSLVertexShader::SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry,
                                                         const void* pvData, std::uint32_t uiCount,
                                                         std::uint32_t uiRegistersPerElement,
                                                         const std::uint16_t* pusIndexList) {
    // The true before the caller's name lets bone mappings keep their layout, the one difference
    // from the pixel program's call.
    return WriteNamedConstantArray(true, m_spConstantTable, pkEntry, pvData, uiCount,
                                   uiRegistersPerElement, pusIndexList, true,
                                   "NiD3DHLSLVertexShader::SetVertexShaderConstantArray");
}

void NiD3DHLSLVertexShader::DestroyRendererData() {
    SetConstantTable(nullptr);
    NiD3DVertexShader::DestroyRendererData();
}
