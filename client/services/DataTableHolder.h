#pragma once

// The holder of one data table. Every table of the client lives in exactly one holder object for
// the whole run, made by the table's loader and reached through its class's instance pointer
// (TableHolder, DataTableHolders.h). The holder embeds the table, whose records stay where the
// file was read; an indexed holder adds an array by record id, so that a row is one bounds test
// and one array access away.

#include <cstdint>
#include <memory>

#include "client/services/DataTable.h"
#include "client/services/TableLoadReport.h"

class DataTableHolder {
public:
    // OnRelease
    //   Runs once just before the holder is deleted at exit; does nothing here.
    virtual void OnRelease();

    // OnLoaded
    //   The post-load step, run once the file is read and its version accepted; true here.
    virtual bool OnLoaded();

    // ~DataTableHolder
    //   Releases the table's buffer and record pointers.
    virtual ~DataTableHolder();

    DataTableHolder(const DataTableHolder&) = delete;
    DataTableHolder& operator=(const DataTableHolder&) = delete;

    // GetTable
    //   The holder's table; empty until a load succeeded in reading a file.
    const DataTable& GetTable() const { return m_table; }

protected:
    // DataTableHolder
    //   An empty table.
    DataTableHolder();

    // LoadFile
    //   Drops the table's buffer, reads the file at path, and returns the post-load step's
    //   result when the file's version is version; false when the read fails (the table
    //   empty) or the version differs (the file stays loaded). Every false reports the path
    //   and its cause (the post-load step's, when it refused).
    bool LoadFile(const char* path, std::uint32_t version);

    // MutableTable
    //   The table, for the loaders.
    DataTable& MutableTable() { return m_table; }

    // SetLoadFailure
    //   Keeps why the post-load step refuses the table, formatted like printf, for the report
    //   of LoadFile; a text too long for kTableLoadCauseSize is cut.
    void SetLoadFailure(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    DataTable m_table;
    char m_loadFailure[kTableLoadCauseSize]; // set by a refusing post-load step
};

class IndexedDataTableHolder : public DataTableHolder {
public:
    // OnLoaded
    //   BuildIdIndex.
    bool OnLoaded() override;

    // ~IndexedDataTableHolder
    //   Frees the id array, then the table.
    ~IndexedDataTableHolder() override;

    // The id that names no record, also given for a record too short to hold an id.
    static constexpr std::uint16_t kNoRecordId = 0xFFFF;

    // GetRecordId
    //   The id at the start of a record's data, a record the table handed out; kNoRecordId
    //   when the record is shorter than GetRecordIdSize bytes.
    virtual std::uint16_t GetRecordId(const std::uint8_t* data) const = 0;

    // IsValidId
    //   False for 65535, which names no record; true for every other id.
    virtual bool IsValidId(std::uint16_t id) const;

    // BuildIdIndex
    //   Replaces the id array with one of largest id + 1 entries, each the last record with that
    //   id or null; false, the old array kept, for a table without records or with a record too
    //   short to hold its id, or when the array cannot be allocated.
    bool BuildIdIndex();

    // FreeIdIndex
    //   Drops the id array; every FindById is null until the next BuildIdIndex.
    void FreeIdIndex();

    // FindById
    //   The data of the record with that id; null for an id IsValidId refuses, above the
    //   largest id or without a record, and before an index is built.
    const std::uint8_t* FindById(std::uint16_t id) const;

    // GetLargestId
    //   The largest id of the table; 0 before the first index is built.
    std::uint16_t GetLargestId() const { return m_largestId; }

    // GetIdArraySize
    //   The number of entries of the id array, largest id + 1; 0 while there is none.
    std::uint32_t GetIdArraySize() const { return m_idArray != nullptr ? m_largestId + 1u : 0u; }

    // GetRecordIdSize
    //   The bytes of a record's data that its id takes: 2 for a u16 id, 1 for a u8 id.
    std::uint32_t GetRecordIdSize() const { return m_idSize; }

protected:
    // IndexedDataTableHolder
    //   An empty table without an id array, for ids of idSize bytes.
    explicit IndexedDataTableHolder(std::uint32_t idSize);

private:
    std::unique_ptr<const std::uint8_t*[]> m_idArray; // largest id + 1 entries, or null
    std::uint32_t m_idCapacity = 0;                   // the entries m_idArray can hold
    // The array FreeIdIndex let go of, kept for the next index (a table is indexed again at
    // every load); the destructor frees it.
    std::unique_ptr<const std::uint8_t*[]> m_spareIdArray;
    std::uint32_t m_spareIdCapacity = 0;
    std::uint16_t m_largestId;
    std::uint32_t m_idSize;
};

// The holders whose records start with a u16 id, read low byte first.
class U16IdTableHolder : public IndexedDataTableHolder {
public:
    // GetRecordId
    //   The u16 at the start of the record's data; kNoRecordId for a shorter record.
    std::uint16_t GetRecordId(const std::uint8_t* data) const override;

protected:
    // U16IdTableHolder
    //   An empty table indexed by two-byte ids.
    U16IdTableHolder() : IndexedDataTableHolder(2) {}
};

// The holders whose records start with a u8 id; their id arrays have at most 256 entries.
class U8IdTableHolder : public IndexedDataTableHolder {
public:
    // GetRecordId
    //   The first byte of the record's data; kNoRecordId for a record without data.
    std::uint16_t GetRecordId(const std::uint8_t* data) const override;

protected:
    // U8IdTableHolder
    //   An empty table indexed by one-byte ids.
    U8IdTableHolder() : IndexedDataTableHolder(1) {}
};
