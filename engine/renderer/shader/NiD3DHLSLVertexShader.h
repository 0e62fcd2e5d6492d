#pragma once

// A vertex program compiled from high-level source. Its constants are found by variable name
// in the constant table that came with its code; matrices are transposed on the way to the
// registers, except bone matrices, which the renderer already lays out for them.

#include <memory>

#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9ConstantTable.h"

class NiD3DHLSLVertexShader : public NiD3DVertexShader {
public:
    explicit NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer);

    // ~NiD3DHLSLVertexShader
    //   Frees the texts and releases the constant table before the vertex program goes.
    ~NiD3DHLSLVertexShader() override;

    // GetEntryPoint / SetEntryPoint, GetShaderTarget / SetShaderTarget
    //   The function compiled and its profile; null when none (an empty text stores none).
    const char* GetEntryPoint() const { return m_spEntryPoint.get(); }
    void SetEntryPoint(const char* pcEntryPoint);
    const char* GetShaderTarget() const { return m_spShaderTarget.get(); }
    void SetShaderTarget(const char* pcShaderTarget);

    // GetConstantTable / SetConstantTable
    //   The table (one reference held); setting releases the old one.
    ID3DXConstantTable* GetConstantTable() const { return m_spConstantTable; }
    void SetConstantTable(ID3DXConstantTable* pkTable);

    // SetVertexShaderConstant
    //   The entry's variable (its own variable name, else its key) written with the entry's
    //   data unless data is given: matrices transposed, vectors and colours as floats,
    //   integers and booleans in their registers. False without table or device, for an
    //   unknown variable (reported to the debug output) or another type; when the write fails,
    //   whether the variable's description was read.
    bool SetVertexShaderConstant(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                 std::uint32_t uiCount) override;

    // SetVertexShaderConstantArray
    //   A matrix array variable: without an index list the whole array (bone matrices as they
    //   are, others through the table); with one, element i from the matrix at index list [i].
    //   False without table or device, for other types, an unknown variable or a failed write.
    bool SetVertexShaderConstantArray(NiD3DShaderConstantMapEntry* pkEntry, const void* pvData,
                                      std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                      const std::uint16_t* pusIndexList) override;

    // DestroyRendererData
    //   Releases the constant table, then the Direct3D shader.
    void DestroyRendererData() override;

protected:
    std::unique_ptr<char[]> m_spEntryPoint;
    std::unique_ptr<char[]> m_spShaderTarget;
    d3d9::ComRef<ID3DXConstantTable> m_spConstantTable;
};

using NiD3DHLSLVertexShaderPtr = NiRefPtr<NiD3DHLSLVertexShader>;
