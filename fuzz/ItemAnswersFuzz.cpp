// Arbitrary answers of the item department through the nodes that wait for them: the first byte
// picks the answer (0: 12/35 to the charged-item take-out, 1: 12/8 to a ground drop whose key,
// count and position come next, 2: 12/54 and 3: 12/55 to the item amount notifier), a u16 its
// length, then its body; the notifier's frame follows at a time the input gives. The bag holds
// a hair coupon in slot 0 and the player wears the blade suit, so the answers find items. An
// answer of the whole length finishes its node; a shorter one is not taken, and the node waits
// on (a drop still waiting is let go at the end of the input). However many inputs run, the
// event tree holds no more than the notifier and the take-out request.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/DataTableHolders.h"
#include "client/services/FixedList.h"
#include "client/services/JoinPath.h"
#include "client/services/ZoneSend.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/InventoryPages.h"
#include "client/windows/status/WorldDropWin.h"
#include "client/world/ItemAmountNotifier.h"
#include "fuzz/FuzzWindows.h"

namespace {

constexpr std::uint16_t kCouponId = 5001;
constexpr std::uint16_t kSuitId = 5102;
constexpr std::uint32_t kSuitSlot = 13;

// The event tree's nodes (the notifier and any request still waiting).
std::size_t CountNodes() {
    return EventTreeNode::GetRoot().GetChildren().GetSize();
}

// CloseBoxes
//   Destroys the message boxes an answer opened.
void CloseBoxes() {
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    std::vector<KtWin*> kBoxes;
    for (const NiRefPtr<KtWin>& spWin : kManager.GetRegisteredWindows()) {
        if (NiDynamicCast<KtMsgBoxWin>(spWin) != nullptr) {
            kBoxes.push_back(spWin);
        }
    }
    for (KtWin* pkBox : kBoxes) {
        kManager.DestroyWindow(pkBox);
    }
}

// The run's window data, kept for the whole run.
FuzzWindowData* g_pkData = nullptr;

void Ready() {
    g_pkData = &OpenFuzzWindowData({0, 2});
    for (const TableId eId : {TableId::ItemInfo, TableId::ItemViewInfo, TableId::ChargedEffect}) {
        const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
        if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
            std::abort();
        }
    }
    SetZoneSendHook([](std::uint16_t, std::uint16_t, const void*, std::uint32_t) {});
    SetSystemMessageHook([](const char*) {});
    ItemAmountNotifier::Create(nullptr);
}

// PutItem
//   A new item of the id into the slot (the inventory takes its own reference).
void PutItem(std::uint8_t ucType, std::uint16_t usId, std::uint32_t uiSlot) {
    Item* pkItem = Item::CreateById(usId);
    if (pkItem == nullptr) {
        std::abort();
    }
    g_kInventory.SetItem(ucType, pkItem, uiSlot);
    pkItem->DecRefCount();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize) {
    static const bool s_bReady = [] {
        Ready();
        return true;
    }();
    (void)s_bReady;
    PutItem(Inventory::kTypeBag, kCouponId, 0);
    PutItem(Inventory::kTypeEquip, kSuitId, kSuitSlot);

    FuzzReader kInput(pucData, uiSize);
    const std::uint8_t ucPick = static_cast<std::uint8_t>(kInput.Byte() % 4);
    const std::uint16_t usKey = kInput.U16();
    const std::uint32_t uiCount = kInput.U32();
    const std::uint16_t usLength = static_cast<std::uint16_t>(kInput.U16() % 64);
    const std::vector<std::uint8_t> kBody = kInput.Bytes(usLength);
    const float fTime = static_cast<float>(kInput.Byte());
    const std::uint8_t* pucBody = kBody.empty() ? nullptr : kBody.data();

    switch (ucPick) {
    case 0: {
        FixedListEntry kEntry;
        kEntry.m_uiKey = uiCount;
        kEntry.m_uiItemId = usKey;
        GetChargedItemList().Clear();
        GetChargedItemList().Add(kEntry);
        ChargedItemTakeOutRequest* pkRequest = ChargedItemTakeOutRequest::Get();
        if (pkRequest == nullptr) {
            std::abort();
        }
        pkRequest->SetChargedId(uiCount);
        const bool bTaken = pkRequest->OnNetMessage(12, 35, usLength, pucBody);
        if (bTaken != (usLength >= 6) ||
            (bTaken && pkRequest->GetState() != EventTreeNode::kStateFinished)) {
            std::abort();
        }
        break;
    }
    case 1: {
        // Held here too, so that a drop still waiting at the end can be let go.
        NiRefPtr<GroundDropRequest> spDrop = new GroundDropRequest(usKey, uiCount, 0, 0);
        EventTreeNode::FrameUpdate(fTime);
        const bool bWaiting = spDrop->GetState() != EventTreeNode::kStateFinished;
        const bool bTaken = EventTreeNode::BroadcastNetMessageFromRoot(12, 8, usLength, pucBody);
        if (bWaiting && (usLength >= 2) != bTaken) {
            std::abort();
        }
        if (bTaken && spDrop->GetState() != EventTreeNode::kStateFinished) {
            std::abort();
        }
        spDrop->SetState(EventTreeNode::kStateFinished);
        break;
    }
    case 2:
    case 3: {
        ItemAmountNotifier* pkNotifier = ItemAmountNotifier::Get();
        if (pkNotifier == nullptr) {
            std::abort();
        }
        const std::uint32_t uiCommand = ucPick == 2 ? 54 : 55;
        const bool bTaken = pkNotifier->OnNetMessage(12, uiCommand, usLength, pucBody);
        if (bTaken != (usLength >= (uiCommand == 54 ? 8u : 4u))) {
            std::abort();
        }
        break;
    }
    default:
        break;
    }
    EventTreeNode::FrameUpdate(fTime);
    EventTreeNode::FrameUpdate(fTime + 6.0f);
    CloseBoxes();
    // Finished nodes leave the tree: what stays is the notifier and the take-out request when
    // it still waits.
    if (CountNodes() > 2) {
        std::abort();
    }
    g_kInventory.ClearAll();
    return 0;
}
