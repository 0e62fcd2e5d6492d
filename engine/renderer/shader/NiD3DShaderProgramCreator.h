#pragma once

// The creators of shader programs, one per kind of source (NiD3DShaderProgramCreatorAsm.h,
// NiD3DShaderProgramCreatorObj.h, NiD3DShaderProgramCreatorHLSL.h). The program factory picks
// one by a program file's extension; each makes vertex and pixel programs from a file or a
// buffer and makes a program's Direct3D shader again after a device reset. Failures are
// reported through the shader factory's error report and answered with null or false.

#include <cstdint>
#include <memory>

#include "platform/d3d9/Device9.h"

class NiD3DPixelShader;
class NiD3DVertexShader;

class NiD3DShaderProgramCreator {
public:
    NiD3DShaderProgramCreator() = default;
    virtual ~NiD3DShaderProgramCreator();

    NiD3DShaderProgramCreator(const NiD3DShaderProgramCreator&) = delete;
    NiD3DShaderProgramCreator& operator=(const NiD3DShaderProgramCreator&) = delete;

    // GetShaderCreationFlags / SetShaderCreationFlags
    //   The creator's D3DX shader flags (0 at first), combined with the universal ones.
    virtual std::uint32_t GetShaderCreationFlags() const;
    virtual void SetShaderCreationFlags(std::uint32_t uiFlags);

    // CreateVertexShaderFromFile / CreateVertexShaderFromBuffer
    //   A vertex program (reference count 0) of that name from the program file (found through
    //   the factory) or the buffer, made for the declaration; null on failure.
    virtual NiD3DVertexShader*
    CreateVertexShaderFromFile(const char* pcFileName, const char* pcProgramName,
                               const char* pcEntryPoint, const char* pcShaderTarget,
                               IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage,
                               bool bSoftwareVP) = 0;
    virtual NiD3DVertexShader* CreateVertexShaderFromBuffer(
        const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcProgramName,
        const char* pcEntryPoint, const char* pcShaderTarget,
        IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage, bool bSoftwareVP) = 0;

    // CreatePixelShaderFromFile / CreatePixelShaderFromBuffer
    //   A pixel program (reference count 0) in the same way; null on failure.
    virtual NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName,
                                                        const char* pcProgramName,
                                                        const char* pcEntryPoint,
                                                        const char* pcShaderTarget) = 0;
    virtual NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer,
                                                          std::uint32_t uiBufferSize,
                                                          const char* pcProgramName,
                                                          const char* pcEntryPoint,
                                                          const char* pcShaderTarget) = 0;

    // RecreateVertexShader / RecreatePixelShader
    //   The program's Direct3D shader made again from its code; false without code or when
    //   the device refuses it.
    virtual bool RecreateVertexShader(NiD3DVertexShader* pkShader) = 0;
    virtual bool RecreatePixelShader(NiD3DPixelShader* pkShader) = 0;

    // GetUniversalShaderCreationFlags / SetUniversalShaderCreationFlags
    //   The flags every creator adds to its own (0 unless set).
    static std::uint32_t GetUniversalShaderCreationFlags();
    static void SetUniversalShaderCreationFlags(std::uint32_t uiFlags);

protected:
    // ResolveProgramFile
    //   The program file's path through the factory into acPath; false, reporting "Invalid
    //   shader file name" or "Failed to find shader program file", when there is none.
    static bool ResolveProgramFile(const char* pcFileName, char* pcPath, std::uint32_t uiSize);

    // CopyCode
    //   A new zero-filled block of uiBytes + uiExtra bytes (whole tokens) with the first uiBytes
    //   of pvCode in it; null when memory runs out.
    static std::unique_ptr<DWORD[]> CopyCode(const void* pvCode, std::uint32_t uiBytes,
                                             std::uint32_t uiExtra = 0);

    // MakeVertexShader / MakePixelShader
    //   The device's shader of the code in *ppkShader; false, reporting the result (and the
    //   program name when one is given), when there is no device or it refuses the code.
    static bool MakeVertexShader(const DWORD* pkCode, const char* pcProgramName,
                                 IDirect3DVertexShader9** ppkShader);
    static bool MakePixelShader(const DWORD* pkCode, const char* pcProgramName,
                                IDirect3DPixelShader9** ppkShader);

    std::uint32_t m_uiShaderCreationFlags = 0;
};
