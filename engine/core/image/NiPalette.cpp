/*
 * Holds a counted array of four-byte colours and lets renderers learn of changes in two ways. The
 * change stamp moves on in assignment, loading and the setters, for a renderer to compare; the
 * constructors and LoadBinary also call the renderer directly. CopyEntries keeps count and array
 * in step for construction and assignment, while LoadBinary allocates for itself so that a lack of
 * memory becomes a failed read.
 */
#include "engine/core/image/NiPalette.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/object/NiDebugStrings.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/render/NiRenderer.h"

NiPalette::NiPalette() : m_bAlpha(false), m_uiEntries(0), m_uiChangeStamp(1) {}

NiPalette::NiPalette(bool bHasAlpha, std::uint32_t uiNumEntries, const PaletteEntry* pkEntries)
    : m_bAlpha(bHasAlpha), m_uiEntries(0), m_uiChangeStamp(1) {
    // The count starts at 0 in the initialisers because CopyEntries compares it with the wanted
    // count to decide whether to allocate. A null array becomes a count of 0, so that nothing is
    // copied from it.
    CopyEntries(pkEntries ? uiNumEntries : 0, pkEntries);
    NotifyRenderer();
}

NiPalette::NiPalette(const NiPalette& kOther)
    : NiObject(), m_bAlpha(kOther.m_bAlpha), m_uiEntries(0), m_uiChangeStamp(1) {
    CopyEntries(kOther.m_uiEntries, kOther.m_spEntries.get());
    NotifyRenderer();
}

NiPalette& NiPalette::operator=(const NiPalette& kOther) {
    // Without this test, self-assignment would drop the renderer data and copy the array onto
    // itself.
    if (&kOther == this) {
        return *this;
    }
    m_spRendererData.reset();
    m_bAlpha = kOther.m_bAlpha;
    CopyEntries(kOther.m_uiEntries, kOther.m_spEntries.get());
    // Moved on rather than reset, so that a renderer holding the old stamp sees the change.
    m_uiChangeStamp++;
    return *this;
}

NiPalette::~NiPalette() = default;

NiObject* NiPalette::CreateObject() {
    return new (std::nothrow) NiPalette;
}

void NiPalette::LoadBinary(NiObjectStream& kStream) {
    NiObject::LoadBinary(kStream);

    kStream.LoadBool(m_bAlpha);
    std::uint32_t uiEntries = 0;
    kStream.LoadBinary(uiEntries);
    // A count whose bytes the rest of the file cannot hold (or a u32 cannot count) is damage.
    if (uiEntries > UINT32_MAX / sizeof(PaletteEntry) ||
        !kStream.CanRead(uiEntries, sizeof(PaletteEntry))) {
        kStream.SetReadFailed();
        return;
    }
    if (uiEntries != m_uiEntries) {
        // The new array is made before the old one is released, so a failed allocation leaves the
        // old entries and their count matching.
        std::unique_ptr<PaletteEntry[]> spEntries;
        if (uiEntries) {
            spEntries.reset(new (std::nothrow) PaletteEntry[uiEntries]);
            if (!spEntries) {
                kStream.SetReadFailed();
                return;
            }
        }
        m_spEntries = std::move(spEntries);
        m_uiEntries = uiEntries;
    }
    if (m_uiEntries) {
        kStream.LoadBinary(reinterpret_cast<std::uint8_t*>(m_spEntries.get()),
                           m_uiEntries * static_cast<std::uint32_t>(sizeof(PaletteEntry)));
    }
    m_uiChangeStamp++;
    NotifyRenderer();
}

void NiPalette::SaveBinary(NiObjectStream& kStream) {
    NiObject::SaveBinary(kStream);
    kStream.SaveBool(m_bAlpha);
    kStream.SaveBinary(m_uiEntries);
    if (m_uiEntries) {
        kStream.SaveBinary(reinterpret_cast<const std::uint8_t*>(m_spEntries.get()),
                           m_uiEntries * static_cast<std::uint32_t>(sizeof(PaletteEntry)));
    }
}

bool NiPalette::IsEqual(NiObject* pkObject) {
    if (!NiObject::IsEqual(pkObject)) {
        return false;
    }
    NiPalette* pkOther = NiDynamicCast<NiPalette>(pkObject);
    if (!pkOther || m_bAlpha != pkOther->m_bAlpha || m_uiEntries != pkOther->m_uiEntries) {
        return false;
    }
    // An entry is four single bytes without padding, so comparing bytes is exact. The change stamp
    // and the renderer data take no part.
    return m_uiEntries == 0 || std::memcmp(m_spEntries.get(), pkOther->m_spEntries.get(),
                                           m_uiEntries * sizeof(PaletteEntry)) == 0;
}

void NiPalette::GetDebugStrings(NiPtrArray<char*>& kStrings) {
    NiObject::GetDebugStrings(kStrings);
    kStrings.Add(NiMakeHeaderString("NiPalette"));
}

void NiPalette::SetEntries(const PaletteEntry* pkEntries) {
    if (!pkEntries || m_uiEntries == 0) {
        return;
    }
    std::memcpy(m_spEntries.get(), pkEntries, m_uiEntries * sizeof(PaletteEntry));
    m_uiChangeStamp++;
}

void NiPalette::SetHasAlpha(bool bHasAlpha) {
    if (m_bAlpha != bHasAlpha) {
        m_bAlpha = bHasAlpha;
        m_uiChangeStamp++;
    }
}

void NiPalette::SetRendererData(RendererData* pkData) {
    // Resetting to the pointer already held would destroy the object and keep its address.
    if (pkData != m_spRendererData.get()) {
        m_spRendererData.reset(pkData);
    }
}

void NiPalette::CopyEntries(std::uint32_t uiNumEntries, const PaletteEntry* pkEntries) {
    if (uiNumEntries != m_uiEntries) {
        // Plain new throws when memory runs out; it runs before the reset, so array and count are
        // still the old pair then.
        m_spEntries.reset(uiNumEntries ? new PaletteEntry[uiNumEntries] : nullptr);
        m_uiEntries = uiNumEntries;
    }
    if (uiNumEntries) {
        std::memcpy(m_spEntries.get(), pkEntries, uiNumEntries * sizeof(PaletteEntry));
    }
}

void NiPalette::NotifyRenderer() {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (pkRenderer) {
        pkRenderer->OnPaletteChanged(this);
    }
}
