#include "client/windows/travel/SkillTables.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/JoinPath.h"
#include "client/services/RowNameIndex.h"
#include "client/services/TempFormat.h"

namespace {

LearnedActiveSkillSource g_pfnLearnedSource = nullptr;

// The names are views into the loaded "ActiveSkill.brn", which outlives every lookup.
RowNameIndex& ActiveSkillNames() {
    static RowNameIndex s_names;
    return s_names;
}

// FieldText
//   The zero-terminated text of the field of uiSize bytes at uiOffset of a record handed out by
//   a table, all uiSize bytes when it has no terminator; false for a record too short for the
//   field.
bool FieldText(const std::uint8_t* pucRecord, std::uint32_t uiOffset, std::uint32_t uiSize,
               std::string_view& kText) {
    if (DataTable::GetRecordDataSizeOf(pucRecord) < uiOffset + uiSize) {
        return false;
    }
    const char* pcField = reinterpret_cast<const char*>(pucRecord + uiOffset);
    const void* pvEnd = std::memchr(pcField, 0, uiSize);
    kText = std::string_view(
        pcField, pvEnd != nullptr
                     ? static_cast<std::size_t>(static_cast<const char*>(pvEnd) - pcField)
                     : uiSize);
    return true;
}

// FieldU32
//   The u32 at uiOffset of a record; false for a null record or one too short for it.
bool FieldU32(const std::uint8_t* pucRecord, std::uint32_t uiOffset, std::uint32_t& uiValue) {
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRecord);
    return kReader.Seek(uiOffset) && kReader.U32(uiValue);
}

// ActiveSkillName
//   The internal name of the id's record; false without a record or for a record too short for
//   its name field.
bool ActiveSkillName(std::uint16_t usId, std::string_view& kName) {
    return FieldText(GetActiveSkillInfo(usId), kActiveSkillNameOffset, kActiveSkillNameSize, kName);
}

// BuildActiveSkillNameIndex
//   Every record of "ActiveSkill.brn" under its internal name, the first of a name staying.
void BuildActiveSkillNameIndex() {
    RowNameIndex& kNames = ActiveSkillNames();
    const DataTable& kTable = ActiveSkillHolder::Instance()->GetTable();
    const std::uint32_t uiCount = kTable.GetRecordCount();
    kNames.Reset(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++) {
        const std::uint8_t* pucRecord = kTable.GetRecord(i);
        std::string_view kName;
        if (FieldText(pucRecord, kActiveSkillNameOffset, kActiveSkillNameSize, kName)) {
            kNames.Insert(kName, pucRecord);
        }
    }
}

// LoadSkillTable
//   The holder's loader on the table's file in the data directory.
template <typename Holder>
bool LoadSkillTable() {
    return Holder::Load(JoinPath(GetDataDir(), Holder::kFileName));
}

// The family of a skill: the base name and the level-01 record's id.
struct SkillFamily {
    std::string_view kBase;
    std::uint16_t usFirstId;
};

// FindFamily
//   The id's family; false, with bMissing set when the id has no record, when there is none.
bool FindFamily(std::uint16_t usId, SkillFamily& kFamily, bool& bMissing) {
    std::string_view kName;
    bMissing = !ActiveSkillName(usId, kName);
    if (bMissing || kName.size() >= kActiveSkillNameSize) {
        return false;
    }
    kFamily.kBase = kName.substr(0, kName.size() >= 2 ? kName.size() - 2 : 0);
    const std::uint8_t* pucFirst = FindActiveSkillByName(
        TempFormat("%.*s%02d", static_cast<int>(kFamily.kBase.size()), kFamily.kBase.data(), 1));
    if (pucFirst == nullptr) {
        return false;
    }
    kFamily.usFirstId = 0;
    DataTable::GetRecordReaderOf(pucFirst).U16(kFamily.usFirstId);
    return true;
}

// IsFamilyLevel
//   True when the id has a record named base + the two-digit level.
bool IsFamilyLevel(const SkillFamily& kFamily, std::uint32_t uiId, std::uint32_t uiLevel) {
    std::string_view kName;
    if (uiId >= kNoSkillId || !ActiveSkillName(static_cast<std::uint16_t>(uiId), kName)) {
        return false;
    }
    return kName == TempFormat("%.*s%02u", static_cast<int>(kFamily.kBase.size()),
                               kFamily.kBase.data(), uiLevel);
}

} // namespace

LearnedActiveSkillSource SetLearnedActiveSkillSource(LearnedActiveSkillSource pfnSource) {
    return std::exchange(g_pfnLearnedSource, pfnSource);
}

bool LoadSkillTables() {
    // The name index points into the file about to be dropped.
    ActiveSkillNames().Reset(0);
    if (!LoadSkillTable<ActiveSkillHolder>()) {
        return false;
    }
    BuildActiveSkillNameIndex();
    return LoadSkillTable<ActiveSkillViewHolder>() && LoadSkillTable<PassiveSkillHolder>() &&
           LoadSkillTable<PassiveSkillViewHolder>();
}

const std::uint8_t* FindActiveSkillByName(const char* pcName) {
    if (pcName == nullptr) {
        return nullptr;
    }
    return ActiveSkillNames().Find(std::string_view(pcName));
}

const std::uint8_t* FindActiveSkillViewByName(const char* pcName) {
    const ActiveSkillViewHolder* pkHolder = ActiveSkillViewHolder::Instance();
    if (pcName == nullptr || pkHolder == nullptr) {
        return nullptr;
    }
    const DataTable& kTable = pkHolder->GetTable();
    for (std::uint32_t i = 0; i < kTable.GetRecordCount(); i++) {
        const std::uint8_t* pucRecord = kTable.GetRecord(i);
        std::string_view kName;
        if (FieldText(pucRecord, kActiveSkillViewNameOffset, kActiveSkillViewNameSize, kName) &&
            kName == pcName) {
            return pucRecord;
        }
    }
    return nullptr;
}

std::uint16_t GetSkillFamily(std::uint16_t usId, std::uint32_t& uiLevelCount) {
    SkillFamily kFamily;
    bool bMissing = false;
    if (!FindFamily(usId, kFamily, bMissing)) {
        if (bMissing) {
            uiLevelCount = 1;
        }
        return kNoSkillId;
    }
    std::uint32_t uiLevel = 1;
    while (IsFamilyLevel(kFamily, kFamily.usFirstId + uiLevel - 1u, uiLevel)) {
        uiLevel++;
    }
    uiLevelCount = uiLevel;
    return kFamily.usFirstId;
}

SkillPower SumFamilyPower(std::uint16_t usId) {
    SkillPower kSum = {0, 0, 0, 0};
    SkillFamily kFamily;
    bool bMissing = false;
    if (usId >= kFirstProductionSkillId || !FindFamily(usId, kFamily, bMissing)) {
        return kSum;
    }
    for (std::uint32_t uiLevel = 1;; uiLevel++) {
        const std::uint32_t uiId = kFamily.usFirstId + uiLevel - 1u;
        if (!IsFamilyLevel(kFamily, uiId, uiLevel) || g_pfnLearnedSource == nullptr) {
            break;
        }
        const LearnedActiveSkill* pkLearned = g_pfnLearnedSource(static_cast<std::uint16_t>(uiId));
        if (pkLearned == nullptr) {
            break;
        }
        for (std::size_t i = 0; i < kSum.size(); i++) {
            kSum[i] = static_cast<std::uint8_t>(kSum[i] + pkLearned->aucPower[i]);
        }
    }
    return kSum;
}

std::uint32_t GetSkillCooldownMs(std::uint16_t usId) {
    const std::uint8_t* pucRecord = GetActiveSkillInfo(usId);
    std::uint32_t uiCooldown = 0;
    if (!FieldU32(pucRecord, kActiveSkillCooldownOffset, uiCooldown)) {
        return 0;
    }
    const std::uint32_t uiLevel = SumFamilyPower(usId)[3];
    if (uiLevel == 0) {
        return uiCooldown;
    }
    std::uint32_t uiReduction = 0;
    if (!FieldU32(pucRecord, kActiveSkillCooldownReductionOffset + 4 * (uiLevel - 1),
                  uiReduction)) {
        return 0; // the record ends before the reduction it names
    }
    return uiReduction < uiCooldown ? uiCooldown - uiReduction : 0;
}

bool IsActiveSkillFlagged(std::uint16_t usId) {
    const std::uint8_t* pucRecord = GetActiveSkillInfo(usId);
    BoundedReader kReader = DataTable::GetRecordReaderOf(pucRecord);
    std::uint8_t ucFlag = 0;
    return kReader.Seek(kActiveSkillFlagOffset) && kReader.U8(ucFlag) && ucFlag != 0;
}

bool IsMiniRoomSkill(std::uint16_t usId) {
    const std::uint8_t* pucRecord = FindActiveSkillViewByName(kMiniRoomSkillName);
    std::uint16_t usRecordId = kNoSkillId;
    return DataTable::GetRecordReaderOf(pucRecord).U16(usRecordId) && usRecordId == usId;
}
