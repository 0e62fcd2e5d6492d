/*
 * Turns the house table into MiniHouse rows, item view fields and model files. The parts meet
 * through names: a MiniHouse row gives an item's index name, the item's view row gives the model,
 * and the model file is written under that same model name. The Append functions add to a record
 * that must already hold the item's id and name, 34 bytes, since each field's offset follows from
 * what was written before it.
 */
#include "tools/sampledata/SampleMiniHouse.h"

#include <iterator>

#include "tools/charmodels/CharModelWriter.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/sampledata/SampleLookGear.h"

namespace {

constexpr std::size_t kNameWidth = 32;
constexpr std::size_t kSoundWidth = 40;
constexpr std::uint32_t kHouseCount = static_cast<std::uint32_t>(std::size(kSampleHouses));

// Searches by item id, not house id: 7001 finds the tent, 1 finds nothing and gives null.
const SampleHouse* FindHouseItem(std::uint16_t id) {
    for (const SampleHouse& house : kSampleHouses) {
        if (house.itemId == id) {
            return &house;
        }
    }
    return nullptr;
}

} // namespace

TableWriter BuildSampleMiniHouse(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("ItemName", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Sound", TableColumnType::Text, kSoundWidth);
    for (const SampleHouse& house : kSampleHouses) {
        TableRecord record;
        record.U16(house.houseId).Text(house.indexName, kNameWidth);
        record.Text(kSampleHouseSound, kSoundWidth);
        writer.AddRecord(record);
    }
    // Starts after the designed houses, so i = 2 gives id 3, and a rows of 0 or 1 still leaves
    // both houses in the table.
    for (std::uint32_t i = kHouseCount; i < rows; i++) {
        const auto id = static_cast<std::uint16_t>(i + 1);
        TableRecord record;
        record.U16(id).Text("MiniHouse " + std::to_string(id), kNameWidth);
        record.Text(kSampleHouseSound, kSoundWidth);
        writer.AddRecord(record);
    }
    return writer;
}

void AppendSampleItemIcons(TableRecord& record, std::uint16_t id) {
    // From byte 34: the icon's cell and sheet, no second or third overlay, the grade frame's
    // border (a pale gold) and fill (none) colours.
    record.U32(SampleItemIconCell(id)).Text(kSampleIconSheet, kNameWidth);
    record.U32(0xFFFFFFFFu).Text("-", kNameWidth).U32(0xFFFFFFFFu).Text("-", kNameWidth);
    record.U32(200).U32(180).U32(100).U32(0).U32(0).U32(0);
}

void AppendSampleItemView(TableRecord& record, std::uint16_t id) {
    AppendSampleItemIcons(record, id);
    const SampleHouse* house = FindHouseItem(id);
    // Gear is tested before the house result is used, and its own function writes everything from
    // byte 166 on, so the return keeps the plain fields from being appended twice.
    if (FindSampleGearItem(id) != nullptr) {
        AppendSampleGearItemView(record, id);
        return;
    }
    // From byte 166: the model kind, then the model and texture names (none but a house's),
    // and the ground scale at 242.
    if (house == nullptr) {
        record.U32(0).Text("-", kNameWidth).Text("-", kNameWidth);
    } else {
        record.U32(1).Text(house->model, kNameWidth).Text("-", kNameWidth);
    }
    record.Zeros(8).Float(kSampleGroundItemScale);
}

bool WriteSampleMiniHouses(const std::string& folder, std::string& error) {
    for (const SampleHouse& house : kSampleHouses) {
        if (!WriteHouseModel(folder, house.model, error)) {
            return false;
        }
    }
    return true;
}
