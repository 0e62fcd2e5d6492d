// The mover flight effect: the stages' names and scene files, a stage started and ended on the
// player and on another character, the scene camera taking over the world's, and the scenes
// that are missing what a stage needs. The stage scenes are built here and written with the
// engine's scene writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/MainChar.h"
#include "client/game/GameFrameWork.h"
#include "client/game/tests/GamePlayerTestSupport.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/EffectManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/TempFolder.h"

namespace {

// The frame time of every stage played here, and the scenes' last key time.
constexpr float kNow = 5.0f;
constexpr float kLastKey = 2.0f;
// The player's name and handle (the zone login's), and the other character's handle.
constexpr const char* kPlayerName = "Hero";
constexpr std::uint16_t kPlayerHandle = 1200;
constexpr std::uint16_t kOtherHandle = 7;

// What a stage scene holds; by default everything a stage needs, in the studio's order: the
// camera, its target object, the camera dummy, the move object (with the mover model "Mover"
// below it) and the "FuncNode". m_pcVersion names the file's root so that the versions can be
// told apart.
struct SceneShape {
    std::int32_t m_iStage = 1;
    const char* m_pcVersion = "Player";
    bool m_bCamera = true;
    bool m_bCameraController = true;
    bool m_bSecondCamera = false;
    bool m_bTarget = true;
    bool m_bTargetFirst = false;
    bool m_bTargetController = true;
    bool m_bMoveController = true;
};

struct StageNames {
    const char* m_pcCamera = nullptr;
    const char* m_pcTarget = nullptr;
    const char* m_pcDummy = nullptr;
    const char* m_pcMove = nullptr;
};

StageNames NamesOf(std::int32_t iStage) {
    StageNames kNames;
    GameFrameWork::GetMoverNodeNames(iStage, kNames.m_pcCamera, kNames.m_pcTarget, kNames.m_pcDummy,
                                     kNames.m_pcMove);
    return kNames;
}

// AddController
//   A looping, application-timed transform controller on the object, keys up to kLastKey.
void AddController(NiAVObject* pkObject) {
    NiTransformController* pkController = new NiTransformController;
    pkController->SetCycleType(NiTimeController::LOOP);
    pkController->SetHiKeyTime(kLastKey);
    pkController->SetTarget(pkObject);
}

// RootMove
//   The transform controller on the character's root (the move of a running stage), or null.
NiTimeController* RootMove(const Char& kChar) {
    return kChar.GetRootNode()->GetControllerOfType(&NiTransformController::ms_kTypeRecord);
}

// IsRestarted
//   Whether the controller plays once from kNow.
bool IsRestarted(const NiTimeController* pkController) {
    return pkController != nullptr && pkController->GetAnimType() == NiTimeController::APP_INIT &&
           pkController->GetCycleType() == NiTimeController::CLAMP && pkController->GetActive() &&
           pkController->GetStartTime() == kNow;
}

// IsUntouched
//   Whether the controller is still as written (looping on application time).
bool IsUntouched(const NiTimeController* pkController) {
    return pkController != nullptr && pkController->GetAnimType() == NiTimeController::APP_TIME &&
           pkController->GetCycleType() == NiTimeController::LOOP;
}

class GameMoverTest : public testing::Test {
protected:
    // The animation library (its registrar comes with its header) loads the controllers.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() {
        World::GetInstance().ReleaseLayers();
        NiShutdown();
    }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        ASSERT_TRUE(m_kFolder.MakeFolder("ResEffect"));
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        ASSERT_TRUE(EffectManager::Init());
        ASSERT_NE(g_PKMAINCHAR, nullptr);
        g_PKMAINCHAR->SetName(kPlayerName);
        m_usHandleBefore = g_PKMAINCHAR->GetHandle();
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        m_kOther.SetHandle(kOtherHandle);
        m_kOther.SetName("Other");
        World& kWorld = World::GetInstance();
        kWorld.BuildLayers();
        ASSERT_TRUE(kWorld.CreateCamera(1024.0f, 768.0f));
        m_pkWorldCamera = kWorld.GetMainCamera();
        PublishFrameTime(kNow);
    }

    void TearDown() override {
        // Ending a stage outside 1 to 4 clears the player's stage and the effect-scene root.
        m_kGame.EndMoverEffect(g_PKMAINCHAR, 0);
        g_PKMAINCHAR->SetHandle(m_usHandleBefore);
        for (std::uint32_t ui = 0; ui < GameFrameWork::kMoverSceneFileCount; ui++) {
            GameFrameWork::SetMoverSceneFile(ui, nullptr);
        }
        World::GetInstance().ReleaseCamera();
        EffectManager::Clear();
        InitClientDirectories();
        PublishFrameTime(0.0f);
        PublishFrameTime(0.0f);
    }

    // WriteScene
    //   The stage scene of that shape as the scene file uiFile.
    void WriteScene(std::uint32_t uiFile, const SceneShape& kShape) {
        const StageNames kNames = NamesOf(kShape.m_iStage);
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName(kShape.m_pcVersion);
        auto AddNamed = [&](NiNode* pkParent, NiAVObject* pkObject, const char* pcName,
                            bool bController) {
            pkObject->SetName(pcName);
            if (bController) {
                AddController(pkObject);
            }
            pkParent->AttachChild(pkObject);
        };
        if (kShape.m_bTarget && kShape.m_bTargetFirst) {
            AddNamed(spRoot, new NiNode, kNames.m_pcTarget, kShape.m_bTargetController);
        }
        if (kShape.m_bCamera) {
            AddNamed(spRoot, new NiCamera, kNames.m_pcCamera, kShape.m_bCameraController);
        }
        if (kShape.m_bSecondCamera) {
            NiNode* pkHolder = new NiNode;
            AddNamed(spRoot, pkHolder, "Second", false);
            AddNamed(pkHolder, new NiCamera, kNames.m_pcCamera, kShape.m_bCameraController);
        }
        if (kShape.m_bTarget && !kShape.m_bTargetFirst) {
            AddNamed(spRoot, new NiNode, kNames.m_pcTarget, kShape.m_bTargetController);
        }
        AddNamed(spRoot, new NiNode, kNames.m_pcDummy, true);
        NiNode* pkMove = new NiNode;
        AddNamed(spRoot, pkMove, kNames.m_pcMove, kShape.m_bMoveController);
        AddNamed(pkMove, new NiNode, "Mover", false);
        AddNamed(spRoot, new NiNode, GameFrameWork::kMoverFuncNodeName, false);

        NiObjectStream kStream;
        kStream.InsertObject(spRoot);
        const std::string kPath =
            m_kFolder.PathOf("ResEffect/" + GameFrameWork::GetMoverSceneFile(uiFile));
        ASSERT_TRUE(kStream.Save(kPath.c_str()));
    }

    // SceneObject
    //   The object of that name in the stage's stored scene; null without either.
    NiAVObject* SceneObject(std::int32_t iStage, const char* pcName) const {
        NiNode* pkScene = m_kGame.GetMoverScene(iStage);
        return pkScene != nullptr ? pkScene->FindObjectByName(pcName) : nullptr;
    }

    // VersionOf
    //   The root name of the stage's stored scene (the version written); empty without one.
    std::string VersionOf(std::int32_t iStage) const {
        NiNode* pkScene = m_kGame.GetMoverScene(iStage);
        NiAVObject* pkRoot = pkScene != nullptr ? pkScene->GetAt(0) : nullptr;
        return pkRoot != nullptr && pkRoot->GetName() != nullptr ? pkRoot->GetName() : "";
    }

    // MoverEffectCount
    //   The registered effects named "QldEff" followed by the character's name.
    static std::uint32_t MoverEffectCount(const Char& kChar) {
        const std::string kName = std::string(GameFrameWork::kMoverEffectPrefix) + kChar.GetName();
        std::uint32_t uiCount = 0;
        for (Effect* pkEffect : EffectManager::GetEffects()) {
            NiNode* pkModel = pkEffect->GetModel();
            if (pkModel != nullptr && pkModel->GetName() != nullptr &&
                kName == pkModel->GetName()) {
                uiCount++;
            }
        }
        return uiCount;
    }

    // IsCarried
    //   Whether the character's root carries the stage's move: the move object (with the
    //   mover) below it and the move's controller in its chain, started at kNow.
    static bool IsCarried(const Char& kChar, std::int32_t iStage) {
        NiNode* pkRoot = kChar.GetRootNode();
        NiAVObject* pkMove = pkRoot->FindObjectByName(NamesOf(iStage).m_pcMove);
        NiTimeController* pkController = RootMove(kChar);
        return pkMove != nullptr && pkMove->GetParent() == pkRoot &&
               pkRoot->FindObjectByName("Mover") != nullptr && pkController != nullptr &&
               pkController->GetTarget() == pkRoot && IsRestarted(pkController);
    }

    static NiNode* EffectSceneRoot() { return World::GetInstance().GetEffectSceneRoot(); }

    TempFolder m_kFolder;
    game_player_test::PlayerScope m_kPlayer;
    Char m_kOther;
    GameFrameWork m_kGame;
    NiCamera* m_pkWorldCamera = nullptr;
    std::uint16_t m_usHandleBefore = 0;
};

// ---- Names and settings ---------------------------------------------------------------------

TEST(GameMoverNamesTest, EachStageNamesItsFourObjectsAndOtherStagesTheFallbacks) {
    struct Case {
        std::int32_t m_iStage;
        StageNames m_kNames;
    };
    const Case akCases[] = {
        {1,
         {"Enter_Camera_Start", "Enter_Camera_Start.Target", "Enter_Camera_Dummy_Start",
          "Enter_Move_Start"}},
        {2,
         {"Enter_Camera_Land", "Enter_Camera_Land.Target", "Enter_Camera_Dummy_Land",
          "Enter_Move_Land"}},
        {3,
         {"Exit_Camera_Start", "Exit_Camera_Start.Target", "Exit_Camera_Dummy_Start",
          "Exit_Move_Start"}},
        {4,
         {"Exit_Camera_Land", "Exit_Camera_Land.Target", "Exit_Camera_Dummy_Land",
          "Exit_Move_Land"}},
        {0, {"NoName", "NoTarget", "NoMove", "NoRoute"}},
        {5, {"NoName", "NoTarget", "NoMove", "NoRoute"}},
        {-1, {"NoName", "NoTarget", "NoMove", "NoRoute"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_iStage);
        const StageNames kNames = NamesOf(kCase.m_iStage);
        EXPECT_STREQ(kNames.m_pcCamera, kCase.m_kNames.m_pcCamera);
        EXPECT_STREQ(kNames.m_pcTarget, kCase.m_kNames.m_pcTarget);
        EXPECT_STREQ(kNames.m_pcDummy, kCase.m_kNames.m_pcDummy);
        EXPECT_STREQ(kNames.m_pcMove, kCase.m_kNames.m_pcMove);
    }
}

TEST(GameMoverNamesTest, TheSceneFilesAreSettingsWithTheirDefaults) {
    for (std::uint32_t ui = 0; ui < GameFrameWork::kMoverSceneFileCount; ui++) {
        EXPECT_EQ(GameFrameWork::GetMoverSceneFile(ui), GameFrameWork::kDefaultMoverSceneFiles[ui]);
    }
    GameFrameWork::SetMoverSceneFile(GameFrameWork::kMoverExitSceneOther, "Balloon.nif");
    EXPECT_EQ(GameFrameWork::GetMoverSceneFile(GameFrameWork::kMoverExitSceneOther), "Balloon.nif");
    EXPECT_EQ(GameFrameWork::GetMoverSceneFile(GameFrameWork::kMoverExitScene),
              GameFrameWork::kDefaultMoverSceneFiles[GameFrameWork::kMoverExitScene]);
    GameFrameWork::SetMoverSceneFile(GameFrameWork::kMoverExitSceneOther, nullptr);
    EXPECT_EQ(GameFrameWork::GetMoverSceneFile(GameFrameWork::kMoverExitSceneOther),
              GameFrameWork::kDefaultMoverSceneFiles[GameFrameWork::kMoverExitSceneOther]);
    // Past the last file: no name, and nothing to set.
    GameFrameWork::SetMoverSceneFile(GameFrameWork::kMoverSceneFileCount, "Balloon.nif");
    EXPECT_EQ(GameFrameWork::GetMoverSceneFile(GameFrameWork::kMoverSceneFileCount), "");
}

// ---- A stage on the player ------------------------------------------------------------------

TEST_F(GameMoverTest, TheTakeOffTakesOverTheCameraCarriesTheRootAndShowsTheScene) {
    WriteScene(GameFrameWork::kMoverEnterScene, SceneShape{});
    const StageNames kNames = NamesOf(1);
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);

    ASSERT_NE(m_kGame.GetMoverScene(1), nullptr);
    EXPECT_EQ(VersionOf(1), "Player");
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 1u);
    // The scene's camera draws the world, its animation and the dummy's played from now.
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    ASSERT_NE(pkCamera, m_pkWorldCamera);
    EXPECT_EQ(pkCamera, SceneObject(1, kNames.m_pcCamera));
    EXPECT_TRUE(IsRestarted(pkCamera->GetControllers()));
    EXPECT_TRUE(IsRestarted(SceneObject(1, kNames.m_pcDummy)->GetControllers()));
    // The camera is the camera name's first match; the target object is left alone.
    EXPECT_TRUE(IsUntouched(SceneObject(1, kNames.m_pcTarget)->GetControllers()));
    // The move carries the root, and with it the mover; the scene no longer holds the move.
    EXPECT_TRUE(IsCarried(*g_PKMAINCHAR, 1));
    EXPECT_EQ(SceneObject(1, kNames.m_pcMove), nullptr);
    EXPECT_EQ(MoverEffectCount(*g_PKMAINCHAR), 1u);
    // The scene is shown, named after the player's handle.
    ASSERT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(EffectSceneRoot()->GetAt(0), m_kGame.GetMoverScene(1));
    EXPECT_STREQ(m_kGame.GetMoverScene(1)->GetName(), "1200");
    EXPECT_EQ(EffectSceneRoot()->GetParent(), World::GetInstance().GetEffectRoot());
}

TEST_F(GameMoverTest, EndingTheStageGivesTheWorldItsCameraAndTheCharacterItsRoot) {
    WriteScene(GameFrameWork::kMoverEnterScene, SceneShape{});
    const StageNames kNames = NamesOf(1);
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
    NiRefPtr<NiTimeController> spCamera = World::GetInstance().GetMainCamera()->GetControllers();
    NiRefPtr<NiTimeController> spDummy = SceneObject(1, kNames.m_pcDummy)->GetControllers();
    NiRefPtr<NiTimeController> spMove = RootMove(*g_PKMAINCHAR);
    ASSERT_TRUE(spCamera && spDummy && spMove);

    m_kGame.EndMoverEffect(g_PKMAINCHAR, 1);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
    EXPECT_FALSE(spCamera->GetActive());
    EXPECT_FALSE(spDummy->GetActive());
    EXPECT_FALSE(spMove->GetActive());
    EXPECT_EQ(spMove->GetTarget(), nullptr);
    NiNode* pkRoot = g_PKMAINCHAR->GetRootNode();
    EXPECT_EQ(RootMove(*g_PKMAINCHAR), nullptr);
    EXPECT_EQ(pkRoot->FindObjectByName(kNames.m_pcMove), nullptr);
    EXPECT_EQ(pkRoot->FindObjectByName("Mover"), nullptr);
    EXPECT_EQ(MoverEffectCount(*g_PKMAINCHAR), 0u);
    EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 0u);
    EXPECT_EQ(m_kGame.GetMoverScene(1), nullptr);
    EXPECT_EQ(World::GetInstance().GetMainCamera(), World::GetInstance().GetSpareCamera());
}

TEST_F(GameMoverTest, StagesZeroAndFiveLoadNothingYetEndingThemStillClearsUp) {
    for (std::uint32_t ui = 0; ui < GameFrameWork::kMoverSceneFileCount; ui++) {
        WriteScene(ui, SceneShape{});
    }
    for (const std::int32_t iStage : {0, 5}) {
        SCOPED_TRACE(iStage);
        m_kGame.PlayMoverEffect(g_PKMAINCHAR, iStage);
        m_kGame.PlayMoverEffect(&m_kOther, iStage);
        for (std::int32_t iSlot = 1; iSlot <= 4; iSlot++) {
            EXPECT_EQ(m_kGame.GetMoverScene(iSlot), nullptr);
        }
        EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
        EXPECT_EQ(World::GetInstance().GetMainCamera(), m_pkWorldCamera);
        EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 0u);
        EXPECT_EQ(RootMove(*g_PKMAINCHAR), nullptr);
        EXPECT_EQ(RootMove(m_kOther), nullptr);

        // A running take-off, ended as stage 0 or 5: its effect, the shown scenes, the stage
        // and the camera go; its slot and the move on the root stay.
        m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
        ASSERT_EQ(GameFrameWork::GetMoverStage(), 1u);
        m_kGame.EndMoverEffect(g_PKMAINCHAR, iStage);
        EXPECT_EQ(MoverEffectCount(*g_PKMAINCHAR), 0u);
        EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 0u);
        EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
        EXPECT_EQ(World::GetInstance().GetMainCamera(), World::GetInstance().GetSpareCamera());
        EXPECT_NE(m_kGame.GetMoverScene(1), nullptr);
        EXPECT_TRUE(IsCarried(*g_PKMAINCHAR, 1));

        m_kGame.EndMoverEffect(g_PKMAINCHAR, 1);
        World::GetInstance().SetMainCamera(m_pkWorldCamera);
    }
}

// ---- Another character ----------------------------------------------------------------------

TEST_F(GameMoverTest, AnotherCharactersStageUsesItsVersionAndLeavesCameraAndStageAlone) {
    const char* apcVersions[] = {"Enter", "EnterOther", "Exit", "ExitOther"};
    for (std::uint32_t ui = 0; ui < GameFrameWork::kMoverSceneFileCount; ui++) {
        SceneShape kShape;
        kShape.m_iStage = ui < 2 ? 1 : 3;
        kShape.m_pcVersion = apcVersions[ui];
        WriteScene(ui, kShape);
    }
    struct Case {
        std::int32_t m_iStage;
        bool m_bPlayer;
        const char* m_pcVersion;
    };
    const Case akCases[] = {{1, true, "Enter"},       {2, true, "Enter"},
                            {3, true, "Exit"},        {4, true, "Exit"},
                            {1, false, "EnterOther"}, {2, false, "EnterOther"},
                            {3, false, "ExitOther"},  {4, false, "ExitOther"}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.m_iStage << (kCase.m_bPlayer ? " player" : ""));
        m_kGame.PlayMoverEffect(kCase.m_bPlayer ? g_PKMAINCHAR : &m_kOther, kCase.m_iStage);
        EXPECT_EQ(VersionOf(kCase.m_iStage), kCase.m_pcVersion);
        m_kGame.EndMoverEffect(kCase.m_bPlayer ? g_PKMAINCHAR : &m_kOther, kCase.m_iStage);
    }

    // The other character's take-off: carried and shown, but no camera, stage or effect.
    World::GetInstance().SetMainCamera(m_pkWorldCamera);
    m_kGame.PlayMoverEffect(&m_kOther, 1);
    EXPECT_EQ(World::GetInstance().GetMainCamera(), m_pkWorldCamera);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
    EXPECT_EQ(MoverEffectCount(m_kOther), 0u);
    EXPECT_TRUE(IsUntouched(SceneObject(1, NamesOf(1).m_pcCamera)->GetControllers()));
    EXPECT_TRUE(IsCarried(m_kOther, 1));
    ASSERT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 1u);
    EXPECT_STREQ(EffectSceneRoot()->GetAt(0)->GetName(), "7");

    m_kGame.EndMoverEffect(&m_kOther, 1);
    EXPECT_EQ(RootMove(m_kOther), nullptr);
    EXPECT_EQ(m_kOther.GetRootNode()->FindObjectByName("Mover"), nullptr);
    EXPECT_EQ(World::GetInstance().GetMainCamera(), m_pkWorldCamera);
}

TEST_F(GameMoverTest, EndingOneStageTakesEveryRunningSceneOffTheEffectSceneRoot) {
    WriteScene(GameFrameWork::kMoverEnterScene, SceneShape{});
    SceneShape kExit;
    kExit.m_iStage = 3;
    WriteScene(GameFrameWork::kMoverExitSceneOther, kExit);
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
    m_kGame.PlayMoverEffect(&m_kOther, 3);
    ASSERT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 2u);

    m_kGame.EndMoverEffect(&m_kOther, 3);
    EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 0u);
    // The player's stage itself runs on.
    EXPECT_NE(m_kGame.GetMoverScene(1), nullptr);
    EXPECT_EQ(m_kGame.GetMoverScene(3), nullptr);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 1u);
    EXPECT_TRUE(IsCarried(*g_PKMAINCHAR, 1));
}

// ---- The scene camera -----------------------------------------------------------------------

TEST_F(GameMoverTest, OfTwoCamerasOfTheStageNameTheLaterDrawsTheWorld) {
    SceneShape kShape;
    kShape.m_bSecondCamera = true;
    WriteScene(GameFrameWork::kMoverEnterScene, kShape);
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
    NiCamera* pkCamera = World::GetInstance().GetMainCamera();
    ASSERT_NE(pkCamera, nullptr);
    ASSERT_NE(pkCamera->GetParent(), nullptr);
    EXPECT_STREQ(pkCamera->GetParent()->GetName(), "Second");
    EXPECT_TRUE(IsRestarted(pkCamera->GetControllers()));
    EXPECT_TRUE(IsCarried(*g_PKMAINCHAR, 1));
}

TEST_F(GameMoverTest, ATargetObjectBeforeTheCameraIsTheCameraNamesFirstMatch) {
    const StageNames kNames = NamesOf(1);
    for (const bool bTargetFirst : {true, false}) {
        SCOPED_TRACE(bTargetFirst);
        SceneShape kShape;
        kShape.m_bTargetFirst = bTargetFirst;
        WriteScene(GameFrameWork::kMoverEnterScene, kShape);
        m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
        const NiTimeController* pkTarget = SceneObject(1, kNames.m_pcTarget)->GetControllers();
        EXPECT_EQ(IsRestarted(pkTarget), bTargetFirst);
        EXPECT_EQ(IsUntouched(pkTarget), !bTargetFirst);
        EXPECT_TRUE(IsRestarted(World::GetInstance().GetMainCamera()->GetControllers()));
        EXPECT_TRUE(IsCarried(*g_PKMAINCHAR, 1));

        // Ending it stops the match's controller with the camera's.
        NiRefPtr<NiTimeController> spTarget = SceneObject(1, kNames.m_pcTarget)->GetControllers();
        m_kGame.EndMoverEffect(g_PKMAINCHAR, 1);
        EXPECT_EQ(spTarget->GetActive(), !bTargetFirst);
    }
}

// ---- Scenes missing what a stage needs ------------------------------------------------------

TEST_F(GameMoverTest, AScenePartMissingEndsTheStageWhereThePlayerNeedsIt) {
    struct Case {
        const char* m_pcName;
        bool m_bWritten;
        SceneShape m_kShape;
        bool m_bStored;
        bool m_bCameraSwitched;
        bool m_bCameraRestarted;
        bool m_bShown;
    };
    auto Shape = [](auto&& fnChange) {
        SceneShape kShape;
        fnChange(kShape);
        return kShape;
    };
    const Case akCases[] = {
        {"no file", false, SceneShape{}, false, false, false, false},
        {"no camera", true, Shape([](SceneShape& k) { k.m_bCamera = false; }), true, false, false,
         false},
        {"no target", true, Shape([](SceneShape& k) { k.m_bTarget = false; }), true, true, false,
         false},
        // The world's camera without a controller: on to the move.
        {"camera without controller", true,
         Shape([](SceneShape& k) { k.m_bCameraController = false; }), true, true, false, true},
        // The camera has one but the name's first match (the target) has none: the stage ends
        // after the camera's.
        {"first match without controller", true, Shape([](SceneShape& k) {
             k.m_bTargetFirst = true;
             k.m_bTargetController = false;
         }),
         true, true, true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        std::filesystem::remove(m_kFolder.PathOf(
            "ResEffect/" + GameFrameWork::GetMoverSceneFile(GameFrameWork::kMoverEnterScene)));
        if (kCase.m_bWritten) {
            WriteScene(GameFrameWork::kMoverEnterScene, kCase.m_kShape);
        }
        m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
        EXPECT_EQ(m_kGame.GetMoverScene(1) != nullptr, kCase.m_bStored);
        EXPECT_EQ(GameFrameWork::GetMoverStage(), 1u);
        EXPECT_EQ(World::GetInstance().GetMainCamera() != m_pkWorldCamera, kCase.m_bCameraSwitched);
        EXPECT_EQ(IsCarried(*g_PKMAINCHAR, 1), kCase.m_bShown);
        EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), kCase.m_bShown ? 1u : 0u);
        EXPECT_EQ(MoverEffectCount(*g_PKMAINCHAR), kCase.m_bShown ? 1u : 0u);
        EXPECT_EQ(IsRestarted(World::GetInstance().GetMainCamera()->GetControllers()),
                  kCase.m_bCameraRestarted);

        // Ending it still clears up.
        m_kGame.EndMoverEffect(g_PKMAINCHAR, 1);
        EXPECT_EQ(GameFrameWork::GetMoverStage(), 0u);
        EXPECT_EQ(m_kGame.GetMoverScene(1), nullptr);
        EXPECT_EQ(RootMove(*g_PKMAINCHAR), nullptr);
        EXPECT_EQ(World::GetInstance().GetMainCamera(), World::GetInstance().GetSpareCamera());
        World::GetInstance().SetMainCamera(m_pkWorldCamera);
    }
}

TEST_F(GameMoverTest, TheStageLoadsTheFileItsSettingNames) {
    WriteScene(GameFrameWork::kMoverEnterScene, SceneShape{});
    GameFrameWork::SetMoverSceneFile(GameFrameWork::kMoverEnterScene, "Balloon.nif");
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
    EXPECT_EQ(m_kGame.GetMoverScene(1), nullptr);
    m_kGame.EndMoverEffect(g_PKMAINCHAR, 1);

    WriteScene(GameFrameWork::kMoverEnterScene, SceneShape{});
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 1);
    EXPECT_NE(m_kGame.GetMoverScene(1), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_kFolder.PathOf("ResEffect/Balloon.nif")));
}

TEST_F(GameMoverTest, AnotherCharactersSceneThatDoesNotLoadShowsNothing) {
    m_kGame.PlayMoverEffect(&m_kOther, 2);
    EXPECT_EQ(m_kGame.GetMoverScene(2), nullptr);
    EXPECT_EQ(EffectSceneRoot()->GetEffectiveChildCount(), 0u);
    EXPECT_EQ(RootMove(m_kOther), nullptr);
    m_kGame.EndMoverEffect(&m_kOther, 2);
    EXPECT_EQ(World::GetInstance().GetMainCamera(), m_pkWorldCamera);
}

// ---- The landing's end ----------------------------------------------------------------------

TEST_F(GameMoverTest, TheLandingIsOverOnceItsMoveHasRunItsKeys) {
    SceneShape kShape;
    kShape.m_iStage = 2;
    WriteScene(GameFrameWork::kMoverEnterScene, kShape);
    EXPECT_FALSE(GameFrameWork::IsMoverLandingOver(g_PKMAINCHAR, 100.0f));
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 2);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 2u);
    // A landing hangs no effect on the player.
    EXPECT_EQ(MoverEffectCount(*g_PKMAINCHAR), 0u);
    EXPECT_FALSE(GameFrameWork::IsMoverLandingOver(g_PKMAINCHAR, kNow + kLastKey));
    EXPECT_TRUE(GameFrameWork::IsMoverLandingOver(g_PKMAINCHAR, kNow + kLastKey + 0.01f));
    m_kGame.EndMoverEffect(g_PKMAINCHAR, 2);

    // A move object without a transform controller never ends.
    kShape.m_bMoveController = false;
    WriteScene(GameFrameWork::kMoverEnterScene, kShape);
    m_kGame.PlayMoverEffect(g_PKMAINCHAR, 2);
    EXPECT_EQ(GameFrameWork::GetMoverStage(), 2u);
    EXPECT_FALSE(GameFrameWork::IsMoverLandingOver(g_PKMAINCHAR, 1000.0f));
    EXPECT_EQ(g_PKMAINCHAR->GetRootNode()->FindObjectByName(NamesOf(2).m_pcMove), nullptr);
    EXPECT_FALSE(GameFrameWork::IsMoverLandingOver(nullptr, 1000.0f));
}

} // namespace
