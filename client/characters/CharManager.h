#pragma once

// The character manager: the one registry of the live characters. It creates them (the
// player's own once at start-up, the previews of the login screens, and every other player,
// monster, NPC and door from the server's brief records), finds them by handle, name or scene
// node, updates them once per frame, builds the models of newly seen players one every second
// frame, and destroys them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>

#include "client/characters/BriefRecords.h"
#include "engine-ext/IntervalTimer.h"
#include "engine/core/math/NiPoint3.h"

class Char;
class CharListEntry;
class NiNode;
struct CharAppearance;
class MainChar;
class PreviewChar;

// A player whose model is still to be built: a copy of its brief record and the character.
struct CharPendingBuild {
    PlayerBriefInfo kRecord;
    Char* pkChar = nullptr;
};

// The record of a scripted NPC action: the NPC's mob id, the sequence and the replay flag.
struct NpcActionRecord {
    std::uint16_t usMobId = 0xFFFF;
    std::uint32_t uiAction = 0;
    std::uint8_t ucFlag = 0;
};

class CharManager {
public:
    // The frames between two pending builds, and where the frame counter wraps.
    static constexpr std::uint32_t kBuildEvery = 2;
    static constexpr std::uint32_t kBuildCounterWrap = 1000;
    // The interval of the timed mode's timer, seconds.
    static constexpr float kTimedModeInterval = 5.0f;

    // GetInstance
    //   The character manager.
    static CharManager& GetInstance();

    ~CharManager();
    CharManager(const CharManager&) = delete;
    CharManager& operator=(const CharManager&) = delete;

    // CreateMainChar
    //   Clears the timed-mode flags, makes the player's own character, lists it first, maps it
    //   by its root node and by handle 65535, and points g_PKMAINCHAR at it; a second call
    //   keeps the one made. Always true.
    bool CreateMainChar();

    // CreateChar
    //   A monster or NPC of the mob id: a listed character of the handle goes first; the new
    //   one is initialised from its MobInfo row, dead when asked, placed, idle, listed, mapped
    //   and added to the world's character nodes. Null when the mob has no row.
    Char* CreateChar(std::uint16_t usMobId, std::uint16_t usHandle, const NiPoint3* pkPosition,
                     const NiPoint3* pkDirection, bool bPlayerPoses, bool bDead);

    // CreatePreviewChar
    //   A preview of an appearance for a preview kind (1 character select, 2 character
    //   creation, anything else the game), placed at kPosition facing kDirection, its idle
    //   resumed only for kind 0; listed and mapped. Null when the appearance cannot be applied.
    PreviewChar* CreatePreviewChar(const CharAppearance& kAppearance, const NiPoint3& kPosition,
                                   const NiPoint3& kDirection, std::uint32_t uiPreviewKind);

    // CreatePreviewCharForCreation
    //   The character-creation twin: InitAsPreview with the appearance and BuildModel (true,
    //   actor mode) in place of ApplyAppearance.
    PreviewChar* CreatePreviewCharForCreation(const CharAppearance& kAppearance,
                                              const NiPoint3& kPosition, const NiPoint3& kDirection,
                                              std::uint32_t uiActorMode);

    // CreatePreviewCharFromEntry
    //   A preview of a character-list entry: its appearance and look block, placed at
    //   kPosition facing kDirection, its idle resumed unless bNoIdle.
    PreviewChar* CreatePreviewCharFromEntry(const CharListEntry& kEntry, const NiPoint3& kPosition,
                                            const NiPoint3& kDirection, bool bNoIdle);

    // CreatePlayerFromBrief
    //   Another player from its brief record: a character of the same handle and name is
    //   updated and returned, one of another name replaced. Null when the record is the
    //   player's own handle or its class bits disagree.
    Char* CreatePlayerFromBrief(const PlayerBriefInfo& kRecord);

    // AddPlayerFromBrief
    //   CreatePlayerFromBrief and a pending build of its model.
    Char* AddPlayerFromBrief(const PlayerBriefInfo& kRecord);

    // AddPlayersFromBriefList
    //   Every record of a list body (count byte, then records of 157 bytes) through
    //   AddPlayerFromBrief; false at the first that yields no character, or for a body whose
    //   length does not match its count (nothing created).
    bool AddPlayersFromBriefList(const std::uint8_t* pucBody, std::size_t uiLength);

    // CreateMobFromBrief / CreateMobsFromBriefList
    //   A monster or NPC from its brief record (null for mob id 65535 or the player's own
    //   handle); the list form as AddPlayersFromBriefList, records of 77 bytes.
    Char* CreateMobFromBrief(const MobBriefInfo& kRecord);
    bool CreateMobsFromBriefList(const std::uint8_t* pucBody, std::size_t uiLength);

    // CreateDoorFromBrief
    //   A door from its brief record (null for mob id 65535 or the player's own handle): its
    //   scale, name and pose (mode 0 closed, 1 and 2 open).
    Char* CreateDoorFromBrief(const DoorBriefInfo& kRecord);

    // AddPlayerFromBody / CreateMobFromBody / CreateDoorFromBody
    //   The single-record messages: the body must be exactly one record (else refused with a
    //   trace line, null).
    Char* AddPlayerFromBody(const std::uint8_t* pucBody, std::size_t uiLength);
    Char* CreateMobFromBody(const std::uint8_t* pucBody, std::size_t uiLength);
    Char* CreateDoorFromBody(const std::uint8_t* pucBody, std::size_t uiLength);

    // FindByHandle
    //   The handle map, then the player's own character, then the list; null for 65535 or
    //   when none has it.
    Char* FindByHandle(std::uint16_t usHandle) const;

    // FindByName
    //   The first listed character whose name is the text; null for null.
    Char* FindByName(const char* pcName) const;

    // FindByName16
    //   The first listed character whose name equals the 16-byte name passed as four words
    //   (a text with a terminator after 16 bytes).
    Char* FindByName16(std::uint32_t uiW0, std::uint32_t uiW1, std::uint32_t uiW2,
                       std::uint32_t uiW3) const;

    // FindByNode
    //   The character whose root node this is; null when absent.
    Char* FindByNode(NiNode* pkNode) const;

    // Contains / IsListed
    //   The character when it is listed, else null; whether it is.
    Char* Contains(Char* pkChar) const;
    bool IsListed(const Char* pkChar) const;

    // GetCharCount
    //   The number of listed characters, the player's own included.
    std::uint32_t GetCharCount() const { return static_cast<std::uint32_t>(m_kChars.size()); }

    // GetChars
    //   The listed characters in list order, the player's own first.
    const std::list<std::unique_ptr<Char>>& GetChars() const { return m_kChars; }

    // Remove
    //   Out of the world's character nodes, the list, both maps and the NPC actors; a target
    //   of the player's is cleared, the first pending build of it dropped; g_PKMAINCHAR null for
    //   the player's own; then destroyed. Null or a character not listed: nothing.
    void Remove(Char* pkChar);

    // RemoveByHandle
    //   Removes the first listed character with the handle; false when none.
    bool RemoveByHandle(const std::uint16_t* pusHandle);

    // DeferRemoval
    //   The character of the handle goes at the next Update.
    void DeferRemoval(std::uint16_t usHandle) { m_kDeferredRemovals.insert(usHandle); }
    bool IsRemovalDeferred(std::uint16_t usHandle) const {
        return m_kDeferredRemovals.count(usHandle) != 0;
    }

    // RemoveAll
    //   Every character but the first (the player's own); the deferred removals, the pending
    //   builds and the NPC actors emptied.
    void RemoveAll();

    // RemoveAllButNpcs
    //   Every character after the first that is not an NPC.
    void RemoveAllButNpcs();

    // RemoveEverything
    //   Every character, the first included, and the same containers emptied.
    void RemoveEverything();

    // Shutdown
    //   RemoveEverything; g_PKMAINCHAR null.
    void Shutdown();

    // Update
    //   Once per frame: the build counter, at most one pending build, each listed character's
    //   UpdateNearMainChar and its deferred removal, then the game's character-changed flag
    //   cleared.
    void Update(float fTime);

    // UpdateNearMainCharAll
    //   Each listed character's UpdateNearMainChar, for the frameworks without the full update.
    void UpdateNearMainCharAll(float fTime);

    // FlushPendingBuild
    //   Builds the character's pending model at once; false when none waits.
    bool FlushPendingBuild(Char* pkChar);

    // GetPendingBuildCount / GetBuildCounter
    std::uint32_t GetPendingBuildCount() const {
        return static_cast<std::uint32_t>(m_kPendingBuilds.size());
    }
    std::uint32_t GetBuildCounter() const { return m_uiBuildCounter; }

    // FindPendingRecord
    //   The brief record of the character's pending build, which the build applies; null when
    //   none waits.
    PlayerBriefInfo* FindPendingRecord(const Char* pkChar);

    // ApplyShaderModeToAll
    //   The outline option changed: the skinning-shader defaults take it, and every listed
    //   character's root gets its skinning shaders again (plain for player poses); gather
    //   objects of kinds 9 and 10 and "KQ_Gate5" are skipped.
    void ApplyShaderModeToAll(bool bOutline);

    // PlayNpcAction
    //   The first NPC actor of the record's mob id plays the record's scripted action.
    void PlayNpcAction(const NpcActionRecord& kRecord);

    // GetNpcActorCount
    std::uint32_t GetNpcActorCount() const {
        return static_cast<std::uint32_t>(m_kNpcActors.size());
    }

    // GetItemDir / GetCharDir / GetCtrlDir
    //   The client's item, character and control folders.
    static const char* GetItemDir();
    static const char* GetCharDir();
    static const char* GetCtrlDir();

    // The timed-mode fields the game framework keeps here.
    std::uint8_t m_bTimedModeEnabled = 0;
    std::uint8_t m_bTimedModeActive = 0;
    IntervalTimer m_kTimedModeTimer;

private:
    CharManager();

    // Add
    //   Lists the character (first with bFirst), maps it by root node and handle.
    void Add(Char* pkChar, bool bFirst);

    // BuildPending
    //   The pending build of a listed character: its model, its abnormal states, its idle and
    //   its running action.
    void BuildPending(const CharPendingBuild& kBuild);

    // ApplyTitle
    //   The character-title kind, level and special id of a player record.
    static void ApplyTitle(Char* pkChar, const PlayerBriefInfo& kRecord);

    std::deque<std::unique_ptr<CharPendingBuild>> m_kPendingBuilds;
    std::set<std::uint16_t> m_kDeferredRemovals;
    // Every live character, owned; the player's own first.
    std::list<std::unique_ptr<Char>> m_kChars;
    std::list<Char*> m_kNpcActors;
    std::map<NiNode*, Char*> m_kByNode;
    std::map<std::uint16_t, Char*> m_kByHandle;
    std::uint32_t m_uiBuildCounter = 0;
};
