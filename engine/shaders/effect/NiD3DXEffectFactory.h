#pragma once

// The process-wide registry of loaded effect files, by the name each was loaded under, and the
// settings every compile uses: the current renderer and its device (an effect compiled with a
// device is a device effect; without one, an effect compiler that only describes the file),
// the compile flags and a fallback folder for file names that do not exist as given. A
// changed device drops every compiled effect; each file compiles again at its next use. The
// renderer's lost and reset notices reach every file once per device reset, however many
// shaders pass them on.
//
// The factory is made at first use and goes at the library's shutdown; the files belong to
// their libraries, the factory only knows them.

#include <cstdint>
#include <memory>

#include "engine/core/object/NiTextHashMap.h"
#include "platform/d3d9/Device9.h"

class NiD3DXEffectFile;
class NiDX9Renderer;

class NiD3DXEffectFactory {
public:
    // The buckets of the file map.
    static constexpr std::uint32_t FILE_BUCKETS = 59;
    // The path buffers of the lookups: 259 characters and the terminator.
    static constexpr std::uint32_t PATH_SIZE = 260;
    // The stamps before the first notice.
    static constexpr std::uint32_t NO_STAMP = 0xFFFFFFFF;

    NiD3DXEffectFactory(const NiD3DXEffectFactory&) = delete;
    NiD3DXEffectFactory& operator=(const NiD3DXEffectFactory&) = delete;

    // FindEffectFile
    //   The file loaded under pcName (letter case counts); null when there is none.
    virtual NiD3DXEffectFile* FindEffectFile(const char* pcName) const;

    // AddEffectFile
    //   Knows pkFile under its own name (the file's text is the key); ignored for a null file
    //   or a file without a name.
    virtual void AddEffectFile(NiD3DXEffectFile* pkFile);

    // RemoveEffectFile
    //   Forgets the file of that name; ignored for null.
    virtual void RemoveEffectFile(const char* pcName);

    // ~NiD3DXEffectFactory
    //   Forgets every file (they are not destroyed).
    virtual ~NiD3DXEffectFactory();

    // GetFileCount
    //   The number of files known.
    std::uint32_t GetFileCount() const { return m_kFiles.GetCount(); }

    // GetFactory
    //   The factory; made when bCreate is set and there is none, else null when there is none.
    static NiD3DXEffectFactory* GetFactory(bool bCreate);

    // LoadEffectFile
    //   The file known under pcName: as it is when it holds a loaded effect or there is no
    //   current renderer, else compiled again in place (null when that fails). An unknown name
    //   is compiled into a new file, whose effect is dropped when it is not made for a device,
    //   and the file becomes known. Null for a null or empty name or a failed compile. The
    //   factory is made when missing.
    static NiD3DXEffectFile* LoadEffectFile(const char* pcName);

    // CompileEffectFile
    //   Compiles the .fx file pcName (found as given or in the effect folder) with the compile
    //   device, or into an effect compiler without one, and gives the effect to pkFile, a new
    //   file named pcName when pkFile is null. False, after the report, for a missing name, an
    //   extension other than ".fx" (any case; pkFile cleared), a file not found, or a failed
    //   compile (pkFile cleared; the compiler's messages in the report).
    static bool CompileEffectFile(const char* pcName, NiD3DXEffectFile*& pkFile);

    // FindEffectFilePath
    //   pcPath (uiSize bytes, always terminated) = pcName when that file exists, else the
    //   effect folder followed by the name's file name and extension when that exists. False,
    //   after the report, otherwise.
    static bool FindEffectFilePath(const char* pcName, char* pcPath, std::uint32_t uiSize);

    // SetRenderer
    //   A renderer other than the current one: its device becomes the compile device; none
    //   lets go of the compile device and drops every effect.
    static void SetRenderer(NiDX9Renderer* pkRenderer);

    // SetD3DDevice
    //   A device other than the compile device replaces it (one reference held) and every
    //   effect is dropped.
    static void SetD3DDevice(IDirect3DDevice9* pkDevice);

    // ReleaseAllEffects
    //   Every known file drops its effect.
    static void ReleaseAllEffects();

    // OnLostDevice / OnResetDevice
    //   Every known file gets the notice, unless uiStamp (the renderer's device-reset count)
    //   is the one of the last such notice.
    static void OnLostDevice(std::uint32_t uiStamp);
    static void OnResetDevice(std::uint32_t uiStamp);

    // Shutdown
    //   The factory goes (the files stay with their libraries), the compile device is let go,
    //   the renderer and the effect folder are forgotten.
    static void Shutdown();

    // GetRenderer / GetD3DDevice
    //   The current renderer and the compile device; null for none.
    static NiDX9Renderer* GetRenderer() { return ms_pkRenderer; }
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkD3DDevice; }

    // SetEffectDirectory / GetEffectDirectory
    //   The fallback folder of FindEffectFilePath (a copy; null or empty for none, which is
    //   how the client leaves it).
    static void SetEffectDirectory(const char* pcDirectory);
    static const char* GetEffectDirectory() { return ms_pcEffectDirectory.get(); }

    // GetEffectCompileFlags
    //   The D3DX shader flags every compile adds; 0, as nothing changes them.
    static std::uint32_t GetEffectCompileFlags() { return ms_uiEffectCompileFlags; }

private:
    NiD3DXEffectFactory() = default;

    // ForEachFile
    //   Calls fnVisit (file) for every known file.
    template <class TVISIT>
    void ForEachFile(TVISIT&& fnVisit) const;

    NiTextHashMap<NiD3DXEffectFile*> m_kFiles{FILE_BUCKETS, false};
    std::uint32_t m_uiLostStamp = NO_STAMP;
    std::uint32_t m_uiResetStamp = NO_STAMP;

    inline static NiD3DXEffectFactory* ms_pkFactory = nullptr;
    inline static NiDX9Renderer* ms_pkRenderer = nullptr;
    // One reference held, let go by SetD3DDevice and Shutdown only: a device must not be
    // released while the program's devices are torn down at exit.
    inline static IDirect3DDevice9* ms_pkD3DDevice = nullptr;
    inline static std::uint32_t ms_uiEffectCompileFlags = 0;
    inline static std::unique_ptr<char[]> ms_pcEffectDirectory;
};
