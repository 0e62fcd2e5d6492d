// The in-game framework's answers to the player's own character: each answer with the game
// framework registered and entered, and as the defaults while it is missing or not entered;
// the requests on the framework's zone connection; and the mover flight's landings (stages 2
// and 4) ended by the player's per-frame update with the dismount request 6/37.

#include "client/game/GameMainCharAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/game/tests/GameWindowsTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtFrameClock.h"
#include "client/shell/KtNetManager.h"
#include "client/shell/tests/NetConnectionTestSupport.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/windows/status/InvWin.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/travel/QuestManager.h"
#include "client/world/World.h"
#include "client/world/effects/EffectManager.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/ScriptedPeer.h"
#include "testkit/TempFolder.h"

namespace {

using net_test::Bytes;

// The game framework with its entered flag in the test's hands: entering for real loads the
// map and the window set, which these answers do not need.
class EnterableGameFrameWork : public GameFrameWork {
public:
    using GameFrameWork::SetEntered;
};

// The landing's move: ends kLandingKeys seconds after kLandingStart.
constexpr float kLandingStart = 5.0f;
constexpr float kLandingKeys = 2.0f;
constexpr float kLandingOver = kLandingStart + kLandingKeys + 0.5f;

// The three ways the framework can stand: missing, registered only, entered.
enum class FrameWorkState { Missing, Registered, Entered };

class GameMainCharAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(World::GetInstance().BuildLayers());
        ASSERT_TRUE(EffectManager::Init());
        m_pkPlayer = std::make_unique<game_player_test::PlayerScope>();
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        m_pkHooksBefore = SetMainCharHooks(&GameMainCharAnswers::Instance());
        PublishFrameTime(kLandingStart);
    }

    void TearDown() override {
        SetMainCharHooks(m_pkHooksBefore);
        // Ending a stage outside 1 to 4 clears the player's stage and the effect-scene root.
        GameFrameWork().EndMoverEffect(g_PKMAINCHAR, 0);
        // The manager deletes the frameworks it holds.
        KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
        kManager.Shutdown();
        kManager.RunCommands();
        kManager.Init();
        m_pkGame = nullptr;
        KtNetManager::GetInstance().Shutdown();
        ReleaseRouteGraph();
        QuestManager::Release();
        EffectManager::Clear();
        m_pkPlayer.reset();
        InitClientDirectories();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Place
    //   The game framework as the state says; the framework itself is made the first time.
    void Place(FrameWorkState eState) {
        if (eState != FrameWorkState::Missing && m_pkGame == nullptr) {
            m_pkGame = new EnterableGameFrameWork;
            ASSERT_NE(KtFrameWorkManager::GetInstance().RegisterFrameWork(m_pkGame), 0u);
        }
        if (m_pkGame != nullptr) {
            m_pkGame->SetEntered(eState == FrameWorkState::Entered);
        }
    }

    // Hooks
    //   The installed answers, as the player's character reaches them.
    static MainCharHooks& Hooks() { return GetMainCharHooks(); }

    // HangLanding
    //   What a landing stage leaves on the player's root: the stage's move object below it and
    //   the move's transform controller at the head of its chain, played once from
    //   kLandingStart to kLandingKeys later.
    static void HangLanding(std::int32_t iStage) {
        NiNode* pkRoot = g_PKMAINCHAR->GetRootNode();
        ASSERT_NE(pkRoot, nullptr);
        const char* pcCamera = nullptr;
        const char* pcTarget = nullptr;
        const char* pcDummy = nullptr;
        const char* pcMove = nullptr;
        GameFrameWork::GetMoverNodeNames(iStage, pcCamera, pcTarget, pcDummy, pcMove);
        NiNode* pkMove = new NiNode;
        pkMove->SetName(pcMove);
        pkRoot->AttachChild(pkMove);
        NiTransformController* pkController = new NiTransformController;
        pkController->SetAnimType(NiTimeController::APP_INIT);
        pkController->SetCycleType(NiTimeController::CLAMP);
        pkController->SetHiKeyTime(kLandingKeys);
        pkController->SetTarget(pkRoot);
        pkController->Start(kLandingStart);
    }

    static NiTimeController* RootMove() {
        return g_PKMAINCHAR->GetRootNode()->GetControllerOfType(
            &NiTransformController::ms_kTypeRecord);
    }

    // RunOnZone
    //   Connects the network manager's zone connection to a peer expecting exactly kExpected,
    //   gives it to the framework, runs the step, and checks what the peer read.
    void RunOnZone(const std::vector<Bytes>& kExpected, const std::function<void()>& kStep) {
        using namespace net_test;
        KtNetManager& kNet = KtNetManager::GetInstance();
        kNet.Shutdown();
        ASSERT_TRUE(kNet.CreateConnections());
        KtGameConnection* pkZone = kNet.GetCurrentZoneConnection();
        ScriptedPeer kPeer(ScrambleTable());
        kPeer.Accept();
        for (const Bytes& kPayload : kExpected) {
            kPeer.ExpectPayload(kPayload);
        }
        kPeer.ExpectClosed();
        ASSERT_TRUE(ConnectLoopback(*pkZone, kPeer.GetPort()));
        if (m_pkGame != nullptr) {
            ASSERT_TRUE(m_pkGame->AttachConnections());
        }
        kStep();
        EXPECT_TRUE(FlushAll(*pkZone));
        pkZone->Close();
        EXPECT_TRUE(kPeer.Finish()) << kPeer.GetFailure();
    }

    TempFolder m_kFolder;
    std::unique_ptr<game_player_test::PlayerScope> m_pkPlayer;
    EnterableGameFrameWork* m_pkGame = nullptr; // the framework manager's
    MainCharHooks* m_pkHooksBefore = nullptr;
    net_test::SocketLayer m_kSocketLayer;
    bool m_bStartedEngine = false;
};

TEST_F(GameMainCharAnswersTest, TheInstanceIsOneAndAsksForAnEnteredFrameWork) {
    EXPECT_EQ(&GameMainCharAnswers::Instance(), &GameMainCharAnswers::Instance());
    EXPECT_EQ(GameMainCharAnswers::FindEnteredGameFrameWork(), nullptr);
    Place(FrameWorkState::Registered);
    EXPECT_EQ(GameMainCharAnswers::FindEnteredGameFrameWork(), nullptr) << "not entered";
    Place(FrameWorkState::Entered);
    EXPECT_EQ(GameMainCharAnswers::FindEnteredGameFrameWork(), m_pkGame);
}

TEST_F(GameMainCharAnswersTest, TheTimedModeIsTheMoverStageAndItsLandingsEnd) {
    // The player flies the entering landing (the stage is the program's, whichever framework
    // plays it); its move has run out by kLandingOver.
    GameFrameWork kPlayer;
    kPlayer.PlayMoverEffect(g_PKMAINCHAR, 2);
    ASSERT_EQ(GameFrameWork::GetMoverStage(), 2u);
    HangLanding(2);
    ASSERT_NE(RootMove(), nullptr);

    // Missing, then registered only: no timed mode, nothing over, nothing ended.
    for (FrameWorkState eState : {FrameWorkState::Missing, FrameWorkState::Registered}) {
        SCOPED_TRACE(static_cast<int>(eState));
        Place(eState);
        EXPECT_EQ(Hooks().GetTimedMode(), 0u);
        EXPECT_FALSE(Hooks().IsTimedModeOver(*g_PKMAINCHAR, 2, kLandingOver));
        Hooks().EndTimedMode();
        EXPECT_EQ(GameFrameWork::GetMoverStage(), 2u) << "the stage runs on";
        EXPECT_NE(RootMove(), nullptr);
    }

    Place(FrameWorkState::Entered);
    EXPECT_EQ(Hooks().GetTimedMode(), 2u);
    EXPECT_FALSE(Hooks().IsTimedModeOver(*g_PKMAINCHAR, 2, kLandingStart + kLandingKeys));
    EXPECT_TRUE(Hooks().IsTimedModeOver(*g_PKMAINCHAR, 2, kLandingOver));
    Hooks().EndTimedMode();
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
    EXPECT_EQ(Hooks().GetTimedMode(), 0u);
    EXPECT_EQ(RootMove(), nullptr) << "the root lets go of the landing's move";
    EXPECT_FALSE(Hooks().IsTimedModeOver(*g_PKMAINCHAR, 2, kLandingOver));
}

TEST_F(GameMainCharAnswersTest, RequestsGoOutOnTheEnteredFrameWorksZoneOnly) {
    const std::uint8_t aucBody[] = {7, 2};
    // Missing and registered only: nothing goes out.
    RunOnZone({}, [] { Hooks().SendRequest(8, 32, nullptr, 0); });
    Place(FrameWorkState::Registered);
    RunOnZone({}, [&] { Hooks().SendRequest(8, 32, aucBody, sizeof(aucBody)); });
    // Entered: the opcode and the body, in the order asked.
    Place(FrameWorkState::Entered);
    RunOnZone({net_test::Payload(8, 32, {7, 2}), net_test::Payload(35, 101)}, [&] {
        Hooks().SendRequest(8, 32, aucBody, sizeof(aucBody));
        Hooks().SendRequest(35, 101, nullptr, 0);
    });
}

TEST_F(GameMainCharAnswersTest, TheQuestGuideIsTheQuestManagersWithoutMakingIt) {
    ASSERT_NE(QuestManager::Get(), nullptr);
    QuestManager::Get()->SetQuestState(7, 1);
    EXPECT_EQ(Hooks().GetQuestGuideState(7), 0u) << "no framework";
    Place(FrameWorkState::Registered);
    EXPECT_EQ(Hooks().GetQuestGuideState(7), 0u) << "not entered";
    Place(FrameWorkState::Entered);
    EXPECT_EQ(Hooks().GetQuestGuideState(7), 1u);
    EXPECT_EQ(Hooks().GetQuestGuideState(8), 0u) << "a quest without a record";
    QuestManager::Release();
    EXPECT_EQ(Hooks().GetQuestGuideState(7), 0u);
    EXPECT_FALSE(QuestManager::Exists());
}

TEST_F(GameMainCharAnswersTest, TheAutomaticRouteStopsOnlyInTheEnteredGame) {
    // TakeAutoMove answers whether it stopped one; the death stops it without answering.
    const struct {
        const char* pcName;
        std::function<bool()> kTake;
        bool bAnswers;
    } akCases[] = {
        {"an immobilising state", [] { return Hooks().TakeAutoMove(); }, true},
        {"the player's death",
         [] {
             Hooks().OnMainCharDies();
             return false;
         },
         false},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        ReleaseRouteGraph();
        Place(FrameWorkState::Entered);
        EXPECT_FALSE(kCase.kTake()) << "no route graph";
        CreateRouteGraph();
        GetRouteGraph()->SetAutoRunning(true);
        for (FrameWorkState eState : {FrameWorkState::Registered, FrameWorkState::Entered}) {
            Place(eState);
            const bool bEntered = eState == FrameWorkState::Entered;
            EXPECT_EQ(kCase.kTake(), bEntered && kCase.bAnswers);
            EXPECT_EQ(GetRouteGraph()->IsAutoRunning(), !bEntered);
        }
        EXPECT_FALSE(kCase.kTake()) << "stopped already";
        EXPECT_FALSE(GetRouteGraph()->IsAutoRunning());
    }
}

TEST_F(GameMainCharAnswersTest, TheDefaultsAnswerWhatTheFrameWorkDoesNotOwnYet) {
    Place(FrameWorkState::Entered);
    std::uint32_t uiGuild = 99;
    EXPECT_FALSE(Hooks().IsFirstTipPending());
    EXPECT_FALSE(Hooks().IsSkillOnCooldown(1));
    EXPECT_EQ(Hooks().GetWorldMapKind(), 0u);
    EXPECT_EQ(Hooks().GetFieldType(), 0u);
    EXPECT_FALSE(Hooks().HasGuildData());
    EXPECT_FALSE(Hooks().IsPartyMember(3));
    EXPECT_FALSE(Hooks().GetOwningGuild(3, uiGuild));
    EXPECT_EQ(uiGuild, 99u);
    EXPECT_FALSE(Hooks().IsAcademyContestOn());
    EXPECT_FALSE(Hooks().LeaveMiniHouseSeat());
    EXPECT_FALSE(Hooks().IsMiniHouseMap());
    EXPECT_FALSE(Hooks().PlayMiniHouseEmotion(*g_PKMAINCHAR, 1));
}

// The mover flight through the player's per-frame update: each landing ends once its move has
// run out, stage 4 putting the player at the flight's end point first, and each sends the
// dismount request 6/37; before that, and after, the update sends nothing.
TEST_F(GameMainCharAnswersTest, TheUpdateEndsEachLandingAndAsksToDismount) {
    Place(FrameWorkState::Entered);
    const NiPoint3 kEnd(1500.0f, 2500.0f, 12.0f);
    const NiPoint3 kHere(10.0f, 20.0f, 0.0f);
    RunOnZone({net_test::Payload(6, 37), net_test::Payload(6, 37)}, [&] {
        for (std::int32_t iStage : {2, 4}) {
            SCOPED_TRACE(iStage);
            g_PKMAINCHAR->SetPositionDirect(kHere);
            g_PKMAINCHAR->m_kModeReturnPoint = kEnd;
            m_pkGame->PlayMoverEffect(g_PKMAINCHAR, iStage);
            HangLanding(iStage);
            ASSERT_EQ(GameFrameWork::GetMoverStage(), static_cast<std::uint32_t>(iStage));

            g_PKMAINCHAR->UpdateNearMainChar(kLandingStart + 1.0f);
            EXPECT_EQ(GameFrameWork::GetMoverStage(), static_cast<std::uint32_t>(iStage))
                << "the landing still plays";

            g_PKMAINCHAR->UpdateNearMainChar(kLandingOver);
            EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
            EXPECT_EQ(RootMove(), nullptr);
            EXPECT_EQ(g_PKMAINCHAR->GetPositionRef(), iStage == 4 ? kEnd : kHere);
            g_PKMAINCHAR->UpdateNearMainChar(kLandingOver + 1.0f);
        }
    });
}

TEST_F(GameMainCharAnswersTest, WithoutTheEnteredFrameWorkTheUpdateLeavesTheLandingAlone) {
    Place(FrameWorkState::Registered);
    m_pkGame->PlayMoverEffect(g_PKMAINCHAR, 2);
    HangLanding(2);
    RunOnZone({}, [] { g_PKMAINCHAR->UpdateNearMainChar(kLandingOver); });
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 2u);
    EXPECT_NE(RootMove(), nullptr);
}

// The death greys the bag slots of the framework's inventory window.
class GameMainCharAnswersWindowsTest : public gamewindowstest::GameWindowsTest {
protected:
    void TearDown() override {
        KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
        kManager.Shutdown();
        kManager.RunCommands();
        kManager.Init();
        gamewindowstest::GameWindowsTest::TearDown();
    }
};

TEST_F(GameMainCharAnswersWindowsTest, TheDeathGreysTheBagSlotsOfTheEnteredGame) {
    auto* pkGame = new EnterableGameFrameWork;
    ASSERT_NE(KtFrameWorkManager::GetInstance().RegisterFrameWork(pkGame), 0u);
    ASSERT_TRUE(pkGame->CreateGameWindows());
    InventoryWin* pkInventory = pkGame->GetInventoryWindow();
    ASSERT_NE(pkInventory, nullptr);
    InvWin* pkSlot = pkInventory->GetSlotButton(0);
    ASSERT_NE(pkSlot, nullptr);
    GameMainCharAnswers& kAnswers = GameMainCharAnswers::Instance();
    kAnswers.OnMainCharDies();
    EXPECT_FALSE(pkSlot->IsGreyed()) << "not entered";
    pkGame->SetEntered(true);
    kAnswers.OnMainCharDies();
    EXPECT_TRUE(pkSlot->IsGreyed());
    pkGame->SetEntered(false);
}

} // namespace
