#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"

// The colour table of palettised pixel data: four-byte entries (three colour channels and
// alpha, in the channel order of the pixel formats) and whether the fourth byte is alpha. The
// palette treats an entry as four opaque bytes. Every change of the entries moves the change
// stamp on, and the renderer is told when entries are made or reloaded, so that what it built
// from the palette is refreshed.
class NiPalette : public NiObject {
    NiDeclareTypeRecord(NiPalette, NiObject);

public:
    struct PaletteEntry {
        std::uint8_t m_ucRed;
        std::uint8_t m_ucGreen;
        std::uint8_t m_ucBlue;
        std::uint8_t m_ucAlpha;
    };

    // What the renderer builds for a palette; the palette destroys it.
    class RendererData {
    public:
        RendererData() = default;
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
    };

    // NiPalette
    //   No alpha, no entries (the stream's create function).
    NiPalette();

    // NiPalette
    //   A copy of uiNumEntries entries of pkEntries (none for a null array); tells the renderer.
    NiPalette(bool bHasAlpha, std::uint32_t uiNumEntries, const PaletteEntry* pkEntries);

    // NiPalette (copy)
    //   The flag and the entries of kOther; tells the renderer. The renderer data is not copied.
    NiPalette(const NiPalette& kOther);

    // operator=
    //   Nothing for itself; otherwise drops the renderer data and copies the flag and the
    //   entries, and the change stamp moves on. The renderer is not told.
    NiPalette& operator=(const NiPalette& kOther);

    ~NiPalette() override;

    // CreateObject
    //   A new empty palette for the loader registry.
    static NiObject* CreateObject();

    // NiObject's operations (NiObject.h). MakeClone stays NiObject's: clones share palettes.
    void LoadBinary(NiObjectStream& kStream) override;
    void SaveBinary(NiObjectStream& kStream) override;
    bool IsEqual(NiObject* pkObject) override;
    void GetDebugStrings(NiPtrArray<char*>& kStrings) override;

    bool GetHasAlpha() const { return m_bAlpha; }
    std::uint32_t GetNumEntries() const { return m_uiEntries; }

    // GetEntries
    //   The entries; null for a palette without any.
    const PaletteEntry* GetEntries() const { return m_spEntries.get(); }

    // SetEntries
    //   Replaces every entry with the first GetNumEntries entries of pkEntries (null: nothing)
    //   and moves the change stamp on.
    void SetEntries(const PaletteEntry* pkEntries);

    // SetHasAlpha
    //   Sets the alpha flag; the change stamp moves on when it changes.
    void SetHasAlpha(bool bHasAlpha);

    // GetChangeStamp
    //   Moves on with every change of the entries or the flag; a renderer compares it with the
    //   stamp it last converted.
    std::uint32_t GetChangeStamp() const { return m_uiChangeStamp; }

    // GetRendererData / SetRendererData
    //   What the renderer built; SetRendererData takes pkData over and destroys what it held.
    RendererData* GetRendererData() const { return m_spRendererData.get(); }
    void SetRendererData(RendererData* pkData);

private:
    // CopyEntries
    //   Makes room for uiNumEntries entries (reusing the array of an equal count) and copies
    //   them from pkEntries.
    void CopyEntries(std::uint32_t uiNumEntries, const PaletteEntry* pkEntries);

    // NotifyRenderer
    //   Tells the renderer, when there is one, that the entries were made or reloaded.
    void NotifyRenderer();

    bool m_bAlpha;
    std::uint32_t m_uiEntries;
    std::uint32_t m_uiChangeStamp;
    std::unique_ptr<PaletteEntry[]> m_spEntries;
    std::unique_ptr<RendererData> m_spRendererData;
};

using NiPalettePtr = NiRefPtr<NiPalette>;
