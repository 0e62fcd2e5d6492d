#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiCriticalSection.h"
#include "engine/core/object/NiObjectNET.h"

// What the renderer builds for a texture (its device texture and what it knows of it). The
// texture owns it and destroys it through this interface.
class NiTextureRendererData {
public:
    NiTextureRendererData() = default;
    virtual ~NiTextureRendererData() = default;
    NiTextureRendererData(const NiTextureRendererData&) = delete;
    NiTextureRendererData& operator=(const NiTextureRendererData&) = delete;

    // GetWidth / GetHeight
    //   The size of the device texture.
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;
};

// The abstract base of every texture the engine draws with. It carries the format preferences
// the renderer follows when it makes the texture's device data, owns that data, and is linked
// into the one process-wide list of live textures that the renderer walks (after a device reset,
// for instance). Walkers hold the list lock around the walk.
class NiTexture : public NiObjectNET {
    NiDeclareTypeRecord(NiTexture, NiObjectNET);

public:
    using RendererData = NiTextureRendererData;

    // The three preferences the renderer chooses a device format from: pixel layout, alpha
    // format and mipmapping. Values come from files as they are, so the fields are plain u32.
    class FormatPrefs {
    public:
        enum PixelLayout : std::uint32_t {
            PALETTIZED_8 = 0,
            HIGH_COLOR_16 = 1,
            TRUE_COLOR_32 = 2,
            COMPRESSED = 3,
            BUMPMAP = 4,
            PALETTIZED_4 = 5,
            PIX_DEFAULT = 6,
            ONE_CHANNEL_8 = 7,
            ONE_HALF_16 = 8,
            ONE_FLOAT_32 = 9,
            TWO_HALF_32 = 10,
            TWO_FLOAT_64 = 11,
            FOUR_HALF_64 = 12,
            FOUR_FLOAT_128 = 13,
        };
        enum AlphaFormat : std::uint32_t {
            ALPHA_NONE = 0,
            ALPHA_BINARY = 1,
            ALPHA_SMOOTH = 2,
            ALPHA_DEFAULT = 3,
        };
        enum MipFlag : std::uint32_t {
            MIP_NO = 0,
            MIP_YES = 1,
            MIP_DEFAULT = 2,
        };

        // FormatPrefs
        //   The defaults (6, 3, 2), or the three values in the order layout, alpha, mipmap.
        constexpr FormatPrefs()
            : m_ePixelLayout(PIX_DEFAULT), m_eAlphaFmt(ALPHA_DEFAULT), m_eMipMapped(MIP_DEFAULT) {}
        constexpr FormatPrefs(std::uint32_t ePixelLayout, std::uint32_t eAlphaFmt,
                              std::uint32_t eMipMapped)
            : m_ePixelLayout(ePixelLayout), m_eAlphaFmt(eAlphaFmt), m_eMipMapped(eMipMapped) {}

        bool operator==(const FormatPrefs& kOther) const = default;

        std::uint32_t m_ePixelLayout;
        std::uint32_t m_eAlphaFmt;
        std::uint32_t m_eMipMapped;
    };

    // NiTexture
    //   Default preferences, no renderer data; appended to the texture list.
    NiTexture();

    // ~NiTexture
    //   Destroys the renderer data and unlinks the texture from the list.
    ~NiTexture() override;

    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    // GetWidth / GetHeight
    //   The texture's size in pixels.
    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;

    const FormatPrefs& GetFormatPreferences() const { return m_kFormatPrefs; }
    void SetFormatPreferences(const FormatPrefs& kPrefs) { m_kFormatPrefs = kPrefs; }

    // GetRendererData / SetRendererData
    //   The renderer's data for this texture, or null. SetRendererData takes pkData over and
    //   destroys the data held before (unless it is pkData); null just destroys it.
    RendererData* GetRendererData() const { return m_spRendererData.get(); }
    void SetRendererData(RendererData* pkData);

    // GetListHead / GetListNext / GetListPrev
    //   The first texture of the list, and a texture's neighbours; null at the ends.
    static NiTexture* GetListHead() { return ms_pkHead; }
    static NiTexture* GetListTail() { return ms_pkTail; }
    NiTexture* GetListNext() const { return m_pkNext; }
    NiTexture* GetListPrev() const { return m_pkPrev; }

    // LockTextureList / UnlockTextureList
    //   Take and give back the list's recursive lock, around a walk of the list.
    static void LockTextureList();
    static void UnlockTextureList();

    // GetTextureListLock
    //   The list's lock, for callers that ask who holds it.
    static NiCriticalSection& GetTextureListLock();

    // GetMipmapByDefault / SetMipmapByDefault
    //   The process-wide answer for textures whose mipmap preference is the default one (off
    //   until the application turns it on).
    static bool GetMipmapByDefault() { return ms_bMipmapByDefault; }
    static void SetMipmapByDefault(bool bMipmap) { ms_bMipmapByDefault = bMipmap; }

private:
    void AddToList();
    void RemoveFromList();

    FormatPrefs m_kFormatPrefs;
    std::unique_ptr<RendererData> m_spRendererData;
    NiTexture* m_pkPrev;
    NiTexture* m_pkNext;

    static NiTexture* ms_pkHead;
    static NiTexture* ms_pkTail;
    inline static bool ms_bMipmapByDefault = false;
};

using NiTexturePtr = NiRefPtr<NiTexture>;
