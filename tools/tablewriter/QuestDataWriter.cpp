/*
 * Lays out the bytes of a quest data file in memory: a file header, then for each record a
 * fixed-size head followed by its three variable blocks. BuildQuestDataFile drives the work and
 * calls BuildQuestRecordHead once per record, while QuestRecordOffset adds up the same sizes
 * without building anything. No state is shared, so the order of the records in the vector alone
 * decides where each one lands.
 */
#include "tools/tablewriter/QuestDataWriter.h"

#include "platform/system/LittleEndian.h"

namespace {

// The size of record in the file.
std::size_t RecordSize(const QuestDataRecord& record) {
    return KeyedDataTable::kHeadSize + record.blockA.size() + record.blockB.size() +
           record.blockC.size();
}

void Append(std::vector<std::uint8_t>& bytes, const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
}

} // namespace

std::array<std::uint8_t, KeyedDataTable::kHeadSize>
BuildQuestRecordHead(const QuestDataRecord& record) {
    // Starting from otherBytes keeps the head bytes that have no named field. The stores below
    // must come after this copy, and they replace whatever otherBytes held at their offsets.
    std::array<std::uint8_t, KeyedDataTable::kHeadSize> head = record.otherBytes;
    std::uint8_t* at = head.data();
    // storedSize goes in as given and is not worked out from the blocks, so it can differ from the
    // real size.
    LittleEndian::StoreU32(at + KeyedDataTable::kTotalSizeOffset, record.storedSize);
    LittleEndian::StoreU16(at + KeyedDataTable::kQuestIdOffset, record.questId);
    LittleEndian::StoreU16(at + KeyedDataTable::kTitleIdOffset, record.titleId);
    head[KeyedDataTable::kHasStartNpcOffset] = record.hasStartNpc ? 1 : 0;
    LittleEndian::StoreU16(at + KeyedDataTable::kStartNpcOffset, record.startNpcId);
    for (std::size_t slot = 0; slot < record.conditions.size(); slot++) {
        const QuestDataCondition& condition = record.conditions[slot];
        std::uint8_t* slotAt =
            at + KeyedDataTable::kConditionsOffset + slot * KeyedDataTable::kConditionSize;
        slotAt[KeyedDataTable::kConditionInUseOffset] = condition.inUse ? 1 : 0;
        LittleEndian::StoreU16(slotAt + KeyedDataTable::kConditionNpcOffset, condition.npcId);
        slotAt[KeyedDataTable::kConditionKindOffset] = condition.kind;
    }
    // The cast keeps 16 bits, so a direct caller must hold each block to 65535 bytes;
    // BuildQuestDataFile checks this before it calls.
    LittleEndian::StoreU16(at + KeyedDataTable::kLengthAOffset,
                           static_cast<std::uint16_t>(record.blockA.size()));
    LittleEndian::StoreU16(at + KeyedDataTable::kLengthBOffset,
                           static_cast<std::uint16_t>(record.blockB.size()));
    LittleEndian::StoreU16(at + KeyedDataTable::kLengthCOffset,
                           static_cast<std::uint16_t>(record.blockC.size()));
    return head;
}

std::vector<std::uint8_t> BuildQuestDataFile(const std::vector<QuestDataRecord>& records,
                                             std::uint16_t version) {
    return BuildQuestDataFile(records, version, static_cast<std::uint16_t>(records.size()));
}

std::vector<std::uint8_t> BuildQuestDataFile(const std::vector<QuestDataRecord>& records,
                                             std::uint16_t version, std::uint16_t count) {
    std::vector<std::uint8_t> bytes(KeyedDataTable::kFileHeaderSize);
    LittleEndian::StoreU16(bytes.data() + KeyedDataTable::kVersionOffset, version);
    // count is not compared with records.size(), so the header can announce more or fewer records
    // than follow.
    LittleEndian::StoreU16(bytes.data() + KeyedDataTable::kCountOffset, count);
    for (const QuestDataRecord& record : records) {
        for (const std::vector<std::uint8_t>* block :
             {&record.blockA, &record.blockB, &record.blockC}) {
            // One block that is too long discards the whole result, earlier records included.
            if (block->size() > 0xFFFF) {
                return {};
            }
        }
        const auto head = BuildQuestRecordHead(record);
        Append(bytes, head.data(), head.size());
        Append(bytes, record.blockA.data(), record.blockA.size());
        Append(bytes, record.blockB.data(), record.blockB.size());
        Append(bytes, record.blockC.data(), record.blockC.size());
    }
    return bytes;
}

std::size_t QuestRecordOffset(const std::vector<QuestDataRecord>& records, std::size_t index) {
    std::size_t offset = KeyedDataTable::kFileHeaderSize;
    // An index past the end stops after the last record and so gives the file's size. With blocks
    // of 3, 0 and 5 bytes in record 0, record 1 starts 616 + 8 = 624 bytes after the file header.
    for (std::size_t i = 0; i < index && i < records.size(); i++) {
        offset += RecordSize(records[i]);
    }
    return offset;
}
