/*
 * Caches shaders by name and implementation, keeps the shader libraries by name, and attaches
 * shaders to geometry. A request goes to the shader map first and then through the libraries; what
 * a library supplies is cached and, if it is a Direct3D shader, registered with the renderer. Both
 * ways of attaching end in Prepare, which puts the shader on the geometry last. RetrieveShader
 * needs a renderer to have been set, and the global-constant calls need a current factory
 * instance. One process-wide factory is created and destroyed through the static functions.
 */
#include "engine/renderer/shader/NiD3DShaderFactory.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/object/NiTypeRecord.h"
#include "engine/renderer/dx9/NiDX9ErrorNames.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/shader/NiD3DGlobalConstantStore.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "engine/renderer/shader/NiD3DShaderLibrary.h"
#include "engine/renderer/shader/NiD3DShaderProgramFactory.h"
#include "platform/system/DebugOutput.h"

namespace {

// The factory the renderer library made; one reference held.
NiRefPtr<NiD3DShaderFactory> g_spD3DShaderFactory;

// Stands in place of an implementation number, both in requests and as a map key; the %d in the
// error texts prints it as -1.
constexpr std::uint32_t kBestImplementation = 0xFFFFFFFF;

// AsD3DShader
//   The shader as a Direct3D shader, or null when it is none.
NiD3DShaderInterface* AsD3DShader(NiShader* pkShader) {
    return NiDynamicCast<NiD3DShaderInterface>(pkShader);
}

} // namespace

NiD3DShaderFactory::NiD3DShaderFactory() = default;

NiD3DShaderFactory::~NiD3DShaderFactory() {
    // Shaders are dropped before the libraries that may have supplied them, and the global
    // constants go after both.
    RemoveAllShaders();
    RemoveAllLibraries();
    NiD3DGlobalConstantStore::ReleaseEveryConstantOnce();
    m_pkD3DRenderer = nullptr;
}

NiShader* NiD3DShaderFactory::RetrieveShader(const char* pcName, std::uint32_t uiImplementation,
                                             bool bReportNotFound) {
    // Tested before the map is searched, so without a renderer even a cached shader is not
    // returned; FindShader has no such condition.
    if (!m_pkD3DRenderer) {
        OutputDebugStringA("Attempting to RetrieveShader w/out a valid renderer!\n");
        return nullptr;
    }
    if (!pcName || pcName[0] == '\0') {
        ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    NiShader* pkShader = FindShader(pcName, uiImplementation);
    if (!pkShader) {
        // The walk uses the factory's single library position, so a GetFirstLibrary call made
        // during it would restart it. The first library that supplies the shader wins.
        for (NiShaderLibrary* pkLibrary = GetFirstLibrary(); pkLibrary;
             pkLibrary = GetNextLibrary()) {
            pkShader = pkLibrary->GetShader(m_pkD3DRenderer, pcName, uiImplementation);
            if (pkShader) {
                // Filed under the number asked for, not the shader's own, so that the same request
                // hits the map next time. A request for 0xFFFFFFFF is found again under
                // 0xFFFFFFFF.
                InsertShader(pkShader, uiImplementation);
                if (NiD3DShaderInterface* pkD3DShader = AsD3DShader(pkShader)) {
                    // Runs just when a library supplies the shader, not on a map hit. A shader
                    // that is no Direct3D shader is cached but skips this step.
                    m_pkD3DRenderer->RegisterD3DShader(pkD3DShader);
                    pkD3DShader->SetRenderer(m_pkD3DRenderer);
                }
                break;
            }
        }
    }
    if (!pkShader && bReportNotFound) {
        ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                    static_cast<int>(uiImplementation));
    }
    return pkShader;
}

NiShader* NiD3DShaderFactory::FindShader(const char* pcName, std::uint32_t uiImplementation) {
    if (!pcName) {
        return nullptr;
    }
    // find is used because operator[] would add an empty entry for each unknown name.
    auto kFound = m_kShaderMap.find(ShaderKey(pcName, uiImplementation));
    return kFound == m_kShaderMap.end() ? nullptr : kFound->second;
}

bool NiD3DShaderFactory::AttachShader(NiGeometry* pkGeometry, NiShader* pkShader) {
    if (!pkGeometry || !pkShader) {
        return false;
    }
    // Keeps the shader alive until the return even if the caller holds no reference; otherwise the
    // release of a temporary one, such as that in Prepare, could free it midway.
    NiShaderPtr spHold = pkShader;
    // A name is required because InsertShader ignores nameless shaders. A counter at 7 gives
    // "NiD3DShader7"; the longest form is 21 characters and fits the buffer.
    if (!pkShader->GetName()) {
        char acName[32];
        std::snprintf(acName, sizeof(acName), "NiD3DShader%u", ms_uiDefaultNameCounter++);
        pkShader->SetName(acName);
    }
    NiD3DShaderInterface* pkD3DShader = AsD3DShader(pkShader);
    const bool bBest = pkD3DShader && pkD3DShader->GetIsBestImplementation();
    // A shader marked as best is filed under the key that AttachShaderByName uses when asked for
    // the best implementation.
    const std::uint32_t uiKey = bBest ? kBestImplementation : pkShader->GetImplementation();
    NiShader* pkCached = nullptr;
    if (m_pkD3DRenderer) {
        // With a renderer the lookup may also bring a shader in from a library. Without one
        // RetrieveShader would return null at once, so just the map is searched.
        pkCached = RetrieveShader(pkShader->GetName(), pkShader->GetImplementation(), false);
    } else {
        pkCached = FindShader(pkShader->GetName(), pkShader->GetImplementation());
    }
    // Another shader already holds this name and number. It is not replaced, and the geometry
    // keeps the shader it had.
    if (pkCached && pkCached != pkShader) {
        return false;
    }
    if (!pkCached) {
        if (m_pkD3DRenderer && pkD3DShader) {
            m_pkD3DRenderer->RegisterD3DShader(pkD3DShader);
        }
        InsertShader(pkShader, uiKey);
    }
    return Prepare(pkGeometry, pkShader);
}

bool NiD3DShaderFactory::AttachShaderByName(NiGeometry* pkGeometry, const char* pcName,
                                            std::uint32_t uiImplementation) {
    if (!pkGeometry) {
        return false;
    }
    NiShader* pkShader = RetrieveShader(pcName, uiImplementation, true);
    if (!pkShader) {
        ReportError(0x100, false, "Cannot find shader %s, Implementation %d\n",
                    pcName ? pcName : "", static_cast<int>(uiImplementation));
        return false;
    }
    // The mark is set before Prepare, so it is in place when the shader is initialised, and
    // AttachShader later reads it to choose the map key.
    if (uiImplementation == kBestImplementation) {
        if (NiD3DShaderInterface* pkD3DShader = AsD3DShader(pkShader)) {
            pkD3DShader->SetIsBestImplementation(true);
        }
    }
    return Prepare(pkGeometry, pkShader);
}

bool NiD3DShaderFactory::Prepare(NiGeometry* pkGeometry, NiShader* pkShader) {
    NiShaderPtr spHold = pkShader;
    NiD3DShaderInterface* pkD3DShader = AsD3DShader(pkShader);
    // Initialisation comes before the geometry set-up, and the geometry receives the shader after
    // both have succeeded. A failure in either step therefore leaves its earlier shader assigned.
    if (pkD3DShader && !pkD3DShader->Initialize(m_pkD3DRenderer)) {
        ReportError(1, false, "Initialize on %s failed\n", pkShader->GetName());
        return false;
    }
    if (!pkShader->SetupGeometry(pkGeometry)) {
        ReportError(1, false, "SetupGeometry on %s failed\n", pkShader->GetName());
        return false;
    }
    pkGeometry->SetShader(pkShader);
    return true;
}

bool NiD3DShaderFactory::ReleaseShader(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    // This only detaches: the shader stays in the map for later requests. Geometry without a
    // shader counts as success too.
    if (pkGeometry->GetShader()) {
        pkGeometry->SetShader(nullptr);
    }
    return true;
}

void NiD3DShaderFactory::InsertShader(NiShader* pkShader, std::uint32_t uiImplementation) {
    if (!pkShader || !pkShader->GetName()) {
        return;
    }
    // An entry already under this key is replaced, so callers that must not replace one have to
    // look first, as AttachShader does.
    m_kShaderMap[ShaderKey(pkShader->GetName(), uiImplementation)] = pkShader;
}

void NiD3DShaderFactory::RemoveShader(const char* pcName, std::uint32_t uiImplementation) {
    if (!pcName) {
        return;
    }
    m_kShaderMap.erase(ShaderKey(pcName, uiImplementation));
}

void NiD3DShaderFactory::RemoveAllShaders() {
    m_kShaderMap.clear();
}

void NiD3DShaderFactory::InsertLibrary(NiShaderLibrary* pkLibrary) {
    if (!pkLibrary || !pkLibrary->GetName()) {
        return;
    }
    m_kLibraryMap[pkLibrary->GetName()] = pkLibrary;
}

NiShaderLibrary* NiD3DShaderFactory::FindLibrary(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    auto kFound = m_kLibraryMap.find(pcName);
    return kFound == m_kLibraryMap.end() ? nullptr : static_cast<NiShaderLibrary*>(kFound->second);
}

void NiD3DShaderFactory::RemoveLibrary(const char* pcName) {
    if (!pcName) {
        return;
    }
    auto kFound = m_kLibraryMap.find(pcName);
    // A count of 1 means that the map holds the last reference. A library still held elsewhere
    // stays in the map, and the caller is not told.
    if (kFound != m_kLibraryMap.end() && kFound->second->GetRefCount() == 1) {
        m_kLibraryMap.erase(kFound);
    }
}

void NiD3DShaderFactory::RemoveAllLibraries() {
    m_kLibraryMap.clear();
    // Without the reset, GetNextLibrary would pass over the first libraries added after this.
    m_uiLibraryPosition = 0;
}

NiShaderLibrary* NiD3DShaderFactory::GetFirstLibrary() {
    m_uiLibraryPosition = 0;
    return GetNextLibrary();
}

NiShaderLibrary* NiD3DShaderFactory::GetNextLibrary() {
    // The position is an index, not an iterator, so changing the map during a walk leaves nothing
    // dangling, though a library may then be skipped or returned twice.
    if (m_uiLibraryPosition >= m_kLibraryMap.size()) {
        return nullptr;
    }
    auto kAt = std::next(m_kLibraryMap.begin(), static_cast<std::ptrdiff_t>(m_uiLibraryPosition));
    m_uiLibraryPosition++;
    return kAt->second;
}

std::uint32_t NiD3DShaderFactory::GetMinorPixelShaderVersion(std::uint32_t uiVersion) {
    return uiVersion & 0xFF;
}

std::uint32_t NiD3DShaderFactory::GetMajorPixelShaderVersion(std::uint32_t uiVersion) {
    // For 0xFFFF0300 the shift gives 0xFFFF03 and the mask leaves 3; the marker in the high word
    // is dropped.
    return (uiVersion >> 8) & 0xFF;
}

std::uint32_t NiD3DShaderFactory::CreatePixelShaderVersion(std::uint32_t uiMajor,
                                                           std::uint32_t uiMinor) {
    // The high word 0xFFFF marks a pixel shader version in Direct3D 9, so (3, 0) gives 0xFFFF0300.
    // The parts are not masked: each must be at most 255, or a minor of 256 would change the
    // major.
    return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
}

std::uint32_t NiD3DShaderFactory::GetMinorVertexShaderVersion(std::uint32_t uiVersion) {
    return uiVersion & 0xFF;
}

std::uint32_t NiD3DShaderFactory::GetMajorVertexShaderVersion(std::uint32_t uiVersion) {
    return (uiVersion >> 8) & 0xFF;
}

std::uint32_t NiD3DShaderFactory::CreateVertexShaderVersion(std::uint32_t uiMajor,
                                                            std::uint32_t uiMinor) {
    // The same layout with the vertex marker 0xFFFE: (2, 0) gives 0xFFFE0200.
    return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
}

const char* NiD3DShaderFactory::GetRendererString() const {
    return "DX9";
}

const char* NiD3DShaderFactory::GetFirstProgramDirectory(std::uint32_t& uiPosition) {
    // Without a program factory the answer is null, the same as for having no directory, and
    // uiPosition is left untouched.
    if (!NiD3DShaderProgramFactory::GetProgramFactory()) {
        return nullptr;
    }
    return NiD3DShaderProgramFactory::GetFirstProgramDirectory(uiPosition);
}

const char* NiD3DShaderFactory::GetNextProgramDirectory(std::uint32_t& uiPosition) {
    if (!NiD3DShaderProgramFactory::GetProgramFactory()) {
        return nullptr;
    }
    return NiD3DShaderProgramFactory::GetNextProgramDirectory(uiPosition);
}

void NiD3DShaderFactory::AddProgramDirectory(const char* pcDirectory) {
    // A directory added before the program factory exists is dropped silently, so the factory has
    // to be created first.
    if (NiD3DShaderProgramFactory::GetProgramFactory()) {
        NiD3DShaderProgramFactory::AddProgramDirectory(pcDirectory);
    }
}

void NiD3DShaderFactory::RemoveProgramDirectory(const char* pcDirectory) {
    if (NiD3DShaderProgramFactory::GetProgramFactory()) {
        NiD3DShaderProgramFactory::RemoveProgramDirectory(pcDirectory);
    }
}

void NiD3DShaderFactory::RemoveAllProgramDirectories() {
    if (NiD3DShaderProgramFactory::GetProgramFactory()) {
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    }
}

void NiD3DShaderFactory::SetRenderer(NiDX9Renderer* pkRenderer) {
    if (pkRenderer == m_pkD3DRenderer) {
        return;
    }
    m_pkD3DRenderer = pkRenderer;
    // The libraries learn of the change at once, and of a null renderer too. The cached shaders
    // are not told here.
    for (auto& kEntry : m_kLibraryMap) {
        NiShaderLibrary* pkLibrary = kEntry.second;
        // Libraries of other kinds have no renderer to set and are passed over.
        if (NiD3DShaderLibrary* pkD3DLibrary = dynamic_cast<NiD3DShaderLibrary*>(pkLibrary)) {
            pkD3DLibrary->SetRenderer(pkRenderer);
        }
    }
}

void NiD3DShaderFactory::PurgeAllShaderRendererData() {
    // The shader map is left as it is, which lets RestoreAllShaderRendererData find the shaders
    // again.
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->PurgeAllD3DShaders();
    }
}

void NiD3DShaderFactory::RestoreAllShaderRendererData() {
    if (!m_pkD3DRenderer) {
        return;
    }
    for (auto& kEntry : m_kShaderMap) {
        NiD3DShaderInterface* pkShader = AsD3DShader(kEntry.second);
        // Shaders that are still initialised are left alone. For the others the renderer is set
        // first, so that it is in place when their data is recreated.
        if (pkShader && !pkShader->IsInitialized()) {
            pkShader->SetRenderer(m_pkD3DRenderer);
            pkShader->RecreateRendererData();
            m_pkD3DRenderer->RegisterD3DShader(pkShader);
        }
    }
}

bool NiD3DShaderFactory::CreateShaderFactory() {
    // A repeated call keeps the existing factory. The nothrow form turns a failed allocation into
    // null, which the instance test below reports.
    if (!g_spD3DShaderFactory) {
        g_spD3DShaderFactory = new (std::nothrow) NiD3DShaderFactory;
        if (g_spD3DShaderFactory) {
            SetInstance(g_spD3DShaderFactory);
        }
    }
    // The test is on the current instance, so the call also succeeds when some other factory was
    // already set.
    if (!GetInstance()) {
        NiDX9DebugText("Failed to create shader factory!");
        return false;
    }
    return true;
}

void NiD3DShaderFactory::DestroyShaderFactory() {
    // The instance is cleared only if it is this factory, and before the reference is released, so
    // that GetInstance cannot return a destroyed object.
    if (GetInstance() == g_spD3DShaderFactory) {
        SetInstance(nullptr);
    }
    g_spD3DShaderFactory = nullptr;
}

NiD3DShaderFactory* NiD3DShaderFactory::GetD3DShaderFactory() {
    return g_spD3DShaderFactory;
}

bool NiD3DShaderFactory::RegisterGlobalConstant(const char* pcName, std::uint32_t uiType,
                                                std::uint32_t uiSize, const void* pvData) {
    // The store is reached through static calls, but this and the three functions below refuse to
    // use it without a current factory. A false result can therefore mean a missing factory as
    // well as a refusal by the store.
    if (!GetInstance()) {
        return false;
    }
    return NiD3DGlobalConstantStore::RegisterGlobalConstant(pcName, uiType, uiSize, pvData);
}

bool NiD3DShaderFactory::ReleaseGlobalConstant(const char* pcName) {
    if (!GetInstance()) {
        return false;
    }
    return NiD3DGlobalConstantStore::ReleaseGlobalConstant(pcName);
}

bool NiD3DShaderFactory::GetGlobalConstant(const char* pcName, std::uint32_t& uiSize,
                                           const void*& pvData) {
    if (!GetInstance()) {
        return false;
    }
    return NiD3DGlobalConstantStore::GetGlobalConstant(pcName, uiSize, pvData);
}

bool NiD3DShaderFactory::SetGlobalConstant(const char* pcName, std::uint32_t uiSize,
                                           const void* pvData) {
    if (!GetInstance()) {
        return false;
    }
    return NiD3DGlobalConstantStore::SetGlobalConstant(pcName, uiSize, pvData);
}
