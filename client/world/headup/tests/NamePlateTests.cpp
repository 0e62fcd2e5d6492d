// The name plates on the sample zone: the name colours of monsters by level difference and of
// players, the guild colours, the monster colour rules (guild relation map, guild war, kind
// 25), the texts (title left of the name, guild line above it, the academy word, the unknown
// guild record), the visibility rules (the 1000.0 range, the name options, target and mouse,
// the hidden name, the store state, the nameless kinds), the fade and the 3D lift and scale.

#include "client/world/headup/NamePlate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/GroundItemManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/PlayerData.h"
#include "client/game/base/GameTableLookups.h"
#include "client/services/DataTableHolders.h"
#include "client/services/DisplayText.h"
#include "client/services/OptionSettings.h"
#include "client/world/World.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "client/world/headup/tests/HeadUpZoneSupport.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using headuptest::TestWorldHooks;

constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kMonsterHandle = 502;
constexpr std::uint16_t kOtherHandle = 7001;
// Byte offsets into a MobInfo row. RowPatch overwrites the four bytes that start there.
constexpr std::uint32_t kMobLevelOffset = 66;
constexpr std::uint32_t kMobKindOffset = 99;
// An item of the sample data (its ItemInfo and ItemViewInfo rows).
constexpr std::uint16_t kSampleItem = kSampleBowId;
const NiPoint3 kMonsterSpot(100.0f, 140.0f, 0.0f);
const NiPoint3 kOtherSpot(60.0f, 150.0f, 0.0f);

// The zone, the monster and the other player are made once for the suite, while the hooks, the
// layer and the saved options belong to a single case. Because the characters outlive a case,
// whatever a case changes on them has to be a field that TearDown resets, or a row change undone
// by RowPatch.
class NamePlateTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string kError;
        ASSERT_NE(headuptest::OpenZone(kError), nullptr) << kError;
        s_pkMonster = zonetest::PlaceMob(kMonsterHandle, kMonsterSpot.x, kMonsterSpot.y);
        s_pkOther = headuptest::AddPlayer(kOtherHandle, "Brannoc", kOtherSpot.x, kOtherSpot.y);
        // Ten steps of 1/30 bring the world clock to about a third of a second. The cases take no
        // further steps, so they all pass the same s_fTime to the layer and the plates.
        for (int i = 0; i < 10; i++) {
            Frame();
        }
    }

    static void TearDownTestSuite() {
        CharManager::GetInstance().RemoveByHandle(&kMonsterHandle);
        CharManager::GetInstance().RemoveByHandle(&kOtherHandle);
        headuptest::CloseZone();
    }

    void SetUp() override {
        ASSERT_NE(s_pkMonster, nullptr) << "the sample zone did not load";
        ASSERT_NE(s_pkOther, nullptr);
        // The whole option block is copied, so a case may change any option without restoring it
        // itself.
        m_kOptionsBefore = GetSystemOptionBlock();
        m_ucLevelBefore = PlayerData::Get().GetLevel();
        SetWorldGameHooks(&m_kHooks);
        // Cases start on layout 0; the 3D case switches to layout 1 on its own.
        ASSERT_TRUE(m_kLayer.SetNamePlateLayout(0));
        m_spLayerCamera = headuptest::MakeLayerCamera();
    }

    void TearDown() override {
        m_kLayer.RemoveAllNamePlates();
        m_kLayer.Shutdown();
        // The registered hooks are a member of this fixture, which is destroyed after the case, so
        // the global pointer has to be cleared here.
        SetWorldGameHooks(nullptr);
        GetSystemOptionBlock() = m_kOptionsBefore;
        PlayerData::Get().SetLevel(m_ucLevelBefore);
        // These two characters are shared with the next case. The cast gives both list elements
        // the same type, without which the braced list has no element type to deduce.
        for (Char* pkChar : {s_pkOther, static_cast<Char*>(g_PKMAINCHAR)}) {
            pkChar->m_bTitleShown = 0;
            pkChar->m_szTitle[0] = 0;
            pkChar->m_uiGuildId = 0;
            // 0xFF is the value for no academy, as in AddPlayer's default, so this field is not
            // reset to 0 like the others.
            pkChar->m_ucAcademyRank = 0xFF;
            pkChar->m_ucHideName = 0;
            pkChar->m_ucPlayerKind = 0;
        }
        s_pkMonster->m_uiGuildId = 0;
        s_pkMonster->m_ucHideName = 0;
        g_PKMAINCHAR->m_usTargetHandle = Char::kNoHandle;
    }

    static void Frame() {
        s_fTime += kFrameStep;
        zonetest::StepWorld(s_fTime);
    }

    static NiCamera* MainCamera() { return World::GetInstance().GetMainCamera(); }

    // A camera that sees the character from exactly fDistance away, level with it.
    static NiCameraPtr CameraFrom(const Char* pkChar, float fDistance) {
        // The eye moves along y only and keeps the character's height, so the distance is
        // fDistance with no height part in it: a character at y 140 seen from 300 has the eye at y
        // -160. The range cases at 1000 depend on this.
        const NiPoint3 kAt = pkChar->GetPosition();
        return headuptest::CameraAt(kAt + NiPoint3(0.0f, -fDistance, 0.0f), kAt);
    }

    // Goes from the sprite to its quad and on to the quad's material property. A missing link
    // gives -1, which no real alpha equals, so the comparison fails instead of a null being
    // dereferenced.
    static float MaterialAlpha(const TextSprite* pkSprite) {
        NiAVObject* pkQuad = pkSprite != nullptr ? pkSprite->GetNode() : nullptr;
        const NiMaterialProperty* pkMaterial =
            pkQuad != nullptr
                ? NiDynamicCast<NiMaterialProperty>(pkQuad->GetProperty(NiProperty::MATERIAL))
                : nullptr;
        return pkMaterial != nullptr ? pkMaterial->GetAlpha() : -1.0f;
    }

    // Static because the test framework makes a new fixture object for each case, while the
    // characters and the clock have to last for the suite.
    static Char* s_pkMonster;
    static Char* s_pkOther;
    static float s_fTime;

    TestWorldHooks m_kHooks;
    HeadUpTextManager m_kLayer;
    KtUiCameraPtr m_spLayerCamera;
    SystemOptionBlock m_kOptionsBefore;
    std::uint8_t m_ucLevelBefore = 0;
};

Char* NamePlateTest::s_pkMonster = nullptr;
Char* NamePlateTest::s_pkOther = nullptr;
float NamePlateTest::s_fTime = 0.0f;

// The differences sit on both sides of each band's edge: 6 and up, 5 to 3, 2 to -2, -3 to -5, -6
// to -150, and -151 downwards. A COLORREF holds red in its lowest byte, so 0x0000FF is red and
// 0x00FFFF yellow.
TEST_F(NamePlateTest, MonsterNamesAreColouredByTheLevelDifference) {
    struct Case {
        int m_iDifference; // monster level - player level
        COLORREF m_uiColour;
    };
    const Case kCases[] = {
        {6, 0x0000FF},    {5, 0x0996FF},    {3, 0x0996FF},    {2, 0x00FFFF},
        {-2, 0x00FFFF},   {-3, 0x00FF00},   {-5, 0x00FF00},   {-6, 0xCECECE},
        {-150, 0xCECECE}, {-151, 0xFF00FF}, {-200, 0xFF00FF},
    };
    // High enough that the largest negative difference still gives a valid unsigned level, 200 -
    // 200 = 0, and small enough for the 8 bit level that the fixture saves.
    constexpr int kPlayerLevel = 200;
    PlayerData::Get().SetLevel(kPlayerLevel);
    for (const Case& kCase : kCases) {
        // Lives for one pass of the loop, so the row has its own level back before the next patch
        // saves the bytes.
        headuptest::RowPatch kLevel(s_pkMonster->GetMobInfoRow(), kMobLevelOffset,
                                    static_cast<std::uint32_t>(kPlayerLevel + kCase.m_iDifference));
        EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), kCase.m_uiColour)
            << "difference " << kCase.m_iDifference;
    }
}

// Player and monster both have level 10, a difference of 0, so the level rule alone would give
// 0x00FFFF. A different colour means that an earlier rule decided. The steps build on each other:
// guild ids and hook answers stay set until a later line changes them.
TEST_F(NamePlateTest, MonsterColourRulesComeBeforeTheLevel) {
    PlayerData::Get().SetLevel(10);
    headuptest::RowPatch kLevel(s_pkMonster->GetMobInfoRow(), kMobLevelOffset,
                                10); // level colour 0x00FFFF
    g_PKMAINCHAR->m_uiGuildId = 42;

    // A monster of the player's guild in the relation map is white, even at war.
    m_kHooks.m_bHasGuild = true;
    // War state 2 stands for war in this case and 0 for peace. It is set before the relation map
    // check so that white is seen to win over the war colour.
    m_kHooks.m_kGuild.uiWarState = 2;
    m_kHooks.m_kRelationMap[kMonsterHandle] = 42;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0xFFFFFFu);
    // At war, a monster of another guild is red; one of the player's own guild is not.
    m_kHooks.m_kRelationMap.clear();
    // With the relation map empty, only the guild ids are left to compare: 9 against the player's
    // 42 is an enemy, 42 against 42 is not.
    s_pkMonster->m_uiGuildId = 9;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0x0000FFu);
    s_pkMonster->m_uiGuildId = 42;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0x00FFFFu);
    // Out of war the kind 25 is coloured as an NPC.
    m_kHooks.m_kGuild.uiWarState = 0;
    s_pkMonster->m_uiGuildId = 9;
    {
        // The inner block ends the patch, so the check after it sees the monster's own kind again
        // and falls through to the level colour, although the guild ids still differ.
        headuptest::RowPatch kKind(s_pkMonster->GetMobInfoRow(), kMobKindOffset, 25);
        EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0x32FFFFu);
    }
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0x00FFFFu);
    // A relation map entry of guild 0 does not make a guildless player's monster white.
    g_PKMAINCHAR->m_uiGuildId = 0;
    m_kHooks.m_kRelationMap[kMonsterHandle] = 0;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkMonster), 0x00FFFFu);
}

TEST_F(NamePlateTest, PlayerNameColours) {
    // Without a character the result is 0xFF00FF, the same colour as the lowest level band of
    // monsters.
    EXPECT_EQ(CharNamePlate::GetNameColour(nullptr), 0xFF00FFu);
    EXPECT_EQ(CharNamePlate::GetNameColour(g_PKMAINCHAR), 0xD9FF00u);
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkOther), 0xFFFFFFu);
    m_kHooks.m_kParty["Brannoc"] = true;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkOther), 0xFAC036u);
    // A hostile player is red, party member or not.
    s_pkOther->m_ucPlayerKind = 5;
    EXPECT_EQ(CharNamePlate::GetNameColour(s_pkOther), 0x0000FFu);
}

// Only a relation entry for the character's own guild counts. Kind 2 gives the allied colour, the
// other kind tried here gives red, and no entry leaves the default green. The same green is
// expected without guild data and for a null character.
TEST_F(NamePlateTest, GuildColoursFollowThePlayersGuildRelations) {
    struct Case {
        const char* m_pcName;
        bool m_bGuildData;
        std::uint8_t m_ucKind; // of the relation entry for guild 77; 0xFF: none
        std::uint8_t m_ucAcademy;
        COLORREF m_uiColour;
    };
    const Case kCases[] = {
        {"no guild data", false, 0xFF, 0xFF, 0x00FF00},
        {"no relation", true, 0xFF, 0xFF, 0x00FF00},
        {"allied", true, 2, 0xFF, 0x00FFFF},
        {"another relation", true, 1, 0xFF, 0x0000FF},
        {"an academy member", true, 2, 1, 0x00FF00},
    };
    s_pkOther->m_uiGuildId = 77;
    for (const Case& kCase : kCases) {
        m_kHooks.m_bHasGuild = kCase.m_bGuildData;
        // The list lives in the hooks, which outlast a pass of the loop, so the entries of the
        // case before have to go.
        m_kHooks.m_kGuild.kRelations.clear();
        // An allied guild that is not the character's. A lookup that ignored the id would find it
        // and turn the "no relation" case from 0x00FF00 into 0x00FFFF.
        m_kHooks.m_kGuild.kRelations.push_back({5, 2});
        if (kCase.m_ucKind != 0xFF) {
            m_kHooks.m_kGuild.kRelations.push_back({77, kCase.m_ucKind});
        }
        // The last case has an allied entry as well as a rank, and the expected green shows that
        // academy membership overrides the relation.
        s_pkOther->m_ucAcademyRank = kCase.m_ucAcademy;
        EXPECT_EQ(CharNamePlate::GetGuildColour(s_pkOther), kCase.m_uiColour) << kCase.m_pcName;
    }
    EXPECT_EQ(CharNamePlate::GetGuildColour(nullptr), 0x00FF00u);
}

TEST_F(NamePlateTest, TheTitleStandsLeftOfTheNameAndTheGuildLineAboveIt) {
    std::strcpy(s_pkOther->m_szTitle, "Hero");
    s_pkOther->m_bTitleShown = 1;
    s_pkOther->m_uiGuildId = 77;
    m_kHooks.m_kGuildNames[77] = "Wolves";
    // Made directly with the layer's atlas instead of through UpdateNamePlates, so no visibility
    // rule or camera takes part.
    CharNamePlate kPlate;
    ASSERT_TRUE(kPlate.Init(kOtherHandle, m_kLayer.GetNameTextAtlas()));
    ASSERT_NE(kPlate.GetTitleSprite(), nullptr);
    ASSERT_NE(kPlate.GetGuildSprite(), nullptr);
    const TextSpriteDesc& kName = kPlate.GetNameSprite()->GetDesc();
    const TextSpriteDesc& kTitle = kPlate.GetTitleSprite()->GetDesc();
    const TextSpriteDesc& kGuild = kPlate.GetGuildSprite()->GetDesc();
    EXPECT_EQ(kName.m_kText, "Brannoc");
    // The trailing space is part of the title's text and so of its measured width; it forms the
    // gap before the name.
    EXPECT_EQ(kTitle.m_kText, "Hero ");
    EXPECT_EQ(kTitle.m_uiColour, 0xFFFFu);
    EXPECT_EQ(kGuild.m_kText, "[Wolves]");
    EXPECT_EQ(kGuild.m_uiColour, 0x00FF00u);

    // The expected offsets come from widths measured with the same atlas, so they don't depend on
    // a particular font. iHeight and iWidth only take the results that are not needed.
    std::int32_t iNameWidth = 0, iTitleWidth = 0, iGuildHeight = 0, iHeight = 0, iWidth = 0;
    m_kLayer.GetNameTextAtlas()->MeasureText("Brannoc", iNameWidth, iHeight);
    m_kLayer.GetNameTextAtlas()->MeasureText("Hero ", iTitleWidth, iHeight);
    m_kLayer.GetNameTextAtlas()->MeasureText("[Wolves]", iWidth, iGuildHeight);
    ASSERT_GT(iNameWidth, 0);
    // Each part moves by half the other's width, which centres the pair. For a name 50 wide and a
    // title 30 wide the offsets are 15 and -25: taken as sprite centres, the title covers -40 to
    // -10 and the name -10 to 40. The halves are integer divisions, so a width of 31 gives 15.
    EXPECT_EQ(kName.m_fOffsetX, static_cast<float>(iTitleWidth / 2));
    EXPECT_EQ(kTitle.m_fOffsetX, static_cast<float>(-(iNameWidth / 2)));
    EXPECT_EQ(kGuild.m_fOffsetX, 0.0f);
    EXPECT_EQ(kGuild.m_fOffsetY, -(static_cast<float>(iGuildHeight) + 2.0f));
    // Title, name and guild line hang under the plate's node, the title's quad first.
    ASSERT_NE(kPlate.GetNode(), nullptr);
    ASSERT_EQ(kPlate.GetNode()->GetChildCount(), 3u);
    EXPECT_EQ(kPlate.GetNode()->GetAt(0), kPlate.GetTitleSprite()->GetNode());
    EXPECT_EQ(kPlate.GetNode()->GetAt(1), kPlate.GetNameSprite()->GetNode());
    // A plate just made has to agree with its character. If it reported a change at once, the
    // layer would have reason to remake it on every frame.
    EXPECT_FALSE(kPlate.TextChanged());
    EXPECT_FALSE(kPlate.ColourChanged());
}

TEST_F(NamePlateTest, GuildTexts) {
    s_pkOther->m_uiGuildId = 77;
    EXPECT_EQ(CharNamePlate::GetGuildText(s_pkOther), "") << "no record of the guild";
    // The hook returns a plain pointer without a length, so GetGuildText itself has to stop after
    // 16 bytes. The tail stands for whatever follows a name that fills its field.
    m_kHooks.m_kGuildNames[77] = std::string("SixteenLettersXY") + "tail";
    EXPECT_EQ(CharNamePlate::GetGuildText(s_pkOther), "[SixteenLettersXY]")
        << "a guild name is 16 bytes";
    m_kHooks.m_kGuildNames[77] = "Wolves";
    s_pkOther->m_ucAcademyRank = 1;
    const char* pcAcademy = GetTextData(CharNamePlate::kAcademyText);
    // The academy word comes from the text table. If the table has none, the expected text keeps
    // the empty brackets: "[][Wolves]".
    EXPECT_EQ(CharNamePlate::GetGuildText(s_pkOther),
              "[" + std::string(pcAcademy != nullptr ? pcAcademy : "") + "][Wolves]");
}

// The first update makes a plate without a guild line. Joining a guild makes TextChanged true, and
// the next update puts a new plate in its place. Both updates get the same time, so the change of
// text and not elapsed time is what triggers it.
TEST_F(NamePlateTest, AGuildLineAppearsOnTheFrameAfterJoining) {
    const NiCameraPtr spCamera = CameraFrom(s_pkOther, 300.0f);
    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    auto* pkPlate = dynamic_cast<CharNamePlate*>(m_kLayer.FindNamePlate(kOtherHandle));
    ASSERT_NE(pkPlate, nullptr);
    EXPECT_EQ(pkPlate->GetGuildSprite(), nullptr);

    s_pkOther->m_uiGuildId = 77;
    m_kHooks.m_kGuildNames[77] = "Wolves";
    EXPECT_TRUE(pkPlate->TextChanged());
    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    // Looked up again because the update may have destroyed the plate that the old pointer led to.
    pkPlate = dynamic_cast<CharNamePlate*>(m_kLayer.FindNamePlate(kOtherHandle));
    ASSERT_NE(pkPlate, nullptr);
    ASSERT_NE(pkPlate->GetGuildSprite(), nullptr);
    EXPECT_EQ(pkPlate->GetGuildSprite()->GetDesc().m_kText, "[Wolves]");
    EXPECT_TRUE(pkPlate->IsValid(spCamera));
}

TEST_F(NamePlateTest, AnUnknownGuildRecordRemakesThePlateEveryFrame) {
    const NiCameraPtr spCamera = CameraFrom(s_pkOther, 300.0f);
    s_pkOther->m_uiGuildId = 77; // no record of guild 77
    // One pass could not show the remaking. Each pass leaves an invalid plate behind, and the next
    // still has to find a plate for the handle after its update.
    for (int i = 0; i < 3; i++) {
        m_kLayer.UpdateNamePlates(s_fTime, spCamera);
        auto* pkPlate = dynamic_cast<CharNamePlate*>(m_kLayer.FindNamePlate(kOtherHandle));
        ASSERT_NE(pkPlate, nullptr);
        EXPECT_EQ(pkPlate->GetGuildSprite(), nullptr);
        EXPECT_FALSE(pkPlate->IsValid(spCamera)) << "dropped again on the next frame";
    }
}

TEST_F(NamePlateTest, CharacterPlateVisibilityRules) {
    struct Case {
        const char* m_pcName;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // options and the main character through globals.
        void (*m_pfnSetUp)(Char* pkMonster, TestWorldHooks& kHooks);
        float m_fDistance;
        bool m_bShown;
    };
    const Case kCases[] = {
        {"in range", [](Char*, TestWorldHooks&) {}, 300.0f, true},
        {"at exactly 1000", [](Char*, TestWorldHooks&) {}, 1000.0f, true},
        {"beyond 1000", [](Char*, TestWorldHooks&) {}, 1000.5f, false},
        {"the name hidden", [](Char* pkMob, TestWorldHooks&) { pkMob->m_ucHideName = 1; }, 300.0f,
         false},
        {"MonName off", [](Char*, TestWorldHooks&) { GetSystemOptionBlock().m_ucMonName = 0; },
         300.0f, false},
        {"MonName off, the player's target",
         [](Char*, TestWorldHooks&) {
             GetSystemOptionBlock().m_ucMonName = 0;
             // The case before hides this monster with the same option at the same distance, so
             // only the target handle can make its name show.
             g_PKMAINCHAR->m_usTargetHandle = kMonsterHandle;
         },
         300.0f, true},
        {"MonName off, under the mouse",
         [](Char*, TestWorldHooks& kHooks) {
             GetSystemOptionBlock().m_ucMonName = 0;
             kHooks.m_usUnderMouse = kMonsterHandle;
         },
         300.0f, true},
        {"OtChrName off (a monster needs MonName)",
         [](Char*, TestWorldHooks&) { GetSystemOptionBlock().m_ucOtChrName = 0; }, 300.0f, true},
    };
    for (const Case& kCase : kCases) {
        // Every setting that a case can touch is put back first. Otherwise MonName switched off in
        // one case would still hide the monster in the cases after it.
        GetSystemOptionBlock() = m_kOptionsBefore;
        g_PKMAINCHAR->m_usTargetHandle = Char::kNoHandle;
        m_kHooks.m_usUnderMouse = WorldGameHooks::kNoHandle;
        s_pkMonster->m_ucHideName = 0;
        kCase.m_pfnSetUp(s_pkMonster, m_kHooks);
        const NiCameraPtr spCamera = CameraFrom(s_pkMonster, kCase.m_fDistance);
        EXPECT_EQ(ShouldShowCharName(kMonsterHandle, spCamera), kCase.m_bShown) << kCase.m_pcName;
    }
}

TEST_F(NamePlateTest, PlayersNeedTheirNameOptions) {
    const NiCameraPtr spCamera = CameraFrom(s_pkOther, 300.0f);
    EXPECT_TRUE(ShouldShowCharName(kOtherHandle, spCamera));
    EXPECT_TRUE(ShouldShowCharName(headuptest::kPlayerHandle, spCamera));
    // The options are switched off one after another and stay off. This one takes away the other
    // player's name only; the own name goes with m_ucMyChrName below.
    GetSystemOptionBlock().m_ucOtChrName = 0;
    EXPECT_FALSE(ShouldShowCharName(kOtherHandle, spCamera));
    EXPECT_TRUE(ShouldShowCharName(headuptest::kPlayerHandle, spCamera));
    GetSystemOptionBlock().m_ucMyChrName = 0;
    EXPECT_FALSE(ShouldShowCharName(headuptest::kPlayerHandle, spCamera));
    EXPECT_FALSE(ShouldShowCharName(12345, spCamera)) << "no such character";
}

TEST_F(NamePlateTest, MonstersOfTheNamelessKindsShowNoName) {
    const NiCameraPtr spCamera = CameraFrom(s_pkMonster, 300.0f);
    for (std::uint32_t uiKind : {13u, 19u, 20u, 24u, 27u}) {
        headuptest::RowPatch kKind(s_pkMonster->GetMobInfoRow(), kMobKindOffset, uiKind);
        EXPECT_FALSE(ShouldShowCharName(kMonsterHandle, spCamera)) << "kind " << uiKind;
    }
    // 12, 25 and 28 lie right beside the hidden kinds 13, 24 and 27, so a range test in place of
    // the exact values would fail here: hiding 24 to 27 would also hide 25.
    for (std::uint32_t uiKind : {1u, 12u, 25u, 28u}) {
        headuptest::RowPatch kKind(s_pkMonster->GetMobInfoRow(), kMobKindOffset, uiKind);
        EXPECT_TRUE(ShouldShowCharName(kMonsterHandle, spCamera)) << "kind " << uiKind;
    }
}

// The values fit a straight line between 700 and 1000, held at 1 before it and at 0 after it: at
// 850 the alpha is (1000 - 850) / 300 = 0.5.
TEST_F(NamePlateTest, AlphaFadesFrom700To1000) {
    struct Case {
        float m_fDistance;
        float m_fAlpha;
    };
    const Case kCases[] = {{0.0f, 1.0f},   {699.0f, 1.0f},  {700.0f, 1.0f},
                           {850.0f, 0.5f}, {1000.0f, 0.0f}, {1200.0f, 0.0f}};
    for (const Case& kCase : kCases) {
        EXPECT_FLOAT_EQ(PlateAlpha(kCase.m_fDistance), kCase.m_fAlpha) << kCase.m_fDistance;
    }
    // A plate's sprites take the alpha of their distance in Update.
    for (const Case& kCase : {kCases[2], kCases[3], kCases[4]}) {
        CharNamePlate kPlate;
        ASSERT_TRUE(kPlate.Init(kMonsterHandle, m_kLayer.GetNameTextAtlas()));
        const NiCameraPtr spCamera = CameraFrom(s_pkMonster, kCase.m_fDistance);
        kPlate.Update(s_fTime, spCamera, m_spLayerCamera);
        EXPECT_NEAR(MaterialAlpha(kPlate.GetNameSprite()), kCase.m_fAlpha, 1e-4f)
            << kCase.m_fDistance;
    }
}

// The same two characters are placed with the panel option off and then on, under one camera and
// at one time, so the differences come from the 3D mode alone.
TEST_F(NamePlateTest, ThreeDPlatesMoveUpAndShrinkWithTheDistance) {
    NiCamera* pkCamera = MainCamera();
    ASSERT_NE(pkCamera, nullptr);
    struct Placed {
        NiPoint3 m_kTranslate;
        float m_fScale;
    };
    // The plate is destroyed when the lambda returns, so position and scale are copied out of its
    // node. The atlas is fetched on each call and therefore belongs to the layout set at that
    // moment.
    auto Place = [&](std::uint16_t usHandle) {
        CharNamePlate kPlate;
        EXPECT_TRUE(kPlate.Init(usHandle, m_kLayer.GetNameTextAtlas()));
        kPlate.Update(s_fTime, pkCamera, m_spLayerCamera);
        EXPECT_FALSE(kPlate.GetNode()->GetAppCulled());
        return Placed{kPlate.GetNode()->GetTranslate(), kPlate.GetNode()->GetScale()};
    };
    GetSystemOptionBlock().m_ucNamePanel3D = 0;
    const Placed kFlatMonster = Place(kMonsterHandle);
    const Placed kFlatOwn = Place(headuptest::kPlayerHandle);
    EXPECT_EQ(kFlatMonster.m_fScale, 1.0f);

    GetSystemOptionBlock().m_ucNamePanel3D = 1;
    ASSERT_TRUE(m_kLayer.SetNamePlateLayout(1));
    const Placed kRaisedMonster = Place(kMonsterHandle);
    const Placed kRaisedOwn = Place(headuptest::kPlayerHandle);
    EXPECT_FLOAT_EQ(kRaisedMonster.m_kTranslate.x, kFlatMonster.m_kTranslate.x);
    EXPECT_FLOAT_EQ(kRaisedMonster.m_kTranslate.y, kFlatMonster.m_kTranslate.y - 15.0f);
    // The player's own plate is raised by 23, a monster's by 15; smaller y is higher.
    EXPECT_FLOAT_EQ(kRaisedOwn.m_kTranslate.y, kFlatOwn.m_kTranslate.y - 23.0f);
    EXPECT_FLOAT_EQ(kRaisedMonster.m_kTranslate.z, kFlatMonster.m_kTranslate.z);

    NiPoint3 kAnchor;
    s_pkMonster->GetNameTagPosition(kAnchor);
    // The distance for the scale runs to a point 3 above the name tag position, not to the
    // character's feet.
    kAnchor.z += 3.0f;
    const float fDistance = (kAnchor - pkCamera->GetWorldLocation()).Length();
    // The scale falls by up to a tenth and stops falling at 700: a distance of 350 gives 1 - 0.5 *
    // 0.1 = 0.95, and 700 or more gives 0.9.
    EXPECT_NEAR(kRaisedMonster.m_fScale, 1.0f - std::fmin(fDistance / 700.0f, 1.0f) * 0.1f, 1e-5f);
}

TEST_F(NamePlateTest, APlateOfAMissingThingHasNoNode) {
    CharNamePlate kChar;
    EXPECT_FALSE(kChar.Init(12345, m_kLayer.GetNameTextAtlas()));
    // The handle is kept even though Init failed, while the node stays null. Update has to accept
    // such a plate, and IsValid is what turns it down, since TextChanged reports nothing.
    EXPECT_EQ(kChar.GetHandle(), 12345);
    EXPECT_EQ(kChar.GetNode(), nullptr);
    kChar.Update(s_fTime, MainCamera(), m_spLayerCamera); // nothing to place
    EXPECT_FALSE(kChar.TextChanged());
    EXPECT_FALSE(kChar.IsValid(MainCamera()));
    GroundItemNamePlate kItem;
    EXPECT_FALSE(kItem.Init(4321, m_kLayer.GetNameTextAtlas()));
    MiniHouseObjectNamePlate kObject;
    EXPECT_FALSE(kObject.Init(17, m_kLayer.GetNameTextAtlas()));
}

TEST_F(NamePlateTest, HouseObjectsAreLabelledWithTheirOwner) {
    MiniHouseObjectView kObject;
    kObject.usId = 17;
    // Copies the 16 letters without the literal's terminator, so the label text has to end the
    // owner's name by length.
    std::memcpy(kObject.acOwnerName, "SixteenLettersXY", 16);
    kObject.kName = "Oak Chair";
    NiNodePtr spNode = new NiNode;
    spNode->SetTranslate(s_pkOther->GetPosition());
    // Brings the node's world transform in line with the translate just set; without it the node's
    // world place would not yet be beside the other player.
    spNode->Update(0.0f);
    kObject.pkNode = spNode;
    // The tree holds the address of this local record, so the record has to stay alive while the
    // layer is updated with it.
    m_kHooks.m_kHouse[17] = &kObject;
    m_kHooks.m_kHouse[18] = nullptr; // an id without a record

    EXPECT_EQ(MiniHouseObjectNamePlate::GetLabelText(kObject), "[SixteenLettersXY] Oak Chair");
    const NiCameraPtr spCamera = CameraFrom(s_pkOther, 300.0f);
    EXPECT_TRUE(ShouldShowMiniHouseObjectName(17, spCamera));
    // An id whose record is null counts as not shown, and the update below makes no plate for it.
    EXPECT_FALSE(ShouldShowMiniHouseObjectName(18, spCamera));
    EXPECT_FALSE(ShouldShowMiniHouseObjectName(17, CameraFrom(s_pkOther, 1001.0f)));

    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    auto* pkPlate = dynamic_cast<MiniHouseObjectNamePlate*>(m_kLayer.FindNamePlate(17));
    ASSERT_NE(pkPlate, nullptr);
    EXPECT_EQ(pkPlate->GetLabelSprite()->GetDesc().m_uiColour, 0xFFFFu);
    EXPECT_EQ(m_kLayer.FindNamePlate(18), nullptr);
    // Emptying the tree takes away the record behind the plate, so the next update has to drop a
    // plate that was valid one frame earlier.
    m_kHooks.m_kHouse.clear();
    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    EXPECT_EQ(m_kLayer.FindNamePlate(17), nullptr) << "the object went";
}

TEST_F(NamePlateTest, GroundItemGradeColours) {
    // The index is the grade. Grades 2 and 5 share a colour, and 6 and 7 are white like grade 0.
    const COLORREF kByGrade[] = {0xFFFFFF, 0x00FF00, 0xFEC20D, 0x0080FF,
                                 0xEF20FD, 0xFEC20D, 0xFFFFFF, 0xFFFFFF};
    for (std::uint32_t uiGrade = 0; uiGrade < std::size(kByGrade); uiGrade++) {
        headuptest::RowPatch kGrade(GetItemInfo(kSampleItem), GroundItemNamePlate::kGradeOffset,
                                    uiGrade);
        EXPECT_EQ(GroundItemNamePlate::GetGradeColour(kSampleItem), kByGrade[uiGrade])
            << "grade " << uiGrade;
    }
    // An item without a row gets a colour that none of the grades above uses, so it cannot be
    // mistaken for grade 0.
    EXPECT_EQ(GroundItemNamePlate::GetGradeColour(65534), 0x32F3FFu) << "no ItemInfo row";
}

TEST_F(NamePlateTest, ItNameOffKeepsOnlyThePickedItemsPlate) {
    constexpr std::uint16_t kNear = 901;
    constexpr std::uint16_t kPicked = 902;
    // The dropped item's view row: its icon cell on the sample icon sheet, full size.
    std::string kError;
    // The zone is already open, so this call only returns it; its folder takes the table written
    // for this case.
    const std::string kTable = headuptest::OpenZone(kError)->Folder().PathOf("GroundItemView.brn");
    ASSERT_TRUE(WriteTableRows(kTable, ItemViewInfoHolder::kVersion,
                               {SampleGroundItemViewRow(kSampleItem, 1, kSampleIconSheet, 1.0f)}));
    ASSERT_TRUE(ItemViewInfoHolder::Load(kTable.c_str()));
    const NiPoint3 kSpot = s_pkOther->GetPosition();
    ASSERT_TRUE(g_kGroundItems.Add(kSampleItem, kNear, false, kSpot, false));
    // 20 units to the side puts this item about 300.7 from the eye, well inside the range, so
    // distance does not decide between the two items.
    ASSERT_TRUE(g_kGroundItems.Add(kSampleItem, kPicked, false, kSpot + NiPoint3(20, 0, 0), false));
    const NiCameraPtr spCamera = CameraFrom(s_pkOther, 300.0f);
    GetSystemOptionBlock().m_ucItName = 1;
    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    auto* pkPlate = dynamic_cast<GroundItemNamePlate*>(m_kLayer.FindNamePlate(kNear));
    ASSERT_NE(pkPlate, nullptr);
    EXPECT_NE(m_kLayer.FindNamePlate(kPicked), nullptr);
    EXPECT_EQ(pkPlate->GetNameSprite()->GetDesc().m_kText,
              GroundItemManager::GetItemName(g_kGroundItems.FindByHandle(kNear)));

    GetSystemOptionBlock().m_ucItName = 0;
    // Both items had plates a frame earlier. With the option off, only the handle reported as
    // picked keeps its plate, and the other is removed by the same update.
    m_kHooks.m_usPickedItem = kPicked;
    m_kLayer.UpdateNamePlates(s_fTime, spCamera);
    EXPECT_EQ(m_kLayer.FindNamePlate(kNear), nullptr);
    EXPECT_NE(m_kLayer.FindNamePlate(kPicked), nullptr);
    m_kLayer.RemoveAllNamePlates();
    // The ground items live in a global manager that TearDown does not touch, so the case removes
    // its own.
    g_kGroundItems.Remove(kNear);
    g_kGroundItems.Remove(kPicked);
}

} // namespace
