/*
 * Runs shader start-up in a fixed order: install the factory callbacks, compile the text shaders,
 * load the binary library, load the effect library, then set up toon shading. The factory reaches
 * the compile and load functions through those callbacks, not by direct calls. The toon register
 * and its settings live in two file-wide smart pointers, which the getters expose and
 * ReleaseShaders clears.
 */
#include "client/services/ShaderStartup.h"

#include <string>

#include "client/services/ClientDirectories.h"
#include "engine-ext/RdKtToonRegister_v2.h"
#include "engine-ext/StudioShaderRegistries.h"
#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"
#include "engine/shaders/nsb/NSBShaderLib.h"
#include "engine/shaders/nsf/NSFParser.h"
#include "platform/system/MessageBox.h"

namespace {

RdKtToonRegister_v2Ptr g_spToonRegister;
RdKtToonExtraDataPtr g_spToonExtraData;

// LoadLibraryOrReport
//   Has the factory load and register a library from the shader folder; a box on failure.
void LoadLibraryOrReport(const std::string& kFolder) {
    // The factory takes an array of writable char pointers, so a local copy supplies a buffer that
    // lasts through the call.
    std::string kDirectory = kFolder;
    char* apcDirectories[] = {kDirectory.data()};
    if (!NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, apcDirectories, true)) {
        MessageBoxA(nullptr, "Shader Loading Error", "Error", MB_OK);
    }
}

} // namespace

const char* GetShaderDirectory() {
    // Static, so the returned pointer outlives the call. Each call assigns the string anew, so
    // callers should copy the text, as InitShaders does, and not keep the pointer.
    static std::string s_kFolder;
    s_kFolder = std::string(GetRootDir()) + "shader\\";
    return s_kFolder.c_str();
}

std::uint32_t CompileShaderDirectory(const char* /*pcLibFile*/, NiRenderer* /*pkRenderer*/,
                                     const char* pcDirectory, bool bRecurse) {
    return NSFParser::CompileDirectory(pcDirectory, bRecurse);
}

bool LoadNsbShaderLibrary(const char* /*pcLibFile*/, NiRenderer* pkRenderer, int iDirectoryCount,
                          char* apcDirectories[], bool bRecurse, NiShaderLibrary** ppkLibrary) {
    // The out pointer is optional; clearing it first means a create call that fails without
    // writing to it still leaves null.
    if (ppkLibrary) {
        *ppkLibrary = nullptr;
    }
    return NSBShaderLibClassCreate(pkRenderer, iDirectoryCount, apcDirectories, bRecurse,
                                   ppkLibrary);
}

bool LoadEffectShaderLibrary(const char* /*pcLibFile*/, NiRenderer* pkRenderer, int iDirectoryCount,
                             char* apcDirectories[], bool bRecurse, NiShaderLibrary** ppkLibrary) {
    if (ppkLibrary) {
        *ppkLibrary = nullptr;
    }
    return NiD3DXEffectShaderLib::ClassCreate(pkRenderer, iDirectoryCount, apcDirectories, bRecurse,
                                              ppkLibrary);
}

bool InitShaders(NiCamera* pkCamera) {
    const std::string kFolder = GetShaderDirectory();

    NiShaderFactory::SetRunParserCallback(&CompileShaderDirectory);
    NiShaderFactory::SetClassCreateCallback(&LoadNsbShaderLibrary);
    NiD3DShaderProgramFactory::AddProgramDirectory(kFolder.c_str());
    // Compiling comes before the first load, so that load finds the binaries just written.
    NiShaderFactory::RunParser(nullptr, kFolder.c_str(), true);
    LoadLibraryOrReport(kFolder);
    // The same load helper runs twice on one folder; only the callback installed at that moment
    // decides which kind of library is made, so this switch must stay between the two calls.
    NiShaderFactory::SetClassCreateCallback(&LoadEffectShaderLibrary);
    LoadLibraryOrReport(kFolder);

    g_spToonRegister = new RdKtToonRegister_v2;
    g_spToonRegister->m_kShaderDir = kFolder;

    g_spToonExtraData = new RdKtToonExtraData;
    RdKtToonExtraData& kData = *g_spToonExtraData;
    kData.m_fRevisionNear = 40.0f;
    kData.m_fRevisionFar = 800.0f;
    kData.m_bLineColorRevision = false;
    kData.m_bLineSizeRevision = true;
    kData.m_bSelfTexture = true;
    kData.m_kLineColor = NiColorRGBA(0.0f, 0.0f, 0.0f, 0.8f);
    kData.m_fLineSize = 0.00175f;
    kData.m_fLineEnableLength = 800.0f;
    kData.m_pCamera = pkCamera;

    g_spToonRegister->Initialize(NiRenderer::GetRenderer(), 20);
    g_spToonRegister->SetToonData(g_spToonExtraData);
    return true;
}

// Setting null drops only the references held here; an object that something else still references
// lives on.
void ReleaseShaders() {
    g_spToonRegister = nullptr;
    g_spToonExtraData = nullptr;
    EmptyStudioShaderRegistries();
}

RdKtToonRegister_v2* GetToonRegister() {
    return g_spToonRegister;
}

RdKtToonExtraData* GetToonExtraData() {
    return g_spToonExtraData;
}
