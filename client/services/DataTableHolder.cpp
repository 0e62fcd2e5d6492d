/*
 * Loads a table file into the embedded table and, for indexed holders, builds an array that maps a
 * record's id to its data. LoadFile drives the sequence: read, compare the version, then call the
 * virtual OnLoaded, which the indexed holder overrides to build its index. Index entries point
 * into the table's file buffer, so they hold only for the load they were built from.
 */
#include "client/services/DataTableHolder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "client/services/TableLoadReport.h"
#include "platform/system/LittleEndian.h"

DataTableHolder::DataTableHolder() : m_loadFailure{} {
    m_table.Init();
}

DataTableHolder::~DataTableHolder() {
    m_table.ReleaseBuffer();
    m_table.Release();
}

void DataTableHolder::OnRelease() {}

bool DataTableHolder::OnLoaded() {
    return true;
}

void DataTableHolder::SetLoadFailure(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_loadFailure, sizeof(m_loadFailure), format, arguments);
    va_end(arguments);
}

bool DataTableHolder::LoadFile(const char* path, std::uint32_t version) {
    // Load leaves the table untouched when the file cannot be opened, so releasing first is what
    // makes that failure end with an empty table. The released block may serve as the spare for
    // the coming read.
    m_table.ReleaseBuffer();
    if (m_table.Load(path) == 0) {
        return false; // the table reported why
    }
    if (!m_table.HasFileBuffer()) {
        ReportTableLoadFailure(path, "the table holds no file");
        return false;
    }
    if (m_table.GetVersion() != version) {
        ReportTableLoadFailure(path, "version %u, expected %u", m_table.GetVersion(), version);
        return false;
    }
    // Clears the cause of an earlier load, so that a step refusing without one gets the general
    // text.
    m_loadFailure[0] = '\0';
    if (!OnLoaded()) {
        ReportTableLoadFailure(path, "%s",
                               m_loadFailure[0] != '\0' ? m_loadFailure : "refused after reading");
        return false;
    }
    return true;
}

IndexedDataTableHolder::IndexedDataTableHolder(std::uint32_t idSize)
    : m_largestId(0), m_idSize(idSize) {}

IndexedDataTableHolder::~IndexedDataTableHolder() {
    // This may only move the array to the spare; member destruction then frees it.
    FreeIdIndex();
}

bool IndexedDataTableHolder::OnLoaded() {
    return BuildIdIndex();
}

bool IndexedDataTableHolder::IsValidId(std::uint16_t id) const {
    return id != kNoRecordId;
}

bool IndexedDataTableHolder::BuildIdIndex() {
    const DataTable& table = GetTable();
    const std::uint32_t count = table.GetRecordCount();
    // Signed and wider than an id, so that -1 can mean no records while 0 stays a usable id.
    std::int32_t largest = -1;
    for (std::uint32_t i = 0; i < count; i++) {
        // A record too short for its id would make the id read run into the next record.
        const std::uint8_t* data = table.GetRecord(i);
        if (DataTable::GetRecordDataSizeOf(data) < m_idSize) {
            SetLoadFailure("record %u is too short for its %u-byte id", i, m_idSize);
            return false;
        }
        const std::int32_t id = GetRecordId(data);
        if (id > largest) {
            largest = id;
        }
    }
    if (largest < 0) {
        SetLoadFailure("no records to index by id");
        return false;
    }
    // Ids 3, 7 and 7 give 8 entries: entry 3, entry 7 with the later record, and null elsewhere.
    // Id 65535 gives 65536, too large for 16 bits.
    const auto entries = static_cast<std::uint32_t>(largest) + 1;
    // The array of the last index, or the one let go of before this load, is cleared and
    // filled again when it is large enough.
    std::unique_ptr<const std::uint8_t*[]> idArray;
    std::uint32_t capacity = 0;
    if (m_idArray != nullptr && m_idCapacity >= entries) {
        idArray = std::move(m_idArray);
        capacity = m_idCapacity;
    } else if (m_spareIdArray != nullptr && m_spareIdCapacity >= entries) {
        idArray = std::move(m_spareIdArray);
        capacity = m_spareIdCapacity;
        m_spareIdCapacity = 0;
    } else {
        idArray.reset(new (std::nothrow) const std::uint8_t* [entries] {});
        if (idArray == nullptr) {
            SetLoadFailure("no memory for an id index of %u entries", entries);
            return false;
        }
        capacity = entries;
    }
    // A reused array still holds old pointers. Those past entries stay, but m_largestId keeps
    // FindById from reaching them.
    std::fill_n(idArray.get(), entries, nullptr);
    for (std::uint32_t i = 0; i < count; i++) {
        const std::uint8_t* data = table.GetRecord(i);
        idArray[GetRecordId(data)] = data; // the later of two records with one id wins
    }
    m_idArray = std::move(idArray);
    m_idCapacity = capacity;
    m_largestId = static_cast<std::uint16_t>(largest);
    return true;
}

void IndexedDataTableHolder::FreeIdIndex() {
    // Keeps the larger array: with 300 entries here and 200 in the spare, the 300 become the spare
    // and the 200 are freed.
    if (m_idArray != nullptr && m_idCapacity > m_spareIdCapacity) {
        m_spareIdArray = std::move(m_idArray);
        m_spareIdCapacity = m_idCapacity;
    }
    m_idArray.reset();
    m_idCapacity = 0;
    m_largestId = 0;
}

const std::uint8_t* IndexedDataTableHolder::FindById(std::uint16_t id) const {
    // Without an index m_largestId is 0, so id 0 passes the range test and only the null test
    // stops it.
    if (!IsValidId(id) || id > m_largestId || m_idArray == nullptr) {
        return nullptr;
    }
    return m_idArray[id];
}

std::uint16_t U16IdTableHolder::GetRecordId(const std::uint8_t* data) const {
    return DataTable::GetRecordDataSizeOf(data) >= 2 ? LittleEndian::LoadU16(data) : kNoRecordId;
}

std::uint16_t U8IdTableHolder::GetRecordId(const std::uint8_t* data) const {
    return DataTable::GetRecordDataSizeOf(data) >= 1 ? data[0] : kNoRecordId;
}
