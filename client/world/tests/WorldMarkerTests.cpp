// The world's markers: loading them from the data folder, the target ring's colours, its
// showing and hiding, and the blob shadow given to the nearest character.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/CharListEntry.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PreviewChar.h"
#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "client/world/World.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleMiscMarkers.h"

namespace {

World& TheWorld() {
    return World::GetInstance();
}

class WorldMarkerTest : public testing::Test {
protected:
    void SetUp() override {
        m_bStartedEngine = !NiIsCoreLibraryStarted();
        if (m_bStartedEngine) {
            NiCoreLibraryStartup();
        }
        CharManager::GetInstance().RemoveEverything();
        ASSERT_TRUE(m_kFolder.IsValid());
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::string kError;
        ASSERT_TRUE(WriteSampleMiscMarkers(m_kFolder.Path(), kError)) << kError;
        // The world is the program's one: start from nothing, as the application does.
        World::GetInstance().Shutdown();
        TheWorld().BuildLayers();
    }

    void TearDown() override {
        World& kWorld = TheWorld();
        kWorld.ReleaseMarkers();
        CharManager::GetInstance().RemoveEverything();
        kWorld.Shutdown();
        if (m_bStartedEngine) {
            NiCoreLibraryShutdown();
        }
    }

    // RemoveMarkerFile
    //   Takes one of the sample marker models away again.
    void RemoveMarkerFile(const char* pcName) {
        std::filesystem::remove(m_kFolder.Path() + "/ResSystem/Misc/" + pcName);
    }

    // Player
    //   Another listed player at kAt.
    static Char* Player(const NiPoint3& kAt) {
        std::uint8_t aucBytes[CharListEntry::kSize] = {};
        return CharManager::GetInstance().CreatePreviewCharFromEntry(
            CharListEntry::FromBytes(aucBytes), kAt, NiPoint3(0.0f, 1.0f, 0.0f), true);
    }

    // MainCharAt
    //   The player's own character standing at kAt.
    static MainChar* MainCharAt(const NiPoint3& kAt) {
        EXPECT_TRUE(CharManager::GetInstance().CreateMainChar());
        if (g_PKMAINCHAR != nullptr) {
            g_PKMAINCHAR->SetPositionDirect(kAt);
            g_PKMAINCHAR->PlaceAt(kAt);
            // Made hidden; shown here as the game shows it on arrival.
            g_PKMAINCHAR->GetRootNode()->SetAppCulled(false);
        }
        return g_PKMAINCHAR;
    }

    TempFolder m_kFolder;
    bool m_bStartedEngine = false;
};

TEST_F(WorldMarkerTest, TheThreeMarkersHangUnderTheSceneRoot) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.LoadMarkers());
    NiNode* pkRoot = kWorld.GetSceneRoot();
    ASSERT_EQ(pkRoot->GetChildCount(), 7u);
    EXPECT_EQ(pkRoot->GetAt(4), kWorld.GetMoveTargetMarker());
    EXPECT_EQ(pkRoot->GetAt(5), kWorld.GetTargetRing());
    ASSERT_NE(kWorld.GetSkillAreaMark(), nullptr);
    ASSERT_NE(kWorld.GetSkillAreaMark()->GetNode(), nullptr);
    EXPECT_EQ(pkRoot->GetAt(6), kWorld.GetSkillAreaMark()->GetNode());
    EXPECT_EQ(kWorld.GetSkyLayer()->GetParent(), nullptr);
    // The ring wears copies of the plane's look, not the file's own properties.
    NiProperty* pkTexture = kWorld.GetTargetRing()->GetProperty(NiProperty::TEXTURING);
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(pkTexture->GetRefCount(), 1u);
    EXPECT_NE(kWorld.GetTexturePalette(), nullptr);

    kWorld.ReleaseMarkers();
    EXPECT_EQ(pkRoot->GetEffectiveChildCount(), 4u);
    EXPECT_EQ(kWorld.GetSkillAreaMark(), nullptr);
}

TEST_F(WorldMarkerTest, AMissingMarkerModelFailsTheLoadExceptTheSkillMark) {
    struct Case {
        const char* pcMissing;
        bool bLoads;
    };
    for (const Case& kCase : {Case{"MoveTargetPoint.nif", false}, Case{"CharSelectMark.nif", false},
                              Case{"SkillAreaMark.nif", true}}) {
        std::string kError;
        ASSERT_TRUE(WriteSampleMiscMarkers(m_kFolder.Path(), kError)) << kError;
        RemoveMarkerFile(kCase.pcMissing);
        EXPECT_EQ(TheWorld().LoadMarkers(), kCase.bLoads) << kCase.pcMissing;
        if (kCase.bLoads) {
            ASSERT_NE(TheWorld().GetSkillAreaMark(), nullptr);
            EXPECT_EQ(TheWorld().GetSkillAreaMark()->GetNode(), nullptr);
        }
        TheWorld().ReleaseMarkers();
        EXPECT_EQ(TheWorld().GetSceneRoot()->GetEffectiveChildCount(), 4u) << kCase.pcMissing;
    }
}

TEST(TargetRingColorTest, KindLevelAndPartyChooseTheColour) {
    using Kind = World::RingTarget;
    struct Case {
        Kind eKind;
        std::int32_t iAbove;
        bool bParty;
        NiColor kColor;
    };
    const NiColor kYellow(255.0f, 243.0f, 50.0f);
    const std::vector<Case> kCases = {
        {Kind::NPC, 0, false, kYellow},
        {Kind::MONSTER, 6, false, NiColor(190.0f, 37.0f, 29.0f)},
        {Kind::MONSTER, 40, false, NiColor(190.0f, 37.0f, 29.0f)},
        {Kind::MONSTER, 5, false, NiColor(255.0f, 160.0f, 37.0f)},
        {Kind::MONSTER, 3, false, NiColor(255.0f, 160.0f, 37.0f)},
        {Kind::MONSTER, 2, false, kYellow},
        {Kind::MONSTER, -2, false, kYellow},
        {Kind::MONSTER, -3, false, NiColor(90.0f, 231.0f, 86.0f)},
        {Kind::MONSTER, -5, false, NiColor(90.0f, 231.0f, 86.0f)},
        {Kind::MONSTER, -6, false, NiColor(192.0f, 192.0f, 192.0f)},
        {Kind::SELF, 0, false, NiColor(225.0f, 198.0f, 31.0f)},
        {Kind::PLAYER, 0, false, NiColor(255.0f, 255.0f, 255.0f)},
        // Party membership wins whatever the kind and level.
        {Kind::MONSTER, 6, true, NiColor(146.0f, 164.0f, 245.0f)},
        {Kind::PLAYER, 0, true, NiColor(146.0f, 164.0f, 245.0f)},
    };
    for (const Case& kCase : kCases) {
        EXPECT_EQ(World::TargetRingColor(kCase.eKind, kCase.iAbove, kCase.bParty), kCase.kColor)
            << static_cast<int>(kCase.eKind) << " " << kCase.iAbove << " " << kCase.bParty;
    }
}

TEST_F(WorldMarkerTest, TheRingFollowsAShownTargetAndHidesWithoutOne) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.LoadMarkers());
    MainChar* pkMain = MainCharAt(NiPoint3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(pkMain, nullptr);
    NiNode* pkRing = kWorld.GetTargetRing();

    kWorld.UpdateTargetMarker(0.0f);
    EXPECT_TRUE(pkRing->GetAppCulled());

    Char* pkOther = Player(NiPoint3(40.0f, 30.0f, 0.0f));
    ASSERT_NE(pkOther, nullptr);
    pkMain->m_pTargetChar = pkOther;
    kWorld.UpdateTargetMarker(0.1f);
    EXPECT_FALSE(pkRing->GetAppCulled());
    auto* pkMaterial = static_cast<NiMaterialProperty*>(pkRing->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(255.0f, 255.0f, 255.0f));
    EXPECT_FLOAT_EQ(kWorld.GetTargetRingDecal().m_fWidth, 50.0f);
    EXPECT_FLOAT_EQ(kWorld.GetTargetRingDecal().m_fDepth, 50.0f);

    // A target that is not shown takes the ring away every frame.
    pkOther->GetRootNode()->SetAppCulled(true);
    kWorld.UpdateTargetMarker(0.2f);
    EXPECT_TRUE(pkRing->GetAppCulled());
    pkMain->m_pTargetChar = nullptr;
}

TEST_F(WorldMarkerTest, TheOneShadowGoesToTheNearestCharacterWithoutItsOwn) {
    World& kWorld = TheWorld();
    MainChar* pkMain = MainCharAt(NiPoint3(100.0f, 100.0f, 0.0f));
    ASSERT_NE(pkMain, nullptr);
    Char* pkNear = Player(NiPoint3(120.0f, 100.0f, 0.0f));
    ASSERT_NE(pkNear, nullptr);
    kWorld.UpdateBlobShadows(0.0f);
    ASSERT_EQ(kWorld.GetBlobShadows().size(), 1u);
    const BlobShadow& kShadow = *kWorld.GetBlobShadows()[0];
    ASSERT_NE(kShadow.GetNode(), nullptr);
    EXPECT_EQ(kShadow.GetNode()->GetParent(), kWorld.GetDecalLayer());
    // The player's own character stands nearest (distance 0) and casts it.
    EXPECT_FALSE(kShadow.GetNode()->GetAppCulled());
    EXPECT_FLOAT_EQ(kShadow.GetDecal().m_kCentre.x, 100.0f);

    // One that draws its own shadow passes it on to the next nearest.
    pkMain->m_bPoseFlag = 1;
    kWorld.UpdateBlobShadows(0.1f);
    EXPECT_FALSE(kShadow.GetNode()->GetAppCulled());
    EXPECT_FLOAT_EQ(kShadow.GetDecal().m_kCentre.x, 120.0f);

    // A character that is not drawn keeps the shadow, hidden; with nobody in range it hides.
    pkNear->GetRootNode()->SetAppCulled(true);
    kWorld.UpdateBlobShadows(0.2f);
    EXPECT_TRUE(kShadow.GetNode()->GetAppCulled());
    pkNear->GetRootNode()->SetAppCulled(false);
    pkNear->SetPositionDirect(NiPoint3(1200.0f, 100.0f, 0.0f));
    kWorld.UpdateBlobShadows(0.3f);
    EXPECT_TRUE(kShadow.GetNode()->GetAppCulled());
}

// Emptying the layers replaces the terrain: the shadows and the ring lie on the new one, and
// the next frame's shadows are cast on it, not on the freed one.
TEST_F(WorldMarkerTest, ClearedLayersLeaveTheDecalsOnTheNewTerrain) {
    World& kWorld = TheWorld();
    ASSERT_NE(MainCharAt(NiPoint3(100.0f, 100.0f, 0.0f)), nullptr);
    kWorld.UpdateBlobShadows(0.0f);
    ASSERT_EQ(kWorld.GetBlobShadows().size(), 1u);
    kWorld.ClearSceneLayers();
    ASSERT_NE(kWorld.GetTerrain(), nullptr);
    EXPECT_EQ(kWorld.GetBlobShadows()[0]->GetDecal().m_pkTerrain, kWorld.GetTerrain());
    EXPECT_EQ(kWorld.GetTargetRingDecal().m_pkTerrain, kWorld.GetTerrain());
    kWorld.UpdateBlobShadows(0.1f);
    EXPECT_FLOAT_EQ(kWorld.GetBlobShadows()[0]->GetDecal().m_kCentre.x, 100.0f);
}

// The distance is truncated before the order is taken: on equal truncated distances the
// character listed first keeps the shadow, whichever stands nearer.
TEST_F(WorldMarkerTest, OnEqualTruncatedDistancesTheShadowGoesToTheFirstListed) {
    const struct {
        float m_fFirstX;
        float m_fSecondX;
        float m_fShadowX;
    } akCases[] = {
        {150.8f, 150.3f, 150.8f}, // both 50: the first listed
        {150.3f, 150.8f, 150.3f},
        {151.2f, 150.9f, 150.9f}, // 51 against 50: the nearer
    };
    World& kWorld = TheWorld();
    MainChar* pkMain = MainCharAt(NiPoint3(100.0f, 100.0f, 0.0f));
    ASSERT_NE(pkMain, nullptr);
    pkMain->m_bPoseFlag = 1; // draws its own
    for (const auto& kCase : akCases) {
        Char* pkFirst = Player(NiPoint3(kCase.m_fFirstX, 100.0f, 0.0f));
        Char* pkSecond = Player(NiPoint3(kCase.m_fSecondX, 100.0f, 0.0f));
        ASSERT_NE(pkSecond, nullptr);
        kWorld.UpdateBlobShadows(0.0f);
        ASSERT_EQ(kWorld.GetBlobShadows().size(), 1u);
        EXPECT_FLOAT_EQ(kWorld.GetBlobShadows()[0]->GetDecal().m_kCentre.x, kCase.m_fShadowX)
            << kCase.m_fFirstX << " listed before " << kCase.m_fSecondX;
        CharManager::GetInstance().Remove(pkFirst);
        CharManager::GetInstance().Remove(pkSecond);
    }
}

} // namespace
