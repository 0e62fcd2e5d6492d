/*
 * The steps shared by the concrete creators: finding a program file, copying finished code into a
 * block the program can keep, and asking the device for a shader. A creator runs them in that
 * order and gives up at the first that fails. Finding and making report their own failures, while
 * a failed copy shows only as null. Each creator's own flags sit in the object; the universal ones
 * sit in a single variable here.
 */
#include "engine/renderer/shader/NiD3DShaderProgramCreator.h"

#include <cstring>
#include <new>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

namespace {

// One value for all creators. It is read at each assemble or compile, so a change affects later
// ones and leaves code already made as it is.
std::uint32_t g_uiUniversalShaderCreationFlags = 0;

} // namespace

NiD3DShaderProgramCreator::~NiD3DShaderProgramCreator() = default;

std::uint32_t NiD3DShaderProgramCreator::GetShaderCreationFlags() const {
    return m_uiShaderCreationFlags;
}

void NiD3DShaderProgramCreator::SetShaderCreationFlags(std::uint32_t uiFlags) {
    m_uiShaderCreationFlags = uiFlags;
}

std::uint32_t NiD3DShaderProgramCreator::GetUniversalShaderCreationFlags() {
    return g_uiUniversalShaderCreationFlags;
}

void NiD3DShaderProgramCreator::SetUniversalShaderCreationFlags(std::uint32_t uiFlags) {
    g_uiUniversalShaderCreationFlags = uiFlags;
}

bool NiD3DShaderProgramCreator::ResolveProgramFile(const char* pcFileName, char* pcPath,
                                                   std::uint32_t uiSize) {
    if (!pcFileName || !*pcFileName) {
        NiShaderFactory::ReportError(1, false, "Invalid shader file name\n");
        return false;
    }
    if (!NiD3DShaderProgramFactory::ResolveProgramFileName(pcFileName, pcPath, uiSize)) {
        NiShaderFactory::ReportError(1, false, "Failed to find shader program file %s\n",
                                     pcFileName);
        return false;
    }
    return true;
}

std::unique_ptr<DWORD[]> NiD3DShaderProgramCreator::CopyCode(const void* pvCode,
                                                             std::uint32_t uiBytes,
                                                             std::uint32_t uiExtra) {
    // Rounds up to whole tokens: 10 bytes with no extra give (10 + 0 + 3) / 4 = 3 tokens, the last
    // two bytes staying zero. Widening uiBytes first keeps the sum from wrapping at 32 bits where
    // size_t is larger.
    const std::size_t uiWords =
        (std::size_t{uiBytes} + uiExtra + sizeof(DWORD) - 1) / sizeof(DWORD);
    // At least one token is allocated, so even for empty code null can only mean that memory ran
    // out.
    std::unique_ptr<DWORD[]> spCode(new (std::nothrow) DWORD[uiWords == 0 ? 1 : uiWords]());
    if (spCode && pvCode && uiBytes) {
        std::memcpy(spCode.get(), pvCode, uiBytes);
    }
    return spCode;
}

bool NiD3DShaderProgramCreator::MakeVertexShader(const DWORD* pkCode, const char* pcProgramName,
                                                 IDirect3DVertexShader9** ppkShader) {
    *ppkShader = nullptr;
    IDirect3DDevice9* pkDevice = NiD3DShaderProgramFactory::GetD3DDevice();
    // A missing device becomes an error code, so it takes the same reporting path as a refusal.
    const HRESULT hResult =
        pkDevice ? pkDevice->CreateVertexShader(pkCode, ppkShader) : D3DERR_INVALIDCALL;
    // Success without a shader counts as failure too.
    if (SUCCEEDED(hResult) && *ppkShader) {
        return true;
    }
    *ppkShader = nullptr;
    NiShaderFactory::ReportError(1, false, "Failed to create vertex shader\nError 0x%08x\n",
                                 static_cast<unsigned int>(hResult));
    // Creation passes an empty string for a missing name and still gets this second report;
    // recreation passes null, which leaves it out.
    if (pcProgramName) {
        NiShaderFactory::ReportError(1, false, "Failed CreateVertexShader call on %s\n",
                                     pcProgramName);
    }
    return false;
}

bool NiD3DShaderProgramCreator::MakePixelShader(const DWORD* pkCode, const char* pcProgramName,
                                                IDirect3DPixelShader9** ppkShader) {
    *ppkShader = nullptr;
    IDirect3DDevice9* pkDevice = NiD3DShaderProgramFactory::GetD3DDevice();
    const HRESULT hResult =
        pkDevice ? pkDevice->CreatePixelShader(pkCode, ppkShader) : D3DERR_INVALIDCALL;
    if (SUCCEEDED(hResult) && *ppkShader) {
        return true;
    }
    *ppkShader = nullptr;
    NiShaderFactory::ReportError(1, false, "Failed to create pixel shader\nError 0x%08x\n",
                                 static_cast<unsigned int>(hResult));
    // The same rule as for vertex shaders: null, not an empty name, suppresses this report.
    if (pcProgramName) {
        NiShaderFactory::ReportError(1, false, "Failed CreatePixelShader call on %s\n",
                                     pcProgramName);
    }
    return false;
}
