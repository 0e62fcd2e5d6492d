/*
 * Answers the window library's queries about table rows and passes its messages and cancel
 * requests on to the running game. Each row query wraps the row in a bounded reader, seeks to
 * fixed offsets and writes the caller's result only after every read has succeeded, so a failed
 * query leaves that result as it was. The two forwarding methods look the framework up afresh on
 * each call, so no pointer to it is kept here.
 */
#include "client/game/GameUiHooks.h"

#include "client/game/GameFrameWork.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/BoundedReader.h"
#include "client/services/DataTable.h"
#include "client/ui/KtFrameWorkManager.h"

namespace {

GameUiHooks s_kHooks;

// FindGameFrameWork
//   The game framework registered with the framework manager, or null.
GameFrameWork* FindGameFrameWork() {
    return NiDynamicCast<GameFrameWork>(
        KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord()));
}

} // namespace

bool GameUiHooks::GetActionViewInfo(std::uint32_t uiActionId, KtActionViewInfo& rkInfo) {
    // The leading :: picks the free lookup function; a bare name would find this member instead.
    BoundedReader kRow = DataTable::GetRecordReaderOf(::GetActionViewInfo(uiActionId));
    KtActionViewInfo kRead;
    // The name fills bytes 67 to 98 and the index bytes 99 and 100, so a row needs at least 101
    // bytes.
    if (!kRow.Seek(kActionIconNameOffset) ||
        !kRow.Text(kRead.m_acIconName, sizeof(kRead.m_acIconName), kTextFieldSize) ||
        !kRow.Seek(kActionIconIndexOffset) || !kRow.U16(kRead.m_usIconIndex)) {
        return false;
    }
    rkInfo = kRead;
    return true;
}

bool GameUiHooks::GetAbStateViewInfo(std::uint16_t usStateId, KtAbStateViewInfo& rkInfo) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(::GetAbStateViewInfo(usStateId));
    KtAbStateViewInfo kRead;
    // The category is the furthest field: four bytes from 522, so a row shorter than 526 bytes
    // fails even if its name and index are readable.
    if (!kRow.Seek(kAbStateViewIconNameOffset) ||
        !kRow.Text(kRead.m_acIconName, sizeof(kRead.m_acIconName), kTextFieldSize) ||
        !kRow.Seek(kAbStateViewIconIndexOffset) || !kRow.I32(kRead.m_iIconIndex) ||
        !kRow.Seek(kAbStateViewCategoryOffset) || !kRow.U32(kRead.m_uiCategory)) {
        return false;
    }
    rkInfo = kRead;
    return true;
}

bool GameUiHooks::GetAbStateInfo(std::uint16_t usStateId, KtAbStateInfo& rkInfo) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(::GetAbStateInfo(usStateId));
    std::uint32_t uiKind = 0;
    if (!kRow.Seek(kAbStateKindOffset) || !kRow.U32(uiKind)) {
        return false;
    }
    // The row holds 32 bits and the upper half is dropped: 0x00010005 becomes 5.
    rkInfo.m_usKind = static_cast<std::uint16_t>(uiKind);
    return true;
}

bool GameUiHooks::GetItemMaxStack(std::uint16_t usItemId, std::uint32_t& ruiMaxStack) {
    BoundedReader kRow = DataTable::GetRecordReaderOf(::GetItemInfo(usItemId));
    std::uint32_t uiMaxStack = 0;
    if (!kRow.Seek(kItemMaxStackOffset) || !kRow.U32(uiMaxStack)) {
        return false;
    }
    ruiMaxStack = uiMaxStack;
    return true;
}

void GameUiHooks::AddSystemMessage(const char* pcText) {
    if (GameFrameWork* pkGame = FindGameFrameWork()) {
        pkGame->AddSystemMessage(pcText);
    }
}

void GameUiHooks::RequestAbStateCancel(std::uint16_t usKind) {
    if (GameFrameWork* pkGame = FindGameFrameWork()) {
        pkGame->SendBattleRequest84(usKind);
    }
}

GameUiHooks& GameUiHooks::Instance() {
    return s_kHooks;
}
