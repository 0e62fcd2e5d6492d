#pragma once

// The binary shader library: the stored shaders (.NSB files) of the shader folder, loaded at
// start-up and registered with the shader factory, which asks it for shaders by name. It makes
// a new binary shader for every request and keeps none of them; the factory caches them.

#include <cstdint>
#include <vector>

#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/shader/NiD3DShaderLibrary.h"
#include "engine/shaders/nsb/NSBShader.h"

class NiRenderer;
class NiShader;

class NSBShaderLib : public NiD3DShaderLibrary {
public:
    // NSBShaderLib
    //   Named "NSBShaderLib", no shaders and no description.
    NSBShaderLib();

    // ~NSBShaderLib
    //   Writes "Releasing Binary Shaders!\n" to the debugger output and lets every shader go.
    ~NSBShaderLib() override;

    NSBShaderLib(const NSBShaderLib&) = delete;
    NSBShaderLib& operator=(const NSBShaderLib&) = delete;

    // LoadNSBShaders
    //   A new library with the .NSB shaders of the first iDirectoryCount directories (their
    //   subdirectories too with bRecurse); null when no shader was loaded (also for a count of
    //   0 or less). A directory whose files all fail to load is only traced.
    static NSBShaderLib* LoadNSBShaders(int iDirectoryCount, char* apcDirectories[], bool bRecurse);

    // GetShader
    //   A new binary shader of the stored shader named pcName, of implementation
    //   uiImplementation (0xFFFFFFFF: any usable one), for the renderer; null for an unknown
    //   name or when the shader cannot be made.
    NiShader* GetShader(NiRenderer* pkRenderer, const char* pcName,
                        std::uint32_t uiImplementation) override;

    // GetNSBShader
    //   The first stored shader whose name is exactly pcName (letter case counts), or null.
    NSBShader* GetNSBShader(const char* pcName);

    // InsertNSBShader
    //   Appends pkShader with a reference of its own and adds its description and ranges to the
    //   library's description (made on the first insertion); false for null and for a name the
    //   library already holds.
    bool InsertNSBShader(NSBShader* pkShader);

private:
    // LoadDirectory
    //   Loads the .NSB files the walk finds under pcDirectory; true when one was loaded or
    //   none failed.
    bool LoadDirectory(const char* pcDirectory, bool bRecurse);

    // LoadShaderFile
    //   Loads the shader stored at pcPath and inserts it; false when it cannot be loaded.
    bool LoadShaderFile(const char* pcPath);

    // AddToDescription
    //   Adds pkShader's description to the library's and widens its ranges with the shader's.
    void AddToDescription(NSBShader* pkShader);

    std::vector<NSBShaderPtr> m_kShaders;
};

using NSBShaderLibPtr = NiRefPtr<NSBShaderLib>;

// NSBShaderLibClassCreate
//   The factory's class-create entry: loads the library from the directories
//   (NSBShaderLib::LoadNSBShaders), gives it the renderer and stores it in *ppkLibrary; true
//   when a library was made. Without a library *ppkLibrary is null.
bool NSBShaderLibClassCreate(NiRenderer* pkRenderer, int iDirectoryCount, char* apcDirectories[],
                             bool bRecurse, NiShaderLibrary** ppkLibrary);

// The binary shader library module's start-up and shutdown, which the engine's library
// registry runs; they only mark the module initialised. Every unit that includes this header
// makes the module known to the registry.
class NSBShaderLibModule {
public:
    // Init / Shutdown
    //   Set and clear the initialised flag.
    static void Init();
    static void Shutdown();

    // IsInitialized
    //   Whether Init has run and Shutdown has not since.
    static bool IsInitialized();
};

static NiLibraryRegistrar<NSBShaderLibModule::Init, NSBShaderLibModule::Shutdown>
    s_kNSBShaderLibModule;
