/*
 * Turns shader assembly into tokens with D3DX and wraps them, with the device's shader, in a new
 * program object. The create methods load the code through one of the two virtual loaders, have
 * the base class make the Direct3D shader, and only then allocate and fill the program. A derived
 * creator can therefore replace the loading and keep the rest. The program keeps its tokens, and
 * the recreate methods work from those alone, without the source text or the assembler.
 */
#include "engine/renderer/shader/NiD3DShaderProgramCreatorAsm.h"

#include <cstring>
#include <string>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

// ErrorText
//   The text of an error buffer (it ends in a NUL); empty for none.
std::string ErrorText(ID3DXBuffer* pkErrors) {
    // An empty buffer is answered here, before its pointer is asked for.
    if (!pkErrors || pkErrors->GetBufferSize() == 0) {
        return std::string();
    }
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    // The search for the NUL is bounded by the buffer's size, so text without one is cut at the
    // end of the buffer. A 6-byte buffer holding "abc" and a NUL gives 3 characters.
    return std::string(pcText, strnlen(pcText, pkErrors->GetBufferSize()));
}

// ReleaseBuffer
//   Releases the buffer when there is one.
void ReleaseBuffer(ID3DXBuffer* pkBuffer) {
    if (pkBuffer) {
        pkBuffer->Release();
    }
}

} // namespace

NiD3DShaderProgramCreatorAsm::~NiD3DShaderProgramCreatorAsm() = default;

// Reads the member directly, not through the virtual getter, so overriding GetShaderCreationFlags
// would not change what the assembler is given. Own flags 5 and universal flags 2 combine to 7, of
// which the mask leaves 3.
std::uint32_t NiD3DShaderProgramCreatorAsm::AssemblerFlags() const {
    return (m_uiShaderCreationFlags | GetUniversalShaderCreationFlags()) & 3u;
}

bool NiD3DShaderProgramCreatorAsm::LoadShaderCodeFromFile(const char* pcFileName,
                                                          std::unique_ptr<DWORD[]>& spCode,
                                                          std::uint32_t& uiCodeSize) {
    // The outputs are cleared before anything can fail, so a false result comes with null code and
    // size 0 even if the caller's variables held an earlier result.
    spCode.reset();
    uiCodeSize = 0;
    char acPath[NiD3DShaderProgramFactory::MAX_PATH_LENGTH];
    if (!ResolveProgramFile(pcFileName, acPath, sizeof(acPath))) {
        return false;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The two nulls mean no macro definitions and no include handler of our own.
    const HRESULT hResult =
        D3DXAssembleShaderFromFileA(acPath, nullptr, nullptr, AssemblerFlags(), &pkCode, &pkErrors);
    bool bResult = false;
    // A success code without a code buffer is treated as a failure, since the branch below needs
    // the buffer.
    if (FAILED(hResult) || !pkCode) {
        if (pkErrors) {
            // The report names the file as the caller gave it, not the resolved path. The
            // temporary string lives until the call returns, which keeps its c_str() valid.
            NiShaderFactory::ReportError(1, false, "Failed to assemble shader %s\nError: %s\n",
                                         pcFileName, ErrorText(pkErrors).c_str());
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to assemble shader %s\nError: NONE REPORTED\n", pcFileName);
        }
    } else {
        // The tokens are copied because the D3DX buffer is released below, while the program needs
        // them for as long as its shader may have to be made again.
        spCode = CopyCode(pkCode->GetBufferPointer(), pkCode->GetBufferSize());
        // This is the exact byte count from D3DX, not the size of the block, which is rounded up
        // to whole tokens. A failed copy leaves it 0 and returns false without a report.
        uiCodeSize = spCode ? pkCode->GetBufferSize() : 0;
        bResult = spCode != nullptr;
    }
    // Both buffers are released on every path from here. D3DX may also fill the error buffer on
    // success, and such warnings are dropped.
    ReleaseBuffer(pkCode);
    ReleaseBuffer(pkErrors);
    return bResult;
}

bool NiD3DShaderProgramCreatorAsm::LoadShaderCodeFromBuffer(const void* pvBuffer,
                                                            std::uint32_t uiBufferSize,
                                                            std::unique_ptr<DWORD[]>& spCode,
                                                            std::uint32_t& uiCodeSize) {
    spCode.reset();
    uiCodeSize = 0;
    // Checked before the assembler is called, so an empty buffer gets its own message and not an
    // assembler error.
    if (!pvBuffer || uiBufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return false;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The length is passed explicitly, so the text needs no terminating NUL.
    const HRESULT hResult =
        D3DXAssembleShader(static_cast<const char*>(pvBuffer), uiBufferSize, nullptr, nullptr,
                           AssemblerFlags(), &pkCode, &pkErrors);
    bool bResult = false;
    if (FAILED(hResult) || !pkCode) {
        if (pkErrors) {
            NiShaderFactory::ReportError(1, false,
                                         "Failed to assemble shader from memory\nError: %s\n",
                                         ErrorText(pkErrors).c_str());
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to assemble shader from memory\nError: NONE REPORTED\n");
        }
    } else {
        // As in the file version, the copy must be made before the buffer is released.
        spCode = CopyCode(pkCode->GetBufferPointer(), pkCode->GetBufferSize());
        uiCodeSize = spCode ? pkCode->GetBufferSize() : 0;
        bResult = spCode != nullptr;
    }
    ReleaseBuffer(pkCode);
    ReleaseBuffer(pkErrors);
    return bResult;
}

namespace {

// FinishVertexShader
//   The new program filled in the creators' order.
NiD3DVertexShader* FinishVertexShader(NiD3DShaderProgramCreator* pkCreator,
                                      NiD3DVertexShader* pkShader, const char* pcProgramName,
                                      const char* pcFileName, std::unique_ptr<DWORD[]> spCode,
                                      std::uint32_t uiCodeSize, IDirect3DVertexShader9* pkD3DShader,
                                      IDirect3DVertexDeclaration9* pkDeclaration,
                                      std::uint32_t uiUsage, bool bSoftwareVP) {
    pkShader->SetName(pcProgramName);
    pkShader->SetFileName(pcFileName);
    // The block moves into the program here, so the caller's spCode is empty afterwards.
    pkShader->SetCode(uiCodeSize, std::move(spCode));
    pkShader->SetCreator(pkCreator);
    // The reference obtained from MakeVertexShader goes along with the program: neither this
    // function nor its callers release it.
    pkShader->SetVertexShader(pkD3DShader);
    pkShader->SetDeclaration(pkDeclaration);
    pkShader->SetUsage(uiUsage);
    pkShader->SetSoftwareVertexProcessing(bSoftwareVP);
    return pkShader;
}

} // namespace

NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char*, const char*,
    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage, bool bSoftwareVP) {
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    // A virtual call, so a derived creator's own loader supplies the tokens here.
    if (!LoadShaderCodeFromFile(pcFileName, spCode, uiCodeSize)) {
        return nullptr;
    }
    IDirect3DVertexShader9* pkD3DShader = nullptr;
    if (!MakeVertexShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        return nullptr;
    }
    // The program is allocated only once code and shader both exist, so the failure returns above
    // have no half-filled object to undo.
    return FinishVertexShader(this, new NiD3DVertexShader(NiD3DShaderProgramFactory::GetRenderer()),
                              pcProgramName, pcFileName, std::move(spCode), uiCodeSize, pkD3DShader,
                              pkDeclaration, uiUsage, bSoftwareVP);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorAsm::CreateVertexShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcProgramName, const char*,
    const char*, IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage,
    bool bSoftwareVP) {
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    if (!LoadShaderCodeFromBuffer(pvBuffer, uiBufferSize, spCode, uiCodeSize)) {
        return nullptr;
    }
    IDirect3DVertexShader9* pkD3DShader = nullptr;
    if (!MakeVertexShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        return nullptr;
    }
    // Text from memory has no file name, so null is passed in its place.
    return FinishVertexShader(this, new NiD3DVertexShader(NiD3DShaderProgramFactory::GetRenderer()),
                              pcProgramName, nullptr, std::move(spCode), uiCodeSize, pkD3DShader,
                              pkDeclaration, uiUsage, bSoftwareVP);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromFile(const char* pcFileName,
                                                                          const char* pcProgramName,
                                                                          const char*,
                                                                          const char*) {
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    if (!LoadShaderCodeFromFile(pcFileName, spCode, uiCodeSize)) {
        return nullptr;
    }
    IDirect3DPixelShader9* pkD3DShader = nullptr;
    if (!MakePixelShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        return nullptr;
    }
    // A pixel program has no declaration, usage or software-processing flag, so it is filled here
    // and not through FinishVertexShader.
    NiD3DPixelShader* pkShader = new NiD3DPixelShader(NiD3DShaderProgramFactory::GetRenderer());
    pkShader->SetName(pcProgramName);
    pkShader->SetFileName(pcFileName);
    pkShader->SetCode(uiCodeSize, std::move(spCode));
    pkShader->SetCreator(this);
    pkShader->SetPixelShader(pkD3DShader);
    return pkShader;
}

NiD3DPixelShader* NiD3DShaderProgramCreatorAsm::CreatePixelShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcProgramName, const char*,
    const char*) {
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    if (!LoadShaderCodeFromBuffer(pvBuffer, uiBufferSize, spCode, uiCodeSize)) {
        return nullptr;
    }
    IDirect3DPixelShader9* pkD3DShader = nullptr;
    if (!MakePixelShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        return nullptr;
    }
    // SetFileName is left out because the code came from memory.
    NiD3DPixelShader* pkShader = new NiD3DPixelShader(NiD3DShaderProgramFactory::GetRenderer());
    pkShader->SetName(pcProgramName);
    pkShader->SetCode(uiCodeSize, std::move(spCode));
    pkShader->SetCreator(this);
    pkShader->SetPixelShader(pkD3DShader);
    return pkShader;
}

bool NiD3DShaderProgramCreatorAsm::RecreateVertexShader(NiD3DVertexShader* pkShader) {
    if (!pkShader || !pkShader->GetCode()) {
        return false;
    }
    IDirect3DVertexShader9* pkD3DShader = nullptr;
    // Works from the kept tokens, so later changes to the flags or the source file have no effect
    // on the result.
    if (!MakeVertexShader(pkShader->GetCode(), nullptr, &pkD3DShader)) {
        return false;
    }
    // Reached only when the device has accepted the code; after a failure the program's shader
    // setting is left untouched.
    pkShader->SetVertexShader(pkD3DShader);
    return true;
}

bool NiD3DShaderProgramCreatorAsm::RecreatePixelShader(NiD3DPixelShader* pkShader) {
    if (!pkShader || !pkShader->GetCode()) {
        return false;
    }
    IDirect3DPixelShader9* pkD3DShader = nullptr;
    if (!MakePixelShader(pkShader->GetCode(), nullptr, &pkD3DShader)) {
        return false;
    }
    // As for vertex programs, the shader is replaced only after the new one exists.
    pkShader->SetPixelShader(pkD3DShader);
    return true;
}
