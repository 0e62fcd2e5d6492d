#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/object/NiObject.h"

// Many short texts in one growing buffer, each addressed by its byte offset; equal texts are
// stored once. Texts are never removed or moved, so offsets stay valid for the palette's life.
// The palette is shared, never copied: cloning answers the palette itself.
class NiStringPalette : public NiObject {
    NiDeclareTypeRecord(NiStringPalette, NiObject);

public:
    // NiStringPalette
    //   A zero-filled buffer of uiCapacity bytes (none for 0), nothing used.
    explicit NiStringPalette(std::uint32_t uiCapacity = 0);
    ~NiStringPalette() override;

    // CreateObject
    //   A new empty palette for the loader registry.
    static NiObject* CreateObject();

    // LoadBinary
    //   The buffer length, the buffer and the used length. A used length past the buffer fails
    //   the load; a buffer that does not end in a zero byte gets one appended, which counts as
    //   used when the used length reached the buffer's end.
    void LoadBinary(NiObjectStream& kStream) override;

    // SaveBinary
    //   The used bytes alone: the used length, those bytes, the used length again.
    void SaveBinary(NiObjectStream& kStream) override;

    // IsEqual
    //   Same class, capacity and used length, and equal buffers over the whole capacity.
    bool IsEqual(NiObject* pkObject) override;

    // FindString
    //   True with the offset of the first stored text equal to pcText (case-sensitive); false
    //   for a null text, an empty palette or no match (uiOffset is then unchanged).
    bool FindString(const char* pcText, std::uint32_t& uiOffset) const;

    // AddString
    //   The offset of an equal stored text, else of pcText appended at the used length; the
    //   buffer doubles (from 1 byte when empty) until the text and its zero fit. A null text is
    //   stored as the empty text.
    std::uint32_t AddString(const char* pcText);

    // GetString
    //   The text at uiOffset; null at or past the used length.
    const char* GetString(std::uint32_t uiOffset) const;

    // GetCapacity / GetUsed
    //   The buffer's size in bytes, and how many of them hold texts.
    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetUsed() const { return m_uiUsed; }

private:
    // Grow
    //   Makes the capacity at least uiNeeded bytes by doubling, keeping the bytes held.
    void Grow(std::uint64_t uiNeeded);

    std::unique_ptr<char[]> m_pcChars;
    std::uint32_t m_uiCapacity;
    std::uint32_t m_uiUsed;
};

using NiStringPalettePtr = NiRefPtr<NiStringPalette>;
