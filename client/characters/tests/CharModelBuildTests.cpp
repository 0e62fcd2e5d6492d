// Model building: the actor a player, a monster and a dressed NPC take, an unknown actor, the
// idle skip of the layer update, and transforming into a monster and back.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharLook.h"
#include "client/characters/CharManager.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/services/DataTableHolders.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMFile.h"
#include "engine/core/scene/NiNode.h"

namespace {

using looktest::CharLookTest;
using looktest::ItemSpec;
using looktest::PutText;
using looktest::PutU16;
using looktest::PutU32;
using looktest::Row;

constexpr std::uint16_t kWolf = 40;
constexpr std::uint16_t kGhost = 41;   // its view row names a model nobody wrote
constexpr std::uint16_t kDressed = 42; // drawn from the Fighter parts of NPC view record 7
constexpr std::uint16_t kWolfNpc = 43; // drawn as the wolf through NPC view record 8 (kind 5)

Row MobRow(std::uint16_t usId) {
    return looktest::MobInfoRow(
        {.id = usId, .keyName = "Mob" + std::to_string(usId), .maxHP = 100});
}

Row MobViewRow(std::uint16_t usId, const std::string& kModel, std::uint16_t usNpcView) {
    return looktest::MobViewInfoRow({.id = usId, .model = kModel, .npcView = usNpcView});
}

// An NPC view record of kind 0 (a male Fighter) dressed with the names.
Row NpcViewRow(std::uint32_t uiId, const std::vector<std::string>& kNames) {
    Row kRow(24 + 19 * 32, 0);
    PutU32(kRow, 0, uiId);
    PutU32(kRow, 2, 0);
    kRow[6] = 1;
    for (std::size_t i = 0; i < kNames.size(); i++) {
        PutText(kRow, 24 + i * 32, kNames[i]);
    }
    return kRow;
}

class CharModelBuildTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(LoadPlayerActionFiles());
        ASSERT_TRUE(looktest::WriteBeastActor(m_kFolder.Path(), "Wolf"));
        Load<MobInfoHolder>({MobRow(kWolf), MobRow(kGhost), MobRow(kDressed), MobRow(kWolfNpc)});
        Load<MobViewInfoHolder>({MobViewRow(kWolf, "Wolf", 0xFFFF),
                                 MobViewRow(kGhost, "Nobody", 0xFFFF), MobViewRow(kDressed, "-", 7),
                                 MobViewRow(kWolfNpc, "Nobody", 8)});
    }
    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        MobInfoHolder::ReleaseInstance();
        MobViewInfoHolder::ReleaseInstance();
        NPCViewInfoHolder::ReleaseInstance();
        BuildItemNameIndex();
        FreeActionFiles();
        CharLookTest::TearDown();
    }

    // A male Fighter player, not yet built.
    static void MakeFighter(Char& rkChar) {
        rkChar.m_bIsPlayer = 1;
        rkChar.m_kLook.m_ucClass = 1;
        rkChar.m_kLook.m_ucGender = 1;
    }
};

} // namespace

TEST_F(CharModelBuildTest, APlayerTakesItsClassActorAndActionFileAndTheModelTurnsHalfAround) {
    Char kChar;
    MakeFighter(kChar);
    ASSERT_TRUE(kChar.BuildModel(true, 0));
    ASSERT_NE(kChar.m_spActorManager, nullptr);
    NiAVObject* pkModel = kChar.m_spActorManager->GetModelRoot();
    ASSERT_NE(pkModel, nullptr);
    EXPECT_EQ(pkModel->GetParent(), kChar.m_spModelNode) << "the model hangs under the model node";
    EXPECT_EQ(kChar.m_spModelNode->GetChildCount(), 1u);
    EXPECT_NEAR(pkModel->GetRotate().GetEntry(0, 0), -1.0f, 1e-5f) << "half a turn about z";
    EXPECT_NEAR(pkModel->GetRotate().GetEntry(1, 1), -1.0f, 1e-5f);
    EXPECT_NEAR(pkModel->GetRotate().GetEntry(2, 2), 1.0f, 1e-5f);
    EXPECT_EQ(kChar.m_kActionSlot[0].m_pkActionFile, FindClassActionFile(1, 1));
    EXPECT_NE(kChar.m_kActionSlot[0].m_pkActionFile, nullptr);
    EXPECT_EQ(kChar.m_ucBlinkState, 0);
    EXPECT_TRUE(kChar.m_bLookBlend) << "the writer's actors carry the four look sequences";

    // A rebuild replaces the model rather than adding a second one.
    ASSERT_TRUE(kChar.BuildModel(true, 0));
    EXPECT_EQ(kChar.m_spModelNode->GetChildCount(), 1u);
}

TEST_F(CharModelBuildTest, AMonsterTakesItsOwnActorAndAnUnknownActorBuildsNothing) {
    Char kWolfChar;
    ASSERT_TRUE(kWolfChar.InitFromMobInfo(kWolf, 1));
    ASSERT_TRUE(kWolfChar.BuildModel(true, 0));
    ASSERT_NE(kWolfChar.m_spActorManager, nullptr);
    EXPECT_EQ(kWolfChar.m_spActorManager->GetModelRoot()->GetParent(), kWolfChar.m_spModelNode);

    Char kGhostChar;
    ASSERT_TRUE(kGhostChar.InitFromMobInfo(kGhost, 2));
    EXPECT_FALSE(kGhostChar.BuildModel(true, 0)) << "no actor file for the view row's model";
    EXPECT_EQ(kGhostChar.m_spActorManager, nullptr);
    EXPECT_EQ(kGhostChar.m_spModelNode->GetChildCount(), 0u);
    EXPECT_EQ(CharManager::GetInstance().CreateChar(kGhost, 3, nullptr, nullptr, false, false),
              nullptr)
        << "the manager does not keep a monster it cannot draw";
    EXPECT_EQ(CharManager::GetInstance().FindByHandle(3), nullptr);
}

TEST_F(CharModelBuildTest, ADressedNpcWearsTheNamedItemsAtTheirPositionsAndSkipsAMissingOne) {
    Load<ItemInfoHolder>({looktest::ItemInfoRow({501, 1, 4}), looktest::ItemInfoRow({502, 1, 5}),
                          looktest::ItemInfoRow({503, 1, 6})});
    BuildItemNameIndex();
    Load<NPCViewInfoHolder>({NpcViewRow(7, {"Item501", "NoSuchItem", "Item502", "Item503"})});
    Char kNpc;
    ASSERT_TRUE(kNpc.InitFromMobInfo(kDressed, 4));
    // Without the equipment refresh the look keeps what the names gave (these items have no
    // view rows to be worn with).
    ASSERT_TRUE(kNpc.BuildModel(false, 0));
    EXPECT_EQ(kNpc.m_kLook.m_ucClass, 1) << "kind 0 dresses a Fighter";
    EXPECT_EQ(kNpc.m_kLook.m_usMobId, kDressed) << "the mob id stays";
    const EquipLook& kLook = kNpc.m_kLook.m_kEquipLook;
    EXPECT_EQ(kLook.GetId(2 * 2), 501) << "the first name at look position 2";
    EXPECT_EQ(kLook.GetId(4 * 2), EquipLook::kNoItem) << "the missing name shows nothing";
    EXPECT_EQ(kLook.GetId(3 * 2), 502) << "the third at position 3";
    EXPECT_EQ(kLook.GetId(5 * 2), 503) << "the fourth at position 5";
    EXPECT_EQ(kLook.GetId(0), 0) << "position 0 stays 0";
}

TEST_F(CharModelBuildTest, AnNpcViewRecordOfKindFiveDrawsItsMonster) {
    // The record's id is its first u16: its kind (a u32 at 2) does not hide it.
    Row kRecord = NpcViewRow(8, {});
    PutU32(kRecord, 2, 5);
    PutU16(kRecord, 6, kWolf);
    Load<NPCViewInfoHolder>({kRecord});
    Char kNpc;
    ASSERT_TRUE(kNpc.InitFromMobInfo(kWolfNpc, 5));
    ASSERT_TRUE(kNpc.BuildModel(true, 0)) << "the wolf's actor, not the view row's own model";
    ASSERT_NE(kNpc.m_spActorManager, nullptr);
    EXPECT_NE(std::string(kNpc.m_spActorManager->GetKFMFile()->GetModelPath()).find("Wolf"),
              std::string::npos);
    EXPECT_EQ(kNpc.m_kLook.m_ucClass, 0) << "not dressed";
}

TEST_F(CharModelBuildTest, AFarIdleCharacterDoesNotAnimateAndAFarWalkingOneDoes) {
    NiNodePtr spLayer = new NiNode;
    for (bool bWalking : {false, true}) {
        Char kChar;
        MakeFighter(kChar);
        ASSERT_TRUE(kChar.BuildModel(true, 0));
        ASSERT_TRUE(kChar.PlayFamilySequence(bWalking ? 200000 : 100000, 1000));
        kChar.m_fLastUpdateTime = 0.0f;
        kChar.UpdateInLayer(spLayer, 0.0f);
        NiControllerSequence* pkSequence = kChar.GetCurrentSequenceObject();
        ASSERT_NE(pkSequence, nullptr);
        // Outside the view range (outline mode 0) with the culled flag unchanged.
        kChar.m_ucOutlineMode = 0;
        kChar.m_bShowHighlight = kChar.m_bShowHighlightBefore;
        const float fBefore = pkSequence->GetLastTime();
        kChar.m_fLastUpdateTime = 0.4f;
        kChar.UpdateInLayer(spLayer, 0.4f);
        if (bWalking) {
            EXPECT_NE(pkSequence->GetLastTime(), fBefore) << "a far walking character animates";
        } else {
            EXPECT_EQ(pkSequence->GetLastTime(), fBefore) << "a far idle one is skipped";
            // The culled flag changing brings it back at once.
            kChar.m_bShowHighlightBefore = static_cast<std::uint8_t>(!kChar.m_bShowHighlight);
            kChar.UpdateInLayer(spLayer, 0.4f);
            EXPECT_NE(pkSequence->GetLastTime(), fBefore);
        }
    }
}

TEST_F(CharModelBuildTest, TransformingTwiceFailsAndTheRestoreBringsTheClassBack) {
    Char kChar;
    MakeFighter(kChar);
    ASSERT_TRUE(kChar.BuildModel(true, 0));
    NiKFMAnimator* pkClassActor = kChar.m_spActorManager;
    ASSERT_TRUE(kChar.TransformToMob(kWolf));
    EXPECT_TRUE(kChar.IsTransformed());
    EXPECT_EQ(kChar.m_kLook.m_ucClass, 0);
    EXPECT_EQ(kChar.m_ucSavedClassId, 1);
    EXPECT_EQ(kChar.GetClassId(), 1) << "the kept class answers";
    EXPECT_NE(kChar.m_spActorManager, pkClassActor);
    EXPECT_EQ(kChar.m_kActionSlot[1].m_pkActionFile, FindMobActionFile(kWolf));
    EXPECT_FALSE(kChar.TransformToMob(kWolf)) << "already transformed";
    EXPECT_FALSE(kChar.BuildModel(true, 0)) << "a transformed player gets its actor back only";

    ASSERT_TRUE(kChar.TransformToMob(kWolf) == false);
    kChar.m_spActorManager = nullptr;
    ASSERT_TRUE(kChar.RestoreFromTransform());
    EXPECT_FALSE(kChar.IsTransformed());
    EXPECT_EQ(kChar.m_kLook.m_ucClass, 1);
    EXPECT_EQ(kChar.m_ucSavedClassId, 0);
    ASSERT_NE(kChar.m_spActorManager, nullptr);
    EXPECT_EQ(kChar.m_kActionSlot[1].m_pkActionFile, nullptr);
    EXPECT_EQ(kChar.m_kActionSlot[0].m_pkActionFile, FindClassActionFile(1, 1));
    EXPECT_FALSE(kChar.RestoreFromTransform()) << "only while transformed";

    Char kUnknown;
    MakeFighter(kUnknown);
    ASSERT_TRUE(kUnknown.BuildModel(true, 0));
    EXPECT_FALSE(kUnknown.TransformToMob(kGhost)) << "an unknown monster actor";
    EXPECT_FALSE(kUnknown.IsTransformed());
}
