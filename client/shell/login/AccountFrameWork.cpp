// The account framework's life: entering (windows, connections, scene, shadows, intro), the
// frame update, drawing, leaving, its framework messages and the operations the login-screen
// windows call. The login-server exchange is in AccountLoginExchange.cpp.

#include "client/shell/login/AccountFrameWork.h"

#include <cstdio>
#include <cstring>

#include "client/characters/PlayerData.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/services/KtLayout.h"
#include "client/services/LoadTextureFromFile.h"
#include "client/services/ShaderStartup.h"
#include "client/services/TempFormat.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/KtSessionInfo.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/LoginTextIds.h"
#include "client/shell/login/QuillnestWin.h"
#include "client/shell/login/SignUpWin.h"
#include "client/shell/login/WorldSelectExitWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtMsgBoxWin.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWinImage.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/RdKtToonExtraData.h"
#include "engine-ext/ScreenEffectManager.h"
// The background scene animates: its controllers load through the animation library.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/app/audio/NiAudioSource.h"
#include "engine/app/audio/NiAudioSystem.h"
#include "engine/app/audio/NiMilesSource.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/render/NiRenderer.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "platform/system/PerformanceCounter.h"

namespace {

// Program-wide: whether an entry has succeeded in this run, and the world list's refresh time
// stamp (kept across entries).
bool s_bEnteredOnce = false;
// A separate flag rather than a zero stamp, because the millisecond clock can itself read 0.
bool s_bWorldListStamped = false;
std::uint32_t s_uiWorldListStamp = 0;
// Program-wide: whether a world list has arrived in this run (kept across entries).
bool s_bWorldListSeen = false;

// The shadow node's render properties.
constexpr std::uint16_t kShadowAlphaFlags = 0x1243;
constexpr std::uint8_t kShadowAlphaTestRef = 8;
constexpr float kShadowFogDepth = 1.0f;

// The scene objects the framework looks for.
constexpr const char* kCasterNames[] = {"dragon", "cat", "Sphere01"};
constexpr const char* kReceiverNames[] = {"Object05", "Object049", "Object04"};
constexpr const char* kIntroObject = "cat_nora";
// The text keys on this object give the times of the two intro cues; BuildScene reads them and
// UpdateIntro fires them.
constexpr const char* kCueObject = "Note";
constexpr const char* kLogo01 = "logo01";
constexpr const char* kLogo02 = "logo02";
constexpr const char* kShadowNodeName = "ShadowNode";

// The shadow decal's vector and kind.
const NiPoint3 kShadowVector(51.0f, 1.0f, 15.0f);
constexpr std::int32_t kShadowKind = 5;

// The texture slot the login panel shares, released when the screen goes.
constexpr std::uint32_t kPanelTextureSlot = 3;

// The visible array's start size and growth.
constexpr std::uint32_t kVisibleSize = 1024;

// A framework message carrying only its number.
KtFrameWorkMessage MessageOf(std::uint32_t uiMessage) {
    return KtFrameWorkMessage{0, 0, uiMessage, 0, 0};
}

// CopyLimited
//   At most uiMax characters of pcText into pcOut (uiMax + 1 bytes), always terminated; null
//   or empty gives pcDefault.
void CopyLimited(char* pcOut, std::size_t uiMax, const char* pcText, const char* pcDefault) {
    // pcDefault must not be null, since it is read whenever pcText gives nothing. The whole buffer
    // is zeroed first and at most uiMax characters are copied over it, so the last byte stays 0
    // whatever the length: with uiMax 3, "abcdef" becomes "abc" and the terminator. pcText must
    // not point into pcOut, which is cleared before the copy.
    const char* pcSource = (pcText != nullptr && pcText[0] != '\0') ? pcText : pcDefault;
    std::memset(pcOut, 0, uiMax + 1);
    std::memcpy(pcOut, pcSource, strnlen(pcSource, uiMax));
}

} // namespace

AccountFrameWork::AccountFrameWork()
    : m_pkBackground(nullptr), m_pkAgeRating(nullptr), m_pkPartnerLogo(nullptr),
      m_pkAccountWin(nullptr), m_pkWorldSelectWin(nullptr), m_pkPublisher(nullptr),
      m_pkSignUpWin(nullptr), m_pkQuillnestWin(nullptr), m_bQuitAfterConfirmation(false),
      m_bWorldChoicePending(false), m_uiShadowCount(0),
      m_pkIntroController(nullptr), m_abCueFired{false, false}, m_pkLogo02(nullptr),
      m_pkLogo01(nullptr), m_afCueTime{0.0f, 0.0f},
      m_fStartTime(0.0f), m_acChannelName{}, m_acClientVersionKey{}, m_bHostedMode(false),
      m_bHostedNotice(false) {
    // Null picks the default in both setters, so the two texts are filled before a caller sets its
    // own.
    SetChannelName(nullptr);
    SetClientVersionKey(nullptr);
}

AccountFrameWork::~AccountFrameWork() {
    if (m_spIntroSound) {
        m_spIntroSound->Stop();
    }
    m_kShadows.RemoveAll();
}

bool AccountFrameWork::IsEnteredOnce() {
    return s_bEnteredOnce;
}

void AccountFrameWork::ResetEnteredOnce() {
    s_bEnteredOnce = false;
}

// After this, the next frame that shows the world list only takes a new stamp, so the first
// automatic refresh comes a full interval later.
void AccountFrameWork::ResetWorldListClock() {
    s_bWorldListStamped = false;
    s_uiWorldListStamp = 0;
}

bool AccountFrameWork::IsWorldListSeen() {
    return s_bWorldListSeen;
}

void AccountFrameWork::ResetWorldListSeen() {
    s_bWorldListSeen = false;
}

void AccountFrameWork::MarkWorldListSeen() {
    s_bWorldListSeen = true;
}

// To be set before Enter: the hosted flag is read while the windows are created, and a later
// change adds no sign-up windows to a screen already entered.
void AccountFrameWork::SetHostedMode(bool bHosted, bool bNotice) {
    m_bHostedMode = bHosted;
    m_bHostedNotice = bNotice;
}

void AccountFrameWork::SetChannelName(const char* pcName) {
    CopyLimited(m_acChannelName, CHANNEL_LENGTH, pcName, kDefaultChannelName);
}

void AccountFrameWork::SetClientVersionKey(const char* pcKey) {
    CopyLimited(m_acClientVersionKey, CLIENT_KEY_LENGTH, pcKey, kDefaultClientVersionKey);
}

// ---- Enter ----

bool AccountFrameWork::Enter(const KtFrameWorkMessage* /*pkStart*/) {
    // What an earlier entry left is cleared before anything is built, because BuildScene fills the
    // cue times, the logos and the intro controller again. A start time of 0 tells Update to take
    // the time of its first frame.
    ReleaseIntro();
    m_abCueFired[0] = m_abCueFired[1] = false;
    m_afCueTime[0] = m_afCueTime[1] = 0.0f;
    m_fStartTime = 0.0f;
    m_pkLogo01 = m_pkLogo02 = nullptr;

    if (!CreateWindows()) {
        return false;
    }
    // Puts the session record's address and port on the login connection. It has to run before the
    // login host further down, which replaces the address alone and leaves the port.
    AttachConnections();
    if (!m_spKeyMap) {
        m_spKeyMap = new KtKeyActionMap;
        m_spKeyMap->SetOwner(this);
    }
    // The key raises the same message that OnFrameWorkMessage answers with a world list request,
    // so the key and the refresh clock end in the same call. Leave drops the map, so the next
    // entry makes and binds a new one.
    m_spKeyMap->Bind(MSG_REFRESH_WORLD_LIST, REFRESH_KEY, 0, 0, 0);
    if (!BuildScene()) {
        // A refused entry keeps nothing: the windows, the key map, the connections and what the
        // scene built so far go again (the framework manager runs no Leave for it).
        AccountFrameWork::Leave();
        return false;
    }
    // Needs the casters, the receivers and the shadow node that BuildScene has just set up.
    BuildShadows();
    // The flag is still false here on the first successful entry, and BuildScene has read it too
    // to choose the intro or the finished title. Setting it any earlier would lose the intro; a
    // refused entry leaves it unset, so the next try still counts as the first.
    if (!s_bEnteredOnce) {
        LoadIntroSound();
    }
    s_bEnteredOnce = true;
    SetEntered(true);

    // CreateWindows has shown the panel, but the connection is started straight away below, so it
    // is hidden until BackToLogin or CancelWorldSelect shows it.
    KtWindowManager::GetInstance().HideWindow(m_pkAccountWin);
    // The full "-vqm_server" text names the login server when the switch was given; without
    // it the address of the session record stays.
    const char* pcServer = KtSessionInfo::Get().GetLoginHost();
    if (m_spLoginConnection && pcServer[0] != '\0') {
        char acHost[KtNetConnection::HOST_SIZE];
        CopyLimited(acHost, KtNetConnection::HOST_SIZE - 1, pcServer, "");
        m_spLoginConnection->SetHost(acHost);
    }
    // Connects with the host and port stored above, so it must follow them. A failed connect does
    // not refuse the entry: Login shows its box and arranges the quit, and Enter still returns
    // true.
    Login("", "");
    PropertyRegistry::Get().LoadFromIni(JoinPath(GetMenuDir(), kPropertyFile));
    return true;
}

// Builds a window as large as the picture's own texture. A picture that can't be loaded gives
// null, and the callers go on without it.
KtWinImage* AccountFrameWork::CreatePicture(const char* pcName) {
    char acPath[kJoinPathBufferSize];
    std::snprintf(acPath, sizeof(acPath), kPictureFormat, GetMenuDir(), pcName);
    NiRefPtr<NiSourceTexture> spTexture = LoadTextureFromFile(acPath);
    if (!spTexture) {
        return nullptr;
    }
    return KtWinImage::CreateImageFromTexture(spTexture, 0, 0, spTexture->GetWidth(),
                                              spTexture->GetHeight(), nullptr, pcName, 0);
}

bool AccountFrameWork::CreateWindows() {
    const KtScreenSize& kScreen = KtGetScreenSize();
    m_pkBackground = CreatePicture(kBackgroundPicture);
    // The background alone is stretched to the screen; the other three pictures keep their
    // texture's size and are placed by ratio.
    if (m_pkBackground != nullptr) {
        m_pkBackground->SetPosition(0, 0);
        m_pkBackground->SetDrawWidth(kScreen.m_uiWidth);
        m_pkBackground->SetDrawHeight(kScreen.m_uiHeight);
    }
    m_pkAgeRating = CreatePicture(kAgeRatingPicture);
    if (m_pkAgeRating != nullptr) {
        m_pkAgeRating->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.9f, 0.1f);
    }
    m_pkPartnerLogo = CreatePicture(kPartnerLogoPicture);
    if (m_pkPartnerLogo != nullptr) {
        m_pkPartnerLogo->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 1.0f, 1.0f);
    }
    m_pkPublisher = CreatePicture(kPublisherPicture);
    if (m_pkPublisher != nullptr) {
        m_pkPublisher->PlaceByRatio(kScreen.m_uiWidth, kScreen.m_uiHeight, 0.0f, 1.0f);
    }
    KtWinImage* apkPictures[] = {m_pkBackground, m_pkAgeRating, m_pkPartnerLogo, m_pkPublisher};
    for (KtWinImage* pkPicture : apkPictures) {
        if (pkPicture != nullptr) {
            pkPicture->SetEnable(false);
        }
    }
    // Both windows are created here but only the account window is shown below. The world list
    // stays hidden, which also holds back the refresh clock in Update. The exit window is made
    // through the world list, which owns it.
    m_pkAccountWin = AccountWin::CreateAccountWin(this);
    m_pkWorldSelectWin = WorldSelectWin::CreateWorldSelectWin(this);
    if (m_pkWorldSelectWin != nullptr) {
        m_pkWorldSelectWin->CreateExitWin(this);
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    for (KtWinImage* pkPicture : apkPictures) {
        if (pkPicture != nullptr) {
            kWindows.ShowWindow(pkPicture);
        }
    }
    if (m_pkAccountWin != nullptr) {
        kWindows.ShowWindow(m_pkAccountWin);
    }
    if (m_bHostedMode) {
        CreateSignUpWindows();
    }
    return true;
}

void AccountFrameWork::CreateSignUpWindows() {
    // Either window may fail on its own; the screen goes on without it.
    m_pkQuillnestWin = QuillnestWin::CreateQuillnestWin(this);
    // The sign-up window is shown at once, and again by CancelWorldSelect; the other one is only
    // created here.
    m_pkSignUpWin = SignUpWin::CreateSignUpWin(this);
    if (m_pkSignUpWin != nullptr) {
        KtWindowManager::GetInstance().ShowWindow(m_pkSignUpWin);
    }
}

// Takes references to the network manager's two connections. Without a login connection the entry
// still goes on, and Login then reports the failed connect. The pending flag is cleared so that a
// choice left open by an earlier visit can't block the first one of this visit.
void AccountFrameWork::AttachConnections() {
    KtNetManager& kNet = KtNetManager::GetInstance();
    m_spLoginConnection = kNet.GetLoginConnection();
    m_spWorldConnection = kNet.GetWorldConnection();
    if (m_spLoginConnection) {
        const KtSessionInfo& kSession = KtSessionInfo::Get();
        m_spLoginConnection->SetHost(kSession.GetLoginServerAddress());
        m_spLoginConnection->SetPort(kSession.GetLoginServerPort());
    }
    m_bWorldChoicePending = false;
}

// Builds the root, the shadow node and the loaded scene, then looks up by name what the other
// methods need. It fails without the scene file or without a camera; by then some members are
// already set, and Enter clears them through Leave.
bool AccountFrameWork::BuildScene() {
    m_spSceneRoot = new NiSortAdjustNode;
    m_spSceneRoot->SetSortingMode(0);
    m_spShadowNode = new NiNode;
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetFlags(kShadowAlphaFlags);
    spAlpha->SetTestRef(kShadowAlphaTestRef);
    // Properties on this node also apply to what hangs below it, so the shadow models attached in
    // BuildShadows get this blending, emissive vertex colour and disabled fog without being
    // touched one by one.
    m_spShadowNode->AttachPropertyRef(spAlpha);
    NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
    spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    m_spShadowNode->AttachPropertyRef(spVertexColor);
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetDepth(kShadowFogDepth);
    spFog->SetFog(false);
    m_spShadowNode->AttachPropertyRef(spFog);

    NiNodePtr spScene = KtLayout::LoadNifAll(JoinPath(GetMenuDir(), kSceneFile), nullptr);
    if (!spScene) {
        return false;
    }
    m_spSceneRoot->AttachChild(spScene);

    m_kCasters.clear();
    // Names that are missing from the scene are skipped and the found ones close up. UpdateShadows
    // pairs by position, so if "cat" were missing, "Sphere01" would take the second decal.
    for (const char* pcName : kCasterNames) {
        if (NiAVObject* pkObject = spScene->FindObjectByName(pcName)) {
            m_kCasters.push_back(pkObject);
        }
    }
    m_kReceivers.clear();
    for (const char* pcName : kReceiverNames) {
        if (NiAVObject* pkObject = spScene->FindObjectByName(pcName)) {
            m_kReceivers.push_back(pkObject);
        }
    }
    m_spSceneRoot->AttachChild(m_spShadowNode);

    m_pkIntroController = nullptr;
    if (NiAVObject* pkIntro = spScene->FindObjectByName(kIntroObject)) {
        // This is the first controller in the object's list and belongs to the scene, which is why
        // ReleaseIntro must run before the scene is let go.
        m_pkIntroController = pkIntro->GetControllers();
    }
    if (NiAVObject* pkNote = spScene->FindObjectByName(kCueObject)) {
        // Only the first text-key data on the object counts. There are two cue slots, so one or
        // two keys are taken and any other number leaves both times at 0. Keys at 1.5 and 4.0, for
        // example, start the intro sound at 1.5 and the title music at 4.0; with a single key the
        // second cue keeps time 0 and is due at once.
        for (std::uint32_t i = 0; i < pkNote->GetExtraDataSize(); i++) {
            auto* pkKeys = dynamic_cast<NiTextKeyExtraData*>(pkNote->GetExtraDataAt(i));
            if (pkKeys == nullptr) {
                continue;
            }
            std::uint32_t uiCount = 0;
            const NiTextKey* pkKey = pkKeys->GetKeys(uiCount);
            if (pkKey != nullptr && (uiCount == 1 || uiCount == 2)) {
                for (std::uint32_t k = 0; k < uiCount; k++) {
                    m_afCueTime[k] = pkKey[k].GetTime();
                }
            }
            break;
        }
    }
    const bool bFirstEntry = !s_bEnteredOnce;
    // On a later entry both cues are due at once, so the title music starts without waiting for
    // the intro. No intro sound is loaded then, and the first cue is merely ticked off.
    if (!bFirstEntry) {
        m_afCueTime[0] = m_afCueTime[1] = 0.0f;
    }
    m_pkLogo02 = spScene->FindObjectByName(kLogo02);
    m_pkLogo01 = spScene->FindObjectByName(kLogo01);
    // The first entry starts with logo02 visible and logo01 hidden until UpdateIntro swaps them;
    // later entries start with the swap already made.
    if (m_pkLogo02 != nullptr) {
        m_pkLogo02->SetAppCulled(!bFirstEntry);
    }
    if (m_pkLogo01 != nullptr) {
        m_pkLogo01->SetAppCulled(bFirstEntry);
    }

    NiCamera* pkCamera = nullptr;
    if (!KtLayout::FindFirstCamera(m_spSceneRoot, pkCamera)) {
        return false;
    }
    m_spCamera = pkCamera;
    // Changes to the scene graph take effect only after these calls: the properties and effects
    // are passed down to the geometry, and the transforms and world bounds are computed.
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    m_spSceneRoot->Update(0.0f);
    return true;
}

void AccountFrameWork::BuildShadows() {
    // One decal is made for each place up to SHADOW_COUNT, even if fewer casters were found;
    // UpdateShadows hides the spare ones. Adding at the tail keeps decal i matched with caster i.
    m_uiShadowCount = SHADOW_COUNT;
    m_kShadows.RemoveAll();
    for (std::uint32_t i = 0; i < SHADOW_COUNT; i++) {
        NiRefPtr<ShadowDecal> spShadow = new ShadowDecal(kShadowVector, kShadowKind);
        m_kShadows.AddTail(spShadow);
        if (NiNode* pkModel = spShadow->GetModel()) {
            m_spShadowNode->AttachChild(pkModel);
        }
    }
    AttachShadowReceivers();
}

// Gathers the receivers under one node, so that each decal can be given a single receiver that
// covers them all.
void AccountFrameWork::AttachShadowReceivers() {
    NiRefPtr<NiNode> spReceiverNode = new NiNode;
    spReceiverNode->SetName(kShadowNodeName);
    for (NiAVObject* pkReceiver : m_kReceivers) {
        NiNode* pkParent = pkReceiver->GetParent();
        // Holds the object through the move. Detaching drops the parent's reference, and if that
        // was the last one the receiver would be destroyed before it could be attached again.
        NiRefPtr<NiAVObject> spKeep = pkReceiver;
        if (pkParent != nullptr) {
            pkParent->DetachChild(pkReceiver);
        }
        spReceiverNode->AttachChild(pkReceiver);
    }
    // The receivers now have a new parent, so transforms, bounds, properties and effects are
    // worked out again before the decals use the node and the casters' bounds are read.
    m_spSceneRoot->AttachChild(spReceiverNode);
    m_spSceneRoot->Update(0.0f);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();

    std::uint32_t i = 0;
    for (ShadowDecalList::Position kPos = m_kShadows.GetHeadPos(); kPos != nullptr; i++) {
        ShadowDecal* pkShadow = m_kShadows.GetNext(kPos);
        pkShadow->SetReceiver(spReceiverNode);
        // Casters with a bound radius above the limit get the larger decal; one exactly at the
        // limit, and any decal without a caster, keeps the size it was made with.
        if (i < m_kCasters.size() &&
            m_kCasters[i]->GetWorldBound().GetRadius() > BIG_SHADOW_RADIUS) {
            pkShadow->SetSize(BIG_SHADOW_SIZE, BIG_SHADOW_SIZE);
        }
    }
}

// Each failure returns with m_spIntroSound still null, and the intro then runs silently. The
// member is set only once the file has loaded, so a source found there is ready to play.
void AccountFrameWork::LoadIntroSound() {
    NiAudioSystem* pkAudio = NiAudioSystem::GetAudioSystem();
    if (pkAudio == nullptr) {
        return;
    }
    NiRefPtr<NiAudioSource> spSource = pkAudio->CreateSource(NiAudioSource::TYPE_2D);
    if (!spSource) {
        return;
    }
    spSource->SetFilename(JoinPath(GetSoundDir(), kIntroSound));
    if (!spSource->Load()) {
        return;
    }
    SoundManager& kSound = SoundManager::GetInstance();
    spSource->SetLoopCount(1);
    // The two volumes multiply: music at 0.5 and master at 0.8 give a gain of 0.4. They are read
    // once here, so a later volume change does not reach this source.
    spSource->SetGain(kSound.GetBgmVolume() * kSound.GetMasterVolume());
    m_spIntroSound = spSource;
}

// ---- Update and Render ----

void AccountFrameWork::Update(float fTime) {
    // Both conditions are needed: an acknowledged box alone doesn't end the program unless
    // SetQuitAfterConfirmation was called. Clearing the flag makes the quit request go out once.
    if (MsgBoxAcknowledged && m_bQuitAfterConfirmation) {
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        m_bQuitAfterConfirmation = false;
    }
    if (m_spLoginConnection) {
        m_spLoginConnection->Dispatch(this, KtNetConnection::DISPATCH_PER_FRAME);
    }
    DispatchMessages();

    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    kWindows.ProcessInput(true);
    kWindows.DispatchPostedMessages();
    kWindows.Update(fTime);
    if (m_spKeyMap) {
        m_spKeyMap->Update();
    }
    UpdateShadows();
    // The first frame's time becomes the zero of the scene's clock: if it is 120.0, a frame at
    // 121.5 updates the scene to 1.5. It has to be set before UpdateIntro and the scene update,
    // which both subtract it.
    if (m_fStartTime == 0.0f) {
        m_fStartTime = fTime;
    }
    // Runs ahead of the scene's update, so it sees the controller time of the previous frame and a
    // cue fires one frame after its time is reached.
    UpdateIntro(fTime);
    if (m_spLoginConnection) {
        m_spLoginConnection->CheckSend();
    }
    if (m_spSceneRoot) {
        m_spSceneRoot->Update(fTime - m_fStartTime);
    }
    CheckConnectionLoss(m_spLoginConnection, TEXT_LOGIN_LOST);
    CheckConnectionLoss(m_spWorldConnection, TEXT_WORLD_LOST);

    // The clock is looked at only while the world list is shown. It isn't reset when the list is
    // hidden, so a list shown again after more than the interval is refreshed in that same frame.
    if (m_pkWorldSelectWin != nullptr && m_pkWorldSelectWin->IsShow()) {
        // The unsigned difference stays right when the millisecond counter wraps: with a stamp of
        // 0xFFFFFF00 and a reading of 0x00000100 it is 0x200, or 512 ms.
        const std::uint32_t uiNow = timeGetTime();
        if (!s_bWorldListStamped) {
            s_bWorldListStamped = true;
            s_uiWorldListStamp = uiNow;
        } else if (uiNow - s_uiWorldListStamp > WORLD_LIST_REFRESH_MS) {
            RequestWorldList();
            s_uiWorldListStamp = uiNow;
        }
    }
    SoundManager::GetInstance().Update(fTime, m_spCamera);
}

void AccountFrameWork::UpdateShadows() {
    RdKtToonExtraData* pkToon = GetToonExtraData();
    // Toon rendering is switched off while the decals are projected and then put back to what it
    // was, not simply on, so a player who has it off keeps it off.
    const bool bToonOn = pkToon != nullptr && pkToon->m_bOn;
    if (pkToon != nullptr) {
        pkToon->m_bOn = false;
    }
    std::uint32_t i = 0;
    for (ShadowDecalList::Position kPos = m_kShadows.GetHeadPos(); kPos != nullptr; i++) {
        ShadowDecal* pkShadow = m_kShadows.GetNext(kPos);
        // A decal needs both a place within the shadow count and a caster at its position. With
        // two casters found, the decals from the third on are hidden.
        if (i < m_uiShadowCount && i < m_kCasters.size()) {
            pkShadow->Project(m_kCasters[i]->GetWorldBound().GetCenter());
            pkShadow->SetShown(true);
        } else {
            pkShadow->SetShown(false);
        }
    }
    if (pkToon != nullptr) {
        pkToon->m_bOn = bToonOn;
    }
}

// The controller drives the whole intro: without it neither cue fires, so no title music starts
// from here, and the logos stay as BuildScene left them.
void AccountFrameWork::UpdateIntro(float fTime) {
    if (m_pkIntroController == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < 2; i++) {
        // A cue is due once the controller's last time has reached its own, and it fires once per
        // entry.
        if (m_abCueFired[i] || m_afCueTime[i] > m_pkIntroController->GetLastTime()) {
            continue;
        }
        if (i == 0) {
            // A missing sound is no error: the cue is still marked as fired below and isn't tried
            // again.
            if (m_spIntroSound && m_spIntroSound->GetStatus() != NiMilesSource::STATUS_PLAYING) {
                m_spIntroSound->Play();
            }
        } else {
            SoundManager& kSound = SoundManager::GetInstance();
            // With a zero fade the title music comes in at once, on its cue. The fade time is then
            // set for the music changes that follow.
            kSound.SetCrossFadeTime(0.0f);
            kSound.PlayBgm(kTitleMusic);
            kSound.SetCrossFadeTime(TITLE_CROSS_FADE);
        }
        m_abCueFired[i] = true;
    }
    // The swap waits until the controller's last key: with a start at 120.0 and a high key of 6.0
    // it comes at 126.0. Once logo02 is culled the test fails, so it happens once, and not at all
    // on later entries, where logo02 starts culled.
    if (m_pkLogo02 != nullptr && !m_pkLogo02->GetAppCulled() &&
        fTime - m_fStartTime >= m_pkIntroController->GetHiKeyTime()) {
        m_pkLogo02->SetAppCulled(true);
        if (m_pkLogo01 != nullptr) {
            m_pkLogo01->SetAppCulled(false);
        }
    }
}

void AccountFrameWork::CheckConnectionLoss(KtGameConnection* pkConnection,
                                           std::uint32_t uiLostText) {
    if (pkConnection == nullptr || !pkConnection->IsDisconnected()) {
        return;
    }
    // A loss on either connection logs out of both servers, and the player starts again from the
    // login panel.
    KtNetManager::GetInstance().LogoutAll();
    KtSessionInfo& kSession = KtSessionInfo::Get();
    std::uint32_t uiText = uiLostText;
    // A kick explains the loss better than the general text. The flag is cleared once used, so a
    // later, ordinary loss isn't reported as a duplicate login.
    if (kSession.IsKicked()) {
        uiText = LoginText::kDuplicateLogin;
        kSession.SetKicked(false);
    }
    ShowBoxPosting(GetTextData(uiText), MSG_BACK_TO_LOGIN);
}

void AccountFrameWork::Render() {
    // Without a camera nothing is drawn, the windows included.
    if (!m_spCamera) {
        return;
    }
    NiVisibleArray kVisible(kVisibleSize, kVisibleSize);
    NiFrustumPlaneSet kCuller(&kVisible);
    ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
    if (pkEffects != nullptr) {
        pkEffects->BeginFrame();
    }
    // The scene is drawn between the effects' begin and apply steps, and the windows after both,
    // so the screen effects work on the scene and not on the user interface.
    NiDrawScene(m_spCamera, m_spSceneRoot, kCuller, &kVisible);
    if (pkEffects != nullptr) {
        pkEffects->ApplyAll();
    }
    KtWindowManager::GetInstance().Render(NiRenderer::GetRenderer());
}

// ---- Leave ----

void AccountFrameWork::ReleaseIntro() {
    if (m_spIntroSound) {
        m_spIntroSound->Stop();
        m_spIntroSound = nullptr;
    }
    if (m_pkIntroController != nullptr) {
        m_pkIntroController->Stop();
        m_pkIntroController = nullptr;
    }
}

void AccountFrameWork::ReleaseScene() {
    // The lists and the logo pointers refer to objects inside the scene, so they are emptied
    // together with it and nothing can reach an object that has gone.
    m_kCasters.clear();
    m_kReceivers.clear();
    m_kShadows.RemoveAll();
    m_spSceneRoot = nullptr;
    m_spCamera = nullptr;
    m_spShadowNode = nullptr;
    m_pkLogo01 = m_pkLogo02 = nullptr;
}

void AccountFrameWork::DestroyWindows() {
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    // The world list's exit window is a window of its own; the list destroys it with itself.
    KtWin* apkWindows[] = {m_pkBackground, m_pkAgeRating,      m_pkPartnerLogo,  m_pkPublisher,
                           m_pkAccountWin, m_pkWorldSelectWin, m_pkQuillnestWin, m_pkSignUpWin};
    for (KtWin* pkWin : apkWindows) {
        if (pkWin != nullptr) {
            kWindows.DestroyWindow(pkWin);
        }
    }
    // With the pointers null, another call finds nothing to destroy, and the null checks elsewhere
    // treat the windows as absent.
    m_pkBackground = m_pkAgeRating = m_pkPartnerLogo = m_pkPublisher = nullptr;
    m_pkAccountWin = nullptr;
    m_pkWorldSelectWin = nullptr;
    m_pkQuillnestWin = nullptr;
    m_pkSignUpWin = nullptr;
}

// Also serves as the clean-up of a refused entry, so each step has to cope with members that were
// never set. The intro goes before the scene that owns its controller, and the panel's texture
// slot after the windows that draw with it. The connections are only let go here, not closed.
void AccountFrameWork::Leave() {
    ReleaseIntro();
    ReleaseScene();
    m_spKeyMap = nullptr;
    DestroyWindows();
    ReleaseSlotTexture(kPanelTextureSlot);
    m_spLoginConnection = nullptr;
    m_spWorldConnection = nullptr;
    m_bWorldChoicePending = false;
    KtFrameWork::Leave();
}

// ---- Framework messages ----

std::uint32_t AccountFrameWork::OnFrameWorkMessage(std::uint32_t uiMessage, std::uint32_t uiParamA,
                                                   std::uint32_t /*uiParamB*/) {
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // The error cases unlock the panel after their box, because Login locked it and it would
    // otherwise take no further try.
    switch (uiMessage) {
    case MSG_WORLD_CONNECT_FAILED:
        ShowBox(TEXT_WORLD_CONNECT_FAILED);
        UnlockPanel();
        break;
    case MSG_WORLD_LOGIN_ACCEPTED:
        SwitchTo(g_uiCharSelectFrameWorkId, nullptr);
        break;
    // Only the low 16 bits of uiParamA are the code: 0x00010019 gives 0x19, which is 25 and
    // appears as 31.
    case MSG_WORLD_LOGIN_REFUSED:
        // The server's code is shown in octal, as the login servers' operators read it.
        ShowBoxText(TempFormat("%s error_code: %o", GetTextData(TEXT_LOGIN_ERROR),
                               static_cast<unsigned>(uiParamA & 0xFFFF)));
        UnlockPanel();
        break;
    case MSG_ZONE_LOGIN:
        kManager.Activate(g_uiZoneLoginNetFrameWorkId, nullptr);
        break;
    case MSG_LOGIN_ERROR:
        ShowBox(TEXT_LOGIN_ERROR);
        UnlockPanel();
        break;
    case MSG_QUIT:
        kManager.RequestQuit(0);
        break;
    case MSG_ERROR_15:
        ShowBox(TEXT_ERROR_15);
        UnlockPanel();
        break;
    case MSG_LOADING:
        SwitchTo(g_uiLoadingFrameWorkId, nullptr);
        break;
    case MSG_ERROR_17:
        ShowBox(TEXT_ERROR_17);
        UnlockPanel();
        break;
    // Logs out of the servers before asking for the quit, where MSG_QUIT asks for the quit alone.
    case MSG_LOGOUT_AND_QUIT:
        KtNetManager::GetInstance().LogoutAll();
        kManager.RequestQuit(0);
        break;
    case MSG_REFRESH_WORLD_LIST:
        RequestWorldList();
        break;
    case MSG_BACK_TO_LOGIN:
        BackToLogin();
        break;
    default:
        break;
    }
    return 0;
}

// ---- Boxes and transitions ----

void AccountFrameWork::ShowBox(std::uint32_t uiTextId) {
    ShowBoxText(GetTextData(uiTextId));
}

void AccountFrameWork::ShowBoxText(const char* pcText) {
    // The text is passed as an argument and not as the format, so a percent sign in it is shown as
    // it stands. Null shows an empty box.
    KtMsgBoxWin::ShowModal(1, "%s", pcText != nullptr ? pcText : "");
}

void AccountFrameWork::ShowBoxPosting(const char* pcText, std::uint32_t uiMessage) {
    KtMsgBoxWin* pkBox = KtMsgBoxWin::ShowModal(1, "%s", pcText != nullptr ? pcText : "");
    // If no box could be made, the message isn't posted either, and whatever it would have started
    // does not happen.
    if (pkBox != nullptr) {
        const KtFrameWorkMessage kOk = MessageOf(uiMessage);
        pkBox->SetResultMessages(this, &kOk, nullptr);
    }
}

void AccountFrameWork::UnlockPanel() {
    if (m_pkAccountWin != nullptr) {
        m_pkAccountWin->Unlock();
    }
}

void AccountFrameWork::SetQuitAfterConfirmation() {
    // Only a confirmation given from now on ends the program: an older one would end it before
    // the player could read this failure's box.
    MsgBoxAcknowledged = false;
    m_bQuitAfterConfirmation = true;
}

void AccountFrameWork::BackToLogin() {
    m_bWorldChoicePending = false;
    // A run begun by the launcher has no login panel to return to, so the connections are closed
    // and the program ends.
    if (KtSessionInfo::Get().IsLauncher()) {
        if (m_spLoginConnection) {
            m_spLoginConnection->Close();
        }
        if (m_spWorldConnection) {
            m_spWorldConnection->Close();
        }
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        KtNetManager::GetInstance().LogoutAll();
        return;
    }
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkWorldSelectWin != nullptr) {
        kWindows.HideWindow(m_pkWorldSelectWin);
    }
    // The panel has been locked since Login, so it is unlocked before it is shown again.
    UnlockPanel();
    if (m_pkAccountWin != nullptr) {
        kWindows.ShowWindow(m_pkAccountWin);
    }
}

// ---- Operations the windows call ----

void AccountFrameWork::Login(const char* pcName, const char* /*pcPassword*/) {
    char acName[ACCOUNT_NAME_LENGTH + 1];
    // A longer name is cut to ACCOUNT_NAME_LENGTH characters, and null is stored as an empty name.
    CopyLimited(acName, ACCOUNT_NAME_LENGTH, pcName, "");
    PlayerData::Get().SetAccountName(acName);
    if (m_pkAccountWin != nullptr) {
        m_pkAccountWin->Lock();
    }
    // On success the panel stays locked while the exchange runs; an error message, BackToLogin or
    // CancelWorldSelect unlocks it later.
    if (m_spLoginConnection && m_spLoginConnection->ConnectStored()) {
        return;
    }
    ShowBox(TEXT_CONNECT_FAILED);
    UnlockPanel();
    SetQuitAfterConfirmation();
}

void AccountFrameWork::SendWorldChoice() {
    // One choice at a time: a second click while the first is under way sends nothing. Going back,
    // cancelling, leaving or entering again clears the flag.
    if (m_bWorldChoicePending || m_pkWorldSelectWin == nullptr) {
        return;
    }
    const std::int32_t iWorld = m_pkWorldSelectWin->GetSelectedWorldNumber();
    // The number travels as one byte. Without this check 256 would be sent as 0 and pick another
    // world. A refused number leaves the pending flag clear, so the player can choose again.
    if (iWorld < 0 || iWorld > 0xFF) {
        return;
    }
    SendWorldSelect(static_cast<std::uint8_t>(iWorld));
    m_bWorldChoicePending = true;
}

void AccountFrameWork::CancelWorldSelect() {
    if (KtSessionInfo::Get().IsLauncher()) {
        if (m_spLoginConnection) {
            m_spLoginConnection->Close();
        }
        if (m_spWorldConnection) {
            m_spWorldConnection->Close();
        }
        KtFrameWorkManager::GetInstance().RequestQuit(0);
        KtNetManager::GetInstance().LogoutAll();
        return;
    }
    m_bWorldChoicePending = false;
    KtWindowManager& kWindows = KtWindowManager::GetInstance();
    if (m_pkWorldSelectWin != nullptr) {
        kWindows.HideWindow(m_pkWorldSelectWin);
    }
    UnlockPanel();
    if (m_pkAccountWin != nullptr) {
        kWindows.ShowWindow(m_pkAccountWin);
    }
    // Unlike BackToLogin, cancelling also logs out here, as the connection may still be open, and
    // brings the sign-up window back where there is one.
    KtNetManager::GetInstance().LogoutAll();
    if (m_pkSignUpWin != nullptr) {
        kWindows.ShowWindow(m_pkSignUpWin);
    }
}

void AccountFrameWork::Quit() {
    KtFrameWorkManager::GetInstance().RequestQuit(0);
}

void AccountFrameWork::RequestWorldList() {
    // The request is its command alone, with an empty body. It serves the refresh clock in Update
    // as well as the refresh message.
    SendBody(COMMAND_WORLD_LIST_REQUEST, nullptr, 0);
}
