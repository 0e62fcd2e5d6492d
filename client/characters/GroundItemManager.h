#pragma once

// The items lying on the ground. Every dropped item is the same ground model ("GrdNIFLarge"),
// textured with its item's icon sheet and showing its own icon cell through the shared icon
// shader (DynaminUV.h), scaled per item and, for a large item, wrapped in a glowing effect. One
// entry per dropped item, keyed by the 16-bit handle the server gives it; items far from the
// player are hidden and those beyond the view range removed. Start-up initialises the manager
// (Init), the server's messages add and remove items, the name lines over dropped items and the
// picking read it. Main thread only. The messages' layouts are client/shell/GroundItemMessages.h.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "client/characters/DynaminUV.h"
#include "client/shell/GroundItemMessages.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/object/NiRefPtr.h"
#include "engine/core/scene/NiNode.h"

class NiTexture;

// One dropped item shown on the ground; owned by the manager's list.
class GroundItemEntry {
public:
    GroundItemEntry(std::uint16_t usItemId, std::uint16_t usHandle, bool bLarge, NiNode* pkNode);
    virtual ~GroundItemEntry();

    GroundItemEntry(const GroundItemEntry&) = delete;
    GroundItemEntry& operator=(const GroundItemEntry&) = delete;

    std::uint16_t m_usItemId;
    std::uint16_t m_usHandle;
    std::uint8_t m_bLarge;
    NiNodePtr m_spNode;
};

class GroundItemManager {
public:
    // The handle no dropped item has.
    static constexpr std::uint16_t kNoHandle = 65535;
    // The ground model every item is, and the name of each item's node.
    static constexpr const char* kGroundModelName = "GrdNIFLarge";
    static constexpr const char* kNodeName = "_DropItem_";
    // The two effects of large items, under the data root's "GroundItem\".
    static constexpr const char* kLoopEffectFile = "GroundItem\\GrdNIFLargeEffect_Loop.nif";
    static constexpr const char* kOnceEffectFile = "GroundItem\\GrdNIFLargeEffect_Noloop.nif";
    // How far inside the view range an item is still shown.
    static constexpr float kShowMargin = 1000.0f;
    // The buckets of each cache.
    static constexpr std::size_t kCacheBuckets = 37;

    // "ItemViewInfo.brn": the icon cell, the icon sheet's name (a 32-byte field) and the ground
    // scale; "ItemInfo.brn": the display name.
    static constexpr std::size_t kViewIconCellOffset = 34;
    static constexpr std::size_t kViewIconSheetOffset = 38;
    static constexpr std::size_t kViewIconSheetSize = 32;
    static constexpr std::size_t kViewScaleOffset = 242;
    static constexpr std::size_t kItemNameOffset = 34;

    // GroundItemManager
    //   Empty: no entries, empty caches, no effects, no shader.
    GroundItemManager();

    // ~GroundItemManager
    //   Releases whatever is left.
    ~GroundItemManager();

    GroundItemManager(const GroundItemManager&) = delete;
    GroundItemManager& operator=(const GroundItemManager&) = delete;

    // Init
    //   Start-up: the shared icon shader is made, then LoadLargeEffects; its result.
    bool Init();

    // LoadLargeEffects
    //   Loads the loop and the one-shot effect from the data root into the two effect fields
    //   (each null when its file does not load); false when either is missing.
    bool LoadLargeEffects();

    // AddFromRecord
    //   A 15-byte dropped-item record: the ground point under (x, y) (the world's; (x, y, 0)
    //   without ground), then Add of its item id, handle and large flag there, not once.
    //   False for a null record or when Add refuses it.
    bool AddFromRecord(const std::uint8_t* pucRecord);

    // Add
    //   False for handle 65535 or an item id without an "ItemViewInfo.brn" row long enough for
    //   its icon and scale. Otherwise the item of the same handle goes (Remove), the node is
    //   built (BuildNode of the ground model and the row's icon sheet; false when none), every
    //   geometry under it gets the icon shader (when it exists) and the integer "*icon" of the
    //   row's cell, the node takes |row scale|, a new entry goes to the end of the list, the
    //   world takes the node and its translation becomes the position. True.
    bool Add(std::uint16_t usItemId, std::uint16_t usHandle, bool bLarge, const NiPoint3& kPosition,
             bool bOnce);

    // BuildNode
    //   A new node named kNodeName holding a clone of the model (GetModel) textured with the
    //   icon sheet (GetIconTexture, ApplyIconTexture) and, when large, a clone of the loop
    //   effect (when loaded) and, when once too, of the one-shot effect (when loaded); its
    //   properties and effects updated and the node updated at time 0. Null when the model
    //   or the sheet does not load.
    NiNodePtr BuildNode(const char* pcModelName, const char* pcIconSheet, bool bOnce, bool bLarge);

    // GetModel
    //   A clone of the cached model of that name; else "<root>GroundItem\<name>.nif" is loaded,
    //   cached (the cache keeps one reference) and a clone returned. Null (nothing cached) when
    //   the file does not load.
    NiRefPtr<NiAVObject> GetModel(const char* pcName);

    // GetIconTexture
    //   The cached sheet of that name; else "<root>Icon\<name>.dds" is loaded and cached. Null
    //   (nothing cached) when the file does not load.
    NiTexture* GetIconTexture(const char* pcName);

    // ApplyIconTexture
    //   The first geometry under the object (depth first) that has a texturing property takes
    //   the sheet as its base texture; nothing when none has one.
    static void ApplyIconTexture(NiAVObject* pkObject, NiTexture* pkSheet);

    // Remove
    //   The first entry of the handle: the world lets go of its node, the entry leaves the list
    //   and is destroyed; false when none has it.
    bool Remove(std::uint16_t usHandle);

    // FindByHandle / FindByNode
    //   The first entry of the handle, or whose node it is; null when none.
    GroundItemEntry* FindByHandle(std::uint16_t usHandle) const;
    GroundItemEntry* FindByNode(const NiAVObject* pkNode) const;

    // GetItemName
    //   The "ItemInfo.brn" display name of the entry's item; the empty text for no entry, no
    //   row or a name that does not end inside its row.
    static const char* GetItemName(const GroundItemEntry* pkEntry);

    // Update
    //   Per frame: each entry, in list order, at distance d from the player's look-at position
    //   with the player's view range R: shown when d < R - 1000, else hidden; removed (as
    //   Remove) when d > R. Nothing without the player's character.
    void Update(float fTime);

    // Clear
    //   Every entry goes: the world lets go of its node and the entry is destroyed.
    void Clear();

    // ReleaseAll
    //   Clear, both caches emptied, both effects and the shader released (termination).
    void ReleaseAll();

    // ReceiveGroundItemList
    //   The ground-item list 7/11: each record in turn through AddFromRecord; true. A body that
    //   is not exactly 1 + count x 15 bytes is dropped whole with a trace line and nothing read
    //   past the count (false).
    bool ReceiveGroundItemList(const std::uint8_t* pucBody, std::size_t uiLength);

    // OnNetMessage
    //   The zone's messages about ground items: the ground-item list 7/11
    //   (ReceiveGroundItemList); the pick-up result 12/9 of result 843, which removes the item
    //   of its handle; an object leaving (6/5), which first tries Remove with its handle. The
    //   body length consumed: the whole body of a 7/11, of a 12/9 of result 843 and of a 6/5
    //   that removed an item; 0 for every other message (a 12/9 or 6/5 of another length is not
    //   read), which stays for its other handlers.
    std::uint32_t OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                               std::uint32_t uiLength, const std::uint8_t* pucBody);

    // What the manager holds, for the name lines, the picking and the tests.
    const std::list<std::unique_ptr<GroundItemEntry>>& GetEntries() const { return m_kEntries; }
    std::size_t GetEntryCount() const { return m_kEntries.size(); }
    std::size_t GetModelCacheSize() const { return m_kModelCache.size(); }
    std::size_t GetIconCacheSize() const { return m_kIconCache.size(); }
    NiAVObject* GetLoopEffect() const { return m_spLoopEffect; }
    NiAVObject* GetOnceEffect() const { return m_spOnceEffect; }
    DynaminUV* GetIconShader() const { return m_spIconShader; }

private:
    using EntryList = std::list<std::unique_ptr<GroundItemEntry>>;

    // RemoveAt
    //   The world lets go of the entry's node and the entry is destroyed; the next position.
    EntryList::iterator RemoveAt(EntryList::iterator kAt);

    // The dropped items shown, in the order they were added, and each by its node (the picks
    // and the looting ask by node for every child of the ground-item layer).
    EntryList m_kEntries;
    std::unordered_map<const NiAVObject*, GroundItemEntry*> m_kByNode;
    std::unordered_map<std::string, NiRefPtr<NiAVObject>> m_kModelCache;
    std::unordered_map<std::string, NiRefPtr<NiTexture>> m_kIconCache;
    NiRefPtr<NiAVObject> m_spLoopEffect;
    NiRefPtr<NiAVObject> m_spOnceEffect;
    DynaminUVPtr m_spIconShader;
};

// The program's ground items.
extern GroundItemManager g_kGroundItems;
