/*
 * Answers a texture by name in two stages: an exact lookup in the name map, then, if the flag is
 * set, a walk of the live texture list under its lock. SetTexture alone fills the map, so a
 * texture found by the walk is searched for again at the next request.
 */
#include "client/world/palette/TexturePalette.h"

#include <new>

#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiSystem.h"

TexturePalette::TexturePalette(bool bSearchGlobalList)
    : m_kNameMap(NAME_MAP_BUCKETS, true), m_ucSearchGlobalList(bSearchGlobalList ? 1 : 0) {}

TexturePalette::~TexturePalette() = default;

NiTexturePalette* TexturePalette::Create(bool bSearchGlobalList) {
    return new (std::nothrow) TexturePalette(bSearchGlobalList);
}

NiTexture* TexturePalette::GetTexture(const char* pcName, NiTexture* pkSkip) {
    if (!pcName) {
        return nullptr;
    }
    NiRefPtr<NiTexture> spTexture;
    if (m_kNameMap.GetAt(pcName, spTexture)) {
        // The local reference ends with the return; the map's own reference keeps the texture
        // alive behind the plain pointer.
        return spTexture;
    }
    if (!m_ucSearchGlobalList) {
        return nullptr;
    }
    NiTexture* pkFound = nullptr;
    NiTexture::LockTextureList();
    // A hit ends the loop through its condition, not a return, so the unlock below is reached
    // either way.
    for (NiTexture* pkTexture = NiTexture::GetListHead(); pkTexture && !pkFound;
         pkTexture = pkTexture->GetListNext()) {
        if (pkTexture == pkSkip) {
            continue;
        }
        const NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        if (pkSource && pkSource->GetFileName() &&
            NiStricmp(pkSource->GetFileName(), pcName) == 0) {
            pkFound = pkTexture;
        }
    }
    NiTexture::UnlockTextureList();
    return pkFound;
}

void TexturePalette::SetTexture(const char* pcName, NiTexture* pkTexture) {
    if (pcName) {
        m_kNameMap.SetAt(pcName, pkTexture);
    }
}

std::uint32_t TexturePalette::HashName(const char* pcName) {
    return NiTextHashMap<NiRefPtr<NiTexture>>::HashText(pcName) % NAME_MAP_BUCKETS;
}
