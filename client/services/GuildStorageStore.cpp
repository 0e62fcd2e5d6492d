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
    PackedItem akItems[255];
    if (!ReadPackedItems(pucMessage + kHeaderSize, uiLength - kHeaderSize, ucCount, akItems)) {
        return false;
    }
    Clear();
    m_uiThirdValue = LittleEndian::LoadU32(pucMessage + 10);
    m_ullMoney = LittleEndian::LoadU32(pucMessage + 2) |
                 (static_cast<std::uint64_t>(LittleEndian::LoadU32(pucMessage + 6)) << 32);
    for (std::size_t i = 0; i < ucCount; i++) {
        const std::uint16_t usKey = akItems[i].m_usSlotKey;
        if (GetSlotKeyKind(usKey) == kLocationKind && GetSlotKeyIndex(usKey) < kSlotCount) {
            SetAt(akItems[i].m_pkItem, GetSlotKeyIndex(usKey));
        }
    }
    ReleasePackedItems(akItems, ucCount);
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
