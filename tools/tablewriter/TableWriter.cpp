/*
 * Collects columns and records, and turns them into file bytes only in Build, so the version,
 * record size and scrambling can be set at any time before that. Build lays down the header, four
 * u32 words, the column descriptors and the records, and scrambles last. Records are stored
 * through AddRecordBytes, also when they come from AddRecord or WriteTableRows, and WriteTableFile
 * puts the finished bytes on disk.
 */
#include "tools/tablewriter/TableWriter.h"

#include <cstdio>
#include <cstring>

#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"

namespace {

// One more than kMaxColumnNameLength, so at least one zero follows each name.
constexpr std::size_t kColumnNameSize = 48;

// Writes value at offset of bytes, which must hold it.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    LittleEndian::Store(bytes.data(), bytes.size(), offset, value);
}

// Appends value to bytes, little-endian.
template <typename T>
void Append(std::vector<std::uint8_t>& bytes, T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    LittleEndian::Store(bytes.data() + at, value);
}

void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    Append(bytes, value);
}

} // namespace

TableWriter::TableWriter(std::uint32_t version) : m_version(version) {}

void TableWriter::SetRecordSize(std::uint32_t recordSize) {
    m_recordSize = recordSize;
    m_recordSizeSet = true;
}

bool TableWriter::AddColumn(std::string_view name, TableColumnType type, std::uint32_t width) {
    if (name.size() > kMaxColumnNameLength) {
        return false;
    }
    m_columns.push_back({std::string(name), type, width});
    return true;
}

bool TableWriter::AddRecord(const TableRecord& record) {
    if (!record.IsValid()) {
        return false;
    }
    return AddRecordBytes(record.Data().data(), record.Data().size());
}

bool TableWriter::AddRecordBytes(const void* data, std::size_t size) {
    // 65533 bytes of data and the 2 length bytes make 65535, the largest u16. A null data with
    // size 0 is accepted and stores an empty record.
    if (size > kMaxRecordDataSize || (data == nullptr && size > 0)) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_records.emplace_back(bytes, bytes + size);
    return true;
}

std::uint32_t TableWriter::RecordSize() const {
    // The flag is separate from the value so that a record size set to 0 is still used.
    if (m_recordSizeSet) {
        return m_recordSize;
    }
    std::uint32_t size = DataTable::kRecordLengthSize;
    if (!m_columns.empty()) {
        // Columns of u16, text:16, f32 and i8 give 2 + 2 + 16 + 4 + 1 = 25, whatever the stored
        // records measure.
        for (const TableColumn& column : m_columns) {
            size += column.width;
        }
        return size;
    }
    for (const std::vector<std::uint8_t>& record : m_records) {
        const auto length =
            static_cast<std::uint32_t>(record.size() + DataTable::kRecordLengthSize);
        size = length > size ? length : size;
    }
    return size;
}

std::vector<std::uint8_t> TableWriter::Build() const {
    std::vector<std::uint8_t> file(DataTable::kBodyOffset, 0);
    PutU32(file, DataTable::kVersionOffset, m_version);
    AppendU32(file, 0); // the body's first word, which the client does not read
    AppendU32(file, static_cast<std::uint32_t>(m_records.size()));
    AppendU32(file, RecordSize());
    AppendU32(file, static_cast<std::uint32_t>(m_columns.size()));
    for (const TableColumn& column : m_columns) {
        const std::size_t start = file.size();
        // The resize fills the field with zeros, and AddColumn has limited the name, so the copy
        // stays inside it and is padded.
        file.resize(start + kColumnNameSize, 0);
        std::memcpy(file.data() + start, column.name.data(), column.name.size());
        AppendU32(file, static_cast<std::uint32_t>(column.type));
        AppendU32(file, column.width);
    }
    for (const std::vector<std::uint8_t>& record : m_records) {
        // AddRecordBytes keeps every record within a u16 length.
        Append(file, static_cast<std::uint16_t>(record.size() + DataTable::kRecordLengthSize));
        file.insert(file.end(), record.begin(), record.end());
    }
    // This has to come last, since the transform runs over the finished body.
    if (m_scrambled) {
        ScrambleFile(file);
    }
    return file;
}

void TableWriter::ScrambleFile(std::vector<std::uint8_t>& file) {
    if (file.size() < DataTable::kBodyOffset) {
        return;
    }
    // The flag is set outside the transformed bytes. A second call would turn the body plain again
    // while the flag stays 1, so the input must be a plain file.
    PutU32(file, DataTable::kScrambledFlagOffset, 1);
    // The transform is its own inverse: the reader's routine scrambles as well.
    DataTable::Unscramble(file.data() + DataTable::kBodyOffset,
                          static_cast<std::int32_t>(file.size() - DataTable::kBodyOffset));
}

bool TableWriter::Write(const std::string& path) const {
    return WriteTableFile(path, Build());
}

bool WriteTableFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs after a short write too. Its result counts because
    // buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

bool WriteTableRows(const std::string& path, std::uint32_t version,
                    const std::vector<std::vector<std::uint8_t>>& rows) {
    TableWriter writer(version);
    for (const std::vector<std::uint8_t>& row : rows) {
        // A refused row returns before Write, so nothing at path is touched.
        if (!writer.AddRecordBytes(row.data(), row.size())) {
            return false;
        }
    }
    return writer.Write(path);
}
