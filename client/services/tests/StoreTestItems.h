#pragma once

// Scripted items for the store tests: a packed record is the five-byte head (attribute length,
// slot key, item id) and two attribute bytes, the item's count and its maximum stack. The
// factory hook built on it measures each record against what remains, as the item classes do.

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/services/CountedItem.h"
#include "client/services/ItemHooks.h"

class TestItem final : public CountedItem {
public:
    TestItem(std::uint16_t usId, std::uint32_t uiCount, std::uint32_t uiMaxStack);
    ~TestItem() override;

    std::uint16_t GetItemId() const override { return m_usId; }
    std::uint32_t GetCount() const override { return m_uiCount; }
    std::uint32_t GetMaxStack() const override { return m_uiMaxStack; }

    // GetLiveCount
    //   The number of test items not yet deleted.
    static int GetLiveCount();

private:
    std::uint16_t m_usId;
    std::uint32_t m_uiCount;
    std::uint32_t m_uiMaxStack;
};

// TestItemFromPacket
//   The scripted factory: null for item id 65535; the record is 5 + its attribute length.
CountedItem* TestItemFromPacket(const std::uint8_t* pucRecord, std::size_t uiRemaining,
                                std::uint16_t& usSlotKey, std::size_t& uiLength);

// PackedRecord
//   The bytes of one scripted record.
std::string PackedRecord(std::uint16_t usSlotKey, std::uint16_t usItemId, std::uint8_t ucCount = 1,
                         std::uint8_t ucMaxStack = 1);

// SlotKey
//   The key of a location kind and a slot index.
constexpr std::uint16_t SlotKey(std::uint16_t usKind, std::uint16_t usIndex) {
    return static_cast<std::uint16_t>((usKind << 10) | usIndex);
}

// Installs the scripted factory (and a charged-effect value) while it lives.
class ScriptedItemHooks {
public:
    ScriptedItemHooks();
    ~ScriptedItemHooks();

    ScriptedItemHooks(const ScriptedItemHooks&) = delete;
    ScriptedItemHooks& operator=(const ScriptedItemHooks&) = delete;

    // SetStorageExtensions
    //   The charged-effect value of kind 3 answered from now on.
    static void SetStorageExtensions(std::int32_t iValue);

private:
    ItemFromPacketHook m_pfnOldFactory;
    std::int32_t (*m_pfnOldCharged)(std::uint32_t);
};

// Bytes
//   The bytes of a string, for the readers.
inline const std::uint8_t* Bytes(const std::string& kText) {
    return reinterpret_cast<const std::uint8_t*>(kText.data());
}
