#pragma once

// The effect-file shader library: the effect files (.fx) of the shader folder, compiled at
// start-up and registered with the shader factory, which asks it for shaders by name. A
// shader name is the name of a technique set of one of its files (a technique's "shadername",
// or its own name); the file answers with the effect shader of the implementation asked for.
// The library owns its files; when it goes, each file drops its effect and leaves the shaders
// it handed out drawing nothing.
//
// The loader walks the folders for the files (the shader libraries' shared walk, with
// backslashes throughout) and loads them through the effect-file factory while it holds the
// renderer's lock.

#include <cstdint>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiPointerList.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/renderer/shader/NiD3DShaderLibrary.h"
#include "engine/shaders/nsb/ShaderFileSearch.h"

class NiD3DXEffectFile;
class NiDX9Renderer;
class NiRenderer;
class NiShader;

class NiD3DXEffectShaderLib : public NiD3DShaderLibrary {
public:
    // The library's name.
    static constexpr const char* LIBRARY_NAME = "NiD3DXEffectShaderLib";
    // The buckets of the shader map.
    static constexpr std::uint32_t SHADER_BUCKETS = 37;

    // NiD3DXEffectShaderLib
    //   Named LIBRARY_NAME, no files, no renderer, no description.
    NiD3DXEffectShaderLib();

    // ~NiD3DXEffectShaderLib
    //   Destroys every file, in the order inserted (each leaves the effect-file factory), then
    //   forgets the shader names.
    ~NiD3DXEffectShaderLib() override;

    NiD3DXEffectShaderLib(const NiD3DXEffectShaderLib&) = delete;
    NiD3DXEffectShaderLib& operator=(const NiD3DXEffectShaderLib&) = delete;

    // ClassCreate
    //   The shader factory's class-create entry: *ppkLibrary = LoadD3DXEffectFiles of the same
    //   arguments; true when a library was made.
    static bool ClassCreate(NiRenderer* pkRenderer, int iDirectoryCount, char* apcDirectories[],
                            bool bRecurse, NiShaderLibrary** ppkLibrary);

    // LoadD3DXEffectFiles
    //   A new library for the renderer with every effect file of the first iDirectoryCount
    //   directories (and their subdirectories with bRecurse) that loads; files that fail are
    //   reported and skipped. Null without a Direct3D 9 renderer or when no file loaded.
    static NiD3DXEffectShaderLib* LoadD3DXEffectFiles(NiRenderer* pkRenderer, int iDirectoryCount,
                                                      char* apcDirectories[], bool bRecurse);

    // GetShader
    //   Takes the renderer, then the shader of that name and implementation from the file that
    //   holds the name (0xFFFFFFFF: the best one); null for an unknown name or when the file
    //   has none for the device.
    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName,
                        std::uint32_t uiImplementation) override;

    // SetRenderer
    //   A renderer other than the one held is kept and handed to the effect-file factory.
    void SetRenderer(NiDX9Renderer* pkRenderer) override;

    // InsertEffectFile
    //   Takes ownership of the file: appended, its sets' descriptions added to the library's
    //   description (made on the first insert) with their ranges, and each of its shader names
    //   mapped to it (a later file of a name replaces an earlier one). False for null and for
    //   a file already held.
    bool InsertEffectFile(NiD3DXEffectFile* pkFile);

    // FindEffectFile
    //   The first file named exactly pcName, or null.
    NiD3DXEffectFile* FindEffectFile(const char* pcName) const;

    // HoldsFile
    //   Whether the file is one of the library's.
    bool HoldsFile(const NiD3DXEffectFile* pkFile) const;

    // GetFileForShader
    //   The file that answers for a shader name, or null.
    NiD3DXEffectFile* GetFileForShader(const char* pcName) const;

    // GetFileCount
    //   The number of files held.
    std::uint32_t GetFileCount() const { return m_kFiles.GetSize(); }

private:
    using FileList = NiPointerList<NiD3DXEffectFile*>;

    FileList m_kFiles;
    NiTextHashMap<NiD3DXEffectFile*> m_kShaderMap{SHADER_BUCKETS, true};
};

using NiD3DXEffectShaderLibPtr = NiRefPtr<NiD3DXEffectShaderLib>;

// The one loader of the effect-file library: the paths a walk found, loaded into a library.
class NiD3DXEffectLoader {
public:
    // The extension the walk looks for, in any case.
    static constexpr const char* EXTENSION = ".FX";

    NiD3DXEffectLoader(const NiD3DXEffectLoader&) = delete;
    NiD3DXEffectLoader& operator=(const NiD3DXEffectLoader&) = delete;

    // Get
    //   The loader (made at the first call) with no paths.
    static NiD3DXEffectLoader* Get();

    // Destroy
    //   The loader and its paths go.
    static void Destroy();

    // LoadDirectory
    //   Finds the effect files of pcDirectory ('/' taken as '\'; its subdirectories too with
    //   bRecurse) and loads them into pkLibrary (LoadFiles); true.
    bool LoadDirectory(NiD3DXEffectShaderLib* pkLibrary, const char* pcDirectory, bool bRecurse);

    // LoadFiles
    //   Under the renderer's lock: each path found, loaded through the effect-file factory and
    //   inserted into the library; a file that fails is reported and skipped. A file another
    //   library holds is left to it, and this library loads one of its own, which the factory
    //   knows from then on. True.
    bool LoadFiles(NiD3DXEffectShaderLib* pkLibrary);

    // GetPaths
    //   The paths of the last walk.
    const ShaderFileList& GetPaths() const { return m_kPaths; }

private:
    NiD3DXEffectLoader() = default;

    ShaderFileList m_kPaths;

    inline static NiD3DXEffectLoader* ms_pkLoader = nullptr;
};

// The effect-file library module's start-up and shutdown, which the engine's library registry
// runs. The shutdown frees the parameters' bone-matrix scratch, the loader and the effect-file
// factory. Every unit that includes this header makes the module known to the registry.
class NiD3DXEffectShaderLibModule {
public:
    // Init / Shutdown
    //   Set the started flag; clear it and free the module's shared state, once.
    static void Init();
    static void Shutdown();

    // IsInitialized
    //   Whether Init has run and Shutdown has not since.
    static bool IsInitialized() { return ms_bInitialized; }

private:
    inline static bool ms_bInitialized = false;
};

static NiLibraryRegistrar<NiD3DXEffectShaderLibModule::Init, NiD3DXEffectShaderLibModule::Shutdown>
    s_kNiD3DXEffectShaderLibModule;
