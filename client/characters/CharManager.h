#pragma once

// The character manager: the one registry of the live characters. It owns the player's own
// character (made once at start-up) and the preview characters of the login screens, finds
// them by handle, updates them once per frame and destroys them. The other characters, their
// models and their brief records come with the characters of the world.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/NiPoint3.h"

class Char;
class CharListEntry;
class NiTexture;
struct CharAppearance;
class MainChar;
class PreviewChar;

class CharManager {
public:
    // The default walk and run speeds start-up sets, in world units per second.
    static constexpr float kDefaultWalkSpeed = 60.0f;
    static constexpr float kDefaultRunSpeed = 115.0f;

    // GetInstance
    //   The character manager.
    static CharManager& GetInstance();

    ~CharManager();
    CharManager(const CharManager&) = delete;
    CharManager& operator=(const CharManager&) = delete;

    // CreateMainChar
    //   Makes the player's own character, lists it first and points g_PKMAINCHAR at it; a
    //   second call keeps the one made. False when it cannot be allocated.
    bool CreateMainChar();

    // CreatePreviewCharFromEntry
    //   A preview of a character-list entry, owned and listed by the manager: the entry's
    //   appearance and look block, placed at kPosition facing kDirection, its idle asked for
    //   unless bNoIdle. Null when it cannot be allocated.
    PreviewChar* CreatePreviewCharFromEntry(const CharListEntry& kEntry, const NiPoint3& kPosition,
                                            const NiPoint3& kDirection, bool bNoIdle);

    // CreatePreviewChar
    //   A preview of an appearance, owned and listed by the manager: the appearance applied
    //   for the preview kind (PreviewChar::ApplyAppearance; 1 character select, 2 character
    //   creation), placed at kPosition facing kDirection, its idle asked for only for kind 0.
    //   Its model root is its root node. Null when it cannot be allocated or the appearance
    //   cannot be applied.
    PreviewChar* CreatePreviewChar(const CharAppearance& kAppearance, const NiPoint3& kPosition,
                                   const NiPoint3& kDirection, std::uint32_t uiPreviewKind);

    // FindByHandle
    //   The first listed character with the handle (the player's own too), or null; 65535 is
    //   never found.
    Char* FindByHandle(std::uint16_t usHandle) const;

    // IsListed
    //   Whether the character is one of the manager's.
    bool IsListed(const Char* pkChar) const;

    // GetCharCount
    //   The number of listed characters, the player's own included.
    std::uint32_t GetCharCount() const { return static_cast<std::uint32_t>(m_kChars.size()); }

    // Remove
    //   Takes the character out of the list and destroys it (g_PKMAINCHAR becomes null when it
    //   is the player's own). Null or a character not listed: nothing.
    void Remove(Char* pkChar);

    // RemoveAll
    //   Destroys every listed character but the player's own.
    void RemoveAll();

    // RemoveEverything
    //   Destroys every listed character, the player's own included (g_PKMAINCHAR null).
    void RemoveEverything();

    // Shutdown
    //   RemoveEverything, at program termination.
    void Shutdown();

    // Update
    //   The per-frame update of every listed character (UpdateNearMainChar at the time).
    void Update(float fTime);

    // SetDefaultSpeeds / GetWalkSpeed / GetRunSpeed
    //   The speeds characters move at unless their own data says otherwise; 0 before start-up.
    void SetDefaultSpeeds(float fWalk, float fRun);
    float GetWalkSpeed() const { return m_fWalkSpeed; }
    float GetRunSpeed() const { return m_fRunSpeed; }

private:
    CharManager();

    // The listed characters; the player's own, when made, is the first.
    std::vector<std::unique_ptr<Char>> m_kChars;
    float m_fWalkSpeed = 0.0f;
    float m_fRunSpeed = 0.0f;
};

// The manager of the items lying on the ground, which start-up starts after the model part
// cache (ModelPartCache.h). Its start-up has nothing to load yet and succeeds; its shutdown
// releases nothing yet.
class DropItemManager {
public:
    static bool Init();
    static void Shutdown();
    static bool IsInitialized();
};

// Portrait
//   The portrait caches: the pictures of characters drawn for the portrait windows.
class Portrait {
public:
    // The default portrait under the data folder.
    static constexpr const char* kDefaultPortraitFile = "game\\MobPortrait\\MP_None.png";

    // ReleaseAll
    //   Releases every cached portrait and the default portrait; they are made again when
    //   next needed. Counted.
    static void ReleaseAll();

    // GetDefaultTexture
    //   The default portrait, loaded on first use from kDefaultPortraitFile under the data
    //   folder and kept; a 1 x 1 opaque black texture when that image does not load; null
    //   only when neither can be made.
    static NiTexture* GetDefaultTexture();

    // GetReleaseCount
    //   How often ReleaseAll ran.
    static unsigned GetReleaseCount();
};
