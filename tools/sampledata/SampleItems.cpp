/*
 * Lays out the sample item table so that generated filler rows and the hand-written items share
 * one order. SampleItemIds sets that order: fillers, then kSampleFixedItems, then
 * kSampleGearItems. BuildSampleItemInfo walks the resulting ids and tells the three kinds apart by
 * position alone. Both take the filler count from FillerCount, so a change to the order or the
 * count has to be made in both.
 */
#include "tools/sampledata/SampleItems.h"

#include <iterator>
#include <string>

#include "tools/sampledata/SampleLookGear.h"

namespace {

// The fixed items, then the gear of the dressed character (SampleLookGear.h).
constexpr std::uint32_t kNamedCount = static_cast<std::uint32_t>(std::size(kSampleFixedItems));
constexpr std::uint32_t kFixedCount =
    kNamedCount + static_cast<std::uint32_t>(std::size(kSampleGearItems));

// FillerCount
//   The filler rows beside the fixed items: enough to make rows rows, at least one.
std::uint32_t FillerCount(std::uint32_t rows) {
    // With 14 named items and 8 gear items kFixedCount is 22: rows = 100 gives 78 fillers, and
    // rows of 23 or less gives 1, so the list never has fewer than 23 ids. Comparing before
    // subtracting keeps the unsigned difference from wrapping.
    return rows > kFixedCount + 1 ? rows - kFixedCount : 1;
}

// IsFixedId
//   Whether one of the fixed items has the id.
bool IsFixedId(std::uint32_t id) {
    for (const SampleItem& item : kSampleFixedItems) {
        if (item.id == id) {
            return true;
        }
    }
    return FindSampleGearItem(static_cast<std::uint16_t>(id)) != nullptr;
}

} // namespace

std::vector<std::uint16_t> SampleItemIds(std::uint32_t rows) {
    std::vector<std::uint16_t> ids;
    const std::uint32_t fillers = FillerCount(rows);
    // The fillers count up from 1, stepping over the fixed items' ids.
    std::uint32_t next = 1;
    for (std::uint32_t i = 0; i < fillers; i++) {
        // A loop rather than a single test, because fixed ids can be neighbours: after id 100, the
        // five ids 101 to 105 are all stepped over.
        while (IsFixedId(next)) {
            next++;
        }
        ids.push_back(static_cast<std::uint16_t>(next++));
    }
    for (const SampleItem& item : kSampleFixedItems) {
        ids.push_back(item.id);
    }
    for (const SampleGearItem& item : kSampleGearItems) {
        ids.push_back(item.id);
    }
    return ids;
}

TableWriter BuildSampleItemInfo(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("InxName", TableColumnType::Text, 20);
    writer.AddColumn("Reserved1", TableColumnType::Text, 12);
    writer.AddColumn("Name", TableColumnType::Text, kSampleItemDisplayNameSize);
    writer.AddColumn("Hidden", TableColumnType::U32, 4);
    writer.AddColumn("Class", TableColumnType::U32, 4);
    writer.AddColumn("MaxStack", TableColumnType::U32, 4);
    const std::uint32_t fillers = FillerCount(rows);
    const std::vector<std::uint16_t> ids = SampleItemIds(rows);
    for (std::size_t i = 0; i < ids.size(); i++) {
        TableRecord record;
        record.U16(ids[i]);
        // For rows = 100, positions 0 to 77 are fillers, 78 to 91 named items and 92 to 99 gear,
        // so position 92 reads kSampleGearItems[0].
        if (i < fillers) {
            const std::string name = "Item " + std::to_string(ids[i]);
            record.Text(name, 20).Zeros(12).Text(name, kSampleItemDisplayNameSize).U32(0).U32(0);
            record.U32(i % 3 == 0 ? 1 : 99);
        } else if (i - fillers >= kNamedCount) {
            const SampleGearItem& gear = kSampleGearItems[i - fillers - kNamedCount];
            record.Text(gear.indexName, 20).Zeros(12);
            record.Text(gear.displayName, kSampleItemDisplayNameSize).U32(0);
            record.U32(gear.itemClass).U32(1);
            // Has to come after the seven common fields, which fill 110 bytes, because it
            // continues at byte 110.
            AppendSampleGearItemInfo(record, gear.id);
        } else {
            const SampleItem& item = kSampleFixedItems[i - fillers];
            record.Text(item.indexName, 20).Zeros(12);
            record.Text(item.displayName, kSampleItemDisplayNameSize).U32(0);
            record.U32(item.itemClass).U32(item.maxStack);
        }
        writer.AddRecord(record);
    }
    return writer;
}
