#include "client/services/tests/StoreTestItems.h"

#include "client/services/ChargedEffectHooks.h"
#include "platform/system/LittleEndian.h"
#include "testkit/ByteBuilder.h"

namespace {

int s_iLiveItems = 0;
std::int32_t s_iStorageExtensions = 0;

std::int32_t ScriptedChargedEffectValue(std::uint32_t uiKind) {
    return uiKind == kChargedEffectStorageExtension ? s_iStorageExtensions : 0;
}

} // namespace

TestItem::TestItem(std::uint16_t usId, std::uint32_t uiCount, std::uint32_t uiMaxStack)
    : m_usId(usId), m_uiCount(uiCount), m_uiMaxStack(uiMaxStack) {
    s_iLiveItems++;
}

TestItem::~TestItem() {
    s_iLiveItems--;
}

int TestItem::GetLiveCount() {
    return s_iLiveItems;
}

CountedItem* TestItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                std::uint16_t& usSlotKey, std::size_t& uiLength) {
    usSlotKey = LittleEndian::LoadU16(pucRecord + 1);
    uiLength = kPackedItemHeadSize + pucRecord[0];
    const std::uint16_t usId = LittleEndian::LoadU16(pucRecord + 3);
    if (uiLength > uiRemaining || usId == 0xFFFF) {
        return nullptr;
    }
    const std::uint32_t uiCount = pucRecord[0] >= 1 ? pucRecord[5] : 1;
    const std::uint32_t uiMaxStack = pucRecord[0] >= 2 ? pucRecord[6] : 1;
    TestItem* pkItem = new TestItem(usId, uiCount, uiMaxStack);
    pkItem->IncRefCount();
    return pkItem;
}

std::string PackedRecord(std::uint16_t usSlotKey, std::uint16_t usItemId, std::uint8_t ucCount,
                         std::uint8_t ucMaxStack) {
    ByteBuilder kRecord;
    kRecord.U8(2).U16(usSlotKey).U16(usItemId).U8(ucCount).U8(ucMaxStack);
    return std::string(reinterpret_cast<const char*>(kRecord.Data()), kRecord.Size());
}

ScriptedItemHooks::ScriptedItemHooks()
    : m_pfnOldFactory(SetItemFromPacketHook(&TestItemFromPacket)),
      m_pfnOldCharged(SetChargedEffectValueHook(&ScriptedChargedEffectValue)) {
    s_iStorageExtensions = 0;
}

ScriptedItemHooks::~ScriptedItemHooks() {
    SetItemFromPacketHook(m_pfnOldFactory);
    SetChargedEffectValueHook(m_pfnOldCharged);
}

void ScriptedItemHooks::SetStorageExtensions(std::int32_t iValue) {
    s_iStorageExtensions = iValue;
}
