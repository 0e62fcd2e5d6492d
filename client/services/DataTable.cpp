#include "client/services/DataTable.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "client/services/Md5Context.h"
#include "client/services/TableLoadReport.h"
#include "client/services/TableScramble.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

DataTable::DataTable()
    : m_fileSize(0), m_bufferCapacity(0), m_recordPointerCapacity(0), m_digest{},
      m_firstRecord(nullptr), m_recordCount(0) {}

DataTable::~DataTable() {
    Release();
}

void DataTable::Init() {
    // The owners free what a loaded table held instead of dropping it.
    Release();
    m_fileSize = 0;
    m_digest.fill('\0');
}

void DataTable::ReleaseBuffer() {
    if (m_fileBuffer != nullptr && m_bufferCapacity > m_spareCapacity) {
        m_spareBuffer = std::move(m_fileBuffer);
        m_spareCapacity = m_bufferCapacity;
    }
    m_fileBuffer.reset();
    m_bufferCapacity = 0;
    m_firstRecord = nullptr;
    m_recordCount = 0;
}

void DataTable::Release() {
    ReleaseBuffer();
    m_spareBuffer.reset();
    m_spareCapacity = 0;
    m_recordPointers.reset();
    m_recordPointerCapacity = 0;
}

int DataTable::Fail() {
    ReleaseBuffer();
    m_digest.fill('\0');
    return 0;
}

int DataTable::Load(const char* path) {
    bool opened = false;
    if (!ReadFile(path, opened)) {
        return opened ? Fail() : 0;
    }
    if (m_fileSize < kColumnsOffset) {
        ReportTableLoadFailure(path, "size %u, shorter than the %u-byte header", m_fileSize,
                               kColumnsOffset);
        return Fail();
    }
    std::uint32_t scrambled = 0;
    LittleEndian::Load(m_fileBuffer.get(), m_fileSize, kScrambledFlagOffset, scrambled);
    if (scrambled != 0) {
        Unscramble(m_fileBuffer.get() + kBodyOffset,
                   static_cast<std::int32_t>(m_fileSize - kBodyOffset));
    }
    if (!WalkRecords(path)) {
        return Fail();
    }
    Md5Context md5;
    md5.Update(m_fileBuffer.get(), m_fileSize);
    m_digest.fill('\0');
    md5.FinalHex(m_digest.data());
    TableDigestRegistry::Instance().Record(path, m_digest);
    return 1;
}

bool DataTable::ReadFile(const char* path, bool& opened) {
    opened = false;
    if (path == nullptr) {
        ReportTableLoadFailure(path, "no file named");
        return false;
    }
    const std::unique_ptr<PlatformFile> file = PlatformFile::Open(path, "rb");
    if (file == nullptr) {
        ReportTableLoadFailure(path, "the file cannot be opened");
        return false;
    }
    opened = true;
    if (!file->Seek(0, SEEK_END)) {
        ReportTableLoadFailure(path, "the file's length cannot be taken");
        return false;
    }
    // Bodies are unscrambled with a signed 32-bit length; no table comes near that, so a
    // larger file is taken as one that cannot be read, like an empty one.
    const std::int64_t size = file->Tell();
    m_fileSize = size > 0 && size <= INT32_MAX ? static_cast<std::uint32_t>(size) : 0;
    if (m_fileSize == 0) {
        const char* cause = size == 0  ? "the file is empty"
                            : size > 0 ? "the file is larger than 2 GiB"
                                       : "the file's length cannot be taken";
        ReportTableLoadFailure(path, "%s", cause);
        return false;
    }
    if (!file->Seek(0, SEEK_SET)) {
        ReportTableLoadFailure(path, "the file cannot be read from its start");
        return false;
    }
    if (m_bufferCapacity < m_fileSize) {
        ReleaseBuffer();
        if (m_spareCapacity >= m_fileSize) {
            m_fileBuffer = std::move(m_spareBuffer);
            m_bufferCapacity = m_spareCapacity;
            m_spareCapacity = 0;
        } else {
            m_spareBuffer.reset();
            m_spareCapacity = 0;
            m_fileBuffer.reset(new (std::nothrow) std::uint8_t[m_fileSize]);
            if (m_fileBuffer == nullptr) {
                ReportTableLoadFailure(path, "no memory for a buffer of %u bytes", m_fileSize);
                return false;
            }
            m_bufferCapacity = m_fileSize;
        }
    }
    const std::size_t read = file->Read(m_fileBuffer.get(), m_fileSize);
    if (read != m_fileSize) {
        ReportTableLoadFailure(path, "only %zu of its %u bytes could be read", read, m_fileSize);
        return false;
    }
    return true;
}

bool DataTable::WalkRecords(const char* path) {
    BoundedReader reader(m_fileBuffer.get(), m_fileSize);
    std::uint32_t recordCount = 0;
    std::uint32_t columnCount = 0;
    reader.Seek(kRecordCountOffset);
    reader.U32(recordCount);
    reader.Seek(kColumnCountOffset);
    reader.U32(columnCount);

    const std::uint64_t firstRecord =
        kColumnsOffset + static_cast<std::uint64_t>(columnCount) * kColumnSize;
    if (firstRecord > m_fileSize) {
        ReportTableLoadFailure(path, "column count %u runs past the end of the file (%u bytes)",
                               columnCount, m_fileSize);
        return false;
    }
    // Every record takes at least its length, so a count the rest cannot hold is refused
    // before anything is allocated for it.
    if (recordCount > (m_fileSize - firstRecord) / kRecordLengthSize) {
        ReportTableLoadFailure(path, "record count %u is more than the file can hold (%u bytes)",
                               recordCount, m_fileSize);
        return false;
    }
    if (m_recordPointerCapacity < recordCount) {
        m_recordPointers.reset();
        m_recordPointerCapacity = 0;
        m_recordPointers.reset(new (std::nothrow) const std::uint8_t*[recordCount]);
        if (m_recordPointers == nullptr) {
            ReportTableLoadFailure(path, "no memory for %u record pointers", recordCount);
            return false;
        }
        m_recordPointerCapacity = recordCount;
    }
    // Each record's length is read in place; the bounds are kept as byte counts left so that
    // the loop does no more than the checks the format needs.
    const std::uint8_t* const buffer = m_fileBuffer.get();
    const std::uint8_t** const pointers = m_recordPointers.get();
    std::size_t at = static_cast<std::size_t>(firstRecord);
    for (std::uint32_t i = 0; i < recordCount;) {
        if (m_fileSize - at < kRecordLengthSize) {
            ReportTableLoadFailure(path, "the file ends before record %u of %u", i, recordCount);
            return false;
        }
        const std::uint16_t length = LittleEndian::LoadU16(buffer + at);
        if (length < kRecordLengthSize) {
            ReportTableLoadFailure(path, "record %u has length %u, less than its own 2 bytes", i,
                                   length);
            return false;
        }
        at += kRecordLengthSize;
        pointers[i] = buffer + at;
        if (m_fileSize - at < static_cast<std::size_t>(length - kRecordLengthSize)) {
            ReportTableLoadFailure(path, "record %u (length %u) runs past the end of the file", i,
                                   length);
            return false;
        }
        at += length - kRecordLengthSize;
        i++;
        // The records after it with the same length, which the file holds whole, take the same
        // checks in one: each one's position follows from the length already known, so that a
        // run of equal lengths (fixed-size records, the usual case) does not wait on each
        // length read for the next position. The first record that differs, or does not fit,
        // goes through the checks above.
        const std::size_t same = length;
        while (i < recordCount && m_fileSize - at >= same &&
               LittleEndian::LoadU16(buffer + at) == same) {
            pointers[i] = buffer + at + kRecordLengthSize;
            at += same;
            i++;
        }
    }
    m_firstRecord = m_fileBuffer.get() + firstRecord;
    m_recordCount = recordCount;
    return true;
}

int DataTable::LoadChecked(const char* path, std::uint32_t expectedVersion,
                           std::uint32_t expectedDataSize) {
    if (Load(path) == 0) {
        return 0;
    }
    const std::uint32_t version = GetVersion();
    if (version != expectedVersion) {
        ReportTableLoadFailure(path, "version %u, expected %u", version, expectedVersion);
        return 0;
    }
    std::uint32_t recordSize = 0;
    LittleEndian::Load(m_fileBuffer.get(), m_fileSize, kRecordSizeOffset, recordSize);
    if (recordSize - kRecordLengthSize != expectedDataSize) {
        ReportTableLoadFailure(path, "record size %u, expected %u", recordSize,
                               expectedDataSize + kRecordLengthSize);
        return 0;
    }
    return 1;
}

std::uint32_t DataTable::GetRecordDataSize(std::uint32_t index) const {
    return GetRecordDataSizeOf(GetRecord(index));
}

BoundedReader DataTable::GetRecordReader(std::uint32_t index) const {
    return GetRecordReaderOf(GetRecord(index));
}

BoundedReader DataTable::GetRecordReaderOf(const std::uint8_t* record) {
    return BoundedReader(record, GetRecordDataSizeOf(record));
}

std::uint32_t DataTable::GetRecordCount() const {
    return m_fileBuffer != nullptr ? m_recordCount : 0;
}

std::uint32_t DataTable::GetVersion() const {
    std::uint32_t version = 0;
    LittleEndian::Load(m_fileBuffer.get(), m_fileSize, kVersionOffset, version);
    return version;
}

// The block unscrambling below needs the key's step to repeat within 256 positions.
static_assert(kTableScrambleLowBitMask < 256);

void DataTable::Unscramble(std::uint8_t* bytes, std::int32_t length) {
    if (bytes == nullptr || length <= 0) {
        return;
    }
    // The key moves on by a value of the position alone, which repeats every 256 positions, so
    // 256 positions further down the key differs only by the XOR of one whole period. The keys of
    // the top 256 positions are made one by one; every lower block reuses them, XORed with that
    // period every other block, in a loop the compiler can widen.
    constexpr std::uint32_t kBlock = 256;
    const auto size = static_cast<std::uint32_t>(length);
    std::uint8_t key = TableScrambleFirstKey(size);
    std::uint8_t pattern[kBlock];
    const std::uint32_t top = size < kBlock ? size : kBlock;
    for (std::uint32_t i = 0; i < top; i++) {
        const std::uint32_t position = size - 1 - i;
        pattern[kBlock - 1 - i] = key; // the block's keys, lowest position first
        bytes[position] ^= key;
        key = TableScrambleNextKey(position, key);
    }
    if (size <= kBlock) {
        return;
    }
    std::uint8_t period = 0;
    for (std::uint32_t position = 0; position < kBlock; position++) {
        period ^= TableScrambleNextKey(position, 0);
    }
    // The blocks below the top one take the keys XORed with the period and without it in turn:
    // both are made once, so each block is a single pass of wide XORs.
    std::uint8_t patterns[2][kBlock];
    for (std::uint32_t i = 0; i < kBlock; i++) {
        patterns[0][i] = static_cast<std::uint8_t>(pattern[i] ^ period);
        patterns[1][i] = pattern[i];
    }
    std::uint32_t end = size - kBlock; // one past the highest position of the next block
    for (std::uint32_t turn = 0; end > 0; turn ^= 1) {
        const std::uint8_t* keys = patterns[turn];
        if (end >= kBlock) {
            // A whole block: a fixed count the compiler turns into wide XORs.
            std::uint8_t* block = bytes + end - kBlock;
            for (std::uint32_t i = 0; i < kBlock; i++) {
                block[i] ^= keys[i];
            }
            end -= kBlock;
        } else {
            // The lowest positions, fewer than a block: the keys' top end.
            const std::uint32_t skipped = kBlock - end;
            for (std::uint32_t i = 0; i < end; i++) {
                bytes[i] ^= keys[skipped + i];
            }
            end = 0;
        }
    }
}
