/*
 * Finds effect files in folders, loads each through the effect-file factory and answers shader
 * requests by name. Control runs from ClassCreate to the loader, which collects one folder's paths
 * at a time and hands each loaded file to InsertEffectFile. That call enters the file's shader
 * names in a map, and GetShader finds its file through that map alone. The loader and the factory
 * are shared by all libraries, so the module's Shutdown frees them and not a library's destructor.
 */
#include "engine/shaders/effect/NiD3DXEffectShaderLib.h"

#include <cstring>
#include <string>

#include "engine/core/object/NiTypeRecord.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DUtility.h"
#include "engine/renderer/shader/NiShaderLibraryInfo.h"
#include "engine/shaders/effect/NiD3DXEffectFactory.h"
#include "engine/shaders/effect/NiD3DXEffectFile.h"
#include "engine/shaders/effect/NiD3DXEffectParameter.h"
#include "engine/shaders/effect/NiD3DXEffectShader.h"
#include "engine/shaders/effect/NiD3DXEffectTechnique.h"

NiD3DXEffectShaderLib::NiD3DXEffectShaderLib() : NiD3DShaderLibrary(LIBRARY_NAME) {}

NiD3DXEffectShaderLib::~NiD3DXEffectShaderLib() {
    // Each file leaves the list before it is deleted, so the list never holds a dead pointer. The
    // shader map still points at the deleted files until RemoveAll, so no name may be looked up in
    // between.
    while (!m_kFiles.IsEmpty()) {
        delete m_kFiles.RemoveHead();
    }
    m_kShaderMap.RemoveAll();
}

bool NiD3DXEffectShaderLib::ClassCreate(NiRenderer* pkRenderer, int iDirectoryCount,
                                        char* apcDirectories[], bool bRecurse,
                                        NiShaderLibrary** ppkLibrary) {
    NiD3DXEffectShaderLib* pkLibrary =
        LoadD3DXEffectFiles(pkRenderer, iDirectoryCount, apcDirectories, bRecurse);
    if (!ppkLibrary) {
        // No slot to hand it over in; nothing holds it yet.
        delete pkLibrary;
        return false;
    }
    *ppkLibrary = pkLibrary;
    // A failed load has already written null to the slot, so no stale pointer is left there when
    // the answer is false.
    return pkLibrary != nullptr;
}

NiD3DXEffectShaderLib* NiD3DXEffectShaderLib::LoadD3DXEffectFiles(NiRenderer* pkRenderer,
                                                                  int iDirectoryCount,
                                                                  char* apcDirectories[],
                                                                  bool bRecurse) {
    NiDX9Renderer* pkD3DRenderer = NiDynamicCast<NiDX9Renderer>(pkRenderer);
    if (!pkD3DRenderer) {
        return nullptr;
    }
    // Nothing holds the library until the caller does; a new object may be deleted directly.
    auto* pkLibrary = new NiD3DXEffectShaderLib;
    // The renderer goes in before any loading: LoadFiles locks the renderer it gets from the
    // library, and SetRenderer also passes it to the factory that does the loads.
    pkLibrary->SetRenderer(pkD3DRenderer);
    for (int i = 0; i < iDirectoryCount; i++) {
        // A null array still runs the loop, each round passing null, which LoadDirectory turns
        // into an empty folder name.
        const char* pcDirectory = apcDirectories ? apcDirectories[i] : nullptr;
        // Get is called anew in each round because it empties the path list; no folder's load
        // starts with the paths of the one before.
        NiD3DXEffectLoader::Get()->LoadDirectory(pkLibrary, pcDirectory, bRecurse);
    }
    // The loader's return value does not tell whether a file loaded, so the file list decides. A
    // directory count of zero or less ends here too.
    if (pkLibrary->m_kFiles.IsEmpty()) {
        delete pkLibrary;
        return nullptr;
    }
    return pkLibrary;
}

NiShader* NiD3DXEffectShaderLib::GetShader(NiRenderer* pkRenderer, const char* pcName,
                                           std::uint32_t uiImplementation) {
    NiDX9Renderer* pkD3DRenderer = NiDynamicCast<NiDX9Renderer>(pkRenderer);
    SetRenderer(pkD3DRenderer);
    NiD3DXEffectFile* pkFile = GetFileForShader(pcName);
    if (!pkFile) {
        return nullptr;
    }
    return pkFile->GetShader(pkD3DRenderer, pcName, uiImplementation);
}

void NiD3DXEffectShaderLib::SetRenderer(NiDX9Renderer* pkRenderer) {
    // GetShader comes through here on every request, so an unchanged renderer must cost nothing
    // and not reach the factory again.
    if (pkRenderer == m_pkD3DRenderer) {
        return;
    }
    NiD3DShaderLibrary::SetRenderer(pkRenderer);
    NiD3DXEffectFactory::SetRenderer(pkRenderer);
}

bool NiD3DXEffectShaderLib::InsertEffectFile(NiD3DXEffectFile* pkFile) {
    if (!pkFile) {
        return false;
    }
    // Compared by pointer, not by name. A file listed twice would be deleted twice by the
    // destructor.
    if (HoldsFile(pkFile)) {
        NiD3DUtility::Log("File %s already in list??\n",
                          pkFile->GetName() ? pkFile->GetName() : "");
        return false;
    }
    m_kFiles.AddTail(pkFile);
    if (!m_spShaderLibraryDesc) {
        m_spShaderLibraryDesc = new NiShaderLibraryDesc;
    }
    NiShaderLibraryDesc* pkDesc = m_spShaderLibraryDesc;
    // The walk's position is not held here but behind the First and Next calls, so the loop must
    // not start another walk over the same file's descriptions.
    for (NiShaderInfo* pkShaderDesc = pkFile->GetFirstShaderDesc(); pkShaderDesc;
         pkShaderDesc = pkFile->GetNextShaderDesc()) {
        pkDesc->AddShaderInfo(pkShaderDesc);
        pkDesc->AddVertexShaderVersion(pkShaderDesc->GetMinVertexShaderVersion());
        pkDesc->AddVertexShaderVersion(pkShaderDesc->GetMaxVertexShaderVersion());
        pkDesc->AddPixelShaderVersion(pkShaderDesc->GetMinPixelShaderVersion());
        pkDesc->AddPixelShaderVersion(pkShaderDesc->GetMaxPixelShaderVersion());
        pkDesc->AddUserVersion(pkShaderDesc->GetMinUserVersion());
        pkDesc->AddUserVersion(pkShaderDesc->GetMaxUserVersion());
        pkDesc->AddPlatformFlags(pkShaderDesc->GetPlatformFlags());
    }
    for (NiD3DXEffectTechnique* pkTechnique = pkFile->GetFirstTechnique(); pkTechnique;
         pkTechnique = pkFile->GetNextTechnique()) {
        // The shader name goes before the technique's own name. Techniques of one file that share
        // a shader name write the same entry again with the same file, and one with neither name
        // cannot be reached through the map.
        const char* pcName =
            pkTechnique->GetShaderName() ? pkTechnique->GetShaderName() : pkTechnique->GetName();
        if (pcName) {
            m_kShaderMap.SetAt(pcName, pkFile);
        }
    }
    return true;
}

NiD3DXEffectFile* NiD3DXEffectShaderLib::FindEffectFile(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (FileList::Position kPos = m_kFiles.GetHeadPos(); kPos;) {
        // GetNext returns the current entry and moves kPos on, so kPos is already past the file
        // being compared.
        NiD3DXEffectFile* pkFile = m_kFiles.GetNext(kPos);
        if (pkFile->GetName() && std::strcmp(pkFile->GetName(), pcName) == 0) {
            return pkFile;
        }
    }
    return nullptr;
}

bool NiD3DXEffectShaderLib::HoldsFile(const NiD3DXEffectFile* pkFile) const {
    for (FileList::Position kPos = m_kFiles.GetHeadPos(); kPos;) {
        if (m_kFiles.GetNext(kPos) == pkFile) {
            return true;
        }
    }
    return false;
}

NiD3DXEffectFile* NiD3DXEffectShaderLib::GetFileForShader(const char* pcName) const {
    NiD3DXEffectFile* pkFile = nullptr;
    // The null test comes first, so the map is never asked to hash a null name.
    if (!pcName || !m_kShaderMap.GetAt(pcName, pkFile)) {
        return nullptr;
    }
    return pkFile;
}

NiD3DXEffectLoader* NiD3DXEffectLoader::Get() {
    if (!ms_pkLoader) {
        ms_pkLoader = new NiD3DXEffectLoader;
    }
    // This empties the list that GetPaths refers to, so paths wanted later must be copied before
    // the next Get.
    ms_pkLoader->m_kPaths.clear();
    return ms_pkLoader;
}

void NiD3DXEffectLoader::Destroy() {
    delete ms_pkLoader;
    // With the pointer cleared, a second Destroy deletes null, which does nothing, and a later Get
    // makes a new loader.
    ms_pkLoader = nullptr;
}

bool NiD3DXEffectLoader::LoadDirectory(NiD3DXEffectShaderLib* pkLibrary, const char* pcDirectory,
                                       bool bRecurse) {
    // Backslashes throughout: every path the walk forms starts with the folder as given here.
    // A leading slash is the root of the client's own absolute paths and stays.
    std::string kDirectory = pcDirectory ? pcDirectory : "";
    // Starting at 1 keeps a leading slash: "/data/shaders/fx" becomes "/data\shaders\fx". Empty
    // and one-character names skip the loop.
    for (std::size_t ui = 1; ui < kDirectory.size(); ui++) {
        if (kDirectory[ui] == '/') {
            kDirectory[ui] = '\\';
        }
    }
    FindShaderFiles(kDirectory.c_str(), EXTENSION, bRecurse, m_kPaths);
    return LoadFiles(pkLibrary);
}

bool NiD3DXEffectLoader::LoadFiles(NiD3DXEffectShaderLib* pkLibrary) {
    if (!pkLibrary) {
        return true;
    }
    // The pointer is read once, so the unlock at the end reaches the same renderer as the lock.
    // Without a renderer the files load unlocked.
    NiDX9Renderer* pkRenderer = pkLibrary->GetD3DRenderer();
    if (pkRenderer) {
        pkRenderer->LockRenderer();
    }
    for (const std::string& kPath : m_kPaths) {
        const std::string kTitle = GetShaderFileTitle(kPath.c_str());
        // Duplicates are judged by title, not by path: when a file of that name is already held, a
        // path with the same title in another folder is skipped.
        if (pkLibrary->FindEffectFile(kTitle.c_str())) {
            NiD3DUtility::Log("%s (%s) already loaded?\n", kTitle.c_str(), kPath.c_str());
            continue;
        }
        // A file another library holds (one this library is about to replace, as a second
        // load does) stays with it; this library gets a file of its own, which the factory
        // knows from now on.
        NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetFactory(false);
        NiD3DXEffectFile* pkKnown = pkFactory ? pkFactory->FindEffectFile(kPath.c_str()) : nullptr;
        // pkKnown can be set only when there is a factory, so pkFactory needs no test of its own
        // inside.
        if (pkKnown && !pkLibrary->HoldsFile(pkKnown)) {
            pkFactory->RemoveEffectFile(kPath.c_str());
        }
        NiD3DUtility::Log("Attempting to load %s\n", kPath.c_str());
        NiD3DXEffectFile* pkFile = NiD3DXEffectFactory::LoadEffectFile(kPath.c_str());
        if (pkFile) {
            NiD3DUtility::Log("Loaded %s\n", kPath.c_str());
            // The result can be ignored: for a file that is not null, false means that the library
            // holds it already, so nothing is left without an owner.
            pkLibrary->InsertEffectFile(pkFile);
        } else {
            NiD3DUtility::Log("Failed to load %s\n", kPath.c_str());
        }
    }
    if (pkRenderer) {
        pkRenderer->UnlockRenderer();
    }
    return true;
}

void NiD3DXEffectShaderLibModule::Init() {
    ms_bInitialized = true;
}

void NiD3DXEffectShaderLibModule::Shutdown() {
    if (!ms_bInitialized) {
        return;
    }
    // Cleared before the freeing starts, so a further call returns at the test above.
    ms_bInitialized = false;
    NiD3DXEffectParameter::ReleaseBoneMatrixScratch();
    NiD3DXEffectLoader::Destroy();
    NiD3DXEffectFactory::Shutdown();
}
