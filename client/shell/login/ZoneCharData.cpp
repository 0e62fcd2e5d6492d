/*
 * Takes the server messages that carry character data and passes their bodies to the records that
 * keep them, such as PlayerData, SkillList and the inventory. A body goes through a size check
 * here or is handed over with its length for the receiver to judge. A handled command returns
 * uiLength whether the body was kept, refused or dropped, so the message counts as consumed; a
 * foreign department or an unlisted command returns 0. Bodies are read in place as little-endian
 * bytes.
 */
#include "client/shell/login/ZoneCharData.h"

#include <cstdio>

#include "client/characters/Inventory.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/shell/ChargedEffectList.h"
#include "client/shell/MainCharZoneData.h"
#include "client/shell/login/NetMessageCheck.h"
#include "client/windows/status/StoreSetting.h"
#include "client/windows/travel/QuestManager.h"
#include "client/windows/travel/SkillList.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/LittleEndian.h"

namespace {

// Refuse
//   The refusal of a body its receiver found out of layout; the message stays consumed.
std::uint32_t Refuse(KtNetConnection* pkConnection, std::uint32_t uiCommand, std::uint32_t uiLength,
                     const char* pcWhy) {
    // Used when a receiver returns false; the size checks report a bad body themselves and need no
    // second refusal.
    RefuseMessage(pkConnection, kCharDataDepartment, uiCommand, uiLength, pcWhy);
    return uiLength;
}

// Drop
//   A body that fits but has no record to go to (the record could not be made): logged and
//   consumed; the server did nothing wrong, so its connection stays.
std::uint32_t Drop(std::uint32_t uiCommand, std::uint32_t uiLength, const char* pcWhy) {
    char acLine[128];
    // The line is cut to 127 characters and a terminator if the reason is long.
    std::snprintf(acLine, sizeof(acLine), "dropped 4/%u (%u bytes): %s\n", uiCommand, uiLength,
                  pcWhy);
    OutputDebugStringA(acLine);
    return uiLength;
}

// CheckCountedList
//   True when the body holds a u16 count at uiCountOffset and exactly uiHeader + count x
//   uiEntrySize bytes; otherwise the message is refused.
bool CheckCountedList(KtNetConnection* pkConnection, std::uint32_t uiCommand,
                      std::uint32_t uiLength, const std::uint8_t* pucBody,
                      std::uint32_t uiCountOffset, std::uint32_t uiHeader,
                      std::uint32_t uiEntrySize) {
    // The header must be known to be present before the count inside it is read. Callers therefore
    // have to pass a uiCountOffset whose two bytes lie within uiHeader.
    if (!CheckMinimumBody(pkConnection, kCharDataDepartment, uiCommand, uiLength, uiHeader)) {
        return false;
    }
    const std::uint16_t usCount = LittleEndian::LoadU16(pucBody + uiCountOffset);
    // With a header of 2 bytes, entries of 4 and a count of 3, a body of exactly 14 bytes passes;
    // a shorter or longer one does not.
    return CheckCountedBody(pkConnection, kCharDataDepartment, uiCommand, uiLength, uiHeader,
                            usCount, uiEntrySize);
}

// The command number is defined in two places; this stops the build when they drift apart, which
// would send the wrong message to ReceiveZoneData.
static_assert(kMainCharCommand == MainCharZoneData::kCommand);

} // namespace

std::uint32_t ReceiveZoneCharData(KtNetConnection* pkConnection, std::uint32_t uiDepartment,
                                  std::uint32_t uiCommand, std::uint32_t uiLength,
                                  const std::uint8_t* pucBody) {
    if (uiDepartment != kCharDataDepartment) {
        return 0;
    }
    PlayerData& kPlayer = PlayerData::Get();
    switch (uiCommand) {
    case kCharBriefCommand:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kCharBriefSize)) {
            // Only the lowest bit counts: a byte of 3 sets the flag and a byte of 2 clears it. The
            // same body then goes on whole to the player record.
            SkillList::GetInstance().SetFlag((pucBody[kCharBriefSkillFlagOffset] & 1) != 0);
            kPlayer.SetCurrentRecord(pucBody);
        }
        return uiLength;
    case kShapeCommand:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kShapeSize)) {
            kPlayer.SetLook(pucBody);
        }
        return uiLength;
    case kQuestListCommand:
    case kQuestDataCommand: {
        QuestManager* pkQuests = QuestManager::Get();
        // Both quest messages share this test, and without a manager the body is dropped before
        // its layout is looked at.
        if (pkQuests == nullptr) {
            return Drop(uiCommand, uiLength, "no quest manager to take it");
        }
        const bool bTaken = uiCommand == kQuestListCommand
                                ? pkQuests->ReceiveQuestList(pucBody, uiLength)
                                : pkQuests->ReceiveQuestData(pucBody, uiLength);
        if (!bTaken) {
            return Refuse(pkConnection, uiCommand, uiLength, "the quest body breaks its layout");
        }
        return uiLength;
    }
    case kStoredRecordsCommand:
        // The && keeps SetStoredRecords from seeing a body that failed the count check, and keeps
        // such a body from being refused a second time. The skill ids and charged effects below
        // follow the same pattern.
        if (CheckCountedList(pkConnection, uiCommand, uiLength, pucBody, kStoredRecordsCountOffset,
                             kStoredRecordsHeader, kStoredRecordSize) &&
            !kPlayer.SetStoredRecords(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength, "the records were not kept");
        }
        return uiLength;
    case kSkillListCommand:
        // No size check comes first: the list gets the length and decides by its return value. The
        // inventory is handled the same way.
        if (!SkillList::GetInstance().ReceiveSkills(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength, "the skill list breaks its layout");
        }
        return uiLength;
    case kSkillIdsCommand:
        if (CheckCountedList(pkConnection, uiCommand, uiLength, pucBody, 0, kSkillIdsHeader,
                             kSkillIdSize) &&
            !SkillList::GetInstance().ReceiveIdList(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength, "the skill ids were not kept");
        }
        return uiLength;
    case kInventoryCommand:
        if (!g_kInventory.ReceiveItems(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength, "the inventory breaks its layout");
        }
        return uiLength;
    case kMainCharCommand:
        // The size is checked before the character is looked for, so a body of the wrong size is
        // not treated as a mere drop when no main character exists.
        if (!CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength,
                            MainCharZoneData::kSize)) {
            return uiLength;
        }
        if (g_PKMAINCHAR == nullptr) {
            return Drop(uiCommand, uiLength, "no main character to take it");
        }
        if (!g_PKMAINCHAR->ReceiveZoneData(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength,
                          "the character data breaks its layout");
        }
        return uiLength;
    case kChargedEffectsCommand:
        if (CheckCountedList(pkConnection, uiCommand, uiLength, pucBody, 0, kChargedEffectsHeader,
                             kChargedEffectSize) &&
            !ChargedEffectList::Get().LoadFromMessage(pucBody, uiLength)) {
            return Refuse(pkConnection, uiCommand, uiLength, "the charged effects were not kept");
        }
        return uiLength;
    case kGambleAmountsCommand:
        if (CheckFixedBody(pkConnection, uiDepartment, uiCommand, uiLength, kGambleAmountsSize)) {
            // Two 8-byte amounts follow each other at offsets 0 and 8. They are loaded unsigned
            // and then taken as signed, so eight FF bytes mean -1.
            kPlayer.SetGambleCoins(static_cast<std::int64_t>(LittleEndian::LoadU64(pucBody)));
            kPlayer.SetGambleAmount2(static_cast<std::int64_t>(LittleEndian::LoadU64(pucBody + 8)));
        }
        return uiLength;
    default:
        return 0;
    }
}

std::uint32_t ReceiveStoreSetting(KtNetConnection* pkConnection, std::uint32_t uiLength,
                                  const std::uint8_t* pucBody) {
    // The first byte is read only once the size has been accepted. A count above
    // kStoreSettingMaximum is consumed without a refusal and leaves the present slot count
    // unchanged.
    if (CheckFixedBody(pkConnection, kStoreSettingDepartment, kStoreSettingCommand, uiLength,
                       kStoreSettingSize) &&
        pucBody[0] <= kStoreSettingMaximum) {
        SetStoreSlotCount(pucBody[0]);
    }
    return uiLength;
}
