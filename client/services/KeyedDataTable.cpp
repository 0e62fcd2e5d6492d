/*
 * Loads a table of quest records from a binary file and answers lookups by quest id, by character
 * id and by position. Load either reads the body in one piece and points the records into it, or
 * gives each record four allocations of its own; both ways fill the same KeyedRecord array, from
 * which BuildIndexes then makes the two lookup indexes. Texts come from a separate dialog table
 * that the constructor is given. Record pointers handed out stay valid until the next Load or
 * Clear.
 */
#include "client/services/KeyedDataTable.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

// Every failed text lookup answers this text.
constexpr char kDefaultText[] = "";

// The block lengths stored in a record head.
struct BlockLengths {
    std::uint16_t a;
    std::uint16_t b;
    std::uint16_t c;

    // The largest sum is 3 * 65535 = 196605, so it also fits a 32-bit size.
    std::uint64_t Total() const { return std::uint64_t{a} + b + c; }
};

// ReadBlockLengths
//   The three block lengths of a KeyedDataTable::kHeadSize-byte head.
BlockLengths ReadBlockLengths(const std::uint8_t* pucHead) {
    return {LittleEndian::LoadU16(pucHead + KeyedDataTable::kLengthAOffset),
            LittleEndian::LoadU16(pucHead + KeyedDataTable::kLengthBOffset),
            LittleEndian::LoadU16(pucHead + KeyedDataTable::kLengthCOffset)};
}

// ReadAll
//   Reads exactly uiSize bytes into pvBuffer; false on a short read. Nothing to read is true.
bool ReadAll(PlatformFile& kFile, void* pvBuffer, std::size_t uiSize) {
    return uiSize == 0 || kFile.Read(pvBuffer, uiSize) == uiSize;
}

} // namespace

KeyedDataTable::KeyedDataTable(const DataTable* dialogTable)
    : m_pkDialogTable(dialogTable), m_pcDefaultText(kDefaultText), m_uiMode(kModeWhole),
      m_uiCount(0), m_iStatus(kStatusNotOpened) {}

KeyedDataTable::~KeyedDataTable() {
    Clear();
}

// Any mode other than 0 selects the whole-file way. The result is 1 or 0, with the reason for a
// failure left in m_iStatus.
int KeyedDataTable::Load(const char* path, std::uint32_t mode) {
    m_uiMode = mode != 0 ? kModeWhole : kModePerRecord;
    return m_uiMode == kModeWhole ? LoadWhole(path) : LoadPerRecord(path);
}

// Shared start of both loaders. It drops the old table first, so a failed reload leaves the table
// empty and does not keep the earlier contents. On success the file stands just behind the header,
// where the caller reads on, and uiFileLength holds the length of the whole file, header included.
std::int32_t KeyedDataTable::OpenAndReadHeader(const char* path,
                                               std::unique_ptr<PlatformFile>& kFile,
                                               std::uint64_t& uiFileLength) {
    Clear();
    kFile = path != nullptr ? PlatformFile::Open(path, "rb") : nullptr;
    if (kFile == nullptr) {
        return kStatusNotOpened;
    }
    if (!kFile->Seek(0, SEEK_END)) {
        return kStatusHeaderFailed;
    }
    const std::int64_t iLength = kFile->Tell();
    if (iLength < 0 || !kFile->Seek(0, SEEK_SET)) {
        return kStatusHeaderFailed;
    }
    uiFileLength = static_cast<std::uint64_t>(iLength);
    m_pucHeader.reset(new std::uint8_t[kFileHeaderSize]);
    if (!ReadAll(*kFile, m_pucHeader.get(), kFileHeaderSize)) {
        return kStatusHeaderFailed;
    }
    if (LittleEndian::LoadU16(m_pucHeader.get() + kVersionOffset) != kVersion) {
        return kStatusWrongVersion;
    }
    return kStatusLoaded;
}

// Clear does not touch the status, so the status is set here along with it. The 0 is what Load
// returns for a failure.
int KeyedDataTable::Fail(std::int32_t iStatus) {
    Clear();
    m_iStatus = iStatus;
    return 0;
}

int KeyedDataTable::LoadWhole(const char* path) {
    std::unique_ptr<PlatformFile> kFile;
    std::uint64_t uiFileLength = 0;
    const std::int32_t iHeader = OpenAndReadHeader(path, kFile, uiFileLength);
    if (iHeader != kStatusLoaded) {
        return Fail(iHeader);
    }
    // The body is read in one piece; a file beyond what a 32-bit size counts is not a quest
    // table and is taken as one that cannot be read.
    const std::uint64_t uiBodyLength = uiFileLength - kFileHeaderSize;
    if (uiBodyLength > UINT32_MAX) {
        return Fail(kStatusBodyFailed);
    }
    const auto uiBodySize = static_cast<std::size_t>(uiBodyLength);
    // With nothrow, a body too large for memory ends as an ordinary load failure and not as an
    // exception.
    m_pucBody.reset(new (std::nothrow) std::uint8_t[uiBodySize > 0 ? uiBodySize : 1]);
    if (m_pucBody == nullptr || !ReadAll(*kFile, m_pucBody.get(), uiBodySize)) {
        return Fail(kStatusBodyFailed);
    }

    const std::uint32_t uiCount = LittleEndian::LoadU16(m_pucHeader.get() + kCountOffset);
    m_pkRecords.reset(new KeyedRecord[uiCount > 0 ? uiCount : 1]());
    // uiAt is the offset of the next head. It moves on only by lengths already checked, so it
    // never passes uiBodySize and the subtractions in the loop cannot wrap.
    std::size_t uiAt = 0;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        // The head, then its three blocks, must lie within what was read.
        if (uiBodySize - uiAt < kHeadSize) {
            return Fail(kStatusBodyFailed);
        }
        const std::uint8_t* pucHead = m_pucBody.get() + uiAt;
        const BlockLengths kLengths = ReadBlockLengths(pucHead);
        if (uiBodySize - uiAt - kHeadSize < kLengths.Total()) {
            return Fail(kStatusBodyFailed);
        }
        KeyedRecord& kRecord = m_pkRecords[ui];
        // The record owns nothing and points into m_pucBody, which must live as long as the
        // records. With lengths 10, 4 and 6, block B starts 10 bytes after block A, block C 4
        // bytes after that, and the next head lies kHeadSize + 20 bytes after this one.
        kRecord.head = pucHead;
        kRecord.blockA = pucHead + kHeadSize;
        kRecord.blockB = kRecord.blockA + kLengths.a;
        kRecord.blockC = kRecord.blockB + kLengths.b;
        kRecord.lengthA = kLengths.a;
        kRecord.lengthB = kLengths.b;
        kRecord.lengthC = kLengths.c;
        uiAt += kHeadSize + static_cast<std::size_t>(kLengths.Total());
    }
    // The count is set once all records have passed their checks, and before BuildIndexes, which
    // loops up to it.
    m_uiCount = uiCount;
    m_iStatus = kStatusLoaded;
    BuildIndexes();
    return 1;
}

// Reads record by record, so each head and block is a separate allocation held in m_ppucOwned.
// Bytes behind the last record are ignored, as in LoadWhole.
int KeyedDataTable::LoadPerRecord(const char* path) {
    std::unique_ptr<PlatformFile> kFile;
    std::uint64_t uiFileLength = 0;
    const std::int32_t iHeader = OpenAndReadHeader(path, kFile, uiFileLength);
    if (iHeader != kStatusLoaded) {
        return Fail(iHeader);
    }
    const std::uint32_t uiCount = LittleEndian::LoadU16(m_pucHeader.get() + kCountOffset);
    m_pkRecords.reset(new KeyedRecord[uiCount > 0 ? uiCount : 1]());
    // Four slots per record: the head, then blocks A, B and C, so record 2 uses slots 8 to 11. The
    // extra slot keeps the array from being empty when the count is 0.
    m_ppucOwned.reset(
        new std::unique_ptr<std::uint8_t[]>[4 * static_cast<std::size_t>(uiCount) + 1]);
    // Set ahead of the loop so that an allocation that throws leaves a failure status, with
    // m_uiCount still 0 from Clear.
    m_iStatus = kStatusBodyFailed;
    std::uint64_t uiLeft = uiFileLength - kFileHeaderSize;
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        std::unique_ptr<std::uint8_t[]>* ppucOwned = &m_ppucOwned[4 * static_cast<std::size_t>(ui)];
        ppucOwned[0].reset(new std::uint8_t[kHeadSize]());
        std::uint8_t* pucHead = ppucOwned[0].get();
        if (uiLeft < kHeadSize || !ReadAll(*kFile, pucHead, kHeadSize)) {
            return Fail(kStatusBodyFailed);
        }
        uiLeft -= kHeadSize;
        // The lengths are checked against the rest of the file before the blocks are made.
        const BlockLengths kLengths = ReadBlockLengths(pucHead);
        if (uiLeft < kLengths.Total()) {
            return Fail(kStatusBodyFailed);
        }
        ppucOwned[1].reset(new std::uint8_t[kLengths.a > 0 ? kLengths.a : 1]);
        ppucOwned[2].reset(new std::uint8_t[kLengths.b > 0 ? kLengths.b : 1]);
        ppucOwned[3].reset(new std::uint8_t[kLengths.c > 0 ? kLengths.c : 1]);
        if (!ReadAll(*kFile, ppucOwned[1].get(), kLengths.a) ||
            !ReadAll(*kFile, ppucOwned[2].get(), kLengths.b) ||
            !ReadAll(*kFile, ppucOwned[3].get(), kLengths.c)) {
            return Fail(kStatusBodyFailed);
        }
        uiLeft -= kLengths.Total();
        // The head in memory gets the record's full size, whatever the file held there; lengths
        // 10, 4 and 6 give kHeadSize + 20. LoadWhole leaves this field as it was read.
        LittleEndian::StoreU32(pucHead + kTotalSizeOffset,
                               static_cast<std::uint32_t>(kHeadSize + kLengths.Total()));
        KeyedRecord& kRecord = m_pkRecords[ui];
        kRecord.head = pucHead;
        kRecord.blockA = ppucOwned[1].get();
        kRecord.blockB = ppucOwned[2].get();
        kRecord.blockC = ppucOwned[3].get();
        kRecord.lengthA = kLengths.a;
        kRecord.lengthB = kLengths.b;
        kRecord.lengthC = kLengths.c;
    }
    m_uiCount = uiCount;
    m_iStatus = kStatusLoaded;
    BuildIndexes();
    return 1;
}

// Both indexes hold pointers into m_pkRecords, so they must be rebuilt after each load and cleared
// together with the array.
void KeyedDataTable::BuildIndexes() {
    m_kIdIndex.clear();
    m_kNpcIndex.clear();
    m_kIdIndex.reserve(m_uiCount);
    for (std::uint32_t ui = 0; ui < m_uiCount; ui++) {
        const KeyedRecord* pkRecord = &m_pkRecords[ui];
        const std::uint16_t usQuestId = LittleEndian::LoadU16(pkRecord->head + kQuestIdOffset);
        // The first record of an id keeps it; a later one is keyed by the first one's
        // starting character.
        const KeyedRecord* pkFirst = m_kIdIndex.emplace(usQuestId, pkRecord).first->second;
        // Records whose first holder of the id has no starting character are gathered under
        // kNoNpcKey.
        std::uint16_t usKey = kNoNpcKey;
        if (pkFirst->head[kHasStartNpcOffset] != 0) {
            usKey = LittleEndian::LoadU16(pkFirst->head + kStartNpcOffset);
        }
        m_kNpcIndex.emplace(usKey, pkRecord);
        for (std::uint32_t uiSlot = 0; uiSlot < kConditionCount; uiSlot++) {
            const std::uint8_t* pucSlot =
                pkRecord->head + kConditionsOffset + uiSlot * kConditionSize;
            const std::uint8_t ucKind = pucSlot[kConditionKindOffset];
            // Only conditions in use and of kind 0 or 3 make the record findable by their
            // character. Nothing checks whether the record was already entered under that same
            // character.
            if (pucSlot[kConditionInUseOffset] != 0 && (ucKind == 0 || ucKind == 3)) {
                m_kNpcIndex.emplace(LittleEndian::LoadU16(pucSlot + kConditionNpcOffset), pkRecord);
            }
        }
    }
}

const KeyedRecord* KeyedDataTable::Find(std::uint16_t usQuestId) const {
    const auto kFound = m_kIdIndex.find(usQuestId);
    return kFound != m_kIdIndex.end() ? kFound->second : nullptr;
}

// Counts in file order and also reaches records with a repeated id, for which Find returns only
// the first.
const KeyedRecord* KeyedDataTable::GetAt(std::uint32_t uiIndex) const {
    return uiIndex < m_uiCount ? &m_pkRecords[uiIndex] : nullptr;
}

const char* KeyedDataTable::GetTextByKey(std::uint16_t usQuestId) const {
    const KeyedRecord* pkRecord = Find(usQuestId);
    if (pkRecord == nullptr) {
        return m_pcDefaultText;
    }
    return FindTextById(LittleEndian::LoadU16(pkRecord->head + kTitleIdOffset));
}

// Searches the dialog table from the start on each call. A dialog record is a u16 id followed by
// its text, and the returned pointer leads into that table's own data.
const char* KeyedDataTable::FindTextById(std::uint16_t usTextId) const {
    if (m_pkDialogTable == nullptr) {
        return m_pcDefaultText;
    }
    const std::uint32_t uiCount = m_pkDialogTable->GetRecordCount();
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint8_t* pucData = m_pkDialogTable->GetRecord(ui);
        const std::uint32_t uiSize = m_pkDialogTable->GetRecordDataSize(ui);
        std::uint16_t usId = 0;
        // The bounded load rejects records too short for an id, which also keeps the size
        // subtraction below from wrapping.
        if (!LittleEndian::Load(pucData, uiSize, 0, usId) || usId != usTextId) {
            continue;
        }
        const std::uint8_t* pucText = pucData + sizeof(usId);
        // The text is accepted only if its terminator lies inside the record, since callers read
        // it as a C string. Otherwise the search goes on to a later record with the same id.
        if (std::memchr(pucText, 0, uiSize - sizeof(usId)) != nullptr) {
            return reinterpret_cast<const char*>(pucText);
        }
    }
    return m_pcDefaultText;
}

bool KeyedDataTable::FindAllByNpc(std::uint16_t usNpcId,
                                  std::vector<const KeyedRecord*>& kRecords) const {
    const auto kRange = m_kNpcIndex.equal_range(usNpcId);
    if (kRange.first == kRange.second) {
        return false;
    }
    // Matches are appended to whatever the caller's vector already holds; when there are none, the
    // vector is left as it was.
    kRecords.reserve(kFindAllReserve);
    for (auto kAt = kRange.first; kAt != kRange.second; ++kAt) {
        kRecords.push_back(kAt->second);
    }
    return true;
}

// Empties the table but keeps m_iStatus, m_uiMode and the dialog table. The indexes and records go
// along with the buffers they point into, so no lookup can reach freed memory.
void KeyedDataTable::Clear() {
    m_kIdIndex.clear();
    m_kNpcIndex.clear();
    m_pucBody.reset();
    m_ppucOwned.reset();
    m_pkRecords.reset();
    m_pucHeader.reset();
    m_uiCount = 0;
}

std::uint32_t KeyedDataTable::GetRecordCount() const {
    return m_uiCount;
}
