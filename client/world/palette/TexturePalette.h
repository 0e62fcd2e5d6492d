#pragma once

#include <cstdint>

#include "engine/core/image/NiTexture.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/object/NiTextHashMap.h"
#include "engine/core/object/NiTexturePalette.h"

// Maps texture file names to loaded textures, so that scene files loaded through one palette
// share one texture object per file. The object stream, the window manager, the effect manager
// and the world each own one. With the search flag set, a name the map lacks is looked for among
// all live source textures, so that a texture loaded anywhere in the program is reused.
class TexturePalette : public NiTexturePalette {
public:
    // The chains of the name map.
    static constexpr std::uint32_t NAME_MAP_BUCKETS = 37;

    // TexturePalette
    //   An empty map; bSearchGlobalList turns on the fall-back to the live texture list.
    explicit TexturePalette(bool bSearchGlobalList);

    // ~TexturePalette
    //   Releases every texture and frees the key copies.
    ~TexturePalette() override;

    // Create
    //   A new palette for a stream, the creator the core library installs.
    static NiTexturePalette* Create(bool bSearchGlobalList);

    // TexturePalette::GetTexture
    //   The texture stored under pcName (names compare byte for byte); otherwise, with the
    //   search flag set, the first live source texture other than pkSkip whose file name equals
    //   pcName ignoring case; otherwise null. Null for a null name.
    NiTexture* GetTexture(const char* pcName, NiTexture* pkSkip) override;

    // TexturePalette::SetTexture
    //   Stores pkTexture under pcName (a copy of the name), replacing and releasing what the
    //   name held. Nothing for a null name.
    void SetTexture(const char* pcName, NiTexture* pkTexture) override;

    // TexturePalette::SetSearchGlobalList / TexturePalette::GetSearchGlobalList
    void SetSearchGlobalList(bool bSearch) override { m_ucSearchGlobalList = bSearch ? 1 : 0; }
    bool GetSearchGlobalList() const override { return m_ucSearchGlobalList != 0; }

    // GetEntryCount
    //   The number of names in the map.
    std::uint32_t GetEntryCount() const { return m_kNameMap.GetCount(); }

    // HashName
    //   The chain of a name: h = h * 33 + c over its bytes taken as signed, modulo 37.
    static std::uint32_t HashName(const char* pcName);

private:
    NiTextHashMap<NiRefPtr<NiTexture>> m_kNameMap;
    std::uint8_t m_ucSearchGlobalList;
};
