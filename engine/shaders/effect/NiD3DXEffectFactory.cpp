/*
 * Compiles .fx files through D3DX, registers them by name, and drops or notifies their effects
 * when the Direct3D device changes. A load looks in the map first, then resolves the path,
 * compiles with the held device (or into an effect compiler without one) and hands the result to
 * the file object, which reads and links it. Renderer, device, flags and folder are static, so
 * they can be set before a factory exists; the map and the two notice stamps belong to the factory
 * object. The renderer has to be set before a known but unloaded file can be compiled again.
 */
#include "engine/shaders/effect/NiD3DXEffectFactory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/object/NiSystem.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "platform/d3dx9/D3DX9Effect.h"

namespace {

// The renderer framework's shader-compile flags: nothing sets them.
constexpr std::uint32_t FRAMEWORK_SHADER_FLAGS = 0;

// The longest extension the file-name test looks at, as the path splitting gives it.
constexpr std::uint32_t EXTENSION_SIZE = 256;

// CopyBounded
//   pcText into pcOut of uiSize bytes, cut and always terminated (nothing for a size of 0).
void CopyBounded(char* pcOut, std::uint32_t uiSize, const char* pcText) {
    if (uiSize == 0) {
        return;
    }
    // snprintf writes at most uiSize - 1 characters and the terminator: with uiSize 4, "abcdef"
    // becomes "abc".
    std::snprintf(pcOut, uiSize, "%s", pcText);
}

// IsEffectFileName
//   Whether the name's extension is ".fx", letter case aside.
bool IsEffectFileName(const char* pcName) {
    char acExtension[EXTENSION_SIZE];
    NiD3DUtility::GetFileExtension(pcName, acExtension, sizeof(acExtension));
    return NiStricmp(acExtension, ".fx") == 0;
}

// ErrorText
//   The text of a compiler's error buffer, up to its first terminator; empty for none.
std::string ErrorText(ID3DXBuffer* pkErrors) {
    if (!pkErrors || !pkErrors->GetBufferPointer()) {
        return std::string();
    }
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    // The buffer's own size bounds the read, so the text need not be terminated. Without a
    // terminator find gives npos and substr keeps the whole text.
    const std::string kText(pcText, pkErrors->GetBufferSize());
    return kText.substr(0, kText.find('\0'));
}

} // namespace

NiD3DXEffectFactory::~NiD3DXEffectFactory() {
    m_kFiles.RemoveAll();
}

NiD3DXEffectFile* NiD3DXEffectFactory::FindEffectFile(const char* pcName) const {
    NiD3DXEffectFile* pkFile = nullptr;
    if (!pcName || !m_kFiles.GetAt(pcName, pkFile)) {
        return nullptr;
    }
    return pkFile;
}

void NiD3DXEffectFactory::AddEffectFile(NiD3DXEffectFile* pkFile) {
    if (!pkFile || !pkFile->GetName() || pkFile->GetName()[0] == '\0') {
        return;
    }
    // The map holds a plain pointer and uses the file's own name text, so the name must be set
    // before this call and stay unchanged while the file is known.
    m_kFiles.SetAt(pkFile->GetName(), pkFile);
}

void NiD3DXEffectFactory::RemoveEffectFile(const char* pcName) {
    if (!pcName) {
        return;
    }
    m_kFiles.RemoveAt(pcName);
}

// A private template with its body here can be used from this source file only. GetNext moves kPos
// on before the visit, and the visitors passed below change a file's effect, not the map.
template <class TVISIT>
void NiD3DXEffectFactory::ForEachFile(TVISIT&& fnVisit) const {
    NiTextHashMap<NiD3DXEffectFile*>::Position kPos = m_kFiles.GetFirstPos();
    while (kPos) {
        const char* pcName = nullptr;
        NiD3DXEffectFile* pkFile = nullptr;
        m_kFiles.GetNext(kPos, pcName, pkFile);
        if (pkFile) {
            fnVisit(*pkFile);
        }
    }
}

NiD3DXEffectFactory* NiD3DXEffectFactory::GetFactory(bool bCreate) {
    if (!ms_pkFactory && bCreate) {
        ms_pkFactory = new NiD3DXEffectFactory;
    }
    return ms_pkFactory;
}

NiD3DXEffectFile* NiD3DXEffectFactory::LoadEffectFile(const char* pcName) {
    NiD3DXEffectFactory* pkFactory = GetFactory(true);
    if (!pcName || pcName[0] == '\0') {
        return nullptr;
    }
    NiD3DXEffectFile* pkFile = pkFactory->FindEffectFile(pcName);
    if (pkFile) {
        // Without a renderer a known file is returned as it stands: its parameters and technique
        // sets can be used, but it may hold no effect.
        if ((pkFile->GetEffect() && pkFile->IsLoaded()) || !ms_pkRenderer) {
            return pkFile;
        }
        // Compiling into the known object keeps pointers to it valid. The outcome is read from
        // pkFile: a failed compile clears this local pointer, so the caller gets null, while the
        // file stays in the map and the next load tries again.
        CompileEffectFile(pcName, pkFile);
        return pkFile;
    }
    if (!CompileEffectFile(pcName, pkFile) || !pkFile) {
        return nullptr;
    }
    // Without a device, SetEffect has read the description from an effect compiler and left the
    // file unloaded. That effect cannot draw, so it is dropped, but the parameters and sets read
    // from it stay. A later load with a renderer compiles into this same file.
    if (!pkFile->GetEffect() || !pkFile->IsLoaded()) {
        pkFile->ReleaseEffect();
    }
    pkFactory->AddEffectFile(pkFile);
    return pkFile;
}

bool NiD3DXEffectFactory::CompileEffectFile(const char* pcName, NiD3DXEffectFile*& pkFile) {
    if (!pcName || pcName[0] == '\0') {
        NiShaderFactory::ReportError(1, true, "Missing D3D Effect file name\n");
        return false;
    }
    // The extension is tested before any disk access: "Water.FX" passes, "water.fxo" does not.
    if (!IsEffectFileName(pcName)) {
        pkFile = nullptr;
        NiShaderFactory::ReportError(1, true, "Invalid D3D Effect file %s\n", pcName);
        return false;
    }
    char acPath[PATH_SIZE];
    if (!FindEffectFilePath(pcName, acPath, sizeof(acPath))) {
        NiShaderFactory::ReportError(1, true, "Failed to find D3D Effect file %s\n", pcName);
        return false;
    }

    const DWORD uiFlags = ms_uiEffectCompileFlags | FRAMEWORK_SHADER_FLAGS;
    ID3DXBaseEffect* pkEffect = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    HRESULT hr = E_FAIL;
    // Both interfaces derive from ID3DXBaseEffect, so the code after this branch handles either
    // one alike.
    if (ms_pkD3DDevice) {
        ID3DXEffect* pkDeviceEffect = nullptr;
        hr = D3DXCreateEffectFromFileA(ms_pkD3DDevice, acPath, nullptr, nullptr, uiFlags, nullptr,
                                       &pkDeviceEffect, &pkErrors);
        pkEffect = pkDeviceEffect;
    } else {
        ID3DXEffectCompiler* pkCompiler = nullptr;
        hr = D3DXCreateEffectCompilerFromFileA(acPath, nullptr, nullptr, uiFlags, &pkCompiler,
                                               &pkErrors);
        pkEffect = pkCompiler;
    }
    // ErrorText copies the messages, which lets the buffer go before the report is made. D3DX can
    // also fill the buffer with warnings on success, so it is released on both paths.
    const std::string kErrors = FAILED(hr) ? ErrorText(pkErrors) : std::string();
    if (pkErrors) {
        pkErrors->Release();
    }
    if (FAILED(hr) || !pkEffect) {
        if (pkEffect) {
            pkEffect->Release();
        }
        NiShaderFactory::ReportError(
            1, true, "Failed to compile D3D Effect using Temp Device:\n %s\n", kErrors.c_str());
        pkFile = nullptr;
        return false;
    }

    // A null pkFile means a first load. The name is set here because AddEffectFile ignores a file
    // without one. A known file keeps its object and name and only gets a new effect.
    if (!pkFile) {
        pkFile = new NiD3DXEffectFile;
        pkFile->SetName(pcName);
    }
    pkFile->SetEffect(pkEffect, ms_pkD3DDevice);
    // The file holds its own reference.
    pkEffect->Release();
    return true;
}

bool NiD3DXEffectFactory::FindEffectFilePath(const char* pcName, char* pcPath,
                                             std::uint32_t uiSize) {
    if (!pcName || !pcPath || uiSize == 0) {
        return false;
    }
    // A name that exists as given wins, even when the effect folder holds a file of the same name.
    if (NiFile::Access(pcName, NiFile::READ_ONLY)) {
        CopyBounded(pcPath, uiSize, pcName);
        return true;
    }
    if (!ms_pkFactory) {
        NiShaderFactory::ReportError(1, true, "No valid D3D Effect factory\n");
        return false;
    }
    char acDrive[NiPathParts::MAX_DRIVE];
    char acDir[NiPathParts::MAX_DIR];
    char acFileName[NiPathParts::MAX_FNAME];
    char acExtension[NiPathParts::MAX_EXT];
    // Only the file name and extension are used from here on: with the folder "fx", the name
    // "maps\water.fx" is looked for as "fx\water.fx".
    NiD3DUtility::GetSplitPath(pcName, acDrive, acDir, acFileName, acExtension);
    const char* pcDirectory = ms_pcEffectDirectory.get();
    if (!pcDirectory || pcDirectory[0] == '\0') {
        NiShaderFactory::ReportError(1, true, "Invalid or no D3D Effect directory\n");
        return false;
    }
    // An empty folder was turned away above, so strlen - 1 is a valid index. A separator is added
    // only when missing: "fx/" gives "fx/water.fx" and "fx" gives "fx\water.fx".
    const char cLast = pcDirectory[std::strlen(pcDirectory) - 1];
    if (cLast == '/' || cLast == '\\') {
        std::snprintf(pcPath, uiSize, "%s%s%s", pcDirectory, acFileName, acExtension);
    } else {
        std::snprintf(pcPath, uiSize, "%s\\%s%s", pcDirectory, acFileName, acExtension);
    }
    if (NiFile::Access(pcPath, NiFile::READ_ONLY)) {
        return true;
    }
    NiShaderFactory::ReportError(1, true, "D3D Effect file not found %s\n", pcName);
    return false;
}

void NiD3DXEffectFactory::SetRenderer(NiDX9Renderer* pkRenderer) {
    if (pkRenderer == ms_pkRenderer) {
        return;
    }
    // When the new renderer uses the device already held, SetD3DDevice returns at once and the
    // effects stay loaded.
    if (pkRenderer) {
        SetD3DDevice(pkRenderer->GetD3DDevice());
    } else if (ms_pkD3DDevice) {
        ms_pkD3DDevice->Release();
        ms_pkD3DDevice = nullptr;
        ReleaseAllEffects();
    }
    ms_pkRenderer = pkRenderer;
}

void NiD3DXEffectFactory::SetD3DDevice(IDirect3DDevice9* pkDevice) {
    // This test matters for the order below: the old device is released before the new one gets
    // its reference, which could destroy the device if both were the same.
    if (pkDevice == ms_pkD3DDevice) {
        return;
    }
    if (ms_pkD3DDevice) {
        ms_pkD3DDevice->Release();
    }
    ms_pkD3DDevice = pkDevice;
    if (ms_pkD3DDevice) {
        ms_pkD3DDevice->AddRef();
    }
    ReleaseAllEffects();
}

void NiD3DXEffectFactory::ReleaseAllEffects() {
    if (ms_pkFactory) {
        ms_pkFactory->ForEachFile([](NiD3DXEffectFile& kFile) { kFile.ReleaseEffect(); });
    }
}

void NiD3DXEffectFactory::OnLostDevice(std::uint32_t uiStamp) {
    NiD3DXEffectFactory* pkFactory = ms_pkFactory;
    // With stamp 3, the first call reaches the files and stores 3; further calls with 3 return
    // here. Lost and reset notices keep separate stamps, so one does not hold back the other when
    // both carry the same number.
    if (!pkFactory || uiStamp == pkFactory->m_uiLostStamp) {
        return;
    }
    pkFactory->ForEachFile([](NiD3DXEffectFile& kFile) { kFile.OnLostDevice(); });
    pkFactory->m_uiLostStamp = uiStamp;
}

void NiD3DXEffectFactory::OnResetDevice(std::uint32_t uiStamp) {
    NiD3DXEffectFactory* pkFactory = ms_pkFactory;
    if (!pkFactory || uiStamp == pkFactory->m_uiResetStamp) {
        return;
    }
    pkFactory->ForEachFile([](NiD3DXEffectFile& kFile) { kFile.OnResetDevice(); });
    pkFactory->m_uiResetStamp = uiStamp;
}

void NiD3DXEffectFactory::Shutdown() {
    // With the factory gone first, a file destroyed later gets null from GetFactory(false) and
    // skips its removal. Each file still drops its own effect in its destructor.
    delete ms_pkFactory;
    ms_pkFactory = nullptr;
    // Without the factory no effect is visited.
    if (ms_pkD3DDevice) {
        ms_pkD3DDevice->Release();
        ms_pkD3DDevice = nullptr;
    }
    ms_pkRenderer = nullptr;
    ms_pcEffectDirectory.reset();
}

void NiD3DXEffectFactory::SetEffectDirectory(const char* pcDirectory) {
    if (!pcDirectory || pcDirectory[0] == '\0') {
        ms_pcEffectDirectory.reset();
        return;
    }
    const std::size_t uiLength = std::strlen(pcDirectory);
    ms_pcEffectDirectory.reset(new char[uiLength + 1]);
    std::memcpy(ms_pcEffectDirectory.get(), pcDirectory, uiLength + 1);
}
