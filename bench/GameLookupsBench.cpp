// The game base's two hot paths.
//
// BM_EventTreePass: the per-frame pass over a tree of 1,000 nodes (100 under the root, each with
// nine children), all started and updated every frame. Goal: under 50 ns per node, without
// taking anything from the heap.
//
// BM_ItemIdLookup against BM_ItemLinearSearch: the same random ids looked up in a 1,000-row
// "ItemInfo.brn" through its id index, and found by walking the rows as a search would. Goal:
// the index 20 times faster or more.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "client/game/base/EventTreeNode.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTable.h"
#include "client/services/DataTableHolders.h"
#include "testkit/AllocationCounter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr std::uint32_t kTopNodes = 100;
constexpr std::uint32_t kChildrenEach = 9;
constexpr std::uint32_t kTreeNodes = kTopNodes * (1 + kChildrenEach);
constexpr std::uint32_t kItemRows = 1000;
constexpr std::size_t kLookups = 1000;

// A node that does a little work of its own each frame.
class CountingNode : public EventTreeNode {
public:
    explicit CountingNode(EventTreeNode* pkParent) : EventTreeNode(pkParent) {}
    void Update(float fTime) override { m_fTotal += fTime; }

private:
    float m_fTotal = 0.0f;
};

void BM_EventTreePass(benchmark::State& kState) {
    for (std::uint32_t i = 0; i < kTopNodes; i++) {
        auto* pkTop = new CountingNode(nullptr);
        for (std::uint32_t j = 0; j < kChildrenEach; j++) {
            new CountingNode(pkTop);
        }
    }
    EventTreeNode::FrameUpdate(0.0f);
    const std::uint64_t uiBefore = AllocationCounter::GetAllocationCount();
    for (auto _ : kState) {
        EventTreeNode::FrameUpdate(0.016f);
    }
    const std::uint64_t uiMade = AllocationCounter::GetAllocationCount() - uiBefore;
    kState.counters["allocs/pass"] =
        static_cast<double>(uiMade) / static_cast<double>(kState.iterations());
    kState.counters["ns/node"] = benchmark::Counter(
        static_cast<double>(kState.iterations()) * kTreeNodes,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    kState.SetItemsProcessed(static_cast<std::int64_t>(kState.iterations()) * kTreeNodes);
    EventTreeNode::CloseAll();
}
BENCHMARK(BM_EventTreePass)->Unit(benchmark::kMicrosecond);

// The 1,000-row item table, loaded once, and the ids to look up: every row's id, shuffled.
class ItemTable {
public:
    ItemTable() {
        const std::string kPath = m_kFolder.PathOf("ItemInfo.brn");
        m_bValid = BuildSampleTable(TableId::ItemInfo, kItemRows).Write(kPath) &&
                   ItemInfoHolder::Load(kPath.c_str());
        if (!m_bValid) {
            return;
        }
        const DataTable& kTable = ItemInfoHolder::Instance()->GetTable();
        for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
            std::uint16_t usId = 0;
            if (kTable.GetRecordReader(i).U16(usId)) {
                m_kIds.push_back(usId);
            }
        }
        std::mt19937 kRandom(7);
        std::vector<std::uint16_t> kPicked;
        std::uniform_int_distribution<std::size_t> kPick(0, m_kIds.size() - 1);
        for (std::size_t i = 0; i < kLookups; i++) {
            kPicked.push_back(m_kIds[kPick(kRandom)]);
        }
        m_kIds.swap(kPicked);
    }

    bool IsValid() const { return m_bValid; }
    const std::vector<std::uint16_t>& Ids() const { return m_kIds; }

private:
    TempFolder m_kFolder;
    bool m_bValid = false;
    std::vector<std::uint16_t> m_kIds;
};

const ItemTable& Items() {
    static const ItemTable s_kItems;
    return s_kItems;
}

// LinearFind
//   The row of the id found by walking the table in order.
const std::uint8_t* LinearFind(const DataTable& kTable, std::uint16_t usId) {
    const std::uint32_t uiCount = kTable.GetRecordCount();
    for (std::uint32_t i = 0; i < uiCount; i++) {
        std::uint16_t usRowId = 0;
        if (kTable.GetRecordReader(i).U16(usRowId) && usRowId == usId) {
            return kTable.GetRecord(i);
        }
    }
    return nullptr;
}

void BM_ItemIdLookup(benchmark::State& kState) {
    const ItemTable& kItems = Items();
    if (!kItems.IsValid()) {
        kState.SkipWithError("the item table could not be written");
        return;
    }
    for (auto _ : kState) {
        for (const std::uint16_t usId : kItems.Ids()) {
            benchmark::DoNotOptimize(GetItemInfo(usId));
        }
    }
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kLookups));
}
BENCHMARK(BM_ItemIdLookup)->Unit(benchmark::kMicrosecond);

void BM_ItemLinearSearch(benchmark::State& kState) {
    const ItemTable& kItems = Items();
    if (!kItems.IsValid()) {
        kState.SkipWithError("the item table could not be written");
        return;
    }
    const DataTable& kTable = ItemInfoHolder::Instance()->GetTable();
    for (auto _ : kState) {
        for (const std::uint16_t usId : kItems.Ids()) {
            benchmark::DoNotOptimize(LinearFind(kTable, usId));
        }
    }
    kState.SetItemsProcessed(kState.iterations() * static_cast<std::int64_t>(kLookups));
}
BENCHMARK(BM_ItemLinearSearch)->Unit(benchmark::kMicrosecond);

} // namespace
