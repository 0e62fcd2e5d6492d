// The item factories on the zone login's largest list: 144 located items of mixed classes
// (counts, option items, weapons, entry lists, costumes, valued items) read one after another
// by the located reader, and the same list loaded into the bag; every run must take exactly
// one allocation per item. And the item-name index: lookups by name over a 5,000-row
// "ItemInfo.brn". Targets: under 0.5 us per item, under 100 ns per lookup.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Inventory.h"
#include "client/characters/Item.h"
#include "client/characters/ItemNameIndex.h"
#include "client/services/DataTableHolders.h"
#include "testkit/AllocationCounter.h"
#include "testkit/ByteBuilder.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr std::uint32_t kListItems = 144;
constexpr std::uint32_t kNamedRows = 5000;

// The classes of the list, in turn: one of each form of class data.
constexpr std::uint32_t kListClasses[] = {0, 2, 4, 5, 6, 13, 15, 23, 25, 26, 30, 11};

std::uint16_t IdOfClass(std::uint32_t uiClass) {
    return static_cast<std::uint16_t>(100 + uiClass);
}

std::string NameOf(std::uint32_t uiRow) {
    return "Item" + std::to_string(uiRow * 7919 % 100000);
}

// The tables: a row per class 0-31 (ids 100 to 131) and kNamedRows more (ids 1000 on), each
// named apart, and a costume's charged effect.
class ItemTables {
public:
    ItemTables() {
        TableWriter kItems(ItemInfoHolder::kVersion);
        for (std::uint32_t uiClass = 0; uiClass < Item::kClassCount; uiClass++) {
            AddRow(kItems, IdOfClass(uiClass), "Class" + std::to_string(uiClass), uiClass);
        }
        for (std::uint32_t i = 0; i < kNamedRows; i++) {
            AddRow(kItems, static_cast<std::uint16_t>(1000 + i), NameOf(i), 0);
        }
        TableWriter kCharged(ChargedEffectHolder::kVersion);
        TableRecord kEffect;
        kEffect.U16(1).Text("Class26", 34).U32(28).U16(500);
        kCharged.AddRecord(kEffect);
        const std::string kItemPath = m_kFolder.PathOf("ItemInfo.brn");
        const std::string kChargedPath = m_kFolder.PathOf("ChargedEffect.brn");
        m_bLoaded = kItems.Write(kItemPath) && ItemInfoHolder::Load(kItemPath.c_str()) &&
                    kCharged.Write(kChargedPath) && ChargedEffectHolder::Load(kChargedPath.c_str());
        BuildItemNameIndex();
    }

    bool IsLoaded() const { return m_bLoaded; }

private:
    static void AddRow(TableWriter& kWriter, std::uint16_t usId, const std::string& kName,
                       std::uint32_t uiClass) {
        TableRecord kRow;
        kRow.U16(usId).Text(kName, 20).Zeros(80).U32(uiClass).U32(99).Zeros(121);
        kWriter.AddRecord(kRow);
    }

    TempFolder m_kFolder;
    bool m_bLoaded = false;
};

const ItemTables& Tables() {
    static const ItemTables s_kTables;
    return s_kTables;
}

// ClassData
//   The wire data of a class in the list: option items with two options, entry lists with two
//   entries, the fixed lengths of the others.
void ClassData(ByteBuilder& kBytes, std::uint32_t uiClass) {
    const auto Fill = [&kBytes](std::size_t uiCount) {
        for (std::size_t i = 0; i < uiCount; i++) {
            kBytes.U8(static_cast<std::uint8_t>(i + 1));
        }
    };
    switch (uiClass) {
    case 0:
    case 11:
    case 25:
        kBytes.U8(3);
        break;
    case 2:
    case 26:
        kBytes.U32(40);
        break;
    case 4:
        Fill(21);
        kBytes.U8(5);
        Fill(6);
        break;
    case 5:
        Fill(48);
        kBytes.U8(5);
        Fill(6);
        break;
    case 6:
        Fill(11);
        kBytes.U8(5);
        Fill(6);
        break;
    case 13:
        kBytes.U8(2);
        Fill(20);
        break;
    case 15:
        kBytes.U8(2);
        Fill(16);
        break;
    case 23:
        Fill(12);
        break;
    default: // 30
        Fill(9);
        break;
    }
}

// ItemList
//   The 4/71 body of 144 bag items: count, storage 9, flags 1, then the located items.
std::vector<std::uint8_t> ItemList() {
    ByteBuilder kBytes;
    kBytes.U8(kListItems).U8(Inventory::kTypeBag).U8(1);
    for (std::uint32_t i = 0; i < kListItems; i++) {
        const std::uint32_t uiClass = kListClasses[i % std::size(kListClasses)];
        kBytes.U8(0).U16(static_cast<std::uint16_t>(Inventory::kTypeBag << 10 | i));
        kBytes.U16(IdOfClass(uiClass));
        ClassData(kBytes, uiClass);
    }
    return std::vector<std::uint8_t>(kBytes.Data(), kBytes.Data() + kBytes.Size());
}

// ReportAllocations
//   The counters of a list benchmark: items per second, and the allocations of the last run
//   beyond one per item (0 is the target; a run with more is an error).
void ReportAllocations(benchmark::State& kState, std::uint64_t ullAllocations) {
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kListItems);
    kState.counters["ExtraAllocations"] =
        static_cast<double>(ullAllocations) - static_cast<double>(kListItems);
    if (ullAllocations != kListItems) {
        kState.SkipWithError("a list took allocations beyond its items");
    }
}

void BM_ItemListFactory(benchmark::State& kState) {
    if (!Tables().IsLoaded()) {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    const std::vector<std::uint8_t> kList = ItemList();
    Item* apkItems[kListItems] = {};
    std::uint64_t ullAllocations = 0;
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        std::size_t uiPosition = Inventory::kListHeaderSize;
        for (std::uint32_t i = 0; i < kListItems; i++) {
            std::uint16_t usLocation = 0;
            std::size_t uiConsumed = 0;
            apkItems[i] = Item::CreateFromPacketC(
                kList.data() + uiPosition, kList.size() - uiPosition, usLocation, &uiConsumed);
            uiPosition += uiConsumed;
        }
        ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
        benchmark::DoNotOptimize(apkItems);
        kState.PauseTiming();
        for (Item*& rpkItem : apkItems) {
            if (rpkItem != nullptr) {
                rpkItem->DecRefCount();
                rpkItem = nullptr;
            }
        }
        kState.ResumeTiming();
    }
    ReportAllocations(kState, ullAllocations);
}
BENCHMARK(BM_ItemListFactory);

void BM_ItemListIntoTheBag(benchmark::State& kState) {
    if (!Tables().IsLoaded()) {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    const std::vector<std::uint8_t> kList = ItemList();
    Inventory kInventory;
    std::uint64_t ullAllocations = 0;
    for (auto _ : kState) {
        const std::uint64_t ullBefore = AllocationCounter::GetAllocationCount();
        benchmark::DoNotOptimize(kInventory.ReceiveItems(kList.data(), kList.size()));
        ullAllocations = AllocationCounter::GetAllocationCount() - ullBefore;
        kState.PauseTiming();
        kInventory.ClearBag();
        kState.ResumeTiming();
    }
    ReportAllocations(kState, ullAllocations);
}
BENCHMARK(BM_ItemListIntoTheBag);

void BM_FindItemInfoByName(benchmark::State& kState) {
    if (!Tables().IsLoaded()) {
        kState.SkipWithError("the item tables did not load");
        return;
    }
    std::vector<std::string> kNames;
    for (std::uint32_t i = 0; i < kNamedRows; i += 7) {
        kNames.push_back(NameOf(i));
    }
    kNames.push_back("NoSuchItem");
    std::size_t uiNext = 0;
    for (auto _ : kState) {
        benchmark::DoNotOptimize(FindItemInfoByName(kNames[uiNext].c_str()));
        uiNext = uiNext + 1 < kNames.size() ? uiNext + 1 : 0;
    }
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()));
}
BENCHMARK(BM_FindItemInfoByName);

} // namespace
