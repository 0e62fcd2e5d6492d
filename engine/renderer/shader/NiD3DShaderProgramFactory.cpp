/*
 * Turns a file name and a program name into a vertex or pixel program and remembers it by name. A
 * create call looks in the name map first, then picks a creator by the file's extension, and
 * enters what that creator makes. The program maps and the search directories belong to the
 * factory object, so CreateProgramFactory must run before they can be used. The creator map,
 * renderer, device and render state are globals of this file with lifetimes of their own, so they
 * can be set before the factory exists and stay when it is destroyed.
 */
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/object/NiBoundedString.h"
#include "engine/core/object/NiFile.h"
#include "engine/core/object/NiPathParts.h"
#include "engine/core/object/NiSystem.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "engine/renderer/shader/NiD3DShaderProgramCreator.h"
#include "platform/d3d9/ComRef.h"

namespace {

// The factory's bucket counts: programs by name, creators by extension.
constexpr std::uint32_t kProgramBuckets = 59;
constexpr std::uint32_t kCreatorBuckets = 37;

NiRefPtr<NiD3DShaderProgramFactory> g_spProgramFactory;
// Kept outside the factory object, so registering a creator needs no factory and
// DestroyProgramFactory leaves the registrations in place.
std::unique_ptr<NiTextHashMap<NiD3DShaderProgramCreator*>> g_spCreators;
NiDX9Renderer* g_pkRenderer = nullptr;
// The device is held through a ComRef, while the renderer and its render state are plain pointers
// that SetRenderer must clear before they go away.
d3d9::ComRef<IDirect3DDevice9> g_spD3DDevice;
NiD3DRenderStateCache* g_pkRenderState = nullptr;

// NormalizeDirectory
//   The directory in acDirectory (cut to 259 characters) with every '/' made '\' but a leading
//   one: that is the root of this system's absolute paths (the client's own folders), which
//   the client path mapping takes only spelt so.
void NormalizeDirectory(const char* pcDirectory,
                        char (&acDirectory)[NiD3DShaderProgramFactory::MAX_PATH_LENGTH]) {
    std::strncpy(acDirectory, pcDirectory, sizeof(acDirectory) - 1);
    // strncpy writes no terminator when the text fills the count, so the last byte is set by hand.
    acDirectory[sizeof(acDirectory) - 1] = '\0';
    // Starting at the second character spares a leading slash: "/data/shaders/" becomes
    // "/data\shaders\", and "data/shaders" becomes "data\shaders".
    for (char* pc = acDirectory[0] == '/' ? acDirectory + 1 : acDirectory; *pc; pc++) {
        if (*pc == '/') {
            *pc = '\\';
        }
    }
}

// LowerCaseKey
//   The text lower-cased into acKey, cut to fit.
void LowerCaseKey(const char* pcText,
                  char (&acKey)[NiD3DShaderProgramFactory::MAX_EXTENSION_LENGTH]) {
    std::size_t ui = 0;
    // Stops one short of the array to leave room for the terminator. Registration and lookup both
    // come through here, so an overlong extension is cut the same way on both sides and still
    // matches.
    for (; pcText[ui] && ui < sizeof(acKey) - 1; ui++) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // above 127 can give.
        acKey[ui] = static_cast<char>(std::tolower(static_cast<unsigned char>(pcText[ui])));
    }
    acKey[ui] = '\0';
}

} // namespace

NiD3DShaderProgramFactory::NiD3DShaderProgramFactory()
    : m_kVertexShaderMap(kProgramBuckets, false), m_kPixelShaderMap(kProgramBuckets, false) {}

NiD3DShaderProgramFactory::~NiD3DShaderProgramFactory() {
    m_kVertexShaderMap.RemoveAll();
    m_kPixelShaderMap.RemoveAll();
    m_kProgramDirectories.RemoveAll();
}

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::GetProgramFactory() {
    return g_spProgramFactory;
}

// Calling this again is harmless: an existing factory is kept with its directories and programs,
// and the answer is true.
bool NiD3DShaderProgramFactory::CreateProgramFactory() {
    if (g_spProgramFactory) {
        return true;
    }
    // The nothrow form gives null instead of an exception when memory runs out, which the test
    // below turns into false.
    g_spProgramFactory = new (std::nothrow) NiD3DShaderProgramFactory;
    if (!g_spProgramFactory) {
        NiDX9DebugText("Failed to create shader program factory!");
        return false;
    }
    return true;
}

// Drops this file's reference; the factory's destructor, which empties the maps and the directory
// list, runs once no other reference is left.
void NiD3DShaderProgramFactory::DestroyProgramFactory() {
    g_spProgramFactory = nullptr;
}

// Sets the three globals together so that they describe the same renderer. Passing null clears
// them all and gives up the device reference held here.
void NiD3DShaderProgramFactory::SetRenderer(NiDX9Renderer* pkRenderer) {
    g_pkRenderer = pkRenderer;
    g_spD3DDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    g_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

NiDX9Renderer* NiD3DShaderProgramFactory::GetRenderer() {
    return g_pkRenderer;
}

IDirect3DDevice9* NiD3DShaderProgramFactory::GetD3DDevice() {
    return g_spD3DDevice;
}

NiD3DRenderStateCache* NiD3DShaderProgramFactory::GetRenderState() {
    return g_pkRenderState;
}

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* pcDirectory) {
    NiD3DShaderProgramFactory* pkFactory = g_spProgramFactory;
    if (!pkFactory || !pcDirectory || !*pcDirectory) {
        return;
    }
    char acDirectory[MAX_PATH_LENGTH];
    // The text is normalized before it is compared, so "fx/water" and "FX\Water" count as one
    // directory. A trailing separator is not removed, so "fx" and "fx\" are separate entries.
    NormalizeDirectory(pcDirectory, acDirectory);
    DirectoryList& kList = pkFactory->m_kProgramDirectories;
    for (DirectoryList::Position kPos = kList.GetHeadPos(); kPos;) {
        if (NiStricmp(kList.GetNext(kPos), acDirectory) == 0) {
            // A directory already listed keeps its place; adding it again does not move it to the
            // front.
            return;
        }
    }
    const std::size_t uiLength = std::strlen(acDirectory);
    // The list stores a pointer, and acDirectory ends with this call, so the text needs a heap
    // copy.
    char* pcCopy = new char[uiLength + 1];
    std::memcpy(pcCopy, acDirectory, uiLength + 1);
    // New entries go to the head and the search starts there, so the directory added last is tried
    // first.
    kList.AddHead(pcCopy);
}

void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* pcDirectory) {
    NiD3DShaderProgramFactory* pkFactory = g_spProgramFactory;
    if (!pkFactory || !pcDirectory || !*pcDirectory) {
        return;
    }
    char acDirectory[MAX_PATH_LENGTH];
    NormalizeDirectory(pcDirectory, acDirectory);
    DirectoryList& kList = pkFactory->m_kProgramDirectories;
    for (DirectoryList::Position kPos = kList.GetHeadPos(); kPos;) {
        // GetNext moves kPos on to the following entry, so the current position is saved
        // beforehand for RemovePos.
        DirectoryList::Position kThis = kPos;
        if (NiStricmp(kList.GetNext(kPos), acDirectory) == 0) {
            kList.RemovePos(kThis);
            return;
        }
    }
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories() {
    if (g_spProgramFactory) {
        g_spProgramFactory->m_kProgramDirectories.RemoveAll();
    }
}

// Starts a walk over the directories: uiPosition is the caller's cursor, to be handed unchanged to
// GetNextProgramDirectory until that returns null.
const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory(std::uint32_t& uiPosition) {
    uiPosition = 0;
    return GetNextProgramDirectory(uiPosition);
}

// The cursor is a plain index, and each call counts its way from the head. With uiPosition 2 it
// skips two entries, returns the third and leaves 3. At the end it returns null and the cursor
// stays. An addition during a walk shifts the indexes, since new entries go in front.
const char* NiD3DShaderProgramFactory::GetNextProgramDirectory(std::uint32_t& uiPosition) {
    NiD3DShaderProgramFactory* pkFactory = g_spProgramFactory;
    if (!pkFactory) {
        return nullptr;
    }
    const DirectoryList& kList = pkFactory->m_kProgramDirectories;
    DirectoryList::Position kPos = kList.GetHeadPos();
    for (std::uint32_t ui = 0; kPos && ui < uiPosition; ui++) {
        kList.GetNext(kPos);
    }
    if (!kPos) {
        return nullptr;
    }
    uiPosition++;
    return kList.Get(kPos);
}

bool NiD3DShaderProgramFactory::ResolveProgramFileName(const char* pcFileName, char* pcPath,
                                                       std::uint32_t uiSize) {
    if (!pcFileName || !pcPath || uiSize == 0) {
        return false;
    }
    // The name as given wins over the directories, and this path works without a factory.
    if (NiFile::Access(pcFileName, NiFile::READ_ONLY)) {
        std::strncpy(pcPath, pcFileName, uiSize - 1);
        pcPath[uiSize - 1] = '\0';
        return true;
    }
    NiD3DShaderProgramFactory* pkFactory = g_spProgramFactory;
    if (!pkFactory) {
        NiShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    // Only the name and extension count: the directories are searched for them.
    const NiPathParts kParts(pcFileName);
    const DirectoryList& kList = pkFactory->m_kProgramDirectories;
    for (DirectoryList::Position kPos = kList.GetHeadPos(); kPos;) {
        const char* pcDirectory = kList.GetNext(kPos);
        if (!pcDirectory || !*pcDirectory) {
            NiShaderFactory::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        // A separator is added only when the directory lacks one: "fx\" and "fx" both give
        // "fx\water.vso" for "water.vso". The extension carries its own dot, so the format has
        // none.
        const char cLast = pcDirectory[std::strlen(pcDirectory) - 1];
        if (cLast == '/' || cLast == '\\') {
            BoundedSprintf(pcPath, uiSize, "%s%s%s", pcDirectory, kParts.GetFilename(),
                           kParts.GetExtension());
        } else {
            BoundedSprintf(pcPath, uiSize, "%s\\%s%s", pcDirectory, kParts.GetFilename(),
                           kParts.GetExtension());
        }
        if (NiFile::Access(pcPath, NiFile::READ_ONLY)) {
            return true;
        }
        // Each miss is reported as it happens, so a file found in the third directory still leaves
        // two reports behind.
        NiShaderFactory::ReportError(1, true, "Shader program file not found %s in directory %s\n",
                                     pcFileName, pcDirectory);
    }
    // After a failed search pcPath may hold the last path tried, so callers must go by the return
    // value.
    return false;
}

void NiD3DShaderProgramFactory::CreateProgramCreatorMap() {
    if (!g_spCreators) {
        g_spCreators =
            std::make_unique<NiTextHashMap<NiD3DShaderProgramCreator*>>(kCreatorBuckets, true);
    }
}

void NiD3DShaderProgramFactory::DestroyProgramCreatorMap() {
    g_spCreators.reset();
}

bool NiD3DShaderProgramFactory::RegisterProgramCreator(const char* pcExtension,
                                                       NiD3DShaderProgramCreator* pkCreator) {
    // Extensions are registered without the dot, as "vso" and not ".vso", because
    // GetProgramCreator strips the dot before it looks one up.
    if (!pcExtension || std::strchr(pcExtension, '.')) {
        return false;
    }
    char acKey[MAX_EXTENSION_LENGTH];
    LowerCaseKey(pcExtension, acKey);
    // The map is made on first use, so no earlier call to CreateProgramCreatorMap is needed.
    CreateProgramCreatorMap();
    g_spCreators->SetAt(acKey, pkCreator);
    return true;
}

// One creator may stand under several extensions, so passes go on until one finds nothing to
// remove. A creator under "vso" and "pso" takes three: two that remove an entry each and a last
// one that ends the loop.
void NiD3DShaderProgramFactory::UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator) {
    if (!g_spCreators) {
        return;
    }
    // The walk starts again after each removal, which invalidates the position.
    bool bRemoved = true;
    while (bRemoved) {
        bRemoved = false;
        NiTextHashMap<NiD3DShaderProgramCreator*>::Position kPos = g_spCreators->GetFirstPos();
        while (kPos) {
            const char* pcKey = nullptr;
            NiD3DShaderProgramCreator* pkValue = nullptr;
            g_spCreators->GetNext(kPos, pcKey, pkValue);
            if (pkValue == pkCreator) {
                g_spCreators->RemoveAt(pcKey);
                bRemoved = true;
                break;
            }
        }
    }
}

NiD3DShaderProgramCreator* NiD3DShaderProgramFactory::GetProgramCreator(const char* pcFileName) {
    if (!g_spCreators || !pcFileName || !*pcFileName) {
        return nullptr;
    }
    const NiPathParts kParts(pcFileName);
    const char* pcExtension = kParts.GetExtension();
    // "Water.VSO" has the extension ".VSO" and gives the key "vso". A name without an extension is
    // used whole, so passing just "hlsl" finds the creator registered under that word.
    const char* pcKeyText = *pcExtension ? pcExtension + 1 : pcFileName;
    char acKey[MAX_EXTENSION_LENGTH];
    LowerCaseKey(pcKeyText, acKey);
    NiD3DShaderProgramCreator* pkCreator = nullptr;
    return g_spCreators->GetAt(acKey, pkCreator) ? pkCreator : nullptr;
}

// Returns the program already known by this name, or has the creator for the file's extension make
// one. Null means there is no factory, no file name, no matching creator, or that the creator
// failed.
NiD3DVertexShader*
NiD3DShaderProgramFactory::CreateVertexShader(const char* pcFileName, const char* pcProgramName,
                                              const char* pcEntryPoint, const char* pcShaderTarget,
                                              IDirect3DVertexDeclaration9* pkDeclaration,
                                              std::uint32_t uiUsage, bool bSoftwareVP) {
    if (!g_spProgramFactory || !pcFileName || !*pcFileName) {
        return nullptr;
    }
    // The match is by program name alone: on a hit the file, entry point, target, declaration and
    // usage passed in are not looked at. Different variants of one file therefore need different
    // program names. A null name finds nothing and goes on to creation.
    if (NiD3DVertexShader* pkCached = FindVertexShader(pcProgramName)) {
        return pkCached;
    }
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcFileName);
    if (!pkCreator) {
        return nullptr;
    }
    NiD3DVertexShader* pkShader =
        pkCreator->CreateVertexShaderFromFile(pcFileName, pcProgramName, pcEntryPoint,
                                              pcShaderTarget, pkDeclaration, uiUsage, bSoftwareVP);
    if (pkShader) {
        // A failed creation is not remembered, so the next call with the same name tries again.
        InsertVertexShader(pkShader);
    }
    return pkShader;
}

// Follows the same steps as CreateVertexShader but with the pixel map, so a vertex and a pixel
// program may share a name.
NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShader(const char* pcFileName,
                                                               const char* pcProgramName,
                                                               const char* pcEntryPoint,
                                                               const char* pcShaderTarget) {
    if (!g_spProgramFactory || !pcFileName || !*pcFileName) {
        return nullptr;
    }
    if (NiD3DPixelShader* pkCached = FindPixelShader(pcProgramName)) {
        return pkCached;
    }
    NiD3DShaderProgramCreator* pkCreator = GetProgramCreator(pcFileName);
    if (!pkCreator) {
        return nullptr;
    }
    NiD3DPixelShader* pkShader = pkCreator->CreatePixelShaderFromFile(pcFileName, pcProgramName,
                                                                      pcEntryPoint, pcShaderTarget);
    if (pkShader) {
        InsertPixelShader(pkShader);
    }
    return pkShader;
}

NiD3DVertexShader* NiD3DShaderProgramFactory::FindVertexShader(const char* pcName) {
    NiD3DVertexShader* pkShader = nullptr;
    if (!g_spProgramFactory || !pcName) {
        return nullptr;
    }
    // The result of GetAt decides, so a name that is not in the map gives null.
    return g_spProgramFactory->m_kVertexShaderMap.GetAt(pcName, pkShader) ? pkShader : nullptr;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::FindPixelShader(const char* pcName) {
    NiD3DPixelShader* pkShader = nullptr;
    if (!g_spProgramFactory || !pcName) {
        return nullptr;
    }
    return g_spProgramFactory->m_kPixelShaderMap.GetAt(pcName, pkShader) ? pkShader : nullptr;
}

// The key is the program's own name, not the one passed to the create call. A program without a
// name is left out of the map, so later calls cannot find it.
void NiD3DShaderProgramFactory::InsertVertexShader(NiD3DVertexShader* pkShader) {
    if (g_spProgramFactory && pkShader && pkShader->GetName()) {
        g_spProgramFactory->m_kVertexShaderMap.SetAt(pkShader->GetName(), pkShader);
    }
}

void NiD3DShaderProgramFactory::InsertPixelShader(NiD3DPixelShader* pkShader) {
    if (g_spProgramFactory && pkShader && pkShader->GetName()) {
        g_spProgramFactory->m_kPixelShaderMap.SetAt(pkShader->GetName(), pkShader);
    }
}

// Takes the program out of the map by its name, which must therefore be the one it was entered
// under. Without a factory this does nothing.
void NiD3DShaderProgramFactory::ReleaseVertexShader(NiD3DVertexShader* pkShader) {
    if (g_spProgramFactory && pkShader && pkShader->GetName()) {
        g_spProgramFactory->m_kVertexShaderMap.RemoveAt(pkShader->GetName());
    }
}

void NiD3DShaderProgramFactory::ReleasePixelShader(NiD3DPixelShader* pkShader) {
    if (g_spProgramFactory && pkShader && pkShader->GetName()) {
        g_spProgramFactory->m_kPixelShaderMap.RemoveAt(pkShader->GetName());
    }
}

// Makes the device shader again for a program that has lost it, through the creator stored in the
// program and not by extension. The program object stays the same, so pointers to it remain
// usable.
bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* pkShader) {
    if (!g_spProgramFactory || !pkShader) {
        return false;
    }
    // A program that still has its device shader counts as done, so the old shader must be
    // released first if a new one is wanted.
    if (pkShader->GetVertexShader()) {
        return true;
    }
    NiD3DShaderProgramCreator* pkCreator = pkShader->GetCreator();
    return pkCreator ? pkCreator->RecreateVertexShader(pkShader) : false;
}

bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* pkShader) {
    if (!g_spProgramFactory || !pkShader) {
        return false;
    }
    if (pkShader->GetPixelShader()) {
        return true;
    }
    NiD3DShaderProgramCreator* pkCreator = pkShader->GetCreator();
    // A program without a creator cannot be rebuilt here, and the caller gets false.
    return pkCreator ? pkCreator->RecreatePixelShader(pkShader) : false;
}
