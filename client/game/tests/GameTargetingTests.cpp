// The quick targeting: the cycle through the first five characters of the world's front-target
// list (six listed, the sixth never reached), started again by a dead, player or NPC target,
// stopped by the blind effect and by an entry the character manager no longer holds; the
// player's own character as target outside a MiniHouse; and the world's count of the list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/game/GameFrameWork.h"
#include "client/world/World.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/effects/BlindOverlay.h"
#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/startup/NiCoreLibrary.h"

namespace {

// The characters in front of the camera, the nearest first.
constexpr std::uint32_t kFrontCount = 6;

// A MiniHouse state the world's hooks answer.
class HouseHooks : public WorldGameHooks {
public:
    std::uint32_t GetMiniHouseMode() override { return m_uiMode; }
    std::uint32_t m_uiMode = 0;
};

// A camera at the origin looking along +y, the player's character made, and six monsters in
// front of it at 100, 200, ... 600 units: the world's front-target list after one character
// step.
class GameTargetingTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        CharManager& kManager = CharManager::GetInstance();
        kManager.RemoveEverything();
        World& kWorld = World::GetInstance();
        kWorld.ReleaseCamera();
        ASSERT_TRUE(kWorld.CreateCamera(1024.0f, 768.0f));
        NiCamera* pkCamera = kWorld.GetMainCamera();
        ASSERT_NE(pkCamera, nullptr);
        NiMatrix3 kRotate;
        kRotate.SetCol(0, NiPoint3(0.0f, 1.0f, 0.0f));
        kRotate.SetCol(1, NiPoint3(0.0f, 0.0f, 1.0f));
        kRotate.SetCol(2, NiPoint3(1.0f, 0.0f, 0.0f));
        pkCamera->SetRotate(kRotate);
        pkCamera->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        pkCamera->Update(0.0f);
        ASSERT_TRUE(kManager.CreateMainChar());
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetHandle(1);
        for (std::uint32_t ui = 0; ui < kFrontCount; ui++) {
            Char* pkMonster = Monster(static_cast<float>(100 * (ui + 1)),
                                      static_cast<std::uint16_t>(0x0100 + ui));
            ASSERT_NE(pkMonster, nullptr);
            m_kMonsters.push_back(pkMonster);
        }
        kWorld.UpdateCharacters(1.0f);
        ASSERT_EQ(kWorld.GetTargetCycleCount(), kFrontCount);
        ASSERT_EQ(kWorld.GetFrontTargets().front(), m_kMonsters.front());
    }

    void TearDown() override {
        World& kWorld = World::GetInstance();
        kWorld.ClearCharNodes();
        kWorld.ReleaseCamera();
        kWorld.ReleaseLayers();
        CharManager::GetInstance().RemoveEverything();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Monster
    //   A listed monster the player is hostile to, fDistance in front of the camera.
    static Char* Monster(float fDistance, std::uint16_t usHandle) {
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        Char* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            CharListEntry::FromBytes(aucBytes), NiPoint3(0.0f, fDistance, 0.0f),
            NiPoint3(0.0f, 1.0f, 0.0f), true);
        if (pkChar == nullptr) {
            return nullptr;
        }
        pkChar->m_bIsPlayer = 0;
        pkChar->m_ucPlayerKind = 5;
        pkChar->m_kLook.m_ucClass = 0;
        pkChar->SetHandle(usHandle);
        EXPECT_TRUE(World::GetInstance().AddCharNode(pkChar));
        return pkChar;
    }

    // Target
    //   The player's current target.
    static Char* Target() { return g_PKMAINCHAR->m_pTargetChar; }

    // FrontIndex
    //   The target's position in the front-target list; -1 for none or one not listed.
    static int FrontIndex() {
        const std::vector<Char*>& kList = World::GetInstance().GetFrontTargets();
        for (std::size_t i = 0; i < kList.size(); i++) {
            if (kList[i] == Target()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    GameFrameWork m_kGame;
    std::vector<Char*> m_kMonsters;
    bool m_bStartedEngine = false;
};

TEST_F(GameTargetingTest, TheCycleStepsThroughTheFirstFiveAndStartsAgain) {
    // With no target the cycle starts at the front.
    std::vector<int> kSeen;
    for (int i = 0; i < 7; i++) {
        m_kGame.CycleTarget();
        kSeen.push_back(FrontIndex());
    }
    EXPECT_EQ(kSeen, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(GameTargetingTest, ATargetThatIsDeadAPlayerOrAnNpcStartsTheCycleAgain) {
    const struct {
        const char* m_pcWhat;
        void (*m_pfnChange)(Char&);
    } akCases[] = {
        {"dead", [](Char& rkChar) { rkChar.SetState(Char::kStateDead); }},
        {"a player's class", [](Char& rkChar) { rkChar.m_kLook.m_ucClass = 1; }},
        {"an NPC", [](Char& rkChar) { rkChar.m_ucPlayerKind = Char::kPlayerKindNpc; }},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        g_PKMAINCHAR->SelectTarget(nullptr);
        m_kGame.CycleTarget();
        m_kGame.CycleTarget();
        m_kGame.CycleTarget();
        ASSERT_EQ(FrontIndex(), 2);
        Char* pkChanged = Target();
        const std::uint8_t ucState = pkChanged->GetState();
        kCase.m_pfnChange(*pkChanged);
        m_kGame.CycleTarget();
        EXPECT_EQ(FrontIndex(), 0);
        pkChanged->SetState(ucState);
        pkChanged->m_kLook.m_ucClass = 0;
        pkChanged->m_ucPlayerKind = 5;
    }
}

TEST_F(GameTargetingTest, TheBlindEffectStopsTheCycle) {
    m_kGame.CycleTarget();
    ASSERT_EQ(FrontIndex(), 0);
    NiRefPtr<BlindOverlay> spBlind = new BlindOverlay;
    m_kGame.SetBlindEffect(spBlind);
    m_kGame.CycleTarget();
    EXPECT_EQ(FrontIndex(), 1) << "an effect that is not shown does not stop it";
    spBlind->Start(10.0f, 10.0f);
    ASSERT_NE(spBlind->GetShown(), 0);
    m_kGame.CycleTarget();
    m_kGame.CycleTarget();
    EXPECT_EQ(FrontIndex(), 1);
    m_kGame.SetBlindEffect(nullptr);
    m_kGame.CycleTarget();
    EXPECT_EQ(FrontIndex(), 2) << "the cycle goes on where it stopped";
}

TEST_F(GameTargetingTest, AnEntryNoLongerHeldStopsTheCycle) {
    g_PKMAINCHAR->SelectTarget(nullptr);
    Char* pkFirst = World::GetInstance().GetFrontTargets().front();
    World::GetInstance().RemoveCharNode(pkFirst);
    CharManager::GetInstance().Remove(pkFirst);
    m_kGame.CycleTarget();
    EXPECT_EQ(Target(), nullptr);
}

TEST_F(GameTargetingTest, AnEmptyListTargetsNothing) {
    World::GetInstance().ClearCharNodes();
    World::GetInstance().UpdateCharacters(2.0f);
    ASSERT_EQ(World::GetInstance().GetTargetCycleCount(), 0u);
    m_kGame.CycleTarget();
    EXPECT_EQ(Target(), nullptr);
}

TEST_F(GameTargetingTest, ThePlayerTargetsItselfOnlyOutsideAMiniHouse) {
    HouseHooks kHooks;
    WorldGameHooks* pkHooksBefore = SetWorldGameHooks(&kHooks);
    const struct {
        std::uint32_t m_uiMode;
        bool m_bTargeted;
    } akCases[] = {{2, false}, {1, false}, {0, true}, {0xFFFFFFFFu, true}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_uiMode);
        g_PKMAINCHAR->SelectTarget(nullptr);
        kHooks.m_uiMode = kCase.m_uiMode;
        m_kGame.TargetSelf();
        EXPECT_EQ(Target(), kCase.m_bTargeted ? g_PKMAINCHAR : nullptr);
    }
    SetWorldGameHooks(pkHooksBefore);
}

} // namespace
