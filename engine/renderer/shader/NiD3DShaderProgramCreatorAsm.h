#pragma once

// The creator of programs written in shader assembly ("vsh", "psh"): the text is assembled by
// D3DX into tokens, from which the device makes the shader. The compiled-code creator
// (NiD3DShaderProgramCreatorObj.h) shares everything but the loading.

#include "engine/renderer/shader/NiD3DShaderProgramCreator.h"

class NiD3DShaderProgramCreatorAsm : public NiD3DShaderProgramCreator {
public:
    NiD3DShaderProgramCreatorAsm() = default;
    ~NiD3DShaderProgramCreatorAsm() override;

    // CreateVertexShaderFromFile / CreateVertexShaderFromBuffer
    //   A program with its name, file name (files only), code, creator, shader, declaration,
    //   usage and software-processing flag; the entry point and target are not used. Null
    //   when the code cannot be had or the device refuses it.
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
    //   A program with its name, file name (files only), code, creator and shader; null on
    //   failure.
    NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcProgramName,
                                                const char* pcEntryPoint,
                                                const char* pcShaderTarget) override;
    NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                                  const char* pcProgramName,
                                                  const char* pcEntryPoint,
                                                  const char* pcShaderTarget) override;

    // RecreateVertexShader / RecreatePixelShader
    //   The shader made again from the program's code; false without code or when refused.
    bool RecreateVertexShader(NiD3DVertexShader* pkShader) override;
    bool RecreatePixelShader(NiD3DPixelShader* pkShader) override;

    // LoadShaderCodeFromFile
    //   The file (found through the factory) assembled with the creator's and the universal
    //   flags, only the two lowest bits of them kept; a new block and its size in bytes. False,
    //   reporting the assembler's errors, when it fails.
    virtual bool LoadShaderCodeFromFile(const char* pcFileName, std::unique_ptr<DWORD[]>& spCode,
                                        std::uint32_t& uiCodeSize);

    // LoadShaderCodeFromBuffer
    //   The same for assembly text in memory; false for a null or empty buffer.
    virtual bool LoadShaderCodeFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                          std::unique_ptr<DWORD[]>& spCode,
                                          std::uint32_t& uiCodeSize);

protected:
    // AssemblerFlags
    //   The flags the assembler is given.
    std::uint32_t AssemblerFlags() const;
};
