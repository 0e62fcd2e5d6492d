// The framework's Escape: one step back out of what the player is doing per message. The item
// cursor, a repair selection and a running cast end first; otherwise the front-most shown
// window of the closable set closes; with none, the target is dropped. The MiniHouse's steps,
// the closing rows of the NPC, trade and card windows and the system menu come with them: until
// then every window of the set is closed by hiding it.

#include <cstdint>
#include <vector>

#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/ui/KtWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/CastingBarWin.h"
#include "client/windows/status/InventoryWin.h"

namespace {

// The inventory use mode of the item cursor (GameFrameWork::kEndItemCursorMessage ends it).
constexpr std::uint32_t kItemCursorMode = 7;
// The framework's action states Escape ends: an armed skill and a running cast.
constexpr std::uint32_t kActionArmed = 1;
constexpr std::uint32_t kActionCasting = 3;

// IsHeadUpWindow
//   Whether the window is one of the head-up windows shown all through the game: the
//   interface switch's list and the casting bar.
bool IsHeadUpWindow(const GameFrameWork& kGame, const KtWin* pkWin) {
    for (const KtWin* pkHud : kGame.GetHudWinList()) {
        if (pkHud == pkWin) {
            return true;
        }
    }
    return pkWin == GameWin(kGame.GetCastingBarWin());
}

} // namespace

void GameFrameWork::CloseTopWindow() {
    // 1. The item cursor.
    if (InventoryMode == kItemCursorMode) {
        PostMessage(kEndItemCursorMessage, 0, 0);
        return;
    }
    // 2. A repair kit looking for its item.
    if (ItemRepairInProgress) {
        if (m_pkItemRepairWin != nullptr) {
            m_pkItemRepairWin->Reset();
        } else {
            ItemRepairInProgress = false;
        }
        return;
    }
    // 3. A running cast, unless its hit has arrived.
    MainChar* pkPlayer = g_PKMAINCHAR;
    if (m_uiActionState == kActionCasting) {
        if (pkPlayer != nullptr && pkPlayer->m_bSkillHit == 0) {
            SendMoveStop(pkPlayer->GetPosition());
            SendCastAbort();
            pkPlayer->CancelSkill(true);
        }
        return;
    }
    // 4. An armed skill.
    if (m_uiActionState == kActionArmed) {
        m_uiActionState = 0;
        return;
    }

    // 7. The front-most shown window of the set. The head-up windows stay: they are shown
    // for the whole game and are not closed by Escape.
    KtWindowManager& kManager = KtWindowManager::GetInstance();
    std::vector<KtWin*> kCollected;
    for (KtWin* pkWin : kManager.GetShownWindows()) {
        if (pkWin != nullptr && m_kWindowSet.count(pkWin) != 0 && !IsHeadUpWindow(*this, pkWin)) {
            kCollected.push_back(pkWin);
        }
    }
    if (!kCollected.empty() && m_bEscapeArmed != 0) {
        kManager.HideWindow(kCollected.back());
        return;
    }

    // 8. The target. With none held and Escape armed the system menu opens here once the
    // system window exists.
    TargetChar(nullptr);
}
