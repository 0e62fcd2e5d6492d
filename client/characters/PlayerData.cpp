/*
 * Keeps the account, the character list and the current character's values in fixed-size storage,
 * filled from byte blocks whose counts are clamped or checked where they vary. m_iCharCount marks
 * how many leading list entries are valid, and the searches, the append and the removal all go by
 * it. Stat pairs come singly or in counted lists; both ways end in ApplyStatPair, which picks the
 * destination from the pair's index. The constructor runs Reset, so the defaults stand before a
 * setter is called.
 */
#include "client/characters/PlayerData.h"

#include <cstring>

#include "client/characters/MainChar.h"
#include "platform/system/LittleEndian.h"

PlayerData g_kPlayerData;

namespace {

// The stat indexes of a pair past the sixteen stats.
constexpr std::uint8_t kMaxHPIndex = 16;
constexpr std::uint8_t kMaxSPIndex = 17;
constexpr std::uint8_t kFirstExtraIndex = 18;

// The development default of the current map name.
constexpr const char* kDefaultMapName = "Rou";
constexpr const char* kDefaultName = "Tester";

} // namespace

PlayerData& PlayerData::Get() {
    return g_kPlayerData;
}

PlayerData::PlayerData() {
    // Members such as m_iCharCount and m_bySelectedSlot have no initializer, so Reset gives them
    // their first values; a new member of that kind must be set there too.
    Reset();
}

void PlayerData::Reset() {
    std::memset(m_acAccountName, 0, sizeof(m_acAccountName));
    ClearZoneCharRecord();
    std::memset(m_abyWorldLoginBlock, 0, sizeof(m_abyWorldLoginBlock));
    m_iCharCount = 0;
    for (CharListEntry& kEntry : m_akCharList) {
        kEntry = CharListEntry();
    }
    m_bySelectedSlot = kNoSlot;
    m_kCurrent = CurrentCharRecord();
    m_kCurrent.SetName(kDefaultName);
    m_kCurrent.SetMapName(Name12(kDefaultMapName));
    m_kCurrent.SetPosition(kDefaultPositionX, kDefaultPositionY);
    // Must come before SetClass, which keeps the other bits of byte 0. From zero, class 1 gives
    // 0x04, with the gender and the two-bit field 0.
    std::memset(m_kAppearance, 0, sizeof(m_kAppearance));
    SetClass(1);
    m_kStats = CharStatBlock();
    m_iStoredRecordCount = 0;
    std::memset(m_akStoredRecords, 0, sizeof(m_akStoredRecords));
    m_iFreeStatPoints = 0;
    m_uiKillPoints = 0;
    m_i64GambleCoins = 0;
    m_i64GambleAmount2 = 0;
    std::memset(m_auiExtraStats, 0, sizeof(m_auiExtraStats));
}

void PlayerData::SetAccountName(const char* pcName) {
    // Clearing all 19 bytes supplies the terminator, because the copy below moves at most 18
    // characters and adds none. The text must therefore not be the stored name itself.
    std::memset(m_acAccountName, 0, sizeof(m_acAccountName));
    if (pcName != nullptr) {
        std::memcpy(m_acAccountName, pcName, strnlen(pcName, kAccountNameLength));
    }
}

void PlayerData::SetWorldLoginBlock(const std::uint8_t* puc64) {
    std::memcpy(m_abyWorldLoginBlock, puc64, kWorldLoginBlockSize);
}

void PlayerData::SetCharList(const std::uint8_t* pucEntries, std::uint32_t uiCount) {
    // An announced 7 keeps the first 5. When 2 entries follow a list of 5, places 2 to 4 keep
    // their old bytes, out of reach because the count is 2.
    const std::uint32_t uiKept =
        pucEntries == nullptr ? 0 : (uiCount < kMaxChars ? uiCount : kMaxChars);
    for (std::uint32_t i = 0; i < uiKept; i++) {
        m_akCharList[i] = CharListEntry::FromBytes(pucEntries + i * CharListEntry::kSize);
    }
    m_iCharCount = static_cast<std::int32_t>(uiKept);
}

const CharListEntry* PlayerData::GetCharEntry(std::int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= m_iCharCount) {
        return nullptr;
    }
    // Points into the list itself, so after a removal or a new list the same pointer can show
    // another character.
    return &m_akCharList[iIndex];
}

CharListEntry* PlayerData::FindCharBySlot(std::uint8_t ucSlot) {
    for (std::int32_t i = 0; i < m_iCharCount; i++) {
        if (m_akCharList[i].GetSlot() == ucSlot) {
            return &m_akCharList[i];
        }
    }
    return nullptr;
}

CharListEntry* PlayerData::GetSelectedChar() {
    // kNoSlot has no test of its own: it is searched like another slot byte and gives null as long
    // as no entry carries 0xFF.
    return FindCharBySlot(m_bySelectedSlot);
}

CharListEntry* PlayerData::FindCharByName(const std::uint8_t* puc16) {
    // Only the valid entries: the places past the count keep the bytes of removed characters
    // and of an earlier, longer list.
    for (std::int32_t i = 0; i < m_iCharCount; i++) {
        // All 16 bytes count, including those after a terminator, so the caller's name must be
        // padded the same way as the stored one.
        if (std::memcmp(m_akCharList[i].GetNameBytes(), puc16, CharListEntry::kNameSize) == 0) {
            return &m_akCharList[i];
        }
    }
    return nullptr;
}

// Slot numbers are independent of list places: with slots 0, 1 and 3 in use the answer is 2,
// whatever the order of the entries.
std::int32_t PlayerData::FindFreeSlot() const {
    for (std::int32_t iSlot = 0; iSlot < kMaxChars; iSlot++) {
        bool bUsed = false;
        for (std::int32_t i = 0; i < m_iCharCount; i++) {
            if (m_akCharList[i].GetSlot() == iSlot) {
                bUsed = true;
                break;
            }
        }
        if (!bUsed) {
            return iSlot;
        }
    }
    return -1;
}

bool PlayerData::AddCharEntry(const CharListEntry& kEntry) {
    if (m_iCharCount >= kMaxChars) {
        return false;
    }
    // A duplicate slot byte is not refused; the slot searches then return the earlier entry.
    m_akCharList[m_iCharCount] = kEntry;
    m_iCharCount++;
    return true;
}

void PlayerData::RemoveCharBySlot(std::uint8_t ucSlot) {
    for (std::int32_t i = 0; i < m_iCharCount; i++) {
        if (m_akCharList[i].GetSlot() == ucSlot) {
            // Closing the gap keeps the valid entries contiguous and in order: removing place 1 of
            // 4 moves 2 to 1 and 3 to 2. The selection is held by slot, not place, so it survives
            // the shift.
            for (std::int32_t j = i + 1; j < m_iCharCount; j++) {
                m_akCharList[j - 1] = m_akCharList[j];
            }
            m_iCharCount--;
            return;
        }
    }
}

void PlayerData::SetCurrentRecord(const std::uint8_t* puc97) {
    m_kCurrent.CopyFrom(puc97);
}

void PlayerData::AddExp(std::uint32_t uiAmount) {
    m_kCurrent.SetExp(m_kCurrent.GetExp() + uiAmount);
}

void PlayerData::SubExp(std::uint32_t uiAmount) {
    // A loss larger than the experience leaves 0 rather than wrapping to a huge value.
    const std::uint64_t ulExp = m_kCurrent.GetExp();
    m_kCurrent.SetExp(ulExp > uiAmount ? ulExp - uiAmount : 0);
}

void PlayerData::AddPoints(std::uint32_t uiAmount) {
    m_kCurrent.SetPoints(m_kCurrent.GetPoints() + uiAmount);
}

// The used total and the free points are left as they are.
void PlayerData::ClearStatPoints() {
    for (std::uint32_t i = 0; i < kPrimaryStatCount; i++) {
        m_kCurrent.SetStatPoint(i, 0);
    }
}

void PlayerData::AddStatPoint(std::uint32_t i, std::int8_t cStep) {
    // As an unsigned byte, -1 becomes 255, and the 8-bit sums wrap to a subtraction: 10 + 255 is
    // stored as 9. The free points take the signed step instead, so -1 raises 3 to 4.
    const auto ucStep = static_cast<std::uint8_t>(cStep);
    m_kCurrent.SetStatPointsUsed(
        static_cast<std::uint8_t>(m_kCurrent.GetStatPointsUsed() + ucStep));
    m_iFreeStatPoints -= cStep;
    if (i < kPrimaryStatCount) {
        m_kCurrent.SetStatPoint(i, static_cast<std::uint8_t>(m_kCurrent.GetStatPoint(i) + ucStep));
    }
}

void PlayerData::SetLook(const std::uint8_t* puc4) {
    std::memcpy(m_kAppearance, puc4, kAppearanceSize);
}

void PlayerData::SetClass(std::uint8_t ucClassId) {
    // 0x83 keeps bits 0-1 and the gender bit. Setting class 6 on 0x85 gives 0x81 | 0x18 = 0x99.
    m_kAppearance[0] =
        static_cast<std::uint8_t>((m_kAppearance[0] & 0x83) | ((ucClassId & 0x1F) << 2));
}

void PlayerData::SetGender(std::uint8_t ucGender) {
    m_kAppearance[0] = static_cast<std::uint8_t>((m_kAppearance[0] & 0x7F) | ((ucGender & 1) << 7));
}

std::uint32_t PlayerData::GetExtraStat(std::uint32_t i) const {
    return i < kExtraStatCount ? m_auiExtraStats[i] : 0;
}

void PlayerData::SetStatBase(const std::uint8_t* puc5) {
    ApplyStatPair(puc5, true);
}

void PlayerData::SetStatBonus(const std::uint8_t* puc5) {
    ApplyStatPair(puc5, false);
}

void PlayerData::ApplyStatPair(const std::uint8_t* puc5, bool bBase) {
    const std::uint8_t ucIndex = puc5[0];
    // The value sits unaligned after the index byte, least significant byte first: 03 0A 00 00 00
    // sets stat 3 to 10.
    const std::uint32_t uiValue = LittleEndian::LoadU32(puc5 + 1);
    // bBase matters just for these sixteen; the maximums and extra stats have one value each, so a
    // base pair and a bonus pair overwrite the same place.
    if (ucIndex < CharStatBlock::kStatCount) {
        if (bBase) {
            m_kStats.SetStatBase(ucIndex, uiValue);
        } else {
            m_kStats.SetStatBonus(ucIndex, uiValue);
        }
    } else if (ucIndex == kMaxHPIndex) {
        m_kStats.SetMaxHP(uiValue);
        // The own character is given the new maximum HP as well, but it may not exist yet when the
        // pair arrives.
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SetMaxHP(uiValue);
        }
    } else if (ucIndex == kMaxSPIndex) {
        m_kStats.SetMaxSP(uiValue);
    } else if (ucIndex >= kFirstExtraIndex && ucIndex < kFirstExtraIndex + kExtraStatCount) {
        m_auiExtraStats[ucIndex - kFirstExtraIndex] = uiValue;
    }
}

bool PlayerData::ApplyStatBaseList(const std::uint8_t* pucBody, std::size_t uiLength) {
    return ApplyStatList(pucBody, uiLength, true);
}

bool PlayerData::ApplyStatBonusList(const std::uint8_t* pucBody, std::size_t uiLength) {
    return ApplyStatList(pucBody, uiLength, false);
}

bool PlayerData::ApplyStatList(const std::uint8_t* pucBody, std::size_t uiLength, bool bBase) {
    if (pucBody == nullptr || uiLength < 1) {
        return false;
    }
    const std::size_t uiCount = pucBody[0];
    // Tested before the first pair is applied, so a bad body leaves no half-done update. Three
    // pairs need exactly 16 bytes; a lone zero count succeeds and changes nothing.
    if (uiLength != 1 + uiCount * kStatPairSize) {
        return false;
    }
    for (std::size_t i = 0; i < uiCount; i++) {
        ApplyStatPair(pucBody + 1 + i * kStatPairSize, bBase);
    }
    return true;
}

bool PlayerData::SetStoredRecords(const std::uint8_t* pucBody, std::size_t uiLength) {
    if (pucBody == nullptr || uiLength < kStoredRecordsOffset) {
        return false;
    }
    const std::size_t uiCount = LittleEndian::LoadU16(pucBody + kStoredCountOffset);
    // The length test above keeps the subtraction from wrapping. An 80-byte body has room for 74 /
    // 36 = 2 records, so a count of 3 fails, while spare bytes at the end are accepted. The full
    // count is tested, not the clamped one: 60 announced records must all be present though 50 are
    // kept.
    if ((uiLength - kStoredRecordsOffset) / kStoredRecordSize < uiCount) {
        return false;
    }
    const std::size_t uiKept = uiCount < kMaxStoredRecords ? uiCount : kMaxStoredRecords;
    for (std::size_t i = 0; i < uiKept; i++) {
        std::memcpy(m_akStoredRecords[i], pucBody + kStoredRecordsOffset + i * kStoredRecordSize,
                    kStoredRecordSize);
    }
    // The new count hides records left from a longer earlier list, whose bytes are not cleared.
    m_iStoredRecordCount = static_cast<std::int32_t>(uiKept);
    return true;
}

const std::uint8_t* PlayerData::GetStoredRecord(std::int32_t iIndex) const {
    if (iIndex < 0 || iIndex >= m_iStoredRecordCount) {
        return nullptr;
    }
    return m_akStoredRecords[iIndex];
}

bool PlayerData::SetZoneCharRecord(const std::uint8_t* pucRecord, std::size_t uiSize) {
    if (pucRecord == nullptr || uiSize != kZoneCharRecordSize) {
        return false;
    }
    std::memcpy(m_aucZoneCharRecord, pucRecord, kZoneCharRecordSize);
    m_bZoneCharRecord = true;
    return true;
}

const std::uint8_t* PlayerData::GetZoneCharRecord() const {
    // The flag, not the content, tells whether a record came, so a record of all zero bytes is
    // still returned.
    return m_bZoneCharRecord ? m_aucZoneCharRecord : nullptr;
}

void PlayerData::ClearZoneCharRecord() {
    std::memset(m_aucZoneCharRecord, 0, sizeof(m_aucZoneCharRecord));
    m_bZoneCharRecord = false;
}
