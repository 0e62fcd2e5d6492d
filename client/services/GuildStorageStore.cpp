/*
 * Keeps the guild storage money, a third value and 36 item slots in one store that lives for the
 * whole run. Load parses the message into a local array first, and only then empties the slots and
 * refills them through SetAt. Slots hold counted references, so every change to one goes through
 * the assign and release helpers.
 */
#include "client/services/GuildStorageStore.h"

#include "client/services/CountedItem.h"
#include "client/services/ItemHooks.h"
#include "platform/system/LittleEndian.h"

GuildStorageStore::GuildStorageStore() : m_ullMoney(0), m_uiThirdValue(0), m_apkItems{} {}

GuildStorageStore::~GuildStorageStore() {
    Clear();
}

bool GuildStorageStore::Load(const std::uint8_t* pucMessage, std::size_t uiLength) {
    if (pucMessage == nullptr || uiLength < kHeaderSize) {
        return false;
    }
    const std::uint8_t ucCount = pucMessage[18];
    // The record count is one byte, so 255 entries hold any count a message can state.
    PackedItem akItems[255];
    // This has to come before Clear: a cut record returns here with the old money and items still
    // in place.
    if (!ReadPackedItems(pucMessage + kHeaderSize, uiLength - kHeaderSize, ucCount, akItems)) {
        return false;
    }
    Clear();
    m_uiThirdValue = LittleEndian::LoadU32(pucMessage + 10);
    m_ullMoney = LittleEndian::LoadU64(pucMessage + 2);
    PlacePackedItems(akItems, ucCount, kLocationKind, kSlotCount,
                     [this](CountedItem* pkItem, std::size_t uiIndex) { SetAt(pkItem, uiIndex); });
    return true;
}

CountedItem* GuildStorageStore::GetAt(std::size_t uiIndex) const {
    return uiIndex < kSlotCount ? m_apkItems[uiIndex] : nullptr;
}

void GuildStorageStore::SetAt(CountedItem* pkItem, std::size_t uiIndex) {
    if (uiIndex < kSlotCount) {
        AssignCountedItem(m_apkItems[uiIndex], pkItem);
    }
}

void GuildStorageStore::Remove(std::size_t uiIndex) {
    if (uiIndex < kSlotCount) {
        ReleaseCountedItem(m_apkItems[uiIndex]);
    }
}

void GuildStorageStore::Clear() {
    for (CountedItem*& rpkItem : m_apkItems) {
        ReleaseCountedItem(rpkItem);
    }
}

GuildStorageStore& GetGuildStorageStore() {
    static GuildStorageStore s_kStore;
    return s_kStore;
}
