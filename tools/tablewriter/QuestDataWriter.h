#pragma once

// Writes quest table files ("QuestData.brn") as the client reads them: the u16 version and
// u16 record count, then each record's 616-byte head and its blocks A, B and C, for the
// tests and the fuzz seeds.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/services/KeyedDataTable.h"

// One condition slot of a record head.
struct QuestDataCondition {
    bool inUse = false;
    std::uint16_t npcId = 0;
    std::uint8_t kind = 0;
};

// One record to write. The named fields are written over otherBytes, which hold the rest of
// the head (the fields the quest windows read); the block lengths come from the blocks.
struct QuestDataRecord {
    std::uint32_t storedSize = 0; // the u32 at head offset 0 as the file holds it
    std::uint16_t questId = 0;
    std::uint16_t titleId = 0;
    bool hasStartNpc = false;
    std::uint16_t startNpcId = 0;
    std::array<QuestDataCondition, KeyedDataTable::kConditionCount> conditions{};
    std::vector<std::uint8_t> blockA;
    std::vector<std::uint8_t> blockB;
    std::vector<std::uint8_t> blockC;
    std::array<std::uint8_t, KeyedDataTable::kHeadSize> otherBytes{};
};

// BuildQuestRecordHead
//   The 616-byte head of record as the file holds it.
std::array<std::uint8_t, KeyedDataTable::kHeadSize>
BuildQuestRecordHead(const QuestDataRecord& record);

// BuildQuestDataFile
//   The whole file with version and the header count count (records.size() when the count is
//   left out) followed by the records; empty when a block is longer than 65535 bytes.
std::vector<std::uint8_t> BuildQuestDataFile(const std::vector<QuestDataRecord>& records,
                                             std::uint16_t version = KeyedDataTable::kVersion);
std::vector<std::uint8_t> BuildQuestDataFile(const std::vector<QuestDataRecord>& records,
                                             std::uint16_t version, std::uint16_t count);

// QuestRecordOffset
//   Where record index of the records starts in the file BuildQuestDataFile makes of them.
std::size_t QuestRecordOffset(const std::vector<QuestDataRecord>& records, std::size_t index);
