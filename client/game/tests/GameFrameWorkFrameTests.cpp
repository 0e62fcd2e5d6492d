// The game framework's own state and frame: the fields it starts with, entering and leaving
// around the event tree, and the steps of each update that are its own (the NPC window watch,
// the timed entries, the O/X sign and Escape's arming).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/GameFrameWork.h"
#include "client/game/base/EventTreeNode.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/services/RouteGraph.h"
#include "client/shell/KtNetManager.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/world/ItemAmountNotifier.h"
#include "client/world/World.h"
#include "engine/animation/NiKFMAnimator.h"
#include "engine/core/scene/NiNode.h"
#include "platform/dinput8/InputScript.h"
#include "testkit/TempFolder.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

TEST(GameFrameWorkStateTest, AMadeFrameWorkHoldsTheResolutionsAndItsStartingSwitches) {
    const GameFrameWork kGame;
    const std::uint32_t aauSizes[GameFrameWork::kResolutionCount][2] = {
        {800, 600},   {1024, 768},  {1280, 768}, {1280, 960},  {1280, 1024},
        {1400, 1050}, {1600, 1200}, {1600, 900}, {1920, 1440}, {1920, 1200},
        {1680, 1050}, {1280, 800},  {1600, 900}, {1440, 900},  {1920, 1080}};
    for (std::uint32_t i = 0; i < GameFrameWork::kResolutionCount; i++) {
        const GameFrameWork::Resolution& kSize = kGame.GetResolution(i);
        EXPECT_EQ(kSize.m_uiWidth, aauSizes[i][0]) << i;
        EXPECT_EQ(kSize.m_uiHeight, aauSizes[i][1]) << i;
        EXPECT_EQ(kSize.m_ucListed, 0) << i;
    }
    EXPECT_TRUE(kGame.GetDrawWindows());
    EXPECT_TRUE(kGame.GetDrawHeadUpText());
    EXPECT_TRUE(kGame.GetDrawDamageNumbers());
    EXPECT_TRUE(kGame.GetDrawWorldLights());
    EXPECT_EQ(kGame.GetEscapeArmed(), 0);
    EXPECT_TRUE(kGame.GetShowWelcomeLine());
    EXPECT_FALSE(kGame.IsLeavingToSelect());
    EXPECT_EQ(kGame.GetZoneConnection(), nullptr);
    EXPECT_EQ(kGame.GetBlindEffect(), nullptr);
    EXPECT_EQ(kGame.GetOxONode(), nullptr);
    EXPECT_EQ(kGame.GetActionState(), 0u);
}

// A node of the tree that logs its steps and, on department 50, starts a request node of its
// own, as a handler does; it takes department 2 command 72 without keeping the framework's
// handler from it.
class ListeningNode : public EventTreeNode {
public:
    explicit ListeningNode(std::vector<std::string>& rkLog, const char* pcName)
        : m_rkLog(rkLog), m_kName(pcName) {}
    void OnStart() override { m_rkLog.push_back("start " + m_kName); }
    void Update(float) override { m_rkLog.push_back("update " + m_kName); }
    bool OnNetMessage(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::uint32_t,
                      const std::uint8_t*) override {
        if (uiDepartment == 50) {
            EventTreeNode::GetRoot().AddChild(new ListeningNode(m_rkLog, "request"));
            return true;
        }
        return uiDepartment == 2 && uiCommand == 72;
    }

private:
    std::vector<std::string>& m_rkLog;
    std::string m_kName;
};

// The children an overlay holds, its empty slots left out.
std::vector<NiAVObject*> ChildrenOf(const NiNode& kNode) {
    std::vector<NiAVObject*> kChildren;
    for (std::uint32_t i = 0; i < kNode.GetChildCount(); i++) {
        if (NiAVObject* pkChild = kNode.GetAt(i)) {
            kChildren.push_back(pkChild);
        }
    }
    return kChildren;
}

void DetachAll(NiNode& kNode) {
    for (std::uint32_t i = 0; i < kNode.GetChildCount(); i++) {
        kNode.DetachChildAt(i);
    }
}

// A game framework whose keyboard is the test's.
class KeyboardGame : public GameFrameWork {
public:
    NiInputKeyboard* GetKeyboard() const override { return m_pkKeyboard; }
    NiInputKeyboard* m_pkKeyboard = nullptr;
};

class GameFrameWorkFrameTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        KtNetManager::GetInstance().Shutdown();
        // The player stands on the world's map: entering reloads it in place.
        PlayerData::Get().SetMapName(World::GetInstance().GetCurrentMapName());
        m_kPlayer.emplace();
        m_spGame = std::make_unique<KeyboardGame>();
        Game().m_pkKeyboard = m_spInput->GetKeyboard();
    }

    void TearDown() override {
        if (m_spGame && Game().IsEntered()) {
            Game().Leave();
        }
        m_spGame.reset();
        m_kPlayer.reset();
        ReleaseRouteGraph();
        EventTreeNode::CloseAll();
        KtNetManager::GetInstance().Shutdown();
        CharManager::GetInstance().RemoveEverything();
        World::GetInstance().Shutdown();
        PlayerData::Get().SetMapName(Name12());
        wmtest::WindowManagerTest::TearDown();
    }

    // Connect
    //   The network manager's connections, made but not connected.
    static void Connect() { ASSERT_TRUE(KtNetManager::GetInstance().CreateConnections()); }

    // PlayerAt
    //   The player's own character standing at kAt.
    static MainChar* PlayerAt(const NiPoint3& kAt) {
        if (g_PKMAINCHAR == nullptr) {
            EXPECT_TRUE(CharManager::GetInstance().CreateMainChar());
        }
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SetPositionDirect(kAt);
        }
        return g_PKMAINCHAR;
    }

    KeyboardGame& Game() { return *m_spGame; }

    TempFolder m_kFolder;
    std::optional<game_player_test::PlayerScope> m_kPlayer;
    std::unique_ptr<KeyboardGame> m_spGame;
};

TEST_F(GameFrameWorkFrameTest, EnteringWithoutAConnectionFailsBeforeAnyWindowIsMade) {
    const std::size_t uiWindows = Manager().GetRegisteredWindows().size();
    EXPECT_FALSE(Game().Enter(nullptr));
    EXPECT_FALSE(Game().IsEntered());
    EXPECT_EQ(Manager().GetRegisteredWindows().size(), uiWindows);
    EXPECT_EQ(Game().GetBlindEffect(), nullptr);
}

TEST_F(GameFrameWorkFrameTest, EnteringArmsEscapeAndTheSoundsAndLeavingUndoesIt) {
    Connect();
    KtFrameWorkManager& kFrameWorks = KtFrameWorkManager::GetInstance();
    Game().SetLeavingToSelect(true);
    Game().SetShowWelcomeLine(false);
    ASSERT_TRUE(Game().Enter(nullptr));
    EXPECT_TRUE(Game().IsEntered());
    EXPECT_EQ(Game().GetEscapeArmed(), 1);
    EXPECT_NE(Game().GetBlindEffect(), nullptr);
    EXPECT_TRUE(kFrameWorks.GetWindowOpenSound());
    EXPECT_TRUE(kFrameWorks.GetWindowCloseSound());
    EXPECT_FALSE(Game().IsLeavingToSelect());
    for (std::uint32_t i = 0; i < GameFrameWork::kRecentNameCount; i++) {
        EXPECT_TRUE(Game().GetRecentName(i).IsEmpty());
    }
    // No scene file of the four is in the data folder: the references stay empty.
    EXPECT_EQ(Game().GetQuestSuccNode(), nullptr);
    EXPECT_EQ(Game().GetOxXNode(), nullptr);

    Game().Leave();
    EXPECT_FALSE(Game().IsEntered());
    EXPECT_FALSE(kFrameWorks.GetWindowOpenSound());
    EXPECT_FALSE(kFrameWorks.GetWindowCloseSound());
    EXPECT_TRUE(Game().GetShowWelcomeLine());
    EXPECT_EQ(Game().GetKeyActionMap(), nullptr);
    EXPECT_EQ(Game().GetCollisionSet(), nullptr);
}

TEST_F(GameFrameWorkFrameTest, TheTreeRunsInsideTheFrameAndIsEmptiedByLeaving) {
    Connect();
    std::vector<std::string> kLog;
    ASSERT_TRUE(Game().Enter(nullptr));
    EventTreeNode::GetRoot().AddChild(new ListeningNode(kLog, "listener"));
    Game().Update(1.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"start listener", "update listener"}));

    // A request started by a handler after the frame's pass runs from the next pass.
    kLog.clear();
    const std::uint8_t aucByte[1] = {0};
    EXPECT_EQ(Game().OnNetMessage(50, 1, 1, aucByte), 1u) << "taken by the node";
    EXPECT_TRUE(kLog.empty());
    Game().Update(2.0f);
    EXPECT_EQ(kLog,
              (std::vector<std::string>{"update listener", "start request", "update request"}));

    // A message a node takes still reaches the framework's handler.
    std::uint8_t aucSeconds[4] = {30, 0, 0, 0};
    const std::size_t uiLines = Game().GetSystemMessages().size();
    EXPECT_EQ(Game().OnNetMessage(2, 72, 4, aucSeconds), 4u);
    EXPECT_EQ(Game().GetSystemMessages().size(), uiLines + 1) << "the remaining time shown";

    Game().Leave();
    EXPECT_TRUE(EventTreeNode::GetRoot().GetChildren().IsEmpty());

    // The next entering starts with a tree of its own nodes only (the item amount notifier),
    // whose new nodes run again.
    Connect();
    ASSERT_TRUE(Game().Enter(nullptr));
    const EventTreeNode::ChildList& kChildren = EventTreeNode::GetRoot().GetChildren();
    ASSERT_EQ(kChildren.GetSize(), 1u);
    EXPECT_EQ(kChildren.GetHead(), ItemAmountNotifier::Get());
    kLog.clear();
    EventTreeNode::GetRoot().AddChild(new ListeningNode(kLog, "again"));
    Game().Update(3.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"start again", "update again"}));
    // Left here, while the log lives.
    Game().Leave();
}

TEST_F(GameFrameWorkFrameTest, ThePlayerPlacedOnEnteringIsShownByTheFramesAfterIt) {
    // Character select runs the characters' update before the player has a model or a scene:
    // from then on the player counts as shown, its root never updated; the fade-in it asked
    // for then has nothing to run and shows the root at once.
    ASSERT_NE(g_PKMAINCHAR, nullptr);
    NiNode* pkRoot = g_PKMAINCHAR->GetRootNode();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_TRUE(pkRoot->GetAppCulled()) << "a new character starts hidden";
    CharManager::GetInstance().Update(1.0f);
    EXPECT_FALSE(pkRoot->GetAppCulled());

    Connect();
    ASSERT_TRUE(Game().Enter(nullptr));
    ASSERT_TRUE(World::GetInstance().HasCharNode(pkRoot));
    // The actor that the player's model would bring (the data folder has none): the world
    // updates the root of an animated character only.
    NiKFMFile* pkFile = new NiKFMFile;
    pkFile->SetModel("model.nif", "Root");
    g_PKMAINCHAR->m_spActorManager = new NiKFMAnimator(pkFile, false);
    NiNodePtr spModel = new NiNode;
    spModel->SetName("Root");
    ASSERT_TRUE(g_PKMAINCHAR->m_spActorManager->RebuildForModel(spModel));

    for (const float fTime : {2.0f, 2.1f, 2.2f}) {
        Game().Update(fTime);
    }
    // Each frame ran the player's own update: its clock follows the frames.
    EXPECT_FLOAT_EQ(g_PKMAINCHAR->m_fLastUpdateTime, 2.2f);
    EXPECT_FALSE(pkRoot->GetAppCulled()) << "still shown after the frames";
    EXPECT_NE(pkRoot->GetParent(), nullptr) << "hung in the world's character layers";
    Game().Leave();
}

TEST_F(GameFrameWorkFrameTest, AWatchedNpcWindowClosesAt170UnitsFromWhereItWasNoticed) {
    struct Case {
        float m_fDistance;
        bool m_bStillWatched;
    };
    const Case akCases[] = {{169.9f, true}, {170.0f, false}, {250.0f, false}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fDistance);
        ASSERT_NE(PlayerAt(NiPoint3(100.0f, 200.0f, 10.0f)), nullptr);
        GameFrameWork kGame;
        wmtest::MgrWin* pkHidden = Win(0, 0, 10, 10);
        pkHidden->SetShow(false);
        wmtest::MgrWin* pkShown = Shown(0, 0, 10, 10);
        kGame.GetNpcWinList() = {nullptr, pkHidden, pkShown};
        kGame.Update(1.0f);
        EXPECT_EQ(kGame.GetWatchedNpcWin(), pkShown) << "the first shown one";
        // Straight up: the distance is measured over z as well.
        PlayerAt(NiPoint3(100.0f, 200.0f, 10.0f + kCase.m_fDistance));
        kGame.Update(2.0f);
        EXPECT_EQ(kGame.GetWatchedNpcWin() != nullptr, kCase.m_bStillWatched);
        Manager().DestroyWindow(pkHidden);
        Manager().DestroyWindow(pkShown);
    }
}

TEST_F(GameFrameWorkFrameTest, ATimedEntryGoesAtTheFirstFrameThirtySecondsAfterIt) {
    GameFrameWork kGame;
    kGame.AddTimedEntry(100.0f);
    kGame.AddTimedEntry(110.0f);
    kGame.Update(129.9f);
    EXPECT_EQ(kGame.GetTimedEntryCount(), 2u);
    kGame.Update(130.0f);
    EXPECT_EQ(kGame.GetTimedEntryCount(), 1u);
    kGame.Update(140.0f);
    EXPECT_EQ(kGame.GetTimedEntryCount(), 0u);
}

TEST_F(GameFrameWorkFrameTest, TheOxSignShowsOnceAtTheFirstTickOfItsTimer) {
    // Only the O sign's scene is in the data folder.
    NiNodePtr spSign = new NiNode;
    spSign->SetName("Sign");
    std::string kError;
    ASSERT_TRUE(WriteSceneFile(m_kFolder.Path(), "ResSystem\\OX_O.nif", {spSign}, kError))
        << kError;
    struct Case {
        bool m_bIsO;
        bool m_bShown;
    };
    for (const Case& kCase : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(kCase.m_bIsO ? "O" : "X");
        KtWindowManager& kWindows = Manager();
        NiNode* pkOverlay = kWindows.GetOverlayRoot();
        ASSERT_NE(pkOverlay, nullptr);
        DetachAll(*pkOverlay);
        GameFrameWork kGame;
        kGame.LoadSceneNodes();
        ASSERT_NE(kGame.GetOxONode(), nullptr);
        EXPECT_EQ(kGame.GetOxXNode(), nullptr);
        kGame.Update(10.0f);
        kGame.ScheduleOxSign(kCase.m_bIsO, 10.0f);
        kGame.Update(13.9f);
        EXPECT_TRUE(kGame.IsOxSignPending());
        EXPECT_TRUE(ChildrenOf(*pkOverlay).empty());
        kGame.Update(14.0f);
        EXPECT_FALSE(kGame.IsOxSignPending());
        if (kCase.m_bShown) {
            EXPECT_EQ(ChildrenOf(*pkOverlay), std::vector<NiAVObject*>{kGame.GetOxONode()});
            EXPECT_EQ(kGame.GetOxONode()->GetTranslate(), NiPoint3(500.0f, -500.0f, 0.0f));
            // Shown once: the next ticks add nothing.
            DetachAll(*pkOverlay);
            kGame.Update(18.0f);
            kGame.Update(22.0f);
        }
        EXPECT_TRUE(ChildrenOf(*pkOverlay).empty());
    }
}

TEST_F(GameFrameWorkFrameTest, EscapeIsArmedAgainOnceTheKeyIsLetGo) {
    Game().SetEscapeArmed(0);
    dinput8::SetKey(static_cast<BYTE>(GameFrameWork::kEscapeKey), true);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Game().Update(1.0f);
    EXPECT_EQ(Game().GetEscapeArmed(), 0) << "held down";
    dinput8::SetKey(static_cast<BYTE>(GameFrameWork::kEscapeKey), false);
    ASSERT_EQ(m_spInput->UpdateAllDevices(), 0u);
    Game().Update(2.0f);
    EXPECT_EQ(Game().GetEscapeArmed(), 1) << "let go";
}

} // namespace
