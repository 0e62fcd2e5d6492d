#include "client/windows/status/InvWin.h"

#include "client/characters/Inventory.h"
#include "client/ui/KtWinFactory.h"
#include "client/windows/status/CooldownSlotList.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/ItemToolTipWin.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The inventory modes whose item tooltip shows no sell price: normal use and the NPC storage.
bool IsPlainToolTipMode(std::uint32_t uiMode) {
    return uiMode == 0 || uiMode == 2;
}

} // namespace

InvWin::InvWin()
    : m_uiSlotIndex(kNoSlot), m_uiStorageType(kBagStorage), m_ucActive(0), m_ucGreyed(0) {}

InvWin::~InvWin() = default;

bool InvWin::Create(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent) {
    if (!KtWinIconSlot::Create(iX, iY, pkParent)) {
        return false;
    }
    m_uiSlotIndex = uiSlot;
    SetCountVisible(true);
    AddCooldownSlot(this);
    return true;
}

InvWin* CreateInvWin(std::int32_t iX, std::int32_t iY, std::uint32_t uiSlot, KtWin* pkParent) {
    return KtCreateWin<InvWin>([&](InvWin& kWin) { return kWin.Create(iX, iY, uiSlot, pkParent); });
}

void InvWin::Update(float fTime) {
    // 1. The item of the mirrored slot; an index outside the storage shows none.
    if (m_uiStorageType == kBagStorage || m_uiStorageType == kEquipStorage) {
        Item* pkItem = nullptr;
        if (m_uiStorageType == kBagStorage) {
            if (m_uiSlotIndex < Inventory::kBagSlots) {
                pkItem = g_kInventory.GetBagItem(m_uiSlotIndex);
            }
        } else if (m_uiSlotIndex < Inventory::kEquipSlots) {
            pkItem = g_kInventory.GetEquippedItem(m_uiSlotIndex);
        }
        if (static_cast<CountedItem*>(pkItem) != GetItem()) {
            SetItem(pkItem);
        }
    }

    // 2. A button of another page is neither seen nor dropped on.
    if (m_ucActive == 0) {
        SetShow(false);
        SetAcceptDrop(false);
        return;
    }

    // 3. An empty slot hides its button (the layout's slot image stays visible behind it).
    SetShow(true);
    SetAcceptDrop(true);
    if (GetItem() == nullptr) {
        SetShow(false);
    }
    KtWinIconSlot::Update(fTime);
}

void InvWin::ShowToolTip() {
    Update(0.0f);
    KtWin* pkToolTip = GetToolTipWin();
    if (GetItem() == nullptr || m_ucGreyed != 0 || GetParentWin() == nullptr ||
        pkToolTip == nullptr) {
        return;
    }
    // The button only ever shows the player's inventory items.
    Item* pkItem = static_cast<Item*>(GetItem());
    if (ItemToolTipWin* pkItemToolTip = ItemToolTipWin::GetInstance()) {
        if (IsPlainToolTipMode(InventoryMode)) {
            pkItemToolTip->SetItem(pkItem);
        } else {
            pkItemToolTip->SetItemWithSellPrice(pkItem, 1);
        }
    }
    // The window's own display: shown, placed beside the button, in front, the frame's tooltip.
    KtWin::ShowToolTip();
}

void InvWin::OnClick() {
    if (m_ucGreyed != 0) {
        return;
    }
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::PostCommand(pkParent, GetCommandId(), m_uiSlotIndex);
    }
}

void InvWin::OnRightClick() {
    if (m_ucGreyed != 0) {
        return;
    }
    if (KtWin* pkParent = GetParentWin()) {
        KtWin::PostCommand(pkParent, static_cast<std::uint32_t>(GetRightCommand()), m_uiSlotIndex);
    }
}

void InvWin::SetGreyed(bool bOn) {
    const std::uint8_t ucGreyed = bOn ? 1 : 0;
    if (m_ucGreyed == ucGreyed) {
        return;
    }

    // The properties are made once and kept for every later change.
    auto* pkColors = static_cast<NiVertexColorProperty*>(GetProperty(NiProperty::VERTEX_COLOR));
    if (pkColors == nullptr) {
        NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
        spColors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
        spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
        AttachPropertyRef(spColors);
        pkColors = spColors;
    }
    auto* pkMaterial = static_cast<NiMaterialProperty*>(GetProperty(NiProperty::MATERIAL));
    if (pkMaterial == nullptr) {
        NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
        AttachPropertyRef(spMaterial);
        pkMaterial = spMaterial;
    }

    // Emissive light only: the icon takes the material's emissive level as its brightness.
    m_ucGreyed = ucGreyed;
    pkColors->SetSourceMode(NiVertexColorProperty::SOURCE_IGNORE);
    pkColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    const float fLevel = bOn ? kGreyLevel : 1.0f;
    pkMaterial->SetEmittance(NiColor(fLevel, fLevel, fLevel)); // counts a revision
    UpdateProperties();
}

bool InvWin::OnDrop(KtDragObject* pkDrag, std::int32_t /*iX*/, std::int32_t /*iY*/) {
    const DragPayload* pkPayload = GetDragPayload(pkDrag);
    if (m_ucGreyed != 0 || m_ucActive == 0 || pkPayload == nullptr) {
        return false;
    }
    // Only items may go into a slot; other drags (skills, goods) only in the NPC shop.
    if (pkPayload->m_uiFlags != DRAG_FLAGS_ITEM && InventoryMode != 1) {
        return false;
    }
    switch (pkPayload->m_uiSourceKind) {
    case DRAG_SOURCE_BAG:
    case DRAG_SOURCE_EQUIP:
    case DRAG_SOURCE_SKILL_BOOK:
    case DRAG_SOURCE_COMPENSATION:
    case DRAG_SOURCE_NPC_GOODS:
    case DRAG_SOURCE_NPC_STORAGE:
    case DRAG_SOURCE_TRADE_OFFER:
    case DRAG_SOURCE_TOURNAMENT_STORAGE:
    case DRAG_SOURCE_ACADEMY_STORAGE:
        break;
    default:
        return false;
    }
    KtWin* pkParent = GetParentWin();
    InventoryWin* pkInventory =
        pkParent != nullptr ? NiDynamicCast<InventoryWin>(pkParent) : nullptr;
    if (pkInventory == nullptr) {
        return false;
    }
    if (m_uiStorageType == kBagStorage) {
        return pkInventory->DropOnBagSlot(*pkPayload, m_uiSlotIndex);
    }
    if (m_uiStorageType == kEquipStorage) {
        return pkInventory->DropOnEquipSlot(*pkPayload, m_uiSlotIndex);
    }
    return false;
}
