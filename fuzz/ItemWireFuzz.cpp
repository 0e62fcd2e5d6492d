// Arbitrary bytes as a bare item, as a located item through each located reader and as the
// zone login's item list, over an "ItemInfo.brn" with a row for every class 0-32 (ids 100 to
// 132; 32 is above the classes) and a costume's charged effect. Every reader consumes no more
// than it was given, nothing for an item it refuses, and the located readers and the measure
// agree; a made item holds exactly the caller's reference, and nothing outlives its holder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/object/NiRefObject.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint16_t kFirstId = 100;
constexpr std::uint32_t kRowClasses = 33;

// LoadTables
//   Writes and loads the item rows and the charged effect once; false when that fails.
bool LoadTables() {
    static TempFolder s_kFolder;
    TableWriter kItems(ItemInfoHolder::kVersion);
    for (std::uint32_t uiClass = 0; uiClass < kRowClasses; uiClass++) {
        TableRecord kRow;
        kRow.U16(static_cast<std::uint16_t>(kFirstId + uiClass))
            .Text("Class" + std::to_string(uiClass), 20)
            .Zeros(80)
            .U32(uiClass)
            .U32(10);
        kItems.AddRecord(kRow);
    }
    TableWriter kCharged(ChargedEffectHolder::kVersion);
    TableRecord kEffect;
    kEffect.U16(1).Text("Class26", 34).U32(28).U16(500);
    kCharged.AddRecord(kEffect);
    const std::string kItemPath = s_kFolder.Path() + "/ItemInfo.brn";
    const std::string kChargedPath = s_kFolder.Path() + "/ChargedEffect.brn";
    return s_kFolder.IsValid() && kItems.Write(kItemPath) &&
           ItemInfoHolder::Load(kItemPath.c_str()) && kCharged.Write(kChargedPath) &&
           ChargedEffectHolder::Load(kChargedPath.c_str());
}

// Check
//   A reader's answer: within the bytes, nothing for a refusal, and an item of a class with
//   the id it read holding one reference. Releases the item; returns the consumed count.
std::size_t Check(Item* pkItem, std::size_t uiConsumed, std::size_t uiSize, std::size_t uiHeader,
                  const std::uint8_t* pucId) {
    if (uiConsumed > uiSize || (uiConsumed != 0 && uiConsumed < uiHeader)) {
        std::abort();
    }
    if (pkItem != nullptr) {
        if (uiConsumed == 0 || pkItem->GetRefCount() != 1 ||
            pkItem->GetItemClass() >= Item::kClassCount ||
            pkItem->GetItemId() != LittleEndian::LoadU16(pucId) || pkItem->GetInfo() == nullptr) {
            std::abort();
        }
        pkItem->DecRefCount();
    }
    return uiConsumed;
}

void ReadAsItems(const std::uint8_t* data, std::size_t size) {
    std::size_t uiConsumed = 0;
    Item* pkBare = Item::CreateFromPacketB(data, size, &uiConsumed);
    Check(pkBare, uiConsumed, size, Item::kBareHeaderSize, data);

    std::uint16_t usLocation = 0;
    Item* pkLocated = Item::CreateFromPacket(data, size, usLocation, &uiConsumed);
    const std::size_t uiPlain =
        Check(pkLocated, uiConsumed, size, Item::kLocatedHeaderSize, data + 3);
    Item* pkLocatedC = Item::CreateFromPacketC(data, size, usLocation, &uiConsumed);
    const std::size_t uiC = Check(pkLocatedC, uiConsumed, size, Item::kLocatedHeaderSize, data + 3);
    if (uiPlain != uiC && uiPlain != Item::kLocatedHeaderSize) {
        std::abort(); // the readers differ only for a class above 31
    }
    if (size >= Item::kLocatedHeaderSize && usLocation != LittleEndian::LoadU16(data + 1)) {
        std::abort();
    }
    std::size_t uiMeasured = 0;
    const bool bFits = Item::MeasureLocatedItem(data, size, uiMeasured);
    if (bFits != (uiC != 0) || (bFits && uiMeasured != uiC)) {
        std::abort();
    }
}

void ReadAsList(const std::uint8_t* data, std::size_t size) {
    Inventory kInventory;
    if (!kInventory.ReceiveItems(data, size)) {
        return;
    }
    for (std::uint8_t ucType = 0; ucType < 64; ucType++) {
        for (std::uint32_t i = 0; i < 160; i++) {
            const Item* pkItem = kInventory.GetItem(ucType, i);
            if (pkItem != nullptr && pkItem->GetRefCount() != 1) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Trace lines are kept off stderr.
    static const bool s_bLoaded = (SetDebugOutputSink([](const char*) {}), LoadTables());
    if (!s_bLoaded) {
        std::abort();
    }
    const std::uint32_t uiLive = NiRefObject::GetLiveObjectCount();
    ReadAsItems(data, size);
    ReadAsList(data, size);
    if (NiRefObject::GetLiveObjectCount() != uiLive) {
        std::abort(); // an item outlived its holder
    }
    return 0;
}
