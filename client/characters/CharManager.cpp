/*
 * Turns server records and appearance data into characters that one list owns, while two maps and
 * several side containers point into that list. A record body is checked for length, read into a
 * record and passed to the matching Create method, which places the character and hands it to Add.
 * Players take a second step: their model waits in a queue that Update and FlushPendingBuild work
 * off, while mobs and doors are built at once. Remove takes a character out again and brings the
 * list, the maps, the queue, the player's target and g_PKMAINCHAR into step, so deletion has to go
 * through it.
 */
#include "client/characters/CharManager.h"

#include <cstring>
#include <new>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharGameHooks.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/LookRows.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/characters/SkinningShaderDefaults.h"
#include "client/game/base/Directions.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/ClientDirectories.h"
#include "client/services/LevelTables.h"
#include "client/services/Name12.h"
#include "client/shell/NameLookups.h"
#include "engine/core/object/NiRefPtr.h"
#include "platform/system/LittleEndian.h"

namespace {

// The effect a guild-academy member wears.
constexpr const char* kAcademyEffect = "GuildAcademyBuff";

// "ActionViewInfo.brn": the action id byte.
constexpr std::uint32_t kActionIdOffset = 0;

// "MobInfo.brn": the NPC flag, the kind and the key name.
constexpr std::uint32_t kMobNpcFlagOffset = 82;
constexpr std::uint32_t kMobKindOffset = 99;
constexpr std::uint32_t kMobKeyNameOffset = 2;

// "MapInfo.brn": the map's display text.
constexpr std::uint32_t kMapDisplayOffset = 14;

// The gate whose shaders the outline option leaves alone.
constexpr const char* kUnshadedGate = "KQ_Gate5";

// The scale unit of a door record.
constexpr float kDoorScaleUnit = 0.001f;

// GroundPoint
//   The ground point under the record's (x, y): the world's, or (x, y, 0) without ground.
NiPoint3 GroundPoint(std::uint32_t uiX, std::uint32_t uiY) {
    NiPoint3 kPoint;
    GetCharWorldHooks().GetGroundPoint(static_cast<float>(uiX), static_cast<float>(uiY), kPoint);
    return kPoint;
}

// TurnedDirection
//   The direction of a byte turned by 90 degrees: (value + 90) mod 180 steps.
NiPoint3 TurnedDirection(std::uint8_t ucDirection) {
    // The sum is an int, so it does not wrap at 256 before the modulo: 100 gives 190 % 180 = 10,
    // and 255 gives 345 % 180 = 165.
    return GetDirectionFromByte(static_cast<std::uint8_t>((ucDirection + 90) % 180));
}

// IsOwnHandle
//   Whether the handle is the player's own character's: a record of it would replace that
//   character, so the brief records never carry it.
bool IsOwnHandle(std::uint16_t usHandle) {
    // kNoHandle is excluded because the player's character can still carry it before it gets its
    // real handle; a record with kNoHandle is therefore not taken for the player's own.
    return g_PKMAINCHAR != nullptr && usHandle != Char::kNoHandle &&
           g_PKMAINCHAR->GetHandle() == usHandle;
}

// RunRecordAction
//   The record's running action: its row's action started and sought to its elapsed time.
void RunRecordAction(Char* pkChar, const PlayerBriefInfo& kRecord, bool bSeek) {
    if (kRecord.ucActionIndex == PlayerBriefInfo::kNoAction) {
        return;
    }
    const std::uint8_t* pucRow = GetActionViewInfo(kRecord.ucActionIndex);
    if (pucRow == nullptr) {
        return;
    }
    // The action has to start before the seek, which then moves the action just started. An
    // elapsed time of 1500 ms seeks to 1.5. A row that yields no action byte falls back to action
    // 0.
    pkChar->DoAction(RowU8Or(pucRow, kActionIdOffset, 0));
    if (bSeek) {
        pkChar->SeekAction(true, static_cast<float>(kRecord.usActionElapsedMs) * 0.001f);
    }
}

// BeginAbStates
//   Every abnormal state of a record's set begins on the character, without a countdown.
void BeginAbStates(Char* pkChar, const std::uint8_t (&aucSet)[kAbStateSetSize]) {
    // The bit's index in the set is itself the state id passed on; -1.0f stands for no countdown.
    ForEachAbStateBit(aucSet, [pkChar](std::uint32_t i) {
        pkChar->BeginAbStateAction(static_cast<std::uint16_t>(i), -1.0f, 0);
    });
}

// ForEachListRecord
//   A list body's records, read one by one and handed to fnCreate in order; false for a body
//   whose length does not match its count (nothing handed on) and at the first record that
//   gives no character.
template <typename Record, typename Create>
bool ForEachListRecord(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength,
                       Create&& fnCreate) {
    std::uint8_t ucCount = 0;
    if (!CheckBriefList(eKind, pucBody, uiLength, ucCount)) {
        return false;
    }
    // Record i starts at 1 + i * kSize, the 1 skipping the count byte; with records of 157 bytes
    // the third starts at 315. Characters created before a failing record stay in the manager, so
    // false does not mean that nothing was made.
    for (std::uint32_t i = 0; i < ucCount; i++) {
        Record kRecord;
        if (!Record::Read(pucBody + 1 + i * Record::kSize, Record::kSize, kRecord) ||
            fnCreate(kRecord) == nullptr) {
            return false;
        }
    }
    return true;
}

// CreateFromBody
//   The character of a single-record body, which must be exactly one record; null otherwise.
template <typename Record, typename Create>
Char* CreateFromBody(BriefKind eKind, const std::uint8_t* pucBody, std::size_t uiLength,
                     Create&& fnCreate) {
    Record kRecord;
    // The length check comes first and short-circuits, so Read does not run on a body of the wrong
    // size.
    if (!CheckBriefRecord(eKind, pucBody, uiLength) || !Record::Read(pucBody, uiLength, kRecord)) {
        return nullptr;
    }
    return fnCreate(kRecord);
}

} // namespace

CharManager& CharManager::GetInstance() {
    // A function-local static is constructed on the first call and destroyed at program exit; the
    // private constructor keeps other code from making a second manager.
    static CharManager s_kManager;
    return s_kManager;
}

CharManager::CharManager() {
    m_kTimedModeTimer.Reset();
    m_kTimedModeTimer.m_fInterval = kTimedModeInterval;
    m_kTimedModeTimer.Start(0.0f);
}

// CharManager::~CharManager
//   The characters still listed go with the manager; the global pointer must not outlive them.
CharManager::~CharManager() {
    // The destructor body runs before the members are destroyed, so the pointer is already null
    // while the list deletes its characters.
    g_PKMAINCHAR = nullptr;
}

// Takes ownership of pkChar through the list; the maps hold plain pointers. Both keys are read
// once, here, so the root node and the handle should be set beforehand: a handle changed later is
// not remapped, and FindByHandle has to fall back to its scan. A key already present is
// overwritten and then leads to the newer character.
void CharManager::Add(Char* pkChar, bool bFirst) {
    if (bFirst) {
        m_kChars.emplace_front(pkChar);
    } else {
        m_kChars.emplace_back(pkChar);
    }
    m_kByNode[pkChar->GetRootNode()] = pkChar;
    m_kByHandle[pkChar->GetHandle()] = pkChar;
}

bool CharManager::CreateMainChar() {
    m_bTimedModeEnabled = 0;
    m_bTimedModeActive = 0;
    // The flags above are cleared even when the existing character is kept. The IsListed test
    // makes a new character if the pointer is set but the list does not hold what it points at.
    if (g_PKMAINCHAR != nullptr && IsListed(g_PKMAINCHAR)) {
        return true;
    }
    MainChar* pkMain = new MainChar;
    g_PKMAINCHAR = pkMain;
    pkMain->m_bIsMainChar = 1;
    Add(pkMain, true);
    return true;
}

Char* CharManager::CreateChar(std::uint16_t usMobId, std::uint16_t usHandle,
                              const NiPoint3* pkPosition, const NiPoint3* pkDirection,
                              bool bPlayerPoses, bool bDead) {
    // The old holder of the handle goes before the new character is initialised, so a failure
    // further down leaves neither of them. FindByHandle can also return the player's own
    // character, which is why the brief-record callers test IsOwnHandle first.
    if (Char* pkOld = FindByHandle(usHandle)) {
        Remove(pkOld);
    }
    // The unique_ptr deletes a half-made character on the failing return; ownership passes to the
    // list only once everything that can refuse has succeeded.
    std::unique_ptr<Char> spChar(new Char);
    if (bPlayerPoses) {
        spChar->m_bPoseFlag = 1;
        spChar->m_spRootNode->SetAppCulled(false);
    }
    if (!spChar->InitFromMobInfo(usMobId, usHandle) || !spChar->BuildModel(true, 0)) {
        return nullptr;
    }
    if (bDead) {
        spChar->SetState(Char::kStateDead);
    }
    // Without a position the character stands at the origin, and without a direction it faces
    // along +Y.
    const NiPoint3 kPoint = pkPosition != nullptr ? *pkPosition : NiPoint3(0.0f, 0.0f, 0.0f);
    const NiPoint3 kFacing = pkDirection != nullptr ? *pkDirection : NiPoint3(0.0f, 1.0f, 0.0f);
    spChar->SetPosition(kPoint, kFacing);
    spChar->PlayIdle(1);
    Char* pkChar = spChar.release();
    if (pkChar->HasNpcIdleAction()) {
        pkChar->StartNpcIdleAction(true);
        // Only characters that repeat their idle action become NPC actors, so these are the ones
        // PlayNpcAction can reach. The list does not own them; Remove takes them out.
        if (pkChar->RepeatsNpcIdleAction()) {
            m_kNpcActors.push_back(pkChar);
        }
    }
    Add(pkChar, false);
    GetCharWorldHooks().AddCharNode(pkChar);
    return pkChar;
}

// Lists and maps the preview through Add but, unlike CreateChar, does not call AddCharNode. A
// refused appearance deletes the preview before anything has been registered.
PreviewChar* CharManager::CreatePreviewChar(const CharAppearance& kAppearance,
                                            const NiPoint3& kPosition, const NiPoint3& kDirection,
                                            std::uint32_t uiPreviewKind) {
    std::unique_ptr<PreviewChar> spPreview(new PreviewChar);
    if (!spPreview->ApplyAppearance(kAppearance, uiPreviewKind)) {
        return nullptr;
    }
    spPreview->SetPosition(kPosition, kDirection);
    if (uiPreviewKind == 0) {
        spPreview->ResumeIdle();
    }
    PreviewChar* pkPreview = spPreview.release();
    Add(pkPreview, false);
    return pkPreview;
}

PreviewChar* CharManager::CreatePreviewCharForCreation(const CharAppearance& kAppearance,
                                                       const NiPoint3& kPosition,
                                                       const NiPoint3& kDirection,
                                                       std::uint32_t uiActorMode) {
    std::unique_ptr<PreviewChar> spPreview(new PreviewChar);
    // BuildModel runs only if InitAsPreview accepted the appearance; if either refuses, the
    // unique_ptr deletes the preview and nothing is listed.
    if (!spPreview->InitAsPreview(kAppearance) || !spPreview->BuildModel(true, uiActorMode)) {
        return nullptr;
    }
    spPreview->SetPosition(kPosition, kDirection);
    if (uiActorMode == 0) {
        spPreview->ResumeIdle();
    }
    PreviewChar* pkPreview = spPreview.release();
    Add(pkPreview, false);
    return pkPreview;
}

PreviewChar* CharManager::CreatePreviewCharFromEntry(const CharListEntry& kEntry,
                                                     const NiPoint3& kPosition,
                                                     const NiPoint3& kDirection, bool bNoIdle) {
    std::unique_ptr<PreviewChar> spPreview(new PreviewChar);
    // InitFromEntry gives no result that is tested here, so this variant has no null return,
    // unlike the two other preview methods.
    spPreview->InitFromEntry(kEntry);
    spPreview->SetPosition(kPosition, kDirection);
    if (!bNoIdle) {
        spPreview->ResumeIdle();
    }
    PreviewChar* pkPreview = spPreview.release();
    Add(pkPreview, false);
    return pkPreview;
}

void CharManager::ApplyTitle(Char* pkChar, const PlayerBriefInfo& kRecord) {
    const CharacterTitleData& kTitles = GetCharacterTitleTable();
    // No title still sets a text, that of kind 0 and level 0, so the text of an earlier title does
    // not remain behind the hidden one.
    if (kRecord.ucTitleKind == PlayerBriefInfo::kTitleNone) {
        pkChar->SetTitleShown(false);
        pkChar->SetTitleText(kTitles.GetTitleText(0, 0));
        return;
    }
    if (kRecord.ucTitleKind != PlayerBriefInfo::kTitleSpecial) {
        pkChar->SetTitleShown(true);
        pkChar->SetTitleText(kTitles.GetTitleText(kRecord.ucTitleKind, kRecord.ucTitleLevel));
        return;
    }
    // A special title is found by its id; an id beyond the table has no text.
    if (kRecord.usSpecialTitleId > 0xFF) {
        return;
    }
    const char* pcText = kTitles.GetTitleText(static_cast<std::uint8_t>(kRecord.usSpecialTitleId),
                                              kRecord.ucTitleLevel);
    if (pcText != nullptr && pcText[0] != '\0') {
        pkChar->SetTitleText(pcText);
        pkChar->SetTitleShown(true);
    }
}

Char* CharManager::CreatePlayerFromBrief(const PlayerBriefInfo& kRecord) {
    // This test must come before the lookup below, because FindByHandle also finds the player's
    // own character and a differing name would then remove it.
    if (IsOwnHandle(kRecord.usHandle)) {
        return nullptr;
    }
    const NiPoint3 kFacing = GetDirectionFromByte(kRecord.ucDirection);
    if (Char* pkOld = FindByHandle(kRecord.usHandle)) {
        // The same handle with the same name means the same player seen again, so the existing
        // character is moved and updated and pointers to it stay valid. Another name means the
        // handle now belongs to someone else, and the old character is removed first so that two
        // do not share it.
        if (Name16Equals(kRecord.acName, pkOld->GetName())) {
            pkOld->m_bInitialised = 1;
            pkOld->SetPosition(GroundPoint(kRecord.uiX, kRecord.uiY), kFacing);
            pkOld->ApplyStateRecord(&kRecord);
            return pkOld;
        }
        Remove(pkOld);
    }
    std::unique_ptr<Char> spChar(new Char);
    if (!spChar->InitFromBriefInfo(kRecord)) {
        return nullptr;
    }
    spChar->SetPosition(GroundPoint(kRecord.uiX, kRecord.uiY), kFacing);
    // A character in house mode keeps its pose and skips the record's action. Otherwise the action
    // is sought to its elapsed time, so it joins in the middle instead of starting over.
    if (!spChar->IsInHouseMode()) {
        RunRecordAction(spChar.get(), kRecord, true);
    }
    spChar->m_uiGuildId = kRecord.uiGuildId;
    spChar->m_ucAcademyRank = kRecord.ucAcademy;
    spChar->m_uiTitleKind = kRecord.ucTitleKind;
    ApplyTitle(spChar.get(), kRecord);
    Char* pkChar = spChar.release();
    Add(pkChar, false);
    GetCharWorldHooks().AddCharNode(pkChar);
    // The transformation comes last, on a character that is already listed, mapped and among the
    // world's nodes.
    if (kRecord.usMetamorphMobId != PlayerBriefInfo::kNoMetamorph) {
        pkChar->TransformToMob(kRecord.usMetamorphMobId);
    }
    return pkChar;
}

Char* CharManager::AddPlayerFromBrief(const PlayerBriefInfo& kRecord) {
    Char* pkChar = CreatePlayerFromBrief(kRecord);
    if (pkChar == nullptr) {
        return nullptr;
    }
    // The queue entry copies the record, since the caller's record need not outlive this call
    // while the build happens in a later frame. An entry is also queued when CreatePlayerFromBrief
    // merely updated a known character.
    std::unique_ptr<CharPendingBuild> spBuild(new CharPendingBuild);
    spBuild->kRecord = kRecord;
    spBuild->pkChar = pkChar;
    m_kPendingBuilds.push_back(std::move(spBuild));
    char acAcademy[PlayerBriefInfo::kNameSize];
    // The comparison covers all kNameSize bytes, not just the text up to a terminator, so both
    // names must also agree in the bytes after it.
    if (pkChar != g_PKMAINCHAR && GetCharSocialHooks().GetAcademyName16(acAcademy) &&
        std::memcmp(acAcademy, kRecord.acName, sizeof(acAcademy)) == 0) {
        GetCharEffectHooks().AddEffectOnChar(kAcademyEffect, pkChar);
    }
    pkChar->m_kLook.m_bPetActive = kRecord.ucMiniPet != 0 ? 1 : 0;
    // A player seen again must not fall to a removal requested earlier for the same handle, which
    // the next Update would otherwise carry out.
    m_kDeferredRemovals.erase(kRecord.usHandle);
    return pkChar;
}

bool CharManager::AddPlayersFromBriefList(const std::uint8_t* pucBody, std::size_t uiLength) {
    return ForEachListRecord<PlayerBriefInfo>(
        BriefKind::Player, pucBody, uiLength,
        [this](const PlayerBriefInfo& kRecord) { return AddPlayerFromBrief(kRecord); });
}

Char* CharManager::CreateMobFromBrief(const MobBriefInfo& kRecord) {
    if (kRecord.usMobId == kBriefNoMobId || IsOwnHandle(kRecord.usHandle)) {
        return nullptr;
    }
    const NiPoint3 kPoint = GroundPoint(kRecord.uiX, kRecord.uiY);
    // The NPC flag decides how the direction byte is read: an NPC's is shifted by 90 steps as for
    // doors, a monster's is used as it is. A row that yields no flag counts as a monster.
    const bool bNpc = RowU8Or(GetMobInfo(kRecord.usMobId), kMobNpcFlagOffset, 0) != 0;
    const NiPoint3 kFacing =
        bNpc ? TurnedDirection(kRecord.ucDirection) : GetDirectionFromByte(kRecord.ucDirection);
    Char* pkChar = CreateChar(kRecord.usMobId, kRecord.usHandle, &kPoint, &kFacing, false,
                              kRecord.ucMode == MobBriefInfo::kModeDead);
    if (pkChar == nullptr) {
        return nullptr;
    }
    // The record's tail has a different meaning per kind, so it is read only as the kind says. A
    // map name not found in the table leaves the sub name untouched; any other kind adds nothing.
    if (kRecord.ucTailKind == MobBriefInfo::kTailMapName) {
        char acMap[MobBriefInfo::kMapNameSize + 1] = {};
        kRecord.GetMapName(acMap);
        const std::uint8_t* pucMap = FindMapInfoByName(Name12(acMap));
        if (pucMap != nullptr) {
            pkChar->SetSubName(RowName(pucMap, kMapDisplayOffset).c_str());
        }
    } else if (kRecord.ucTailKind == MobBriefInfo::kTailAbStates) {
        BeginAbStates(pkChar, kRecord.GetAbStates());
    }
    return pkChar;
}

bool CharManager::CreateMobsFromBriefList(const std::uint8_t* pucBody, std::size_t uiLength) {
    return ForEachListRecord<MobBriefInfo>(
        BriefKind::Mob, pucBody, uiLength,
        [this](const MobBriefInfo& kRecord) { return CreateMobFromBrief(kRecord); });
}

Char* CharManager::CreateDoorFromBrief(const DoorBriefInfo& kRecord) {
    if (kRecord.usMobId == kBriefNoMobId || IsOwnHandle(kRecord.usHandle)) {
        return nullptr;
    }
    const NiPoint3 kPoint = GroundPoint(kRecord.uiX, kRecord.uiY);
    const NiPoint3 kFacing = TurnedDirection(kRecord.ucDirection);
    // Player poses are requested because the open and closed states below are shown with StandUp
    // and SitDown; a door does not start dead.
    Char* pkChar = CreateChar(kRecord.usMobId, kRecord.usHandle, &kPoint, &kFacing, true, false);
    if (pkChar == nullptr) {
        return nullptr;
    }
    // The record holds the scale in thousandths: 1500 becomes 1.5.
    pkChar->SetScale(static_cast<float>(kRecord.usScale) * kDoorScaleUnit);
    char acName[DoorBriefInfo::kNameSize + 1] = {};
    kRecord.GetName(acName);
    std::memcpy(pkChar->m_szDoorName, acName, sizeof(pkChar->m_szDoorName));
    // Standing is the closed pose and sitting the open one. Any other mode keeps the idle that
    // CreateChar started.
    if (kRecord.ucMode == DoorBriefInfo::kModeClosed) {
        pkChar->StandUp();
    } else if (kRecord.ucMode == DoorBriefInfo::kModeOpen ||
               kRecord.ucMode == DoorBriefInfo::kModeOpenToo) {
        pkChar->SitDown();
    }
    return pkChar;
}

Char* CharManager::AddPlayerFromBody(const std::uint8_t* pucBody, std::size_t uiLength) {
    return CreateFromBody<PlayerBriefInfo>(
        BriefKind::Player, pucBody, uiLength,
        [this](const PlayerBriefInfo& kRecord) { return AddPlayerFromBrief(kRecord); });
}

Char* CharManager::CreateMobFromBody(const std::uint8_t* pucBody, std::size_t uiLength) {
    return CreateFromBody<MobBriefInfo>(
        BriefKind::Mob, pucBody, uiLength,
        [this](const MobBriefInfo& kRecord) { return CreateMobFromBrief(kRecord); });
}

Char* CharManager::CreateDoorFromBody(const std::uint8_t* pucBody, std::size_t uiLength) {
    return CreateFromBody<DoorBriefInfo>(
        BriefKind::Door, pucBody, uiLength,
        [this](const DoorBriefInfo& kRecord) { return CreateDoorFromBrief(kRecord); });
}

// CharManager::FindByHandle
//   The player's own character is mapped under 65535 at start-up and keeps the handle it
//   gets later only in its field; the two fallbacks cover it.
Char* CharManager::FindByHandle(std::uint16_t usHandle) const {
    // The player's own character may be mapped under this very value, so without the early return
    // a lookup for no handle would find it.
    if (usHandle == Char::kNoHandle) {
        return nullptr;
    }
    const auto kIt = m_kByHandle.find(usHandle);
    if (kIt != m_kByHandle.end()) {
        return kIt->second;
    }
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetHandle() == usHandle) {
        return g_PKMAINCHAR;
    }
    // The scan reads each character's current handle and so finds one whose handle changed after
    // Add mapped it. It costs a pass over the whole list for every unknown handle.
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar->GetHandle() == usHandle) {
            return spChar.get();
        }
    }
    return nullptr;
}

Char* CharManager::FindByName(const char* pcName) const {
    if (pcName == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (std::strcmp(spChar->GetName(), pcName) == 0) {
            return spChar.get();
        }
    }
    return nullptr;
}

Char* CharManager::FindByName16(std::uint32_t uiW0, std::uint32_t uiW1, std::uint32_t uiW2,
                                std::uint32_t uiW3) const {
    char acName[PlayerBriefInfo::kNameSize];
    std::uint8_t* pucName = reinterpret_cast<std::uint8_t*>(acName);
    // Writing each word low byte first restores the byte order of the name whatever the host's own
    // order: 0x64636261 becomes "abcd". A name of 16 characters leaves no room for a terminator,
    // hence Name16Equals below and not strcmp.
    LittleEndian::StoreU32(pucName, uiW0);
    LittleEndian::StoreU32(pucName + 4, uiW1);
    LittleEndian::StoreU32(pucName + 8, uiW2);
    LittleEndian::StoreU32(pucName + 12, uiW3);
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (Name16Equals(acName, spChar->GetName())) {
            return spChar.get();
        }
    }
    return nullptr;
}

Char* CharManager::FindByNode(NiNode* pkNode) const {
    // Only root nodes are keys, so a node deeper in a character's model gives null; the caller has
    // to climb to the root first.
    const auto kIt = m_kByNode.find(pkNode);
    return kIt != m_kByNode.end() ? kIt->second : nullptr;
}

// Lets a caller test a pointer it has kept for a while: the pointer is compared with the list and
// not dereferenced.
Char* CharManager::Contains(Char* pkChar) const {
    return IsListed(pkChar) ? pkChar : nullptr;
}

bool CharManager::IsListed(const Char* pkChar) const {
    if (pkChar == nullptr) {
        return false;
    }
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar.get() == pkChar) {
            return true;
        }
    }
    return false;
}

// Unregisters the character step by step while it is still alive, then destroys it on return.
// Callers must not use pkChar afterwards, and a loop over m_kChars must not rely on an iterator to
// it.
void CharManager::Remove(Char* pkChar) {
    if (pkChar == nullptr) {
        return;
    }
    auto kListed = m_kChars.begin();
    while (kListed != m_kChars.end() && kListed->get() != pkChar) {
        ++kListed;
    }
    if (kListed == m_kChars.end()) {
        return;
    }
    GetCharWorldHooks().RemoveCharNode(pkChar);
    // Ownership moves to a local, so erasing the list entry does not delete the character: the
    // steps below still call its methods. It is destroyed when spGone goes out of scope, after
    // g_PKMAINCHAR has been cleared if it pointed here.
    std::unique_ptr<Char> spGone = std::move(*kListed);
    m_kChars.erase(kListed);
    const auto kNode = m_kByNode.find(pkChar->GetRootNode());
    // The entry may have been overwritten by a newer character with the same key; comparing the
    // pointer leaves that one's mapping in place. The handle lookup below does the same.
    if (kNode != m_kByNode.end() && kNode->second == pkChar) {
        m_kByNode.erase(kNode);
    }
    const auto kHandle = m_kByHandle.find(pkChar->GetHandle());
    if (kHandle != m_kByHandle.end() && kHandle->second == pkChar) {
        m_kByHandle.erase(kHandle);
    }
    // A character mapped under an earlier handle (the player's own under 65535) leaves too.
    for (auto kIt = m_kByHandle.begin(); kIt != m_kByHandle.end();) {
        kIt = kIt->second == pkChar ? m_kByHandle.erase(kIt) : std::next(kIt);
    }
    m_kNpcActors.remove(pkChar);
    // The player's target is a plain pointer, so it is deselected while the target still exists.
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR != pkChar &&
        g_PKMAINCHAR->m_pTargetChar == pkChar) {
        g_PKMAINCHAR->SelectTarget(nullptr);
    }
    for (auto kIt = m_kPendingBuilds.begin(); kIt != m_kPendingBuilds.end(); ++kIt) {
        if ((*kIt)->pkChar == pkChar) {
            m_kPendingBuilds.erase(kIt);
            break;
        }
    }
    if (pkChar == g_PKMAINCHAR) {
        g_PKMAINCHAR = nullptr;
    }
}

bool CharManager::RemoveByHandle(const std::uint16_t* pusHandle) {
    if (pusHandle == nullptr) {
        return false;
    }
    // Compares the handles the characters hold now instead of asking the map, and unlike
    // FindByHandle does not refuse kNoHandle. Remove erases the element the loop stands on, so the
    // return must follow at once.
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar->GetHandle() == *pusHandle) {
            Remove(spChar.get());
            return true;
        }
    }
    return false;
}

// CharManager::RemoveAll
//   The player's own character, listed first, stays; it is kept by identity, so that a list
//   without it (before start-up made it) loses every character.
void CharManager::RemoveAll() {
    // The characters are collected first because Remove erases from the list, which would
    // invalidate the iterator of a loop running over it.
    std::vector<Char*> kGone;
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar.get() != g_PKMAINCHAR) {
            kGone.push_back(spChar.get());
        }
    }
    for (Char* pkChar : kGone) {
        Remove(pkChar);
    }
    // Clearing the containers also drops what Remove does not reach: deferred handles, and any
    // build still queued for the character that stays.
    m_kDeferredRemovals.clear();
    m_kPendingBuilds.clear();
    m_kNpcActors.clear();
}

// Leaves the deferred removals and the NPC actors in place, since NPCs survive this call; entries
// of the removed characters are dropped by Remove.
void CharManager::RemoveAllButNpcs() {
    std::vector<Char*> kGone;
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        if (spChar.get() != g_PKMAINCHAR && !spChar->IsNpc()) {
            kGone.push_back(spChar.get());
        }
    }
    for (Char* pkChar : kGone) {
        Remove(pkChar);
    }
}

void CharManager::RemoveEverything() {
    std::vector<Char*> kGone;
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        kGone.push_back(spChar.get());
    }
    for (Char* pkChar : kGone) {
        Remove(pkChar);
    }
    m_kDeferredRemovals.clear();
    m_kPendingBuilds.clear();
    m_kNpcActors.clear();
    // With no character left, no mapping may remain, so the maps are emptied here; RemoveAll keeps
    // them for the player's own character.
    m_kByNode.clear();
    m_kByHandle.clear();
}

void CharManager::Shutdown() {
    RemoveEverything();
    // Remove already nulls the pointer for a listed character; this covers one that was not in the
    // list.
    g_PKMAINCHAR = nullptr;
}

// The caller must have checked that the character is listed, as the pointer is used at once. The
// record's action is started after the idle so that it has the last word, and without a seek, so
// it runs from its beginning.
void CharManager::BuildPending(const CharPendingBuild& kBuild) {
    Char* pkChar = kBuild.pkChar;
    pkChar->BuildModel(true, 0);
    BeginAbStates(pkChar, kBuild.kRecord.aucAbStates);
    pkChar->PlayIdle(0);
    RunRecordAction(pkChar, kBuild.kRecord, false);
}

void CharManager::Update(float fTime) {
    m_uiBuildCounter++;
    // The counter also runs while nothing waits, so after a quiet stretch it is usually past
    // kBuildEvery and the first queued player is built at once. The wrap keeps it bounded: 1001
    // becomes 0.
    if (m_uiBuildCounter > kBuildCounterWrap) {
        m_uiBuildCounter = 0;
    }
    if (!m_kPendingBuilds.empty()) {
        // The entry's character may have been destroyed since it was queued, so its pointer is
        // looked up in the list before use. Dropping a stale entry takes this frame's turn but
        // leaves the counter alone, so the next entry need not wait longer.
        if (!IsListed(m_kPendingBuilds.front()->pkChar)) {
            m_kPendingBuilds.pop_front();
        } else if (m_uiBuildCounter >= kBuildEvery) {
            // Resetting to 0 spaces the builds: the next frame counts 1 and skips, the one after
            // counts 2 and builds. This spreads the cost when many players appear together.
            m_uiBuildCounter = 0;
            std::unique_ptr<CharPendingBuild> spBuild = std::move(m_kPendingBuilds.front());
            m_kPendingBuilds.pop_front();
            BuildPending(*spBuild);
        }
    }
    for (auto kIt = m_kChars.begin(); kIt != m_kChars.end();) {
        // The iterator moves on before the character is updated, so removing that character below
        // does not invalidate it. A character due for removal still gets this one last update.
        Char* pkChar = (kIt++)->get();
        pkChar->UpdateNearMainChar(fTime);
        const auto kDeferred = m_kDeferredRemovals.find(pkChar->GetHandle());
        if (kDeferred != m_kDeferredRemovals.end()) {
            m_kDeferredRemovals.erase(kDeferred);
            Remove(pkChar);
        }
    }
    // Cleared after the builds and updates, so the flag keeps its value for them throughout the
    // frame.
    GetCharGameHooks().SetCharChanged(false);
}

// Builds no pending models, carries out no deferred removals and leaves the character-changed flag
// alone; these wait for the next full Update.
void CharManager::UpdateNearMainCharAll(float fTime) {
    for (auto kIt = m_kChars.begin(); kIt != m_kChars.end();) {
        Char* pkChar = (kIt++)->get();
        pkChar->UpdateNearMainChar(fTime);
    }
}

PlayerBriefInfo* CharManager::FindPendingRecord(const Char* pkChar) {
    if (pkChar == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<CharPendingBuild>& spBuild : m_kPendingBuilds) {
        if (spBuild->pkChar == pkChar) {
            // The pointer leads into the queued entry, so changes made through it reach the later
            // build. It is valid until that entry is built or dropped.
            return &spBuild->kRecord;
        }
    }
    return nullptr;
}

bool CharManager::FlushPendingBuild(Char* pkChar) {
    if (pkChar == nullptr) {
        return false;
    }
    for (auto kIt = m_kPendingBuilds.begin(); kIt != m_kPendingBuilds.end(); ++kIt) {
        // The entry is matched by the handle in its record, and the character built is the entry's
        // own. The listing test passes over entries whose character is gone.
        if ((*kIt)->kRecord.usHandle == pkChar->GetHandle() && IsListed((*kIt)->pkChar)) {
            // The entry leaves the queue before the build, so Update cannot build it a second
            // time. The frame counter is not reset, so Update's own rhythm goes on unchanged.
            std::unique_ptr<CharPendingBuild> spBuild = std::move(*kIt);
            m_kPendingBuilds.erase(kIt);
            BuildPending(*spBuild);
            return true;
        }
    }
    return false;
}

void CharManager::ApplyShaderModeToAll(bool bOutline) {
    SkinningShaderDefaults& kDefaults = SkinningShaderDefaults::Get();
    // The defaults must take the new option before the loop, because the loop applies those
    // defaults to every character that is not skipped.
    kDefaults.SetOutline(bOutline ? 1 : 0);
    for (const std::unique_ptr<Char>& spChar : m_kChars) {
        const std::uint8_t* pucMob = spChar->GetMobInfoRow();
        std::uint32_t uiKind = 0;
        if (RowU32(pucMob, kMobKindOffset, uiKind) && (uiKind == 9 || uiKind == 10)) {
            continue;
        }
        // A character without a MobInfo row has no key name to compare, so it goes on to get its
        // shaders.
        if (pucMob != nullptr && RowName(pucMob, kMobKeyNameOffset) == kUnshadedGate) {
            continue;
        }
        if (spChar->HasPlayerPoses()) {
            kDefaults.ApplyPlain(spChar->GetRootNode());
        } else {
            kDefaults.Apply(spChar->GetRootNode());
        }
    }
}

void CharManager::PlayNpcAction(const NpcActionRecord& kRecord) {
    for (Char* pkChar : m_kNpcActors) {
        // Several actors may share a mob id; only the one added earliest plays the action, and a
        // record that matches none is ignored.
        if (pkChar->m_kLook.m_usMobId == kRecord.usMobId) {
            pkChar->PlaySequenceIfChanged(kRecord.uiAction, kRecord.ucFlag);
            return;
        }
    }
}

const char* CharManager::GetItemDir() {
    // The leading :: selects the global function. Without it the name would resolve to this
    // member, which would call itself without end; the two getters below need it for the same
    // reason.
    return ::GetItemDir();
}

const char* CharManager::GetCharDir() {
    return ::GetCharDir();
}

const char* CharManager::GetCtrlDir() {
    return ::GetCtrlDir();
}
