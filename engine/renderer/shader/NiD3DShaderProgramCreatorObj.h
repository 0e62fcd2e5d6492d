#pragma once

// The creator of programs from compiled program files ("vso", "pso"): the file's bytes are the
// tokens, taken as they are; the device refuses a stream that does not read.

#include "engine/renderer/shader/NiD3DShaderProgramCreatorAsm.h"

class NiD3DShaderProgramCreatorObj : public NiD3DShaderProgramCreatorAsm {
public:
    NiD3DShaderProgramCreatorObj() = default;
    ~NiD3DShaderProgramCreatorObj() override;

    // LoadShaderCodeFromFile
    //   The file's bytes (found through the factory) in a new block with four zero bytes
    //   after them, and the file's size. False, reporting "Invalid shader file", when it does
    //   not open, and when fewer bytes than its size are read.
    bool LoadShaderCodeFromFile(const char* pcFileName, std::unique_ptr<DWORD[]>& spCode,
                                std::uint32_t& uiCodeSize) override;

    // LoadShaderCodeFromBuffer
    //   A copy of the buffer; false for a null or empty one.
    bool LoadShaderCodeFromBuffer(const void* pvBuffer, std::uint32_t uiBufferSize,
                                  std::unique_ptr<DWORD[]>& spCode,
                                  std::uint32_t& uiCodeSize) override;
};
