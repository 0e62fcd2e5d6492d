// The department-7 messages on the other objects of the field: what the characters show and take
// off, the players, monsters, NPCs and doors that come into view (their brief records go to the
// character manager, whose readers check them), the dropped and lying items, the area effects,
// the characters that leave and the server's timing of their abnormal states. The object
// effects are GameObjectEffects.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/Item.h"
#include "client/characters/MainChar.h"
#include "client/game/GameAura.h"
#include "client/game/GameDispatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/services/GameEvents.h"
#include "client/services/GroundSkillEffects.h"
#include "client/services/LevelTables.h"
#include "client/services/ListTrace.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/world/World.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "platform/system/DebugOutput.h"

namespace {

constexpr std::uint16_t kObjectDepartment = 7;
constexpr std::uint16_t kEquipCommand = 2;
constexpr std::uint16_t kEquipUpgradeCommand = 3;
constexpr std::uint16_t kUnequipCommand = 4;
constexpr std::uint16_t kWeaponTitleCommand = 5;
constexpr std::uint16_t kPlayerCommand = 6;

// The effect of a character coming into view.
constexpr const char kRegenEffect[] = "Regen";

// The player brief's glow-look and level bytes.
constexpr std::size_t kPlayerGlowOffset = 155;
constexpr std::size_t kPlayerLevelOffset = 156;

// "MobInfo.brn": the display name; "WeaponTitleData.brn": the prefix and the title word.
constexpr std::size_t kMobNameOffset = 34;
constexpr std::size_t kMobNameSize = 32;
constexpr std::size_t kTitlePrefixOffset = 3;
constexpr std::size_t kTitleWordOffset = 19;
constexpr std::size_t kTitleWordSize = 16;

// The door states that open and close a door's block.
constexpr std::uint8_t kDoorOpen = 0;
constexpr std::uint8_t kDoorClosed = 1;
constexpr std::uint8_t kDoorClosedToo = 2;

// The abnormal-state kinds whose timing is traced.
constexpr std::uint32_t kTracedStateKind = 459;
constexpr std::uint32_t kTracedStateKindToo = 460;
// "11ABSTATE_CHANGE: %s<Keldora> abnormal state %f<seconds>.\n" in the client's code page.
constexpr const char kAbStateTrace[] =
    "11ABSTATE_CHANGE: %s\xc4\xcc\xb5\xb5\xb6\xf3 \xbb\xf3\xc5\xc2 \xc0\xcc\xbb\xf3\xc0\xd3 "
    "%f\xc3\xca.\n";

// The trace of a list whose count names more entries than its body holds: the command, the
// entries left and the count.
constexpr const char kListRestTrace[] = "brief list 7/%u: %u of %u entries beyond the body\n";

// ListRecordCount
//   The records of a brief list whose length the character manager accepted (a count byte and
//   exactly that many records); 0 for any other body.
std::uint32_t ListRecordCount(BriefKind eKind, const std::uint8_t* pucBody,
                              std::uint32_t uiLength) {
    if (pucBody == nullptr || uiLength == 0) {
        return 0;
    }
    const std::size_t uiCount = pucBody[0];
    return uiLength == 1 + uiCount * GetBriefRecordSize(eKind) ? static_cast<std::uint32_t>(uiCount)
                                                               : 0;
}

// ListRecord
//   The record of the list at the index.
const std::uint8_t* ListRecord(BriefKind eKind, const std::uint8_t* pucBody,
                               std::uint32_t uiIndex) {
    return pucBody + 1 + static_cast<std::size_t>(uiIndex) * GetBriefRecordSize(eKind);
}

// SeesChar
//   Whether the character stands within the player's view range of the player's look-at point.
bool SeesChar(const Char& kChar) {
    if (g_PKMAINCHAR == nullptr) {
        return false;
    }
    const NiPoint3 kDelta = kChar.GetPositionRef() - g_PKMAINCHAR->GetLookAtPositionRef();
    return kDelta.Length() <= static_cast<float>(g_PKMAINCHAR->m_uiViewRange);
}

// PlayRegen
//   "Regen" at the character's look-at point, one unit along y, at scale 1.
void PlayRegen(const Char& kChar) {
    const NiPoint3& kAt = kChar.GetLookAtPositionRef();
    EffectManager::AddEffectAt(kRegenEffect, kAt.x, kAt.y + 1.0f, kAt.z, 0.0f, 0.0f, 0.0f,
                               GetFrameNow(), 1.0f);
}

// HasAura
//   Whether an aura effect of the character runs already.
bool HasAura(const Char& kChar) {
    for (const Effect* pkEffect : EffectManager::GetEffects()) {
        if (pkEffect->IsAura() && pkEffect->GetOwner() == &kChar) {
            return true;
        }
    }
    return false;
}

// ApplyAura
//   The class aura of the level on an aura class, once per character.
void ApplyAura(Char& kChar, std::uint8_t ucLevel) {
    // The level itself is kept by the character's record of the character-core side.
    if (!HasAura(kChar)) {
        AttachClassAura(kChar, kChar.GetClassId(), GetClassAuraEffect(ucLevel));
    }
}

// ReadRowText
//   The text field of a table row (its bytes up to a zero, within the row) into kOut; false
//   for no row or a row that ends before the field.
bool ReadRowText(const std::uint8_t* pucRow, std::size_t uiOffset, std::size_t uiSize,
                 std::string& kOut) {
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    if (!kRow.Seek(uiOffset) || kRow.Remaining() == 0) {
        return false;
    }
    const std::size_t uiField = std::min(kRow.Remaining(), uiSize);
    std::vector<char> kText(uiField + 1, '\0');
    if (!kRow.Text(kText.data(), kText.size(), uiField)) {
        return false;
    }
    kOut = kText.data();
    return true;
}

// ClearStatusTitle
//   The status window's title display shows none.
void ClearStatusTitle(GameFrameWork& rkFrameWork) {
    if (CharInfoWin* pkWin = rkFrameWork.GetCharInfoWin()) {
        pkWin->SetCurrentTitle(0, 0);
    }
}

// ShowsWeapon
//   Whether the item's "ItemInfo.brn" class is the weapon class.
bool ShowsWeapon(std::uint16_t usItemId) {
    const std::uint8_t* pucRow = GetItemInfo(usItemId);
    if (pucRow == nullptr) {
        return false;
    }
    BoundedReader kRow = DataTable::GetRecordReaderOf(pucRow);
    std::uint32_t uiClass = 0;
    return kRow.Seek(Item::kClassOffset) && kRow.U32(uiClass) &&
           uiClass == GameFrameWork::kWeaponItemClass;
}

// ApplyDoor
//   A door record: created unless it is the player's handle; its block opened for state 0,
//   closed for 1 and 2.
void ApplyDoor(const std::uint8_t* pucRecord) {
    DoorBriefInfo kRecord;
    if (!DoorBriefInfo::Read(pucRecord, DoorBriefInfo::kSize, kRecord)) {
        return;
    }
    if (kRecord.usHandle != GetOwnHandle()) {
        CharManager::GetInstance().CreateDoorFromBrief(kRecord);
    }
    char acName[DoorBriefInfo::kNameSize + 1];
    kRecord.GetName(acName);
    if (kRecord.ucMode == kDoorOpen) {
        World::GetInstance().ApplyDoorBlock(acName, 1);
    } else if (kRecord.ucMode == kDoorClosed || kRecord.ucMode == kDoorClosedToo) {
        World::GetInstance().ApplyDoorBlock(acName, 0);
    }
}

// ForEachStateOfKind
//   Calls fnVisit for each of the character's state entries whose "AbState.brn" kind is the
//   key.
template <class Visit>
void ForEachStateOfKind(Char& kChar, std::uint32_t uiKey, Visit&& fnVisit) {
    std::vector<std::uint16_t> kIds;
    for (const AbStateEntry& kEntry : kChar.GetAbStateList()) {
        std::uint32_t uiKind = 0;
        if (GetAbStateKind(kEntry.m_usId, uiKind) && uiKind == uiKey) {
            kIds.push_back(kEntry.m_usId);
        }
    }
    for (std::uint16_t usId : kIds) {
        if (AbStateEntry* pkEntry = kChar.FindAbState(usId)) {
            fnVisit(*pkEntry);
        }
    }
}

// UpdateStateTiming
//   The effect manager's timing of the state on the character.
void UpdateStateTiming(std::uint16_t usHandle, std::uint32_t uiKey, std::uint32_t uiMs,
                       std::uint32_t uiValue) {
    const std::uint32_t auiRecord[3] = {uiKey, uiMs, uiValue};
    EffectManager::SetAbStateTiming(auiRecord, usHandle);
}

} // namespace

std::string GameFrameWork::GetWeaponTitleText(std::uint16_t usMobId, std::uint8_t ucLevel) {
    std::string kName;
    if (!ReadRowText(GetMobInfo(usMobId), kMobNameOffset, kMobNameSize, kName) ||
        ucLevel >= LevelDataTable::kLevelCount) {
        return std::string();
    }
    const std::uint8_t* pucRecord = GetWeaponTitleTable().GetRecordByLevel(usMobId, ucLevel);
    std::string kPrefix;
    std::string kTitle;
    if (pucRecord == nullptr ||
        !ReadRowText(pucRecord, kTitlePrefixOffset, kTitleWordSize, kPrefix) ||
        !ReadRowText(pucRecord, kTitleWordOffset, kTitleWordSize, kTitle)) {
        return std::string();
    }
    return kPrefix.empty() ? kName + " " + kTitle : kPrefix + " " + kName + " " + kTitle;
}

std::uint32_t GameFrameWork::OnBriefEquip(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usItemId = 0;
    if (!kReader.U16(usHandle) || !kReader.U16(usItemId)) {
        return uiLength;
    }
    if (Char* pkChar = FindCharOrRequest(usHandle, kObjectDepartment, kEquipCommand)) {
        pkChar->EquipItemById(usItemId);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefEquipUpgrade(std::uint32_t uiLength,
                                                 const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usItemId = 0;
    std::uint8_t ucUpgrade = 0;
    if (!kReader.U16(usHandle) || !kReader.U16(usItemId) || !kReader.U8(ucUpgrade)) {
        return uiLength;
    }
    if (Char* pkChar = FindCharOrRequest(usHandle, kObjectDepartment, kEquipUpgradeCommand)) {
        pkChar->EquipItemWithLevel(usItemId, ucUpgrade);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefUnequip(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucSlot = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucSlot)) {
        return uiLength;
    }
    Char* pkChar = FindCharOrRequest(usHandle, kObjectDepartment, kUnequipCommand);
    if (pkChar == nullptr || ucSlot >= kEquipSlotCount) {
        return uiLength;
    }
    pkChar->UnequipPosition(ucSlot);
    if (pkChar->m_uiTitleKind != kWeaponTitleKind) {
        return uiLength;
    }
    if (ucSlot == kWeaponTitleSlot) {
        pkChar->SetTitleText(GetCharacterTitleTable().GetTitleText(0, 0));
        pkChar->SetTitleShown(false);
    }
    ClearStatusTitle(*this);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefEquipWeaponTitle(std::uint32_t uiLength,
                                                     const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint16_t usItemId = 0;
    std::uint8_t ucUpgrade = 0;
    std::uint16_t usTitleMob = 0;
    std::uint8_t ucTitleLevel = 0;
    if (!kReader.U16(usHandle) || !kReader.U16(usItemId) || !kReader.U8(ucUpgrade) ||
        !kReader.U16(usTitleMob) || !kReader.U8(ucTitleLevel)) {
        return uiLength;
    }
    Char* pkChar = FindCharOrRequest(usHandle, kObjectDepartment, kWeaponTitleCommand);
    if (pkChar == nullptr) {
        return uiLength;
    }
    pkChar->EquipItemWithLevel(usItemId, ucUpgrade);
    if (pkChar->m_uiTitleKind != kWeaponTitleKind || !ShowsWeapon(usItemId)) {
        return uiLength;
    }
    if (usTitleMob == kNoTitleMob) {
        pkChar->SetTitleShown(false);
        ClearStatusTitle(*this);
        return uiLength;
    }
    const std::string kText = GetWeaponTitleText(usTitleMob, ucTitleLevel);
    if (!kText.empty()) {
        pkChar->SetTitleText(kText.c_str());
        pkChar->SetTitleShown(true);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefPlayer(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    PlayerBriefInfo kRecord;
    if (IsCharLookupBlocked() || !PlayerBriefInfo::Read(pucBody, uiLength, kRecord) ||
        kRecord.ucClassId == 0) {
        return uiLength;
    }
    if (kRecord.usHandle != GetOwnHandle()) {
        CharManager::GetInstance().AddPlayerFromBrief(kRecord);
    }
    Char* pkChar = FindCharOrRequest(kRecord.usHandle, kObjectDepartment, kPlayerCommand);
    if (pkChar == nullptr) {
        return uiLength;
    }
    if (SeesChar(*pkChar)) {
        PlayRegen(*pkChar);
    }
    pkChar->SetLookGlow(pucBody[kPlayerGlowOffset] != 0);
    ApplyAura(*pkChar, pucBody[kPlayerLevelOffset]);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefPlayerList(std::uint32_t uiLength,
                                               const std::uint8_t* pucBody) {
    if (IsCharLookupBlocked()) {
        return uiLength;
    }
    CharManager& rkManager = CharManager::GetInstance();
    rkManager.AddPlayersFromBriefList(pucBody, uiLength);
    const std::uint32_t uiCount = ListRecordCount(BriefKind::Player, pucBody, uiLength);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        const std::uint8_t* pucRecord = ListRecord(BriefKind::Player, pucBody, ui);
        PlayerBriefInfo kRecord;
        if (!PlayerBriefInfo::Read(pucRecord, PlayerBriefInfo::kSize, kRecord)) {
            continue;
        }
        if (Char* pkChar = rkManager.FindByHandle(kRecord.usHandle)) {
            ApplyAura(*pkChar, pucRecord[kPlayerLevelOffset]);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefMob(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    MobBriefInfo kRecord;
    if (!MobBriefInfo::Read(pucBody, uiLength, kRecord)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().CreateMobFromBrief(kRecord);
    // The boss map's minimap icon comes with the minimap window.
    if (pkChar == nullptr) {
        return uiLength;
    }
    if (!pkChar->IsNpc() && SeesChar(*pkChar)) {
        PlayRegen(*pkChar);
    }
    if (NiNode* pkRoot = pkChar->GetRootNode()) {
        pkRoot->Update(0.0f);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefMobList(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    CharManager& rkManager = CharManager::GetInstance();
    rkManager.CreateMobsFromBriefList(pucBody, uiLength);
    // The minimap's monster icons come with the minimap window.
    const std::uint32_t uiCount = ListRecordCount(BriefKind::Mob, pucBody, uiLength);
    for (std::uint32_t ui = 0; ui < uiCount; ui++) {
        MobBriefInfo kRecord;
        if (!MobBriefInfo::Read(ListRecord(BriefKind::Mob, pucBody, ui), MobBriefInfo::kSize,
                                kRecord)) {
            continue;
        }
        Char* pkChar = rkManager.FindByHandle(kRecord.usHandle);
        if (pkChar != nullptr && pkChar->GetRootNode() != nullptr) {
            pkChar->GetRootNode()->Update(0.0f);
        }
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefItemDrop(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (ItemDropEvent::Create(this, pucBody, uiLength) == nullptr) {
        return uiLength;
    }
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usDropper = 0;
    if (!kReader.Seek(ItemDropEvent::kWaitHandleOffset) || !kReader.U16(usDropper)) {
        return uiLength;
    }
    const Char* pkDropper = CharManager::GetInstance().FindByHandle(usDropper);
    if (pkDropper != nullptr && pkDropper->IsMobActive()) {
        TriggerPlayGuide(kDropGuideTopic);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefGroundItemList(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    g_kGroundItems.ReceiveGroundItemList(pucBody, uiLength);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefAreaEffectList(std::uint32_t uiLength,
                                                   const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint8_t ucCount = 0;
    if (!kReader.U8(ucCount)) {
        return uiLength;
    }
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        if (kReader.Remaining() < kAreaEffectRecordSize) {
            TraceListCut(kListRestTrace, 13u, ucCount - ui, static_cast<unsigned>(ucCount));
            break;
        }
        AddGroundSkillEffect(pucBody + kReader.Position(), kAreaEffectRecordSize);
        kReader.Skip(kAreaEffectRecordSize);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefLeave(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    if (!kReader.U16(usHandle)) {
        return uiLength;
    }
    // In a MiniHouse state a known character's house objects are released first; that step
    // comes with the MiniHouse object map.
    CharManager::GetInstance().DeferRemoval(usHandle);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefDoor(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    if (uiLength >= DoorBriefInfo::kSize) {
        ApplyDoor(pucBody);
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefDoorList(std::uint32_t uiLength, const std::uint8_t* pucBody) {
    std::uint8_t ucCount = 0;
    if (!CheckBriefList(BriefKind::Door, pucBody, uiLength, ucCount)) {
        return uiLength;
    }
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        ApplyDoor(ListRecord(BriefKind::Door, pucBody, ui));
    }
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefAbStateTime(std::uint32_t uiLength,
                                                const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint32_t uiKey = 0;
    std::uint32_t uiMs = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U16(usHandle) || !kReader.U32(uiKey) || !kReader.U32(uiMs) ||
        !kReader.U32(uiValue)) {
        return uiLength;
    }
    Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
    if (pkChar != nullptr && pkChar->HasAbStateKind(uiKey)) {
        const auto fSeconds = static_cast<float>(uiMs / 1000);
        ForEachStateOfKind(*pkChar, uiKey, [&](AbStateEntry& rkEntry) {
            rkEntry.m_uiStackCount = uiValue;
            rkEntry.m_fRemainingTime = fSeconds;
            if (uiKey == kTracedStateKind || uiKey == kTracedStateKindToo) {
                char acLine[160];
                std::snprintf(acLine, sizeof(acLine), kAbStateTrace, pkChar->GetName(),
                              static_cast<double>(rkEntry.m_fRemainingTime));
                OutputDebugStringA(acLine);
            }
        });
    }
    UpdateStateTiming(usHandle, uiKey, uiMs, uiValue);
    return uiLength;
}

std::uint32_t GameFrameWork::OnBriefAbStateValues(std::uint32_t uiLength,
                                                  const std::uint8_t* pucBody) {
    BoundedReader kReader(pucBody, uiLength);
    std::uint16_t usHandle = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.U16(usHandle) || !kReader.U8(ucCount)) {
        return uiLength;
    }
    for (std::uint32_t ui = 0; ui < ucCount; ui++) {
        std::uint32_t uiKey = 0;
        std::uint32_t uiMs = 0;
        std::uint32_t uiValue = 0;
        if (kReader.Remaining() < kAbStateValueSize) {
            TraceListCut(kListRestTrace, 25u, ucCount - ui, static_cast<unsigned>(ucCount));
            break;
        }
        kReader.U32(uiKey);
        kReader.U32(uiMs);
        kReader.U32(uiValue);
        UpdateStateTiming(usHandle, uiKey, uiMs, uiValue);
        Char* pkChar = CharManager::GetInstance().FindByHandle(usHandle);
        if (pkChar != nullptr && pkChar->HasAbStateKind(uiKey)) {
            ForEachStateOfKind(*pkChar, uiKey,
                               [&](AbStateEntry& rkEntry) { rkEntry.m_uiStackCount = uiValue; });
        }
    }
    return uiLength;
}

void RegisterObjectCases(GameDispatchTable& rkTable) {
    // A single brief record needs its whole record; the lists are checked by their readers
    // (the character manager's, the ground items'), so their least body is 0.
    static constexpr GameHandlerCase akCases[] = {
        {2, 4, &GameFrameWork::OnBriefEquip},
        {3, 5, &GameFrameWork::OnBriefEquipUpgrade},
        {4, 3, &GameFrameWork::OnBriefUnequip},
        {5, 8, &GameFrameWork::OnBriefEquipWeaponTitle},
        {6, PlayerBriefInfo::kSize, &GameFrameWork::OnBriefPlayer},
        {7, 0, &GameFrameWork::OnBriefPlayerList},
        {8, MobBriefInfo::kSize, &GameFrameWork::OnBriefMob},
        {9, 0, &GameFrameWork::OnBriefMobList},
        {10, 15, &GameFrameWork::OnBriefItemDrop},
        {11, 0, &GameFrameWork::OnBriefGroundItemList},
        {13, 1, &GameFrameWork::OnBriefAreaEffectList},
        {14, 2, &GameFrameWork::OnBriefLeave},
        {15, DoorBriefInfo::kSize, &GameFrameWork::OnBriefDoor},
        {16, 0, &GameFrameWork::OnBriefDoorList},
        {17, GameFrameWork::kObjectEffectRecordSize, &GameFrameWork::OnBriefObjectEffect},
        {18, 1, &GameFrameWork::OnBriefObjectEffectList},
        // 7/19 and 7/20, the MiniHouse objects of the field, come with the MiniHouse object map.
        {24, 14, &GameFrameWork::OnBriefAbStateTime},
        {25, 3, &GameFrameWork::OnBriefAbStateValues},
    };
    rkTable.AddHandlers(kObjectDepartment, akCases);
}
