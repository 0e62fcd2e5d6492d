/*
 * Shows the loading picture of the player's map on the way into the game. Enter makes the picture
 * and posts the done message to itself; Update delivers it, which raises a program-wide flag, and
 * then switches to the game framework once that flag is set. The flag lives outside the class, so
 * other code can read or set it through the two free functions.
 */
#include "client/shell/login/LoadingFrameWork.h"

#include "client/characters/PlayerData.h"
#include "client/game/base/MapViewLookups.h"
#include "client/shell/login/LoadingPicture.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/TravelCounters.h"
#include "engine/core/render/NiRenderer.h"

namespace {

// The loading-done flag of the program.
bool g_bLoadingDone = false;

} // namespace

bool IsLoadingDone() {
    return g_bLoadingDone;
}

// Nothing in LoadingFrameWork lowers the flag, so only a call with false does.
void SetLoadingDone(bool bDone) {
    g_bLoadingDone = bDone;
}

LoadingFrameWork::LoadingFrameWork() : m_pkPicture(nullptr) {}

LoadingFrameWork::~LoadingFrameWork() {
    ReleasePicture();
}

bool LoadingFrameWork::CreatePicture() {
    const std::span<const std::uint8_t> kRecord = FindMapViewInfo(PlayerData::Get().GetMapName());
    if (kRecord.empty()) {
        return false;
    }
    // The old picture goes only once a record is found; a failed lookup keeps it.
    ReleasePicture();
    m_pkPicture = CreateLoadingPicture(kRecord);
    return m_pkPicture != nullptr;
}

void LoadingFrameWork::ReleasePicture() {
    ReleaseLoadingPicture(m_pkPicture);
}

// The start message is ignored, as the map name comes from PlayerData, which must hold it by now.
bool LoadingFrameWork::Enter(const KtFrameWorkMessage*) {
    if (!CreatePicture()) {
        return false;
    }
    if (m_spKeyMap == nullptr) {
        m_spKeyMap = new KtKeyActionMap;
        m_spKeyMap->SetOwner(this);
    }
    PostMessage(kLoadingDoneMessage, 0, 0);
    SetEntered(true);
    return true;
}

void LoadingFrameWork::Update(float fTime) {
    DispatchMessages();
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.ProcessInput(true);
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);
    if (m_spKeyMap != nullptr) {
        m_spKeyMap->Update();
    }
    SetKingdomQuestTimerValue(0);
    SetPrisonCountdownValue(0);
    // Tested after DispatchMessages, so a done message delivered in this frame switches in the
    // same frame.
    if (g_bLoadingDone) {
        SwitchTo(g_uiGameFrameWorkId, nullptr);
    }
}

void LoadingFrameWork::Render() {
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

void LoadingFrameWork::Leave() {
    m_spKeyMap = nullptr;
    ReleasePicture();
    KtFrameWork::Leave();
}

std::uint32_t LoadingFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t,
                                                   std::uint32_t) {
    if (uiMessage == kLoadingDoneMessage) {
        g_bLoadingDone = true;
    }
    return 0;
}
