/*
 * Runs one visit to the hair shop: Enter builds the scene, the preview and the windows, Update
 * drives them frame by frame, Render draws them and Leave takes them down. Enter sets the entered
 * flag only once these are in place and calls Leave itself when the scene or the preview fails, so
 * Leave must cope with a half-built visit. The windows are given a pointer to this object and the
 * shadow lists point into the scene, so Leave clears both before the scene goes.
 */
#include "client/shell/login/CHairShopFrameWork.h"

#include "client/characters/CharManager.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/JoinPath.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtGameConnection.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/CHairShopOkCancelWin.h"
#include "client/shell/login/ConnectionLostBox.h"
#include "client/shell/login/HairShopViewCtrlWin.h"
#include "client/shell/login/HairShopWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtWindowManager.h"
#include "client/windows/status/MultiLineTextWin.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiVisibleArray.h"

namespace {

// The size of the culler's visible array for the scene.
constexpr std::uint32_t kVisibleArraySize = 1024;

// DestroyWin
//   Destroys a window of the shop when it still lives (a window manager shut down first has
//   destroyed it already) and forgets it.
template <class TWin>
void DestroyWin(TWin*& rpkWin) {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (rpkWin != nullptr && kWindows.IsWindowAlive(rpkWin)) {
        kWindows.DestroyWindow(rpkWin);
    }
    rpkWin = nullptr;
}

} // namespace

CHairShopFrameWork::CHairShopFrameWork()
    : m_bTurning(false), m_bTurnLeft(false), m_bLeaveRequested(false), m_pkOkCancelWin(nullptr),
      m_pkViewCtrlWin(nullptr), m_pkShopWin(nullptr), m_pkPreview(nullptr),
      m_pkSavedToonCamera(nullptr), m_bToonTaken(false), m_uiShadowCount(0), m_ucEntryHair(0),
      m_ucEntryColor(0), m_ucEntryFace(0), m_ucEntryGender(0), m_iPendingEntry(-1),
      m_pkOwnedToolTip(nullptr) {
    ClearPriceTable();
}

CHairShopFrameWork::~CHairShopFrameWork() {
    // Called from a destructor, the virtual Leave runs this class's version, while the members it
    // releases still exist.
    if (IsEntered()) {
        Leave();
    }
}

KtGameConnection* CHairShopFrameWork::GetConnection() const {
    return m_spConnection;
}

// ---- Enter ------------------------------------------------------------------------------------

bool CHairShopFrameWork::Enter(const KtFrameWorkMessage*) {
    // The preview is tried only when the scene was built. The entered flag is still false here, so
    // the destructor would not clean up after a failure; Leave has to run at once.
    if (!BuildScene() || !CreatePreview()) {
        Leave();
        return false;
    }
    CreateWindows();
    m_spConnection = KtNetManager::GetInstance().GetWorldConnection();
    CreateShadow();

    SetEntered(true);
    // Emptied before the request goes out, so that prices of an earlier visit do not stand beside
    // the new reply.
    ClearPriceTable();
    SendPriceRequest();
    PropertyRegistry::Get().LoadFromIni(JoinPath(GetMenuDir(), kPropertyFile));
    return true;
}

void CHairShopFrameWork::CreateWindows() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // The object can be entered again, so the state of the last visit is reset. m_bTurnLeft may
    // stay, as Update reads it only while m_bTurning is true.
    m_bTurning = false;
    m_bLeaveRequested = false;
    m_iPendingEntry = -1;
    // The pointer doubles as the mark of ownership: DestroyWindows destroys the shared window only
    // through it, and null leaves that window alone.
    m_pkOwnedToolTip = MultiLineTextWin::CreateSharedInstance();

    // A window that cannot be made is left out; the shop goes on without it.
    m_pkOkCancelWin = CHairShopOkCancelWin::CreateOkCancelWin(this);
    if (m_pkOkCancelWin != nullptr) {
        kWindows.ShowWindowAtBack(m_pkOkCancelWin);
    }
    m_pkViewCtrlWin = HairShopViewCtrlWin::CreateViewCtrlWin(this);
    if (m_pkViewCtrlWin != nullptr) {
        kWindows.ShowWindow(m_pkViewCtrlWin);
    }
    m_pkShopWin = HairShopWin::CreateHairShopWin(this);
    if (m_pkShopWin != nullptr) {
        kWindows.ShowWindow(m_pkShopWin);
    }
}

// ---- Update and Render ------------------------------------------------------------------------

void CHairShopFrameWork::HandleLostConnection() {
    ShowConnectionLostBox(this, kMsgQuit);
}

void CHairShopFrameWork::Update(float fTime) {
    if (m_spConnection) {
        m_spConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();
    // A message handled above may have ended the visit and released the windows and the scene, so
    // the rest of the frame is skipped.
    if (!IsEntered()) {
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.ProcessInput(true);
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);

    UpdateShadows();
    if (m_spConnection) {
        m_spConnection->CheckSend();
    }
    if (m_spSceneRoot) {
        m_spSceneRoot->Update(fTime);
    }
    // A lost connection is answered once: LogoutAll closes it, which clears the flag.
    if (m_spConnection && m_spConnection->IsDisconnected()) {
        HandleLostConnection();
    }
    if (m_bTurning && m_spAvatar) {
        // The step uses the frame clock's delta, not fTime, which keeps the speed independent of
        // the frame rate: a frame of 0.05 s turns 2.0 * 0.05 = 0.1 radians, negative when turning
        // right.
        const float fStep = (m_bTurnLeft ? kTurnSpeed : -kTurnSpeed) * GetFrameClock().m_fDelta;
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(fStep);
        m_spAvatar->SetRotate(m_spAvatar->GetRotate() * kTurn);
    }
    CharManager::GetInstance().Update(fTime);
    SoundManager::GetInstance().Update(fTime, m_spCamera);
}

void CHairShopFrameWork::Render() {
    if (m_spCamera && m_spSceneRoot) {
        ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
        if (pkEffects != nullptr) {
            pkEffects->BeginFrame();
        }
        NiVisibleArray kVisible(kVisibleArraySize);
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(m_spCamera, m_spSceneRoot, kCuller, &kVisible);
        if (pkEffects != nullptr) {
            pkEffects->ApplyAll();
        }
    }
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

// ---- Leave ------------------------------------------------------------------------------------

void CHairShopFrameWork::DestroyWindows() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    DestroyWin(m_pkShopWin);
    DestroyWin(m_pkViewCtrlWin);
    DestroyWin(m_pkOkCancelWin);
    // The shared tooltip goes only when this visit made it (and it still lives).
    if (m_pkOwnedToolTip != nullptr && kWindows.IsWindowAlive(m_pkOwnedToolTip)) {
        MultiLineTextWin::DestroySharedInstance(m_pkOwnedToolTip);
    }
    m_pkOwnedToolTip = nullptr;
    // Messages still queued may be meant for the windows just destroyed, so the whole queue is
    // drained and its contents dropped.
    KtWinMsg kMsg;
    while (kWindows.GetMessageQueue().Take(kMsg)) {
    }
}

void CHairShopFrameWork::Leave() {
    // These lists hold plain pointers to scene objects, so they are emptied before ReleaseScene
    // can free what they point to.
    m_kShadowCasters.clear();
    m_kShadowReceivers.clear();
    m_kShadows.RemoveAll();
    m_uiShadowCount = 0;
    m_spConnection = nullptr;
    DestroyWindows();
    ReleaseScene();
    KtFrameWork::Leave();
}
