#include "client/services/DataTableHolder.h"

#include <new>

DataTableHolder::DataTableHolder() {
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

bool DataTableHolder::LoadFile(const char* path, std::uint32_t version) {
    m_table.ReleaseBuffer();
    if (m_table.Load(path) == 0) {
        return false;
    }
    if (!m_table.HasFileBuffer() || m_table.GetVersion() != version) {
        return false;
    }
    return OnLoaded();
}

IndexedDataTableHolder::IndexedDataTableHolder(std::uint32_t idSize)
    : m_largestId(0), m_idSize(idSize) {}

IndexedDataTableHolder::~IndexedDataTableHolder() {
    FreeIdIndex();
}

bool IndexedDataTableHolder::OnLoaded() {
    return BuildIdIndex();
}

bool IndexedDataTableHolder::IsValidId(std::uint16_t id) const {
    return id != 0xFFFF;
}

bool IndexedDataTableHolder::BuildIdIndex() {
    const DataTable& table = GetTable();
    const std::uint32_t count = table.GetRecordCount();
    std::int32_t largest = -1;
    for (std::uint32_t i = 0; i < count; i++) {
        // A record too short for its id would make the id read run into the next record.
        if (table.GetRecordDataSize(i) < m_idSize) {
            return false;
        }
        const std::int32_t id = GetRecordId(table.GetRecord(i));
        if (id > largest) {
            largest = id;
        }
    }
    if (largest < 0) {
        return false;
    }
    const auto entries = static_cast<std::uint32_t>(largest) + 1;
    std::unique_ptr<const std::uint8_t*[]> idArray(new (std::nothrow)
                                                       const std::uint8_t* [entries] {});
    if (idArray == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; i++) {
        const std::uint8_t* data = table.GetRecord(i);
        idArray[GetRecordId(data)] = data; // the later of two records with one id wins
    }
    m_idArray = std::move(idArray);
    m_largestId = static_cast<std::uint16_t>(largest);
    return true;
}

void IndexedDataTableHolder::FreeIdIndex() {
    m_idArray.reset();
    m_largestId = 0;
}

const std::uint8_t* IndexedDataTableHolder::FindById(std::uint16_t id) const {
    if (!IsValidId(id) || id > m_largestId || m_idArray == nullptr) {
        return nullptr;
    }
    return m_idArray[id];
}

std::uint16_t U16IdTableHolder::GetRecordId(const std::uint8_t* data) const {
    return static_cast<std::uint16_t>(data[0] | data[1] << 8);
}

std::uint16_t U8IdTableHolder::GetRecordId(const std::uint8_t* data) const {
    return data[0];
}
