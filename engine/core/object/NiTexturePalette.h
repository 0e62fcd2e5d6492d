#pragma once

#include "engine/core/object/NiRefObject.h"

class NiTexture;

// Maps texture file names to loaded textures, so that scene files loaded through one palette
// share one texture object per file. The object stream makes one for every stream and the
// source-texture loader asks it before it loads a file; the game's implementation lives with
// the world code and is installed as the stream's creator at core start-up. Header only: the
// stream reaches it through these virtual operations.
class NiTexturePalette : public NiRefObject {
public:
    // Makes a palette; the flag says whether a lookup that misses falls back to the list of
    // all live textures.
    using CreateFunction = NiTexturePalette* (*)(bool bSearchGlobalList);

    NiTexturePalette() = default;
    ~NiTexturePalette() override = default;
    NiTexturePalette(const NiTexturePalette&) = delete;
    NiTexturePalette& operator=(const NiTexturePalette&) = delete;

    // GetTexture
    //   The texture registered under pcName, or, with the search flag set, a loaded source
    //   texture of that file name other than pkSkip; null when there is none. The caller takes
    //   its own reference.
    virtual NiTexture* GetTexture(const char* pcName, NiTexture* pkSkip) = 0;

    // SetTexture
    //   Registers pkTexture under pcName, replacing what the name held.
    virtual void SetTexture(const char* pcName, NiTexture* pkTexture) = 0;

    // SetSearchGlobalList / GetSearchGlobalList
    //   Whether lookups that miss search the list of live textures.
    virtual void SetSearchGlobalList(bool bSearch) = 0;
    virtual bool GetSearchGlobalList() const = 0;
};
