// The client settings the world manager keeps, as the game framework uses them: the windows of
// the stored window layout's entries, its application on entering and its refresh before the
// upload, the window-position list's record of the movable windows, the uploads of department
// 28 and the per-game state reset on leaving.

#include <cmath>
#include <cstring>
#include <span>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/game/AccountBlocks.h"
#include "client/game/GameFrameWork.h"
#include "client/services/OptionSettings.h"
#include "client/services/WindowPositionList.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/windows/social/FriendAddWin.h"
#include "client/windows/status/ActionWin.h"
#include "client/windows/status/CalculatorWin.h"
#include "client/windows/status/CharInfoWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/LotInputWin.h"
#include "client/windows/travel/SkillList.h"
#include "platform/system/LittleEndian.h"

namespace {

// The uploads' department and commands.
constexpr std::uint32_t kAccountDepartment = 28;
constexpr std::uint32_t kBarLayoutCommand = 17;
constexpr std::uint32_t kGameOptionCommand = 20;
constexpr std::uint32_t kWindowLayoutCommand = 21;
constexpr std::uint32_t kKeyMapCommand = 22;

// The bar entries the bar layout's upload declares.
constexpr std::uint8_t kUploadedBarEntries = 5;

// The layout ids of the windows whose classes the client has.
constexpr std::uint32_t kFriendAddLayoutId = 14;
constexpr std::uint32_t kActionLayoutId = 15;
constexpr std::uint32_t kCharInfoLayoutId = 18;
constexpr std::uint32_t kInventoryLayoutId = 19;

// EntryOffset
//   The offset of window layout entry uiEntry's x fraction (y follows).
constexpr std::size_t EntryOffset(std::uint32_t uiEntry) {
    return kWindowLayoutEntryOffset + kWindowLayoutEntryStride * uiEntry;
}

// StoredEntryCount
//   The window layout's entry count, at most 24 whatever the world manager stored.
std::uint32_t StoredEntryCount(std::span<const std::uint8_t> kLayout) {
    const std::uint32_t uiCount = LittleEndian::LoadU32(kLayout.data() + kWindowLayoutCountOffset);
    return uiCount < kWindowLayoutMaxEntries ? uiCount : kWindowLayoutMaxEntries;
}

// IsScreenFraction
//   Whether a stored fraction is a finite number from 0 to 1.
bool IsScreenFraction(float fValue) {
    return std::isfinite(fValue) && fValue >= 0.0f && fValue <= 1.0f;
}

// SendRecord
//   The record's bytes followed by zeros up to uiSendSize on the world-manager connection,
//   then the connection's CheckSend.
bool SendRecord(GameFrameWork& rkGame, std::uint32_t uiCommand, const std::uint8_t* pucRecord,
                std::size_t uiRecordSize, std::uint32_t uiSendSize) {
    std::uint8_t aucBody[kWindowLayoutSendSize] = {};
    if (uiSendSize > sizeof(aucBody)) {
        return false;
    }
    std::memcpy(aucBody, pucRecord, uiRecordSize < uiSendSize ? uiRecordSize : uiSendSize);
    const bool bSent = rkGame.SendWorld(kAccountDepartment, uiCommand, aucBody, uiSendSize);
    if (KtGameConnection* pkWorld = rkGame.GetWorldConnection()) {
        pkWorld->CheckSend();
    }
    return bSent;
}

} // namespace

KtWin* GameFrameWork::GetLayoutWindow(std::uint32_t uiId) const {
    // Ids 4-7 and 8-11 are the extra horizontal and vertical quick-slot bars.
    constexpr std::uint32_t kFirstExtraBar = 4;
    constexpr std::uint32_t kFirstExtraVBar = 8;
    constexpr std::uint32_t kExtraBars = 4;
    if (uiId >= kFirstExtraBar && uiId < kFirstExtraBar + kExtraBars) {
        return GameWin(m_apkShortCutSubWin[uiId - kFirstExtraBar]);
    }
    if (uiId >= kFirstExtraVBar && uiId < kFirstExtraVBar + kExtraBars) {
        return GameWin(m_apkShortCutSubVWin[uiId - kFirstExtraVBar]);
    }
    switch (uiId) {
    case 0:
        return GameWin(m_pkStatusWin);
    case 1:
        return GameWin(m_pkTargetWin);
    case 2:
        return GameWin(m_pkShortCutWin);
    case 3:
        return GameWin(m_pkShortCutVWin);
    case 12:
        return GameWin(m_pkItemUpgradeWin);
    case 13:
        return GameWin(m_pkFriendWin);
    case kFriendAddLayoutId:
        return GameWin(m_pkFriendAddWin);
    case kActionLayoutId:
        return GameWin(m_pkActionWin);
    case 16:
        return GameWin(m_pkKingdomQuestWin);
    case 17:
        return GameWin(m_pkOptionBaseWin);
    case kCharInfoLayoutId:
        return GameWin(m_pkCharInfoWin);
    case kInventoryLayoutId:
        return GameWin(m_pkInventoryWin);
    case 20:
        return GameWin(m_pkSkillWin);
    case 21:
        return GameWin(m_pkMiniMapWin);
    case kChatLayoutId:
        return GameWin(m_pkChatDisplayWin2);
    case kSysMsgLayoutId:
        return GameWin(m_pkSysMsgDisplayWin);
    default:
        return nullptr;
    }
}

void GameFrameWork::ApplyStoredLayout() {
    std::span<const std::uint8_t> kLayout = GetWindowLayoutBlock();
    const KtScreenSize& kScreen = KtGetScreenSize();
    const std::uint32_t uiCount = StoredEntryCount(kLayout);
    for (std::uint32_t uiEntry = 0; uiEntry < uiCount; uiEntry++) {
        KtWin* pkWin = GetLayoutWindow(uiEntry);
        if (pkWin == nullptr) {
            continue;
        }
        if (uiEntry == kChatLayoutId || uiEntry == kSysMsgLayoutId) {
            const bool bChat = uiEntry == kChatLayoutId;
            const std::uint32_t uiSizeA = LittleEndian::LoadU32(
                kLayout.data() + (bChat ? kChatSizeOffsetA : kSysMsgSizeOffsetA));
            const std::uint32_t uiSizeB = LittleEndian::LoadU32(
                kLayout.data() + (bChat ? kChatSizeOffsetB : kSysMsgSizeOffsetB));
            if (uiSizeA == 0 && uiSizeB == 0) {
                // A layout that never saw its message windows sized: none of the rest holds.
                return;
            }
            // The sizes go to the window's own SetSize, which comes with the message windows.
        }
        const float fX = LittleEndian::LoadFloat(kLayout.data() + EntryOffset(uiEntry));
        const float fY = LittleEndian::LoadFloat(kLayout.data() + EntryOffset(uiEntry) + 4);
        if (!IsScreenFraction(fX) || !IsScreenFraction(fY)) {
            continue;
        }
        pkWin->SetPosition(static_cast<std::int32_t>(fX * static_cast<float>(kScreen.m_uiWidth)),
                           static_cast<std::int32_t>(fY * static_cast<float>(kScreen.m_uiHeight)));
    }
}

void GameFrameWork::StoreWindowPositions() {
    // The window set's movable windows in their fixed order (a window whose class is still to
    // come is null here and passed over).
    KtWin* const apkWindows[] = {
        GameWin(m_pkStatusWin),
        GameWin(m_pkTargetWin),
        GameWin(m_pkChatDisplayWin2),
        GameWin(m_pkSysMsgDisplayWin),
        GameWin(m_pkCharInfoWin),
        GameWin(m_pkInventoryWin),
        GameWin(m_pkSkillWin),
        GameWin(m_pkSystemWin),
        GameWin(m_pkMiniHouseMenuWin),
        GameWin(m_pkPrivateStoreWin),
        GameWin(m_pkLotInputWin),
        GameWin(m_pkMoneyWin),
        GameWin(m_pkSpeechBubbleWin),
        GameWin(m_pkKQuestTimeWin),
        GameWin(m_pkKingdomQuestWin),
        GameWin(m_pkActionWin),
        GameWin(m_pkQuestWin),
        GameWin(m_pkOptionBaseWin),
        GameWin(m_pkCalculatorWin),
        GameWin(m_pkItemShopWin),
        GameWin(m_pkUserTradeWin),
        GameWin(m_pkNPCSkillWin),
        GameWin(m_pkNPCSoulWin),
        GameWin(m_pkStorageWin),
        GameWin(m_pkWeaponTitleWin),
        GameWin(m_pkNPCItemWin),
        GameWin(m_pkMiniMapWin),
        GameWin(m_pkMainMenuWin),
        GameWin(m_pkShortCutWin),
        GameWin(m_pkShortCutVWin),
        GameWin(m_pkPkRealTiemRankWin),
        GameWin(m_apkShortCutSubWin[0]),
        GameWin(m_apkShortCutSubVWin[0]),
        GameWin(m_apkShortCutSubWin[1]),
        GameWin(m_apkShortCutSubVWin[1]),
        GameWin(m_apkShortCutSubWin[2]),
        GameWin(m_apkShortCutSubVWin[2]),
        GameWin(m_apkShortCutSubWin[3]),
        GameWin(m_apkShortCutSubVWin[3]),
        GameWin(m_pkServerTimeWin),
    };
    WindowPositionList& kList = GetWindowPositionList();
    for (KtWin* pkWin : apkWindows) {
        if (pkWin != nullptr) {
            kList.Store(pkWin);
        }
    }
}

void GameFrameWork::RefreshStoredLayout() {
    const KtScreenSize& kScreen = KtGetScreenSize();
    if (kScreen.m_uiWidth == 0 || kScreen.m_uiHeight == 0) {
        return;
    }
    std::span<std::uint8_t> kLayout = GetWindowLayoutBlock();
    const std::uint32_t uiCount = StoredEntryCount(kLayout);
    for (std::uint32_t uiEntry = 0; uiEntry < uiCount; uiEntry++) {
        const KtWin* pkWin = GetLayoutWindow(uiEntry);
        if (pkWin == nullptr) {
            continue;
        }
        LittleEndian::StoreFloat(kLayout.data() + EntryOffset(uiEntry),
                                 static_cast<float>(pkWin->GetX()) /
                                     static_cast<float>(kScreen.m_uiWidth));
        LittleEndian::StoreFloat(kLayout.data() + EntryOffset(uiEntry) + 4,
                                 static_cast<float>(pkWin->GetY()) /
                                     static_cast<float>(kScreen.m_uiHeight));
        // The two message windows' sizes are read back with their GetSize, which comes with
        // those windows.
    }
}

bool GameFrameWork::UploadShortCutBarLayout() {
    std::span<std::uint8_t> kLayout = GetShortCutBarLayout();
    kLayout[kShortCutBarEntriesOffset] = kUploadedBarEntries;
    kLayout[kShortCutBarShownOffset] = static_cast<std::uint8_t>(GetShownBarCount());
    return SendRecord(*this, kBarLayoutCommand, kLayout.data(), kLayout.size(),
                      kShortCutBarLayoutSendSize);
}

bool GameFrameWork::UploadGameOptions() {
    std::uint8_t aucRecord[SystemOptionBlock::kSize];
    GetSystemOptionBlock().Write(aucRecord);
    return SendRecord(*this, kGameOptionCommand, aucRecord, sizeof(aucRecord), kGameOptionSendSize);
}

bool GameFrameWork::UploadWindowLayout() {
    RefreshStoredLayout();
    std::span<const std::uint8_t> kLayout = GetWindowLayoutBlock();
    return SendRecord(*this, kWindowLayoutCommand, kLayout.data(), kLayout.size(),
                      kWindowLayoutSendSize);
}

bool GameFrameWork::UploadKeyMap() {
    std::uint8_t aucRecord[KeyMappingBlock::kSize];
    GetKeyMappingBlock().Write(aucRecord);
    return SendRecord(*this, kKeyMapCommand, aucRecord, sizeof(aucRecord), kKeyMapSendSize);
}

void GameFrameWork::ResetPlayState() {
    SkillList& kSkills = SkillList::GetInstance();
    kSkills.ClearAll();
    kSkills.ClearLevelUps();
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsTransformed()) {
        g_PKMAINCHAR->RestoreFromTransform();
    }
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->IsAutoLootOn()) {
        g_PKMAINCHAR->SetAutoLoot(false);
    }
    CharManager::GetInstance().RemoveAll();
    if (g_PKMAINCHAR != nullptr) {
        g_PKMAINCHAR->ResetForMapChange();
    }
    // The NPC dialogue window's close (8/11 and its hiding) comes with that window.
    m_uiActionState = 0;
}
