/*
 * Parses a table of fixed-size action records, from memory or from a file on disk, and answers
 * lookups in it by sequence id, name, or kind and weapon. Both ways in read a leading u32 count,
 * check it against the bytes present, make room with SetRecordCount and decode through
 * ActionRecord::Read; m_uiCount is set last, so the lookups see either a complete table or an
 * empty one. The kind lookup turns the weapon's item row into a bit mask and compares it with the
 * record's mask. Two helpers at the end map item rows and attach point names to the numbers used
 * here.
 */
#include "client/characters/ActionFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "client/services/BoundedReader.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTable.h"
#include "platform/system/LittleEndian.h"
#include "platform/system/PlatformFile.h"

namespace {

// The record offsets of the fields the client reads; the gaps are reserved.
constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kWeaponMaskOffset = 68;
constexpr std::size_t kSequenceOffset = 108;
constexpr std::size_t kEffectNameOffset = 116;
constexpr std::size_t kEffectAttachOffset = 216;
constexpr std::size_t kSoundNameOffset = 264;
constexpr std::size_t kSoundAttachOffset = 332;

// "ItemInfo.brn": the index name, the flag byte and the weapon type.
constexpr std::size_t kItemIndexNameOffset = 2;
constexpr std::size_t kItemIndexNameLength = 32;
constexpr std::size_t kItemWeaponFlagOffset = 114;
constexpr std::size_t kItemWeaponTypeOffset = 223;

// GetAttachPointIndex returns the position in this array ("HairLink" 0, "Chest" 1), so the order
// is part of the result. The spelling counts too, as the comparison is case-sensitive: "Op_Chest"
// but "OP_HairLink".
constexpr const char* kAttachPointNames[kAttachPointCount] = {
    "HairLink",     "Chest",         "LeftHand",         "RightHand",
    "LeftShoesAcc", "RightShoesAcc", "BC_ChestParallel", "BC_ChestToChest",
    "Ground",       "Op_Ground",     "Op_Chest",         "World",
    "Op_World",     "Spot",          "OP_HairLink",
};

bool ReadText(BoundedReader& kReader, char (&acOut)[ActionRecord::kNameField]) {
    return kReader.Text(acOut, sizeof(acOut), ActionRecord::kNameField);
}

// N comes from the array passed in, so the number of values read follows the field's declaration.
// On failure the earlier elements are already overwritten.
template <std::size_t N>
bool ReadU32s(BoundedReader& kReader, std::uint32_t (&auiOut)[N]) {
    for (std::uint32_t& uiValue : auiOut) {
        if (!kReader.U32(uiValue)) {
            return false;
        }
    }
    return true;
}

// AcceptsWeapon
//   The weapon rule of the kind lookup: a record for any weapon, one for none, or shared bits.
bool AcceptsWeapon(std::uint32_t uiRecordMask, std::uint32_t uiWeaponMask) {
    if (uiRecordMask == ActionRecord::kAnyWeapon) {
        return true;
    }
    // Needs its own branch, since a mask of 0 shares no bit with anything and the test below would
    // refuse even an empty hand. Below, a record mask 0x6 accepts weapon 0x4 but refuses 0x1 and
    // 0.
    if (uiRecordMask == 0) {
        return uiWeaponMask == 0;
    }
    return (uiRecordMask & uiWeaponMask) != 0;
}

} // namespace

bool ActionRecord::Read(const std::uint8_t* puc, std::size_t uiSize, ActionRecord& out) {
    if (puc == nullptr || uiSize < kSize) {
        return false;
    }
    // Decoding goes into a local record that is copied out only when complete, so out keeps its
    // old content on failure.
    ActionRecord kRecord;
    BoundedReader kReader(puc, kSize);
    // The kind has no Seek of its own: it is read from where the name field ends. The && chain
    // stops at the first failure, and the loops below then read nothing more because they test
    // bRead first.
    bool bRead = kReader.Seek(kNameOffset) && ReadText(kReader, kRecord.acName) &&
                 ReadText(kReader, kRecord.acKind) && kReader.Seek(kWeaponMaskOffset) &&
                 kReader.U32(kRecord.uiWeaponMask) && kReader.Seek(kSequenceOffset) &&
                 kReader.U32(kRecord.uiSequenceId) && kReader.Seek(kEffectNameOffset);
    for (auto& acEffect : kRecord.aacEffectName) {
        bRead = bRead && ReadText(kReader, acEffect);
    }
    bRead =
        bRead && kReader.Seek(kEffectAttachOffset) && ReadU32s(kReader, kRecord.auiEffectAttach) &&
        ReadU32s(kReader, kRecord.auiEffectTime) && ReadU32s(kReader, kRecord.auiEffectFollow) &&
        ReadU32s(kReader, kRecord.auiEffectValue) && kReader.Seek(kSoundNameOffset);
    for (auto& acSound : kRecord.aacSoundName) {
        bRead = bRead && ReadText(kReader, acSound);
    }
    bRead = bRead && kReader.Seek(kSoundAttachOffset) &&
            ReadU32s(kReader, kRecord.auiSoundAttach) && ReadU32s(kReader, kRecord.auiSoundTime) &&
            kReader.U32(kRecord.uiSoundRandom);
    if (!bRead) {
        return false;
    }
    out = kRecord;
    return true;
}

ActionFile::ActionFile() = default;

ActionFile::~ActionFile() = default;

std::unique_ptr<ActionFile> ActionFile::Read(const std::uint8_t* puc, std::size_t uiSize) {
    BoundedReader kReader(puc, uiSize);
    std::uint32_t uiCount = 0;
    if (!kReader.U32(uiCount)) {
        return nullptr;
    }
    // The count is not bounded by the format: records the file does not hold refuse it.
    if (static_cast<std::uint64_t>(uiCount) * ActionRecord::kSize > kReader.Remaining()) {
        return nullptr;
    }
    std::unique_ptr<ActionFile> spFile(new (std::nothrow) ActionFile);
    if (spFile == nullptr || !spFile->SetRecordCount(uiCount)) {
        return nullptr;
    }
    const std::uint8_t* pucRecord = puc + kReader.Position();
    for (std::uint32_t i = 0; i < uiCount; i++, pucRecord += ActionRecord::kSize) {
        if (!ActionRecord::Read(pucRecord, ActionRecord::kSize, spFile->m_pRecords[i])) {
            return nullptr;
        }
    }
    // Set only after the last record has decoded; a count of 0 gives a valid file without records.
    spFile->m_uiCount = uiCount;
    return spFile;
}

bool ActionFile::Load(const char* pcPath) {
    // From here until the end the lookups find nothing, so a load that fails cannot leave the old
    // table in use. A null path takes the same way as a file that does not open and empties the
    // object.
    m_uiCount = 0;
    const std::unique_ptr<PlatformFile> spFile =
        pcPath != nullptr ? PlatformFile::Open(pcPath, "rb") : nullptr;
    if (spFile == nullptr || !spFile->Seek(0, SEEK_END)) {
        Clear();
        return false;
    }
    const std::int64_t iSize = spFile->Tell();
    std::uint8_t aucCount[4];
    // The lower limit of 4 also keeps the unsigned subtraction below from wrapping: a size of 2
    // would otherwise become a huge room for records.
    if (iSize < 4 || !spFile->Seek(0, SEEK_SET) ||
        spFile->Read(aucCount, sizeof(aucCount)) != sizeof(aucCount)) {
        Clear();
        return false;
    }
    const std::uint32_t uiCount = LittleEndian::LoadU32(aucCount);
    // The count is not bounded by the format: records the file does not hold refuse it.
    if (static_cast<std::uint64_t>(uiCount) * ActionRecord::kSize >
            static_cast<std::uint64_t>(iSize) - sizeof(aucCount) ||
        !SetRecordCount(uiCount)) {
        Clear();
        return false;
    }
    // Records pass one at a time through this buffer, so the whole file is never held in memory.
    std::uint8_t aucRecord[ActionRecord::kSize];
    for (std::uint32_t i = 0; i < uiCount; i++) {
        if (spFile->Read(aucRecord, sizeof(aucRecord)) != sizeof(aucRecord) ||
            !ActionRecord::Read(aucRecord, sizeof(aucRecord), m_pRecords[i])) {
            // By now the array may mix new records with those of an earlier load, so it is dropped
            // as a whole.
            Clear();
            return false;
        }
    }
    m_uiCount = uiCount;
    return true;
}

// Makes room for uiCount records without touching m_uiCount when the array is reused; the caller
// sets that after filling them. Room for 50 serves a later load of 30 unchanged, while 60 replaces
// the array. Pointers handed out by the Find methods point into this array, so they must not be
// kept across a load.
bool ActionFile::SetRecordCount(std::uint32_t uiCount) {
    if (uiCount == 0) {
        Clear();
        return true;
    }
    if (uiCount > m_uiRecordRoom || m_pRecords == nullptr) {
        // Frees the old array before the new one is allocated, so the two never exist together; if
        // the allocation fails, the object is left empty.
        Clear();
        m_pRecords.reset(new (std::nothrow) ActionRecord[uiCount]);
        if (m_pRecords == nullptr) {
            return false;
        }
        m_uiRecordRoom = uiCount;
    }
    return true;
}

void ActionFile::Clear() {
    m_uiCount = 0;
    m_pRecords.reset();
    m_uiRecordRoom = 0;
}

// Scans in file order and returns the first match, so a later record with the same id is not
// reachable this way.
const ActionRecord* ActionFile::FindBySequence(std::uint32_t uiSequenceId) const {
    for (std::uint32_t i = 0; i < m_uiCount; i++) {
        if (m_pRecords[i].uiSequenceId == uiSequenceId) {
            return &m_pRecords[i];
        }
    }
    return nullptr;
}

const ActionRecord* ActionFile::FindByName(const char* pcName) const {
    if (pcName == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < m_uiCount; i++) {
        if (std::strcmp(m_pRecords[i].acName, pcName) == 0) {
            return &m_pRecords[i];
        }
    }
    return nullptr;
}

const ActionRecord* ActionFile::FindByKind(const char* pcKind, const std::uint8_t* pucWeaponRow,
                                           bool bCheckWeapon) const {
    if (pcKind == nullptr) {
        return nullptr;
    }
    // Worked out once before the scan. Without the weapon check the row is not read and the kind
    // alone decides.
    const std::uint32_t uiWeaponMask = bCheckWeapon ? GetWeaponActionMask(pucWeaponRow) : 0;
    for (std::uint32_t i = 0; i < m_uiCount; i++) {
        const ActionRecord& kRecord = m_pRecords[i];
        // File order matters among records of one kind: a record for any weapon hides the more
        // specific ones behind it.
        if (std::strcmp(kRecord.acKind, pcKind) == 0 &&
            (!bCheckWeapon || AcceptsWeapon(kRecord.uiWeaponMask, uiWeaponMask))) {
            return &kRecord;
        }
    }
    return nullptr;
}

void ActionFile::SetModelName(const char* pcName) {
    // Longer names are cut to kModelNameSize - 1 characters to leave room for the terminator; null
    // gives an empty name.
    const std::size_t uiLength = pcName != nullptr ? strnlen(pcName, kModelNameSize - 1) : 0;
    std::memcpy(m_szModelName, pcName != nullptr ? pcName : "", uiLength);
    m_szModelName[uiLength] = '\0';
}

bool MakeActionFilePath(const char* pcName, char (&acPath)[kActionFilePathSize]) {
    acPath[0] = '\0';
    if (pcName == nullptr) {
        return false;
    }
    // The format puts no separator between the directory and "Action", so GetCharDir has to supply
    // it.
    const int iLength =
        std::snprintf(acPath, sizeof(acPath), "%sAction\\%s.dat", GetCharDir(), pcName);
    // snprintf returns the length the full text would have had, so a value equal to the buffer
    // size already means a cut path. It is emptied so that no other file gets opened by a
    // shortened name.
    if (iLength < 0 || static_cast<std::size_t>(iLength) >= sizeof(acPath)) {
        acPath[0] = '\0';
        return false;
    }
    return true;
}

std::unique_ptr<ActionFile> LoadActionFile(const char* pcName) {
    char acPath[kActionFilePathSize];
    if (!MakeActionFilePath(pcName, acPath)) {
        return nullptr;
    }
    std::unique_ptr<ActionFile> spFile(new (std::nothrow) ActionFile);
    if (spFile == nullptr || !spFile->Load(acPath)) {
        return nullptr;
    }
    return spFile;
}

// Refills an existing object, so references to rkFile stay valid, unlike with LoadActionFile,
// which makes a new one. After a failure rkFile holds no records.
bool ReloadActionFile(const char* pcName, ActionFile& rkFile) {
    char acPath[kActionFilePathSize];
    if (!MakeActionFilePath(pcName, acPath)) {
        rkFile.Load(nullptr);
        return false;
    }
    return rkFile.Load(acPath);
}

// Gives a weapon one bit chosen by its type and flag byte, or 0 when the combination has none.
// Type 1 yields 0x1 or 0x2 by the flag, types 5 and 13 count only with the flag clear, and 15 and
// 16 ignore it. A result of 0 is treated by AcceptsWeapon like having no weapon.
std::uint32_t GetWeaponActionMask(const std::uint8_t* pucItemRow) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucItemRow);
    std::uint32_t uiType = 0;
    if (!kRow.Seek(kItemWeaponTypeOffset) || !kRow.U32(uiType)) {
        return 0;
    }
    std::uint8_t ucFlag = 0;
    if (!kRow.Seek(kItemWeaponFlagOffset) || !kRow.U8(ucFlag)) {
        ucFlag = 0;
    }
    const bool bFlag = ucFlag != 0;
    switch (uiType) {
    case 1:
        return bFlag ? 0x2u : 0x1u;
    case 2:
        return bFlag ? 0x8u : 0u;
    case 3:
        return bFlag ? 0x80u : 0u;
    case 4:
        return bFlag ? 0x4u : 0u;
    case 5:
        return bFlag ? 0u : 0x40u;
    case 10:
        return bFlag ? 0x10u : 0u;
    case 11:
        return bFlag ? 0x100u : 0u;
    case 13:
        return bFlag ? 0u : 0x20u;
    // This type covers several tools that only the index name tells apart; any other name, or one
    // that cannot be read, gets 0x200.
    case 15: {
        char acName[kItemIndexNameLength + 1] = {};
        if (!kRow.Seek(kItemIndexNameOffset) ||
            !kRow.Text(acName, sizeof(acName), kItemIndexNameLength)) {
            acName[0] = '\0';
        }
        if (std::strcmp(acName, "Hoe") == 0) {
            return 0x800u;
        }
        return std::strcmp(acName, "Axe") == 0 ? 0x400u : 0x200u;
    }
    case 16:
        return 0x10000u;
    case 17:
        return bFlag ? 0x20000u : 0u;
    case 18:
        return bFlag ? 0x40000u : 0u;
    default:
        return 0;
    }
}

std::uint32_t GetAttachPointIndex(const char* pcName) {
    if (pcName == nullptr) {
        return kAttachGround;
    }
    // These two placeholders are tested before the table and lead to a different point than null
    // or an unknown name, which fall back to kAttachGround.
    if (std::strcmp(pcName, "-") == 0 || std::strcmp(pcName, "0") == 0) {
        return kAttachOpGround;
    }
    for (std::uint32_t i = 0; i < kAttachPointCount; i++) {
        if (std::strcmp(pcName, kAttachPointNames[i]) == 0) {
            return i;
        }
    }
    return kAttachGround;
}
