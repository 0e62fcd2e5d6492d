#pragma once

// The quest table: "QuestData.brn", a counted-record file of its own (not the general ".brn"
// layout), indexed by quest id and by non-player character, with the quest titles taken from
// the "QuestDialog.brn" table it is given.
//
// The file is a u16 version (4) and a u16 record count, then the records back to back: each a
// fixed 616-byte head followed by three blocks whose u16 lengths stand in the head (A at 592,
// C at 594, B at 596), written in the order A, B, C. The head's 32-bit slots at 600, 604 and
// 608 stand for the blocks' places in the original client; a 64-bit pointer does not fit
// there, so the blocks are found through the table's own record entries (KeyedRecord) and the
// slots keep what the file holds. Every block length is checked against the bytes left while
// the records are walked, in both load modes; a record that runs past the end fails the load
// with kStatusBodyFailed.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class DataTable;
class PlatformFile;

// One record of the quest table: its head and its three blocks, all inside the table's
// buffers until the table is cleared or loaded again.
struct KeyedRecord {
    const std::uint8_t* head;   // KeyedDataTable::kHeadSize bytes
    const std::uint8_t* blockA; // lengthA bytes
    const std::uint8_t* blockB; // lengthB bytes
    const std::uint8_t* blockC; // lengthC bytes
    std::uint16_t lengthA;
    std::uint16_t lengthB;
    std::uint16_t lengthC;
};

class KeyedDataTable {
public:
    // The file header.
    static constexpr std::uint16_t kVersion = 4;
    static constexpr std::uint32_t kFileHeaderSize = 4;
    static constexpr std::uint32_t kVersionOffset = 0;
    static constexpr std::uint32_t kCountOffset = 2;

    // The record head and the fields of it the table reads or writes.
    static constexpr std::uint32_t kHeadSize = 616;
    static constexpr std::uint32_t kTotalSizeOffset = 0; // u32, written in per-record mode
    static constexpr std::uint32_t kQuestIdOffset = 4;
    static constexpr std::uint32_t kTitleIdOffset = 6;
    static constexpr std::uint32_t kHasStartNpcOffset = 19;
    static constexpr std::uint32_t kStartNpcOffset = 20;
    static constexpr std::uint32_t kConditionsOffset = 74;
    static constexpr std::uint32_t kConditionCount = 5;
    static constexpr std::uint32_t kConditionSize = 6;
    static constexpr std::uint32_t kConditionInUseOffset = 0; // within a condition slot
    static constexpr std::uint32_t kConditionNpcOffset = 2;
    static constexpr std::uint32_t kConditionKindOffset = 4;
    static constexpr std::uint32_t kLengthAOffset = 592;
    static constexpr std::uint32_t kLengthCOffset = 594;
    static constexpr std::uint32_t kLengthBOffset = 596;
    static constexpr std::uint32_t kBlockSlotAOffset = 600; // stored, never used as a pointer
    static constexpr std::uint32_t kBlockSlotBOffset = 604;
    static constexpr std::uint32_t kBlockSlotCOffset = 608;

    // The character key of the records that have no starting character.
    static constexpr std::uint16_t kNoNpcKey = 65535;
    // The places FindAllByNpc reserves in its vector.
    static constexpr std::size_t kFindAllReserve = 50;

    // The load modes.
    static constexpr std::uint32_t kModePerRecord = 0;
    static constexpr std::uint32_t kModeWhole = 1;

    // The load status.
    static constexpr std::int32_t kStatusLoaded = 0;
    static constexpr std::int32_t kStatusNotOpened = 1; // also before the first load
    static constexpr std::int32_t kStatusHeaderFailed = 2;
    static constexpr std::int32_t kStatusWrongVersion = 3;
    static constexpr std::int32_t kStatusBodyFailed = 4; // a short read or a record overrun

    // KeyedDataTable
    //   An empty table whose titles come from dialogTable (not owned; may be null): mode
    //   whole-file, status kStatusNotOpened.
    explicit KeyedDataTable(const DataTable* dialogTable);

    // ~KeyedDataTable
    //   Clear.
    ~KeyedDataTable();

    KeyedDataTable(const KeyedDataTable&) = delete;
    KeyedDataTable& operator=(const KeyedDataTable&) = delete;

    // Load
    //   Reads the quest file at path, whole (mode non-zero, LoadWhole) or record by record
    //   (mode 0, LoadPerRecord); 1 when it loaded, 0 with the table empty and GetStatus saying
    //   why.
    int Load(const char* path, std::uint32_t mode);

    // Find
    //   The first record with quest id usQuestId; null when none.
    const KeyedRecord* Find(std::uint16_t usQuestId) const;

    // GetAt
    //   The record at uiIndex in file order; null when uiIndex is not below the count.
    const KeyedRecord* GetAt(std::uint32_t uiIndex) const;

    // GetTextByKey
    //   The title text of quest usQuestId (its head's title id looked up by FindTextById); the
    //   default empty text when the quest is not indexed.
    const char* GetTextByKey(std::uint16_t usQuestId) const;

    // FindTextById
    //   The text of the first "QuestDialog.brn" record whose u16 id is usTextId, searched in
    //   index order; the default empty text when there is no dialog table or no such record.
    //   A record too short for its id, or whose text has no terminator, counts as absent.
    const char* FindTextById(std::uint16_t usTextId) const;

    // FindAllByNpc
    //   False when no record is indexed under character usNpcId; else reserves kFindAllReserve
    //   places in kRecords, appends every record indexed under it (in the index's order) and
    //   returns true. kNoNpcKey gathers the records without a starting character.
    bool FindAllByNpc(std::uint16_t usNpcId, std::vector<const KeyedRecord*>& kRecords) const;

    // Clear
    //   Frees the buffers and the records and empties both indexes; mode and status stay.
    void Clear();

    // GetRecordCount
    //   The header's record count; 0 when nothing is loaded.
    std::uint32_t GetRecordCount() const;

    // GetStatus
    //   kStatusLoaded after a load that succeeded, else why the last load failed.
    std::int32_t GetStatus() const { return m_iStatus; }

    // GetMode
    //   The mode of the last load (kModeWhole before any).
    std::uint32_t GetMode() const { return m_uiMode; }

    // GetDialogTable
    //   The table the titles come from; may be null.
    const DataTable* GetDialogTable() const { return m_pkDialogTable; }

private:
    // LoadWhole
    //   Reads the file after its header in one buffer and points the records into it; 1, or
    //   0 with the table empty.
    int LoadWhole(const char* path);

    // LoadPerRecord
    //   Reads each record's head and blocks into allocations of their own; 1, or 0 with the
    //   table empty.
    int LoadPerRecord(const char* path);

    // OpenAndReadHeader
    //   Clears the table, opens path and reads its header and length; kStatusLoaded, or the
    //   status of the failure.
    std::int32_t OpenAndReadHeader(const char* path, std::unique_ptr<PlatformFile>& kFile,
                                   std::uint64_t& uiFileLength);

    // Fail
    //   Clears the table, keeps iStatus and returns 0.
    int Fail(std::int32_t iStatus);

    // BuildIndexes
    //   Fills both indexes from the records in file order.
    void BuildIndexes();

    const DataTable* m_pkDialogTable;
    const char* m_pcDefaultText;
    std::uint32_t m_uiMode;
    std::unique_ptr<std::uint8_t[]> m_pucBody;   // whole-file mode: the file after its header
    std::unique_ptr<std::uint8_t[]> m_pucHeader; // the 4 header bytes while loaded
    std::unique_ptr<KeyedRecord[]> m_pkRecords;  // count entries
    // Per-record mode: each record's head and three blocks, four allocations per record.
    std::unique_ptr<std::unique_ptr<std::uint8_t[]>[]> m_ppucOwned;
    std::uint32_t m_uiCount; // records in m_pkRecords; 0 when nothing is loaded
    std::int32_t m_iStatus;
    std::unordered_map<std::uint16_t, const KeyedRecord*> m_kIdIndex;
    std::unordered_multimap<std::uint16_t, const KeyedRecord*> m_kNpcIndex;
};
