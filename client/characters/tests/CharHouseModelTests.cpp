// House-model mode on the written character models: the house of a record's byte 29 with its
// title flag, the body shown (and built) again by a later record, the spectral house, the
// house's effect objects, and the switches that do nothing without a state change.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/characters/BriefRecords.h"
#include "client/characters/Char.h"
#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/ItemNameIndex.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/characters/tests/AbStateTestTables.h"
#include "client/characters/tests/CharLookTestSupport.h"
#include "client/characters/tests/GlowShaderFactory.h"
#include "client/services/DataTableHolders.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiNode.h"
#include "testkit/BriefRecordBuilders.h"
#include "tools/charmodels/CharModelWriter.h"

namespace {

using looktest::CharLookTest;
using looktest::PutText;
using looktest::PutU16;
using looktest::Row;

// MiniHouse 3 is the tent of item 7001; no row names house 9.
constexpr std::uint8_t kTentHouse = 3;
constexpr std::uint8_t kNoRowHouse = 9;
constexpr std::uint16_t kTentItem = 7001;

// The spectral state (kind 373).
constexpr std::uint16_t kSpectral = 60;

// The house's effect object, started with the house.
class HouseEffects : public looktest::RecordingEffects {
public:
    CharEffectId StartObjectEffect(NiAVObject* pkObject, Char* /*pkChar*/) override {
        m_kObjects.push_back(pkObject->GetName() != nullptr ? pkObject->GetName() : "");
        return static_cast<CharEffectId>(500 + m_kObjects.size());
    }
    std::vector<std::string> m_kObjects;
};

PlayerBriefInfo RecordOf(const PlayerBriefBuilder& kBuilder) {
    PlayerBriefInfo kRecord;
    EXPECT_TRUE(PlayerBriefInfo::Read(kBuilder.Bytes().data(), kBuilder.Bytes().size(), kRecord));
    return kRecord;
}

// A Fighter's record in a house state: the house and, in state 5, the title flag.
PlayerBriefInfo HouseRecord(std::uint8_t ucState, std::uint8_t ucHouse, std::uint8_t ucFlag) {
    PlayerBriefBuilder kBuilder;
    kBuilder.Handle(40).Name("Brem").State(ucState).Class(1).HouseModel(ucHouse);
    kBuilder.HouseTitle(ucFlag, "Brem's tent");
    return RecordOf(kBuilder);
}

// The same Fighter standing (state 0) with its look.
PlayerBriefInfo BodyRecord() {
    PlayerBriefBuilder kBuilder;
    kBuilder.Handle(40).Name("Brem").State(0).Class(1);
    return RecordOf(kBuilder);
}

// The first geometry below the object, or null.
NiGeometry* FirstGeometry(NiAVObject* pkObject) {
    if (NiGeometry* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        return pkGeometry;
    }
    NiNode* pkNode = NiDynamicCast<NiNode>(pkObject);
    for (std::uint32_t i = 0; pkNode != nullptr && i < pkNode->GetChildCount(); i++) {
        if (NiGeometry* pkGeometry = FirstGeometry(pkNode->GetAt(i))) {
            return pkGeometry;
        }
    }
    return nullptr;
}

class CharHouseModelTest : public CharLookTest {
protected:
    void SetUp() override {
        CharLookTest::SetUp();
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(LoadPlayerActionFiles());
        m_pkEffectsBefore = SetCharEffectHooks(&m_kHouseEffects);
        // "MiniHouse.brn": the house id at 0, the item name at 2, a text at 34.
        Row kHouse(74, 0);
        PutU16(kHouse, 0, kTentHouse);
        PutText(kHouse, 2, "Item" + std::to_string(kTentItem));
        PutText(kHouse, 34, "SFX_Tent");
        Load<MiniHouseHolder>({kHouse});
        LoadItems({{kTentItem, 0, 0}}, {{kTentItem, "Tent", 1, "Tent", "-"}});
        BuildItemNameIndex();
        // The tent with a lamp that runs as an effect of its own.
        NiNodePtr spTent = BuildPartModel("Tent", 150);
        NiNodePtr spLamp = new NiNode;
        spLamp->SetName("NOOUTLINE_Lamp");
        spTent->AttachChild(spLamp);
        WriteScene("ResChar\\MiniHouse\\Tent.nif", spTent);
        abstatetest::ViewRow kView{kSpectral, {0, 0, 0}, "-", 0, ""};
        kView.m_kEffect = "-";
        ASSERT_TRUE(
            abstatetest::LoadAbStateTables(m_kFolder, {{kSpectral, 373}}, {kView}, {{"Unused"}}));
    }

    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        SetCharEffectHooks(m_pkEffectsBefore);
        abstatetest::ReleaseAbStateTables();
        MiniHouseHolder::ReleaseInstance();
        CharLookTest::TearDown();
        BuildItemNameIndex();
        FreeActionFiles();
    }

    // HouseModelOf
    //   The model the house node holds; null without one.
    static NiAVObject* HouseModelOf(const Char& kChar) {
        return kChar.m_spHouseNode->GetChildCount() > 0 ? kChar.m_spHouseNode->GetAt(0) : nullptr;
    }

    // ExpectShown
    //   Whether the house node stands shown in for the model under the body node, or the
    //   reverse (a new character keeps its hidden house node attached).
    static void ExpectShown(const Char& kChar, bool bHouse) {
        const auto Shown = [&](const NiNode* pkNode) {
            return pkNode->GetParent() == kChar.m_spBodyNode && !pkNode->GetAppCulled();
        };
        EXPECT_EQ(Shown(kChar.m_spHouseNode), bHouse);
        EXPECT_EQ(Shown(kChar.m_spModelNode), !bHouse);
    }

    HouseEffects m_kHouseEffects;
    CharEffectHooks* m_pkEffectsBefore = nullptr;
};

} // namespace

TEST_F(CharHouseModelTest, AHouseRecordShowsTheHouseOfByte29WithItsTitleFlag) {
    const struct {
        const char* pcCase;
        std::uint8_t ucState;
        std::uint8_t ucHouse;
        std::uint8_t ucFlag;
        std::uint8_t ucTitleFlag; // kept, from 0
        const char* pcModel;
    } kCases[] = {
        {"state 5 with its title", 5, kTentHouse, 1, 1, "Tent"},
        {"state 5 without", 5, kTentHouse, 0, 0, "Tent"},
        {"state 4 keeps the flag", 4, kTentHouse, 1, 0, "Tent"},
        {"a house without its row", 4, kNoRowHouse, 0, 0, "mushroom"},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcCase);
        m_kHouseEffects.m_kObjects.clear();
        Char kChar;
        kChar.m_ucHouseTitleFlag = 0;
        const PlayerBriefInfo kRecord = HouseRecord(kCase.ucState, kCase.ucHouse, kCase.ucFlag);
        kChar.ApplyStateRecord(&kRecord);
        EXPECT_EQ(kChar.GetState(), kCase.ucState);
        EXPECT_TRUE(kChar.IsStateChanged());
        EXPECT_EQ(kChar.m_ucHouseModelId, kCase.ucHouse);
        EXPECT_EQ(kChar.m_ucHouseTitleFlag, kCase.ucTitleFlag);
        ExpectShown(kChar, true);
        ASSERT_EQ(kChar.m_spHouseNode->GetChildCount(), 1u);
        EXPECT_STREQ(HouseModelOf(kChar)->GetName(), kCase.pcModel);
        const bool bTent = kCase.ucHouse == kTentHouse;
        EXPECT_EQ(m_kHouseEffects.m_kObjects,
                  bTent ? std::vector<std::string>{"NOOUTLINE_Lamp"} : std::vector<std::string>{});
        EXPECT_EQ(kChar.m_kStateEffects.size(), bTent ? 1u : 0u);

        // A second house record replaces the house rather than adding one.
        kChar.ApplyStateRecord(&kRecord);
        EXPECT_EQ(kChar.m_spHouseNode->GetChildCount(), 1u);
    }
    Char kChar;
    kChar.ApplyStateRecord(nullptr);
    EXPECT_FALSE(kChar.IsStateChanged()) << "no record, nothing";
}

TEST_F(CharHouseModelTest, ABodyRecordAfterTheHouseShowsTheBodyAndBuildsIt) {
    Char kChar;
    ASSERT_TRUE(kChar.InitFromBriefInfo(HouseRecord(4, kTentHouse, 0)));
    ASSERT_TRUE(kChar.BuildModel(true, 0)) << "in house mode the house is shown";
    ExpectShown(kChar, true);
    ASSERT_EQ(kChar.m_spActorManager, nullptr) << "the body has not been built";
    ASSERT_EQ(kChar.m_kStateEffects.size(), 1u);
    const CharEffectId uiLamp = kChar.m_kStateEffects[0];

    const PlayerBriefInfo kBody = BodyRecord();
    kChar.ApplyStateRecord(&kBody);
    EXPECT_EQ(kChar.GetState(), 0);
    ExpectShown(kChar, false);
    EXPECT_NE(kChar.m_spActorManager, nullptr) << "built from the record's look";
    EXPECT_EQ(kChar.m_kLook.m_ucClass, 1);
    EXPECT_TRUE(kChar.GetRootNode()->GetAppCulled()) << "hidden until the world shows it";
    EXPECT_NE(
        std::find(m_kHouseEffects.m_kRemoved.begin(), m_kHouseEffects.m_kRemoved.end(), uiLamp),
        m_kHouseEffects.m_kRemoved.end())
        << "the house's effects go with it";

    // A character that never left the body builds nothing on a body record.
    Char kStanding;
    kStanding.m_bIsPlayer = 1;
    kStanding.m_kLook.m_ucClass = 1;
    kStanding.ApplyStateRecord(&kBody);
    EXPECT_EQ(kStanding.m_spActorManager, nullptr);
    ExpectShown(kStanding, false);
}

TEST_F(CharHouseModelTest, ASpectralCharacterDrawsItsHouseWithTheGlowShaders) {
    glowtest::GlowShaderFactory kFactory;
    for (const bool bSpectral : {true, false}) {
        SCOPED_TRACE(bSpectral ? "spectral" : "plain");
        Char kChar;
        if (bSpectral) {
            ASSERT_TRUE(kChar.AddAbState(kSpectral, -1.0f, 0));
        }
        const PlayerBriefInfo kRecord = HouseRecord(4, kTentHouse, 0);
        kChar.ApplyStateRecord(&kRecord);
        ASSERT_NE(HouseModelOf(kChar), nullptr);
        const SkinningShaderState* pkState = kChar.m_kHouseShaderState;
        EXPECT_EQ(pkState->m_pkRoot, HouseModelOf(kChar));
        EXPECT_EQ(pkState->m_bEnabled, bSpectral ? 1 : 0);
        EXPECT_EQ(pkState->m_kSkinnedName, bSpectral ? "FxSkinning_SpactralGlow" : "");
        EXPECT_EQ(glowtest::ShaderNameOf(FirstGeometry(HouseModelOf(kChar))),
                  bSpectral ? "FxNoSkinning_SpactralGlow" : "");
        if (bSpectral) {
            // The state ends: the house goes back to its default shaders.
            ASSERT_TRUE(kChar.RemoveAbState(kSpectral, false));
            EXPECT_EQ(pkState->m_bEnabled, 0);
            EXPECT_EQ(glowtest::ShaderNameOf(FirstGeometry(HouseModelOf(kChar))), "");
        }
    }
}

TEST_F(CharHouseModelTest, WithoutAStateChangeNeitherLookSwitches) {
    Char kChar;
    kChar.m_ucState = Char::kHouseStateResting;
    kChar.m_ucHouseModelId = kTentHouse;
    ASSERT_EQ(kChar.m_bStateChanged, 0);
    kChar.ShowHouseModel(nullptr);
    ExpectShown(kChar, false);
    EXPECT_EQ(kChar.m_spHouseNode->GetChildCount(), 0u);

    kChar.m_bStateChanged = 1;
    kChar.ShowHouseModel(nullptr);
    ExpectShown(kChar, true);
    kChar.m_bStateChanged = 0;
    kChar.HideHouseModel(nullptr);
    ExpectShown(kChar, true);
    EXPECT_EQ(kChar.m_spActorManager, nullptr);

    // The state setter's own way there and back.
    kChar.ChangeState(false, 0);
    ExpectShown(kChar, false);
    EXPECT_EQ(kChar.GetState(), Char::kStateStanding);
    kChar.ChangeState(true, Char::kHouseStateStore);
    ExpectShown(kChar, true);
    EXPECT_TRUE(kChar.IsInHouseTitleMode());
}
