#pragma once

// The Direct3D 9 shader factory: the engine core's shader factory for this renderer. It keeps
// the cache of the shaders already made (keyed by name and implementation), the registered
// shader libraries it asks for shaders it does not have, and the process-wide global constants
// of the constant maps (held in NiD3DGlobalConstantStore).

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/geometry/NiShaderFactory.h"
#include "engine/core/geometry/NiShaderLibrary.h"

class NiDX9Renderer;
class NiD3DShaderInterface;

class NiD3DShaderFactory : public NiShaderFactory {
public:
    // NiD3DShaderFactory
    //   No renderer, no shaders, no libraries.
    NiD3DShaderFactory();

    // ~NiD3DShaderFactory
    //   Empties the cache and the library list, releases every global constant once and
    //   forgets the renderer.
    ~NiD3DShaderFactory() override;

    // RetrieveShader
    //   The cached shader of that name and implementation, else the first library's answer
    //   (cached, registered with the renderer and given it); null without a renderer or a name,
    //   or when no library has one (reported when bReportNotFound is set).
    NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation,
                             bool bReportNotFound) override;

    // FindShader
    //   The cached shader of that name and implementation, or null.
    NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation) override;

    // AttachShader
    //   Names an unnamed shader "NiD3DShader<n>", caches it when its name and implementation
    //   are new and prepares the geometry with it; false when another shader holds that name
    //   and implementation or the preparation fails.
    bool AttachShader(NiGeometry* pkGeometry, NiShader* pkShader) override;

    // AttachShaderByName
    //   Retrieves the shader and prepares the geometry with it (0xFFFFFFFF marks the shader as
    //   the best implementation); false when it is not found or the preparation fails.
    bool AttachShaderByName(NiGeometry* pkGeometry, const char* pcName,
                            std::uint32_t uiImplementation) override;

    // ReleaseShader
    //   Clears the geometry's shader; false for a null geometry.
    bool ReleaseShader(NiGeometry* pkGeometry) override;

    // InsertShader / RemoveShader / RemoveAllShaders
    //   The cache entry of the shader's name and uiImplementation (null or unnamed shaders are
    //   ignored), its removal, and an empty cache. The cache holds no references.
    void InsertShader(NiShader* pkShader, std::uint32_t uiImplementation) override;
    void RemoveShader(const char* pcName, std::uint32_t uiImplementation) override;
    void RemoveAllShaders() override;

    // InsertLibrary
    //   Registers the library under its name with one reference; null or unnamed ignored.
    void InsertLibrary(NiShaderLibrary* pkLibrary) override;

    // FindLibrary
    //   The library of that name (no reference added), or null.
    NiShaderLibrary* FindLibrary(const char* pcName) override;

    // RemoveLibrary
    //   Unregisters the library only when the registration holds its last reference.
    void RemoveLibrary(const char* pcName) override;

    // RemoveAllLibraries
    //   Unregisters every library.
    void RemoveAllLibraries() override;

    // GetFirstLibrary / GetNextLibrary
    //   Walk the registered libraries; null past the last.
    NiShaderLibrary* GetFirstLibrary() override;
    NiShaderLibrary* GetNextLibrary() override;

    // Shader versions: pixel 0xFFFF0000 | major << 8 | minor, vertex 0xFFFE0000 | ...; the
    // getters answer bits 8-15 (major) and 0-7 (minor).
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override;
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override;

    // GetRendererString
    //   "DX9".
    const char* GetRendererString() const override;

    // Program directories: forwarded to the program factory; nothing (null) without one.
    const char* GetFirstProgramDirectory(std::uint32_t& uiPosition) override;
    const char* GetNextProgramDirectory(std::uint32_t& uiPosition) override;
    void AddProgramDirectory(const char* pcDirectory) override;
    void RemoveProgramDirectory(const char* pcDirectory) override;
    void RemoveAllProgramDirectories() override;

    // SetRenderer
    //   A renderer other than the held one is stored and handed to every Direct3D library.
    virtual void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }

    // PurgeAllShaderRendererData
    //   The renderer lets every shader of its list go of its device objects.
    virtual void PurgeAllShaderRendererData();

    // RestoreAllShaderRendererData
    //   Every cached shader that is not initialised takes the renderer again, remakes its
    //   device objects and rejoins the renderer's list; nothing without a renderer.
    virtual void RestoreAllShaderRendererData();

    // CreateShaderFactory
    //   Makes the factory when there is none and installs it as the core's instance; false
    //   when the core still has none.
    static bool CreateShaderFactory();

    // DestroyShaderFactory
    //   Uninstalls the factory from the core (when it is the instance) and deletes it.
    static void DestroyShaderFactory();

    // GetD3DShaderFactory
    //   The factory CreateShaderFactory made, or null.
    static NiD3DShaderFactory* GetD3DShaderFactory();

    // RegisterGlobalConstant / ReleaseGlobalConstant / GetGlobalConstant / SetGlobalConstant
    //   The global constants of the constant maps; false without a factory, otherwise the
    //   store's answer (another type under a known name, unknown names: false).
    static bool RegisterGlobalConstant(const char* pcName, std::uint32_t uiType,
                                       std::uint32_t uiSize, const void* pvData);
    static bool ReleaseGlobalConstant(const char* pcName);
    static bool GetGlobalConstant(const char* pcName, std::uint32_t& uiSize, const void*& pvData);
    static bool SetGlobalConstant(const char* pcName, std::uint32_t uiSize, const void* pvData);

private:
    using ShaderKey = std::pair<std::string, std::uint32_t>;

    // Prepare
    //   Initialises the shader, sets the geometry up and gives the geometry the shader; false
    //   (reported) when either step fails.
    bool Prepare(NiGeometry* pkGeometry, NiShader* pkShader);

    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    std::map<ShaderKey, NiShader*> m_kShaderMap;
    std::map<std::string, NiShaderLibraryPtr> m_kLibraryMap;
    std::uint32_t m_uiLibraryPosition = 0;

    // The number the next unnamed shader gets.
    inline static std::uint32_t ms_uiDefaultNameCounter = 0;
};
