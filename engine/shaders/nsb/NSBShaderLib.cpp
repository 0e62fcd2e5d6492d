/*
 * Loads stored shaders from disk into a list and answers requests for them by name.
 * NSBShaderLibClassCreate drives the start-up path: it goes through LoadNSBShaders to the
 * directory walk, then each file is read into a shader and inserted into the list and the library
 * description. Later requests go through GetShader, which finds the stored shader and has it build
 * a binary shader. The list holds the references that keep stored shaders alive between requests.
 */
#include "engine/shaders/nsb/NSBShaderLib.h"

#include <cstring>

#include "engine/core/object/NiTypeRecord.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/shaders/nsb/NSBFile.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/shaders/nsb/ShaderFileSearch.h"
#include "platform/system/DebugOutput.h"

namespace {

// Only the module's three functions touch this flag; loading a library does not consult it.
bool g_bModuleInitialized = false;

} // namespace

NSBShaderLib::NSBShaderLib() : NiD3DShaderLibrary("NSBShaderLib") {}

NSBShaderLib::~NSBShaderLib() {
    OutputDebugStringA("Releasing Binary Shaders!\n");
    // Drops the list's references; a stored shader that a binary shader still holds lives on.
    m_kShaders.clear();
}

NSBShaderLib* NSBShaderLib::LoadNSBShaders(int iDirectoryCount, char* apcDirectories[],
                                           bool bRecurse) {
    // Nothing holds the library until the caller does; a new object may be deleted directly.
    NSBShaderLib* pkLibrary = new NSBShaderLib;
    for (int i = 0; i < iDirectoryCount; i++) {
        const char* pcDirectory = apcDirectories ? apcDirectories[i] : nullptr;
        if (!pkLibrary->LoadDirectory(pcDirectory, bRecurse)) {
            NiD3DUtility::Log("LoadNSBShaders failed on %s\n", pcDirectory ? pcDirectory : "");
        }
    }
    // The list decides the result, not the directories' return values: with one directory failing
    // and another loading a single shader, the library is still returned. A directory without
    // matching files counts as a success yet can leave the list empty.
    if (pkLibrary->m_kShaders.empty()) {
        delete pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}

bool NSBShaderLib::LoadDirectory(const char* pcDirectory, bool bRecurse) {
    ShaderFileList kFiles;
    FindShaderFiles(pcDirectory, ".NSB", bRecurse, kFiles);
    bool bLoadedOne = false;
    bool bFailedOne = false;
    for (const std::string& kPath : kFiles) {
        const std::string kTitle = GetShaderFileTitle(kPath.c_str());
        // The file title is compared with the names of the shaders already held, so a match is
        // skipped before it is read. It counts as neither loaded nor failed. Earlier directories
        // share the list and therefore take precedence.
        if (GetNSBShader(kTitle.c_str())) {
            NiD3DUtility::Log("%s (%s) already loaded?\n", kTitle.c_str(), kPath.c_str());
            continue;
        }
        if (LoadShaderFile(kPath.c_str())) {
            bLoadedOne = true;
        } else {
            bFailedOne = true;
        }
    }
    // One loaded and two failed gives true, no files at all gives true, and two failed with none
    // loaded gives false.
    return bLoadedOne || !bFailedOne;
}

bool NSBShaderLib::LoadShaderFile(const char* pcPath) {
    NiD3DUtility::Log("Attempting to load %s\n", pcPath);
    NSBShaderPtr spShader = new NSBShader;
    if (!spShader->LoadFromFile(pcPath)) {
        NiD3DUtility::Log("Failed to load %s\n", pcPath);
        return false;
    }
    NiD3DUtility::Log("Loaded %s\n", pcPath);
    // The list takes its own reference here, so the shader outlives the local pointer.
    InsertNSBShader(spShader);
    return true;
}

NiShader* NSBShaderLib::GetShader(NiRenderer* pkRenderer, const char* pcName,
                                  std::uint32_t uiImplementation) {
    NSBShader* pkShader = GetNSBShader(pcName);
    if (!pkShader) {
        return nullptr;
    }
    return pkShader->GetD3DShader(NiDynamicCast<NiDX9Renderer>(pkRenderer), uiImplementation);
}

NSBShader* NSBShaderLib::GetNSBShader(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    // Entries without a name are passed over, since strcmp must not be given null. The result is
    // borrowed from the list.
    for (const NSBShaderPtr& spShader : m_kShaders) {
        const char* pcShaderName = spShader ? spShader->GetName() : nullptr;
        if (pcShaderName && std::strcmp(pcShaderName, pcName) == 0) {
            return spShader;
        }
    }
    return nullptr;
}

bool NSBShaderLib::InsertNSBShader(NSBShader* pkShader) {
    if (!pkShader) {
        return false;
    }
    if (GetNSBShader(pkShader->GetName())) {
        NiD3DUtility::Log("Shader %s already in list??\n", pkShader->GetName());
        return false;
    }
    m_kShaders.emplace_back(pkShader);
    // AddToDescription uses the description unchecked, so it has to exist before that call.
    if (!m_spShaderLibraryDesc) {
        m_spShaderLibraryDesc = new NiShaderLibraryDesc;
    }
    AddToDescription(pkShader);
    return true;
}

void NSBShaderLib::AddToDescription(NSBShader* pkShader) {
    NiShaderLibraryDesc* pkDesc = m_spShaderLibraryDesc;
    pkDesc->AddShaderInfo(pkShader->GetShaderDesc());
    // Both ends of each version range go through the same call, so the description sees the lowest
    // and the highest version.
    pkDesc->AddPixelShaderVersion(pkShader->GetMinPixelShaderVersion());
    pkDesc->AddPixelShaderVersion(pkShader->GetMaxPixelShaderVersion());
    pkDesc->AddVertexShaderVersion(pkShader->GetMinVertexShaderVersion());
    pkDesc->AddVertexShaderVersion(pkShader->GetMaxVertexShaderVersion());
    pkDesc->AddUserVersion(pkShader->GetMinUserVersion());
    pkDesc->AddUserVersion(pkShader->GetMaxUserVersion());
    pkDesc->AddPlatformFlags(pkShader->GetPlatformFlags());
}

bool NSBShaderLibClassCreate(NiRenderer* pkRenderer, int iDirectoryCount, char* apcDirectories[],
                             bool bRecurse, NiShaderLibrary** ppkLibrary) {
    NSBRecordRenderer(pkRenderer);
    NSBShaderLib* pkLibrary =
        NSBShaderLib::LoadNSBShaders(iDirectoryCount, apcDirectories, bRecurse);
    if (pkLibrary) {
        pkLibrary->SetRenderer(NiDynamicCast<NiDX9Renderer>(pkRenderer));
    }
    if (!ppkLibrary) {
        // No slot to hand it over in.
        delete pkLibrary;
        return false;
    }
    *ppkLibrary = pkLibrary;
    return pkLibrary != nullptr;
}

void NSBShaderLibModule::Init() {
    g_bModuleInitialized = true;
}

void NSBShaderLibModule::Shutdown() {
    g_bModuleInitialized = false;
}

bool NSBShaderLibModule::IsInitialized() {
    return g_bModuleInitialized;
}
