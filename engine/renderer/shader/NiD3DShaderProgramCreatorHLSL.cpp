/*
 * Compiles HLSL source with D3DX into tokens and a constant table, and builds high-level vertex
 * and pixel programs from them. The four public create methods pass either a file name or a buffer
 * to one private method per shader kind, which fills in a missing entry point and target, compiles
 * through CompileSource, makes the device shader and then fills the program. The constant table is
 * a counted COM object, so each path must release or hand on its reference. Recreating uses the
 * program's kept tokens, from which the table is read again, and compiles nothing.
 */
#include "engine/renderer/shader/NiD3DShaderProgramCreatorHLSL.h"

#include <cstring>
#include <string>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/renderer/shader/NiD3DHLSLPixelShader.h"
#include "engine/renderer/shader/NiD3DHLSLVertexShader.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "platform/d3d9/ComRef.h"
#include "platform/d3dx9/D3DX9Profiles.h"
#include "platform/d3dx9/D3DX9Shader.h"

namespace {

// The entry point compiled when none is given.
constexpr const char* kDefaultEntryPoint = "main";

// CompilerText
//   The text of an error buffer (it ends in a NUL); empty for none.
std::string CompilerText(ID3DXBuffer* pkErrors) {
    // The pointer must not be null here; both compile methods test pkErrors before they call. The
    // search for the NUL is bounded by the buffer's size.
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    return std::string(pcText, strnlen(pcText, pkErrors->GetBufferSize()));
}

// ReleaseObject
//   Releases the object when there is one and clears the pointer.
template <class T>
void ReleaseObject(T*& pkObject) {
    // The pointer is taken by reference and cleared, so releasing the same variable twice, or one
    // that was never filled, does nothing the second time.
    if (pkObject) {
        pkObject->Release();
        pkObject = nullptr;
    }
}

// ReadConstantTable
//   The constant table of the code, or null when it has none.
ID3DXConstantTable* ReadConstantTable(const DWORD* pkCode) {
    // On success the caller owns the reference returned and has to release it; the recreate
    // methods do so by adopting it into a ComRef.
    ID3DXConstantTable* pkTable = nullptr;
    if (FAILED(D3DXGetShaderConstantTable(pkCode, &pkTable))) {
        return nullptr;
    }
    return pkTable;
}

} // namespace

NiD3DShaderProgramCreatorHLSL::~NiD3DShaderProgramCreatorHLSL() = default;

bool NiD3DShaderProgramCreatorHLSL::CompileShaderFromFile(const char* pcFileName,
                                                          const char* pcEntryPoint,
                                                          const char* pcShaderTarget,
                                                          std::unique_ptr<DWORD[]>& spCode,
                                                          std::uint32_t& uiCodeSize,
                                                          ID3DXConstantTable*& pkConstantTable) {
    // All three outputs are cleared first, so on failure the caller finds no code, size 0 and no
    // table. The old table pointer is overwritten, not released, so the caller must not pass in
    // one it still owns.
    spCode.reset();
    uiCodeSize = 0;
    pkConstantTable = nullptr;
    char acPath[NiD3DShaderProgramFactory::MAX_PATH_LENGTH];
    if (!ResolveProgramFile(pcFileName, acPath, sizeof(acPath))) {
        return false;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    // Both sets of flags go to the compiler unmasked, unlike in the assembly creator, which keeps
    // two bits. The two nulls mean no macro definitions and no include handler of our own.
    const HRESULT hResult = D3DXCompileShaderFromFileA(
        acPath, nullptr, nullptr, pcEntryPoint, pcShaderTarget,
        m_uiShaderCreationFlags | GetUniversalShaderCreationFlags(), &pkCode, &pkErrors, &pkTable);
    bool bResult = false;
    if (FAILED(hResult) || !pkCode) {
        if (pkErrors) {
            // The entry point is printed as a string, which is one reason the create methods
            // replace a null one before compiling.
            NiShaderFactory::ReportError(1, false,
                                         "Failed to compile shader %s in file %s\nError: %s\n",
                                         pcEntryPoint, pcFileName, CompilerText(pkErrors).c_str());
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to compile shader %s in file %s\nError: NONE REPORTED\n",
                pcEntryPoint, pcFileName);
        }
        ReleaseObject(pkTable);
    } else {
        spCode = CopyCode(pkCode->GetBufferPointer(), pkCode->GetBufferSize());
        // The size and the table are handed out only with a successful copy, so the caller never
        // receives a table without code.
        if (spCode) {
            uiCodeSize = pkCode->GetBufferSize();
            pkConstantTable = pkTable;
            // Ownership of the table has passed to the caller; clearing the local pointer keeps
            // the release below from dropping that reference.
            pkTable = nullptr;
            bResult = true;
        }
        // Has an effect only when the copy failed and the table was not handed on.
        ReleaseObject(pkTable);
    }
    ReleaseObject(pkCode);
    ReleaseObject(pkErrors);
    return bResult;
}

bool NiD3DShaderProgramCreatorHLSL::CompileShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcEntryPoint,
    const char* pcShaderTarget, std::unique_ptr<DWORD[]>& spCode, std::uint32_t& uiCodeSize,
    ID3DXConstantTable*& pkConstantTable) {
    spCode.reset();
    uiCodeSize = 0;
    pkConstantTable = nullptr;
    if (!pvBuffer || uiBufferSize == 0) {
        NiShaderFactory::ReportError(1, false, "Invalid shader buffer\n");
        return false;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    // The source length is passed explicitly, so the buffer needs no terminating NUL.
    const HRESULT hResult = D3DXCompileShader(
        static_cast<const char*>(pvBuffer), uiBufferSize, nullptr, nullptr, pcEntryPoint,
        pcShaderTarget, m_uiShaderCreationFlags | GetUniversalShaderCreationFlags(), &pkCode,
        &pkErrors, &pkTable);
    bool bResult = false;
    if (FAILED(hResult) || !pkCode) {
        if (pkErrors) {
            NiShaderFactory::ReportError(1, false,
                                         "Failed to assemble shader %s from memory\nError: %s\n",
                                         pcEntryPoint, CompilerText(pkErrors).c_str());
        } else {
            NiShaderFactory::ReportError(
                1, false, "Failed to assemble shader %s from memory\nError: NONE REPORTED\n",
                pcEntryPoint);
        }
    } else {
        // The copy outlives the D3DX buffer, which is released at the end of the method.
        spCode = CopyCode(pkCode->GetBufferPointer(), pkCode->GetBufferSize());
        if (spCode) {
            uiCodeSize = pkCode->GetBufferSize();
            pkConstantTable = pkTable;
            pkTable = nullptr;
            bResult = true;
        }
    }
    // One release serves both outcomes: it frees the table after a failed compile or copy, and
    // does nothing after a handover, when pkTable is null.
    ReleaseObject(pkTable);
    ReleaseObject(pkCode);
    ReleaseObject(pkErrors);
    return bResult;
}

bool NiD3DShaderProgramCreatorHLSL::CompileSource(
    const char* pcFileName, const void* pvBuffer, std::uint32_t uiBufferSize,
    const char* pcEntryPoint, const char* pcShaderTarget, std::unique_ptr<DWORD[]>& spCode,
    std::uint32_t& uiCodeSize, ID3DXConstantTable*& pkConstantTable) {
    // The file name alone decides: any non-null one, even an empty string, selects the file and
    // ignores the buffer.
    return pcFileName
               ? CompileShaderFromFile(pcFileName, pcEntryPoint, pcShaderTarget, spCode, uiCodeSize,
                                       pkConstantTable)
               : CompileShaderFromBuffer(pvBuffer, uiBufferSize, pcEntryPoint, pcShaderTarget,
                                         spCode, uiCodeSize, pkConstantTable);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShader(
    const char* pcFileName, const void* pvBuffer, std::uint32_t uiBufferSize,
    const char* pcProgramName, const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9* pkDeclaration, bool bSoftwareVP) {
    // The defaults are settled before compiling because the same values are used by the compiler,
    // printed in its error reports and stored in the program.
    if (!pcEntryPoint) {
        pcEntryPoint = kDefaultEntryPoint;
    }
    if (!pcShaderTarget) {
        // Without a target from the caller, D3DX names the vertex profile for the current device,
        // so the default can differ between machines.
        pcShaderTarget = D3DXGetVertexShaderProfile(NiD3DShaderProgramFactory::GetD3DDevice());
    }
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    ID3DXConstantTable* pkTable = nullptr;
    IDirect3DVertexShader9* pkD3DShader = nullptr;
    // The order matters: the device is asked only if compiling gave code. If it then refuses the
    // code, the table already belongs to this method and is released here; after a failed compile
    // pkTable is null and the release does nothing.
    if (!CompileSource(pcFileName, pvBuffer, uiBufferSize, pcEntryPoint, pcShaderTarget, spCode,
                       uiCodeSize, pkTable) ||
        !MakeVertexShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        ReleaseObject(pkTable);
        return nullptr;
    }
    NiD3DHLSLVertexShader* pkShader =
        new NiD3DHLSLVertexShader(NiD3DShaderProgramFactory::GetRenderer());
    pkShader->SetName(pcProgramName);
    // For source from memory pcFileName is null at this point.
    pkShader->SetFileName(pcFileName);
    pkShader->SetCode(uiCodeSize, std::move(spCode));
    pkShader->SetCreator(this);
    // The shader's reference is passed on with the program and not released here, unlike the
    // table's below.
    pkShader->SetVertexShader(pkD3DShader);
    pkShader->SetDeclaration(pkDeclaration);
    pkShader->SetSoftwareVertexProcessing(bSoftwareVP);
    pkShader->SetEntryPoint(pcEntryPoint);
    pkShader->SetShaderTarget(pcShaderTarget);
    pkShader->SetConstantTable(pkTable);
    // Drops the reference that came from the compile. The table lives on only through a reference
    // the program holds, so this must come after SetConstantTable.
    ReleaseObject(pkTable);
    return pkShader;
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShader(
    const char* pcFileName, const void* pvBuffer, std::uint32_t uiBufferSize,
    const char* pcProgramName, const char* pcEntryPoint, const char* pcShaderTarget) {
    if (!pcEntryPoint) {
        pcEntryPoint = kDefaultEntryPoint;
    }
    // The pixel counterpart of the vertex default: D3DX names the pixel profile for the current
    // device.
    if (!pcShaderTarget) {
        pcShaderTarget = D3DXGetPixelShaderProfile(NiD3DShaderProgramFactory::GetD3DDevice());
    }
    std::unique_ptr<DWORD[]> spCode;
    std::uint32_t uiCodeSize = 0;
    ID3DXConstantTable* pkTable = nullptr;
    IDirect3DPixelShader9* pkD3DShader = nullptr;
    // As for vertex programs, a table from a successful compile must be released when the device
    // then refuses the code.
    if (!CompileSource(pcFileName, pvBuffer, uiBufferSize, pcEntryPoint, pcShaderTarget, spCode,
                       uiCodeSize, pkTable) ||
        !MakePixelShader(spCode.get(), pcProgramName ? pcProgramName : "", &pkD3DShader)) {
        ReleaseObject(pkTable);
        return nullptr;
    }
    NiD3DHLSLPixelShader* pkShader =
        new NiD3DHLSLPixelShader(NiD3DShaderProgramFactory::GetRenderer());
    pkShader->SetName(pcProgramName);
    pkShader->SetFileName(pcFileName);
    pkShader->SetCode(uiCodeSize, std::move(spCode));
    pkShader->SetCreator(this);
    pkShader->SetPixelShader(pkD3DShader);
    pkShader->SetEntryPoint(pcEntryPoint);
    pkShader->SetShaderTarget(pcShaderTarget);
    pkShader->SetConstantTable(pkTable);
    // The local reference ends here, after the program has been given the table.
    ReleaseObject(pkTable);
    return pkShader;
}

NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char* pcEntryPoint,
    const char* pcShaderTarget, IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t,
    bool bSoftwareVP) {
    // A null file name becomes an empty one so that CompileSource still takes the file path, where
    // it is reported as an invalid file name. Left null, it would select the buffer and be
    // reported as an invalid buffer. The usage argument is not used by this creator.
    return CreateVertexShader(pcFileName ? pcFileName : "", nullptr, 0, pcProgramName, pcEntryPoint,
                              pcShaderTarget, pkDeclaration, bSoftwareVP);
}

NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcProgramName,
    const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t, bool bSoftwareVP) {
    // The null file name is what selects the buffer in CompileSource.
    return CreateVertexShader(nullptr, pvBuffer, uiBufferSize, pcProgramName, pcEntryPoint,
                              pcShaderTarget, pkDeclaration, bSoftwareVP);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char* pcEntryPoint,
    const char* pcShaderTarget) {
    // An empty string stands in for null here too, to stay on the file path and get the matching
    // report.
    return CreatePixelShader(pcFileName ? pcFileName : "", nullptr, 0, pcProgramName, pcEntryPoint,
                             pcShaderTarget);
}

NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiBufferSize, const char* pcProgramName,
    const char* pcEntryPoint, const char* pcShaderTarget) {
    return CreatePixelShader(nullptr, pvBuffer, uiBufferSize, pcProgramName, pcEntryPoint,
                             pcShaderTarget);
}

bool NiD3DShaderProgramCreatorHLSL::RecreateVertexShader(NiD3DVertexShader* pkShader) {
    if (!pkShader || !pkShader->GetCode()) {
        return false;
    }
    IDirect3DVertexShader9* pkD3DShader = nullptr;
    // The null name leaves out the report that would name the program; the one with the device's
    // result is still made.
    if (!MakeVertexShader(pkShader->GetCode(), nullptr, &pkD3DShader)) {
        return false;
    }
    // Set before the table is read, so a program whose code yields no table still gets its new
    // shader and the method returns true. In that case SetConstantTable is not called.
    pkShader->SetVertexShader(pkD3DShader);
    // Only high-level programs keep a table; this creator makes no others.
    if (const d3d9::ComRef<ID3DXConstantTable> spTable =
            d3d9::AdoptRef(ReadConstantTable(pkShader->GetCode()))) {
        // The cast is unchecked and relies on the program having been made by this creator, so
        // passing any other kind of vertex program here would be undefined behaviour.
        static_cast<NiD3DHLSLVertexShader*>(pkShader)->SetConstantTable(spTable);
    }
    return true;
}

bool NiD3DShaderProgramCreatorHLSL::RecreatePixelShader(NiD3DPixelShader* pkShader) {
    if (!pkShader || !pkShader->GetCode()) {
        return false;
    }
    IDirect3DPixelShader9* pkD3DShader = nullptr;
    if (!MakePixelShader(pkShader->GetCode(), nullptr, &pkD3DShader)) {
        return false;
    }
    pkShader->SetPixelShader(pkD3DShader);
    // AdoptRef takes over the reference from ReadConstantTable without adding one, and the ComRef
    // releases it when the if statement ends.
    if (const d3d9::ComRef<ID3DXConstantTable> spTable =
            d3d9::AdoptRef(ReadConstantTable(pkShader->GetCode()))) {
        // The same unchecked cast as for vertex programs: the program must be a high-level pixel
        // program.
        static_cast<NiD3DHLSLPixelShader*>(pkShader)->SetConstantTable(spTable);
    }
    return true;
}
