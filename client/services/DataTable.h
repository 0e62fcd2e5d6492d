#pragma once

// One ".brn" table file held whole in memory. The file is a 36-byte plain header, then a body
// that is scrambled as a whole when the header says so: the record count, the header's record
// size and the column count, 56-byte column descriptors, and the records, each a u16 length
// (counting its own two bytes) and its data. Records are read in place through pointers into
// the file buffer, which stay valid until the table is released or loaded again; their fields
// are read through a BoundedReader over the record's data. A load that fails writes its file
// and cause to the debug output (TableLoadReport.h).

#include <cstdint>
#include <memory>

#include "client/services/BoundedReader.h"
#include "client/services/TableDigestRegistry.h"
#include "platform/system/LittleEndian.h"

class DataTable {
public:
    // Where the fields of a table file lie; the table writer builds files from these too.
    static constexpr std::uint32_t kVersionOffset = 0;
    static constexpr std::uint32_t kScrambledFlagOffset = 28;
    static constexpr std::uint32_t kBodyOffset = 36;
    static constexpr std::uint32_t kRecordCountOffset = 40;
    static constexpr std::uint32_t kRecordSizeOffset = 44;
    static constexpr std::uint32_t kColumnCountOffset = 48;
    static constexpr std::uint32_t kColumnsOffset = 52;
    static constexpr std::uint32_t kColumnSize = 56;
    static constexpr std::uint32_t kRecordLengthSize = 2;

    // DataTable
    //   An empty table.
    DataTable();

    // ~DataTable
    //   Frees the file buffer and the record pointers.
    ~DataTable();

    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    // Init
    //   Makes the table empty with no buffers and a zero digest.
    void Init();

    // Load
    //   Reads the whole file at path and returns 1; 0 and the table untouched when it cannot be
    //   opened, 0 and the table empty when it cannot be read or breaks the format. Every 0
    //   reports the path and its cause.
    int Load(const char* path);

    // LoadChecked
    //   1 when Load succeeds, the version is expectedVersion and the header's record size less
    //   two is expectedDataSize; 0 otherwise, the table staying loaded on a mismatch, which is
    //   reported like a failed load.
    int LoadChecked(const char* path, std::uint32_t expectedVersion,
                    std::uint32_t expectedDataSize);

    // GetRecord
    //   The data of record index (just past its length); null when empty or index >= count.
    const std::uint8_t* GetRecord(std::uint32_t index) const {
        return m_fileBuffer != nullptr && index < m_recordCount ? m_recordPointers[index] : nullptr;
    }

    // GetRecordDataSize
    //   The number of data bytes of record index (its length less two); 0 where GetRecord is null.
    std::uint32_t GetRecordDataSize(std::uint32_t index) const;

    // GetRecordReader
    //   A reader over the data of record index; an empty reader where GetRecord is null.
    BoundedReader GetRecordReader(std::uint32_t index) const;

    // GetRecordDataSizeOf
    //   The number of data bytes of a record handed out by a table (GetRecord, or an index
    //   built from it), read from the length in front of it; 0 for null.
    static std::uint32_t GetRecordDataSizeOf(const std::uint8_t* record) {
        if (record == nullptr) {
            return 0;
        }
        // The walk at load time made sure every length covers at least itself.
        const std::uint16_t length = LittleEndian::LoadU16(record - kRecordLengthSize);
        return length >= kRecordLengthSize ? length - kRecordLengthSize : 0u;
    }

    // GetRecordReaderOf
    //   A reader over the data of a record handed out by a table; an empty reader for null.
    static BoundedReader GetRecordReaderOf(const std::uint8_t* record);

    // GetRecordCount
    //   The header's record count; 0 when empty.
    std::uint32_t GetRecordCount() const;

    // ReleaseBuffer
    //   Frees the file buffer and empties the table; the record pointers stay for reuse.
    void ReleaseBuffer();

    // Release
    //   ReleaseBuffer, then frees the record pointers too.
    void Release();

    // Unscramble
    //   Undoes the body scrambling of length bytes in place; scrambles a plain body the same
    //   way. Nothing happens for a null bytes or a length of 0 or below.
    static void Unscramble(std::uint8_t* bytes, std::int32_t length);

    // HasFileBuffer
    //   True while a file is loaded.
    bool HasFileBuffer() const { return m_fileBuffer != nullptr; }

    // GetFileBuffer
    //   The loaded file, body unscrambled; null when empty.
    const std::uint8_t* GetFileBuffer() const { return m_fileBuffer.get(); }

    // GetFileSize
    //   The size of the file last loaded; 0 before any.
    std::uint32_t GetFileSize() const { return m_fileSize; }

    // GetVersion
    //   The file's version (the u32 at offset 0); 0 when empty.
    std::uint32_t GetVersion() const;

    // GetDigest
    //   The MD5 text of the file last loaded, 32 characters without terminator; zeros when the
    //   table holds nothing.
    const TableDigestText& GetDigest() const { return m_digest; }

    // GetBufferCapacity
    //   The size of the file buffer; 0 when there is none.
    std::uint32_t GetBufferCapacity() const { return m_bufferCapacity; }

    // GetRecordPointerCapacity
    //   The number of record pointers allocated; 0 when there are none.
    std::uint32_t GetRecordPointerCapacity() const { return m_recordPointerCapacity; }

private:
    int Fail();
    bool ReadFile(const char* path, bool& opened);
    bool WalkRecords(const char* path);

    std::uint32_t m_fileSize;
    std::uint32_t m_bufferCapacity;
    std::uint32_t m_recordPointerCapacity;
    TableDigestText m_digest;
    std::unique_ptr<std::uint8_t[]> m_fileBuffer;
    // The block ReleaseBuffer let go of, kept for the next load (a holder releases its buffer
    // before every load); Release frees it.
    std::unique_ptr<std::uint8_t[]> m_spareBuffer;
    std::uint32_t m_spareCapacity = 0;
    const std::uint8_t* m_firstRecord;
    std::unique_ptr<const std::uint8_t*[]> m_recordPointers;
    std::uint32_t m_recordCount; // checked against the file; 0 when empty
};
