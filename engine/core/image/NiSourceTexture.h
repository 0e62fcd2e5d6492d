#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiTexture.h"

// A texture whose pixels come from an image: a file named in it (read through the process-wide
// image converter) or pixel data held in memory or stored in the same scene file. Textures that
// one scene file names twice are loaded once: the stream's texture palette finds the first and
// every later link resolves to it.
class NiSourceTexture : public NiTexture {
    NiDeclareTypeRecord(NiSourceTexture, NiTexture);

public:
    // The size of the platform path buffer, terminator included.
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    // NiSourceTexture
    //   Default preferences, no file, no pixel data, static, not load-direct (the stream's
    //   create function).
    NiSourceTexture();
    ~NiSourceTexture() override;

    // CreateObject
    //   A new texture with the defaults for the loader registry.
    static NiObject* CreateObject();

    // Create
    //   A texture of an image file with these preferences; with preloading on its renderer data
    //   is made at once, and null comes back when the renderer cannot make it.
    static NiRefPtr<NiSourceTexture> Create(const char* pcFileName, const FormatPrefs& kPrefs,
                                            bool bLoadDirectToRendererHint = false);

    // CreateFromPixelData
    //   A texture of pixel data with these preferences, with the same preloading step.
    static NiRefPtr<NiSourceTexture> CreateFromPixelData(NiPixelData* pkPixelData,
                                                         const FormatPrefs& kPrefs);

    // GetWidth / GetHeight
    //   The renderer data's size when it exists, else the pixel data's level 0, else 0.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // LoadPixelDataFromFile
    //   Reads the file through the current image converter unless the texture has no file name
    //   or already has pixel data; the pixel data stays null when the read fails.
    virtual void LoadPixelDataFromFile();

    // DestroyAppPixelData
    //   Releases the pixel data.
    virtual void DestroyAppPixelData();

    // CreateRendererData
    //   Asks the renderer, when there is one, to make the texture's renderer data (false when it
    //   cannot); a static texture then drops its pixel data when the destroy-app-data setting
    //   is on and the renderer data exists.
    virtual bool CreateRendererData();

    // NiObject's operations (NiObject.h).
    void LoadBinary(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterForSave(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    void AfterLink(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetFileName / GetPlatformFilename
    //   The name the texture was made or read with, and the path its file is opened by (at most
    //   259 characters); null without a file name.
    const char* GetFileName() const { return m_spFileName.get(); }
    const char* GetPlatformFilename() const { return m_spPlatformFilename.get(); }

    NiPixelData* GetSourcePixelData() const { return m_spSrcPixelData; }
    void SetSourcePixelData(NiPixelData* pkPixelData) { m_spSrcPixelData = pkPixelData; }

    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool bStatic) { m_bStatic = bStatic; }
    bool GetLoadDirectToRendererHint() const { return m_bLoadDirectToRendererHint; }
    void SetLoadDirectToRendererHint(bool bLoadDirect) {
        m_bLoadDirectToRendererHint = bLoadDirect;
    }

    // The process-wide settings: textures make their renderer data as soon as they exist
    // (on by default); static textures drop their pixel data once uploaded (off by default).
    static bool GetUsePreloading() { return ms_bPreload; }
    static void SetUsePreloading(bool bPreload) { ms_bPreload = bPreload; }
    static bool GetDestroyAppDataFlag() { return ms_bDestroyAppData; }
    static void SetDestroyAppDataFlag(bool bDestroy) { ms_bDestroyAppData = bDestroy; }

    // GetDefaultFormatPrefs / SetDefaultFormatPrefs
    //   The process-wide default preferences, (6, 3, 2) unless set.
    static const FormatPrefs& GetDefaultFormatPrefs() { return ms_kDefaultPrefs; }
    static void SetDefaultFormatPrefs(const FormatPrefs& kPrefs) { ms_kDefaultPrefs = kPrefs; }

    // StaticStartup / StaticShutdown
    //   The core library's steps for this class: make the base image converter the current
    //   one; release the current converter.
    static void StaticStartup();
    static void StaticShutdown();

protected:
    // SetFileName
    //   Keeps a copy of pcFileName (null: none) and makes the platform path from it.
    void SetFileName(const char* pcFileName);

    // SetPlatformFilename
    //   Replaces the platform path with pcPath cut to 259 characters (null: none).
    void SetPlatformFilename(const char* pcPath);

    // FindInSearchPath
    //   The texture of an external file: asks the stream's palette for each candidate path and
    //   on a hit makes the stream resolve this object to the texture found (true); without a
    //   hit takes the first candidate that exists as the platform path and registers this
    //   texture under it (false).
    bool FindInSearchPath(NiObjectStream& kStream);

private:
    std::unique_ptr<char[]> m_spFileName;
    std::unique_ptr<char[]> m_spPlatformFilename;
    NiRefPtr<NiPixelData> m_spSrcPixelData;
    bool m_bStatic;
    bool m_bLoadDirectToRendererHint;

    static bool ms_bPreload;
    static bool ms_bDestroyAppData;
    static FormatPrefs ms_kDefaultPrefs;
};

using NiSourceTexturePtr = NiRefPtr<NiSourceTexture>;
