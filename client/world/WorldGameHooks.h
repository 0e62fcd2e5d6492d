#pragma once

// What the world asks of the game layers above it: the effect manager's frame step, the
// beginner-tip window's shown flag and the player house: its editor's mode and sub-mode, its
// current, selected and picked house objects, its selection, move and placement steps and its
// window's busy test. The library that answers installs its WorldGameHooks at start-up; until
// then the defaults answer as a client without those windows and without a player house: no
// effect step, no tip shown, house mode 0, sub-mode 0, no current, selected or picked house
// object, steps that do nothing, placement answer 0, the window not busy; the map load's
// toggle bytes and house steps do nothing; no guild data, guild relations, guild records, party
// members or house objects; nothing under the mouse.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiAVObject;
class NiNode;

// The player's guild as the social windows keep it.
struct GuildDataView {
    // One related guild: its id and the kind of relation (2 is an alliance).
    struct Relation {
        std::uint32_t uiGuildId = 0;
        std::uint8_t ucKind = 0;
    };
    std::uint32_t uiGuildId = 0;
    char acName[16] = {};
    // 2 while the guild is at war.
    std::uint32_t uiWarState = 0;
    // The guild's point balance, compared with the guild prices of the shops.
    std::uint32_t uiPoints = 0;
    std::vector<Relation> kRelations;
};

// One object of a player house as the house keeps it: its id, its owner's name (16 bytes, not
// necessarily terminated), its scene node and its name text.
struct MiniHouseObjectView {
    std::uint16_t usId = 0;
    char acOwnerName[16] = {};
    NiNode* pkNode = nullptr;
    std::string kName;
};

// The house objects by ascending id; an entry without a record holds null.
using MiniHouseNodeTree = std::map<std::uint16_t, const MiniHouseObjectView*>;

class WorldGameHooks {
public:
    // The handle GetCharUnderMouse and GetPickedGroundItem answer for none.
    static constexpr std::uint16_t kNoHandle = 0xFFFF;

    virtual ~WorldGameHooks() = default;

    // UpdateEffects
    //   The effect manager's frame step at fTime, run by the world's character step.
    virtual void UpdateEffects(float fTime);

    // IsBeginnerTipShown
    //   Whether the game framework's beginner-tip window has its shown flag set.
    virtual bool IsBeginnerTipShown();

    // FindMiniHouseObjectId
    //   The player-house manager: climbs from pkPicked to the node carrying its object name and
    //   looks that node up; true and the house object's 16-bit id in rusId when found (rusId
    //   untouched otherwise).
    virtual bool FindMiniHouseObjectId(NiAVObject* pkPicked, std::uint16_t& rusId);

    // GetMiniHouseMode / GetMiniHouseSubMode
    //   The house editor's mode (0 outside a player house, 1 to 3 in one) and its sub-mode.
    virtual std::uint32_t GetMiniHouseMode();
    virtual std::uint32_t GetMiniHouseSubMode();

    // GetCurrentHouseObjectId
    //   The id of the house object the house holds as the current one; 0 for none.
    virtual std::uint16_t GetCurrentHouseObjectId();

    // FindCurrentHouseObjectKind
    //   True and the current house object's kind byte in rucKind when that object exists
    //   (rucKind untouched otherwise).
    virtual bool FindCurrentHouseObjectKind(std::uint8_t& rucKind);

    // The house object a scene object stands for, as a house click reads it.
    struct MiniHouseObjectInfo {
        std::uint16_t usId = 0;
        // The object's second u32 field (60000 marks the objects a mode-1 click does not
        // select).
        std::uint32_t uiSecondField = 0;
    };

    // FindMiniHouseObject
    //   The player-house manager's lookup of pkPicked as a house object: true with its id and
    //   second field in rkInfo when found (rkInfo untouched otherwise).
    virtual bool FindMiniHouseObject(NiAVObject* pkPicked, MiniHouseObjectInfo& rkInfo);

    // GetSelectedMiniHouseObjectId
    //   The id of the selected house object; 65535 for none.
    virtual std::uint16_t GetSelectedMiniHouseObjectId();

    // SelectMiniHouseObject
    //   Selects the house object of that id; 65535 deselects.
    virtual void SelectMiniHouseObject(std::uint16_t usId);

    // SelectClickedMiniHouseObject
    //   The house's selection step of a mode-1 click on a house object: the picked scene object
    //   and the house object's id.
    virtual void SelectClickedMiniHouseObject(NiAVObject* pkPicked, std::uint16_t usId);

    // PickMiniHouseObject
    //   The house's move step: takes up the house object of the picked node (the world passes
    //   3 and 0).
    virtual void PickMiniHouseObject(NiAVObject* pkNode, std::uint32_t uiFirst,
                                     std::uint32_t uiSecond);

    // PlaceMiniHouseObject
    //   The house's placement step of a mode-3 click with a selected object: 1 when it places
    //   the object.
    virtual std::uint32_t PlaceMiniHouseObject();

    // IsMiniHouseWindowBusy
    //   The player-house window's busy test.
    virtual bool IsMiniHouseWindowBusy();

    // SetMapToggleFlags
    //   A map load sets the game framework's two toggle bytes its key command reads: the
    //   toggle state (always cleared) and whether the toggle is allowed on this map.
    virtual void SetMapToggleFlags(bool bToggleState, bool bToggleAllowed);

    // EndMiniHouseEdit
    //   Leaving a player house: its edit and selection mode ends and the player is restored.
    virtual void EndMiniHouseEdit();

    // EnterMiniHouse
    //   A player-house map is loading: the house state is entered with the entry byte.
    virtual void EnterMiniHouse(std::uint8_t ucEntryByte);

    // RegisterMiniHouseObject
    //   A ground object of a map loaded while a house is active, with the collision layer.
    virtual void RegisterMiniHouseObject(NiAVObject* pkObject, NiNode* pkCollisionRoot);

    // GetMyGuildData
    //   The player's guild data; null when there is no guild object.
    virtual const GuildDataView* GetMyGuildData();

    // GetGuildRelationMap
    //   The map from a character handle to its guild id; null stands for an empty map.
    virtual const std::map<std::uint16_t, std::uint32_t>* GetGuildRelationMap();

    // FindGuildName
    //   The name (16 bytes, not necessarily terminated) of the guild record of the id; null
    //   when the client holds no record of that guild.
    virtual const char* FindGuildName(std::uint32_t uiGuildId);

    // FindPartyMember
    //   PartyData::FindMember: whether a member of the player's party has the name (compared
    //   over 16 bytes).
    virtual bool FindPartyMember(const char* pcName);

    // GetMiniHouseNodeTree
    //   The house objects; null stands for none.
    virtual const MiniHouseNodeTree* GetMiniHouseNodeTree();

    // GetCharUnderMouse / GetPickedGroundItem
    //   The game's mouse picking this frame: the handle of the character under the mouse and
    //   of the dropped item the mouse picked; kNoHandle for none.
    virtual std::uint16_t GetCharUnderMouse();
    virtual std::uint16_t GetPickedGroundItem();
};

// SetWorldGameHooks
//   Installs the hooks (null restores the defaults) and returns the ones before (null for the
//   defaults); the caller keeps them alive while installed.
WorldGameHooks* SetWorldGameHooks(WorldGameHooks* pkHooks);

// GetWorldGameHooks
//   The installed hooks, or the defaults.
WorldGameHooks& GetWorldGameHooks();
