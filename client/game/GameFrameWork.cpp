#include "client/game/GameFrameWork.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/system/LittleEndian.h"
#include "platform/win32/WinWindow.h"

#include "client/characters/Portrait.h"
#include "client/game/AccountBlocks.h"
#include "client/game/GameCursorHook.h"
#include "client/game/HintState.h"
#include "client/game/base/EventTreeNode.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/GameEvent.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionBlocks.h"
#include "client/services/OptionSettings.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtTimer.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMainWindow.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/travel/QuestManager.h"
#include "client/world/ItemAmountNotifier.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/LoadNifAsNode.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/app/NiApplication.h"
#include "engine/collision/NiCollisionSet.h"
#include "engine/core/render/NiRenderer.h"

namespace {

bool s_bInWorld = false;
bool s_bPendingDisplayChange = false;

// The screen sizes of the resolution menu, in its order; none listed yet.
constexpr GameFrameWork::Resolution kResolutions[GameFrameWork::kResolutionCount] = {
    {800, 600, 0},   {1024, 768, 0},  {1280, 768, 0}, {1280, 960, 0},  {1280, 1024, 0},
    {1400, 1050, 0}, {1600, 1200, 0}, {1600, 900, 0}, {1920, 1440, 0}, {1920, 1200, 0},
    {1680, 1050, 0}, {1280, 800, 0},  {1600, 900, 0}, {1440, 900, 0},  {1920, 1080, 0},
};

// LoadDataNode
//   The scene file of the client's data folder under a node of its own, or null.
NiNodePtr LoadDataNode(const char* pcFile) {
    return NiNodePtr(LoadNifAsNode(JoinPath(GetDataDir(), pcFile), nullptr));
}

} // namespace

GameFrameWork::GameFrameWork() {
    for (std::uint32_t i = 0; i < kResolutionCount; i++) {
        m_akResolution[i] = kResolutions[i];
    }
    m_kRepeatGuard.reserve(kRepeatGuardReserve);
}

GameFrameWork::~GameFrameWork() {
    GetHintFlags().ForgetFrameWork(this);
    // The queued events hold this framework as their line sink.
    ClearGameEvents();
    DestroyGameWindows();
    delete m_pkCollisionSet;
    m_pkCollisionSet = nullptr;
}

KtFrameWork* GameFrameWork::Create() {
    return new (std::nothrow) GameFrameWork;
}

void GameFrameWork::AddSystemMessage(const char* pcText) {
    AddChatLine(ChatLineWindow::SystemMessages, kChatSystem, pcText);
}

bool GameFrameWork::Enter(const KtFrameWorkMessage*) {
    // The loading records keep this entering's frames only, however often the game is entered.
    ClearDrawnLoadingPercents();
    World::GetInstance().ClearDrawnLoadingPercents();
    DrawLoadingPicture(0);
    if (!AttachConnections()) {
        return false;
    }
    // The beginner hints report their quest steps through the framework the player is in.
    GetHintFlags().SetFrameWork(this);
    BindDefaultHotkeys();
    // The name plates take the layout of the player's option.
    HeadUpTextManager::GetInstance().SetNamePlateLayout(GetSystemOptionBlock().m_ucNamePanel3D);
    if (!CreateGameWindows()) {
        return false;
    }
    ItemAmountNotifier::Create(this);
    DrawLoadingPicture(60);
    // The stored window layout holds while the screen has kept a side of the size it was
    // stored at and the player has not asked for the default places.
    const KtScreenSize& kScreen = KtGetScreenSize();
    const OptionBlock& kOptions = GetGraphicOptionBlock();
    if (IsWindowLayoutReceived() && GetSystemOptionBlock().m_ucInterfacePosName == 0 &&
        (kScreen.m_uiWidth == kOptions.m_uiScreenWidth ||
         kScreen.m_uiHeight == kOptions.m_uiScreenHeight)) {
        ApplyStoredLayout();
    } else {
        ApplyDefaultLayout();
    }
    m_kShortCutSaveTimer.m_fInterval = kShortCutSaveInterval;
    m_kShortCutSaveTimer.Start(GetFrameClock().m_fCurrent);
    DrawLoadingPicture(70);
    if (!LoadPlayerMap()) {
        return false;
    }
    DrawLoadingPicture(95);
    CreateCollisionSet();
    if (!PlaceMainChar()) {
        // The player cannot go on into this world: the box's OK (or, without a box, the
        // framework itself) takes message 240.
        const KtFrameWorkMessage kOk = {0, 0, kPlaceFailedMessage, 0, 0};
        if (KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, GetTextData2(kPlaceFailedText))) {
            pkBox->SetResultMessages(this, &kOk, nullptr);
        } else {
            PostMessage(kOk);
        }
        return true;
    }
    DrawLoadingPicture(100);
    // The block applies itself: there is nothing to copy over it.
    ApplyGameOptions(nullptr);
    PostMessage(kWorldReadyMessage, 0, 0);
    LoadSceneNodes();
    SetEntered(true);
    if (HWND hMain = KtGetMainWindow()) {
        SetFocus(hMain);
    }
    CreateRouteGraph();
    if (RouteGraphPtr spRoutes = GetRouteGraph()) {
        spRoutes->Build();
    }
    std::memset(m_aacRecentNames, 0, sizeof(m_aacRecentNames));
    KtFrameWorkManager& kFrameWorks = KtFrameWorkManager::GetInstance();
    kFrameWorks.SetWindowOpenSound(true);
    kFrameWorks.SetWindowCloseSound(true);
    m_bLeavingToSelect = false;
    RebuildWindowSet();
    // The listeners made above start in one pass of their own.
    EventTreeNode::FrameUpdate(0.0f);
    m_spBlindEffect = new (std::nothrow) BlindOverlay;
    SetGlowEffect(GetGraphicOptionBlock().m_ucGlowEffect);
    m_bEscapeArmed = 1;
    return true;
}

void GameFrameWork::LoadSceneNodes() {
    m_spQuestSuccNode = LoadDataNode(kQuestSuccFile);
    m_spQuestFailNode = LoadDataNode(kQuestFailFile);
    m_spOxONode = LoadDataNode(kOxOFile);
    m_spOxXNode = LoadDataNode(kOxXFile);
}

void GameFrameWork::Leave() {
    KtFrameWorkManager& kFrameWorks = KtFrameWorkManager::GetInstance();
    kFrameWorks.SetWindowOpenSound(false);
    kFrameWorks.SetWindowCloseSound(false);
    SaveOptionFiles();
    ClearGameEvents();
    KtTimer::ClearAll();
    // Every node finished, and a last pass removes them.
    EventTreeNode::CloseAll();
    m_kWindowSet.clear();
    DestroyGameWindows();
    ItemAmountNotifier::Release();
    EffectManager::ClearAll();
    if (m_pkCollisionSet != nullptr) {
        m_pkCollisionSet->RemoveAll();
        delete m_pkCollisionSet;
        m_pkCollisionSet = nullptr;
    }
    ResetPlayState();
    SoundManager::GetInstance().StopAmbience();
    m_spKeyActionMap = nullptr;
    ReleaseConnections();
    ReleasePendingAnswers();
    SetGameCursor(0);
    // A camera drag left unfinished shows the cursor again; the hover results go.
    if (IsCameraDragActive()) {
        ShowMouseCursor(1);
    }
    ResetGameInputState();
    Portrait::ReleaseAll();
    m_spQuestSuccNode = nullptr;
    m_spQuestFailNode = nullptr;
    m_spOxONode = nullptr;
    m_spOxXNode = nullptr;
    if (QuestManager::Exists()) {
        QuestManager::Get()->ClearRecords();
    }
    KtFrameWork::Leave();
    m_bShowWelcomeLine = 1;
}

void GameFrameWork::Render() {
    ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
    if (pkEffects != nullptr) {
        pkEffects->BeginFrame();
    }
    if (m_bDrawWorldLights != 0) {
        World::GetInstance().Render();
    }
    if (m_bDrawHeadUpText != 0) {
        HeadUpTextManager::GetInstance().Render();
    }
    if (m_bDrawDamageNumbers != 0) {
        DamageNumbers::Render();
    }
    if (pkEffects != nullptr) {
        pkEffects->ApplyAll();
    }
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (m_bDrawWindows != 0) {
        KtWindowManager::GetInstance().Render(pkRenderer);
    }
    if (m_spBlindEffect != nullptr) {
        m_spBlindEffect->Render(pkRenderer);
    }
}

void GameFrameWork::ReleaseConnections() {
    // The zone server is done with this login: a zone login that follows (character select
    // again after the hair shop) must connect afresh, since a connection left open answers its
    // connect at once and never brings the seed.
    if (m_spZoneConnection) {
        m_spZoneConnection->Close();
        m_spZoneConnection = nullptr;
    }
    if (m_spWorldConnection && !m_bLeavingToSelect) {
        m_spWorldConnection->Close();
        m_spWorldConnection = nullptr;
    }
}

bool GameFrameWork::AttachConnections() {
    KtNetManager& kManager = KtNetManager::GetInstance();
    m_spZoneConnection = kManager.GetCurrentZoneConnection();
    if (m_spZoneConnection == nullptr) {
        return false;
    }
    m_spWorldConnection = kManager.GetWorldConnection();
    if (m_spWorldConnection == nullptr) {
        return false;
    }
    // The zone login paused the zone's messages for the game, which takes them from now on.
    m_spZoneConnection->SetSending(true);
    m_spZoneConnection->ResumeDispatch();
    return true;
}

bool GetInWorld() {
    return s_bInWorld;
}

void SetInWorld(bool bInWorld) {
    s_bInWorld = bInWorld;
}

bool GetPendingDisplayChange() {
    return s_bPendingDisplayChange;
}

void SetPendingDisplayChange(bool bPending) {
    s_bPendingDisplayChange = bPending;
}

void ClearGameFrameWorkPendingEscape() {
    KtFrameWork* pkFrameWork =
        KtFrameWorkManager::GetInstance().FindFrameWork(GameFrameWork::GetStaticTypeRecord());
    if (GameFrameWork* pkGame = NiDynamicCast<GameFrameWork>(pkFrameWork)) {
        pkGame->SetEscapeArmed(0);
    }
}
