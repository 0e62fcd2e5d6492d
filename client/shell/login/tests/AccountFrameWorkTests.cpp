// The account framework on the sample data's login screen: entering (windows, scene, shadows,
// key map, the first login), the intro on first and later entries, the shadows following their
// casters, the framework messages, going back to the login panel, quitting, and leaving.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "client/services/DisplayText.h"
#include "client/services/KtKeyActionMap.h"
#include "client/shell/login/AccountWin.h"
#include "client/shell/login/WorldSelectWin.h"
#include "client/shell/login/tests/AccountTestSupport.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtWinImage.h"
#include "client/world/sound/BgmPlayer.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "platform/system/PerformanceCounter.h"
#include "tools/uilayout/AccountScreenData.h"

namespace {

using namespace accounttest;

class AccountFrameWorkTest : public AccountTest {
protected:
    // RewriteScene
    //   The sample scene changed by kChange, written in place of the sample one.
    void RewriteScene(const std::function<void(NiNode&)>& kChange) {
        NiRefPtr<NiNode> spRoot = BuildAccountScene();
        kChange(*spRoot);
        std::string kError;
        ASSERT_TRUE(WriteAccountScene(m_kData->Folder().Path(), spRoot, kError)) << kError;
    }

    // Segment
    //   A shape whose points lie on the x axis from -fHalf to fHalf: a bound of radius fHalf.
    static NiRefPtr<NiTriShape> Segment(float fHalf) {
        auto pkVertices = std::make_unique<NiPoint3[]>(3);
        auto pusTriangles = std::make_unique<std::uint16_t[]>(3);
        pkVertices[0] = NiPoint3(-fHalf, 0.0f, 0.0f);
        pkVertices[1] = NiPoint3(0.0f, 0.0f, 0.0f);
        pkVertices[2] = NiPoint3(fHalf, 0.0f, 0.0f);
        for (std::uint16_t i = 0; i < 3; i++) {
            pusTriangles[i] = i;
        }
        NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(
            3, pkVertices.release(), nullptr, nullptr, nullptr, 0, 0, 1, pusTriangles.release());
        return new NiTriShape(spData);
    }

    // ReplaceShape
    //   The named holder's shape replaced by pkShape.
    static void ReplaceShape(NiNode& kRoot, const char* pcHolder, NiAVObject* pkShape) {
        auto* pkHolder = static_cast<NiNode*>(kRoot.FindObjectByName(pcHolder));
        ASSERT_NE(pkHolder, nullptr);
        pkHolder->DetachChildAt(0);
        pkHolder->AttachChild(pkShape);
    }

    static void Remove(NiNode& kRoot, const char* pcName) {
        NiAVObject* pkObject = kRoot.FindObjectByName(pcName);
        ASSERT_NE(pkObject, nullptr);
        pkObject->GetParent()->DetachChild(pkObject);
    }

    std::vector<ShadowDecal*> Shadows() const {
        std::vector<ShadowDecal*> kShadows;
        const ShadowDecalList& kList = m_spFrameWork->GetShadows();
        for (auto kPos = kList.GetHeadPos(); kPos != nullptr;) {
            kShadows.push_back(kList.GetNext(kPos));
        }
        return kShadows;
    }
};

TEST_F(AccountFrameWorkTest, EnterBuildsTheScreenAndConnectsToTheLoginServer) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_TRUE(m_spFrameWork->IsEntered());
    EXPECT_TRUE(AccountFrameWork::IsEnteredOnce());
    EXPECT_STREQ(m_spFrameWork->GetName(), "AccountFrameWork");

    // The four pictures shown and disabled; the panel hidden until the exchange fails; the
    // world list hidden.
    KtWinImage* apkPictures[] = {
        m_spFrameWork->GetBackgroundImage(), m_spFrameWork->GetAgeRatingImage(),
        m_spFrameWork->GetPartnerLogoImage(), m_spFrameWork->GetPublisherImage()};
    for (KtWinImage* pkPicture : apkPictures) {
        ASSERT_NE(pkPicture, nullptr);
        EXPECT_TRUE(pkPicture->IsShow());
        EXPECT_FALSE(pkPicture->IsEnable());
    }
    EXPECT_EQ(m_spFrameWork->GetBackgroundImage()->GetFrameWidth(), 1024u);
    EXPECT_EQ(m_spFrameWork->GetBackgroundImage()->GetFrameHeight(), 768u);
    EXPECT_EQ(m_spFrameWork->GetPublisherImage()->GetX(), 0);
    EXPECT_EQ(m_spFrameWork->GetPublisherImage()->GetY(), 768 - 32);
    ASSERT_NE(m_spFrameWork->GetAccountWin(), nullptr);
    EXPECT_FALSE(m_spFrameWork->GetAccountWin()->IsShow());
    ASSERT_NE(m_spFrameWork->GetWorldSelectWin(), nullptr);
    EXPECT_FALSE(m_spFrameWork->GetWorldSelectWin()->IsShow());
    EXPECT_NE(m_spFrameWork->GetWorldSelectWin()->GetExitWin(), nullptr);

    // The connections, with the stored login-server address.
    EXPECT_EQ(m_spFrameWork->GetLoginConnection(), Login());
    EXPECT_EQ(m_spFrameWork->GetWorldConnection(), World());
    EXPECT_STREQ(Login()->GetHost(), "127.0.0.1");
    EXPECT_EQ(Login()->GetPort(), m_kPeer.GetPort());

    // F5 bound to message 19.
    ASSERT_NE(m_spFrameWork->GetKeyMap(), nullptr);
    const auto& kBindings = m_spFrameWork->GetKeyMap()->GetBindings();
    ASSERT_EQ(kBindings.GetSize(), 1u);
    const KtKeyBinding* pkBinding = kBindings.GetHead();
    EXPECT_EQ(pkBinding->m_uiAction, AccountFrameWork::MSG_REFRESH_WORLD_LIST);
    EXPECT_EQ(pkBinding->m_uiKey, AccountFrameWork::REFRESH_KEY);
    EXPECT_EQ(pkBinding->m_uiTrigger, KtKeyBinding::PRESSED);
    EXPECT_EQ(pkBinding->m_uiModifierMask, 0u);

    // The scene: the sorted root holding the scene, the shadow node with its three
    // properties and "ShadowNode" with the receivers.
    NiSortAdjustNode* pkRoot = m_spFrameWork->GetSceneRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pkRoot->GetSortingMode(), 0);
    ASSERT_NE(m_spFrameWork->GetCamera(), nullptr);
    EXPECT_STREQ(m_spFrameWork->GetCamera()->GetName(), "Camera01");
    ASSERT_NE(m_spFrameWork->GetShadowNode(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetShadowNode()->GetParent(), pkRoot);
    EXPECT_EQ(m_spFrameWork->GetShadowNode()->GetPropertyList().GetSize(), 3u);
    ASSERT_EQ(m_spFrameWork->GetShadowReceivers().size(), 3u);
    for (NiAVObject* pkReceiver : m_spFrameWork->GetShadowReceivers()) {
        ASSERT_NE(pkReceiver->GetParent(), nullptr);
        EXPECT_STREQ(pkReceiver->GetParent()->GetName(), "ShadowNode");
    }
    ASSERT_EQ(m_spFrameWork->GetShadowCasters().size(), 3u);
    EXPECT_STREQ(m_spFrameWork->GetShadowCasters()[0]->GetName(), "dragon");
    EXPECT_STREQ(m_spFrameWork->GetShadowCasters()[2]->GetName(), "Sphere01");

    // Shadows: the dragon's bound is large, the others keep the default size.
    const std::vector<ShadowDecal*> kShadows = Shadows();
    ASSERT_EQ(kShadows.size(), 3u);
    EXPECT_EQ(kShadows[0]->GetWidth(), 1200.0f);
    EXPECT_EQ(kShadows[1]->GetWidth(), 50.0f);
    EXPECT_EQ(kShadows[2]->GetHeight(), 50.0f);
    for (ShadowDecal* pkShadow : kShadows) {
        ASSERT_NE(pkShadow->GetReceiver(), nullptr);
        EXPECT_STREQ(pkShadow->GetReceiver()->GetName(), "ShadowNode");
    }

    // The first entry's intro: the cue times of "Note", logo02 shown, logo01 hidden.
    EXPECT_EQ(m_spFrameWork->GetCueTime(0), kAccountCueTimes[0]);
    EXPECT_EQ(m_spFrameWork->GetCueTime(1), kAccountCueTimes[1]);
    ASSERT_NE(m_spFrameWork->GetIntroController(), nullptr);
    ASSERT_NE(m_spFrameWork->GetLogo02(), nullptr);
    EXPECT_FALSE(m_spFrameWork->GetLogo02()->GetAppCulled());
    EXPECT_TRUE(m_spFrameWork->GetLogo01()->GetAppCulled());
}

TEST_F(AccountFrameWorkTest, TheServerSwitchReplacesTheStoredAddressOnlyWhenGiven) {
    // Given: the switch's text is the host connected to, not the stored address.
    KtSessionInfo::Get().SetLoginServerAddress("10.9.8.7");
    KtSessionInfo::Get().SetLoginHost("127.0.0.1");
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_STREQ(Login()->GetHost(), "127.0.0.1");
    Login()->Close();
    m_spFrameWork->Leave();
    // Not given: the stored address stays.
    KtSessionInfo::Get().SetLoginServerAddress("127.0.0.1");
    KtSessionInfo::Get().SetLoginHost("");
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_STREQ(Login()->GetHost(), "127.0.0.1");
}

TEST_F(AccountFrameWorkTest, AFailedConnectShowsItsBoxUnlocksAndQuitsAfterConfirmation) {
    KtSessionInfo::Get().SetLoginServerAddress("not an address");
    MsgBoxAcknowledged = true;
    ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
    EXPECT_EQ(ModalBoxText(), GetTextData(AccountFrameWork::TEXT_CONNECT_FAILED));
    EXPECT_TRUE(m_spFrameWork->IsQuitAfterConfirmation());
    NextFrame();
    EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
    ModalBox()->Answer0();
    NextFrame();
    EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
    EXPECT_EQ(KtFrameWorkManager::GetInstance().GetExitCode(), 0u);
}

TEST_F(AccountFrameWorkTest, TheAccountNameIsKeptAtEighteenCharactersAndThePasswordNot) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    m_spFrameWork->Login("ABCDEFGHIJKLMNOPQRSTUV", "secret");
    EXPECT_STREQ(PlayerData::Get().GetAccountName(), "ABCDEFGHIJKLMNOPQR");
}

TEST_F(AccountFrameWorkTest, LaterEntriesPlayNoIntroAndStartTheTitleMusicAtOnce) {
    soundtest::SoundLayerScope kSoundLayer;
    ASSERT_TRUE(kSoundLayer.Start());
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    m_spFrameWork->Leave();
    m_kPeer.Accept();
    ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
    EXPECT_EQ(m_spFrameWork->GetIntroSound(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetCueTime(0), 0.0f);
    EXPECT_EQ(m_spFrameWork->GetCueTime(1), 0.0f);
    EXPECT_TRUE(m_spFrameWork->GetLogo02()->GetAppCulled());
    EXPECT_FALSE(m_spFrameWork->GetLogo01()->GetAppCulled());
    SoundManager& kSound = SoundManager::GetInstance();
    kSound.PlayBgm("Other.mp3");
    NextFrame();
    NextFrame();
    EXPECT_TRUE(m_spFrameWork->IsCueFired(0));
    EXPECT_TRUE(m_spFrameWork->IsCueFired(1));
    // The title starts at once (no fade), then the fade time is the title's cross-fade.
    EXPECT_STREQ(kSound.GetMusicPlayer()->GetCurrentName(), "Title01.mp3");
    EXPECT_EQ(kSound.GetMusicPlayer()->GetFadeTime(), AccountFrameWork::TITLE_CROSS_FADE);
}

TEST_F(AccountFrameWorkTest, TheFirstEntryFiresItsCuesAtTheirTimesAndSwitchesLogosAtTheEnd) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    m_fTime = 100.0f;
    NextFrame(); // the start time is taken
    const float fStart = m_spFrameWork->GetStartTime();
    EXPECT_FALSE(m_spFrameWork->IsCueFired(0));
    m_fTime = fStart + kAccountCueTimes[0];
    NextFrame();
    NextFrame();
    EXPECT_TRUE(m_spFrameWork->IsCueFired(0));
    EXPECT_FALSE(m_spFrameWork->IsCueFired(1));
    m_fTime = fStart + kAccountCueTimes[1];
    NextFrame();
    NextFrame();
    EXPECT_TRUE(m_spFrameWork->IsCueFired(1));
    EXPECT_FALSE(m_spFrameWork->GetLogo02()->GetAppCulled());
    m_fTime = fStart + kAccountIntroEnd;
    NextFrame();
    EXPECT_TRUE(m_spFrameWork->GetLogo02()->GetAppCulled());
    EXPECT_FALSE(m_spFrameWork->GetLogo01()->GetAppCulled());
}

TEST_F(AccountFrameWorkTest, ANoteWithThreeKeysLeavesBothCuesAtZero) {
    RewriteScene([](NiNode& kRoot) {
        auto* pkKeys =
            NiDynamicCast<NiTextKeyExtraData>(kRoot.FindObjectByName("Note")->GetExtraDataAt(0));
        ASSERT_NE(pkKeys, nullptr);
        const NiTextKey akKeys[3] = {NiTextKey(0.5f, "a"), NiTextKey(1.0f, "b"),
                                     NiTextKey(1.5f, "c")};
        pkKeys->SetKeys(akKeys, 3);
    });
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    EXPECT_EQ(m_spFrameWork->GetCueTime(0), 0.0f);
    EXPECT_EQ(m_spFrameWork->GetCueTime(1), 0.0f);
}

TEST_F(AccountFrameWorkTest, ABoundOfExactlyOneHundredKeepsTheSmallShadow) {
    struct Case {
        float fRadius;
        float fSize;
    };
    for (const Case& kCase : {Case{100.0f, 50.0f}, Case{100.5f, 1200.0f}}) {
        SCOPED_TRACE(kCase.fRadius);
        RewriteScene([&](NiNode& kRoot) {
            ReplaceShape(kRoot, "dragon", Segment(kCase.fRadius));
            kRoot.Update(0.0f);
            ASSERT_EQ(kRoot.FindObjectByName("dragon")->GetWorldBound().GetRadius(), kCase.fRadius);
        });
        m_kPeer.Accept();
        ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
        EXPECT_EQ(Shadows()[0]->GetWidth(), kCase.fSize);
        EXPECT_EQ(Shadows()[0]->GetHeight(), kCase.fSize);
        m_spFrameWork->Leave();
    }
}

TEST_F(AccountFrameWorkTest, WithTwoCastersTheThirdShadowStaysHidden) {
    RewriteScene([](NiNode& kRoot) { Remove(kRoot, "cat"); });
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    ASSERT_EQ(m_spFrameWork->GetShadowCasters().size(), 2u);
    for (int i = 0; i < 3; i++) {
        NextFrame();
        const std::vector<ShadowDecal*> kShadows = Shadows();
        EXPECT_TRUE(kShadows[0]->IsShown());
        EXPECT_TRUE(kShadows[1]->IsShown());
        EXPECT_FALSE(kShadows[2]->IsShown());
        EXPECT_EQ(kShadows[2]->GetProjectCount(), 0u);
    }
}

TEST_F(AccountFrameWorkTest, MissingSceneOrCameraRefusesTheEntry) {
    // A refused entry leaves no window registered, no key map, scene or connection behind.
    const std::size_t uiWindows = Manager().GetRegisteredWindows().size();
    const auto ExpectNothingKept = [&] {
        EXPECT_FALSE(m_spFrameWork->IsEntered());
        EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiWindows);
        EXPECT_EQ(m_spFrameWork->GetAccountWin(), nullptr);
        EXPECT_EQ(m_spFrameWork->GetBackgroundImage(), nullptr);
        EXPECT_EQ(m_spFrameWork->GetKeyMap(), nullptr);
        EXPECT_EQ(m_spFrameWork->GetSceneRoot(), nullptr);
        EXPECT_EQ(m_spFrameWork->GetLoginConnection(), nullptr);
    };
    RewriteScene([](NiNode& kRoot) { Remove(kRoot, "CameraNode"); });
    EXPECT_FALSE(m_spFrameWork->Enter(nullptr));
    ExpectNothingKept();
    std::remove((m_kData->Folder().Path() + "/ResMenu/Account/LoginBackground.nif").c_str());
    EXPECT_FALSE(m_spFrameWork->Enter(nullptr));
    ExpectNothingKept();
    EXPECT_FALSE(AccountFrameWork::IsEnteredOnce());
}

TEST_F(AccountFrameWorkTest, FrameWorkMessagesShowTheirBoxesOrMoveOn) {
    struct Case {
        std::uint32_t uiMessage;
        std::uint32_t uiA;
        std::string kBox; // "<none>" for no box
        std::uint32_t uiRequestKind;
        std::uint32_t uiTarget;
    };
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    const std::string kLoginError = GetTextData(AccountFrameWork::TEXT_LOGIN_ERROR);
    const Case akCases[] = {
        {9, 0, GetTextData(AccountFrameWork::TEXT_WORLD_CONNECT_FAILED), 0, 0},
        {10, 0, "<none>", KtFrameWorkManager::REQUEST_SWITCH, g_uiCharSelectFrameWorkId},
        {11, 8, kLoginError + " error_code: 10", 0, 0},
        {12, 0, "<none>", KtFrameWorkManager::REQUEST_ACTIVATE, g_uiZoneLoginNetFrameWorkId},
        {13, 0, kLoginError, 0, 0},
        {15, 0, GetTextData(AccountFrameWork::TEXT_ERROR_15), 0, 0},
        {16, 0, "<none>", KtFrameWorkManager::REQUEST_SWITCH, g_uiLoadingFrameWorkId},
        {17, 0, GetTextData(AccountFrameWork::TEXT_ERROR_17), 0, 0},
        {42, 0, "<none>", 0, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.uiMessage);
        m_spFrameWork->GetAccountWin()->Lock();
        m_spFrameWork->OnFrameWorkMessage(kCase.uiMessage, kCase.uiA, 0);
        EXPECT_EQ(ModalBoxText(), kCase.kBox);
        const KtFrameWorkRequest kRequest = LastRequest();
        EXPECT_EQ(kRequest.m_uiKind, kCase.uiRequestKind);
        if (kCase.uiRequestKind == KtFrameWorkManager::REQUEST_SWITCH) {
            EXPECT_EQ(kRequest.m_kMessage.m_uiSpare, kCase.uiTarget);
        } else if (kCase.uiRequestKind != 0) {
            EXPECT_EQ(kRequest.m_kMessage.m_uiFrameWorkId, kCase.uiTarget);
        }
        if (kCase.kBox != "<none>") {
            // The panel is unlocked: the name box has the focus again.
            EXPECT_EQ(m_spFrameWork->GetAccountWin()->GetFocus(), AccountWin::FOCUS_NAME);
            ModalBox()->Answer0();
            Manager().DispatchPostedMessages();
        }
        DrainRequests();
        EXPECT_FALSE(KtFrameWorkManager::GetInstance().GetQuit());
    }
    m_spFrameWork->OnFrameWorkMessage(AccountFrameWork::MSG_QUIT, 0, 0);
    EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
    KtFrameWorkManager::GetInstance().Init();
    m_kPeer.ReceivePayload().ExpectClosed(); // the logout, then the close
    m_spFrameWork->OnFrameWorkMessage(AccountFrameWork::MSG_LOGOUT_AND_QUIT, 0, 0);
    EXPECT_TRUE(KtFrameWorkManager::GetInstance().GetQuit());
    EXPECT_FALSE(Login()->IsConnected());
}

TEST_F(AccountFrameWorkTest, BackToLoginAndCancelReturnToThePanelOrQuitWithTheLauncher) {
    for (const std::uint32_t uiWay : {0u, 1u}) {
        for (const bool bLauncher : {false, true}) {
            SCOPED_TRACE(std::to_string(uiWay) + (bLauncher ? " launcher" : ""));
            KtSessionInfo::Get().SetLauncher(bLauncher);
            KtFrameWorkManager::GetInstance().Init();
            m_kPeer.Accept();
            if (uiWay == 1 && !bLauncher) {
                m_kPeer.ReceivePayload(); // the logout
            }
            m_kPeer.ExpectClosed();
            ASSERT_TRUE(m_spFrameWork->Enter(nullptr));
            ASSERT_TRUE(Login()->IsConnected());
            Deliver(3, 10, WorldListBody({{1, "Aster", 6}}));
            if (uiWay == 0) {
                m_spFrameWork->OnFrameWorkMessage(AccountFrameWork::MSG_BACK_TO_LOGIN, 0, 0);
            } else {
                m_spFrameWork->CancelWorldSelect();
            }
            EXPECT_FALSE(m_spFrameWork->IsWorldChoicePending());
            EXPECT_EQ(KtFrameWorkManager::GetInstance().GetQuit(), bLauncher);
            EXPECT_EQ(m_spFrameWork->GetWorldSelectWin()->IsShow(), bLauncher);
            EXPECT_EQ(m_spFrameWork->GetAccountWin()->IsShow(), !bLauncher);
            // Cancel and the launcher's ways log out; going back keeps the connection.
            EXPECT_EQ(Login()->IsConnected(), uiWay == 0 && !bLauncher);
            if (Login()->IsConnected()) {
                Login()->Close();
            }
            m_spFrameWork->Leave();
        }
    }
}

TEST_F(AccountFrameWorkTest, TheWorldListRefreshRunsOnlyWhileTheListIsShown) {
    std::int64_t llNow = 0;
    ASSERT_TRUE(SetPerformanceCounterSource([&] { return llNow; }, 1000));
    m_kPeer.Accept().SetScrambleIndex(0).ExpectPayload(net_test::Payload(3, 27));
    ASSERT_TRUE(EnterConnected());
    NextFrame(); // not shown: no stamp, no request
    llNow += 20000;
    NextFrame();
    Deliver(3, 10, WorldListBody({{1, "Aster", 6}}));
    NextFrame(); // the first check takes the stamp
    llNow += 10000;
    NextFrame(); // 10,000 ms have not passed more than 10,000
    llNow += 1;
    NextFrame(); // one request
    NextFrame();
    Login()->CheckSend();
    SetPerformanceCounterSource({}, 1);
    EXPECT_TRUE(m_kPeer.Finish()) << m_kPeer.GetFailure();
    EXPECT_EQ(m_kPeer.GetFrames().size(), 1u);
}

TEST_F(AccountFrameWorkTest, RenderDrawsTheSceneBetweenTheScreenEffects) {
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    // Without the glow's shader the glow stays off: the scene goes straight to the back buffer
    // and the effects switch no render target.
    ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
    ASSERT_NE(pkEffects, nullptr);
    ASSERT_EQ(pkEffects->GetEffectCount(), 1u);
    pkEffects->GetEffectAt(0)->SetEnabled(true);
    EXPECT_FALSE(pkEffects->GetEffectAt(0)->IsEnabled());
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    const std::size_t uiBegins = m_spRenderer->CallsOf("OnBeginUsingRenderTargetGroup").size();
    const std::size_t uiEnds = m_spRenderer->CallsOf("OnEndUsingRenderTargetGroup").size();
    m_spFrameWork->Render();
    EXPECT_EQ(m_spRenderer->CallsOf("OnBeginUsingRenderTargetGroup").size(), uiBegins);
    EXPECT_EQ(m_spRenderer->CallsOf("OnEndUsingRenderTargetGroup").size(), uiEnds);
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    // The manager's effects are engine objects: they go before the leak check.
    ScreenEffectManager::Destroy();
}

TEST_F(AccountFrameWorkTest, LeaveReleasesTheScreenAndTheConnections) {
    const std::size_t uiBefore = Manager().GetRegisteredWindows().size();
    m_kPeer.Accept();
    ASSERT_TRUE(EnterConnected());
    const std::size_t uiWindows = Manager().GetRegisteredWindows().size();
    m_spFrameWork->Leave();
    EXPECT_FALSE(m_spFrameWork->IsEntered());
    EXPECT_EQ(m_spFrameWork->GetSceneRoot(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetCamera(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetShadowNode(), nullptr);
    EXPECT_TRUE(m_spFrameWork->GetShadows().IsEmpty());
    EXPECT_TRUE(m_spFrameWork->GetShadowCasters().empty());
    EXPECT_EQ(m_spFrameWork->GetKeyMap(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetAccountWin(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetWorldSelectWin(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetLoginConnection(), nullptr);
    EXPECT_EQ(m_spFrameWork->GetIntroController(), nullptr);
    EXPECT_LT(Manager().GetRegisteredWindows().size(), uiWindows);
    // Every window the entry made is gone, the world list's exit window too.
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiBefore);
}

} // namespace
