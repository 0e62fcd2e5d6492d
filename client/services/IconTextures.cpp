/*
 * Loads interface textures from files under the menu folder and keeps them in two places: a cache
 * keyed by icon name and an array indexed by slot number. Both loaders look in their store first,
 * then build a path and call CreateTextureFromFile. They return plain pointers whose reference
 * stays with the store, so releasing a slot or clearing the cache can free a texture that no one
 * else holds.
 */
#include "client/services/IconTextures.h"

#include <cstdio>

#include "client/services/ClientDirectories.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/object/NiTextHashMap.h"

namespace {

// The size of a built path, terminator included (Windows' MAX_PATH).
constexpr std::size_t kPathSize = 260;

constexpr std::uint32_t kIconCacheBuckets = 37;

// The position is the slot number callers pass, so the order must stay. A missing entry would
// still compile and leave a null name at the end. Names are relative to the menu folder: slot 19
// climbs out of it to "..\Skin\skin.tga".
constexpr const char* kSlotTextureNames[kSlotTextureCount] = {
    "Common\\Common",
    "Common\\FrameBox",
    "Common\\Loading",
    "Account\\Login",
    "Game\\MainInterface",
    "Common\\LogInterface",
    "Game\\SkillPwrIcon",
    "Game\\MainInterface_2",
    "Game\\StatTitleIcon16",
    "Game\\StatTitleIcon",
    "Game\\MainInterface_temp",
    "Game\\Chatting",
    "Game\\popup",
    "Game\\popupCursor",
    "Game\\ShortCut",
    "Game\\event01",
    "Account\\Account_SvList",
    "Account\\ServerList",
    "Game\\Maininterface_3",
    "..\\Skin\\skin",
    "Game\\MainInterface_4",
    "Game\\MainInterface_6",
    "Game\\guildflag_Blue",
    "Game\\guildflag_Red",
    "Game\\MainInterface_8",
    "Game\\GB_SlotMachine02",
    "Account\\SignUp",
    "charcreate\\LogInterface",
};

// The icon cache: name (copied) to texture, one reference held per entry. Its items come from
// the engine's item pool, which outlives every static object.
NiTextHashMap<NiSourceTexturePtr> g_iconCache(kIconCacheBuckets, true);

NiSourceTexturePtr g_slotTextures[kSlotTextureCount];

} // namespace

const char* GetSlotTextureName(std::uint32_t slot) {
    return slot < kSlotTextureCount ? kSlotTextureNames[slot] : nullptr;
}

NiSourceTexturePtr CreateTextureFromFile(const char* path) {
    NiImageConverter* converter = NiImageConverter::GetInstance();
    if (converter == nullptr || path == nullptr) {
        return nullptr;
    }
    // Held here so that pixel data no texture takes is freed.
    const NiRefPtr<NiPixelData> pixels = converter->ReadImageFile(path, nullptr);
    if (!pixels) {
        return nullptr;
    }
    const NiTexture::FormatPrefs prefs(NiTexture::FormatPrefs::PIX_DEFAULT,
                                       NiTexture::FormatPrefs::ALPHA_DEFAULT,
                                       NiTexture::FormatPrefs::MIP_NO);
    return NiSourceTexture::CreateFromPixelData(pixels, prefs);
}

NiSourceTexture* LoadIconTexture(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    NiSourceTexturePtr texture;
    // Returning the plain pointer is sound because the cache's own reference outlasts the local
    // one.
    if (g_iconCache.GetAt(name, texture)) {
        return texture;
    }
    char path[kPathSize];
    // A path longer than 259 characters is cut, not written past the buffer.
    std::snprintf(path, sizeof(path), "%sIcon\\%s.dds", GetMenuDir(), name);
    texture = CreateTextureFromFile(path);
    // Only a loaded texture is cached; a stored null would count as a hit and keep the file from
    // being tried again.
    if (texture) {
        g_iconCache.SetAt(name, texture);
    }
    return texture;
}

NiSourceTexture* GetSlotTexture(std::uint32_t slot) {
    if (slot >= kSlotTextureCount) {
        return nullptr;
    }
    if (g_slotTextures[slot]) {
        return g_slotTextures[slot];
    }
    char path[kPathSize];
    std::snprintf(path, sizeof(path), "%s%s.tga", GetMenuDir(), kSlotTextureNames[slot]);
    // A failed load leaves the slot null, which is the same as empty, so the next call reads the
    // file again.
    g_slotTextures[slot] = CreateTextureFromFile(path);
    return g_slotTextures[slot];
}

void ReleaseSlotTexture(std::uint32_t slot) {
    if (slot < kSlotTextureCount) {
        g_slotTextures[slot] = nullptr;
    }
}

void ReleaseAllSlotTextures() {
    // Only the references go; the slots remain usable, and a later GetSlotTexture would load its
    // file anew.
    for (NiSourceTexturePtr& texture : g_slotTextures) {
        texture = nullptr;
    }
}

void ClearIconCache() {
    g_iconCache.RemoveAll();
}
