#pragma once

// Writes ".brn" table files as the client reads them: the 36-byte plain header, then the body
// (record count, record size, column count, 56-byte column descriptors, length-prefixed
// records), scrambled as a whole when asked. A column descriptor is the column's name in 48
// zero-padded bytes, its type and its width; the client skips descriptors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablewriter/TableRecord.h"

// The types a column descriptor names, with the numbers written into the file.
enum class TableColumnType : std::uint32_t {
    U8 = 1,
    U16 = 2,
    U32 = 3,
    I8 = 4,
    I16 = 5,
    I32 = 6,
    F32 = 7,
    Text = 8,
};

struct TableColumn {
    std::string name;
    TableColumnType type;
    std::uint32_t width; // bytes of the field in every record
};

class TableWriter {
public:
    // The longest record data a u16 length can count.
    static constexpr std::size_t kMaxRecordDataSize = 0xFFFF - 2;
    // The longest column name; the descriptor's 48 bytes keep a terminator.
    static constexpr std::size_t kMaxColumnNameLength = 47;

    // TableWriter
    //   A plain table of the given version with no columns and no records.
    explicit TableWriter(std::uint32_t version = 0);

    // SetVersion
    //   The u32 at offset 0, which the client's holders compare.
    void SetVersion(std::uint32_t version) { m_version = version; }

    // SetScrambled
    //   Whether the body is written scrambled.
    void SetScrambled(bool scrambled) { m_scrambled = scrambled; }

    // SetRecordSize
    //   The header's record size (length included); unset, it is 2 + the columns' widths, or
    //   without columns the longest record's length (2 for none).
    void SetRecordSize(std::uint32_t recordSize);

    // AddColumn
    //   Appends a column descriptor and returns true; false for a name over 47 bytes.
    bool AddColumn(std::string_view name, TableColumnType type, std::uint32_t width);

    // AddRecord
    //   Appends the record and returns true; false for an invalid record or data over 65533
    //   bytes.
    bool AddRecord(const TableRecord& record);

    // AddRecordBytes
    //   Appends size bytes as one record's data; false when over 65533 bytes.
    bool AddRecordBytes(const void* data, std::size_t size);

    // GetColumns
    //   The columns added so far, in order.
    const std::vector<TableColumn>& GetColumns() const { return m_columns; }

    // GetRecordCount
    //   The number of records added so far.
    std::size_t GetRecordCount() const { return m_records.size(); }

    // Build
    //   The whole file, scrambled when set so.
    std::vector<std::uint8_t> Build() const;

    // Write
    //   Writes Build's bytes to the file at path (a Linux path) and returns true; false when
    //   the file cannot be written whole.
    bool Write(const std::string& path) const;

    // ScrambleFile
    //   Sets the scrambled flag of a plain table file and scrambles its body in place; a file
    //   shorter than the header is left as it is.
    static void ScrambleFile(std::vector<std::uint8_t>& file);

private:
    std::uint32_t RecordSize() const;

    std::uint32_t m_version;
    bool m_scrambled = false;
    bool m_recordSizeSet = false;
    std::uint32_t m_recordSize = 0;
    std::vector<TableColumn> m_columns;
    std::vector<std::vector<std::uint8_t>> m_records;
};

// WriteTableFile
//   Writes bytes as the whole file at path (a Linux path); false when that fails.
bool WriteTableFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// WriteTableRows
//   A plain table of the version with the rows as its records, written at path; false when a
//   row is refused or the file cannot be written.
bool WriteTableRows(const std::string& path, std::uint32_t version,
                    const std::vector<std::vector<std::uint8_t>>& rows);
