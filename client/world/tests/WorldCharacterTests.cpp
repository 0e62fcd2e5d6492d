// The world's per-frame character step: where each character of the set hangs (the character
// layer or a coloured light group), who is left out, the layers updated around it, and the
// map-object refresh with its swept bounds and far object groups.

#include "client/world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/DataTableHolders.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/WorldGameHooks.h"
#include "engine/core/scene/NiAmbientLight.h"
#include "engine/startup/NiCoreLibrary.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

// The abnormal states of the tests: the two that take a character out of the scene, and 31
// of kind 1 whose view rows give 31 different colours (red = 1 + index, blue = 0x40).
constexpr std::uint16_t kState459 = 1;
constexpr std::uint16_t kState460 = 2;
constexpr std::uint16_t kFirstColourState = 10;
constexpr std::uint32_t kColourCount = 31;

std::uint32_t KeyOfColourState(std::uint32_t uiIndex) {
    return (1 + uiIndex) | 0x400000u;
}

using Row = std::vector<std::uint8_t>;

// An "AbState.brn" row: the id, the name "-" at 2, the kind (u32) at 34, no sub-state at 212.
Row StateRow(std::uint16_t usId, std::uint32_t uiKind) {
    Row kRow(260, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    kRow[2] = '-';
    LittleEndian::StoreU32(kRow.data() + 34, uiKind);
    kRow[212] = '-';
    return kRow;
}

// An "AbStateView.brn" row: the id, the colour bytes (red first) at 326, no icon, effect or
// end effect ("-" at 329, 361 and 434).
Row ViewRow(std::uint16_t usId, std::uint32_t uiKey) {
    Row kRow(527, 0);
    LittleEndian::StoreU16(kRow.data(), usId);
    kRow[326] = static_cast<std::uint8_t>(uiKey & 0xFF);
    kRow[327] = static_cast<std::uint8_t>((uiKey >> 8) & 0xFF);
    kRow[328] = static_cast<std::uint8_t>((uiKey >> 16) & 0xFF);
    kRow[329] = '-';
    kRow[361] = '-';
    kRow[434] = '-';
    return kRow;
}

template <typename Holder>
bool WriteAndLoad(const TempFolder& kFolder, const std::vector<Row>& kRows) {
    TableWriter kWriter(Holder::kVersion);
    for (const Row& kRow : kRows) {
        if (!kWriter.AddRecordBytes(kRow.data(), kRow.size())) {
            return false;
        }
    }
    const std::string kPath = kFolder.PathOf(Holder::kFileName);
    return kWriter.Write(kPath) && Holder::Load(kPath.c_str());
}

World& TheWorld() {
    return World::GetInstance();
}

// Records the effect steps it is asked for.
class EffectStepHooks : public WorldGameHooks {
public:
    void UpdateEffects(float fTime) override { m_kTimes.push_back(fTime); }
    std::vector<float> m_kTimes;
};

class WorldCharacterTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::vector<Row> kStates = {StateRow(kState459, 459), StateRow(kState460, 460)};
        std::vector<Row> kViews = {ViewRow(kState459, 0), ViewRow(kState460, 0)};
        for (std::uint32_t ui = 0; ui < kColourCount; ui++) {
            const std::uint16_t usId = static_cast<std::uint16_t>(kFirstColourState + ui);
            kStates.push_back(StateRow(usId, 1));
            kViews.push_back(ViewRow(usId, KeyOfColourState(ui)));
        }
        ASSERT_TRUE(WriteAndLoad<AbStateTableHolder>(m_kFolder, kStates));
        ASSERT_TRUE(WriteAndLoad<AbStateViewHolder>(m_kFolder, kViews));
        PublishFrameTime(0.0f);
    }

    void TearDown() override {
        World& kWorld = TheWorld();
        kWorld.ClearCharNodes();
        kWorld.ClearAnimatedObjects();
        kWorld.SetCurrentMapName(Name12("nonMap"));
        kWorld.ReleaseLayers();
        SetWorldGameHooks(nullptr);
        CharManager::GetInstance().RemoveEverything();
        AbStateTableHolder::ReleaseInstance();
        AbStateViewHolder::ReleaseInstance();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // Player
    //   A listed player at kAt in the world's character set.
    static Char* Player(const NiPoint3& kAt) {
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        aucBytes[40] = 6 << 2;
        Char* pkChar = CharManager::GetInstance().CreatePreviewCharFromEntry(
            CharListEntry::FromBytes(aucBytes), kAt, NiPoint3(0.0f, 1.0f, 0.0f), true);
        EXPECT_NE(pkChar, nullptr);
        if (pkChar != nullptr) {
            EXPECT_TRUE(TheWorld().AddCharNode(pkChar));
        }
        return pkChar;
    }

    // Coloured
    //   A player under the colour state uiIndex.
    static Char* Coloured(std::uint32_t uiIndex) {
        Char* pkChar = Player(NiPoint3(0.0f, 0.0f, 0.0f));
        if (pkChar != nullptr) {
            pkChar->AddAbState(static_cast<std::uint16_t>(kFirstColourState + uiIndex), 100.0f, 1);
        }
        return pkChar;
    }

    static NiNode* ParentOf(const Char* pkChar) { return pkChar->GetRootNode()->GetParent(); }

    // GroupOfKey
    //   The index of the light group with the key, or -1.
    static int GroupOfKey(std::uint32_t uiKey) {
        for (std::uint32_t ui = 0; ui < World::kLightGroupCount; ui++) {
            if (TheWorld().GetLightGroup(ui).m_uiKey == uiKey) {
                return static_cast<int>(ui);
            }
        }
        return -1;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

} // namespace

TEST_F(WorldCharacterTest, CharactersHangUnderTheLayerOrTheLightGroupOfTheirColour) {
    Char* pkPlain = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    Char* pkRedA = Coloured(0);
    Char* pkRedB = Coloured(0);
    Char* pkOther = Coloured(1);
    ASSERT_NE(pkOther, nullptr);
    ASSERT_EQ(pkRedA->GetAbStateColour(), KeyOfColourState(0));

    TheWorld().UpdateCharacters(1.0f);
    EXPECT_EQ(ParentOf(pkPlain), TheWorld().GetCharLayer());
    const int iRed = GroupOfKey(KeyOfColourState(0));
    const int iOther = GroupOfKey(KeyOfColourState(1));
    ASSERT_GE(iRed, 0);
    ASSERT_GE(iOther, 0);
    EXPECT_NE(iRed, iOther);
    World::LightGroup& kRed = TheWorld().GetLightGroup(static_cast<std::uint32_t>(iRed));
    EXPECT_EQ(ParentOf(pkRedA), kRed.m_spInner);
    EXPECT_EQ(ParentOf(pkRedB), kRed.m_spInner) << "one group per colour";
    EXPECT_EQ(ParentOf(pkOther),
              TheWorld().GetLightGroup(static_cast<std::uint32_t>(iOther)).m_spInner);
    for (Char* pkChar : {pkPlain, pkRedA, pkRedB, pkOther}) {
        EXPECT_EQ(pkChar->m_pkLayerNode, ParentOf(pkChar)) << "the character knows its layer";
    }

    // The group: under the second character layer, lit by its own ambient light.
    EXPECT_EQ(kRed.m_spGroup->GetParent(), TheWorld().GetCharLayer2());
    EXPECT_EQ(kRed.m_spInner->GetParent(), kRed.m_spGroup);
    NiAmbientLight* pkLight = nullptr;
    for (std::uint32_t ui = 0; ui < kRed.m_spGroup->GetChildCount(); ui++) {
        if (NiAmbientLight* pkChild = NiDynamicCast<NiAmbientLight>(kRed.m_spGroup->GetAt(ui))) {
            pkLight = pkChild;
        }
    }
    ASSERT_NE(pkLight, nullptr);
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().r, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().g, 0.0f);
    EXPECT_FLOAT_EQ(pkLight->GetAmbientColor().b, 64.0f / 255.0f);
    EXPECT_EQ(pkLight->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkLight->GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkLight->GetDimmer(), 1.0f);
    EXPECT_TRUE(pkLight->GetSwitch());
    ASSERT_EQ(pkLight->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(pkLight->GetAffectedNodeList().GetHead(), kRed.m_spGroup);

    // Every frame hangs them afresh: no character twice, a colour that went moves back.
    pkRedB->RemoveAbState(kFirstColourState, true);
    ASSERT_EQ(pkRedB->GetAbStateColour(), 0u);
    TheWorld().UpdateCharacters(2.0f);
    EXPECT_EQ(TheWorld().GetCharLayer()->GetEffectiveChildCount(), 2u);
    EXPECT_EQ(ParentOf(pkRedB), TheWorld().GetCharLayer());
    EXPECT_EQ(kRed.m_spInner->GetEffectiveChildCount(), 1u);
    EXPECT_EQ(GroupOfKey(KeyOfColourState(0)), iRed) << "the group keeps its colour";
}

TEST_F(WorldCharacterTest, AThirtyFirstColourGoesUnderThePlainLayer) {
    std::vector<Char*> kChars;
    for (std::uint32_t ui = 0; ui < kColourCount; ui++) {
        kChars.push_back(Coloured(ui));
        ASSERT_NE(kChars.back(), nullptr);
    }
    TheWorld().UpdateCharacters(1.0f);
    std::uint32_t uiInGroups = 0;
    std::uint32_t uiInLayer = 0;
    for (Char* pkChar : kChars) {
        if (ParentOf(pkChar) == TheWorld().GetCharLayer()) {
            uiInLayer++;
            EXPECT_EQ(GroupOfKey(pkChar->GetAbStateColour()), -1);
        } else {
            uiInGroups++;
            const int iGroup = GroupOfKey(pkChar->GetAbStateColour());
            ASSERT_GE(iGroup, 0);
            EXPECT_EQ(ParentOf(pkChar),
                      TheWorld().GetLightGroup(static_cast<std::uint32_t>(iGroup)).m_spInner);
        }
    }
    EXPECT_EQ(uiInGroups, World::kLightGroupCount);
    EXPECT_EQ(uiInLayer, 1u);
    EXPECT_EQ(TheWorld().GetCharLayer2()->GetEffectiveChildCount(), World::kLightGroupCount);
}

TEST_F(WorldCharacterTest, CharactersLeftOutOfTheScene) {
    ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
    MainChar* pkMain = g_PKMAINCHAR;
    ASSERT_NE(pkMain, nullptr);
    pkMain->GetRootNode()->SetAppCulled(false);
    ASSERT_TRUE(TheWorld().AddCharNode(pkMain));
    pkMain->AddAbState(kState459, 100.0f, 1);
    Char* pk459 = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pk459->AddAbState(kState459, 100.0f, 1);
    Char* pk460 = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pk460->AddAbState(kState460, 100.0f, 1);
    Char* pkHidden = Player(NiPoint3(0.0f, 0.0f, 0.0f));
    pkHidden->GetRootNode()->SetAppCulled(true);
    pkHidden->m_bForceShown = 0;
    ASSERT_FALSE(pkHidden->IsShown());
    Char kUnlisted; // in the set, unknown to the character manager
    kUnlisted.GetRootNode()->SetAppCulled(false);
    ASSERT_TRUE(TheWorld().AddCharNode(&kUnlisted));

    TheWorld().UpdateCharacters(1.0f);
    EXPECT_EQ(ParentOf(pkMain), TheWorld().GetCharLayer()) << "the player's own stays";
    const struct {
        const char* m_pcWhat;
        Char* m_pkChar;
    } akLeftOut[] = {
        {"state kind 459", pk459},
        {"state kind 460", pk460},
        {"not shown", pkHidden},
        {"no character", &kUnlisted},
    };
    for (const auto& kCase : akLeftOut) {
        EXPECT_EQ(ParentOf(kCase.m_pkChar), nullptr) << kCase.m_pcWhat;
    }
    EXPECT_EQ(TheWorld().GetCharLayer()->GetEffectiveChildCount(), 1u);
    EXPECT_TRUE(TheWorld().RemoveCharNode(&kUnlisted));
}

TEST_F(WorldCharacterTest, TheStepUpdatesTheLayersAndRunsTheEffectsAtItsTime) {
    EffectStepHooks kHooks;
    SetWorldGameHooks(&kHooks);
    const struct {
        const char* m_pcWhat;
        NiNode* m_pkLayer;
    } akLayers[] = {
        {"character group spare", TheWorld().GetCharGroupSpare()},
        {"decal layer", TheWorld().GetDecalLayer()},
        {"ground items", TheWorld().GetGroundItemLayer()},
        {"player-house objects", TheWorld().GetMiniHouseLayer()},
        {"water", TheWorld().GetWaterLayer()},
        {"effect root", TheWorld().GetEffectRoot()},
    };
    std::vector<NiRefPtr<NiNode>> kChildren;
    for (const auto& kLayer : akLayers) {
        NiRefPtr<NiNode> spChild = new NiNode;
        spChild->SetTranslate(NiPoint3(3.0f, 4.0f, 5.0f));
        kLayer.m_pkLayer->AttachChild(spChild);
        kChildren.push_back(spChild);
    }
    TheWorld().UpdateCharacters(7.5f);
    for (std::size_t ui = 0; ui < kChildren.size(); ui++) {
        EXPECT_EQ(kChildren[ui]->GetWorldTranslate(), NiPoint3(3.0f, 4.0f, 5.0f))
            << akLayers[ui].m_pcWhat;
    }
    ASSERT_EQ(kHooks.m_kTimes.size(), 1u);
    EXPECT_EQ(kHooks.m_kTimes[0], 7.5f);
}

TEST_F(WorldCharacterTest, TheMapQldRefreshesNoMapObject) {
    NiRefPtr<NiNode> spObject = new NiNode;
    const struct {
        const char* m_pcMap;
        bool m_bRefreshed;
    } akMaps[] = {{"Qld", false}, {"Qldx", true}, {"Field01", true}};
    for (const auto& kMap : akMaps) {
        TheWorld().ClearAnimatedObjects();
        TheWorld().AddAnimatedObject(spObject, 1.0f, 0.0f);
        TheWorld().SetCurrentMapName(Name12(kMap.m_pcMap));
        PublishFrameTime(5.0f); // the cycle has ended
        TheWorld().UpdateCharacters(5.0f);
        EXPECT_EQ(TheWorld().GetAnimatedObjectCount(), kMap.m_bRefreshed ? 0u : 1u) << kMap.m_pcMap;
    }
}
