/*
 * Takes items the player drops over the game world and asks the server to put them on the ground.
 * OnDrop turns the drag payload into a slot key, a count and the player's position, and gives them
 * to a GroundDropRequest attached to the owner passed to Create. The request sends its body in
 * OnStart and normally finishes when OnNetMessage reads the answer. It keeps the slot key, not an
 * item pointer, and looks the item up again at each step. A left press on the window also cancels
 * targeting.
 */
#include "client/windows/status/WorldDropWin.h"

#include <cstdio>
#include <new>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/ui/DragPayload.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWinFactory.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/world/sound/SoundManager.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

constexpr std::uint16_t kItemDepartment = 12;
constexpr std::uint16_t kGroundDropCommand = 7;
constexpr std::uint16_t kGroundDropAnswer = 8;

// StorageOfSource
//   The slot storage a dragged item of the source kind comes from; false for a kind that cannot
//   be dropped on the ground.
bool StorageOfSource(std::uint32_t uiSourceKind, std::uint32_t& ruiStorage) {
    // For a refused kind ruiStorage stays as the caller set it, so it has a meaning only after
    // true.
    switch (uiSourceKind) {
    case DRAG_SOURCE_BAG:
        ruiStorage = SLOT_STORAGE_BAG;
        return true;
    case DRAG_SOURCE_EQUIP:
        ruiStorage = SLOT_STORAGE_EQUIP;
        return true;
    case DRAG_SOURCE_FURNITURE_A:
        ruiStorage = SLOT_STORAGE_FURNITURE_A;
        return true;
    case DRAG_SOURCE_FURNITURE_B:
        ruiStorage = SLOT_STORAGE_FURNITURE_B;
        return true;
    case DRAG_SOURCE_FURNITURE_C:
        ruiStorage = SLOT_STORAGE_FURNITURE_C;
        return true;
    case DRAG_SOURCE_FURNITURE_D:
        ruiStorage = SLOT_STORAGE_FURNITURE_D;
        return true;
    default:
        return false;
    }
}

} // namespace

// ---- WorldDropWin ----

WorldDropWin::WorldDropWin() : m_pkOwner(nullptr) {}

bool WorldDropWin::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, KtFrameWork* pkOwner) {
    if (!KtWin::Create(0, 0, uiWidth, uiHeight, nullptr, nullptr, 0)) {
        return false;
    }
    m_pkOwner = pkOwner;
    return true;
}

WorldDropWin* CreateWorldDropWin(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                 KtFrameWork* pkOwner) {
    return KtCreateWin<WorldDropWin>([&](WorldDropWin& kWin) {
        kWin.SetAcceptDrop(true);
        return kWin.Create(uiWidth, uiHeight, pkOwner);
    });
}

void WorldDropWin::ProcessMouse(bool& rbHit) {
    // The world under every window is never the hit or hovered window.
    rbHit = false;
    // The press cancels targeting without claiming the click, since rbHit stays false.
    if (IsMouseEvent(KT_MOUSE_LEFT_PRESSED) && HitTest(g_kMousePos.x, g_kMousePos.y) &&
        GetStatusWinHooks().GetCursorMode() == kTargetingCursorMode) {
        GetStatusWinHooks().PostFrameWorkMessage(kCancelTargetMessage, 0, 0);
    }
}

bool WorldDropWin::OnDrop(KtDragObject* pkDrag, std::int32_t, std::int32_t) {
    const DragPayload* pkPayload = GetDragPayload(pkDrag);
    if (pkPayload == nullptr) {
        return false;
    }
    // This stands before the flag check, so the sound plays whatever the quick slot held. Such a
    // source has no storage in StorageOfSource and never becomes a ground drop.
    if (pkPayload->m_uiSourceKind == DRAG_SOURCE_QUICK_SLOT) {
        SoundManager::GetInstance().PlaySound(kQuickSlotDropSound);
    }
    if (pkPayload->m_uiFlags != DRAG_FLAGS_ITEM) {
        return false;
    }
    // False comes back although the reward was handled: true is kept for a drop that created a
    // request.
    if (pkPayload->m_uiSourceKind == DRAG_SOURCE_ACADEMY_REWARDS) {
        GetStatusWinHooks().TakeBackAcademyReward(pkPayload->m_uiSourceIndex);
        return false;
    }
    std::uint32_t uiStorage = 0;
    if (!StorageOfSource(pkPayload->m_uiSourceKind, uiStorage) || g_PKMAINCHAR == nullptr) {
        return false;
    }
    // The ground point is the player's, cut toward zero to whole units.
    const NiPoint3& kPosition = g_PKMAINCHAR->GetLookAtPositionRef();
    // The signed step keeps negative coordinates defined: -3.7 becomes -3, which is stored as
    // 4294967293, the same 32 bits.
    const std::int32_t iX = static_cast<std::int32_t>(kPosition.x);
    const std::int32_t iY = static_cast<std::int32_t>(kPosition.y);
    GroundDropRequest* pkRequest = new (std::nothrow)
        GroundDropRequest(MakeSlotKey(uiStorage, pkPayload->m_uiSourceIndex), pkPayload->m_uiCount,
                          static_cast<std::uint32_t>(iX), static_cast<std::uint32_t>(iY));
    if (pkRequest == nullptr) {
        return false;
    }
    // The window keeps no pointer to the request after this, so it has no hold on the drop once it
    // is attached.
    pkRequest->SetListener(m_pkOwner);
    return true;
}

// ---- GroundDropRequest ----

GroundDropRequest::GroundDropRequest(std::uint16_t usKey, std::uint32_t uiCount, std::uint32_t uiX,
                                     std::uint32_t uiY)
    : EventTreeNode(nullptr) {
    // The body is packed without padding: key in bytes 0 to 1, count in 2 to 5, x in 6 to 9, y in
    // 10 to 13. GetKey reads the key back from offset 0, so the two must change together.
    LittleEndian::StoreU16(m_aucBody, usKey);
    LittleEndian::StoreU32(m_aucBody + 2, uiCount);
    LittleEndian::StoreU32(m_aucBody + 6, uiX);
    LittleEndian::StoreU32(m_aucBody + 10, uiY);
}

std::uint16_t GroundDropRequest::GetKey() const {
    return LittleEndian::LoadU16(m_aucBody);
}

Item* GroundDropRequest::FindItem(std::uint16_t usKey) {
    const std::uint32_t uiIndex = SlotKeyIndex(usKey);
    switch (SlotKeyStorage(usKey)) {
    case SLOT_STORAGE_BAG:
        // The index is checked before the lookup, so a bag key past the last slot gives null;
        // equipment does the same with its own size.
        return uiIndex < Inventory::kBagSlots ? g_kInventory.GetBagItem(uiIndex) : nullptr;
    case SLOT_STORAGE_EQUIP:
        return uiIndex < Inventory::kEquipSlots ? g_kInventory.GetEquippedItem(uiIndex) : nullptr;
    case SLOT_STORAGE_FURNITURE_A:
    case SLOT_STORAGE_FURNITURE_B:
    case SLOT_STORAGE_FURNITURE_C:
    case SLOT_STORAGE_FURNITURE_D:
        return g_kInventory.GetItem(static_cast<std::uint8_t>(SlotKeyStorage(usKey)), uiIndex);
    default:
        return nullptr;
    }
}

void GroundDropRequest::OnStart() {
    // The item only proves that the slot is filled and its info is known. The || stops before
    // SendRequest otherwise, so nothing is sent for an empty slot.
    const Item* pkItem = FindItem(GetKey());
    // A refused send gets no answer: the request ends rather than wait for one.
    if (pkItem == nullptr || pkItem->GetInfo() == nullptr ||
        !GetStatusWinHooks().SendRequest(kItemDepartment, kGroundDropCommand, m_aucBody,
                                         kBodySize)) {
        SetState(kStateFinished);
    }
}

bool GroundDropRequest::OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                                     std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiDepartment != kItemDepartment || uiCommand != kGroundDropAnswer) {
        return false;
    }
    std::uint16_t usResult = 0;
    if (pucBody == nullptr || !LittleEndian::Load(pucBody, uiLength, 0, usResult)) {
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine),
                      "GroundDropRequest: the answer 12/8 of %u bytes has no result.\n",
                      pucBody != nullptr ? uiLength : 0u);
        OutputDebugStringA(acLine);
        return false;
    }
    // The slot is read as it stands when the answer arrives. If it is empty by then, the quest
    // count is skipped and the request still finishes.
    const Item* pkItem = FindItem(GetKey());
    if (pkItem != nullptr && usResult == kQuestCountResult) {
        const std::uint16_t usItemId = pkItem->GetItemId();
        GetStatusWinHooks().TellQuestItemCount(usItemId, g_kInventory.CountItemsById(usItemId));
    }
    SetState(kStateFinished);
    return true;
}

void GroundDropRequest::OnEvent(std::uint32_t uiCode, void* pvData, KtEventNode*) {
    // The order matters: pvData is read as a 32-bit integer only once the code and the null check
    // have passed. An answer other than 1 leaves the state unchanged.
    if (uiCode == KtMsgBoxWin::kAnswerEvent && pvData != nullptr &&
        *static_cast<const std::int32_t*>(pvData) == 1) {
        SetState(kStateFinished);
    }
}
