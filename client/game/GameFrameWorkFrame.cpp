// The game framework's frame: the steps of each update in their order, and the small steps of
// its own (the O/X sign, the screen change, the NPC window watch, the timed entries, Escape's
// arming).

#include <cstdint>

#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/ItemRepairWin.h"
#include "client/characters/MainChar.h"
#include "client/characters/ScenarioAreaWatch.h"
#include "client/game/GameFrameWork.h"
#include "client/game/HintState.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/GameEvent.h"
#include "client/services/OptionSettings.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtTimer.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/SpeechBubbleWin.h"
#include "client/windows/status/BasicInfoTipWin.h"
#include "client/windows/status/InvWin.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/app/NiInputKeyboard.h"
#include "engine/core/scene/NiCamera.h"

namespace {

// Where the O/X sign is placed on the screen overlay.
constexpr NiPoint3 kOxSignPlace(500.0f, -500.0f, 0.0f);

} // namespace

void GameFrameWork::Update(float fTime) {
    UpdateOxSign(fTime);
    UpdateScreenChange();
    // A relayout asked for after a screen change goes back to the default places.
    if (m_bRelayoutRequest != 0) {
        if (m_bPositionsRestored != 0) {
            ApplyDefaultLayout();
            m_bPositionsRestored = 0;
        }
        m_bRelayoutRequest = 0;
    }
    EventTreeNode::FrameUpdate(fTime);
    PumpConnections();
    ProcessGameEvents();
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.ProcessInput(true);
    // While a repair kit is in use, the inventory slot under the pointer shows its tooltip.
    if (ItemRepairInProgress) {
        if (InvWin* pkSlot = NiDynamicCast<InvWin>(kWindows.GetLastHitWindow())) {
            pkSlot->ShowToolTip();
        }
    }
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);
    UpdateNpcWindowWatch();
    PruneTimedEntries(fTime);
    if (RouteGraphPtr spRoutes = GetRouteGraph()) {
        spRoutes->UpdateAutoRun();
    }
    ProcessGameInput();
    DispatchMessages();
    UpdateEscapeArming();
    // The player's pending command; every character's per-frame update (its clock, movement
    // and the visibility that fades it in), before the world hangs and draws the shown ones;
    // the ground items shown, hidden or dropped by their distance.
    UpdatePlayerCommand(fTime);
    CharManager::GetInstance().Update(fTime);
    g_kGroundItems.Update(fTime);
    UpdateAutoLoot();
    // The scripted scenes' area watches answered for the player's position.
    ScenarioAreaWatch::Get().Update();
    World& kWorld = World::GetInstance();
    kWorld.Update(fTime);
    GetHintQueue().Update(fTime);
    // Sound hears from the player's character, or from the camera without one.
    NiCamera* pkCamera = kWorld.GetMainCamera();
    NiAVObject* pkListener = pkCamera;
    if (g_PKMAINCHAR != nullptr && g_PKMAINCHAR->GetRootNode() != nullptr) {
        pkListener = g_PKMAINCHAR->GetRootNode();
    }
    SoundManager::GetInstance().Update(fTime, pkListener);
    HeadUpTextManager::GetInstance().Update(fTime, pkCamera);
    DamageNumbers::Update(fTime, pkCamera);
    if (m_spZoneConnection != nullptr) {
        m_spZoneConnection->CheckSend();
    }
    if (m_spWorldConnection != nullptr) {
        m_spWorldConnection->CheckSend();
    }
    CheckLostConnections();
    if (SpeechBubbleWin* pkBubble = m_pkSpeechBubbleWin) {
        pkBubble->Layout(fTime, pkCamera, kWindows.GetUiCamera());
    }
    ShowHudWindows(GetSystemOptionBlock().m_ucInterfaceName);
    // The following walks on toward the followed character when due, or ends.
    if (m_pkFollowChar != nullptr) {
        FollowChar(m_pkFollowChar, false, fTime);
    }
    if (m_spBlindEffect != nullptr) {
        m_spBlindEffect->Update(fTime);
    }
    KtTimer::UpdateAll(fTime);
    PruneRepeatGuard(fTime);
    if (BasicInfoTipWin* pkTip = m_pkBasicInfoTipWin) {
        pkTip->Update(fTime);
    }
}

void GameFrameWork::UpdateScreenChange() {
    if (m_bScreenSizeChanged == 0) {
        return;
    }
    const KtScreenSize kScreen = KtGetScreenSize();
    OnScreenSizeChanged(kScreen.m_uiWidth, kScreen.m_uiHeight);
    RestoreWindowPositions();
    m_bPositionsRestored = 1;
    m_bScreenSizeChanged = 0;
    if (BasicInfoTipWin* pkTip = m_pkBasicInfoTipWin) {
        pkTip->OnScreenResize(kScreen.m_uiWidth, kScreen.m_uiHeight);
    }
}

void GameFrameWork::ScheduleOxSign(bool bIsO, float fTime) {
    m_kOxTimer.m_fInterval = kOxSignDelay;
    m_kOxTimer.Start(fTime);
    m_bOxPending = 1;
    m_bOxIsO = bIsO ? 1 : 0;
}

void GameFrameWork::UpdateOxSign(float fTime) {
    if (m_kOxTimer.Update(fTime) == 0 || m_bOxPending == 0) {
        return;
    }
    m_bOxPending = 0;
    NiNode* pkSign = m_bOxIsO == 1 ? m_spOxONode : m_spOxXNode;
    if (pkSign != nullptr) {
        pkSign->SetTranslate(kOxSignPlace);
        KtWindowManager::GetInstance().PlayOverlayAnimation(fTime, pkSign);
    }
}

void GameFrameWork::AddTimedEntry(float fTime) {
    m_kTimedEntries.push_back(TimedEntry{fTime});
}

void GameFrameWork::PruneTimedEntries(float fTime) {
    std::erase_if(m_kTimedEntries, [fTime](const TimedEntry& kEntry) {
        return fTime - kEntry.m_fCreated >= kTimedEntryLife;
    });
}

void GameFrameWork::UpdateNpcWindowWatch() {
    // The watch measures from the player's position; there is none without the player.
    if (g_PKMAINCHAR == nullptr) {
        return;
    }
    const NiPoint3& kPosition = g_PKMAINCHAR->GetPositionRef();
    if (m_pkNpcWinOpen == nullptr) {
        for (KtWin* pkWin : m_kNpcWinList) {
            if (pkWin != nullptr && pkWin->IsShow()) {
                m_pkNpcWinOpen = pkWin;
                m_kNpcWinOrigin = kPosition;
                break;
            }
        }
        return;
    }
    if ((kPosition - m_kNpcWinOrigin).SqrLength() >= kNpcWatchRangeSquared) {
        KtWin* pkWatched = m_pkNpcWinOpen;
        m_pkNpcWinOpen = nullptr;
        CloseWindow(pkWatched);
    }
}

void GameFrameWork::CloseWindow(KtWin*) {}

void GameFrameWork::UpdateEscapeArming() {
    if (m_bEscapeArmed != 0) {
        return;
    }
    const NiInputKeyboard* pkKeyboard = GetKeyboard();
    if (pkKeyboard != nullptr && pkKeyboard->KeyWasReleased(kEscapeKey)) {
        m_bEscapeArmed = 1;
    }
}
