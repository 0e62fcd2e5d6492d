#pragma once

// The creator of programs in high-level source ("hlsl"): D3DX compiles the source into tokens
// with a constant table, which the program keeps to find its variables. A missing entry point
// is "main", a missing target the device's best profile.

#include "engine/renderer/shader/NiD3DShaderProgramCreator.h"
#include "platform/d3dx9/D3DX9ConstantTable.h"

class NiD3DShaderProgramCreatorHLSL : public NiD3DShaderProgramCreator {
public:
    NiD3DShaderProgramCreatorHLSL() = default;
    ~NiD3DShaderProgramCreatorHLSL() override;

    // CreateVertexShaderFromFile / CreateVertexShaderFromBuffer
    //   An NiD3DHLSLVertexShader with its name, file name (files only), code, creator, shader,
    //   declaration and software-processing flag (usage 0), entry point, target and constant
    //   table; null when compiling fails or the device refuses the code.
    NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                  const char* pcEntryPoint,
                                                  const char* pcShaderTarget,
                                                  IDirect3DVertexDeclaration9* pkDeclaration,
                                                  std::uint32_t uiUsage, bool bSoftwareVP) override;
    NiD3DVertexShader*
    CreateVertexShaderFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                 const char* pcProgramName, const char* pcEntryPoint,
                                 const char* pcShaderTarget,
                                 IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage,
                                 bool bSoftwareVP) override;

    // CreatePixelShaderFromFile / CreatePixelShaderFromBuffer
    //   An NiD3DHLSLPixelShader in the same way; null on failure.
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                const char* pcEntryPoint,
                                                const char* pcShaderTarget) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                                  const char* pcProgramName,
                                                  const char* pcEntryPoint,
                                                  const char* pcShaderTarget) override;

    // RecreateVertexShader / RecreatePixelShader
    //   The shader made again from the program's code, and the code's constant table given to
    //   the program when it reads; false without code or when the device refuses it.
    bool RecreateVertexShader(NiD3DVertexShader* pkShader) override;
    bool RecreatePixelShader(NiD3DPixelShader* pkShader) override;

    // CompileShaderFromFile
    //   The file (found through the factory) compiled for the entry point and target with the
    //   creator's and the universal flags: a new code block, its size and the constant table
    //   (one reference for the caller, null when the code has none). False, reporting the
    //   compiler's text, on failure.
    bool CompileShaderFromFile(const char* pcFileName, const char* pcEntryPoint,
                               const char* pcShaderTarget, std::unique_ptr<DWORD[]>& spCode,
                               std::uint32_t& uiCodeSize, ID3DXConstantTable*& pkConstantTable);

    // CompileShaderFromBuffer
    //   The same for source in memory; false for a null or empty buffer.
    bool CompileShaderFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                 const char* pcEntryPoint, const char* pcShaderTarget,
                                 std::unique_ptr<DWORD[]>& spCode, std::uint32_t& uiCodeSize,
                                 ID3DXConstantTable*& pkConstantTable);

private:
    // CompileSource
    //   CompileShaderFromFile when pcFileName is set, else CompileShaderFromBuffer.
    bool CompileSource(const char* pcFileName, const void* pvBuffer, std::uint32_t uiBufferSize,
                       const char* pcEntryPoint, const char* pcShaderTarget,
                       std::unique_ptr<DWORD[]>& spCode, std::uint32_t& uiCodeSize,
                       ID3DXConstantTable*& pkConstantTable);

    // CreateVertexShader / CreatePixelShader
    //   The creation steps shared by files (pcFileName set) and buffers.
    NiD3DVertexShader* CreateVertexShader(const char* pcFileName, const void* pvBuffer,
                                          std::uint32_t uiBufferSize, const char* pcProgramName,
                                          const char* pcEntryPoint, const char* pcShaderTarget,
                                          IDirect3DVertexDeclaration9* pkDeclaration,
                                          bool bSoftwareVP);
    NiD3DPixelShader* CreatePixelShader(const char* pcFileName, const void* pvBuffer,
                                        std::uint32_t uiBufferSize, const char* pcProgramName,
                                        const char* pcEntryPoint, const char* pcShaderTarget);
};
