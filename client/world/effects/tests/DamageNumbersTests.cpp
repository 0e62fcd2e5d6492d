// The damage numbers on the sample zone, as the game runs them: the sample data folder opened
// headless like the client opens it, the world built with the map loaded, the player's own
// character at the start point and a monster in front of it, the orbit camera behind the
// player. Init on the sample files; the value word's bits and sets over a monster and a player;
// a critical hit on a monster with its flash, sound and chest effect; the 3100 range when shown
// and when a character walks away; a deleted character's numbers; the groups' placement and
// life.

#include "client/world/effects/DamageNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/AttachEff.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiZBufferProperty.h"
#include "testkit/DebugOutputCapture.h"
#include "tools/sampledata/SampleHitNumbers.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

namespace {

using zonetest::kHeight;
using zonetest::kWidth;

// Shows numbers over characters of one sample world that is loaded once for the suite, and
// inspects the groups, glyph nodes and controllers this makes. Show creates the groups at once,
// while placing them, starting their controllers and removing them happens in Numbers::Update,
// which Frame calls after stepping the world. The monster, the loaded numbers and a clock that
// only moves forward are shared by the fixture's tests, so each test puts the monster back first
// and lets its groups run out at the end. The two NumberGroup tests at the end build a group
// directly and need no world.
constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kPlayerHandle = 60000;
// Show finds its character by handle, so the handles of the player, the monster and the passer
// have to differ.
constexpr std::uint16_t kMonsterHandle = 502;
constexpr std::uint16_t kPasserHandle = 503;
// The monster stands a little north of the player's start, in front of the camera.
const NiPoint3 kMonsterSpot(100.0f, 140.0f, 0.0f);

using Numbers = DamageNumbers;
using soundtest::SoundLayerScope;

World& TheWorld() {
    return World::GetInstance();
}

// Loading the zone is done once and its result kept in statics. A test may move the monster or
// leave groups behind, since SetUp and TearDown undo both, but anything else it changes, such as
// the effects switch, it must put back itself.
class DamageNumbersTest : public testing::Test {
protected:
    // The order matters: the zone is open before the player is created, the map is loaded before
    // characters are put into the world, and the numbers are initialised last. A failed ASSERT
    // leaves this function early, and s_pkMonster or s_bInit then keeps its starting value for
    // SetUp to find.
    static void SetUpTestSuite() {
        s_spZone = std::make_unique<zonetest::SampleZone>(44100);
        std::string kError;
        // The interface sounds go into the client's folder before the sound layer starts.
        ASSERT_TRUE(s_spZone->Open(kError, &SoundLayerScope::WriteInterfaceSounds)) << kError;
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        ASSERT_TRUE(s_spZone->LoadMap(kError)) << kError;
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        s_pkMonster = zonetest::PlaceMob(kMonsterHandle, kMonsterSpot.x, kMonsterSpot.y);
        ASSERT_NE(s_pkMonster, nullptr);
        ASSERT_TRUE(EffectManager::Init());
        // The result is kept instead of asserted, so that each test reports a failed Init itself.
        s_bInit = Numbers::Init();
        // Thirty steps of 1/30 s run one second of game time, so the characters and the camera
        // have been updated before a test projects a point.
        for (int i = 0; i < 30; i++) {
            Frame();
        }
    }

    // Groups and effects hang in scene nodes of the zone's world, so they are cleared while the
    // zone still exists.
    static void TearDownTestSuite() {
        Numbers::Clear();
        EffectManager::Clear();
        s_spZone.reset();
    }

    void SetUp() override {
        ASSERT_NE(s_pkMonster, nullptr) << "the sample zone did not load";
        ASSERT_TRUE(s_bInit) << "the damage numbers did not load the sample files";
        // Some tests send the monster out of range; without this the next Show over it would make
        // nothing.
        Place(s_pkMonster, kMonsterSpot);
    }

    // Ten seconds is longer than the life of any group shown here, so one frame ends them all. The
    // clock is not set back, and the next test simply starts later.
    void TearDown() override {
        // The groups of a test leave with their life.
        s_fTime += 10.0f;
        Frame();
    }

    // Place
    //   The character back on the ground at the spot, facing south.
    static void Place(Char* pkChar, const NiPoint3& kSpot) {
        // Only x and y of the spot are used; the height comes from the ground there.
        pkChar->SetPosition(zonetest::Ground(kSpot.x, kSpot.y), NiPoint3(0.0f, -1.0f, 0.0f));
    }

    // Frame
    //   One frame of the game's clock: the characters, the world and the damage numbers.
    static void Frame() {
        // The world is stepped before the numbers, so groups are placed with this frame's
        // character positions and camera. The tests that project a name tag after Frame and
        // compare it to a thousandth of a pixel depend on this order.
        s_fTime += kFrameStep;
        zonetest::StepWorld(s_fTime);
        Numbers::Update(s_fTime, TheWorld().GetMainCamera());
    }

    static NiPoint3 CameraAt() { return TheWorld().GetMainCamera()->GetWorldLocation(); }

    // The glyph nodes of a group, in order.
    static std::vector<NiAVObject*> Glyphs(const NumberGroup& kGroup) {
        std::vector<NiAVObject*> kGlyphs;
        for (std::uint32_t i = 0; i < kGroup.GetNode()->GetChildCount(); i++) {
            kGlyphs.push_back(kGroup.GetNode()->GetAt(i));
        }
        return kGlyphs;
    }

    // The screen element at the bottom of a glyph node.
    static NiScreenElements* ElementOf(NiAVObject* pkObject) {
        // The depth differs by kind: a critical glyph has one more node above its element than a
        // normal one. Following the first child down to something that is not a node covers both.
        while (NiNode* pkNode = NiDynamicCast<NiNode>(pkObject)) {
            pkObject = pkNode->GetChildCount() > 0 ? pkNode->GetAt(0) : nullptr;
        }
        return NiDynamicCast<NiScreenElements>(pkObject);
    }

    // Whether a glyph shows the digit of the set (its element shares that glyph's quad).
    static bool IsDigit(NiAVObject* pkGlyph, std::uint32_t uiSet, std::uint32_t uiDigit) {
        // Glyph elements are copies that share the loaded element's model data, so equal data
        // pointers identify both the digit and its colour set.
        NiScreenElements* pkElement = ElementOf(pkGlyph);
        return pkElement != nullptr &&
               pkElement->GetModelData() ==
                   Numbers::GetDigit(uiSet, uiDigit).m_spElement->GetModelData();
    }

    static bool IsWord(NiAVObject* pkGlyph, DamageNumbers::Word eWord) {
        NiScreenElements* pkElement = ElementOf(pkGlyph);
        return pkElement != nullptr &&
               pkElement->GetModelData() == Numbers::GetWord(eWord).m_spElement->GetModelData();
    }

    static std::unique_ptr<zonetest::SampleZone> s_spZone;
    static Char* s_pkMonster;
    // Stays false when the suite's set-up stopped before Init or Init failed.
    static bool s_bInit;
    // Seconds of game time for the whole suite; tests only add to it.
    static float s_fTime;
};

std::unique_ptr<zonetest::SampleZone> DamageNumbersTest::s_spZone;
Char* DamageNumbersTest::s_pkMonster = nullptr;
bool DamageNumbersTest::s_bInit = false;
float DamageNumbersTest::s_fTime = 0.0f;

// Checks what Init leaves for Show to copy: a screen camera with its root, the glyphs of each set,
// the words, and the controllers.
TEST_F(DamageNumbersTest, InitLoadsTheSampleGlyphsControllersAndFlash) {
    KtUiCamera* pkCamera = Numbers::GetScreenCamera();
    ASSERT_NE(pkCamera, nullptr);
    NiNode* pkRoot = Numbers::GetScreenRoot();
    ASSERT_EQ(pkRoot, pkCamera->GetUiRoot());
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    // The frustum is as wide and high as the picture in pixels, so one unit below the screen root
    // is one pixel and glyph widths can be used directly as offsets.
    EXPECT_EQ(kFrustum.m_fRight - kFrustum.m_fLeft, static_cast<float>(kWidth));
    EXPECT_EQ(kFrustum.m_fTop - kFrustum.m_fBottom, static_cast<float>(kHeight));

    auto* pkDepth = NiDynamicCast<NiZBufferProperty>(pkRoot->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(pkDepth, nullptr);
    // Numbers are tested against the depth buffer but do not write to it, so they do not block
    // what is drawn after them.
    EXPECT_TRUE(pkDepth->GetZBufferTest());
    EXPECT_FALSE(pkDepth->GetZBufferWrite());
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkRoot->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    std::uint32_t uiMaterials = 0;
    // The list is walked because looking a property up by type returns just one and would not
    // reveal a second material.
    for (auto kPos = pkRoot->GetPropertyList().GetHeadPos(); kPos; kPos = kPos->m_pkNext) {
        if (auto* pkMaterial = NiDynamicCast<NiMaterialProperty>(kPos->m_element)) {
            uiMaterials++;
            EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
        }
    }
    EXPECT_EQ(uiMaterials, 1u) << "the new material replaces the camera's";

    for (std::uint32_t uiSet = 0; uiSet < Numbers::kSetCount; uiSet++) {
        for (std::uint32_t uiDigit = 0; uiDigit < Numbers::kDigitCount; uiDigit++) {
            const DigitGlyph& kGlyph = Numbers::GetDigit(uiSet, uiDigit);
            ASSERT_NE(kGlyph.m_spElement, nullptr) << uiSet << " " << uiDigit;
            EXPECT_EQ(kGlyph.m_uiWidth, kSampleDigitWidth);
            EXPECT_EQ(kGlyph.m_uiHeight, kSampleDigitHeight);
        }
    }
    // A set one past the last gives a glyph without an element.
    EXPECT_EQ(Numbers::GetDigit(Numbers::kSetCount, 0).m_spElement, nullptr);
    for (std::uint32_t uiWord = 0; uiWord < Numbers::kWordCount; uiWord++) {
        const DigitGlyph& kWord = Numbers::GetWord(static_cast<Numbers::Word>(uiWord));
        ASSERT_NE(kWord.m_spElement, nullptr) << uiWord;
        EXPECT_EQ(kWord.m_uiWidth, SampleWordWidth(Numbers::kWordNames[uiWord]));
        EXPECT_NE(kWord.m_spElement->GetProperty(NiProperty::MATERIAL), nullptr);
    }

    EXPECT_EQ(Numbers::GetNormalLife(), kSampleNormalHitLife);
    EXPECT_EQ(Numbers::GetCriticalLife(), kSampleCriticalHitLife);
    // The casts give the list one common type, which a range-for over a braced list needs.
    for (NiTimeController* pkController :
         {static_cast<NiTimeController*>(Numbers::GetNormalMove()),
          static_cast<NiTimeController*>(Numbers::GetNormalFade()),
          static_cast<NiTimeController*>(Numbers::GetCriticalMove()),
          static_cast<NiTimeController*>(Numbers::GetCriticalNoise()),
          static_cast<NiTimeController*>(Numbers::GetCriticalSize()),
          static_cast<NiTimeController*>(Numbers::GetCriticalFade())}) {
        ASSERT_NE(pkController, nullptr);
        // The loaded controllers are patterns for cloning: they count time from their own start
        // and stay inactive, so a clone can begin with its group.
        EXPECT_EQ(pkController->GetAnimType(), NiTimeController::APP_INIT);
        EXPECT_FALSE(pkController->GetActive());
    }
    ASSERT_NE(Numbers::GetFlash(), nullptr);
    EXPECT_NE(Numbers::GetFlash()->GetNode(), nullptr);
}

// What Show makes, case by case: each expected group is a word or a row of digits of a set.
TEST_F(DamageNumbersTest, TheValueWordsBitsChooseWordsAndSets) {
    struct Group {
        int m_iWord; // a word, or -1 for digits
        std::uint32_t m_uiSet;
        const char* m_pcDigits;
    };
    // The rows also fix which bit wins: Block suppresses Resist and the number, Immune suppresses
    // a critical, and set five goes before the second colours. Resist does not suppress what
    // follows it, so Resist with 123 makes two groups, the word and then the digits. Plain digits
    // use set 1 over a monster and 2 over a player, the second colours 3 and 4.
    const struct Case {
        const char* m_pcWhat;
        bool m_bMonster;
        std::uint32_t m_uiValue;
        std::vector<Group> m_kGroups;
    } akCases[] = {
        {"Resist and the number",
         true,
         Numbers::kResistBit | 123,
         {{Numbers::kResist, 0, ""}, {-1, 1, "123"}}},
        {"0 over a monster", true, 0, {{-1, 1, "0"}}},
        {"0 over a player", false, 0, {{-1, 2, "0"}}},
        {"second colours, monster", true, Numbers::kSecondColourBit | 45, {{-1, 3, "45"}}},
        {"second colours, player", false, Numbers::kSecondColourBit | 45, {{-1, 4, "45"}}},
        {"set five before the second colours",
         true,
         Numbers::kSetFiveBit | Numbers::kSecondColourBit | 7,
         {{-1, 5, "7"}}},
        {"Block alone, before Resist",
         true,
         Numbers::kBlockBit | Numbers::kResistBit | 9,
         {{Numbers::kBlock, 0, ""}}},
        {"Miss alone", false, Numbers::kMissBit | 9, {{Numbers::kMiss, 0, ""}}},
        {"Resist then Miss",
         false,
         Numbers::kResistBit | Numbers::kMissBit,
         {{Numbers::kResist, 0, ""}, {Numbers::kMiss, 0, ""}}},
        {"Immune alone",
         true,
         Numbers::kImmuneBit | Numbers::kCriticalBit | 9,
         {{Numbers::kImmune, 0, ""}}},
        {"nothing for bit 26", true, Numbers::kNothingBit | 9, {}},
        {"a critical on a player", false, Numbers::kCriticalBit | 310, {{-1, 2, "310"}}},
        {"the amount is the low 16 bits", true, 0x00010000u | 65535u, {{-1, 1, "65535"}}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        const std::uint16_t usHandle = kCase.m_bMonster ? kMonsterHandle : kPlayerHandle;
        // No frame runs before the checks, so they see the groups as Show made them.
        Numbers::Show(usHandle, kCase.m_uiValue);
        const auto& kGroups = Numbers::GetGroups();
        ASSERT_EQ(kGroups.size(), kCase.m_kGroups.size());
        // Groups are listed in the order they were made, so Resist is expected ahead of the number
        // or Miss.
        auto kIt = kGroups.begin();
        for (const Group& kExpected : kCase.m_kGroups) {
            const NumberGroup& kGroup = **kIt++;
            EXPECT_EQ(kGroup.GetOwner(), usHandle);
            EXPECT_EQ(kGroup.GetNode()->GetParent(), Numbers::GetScreenRoot());
            EXPECT_EQ(kGroup.GetStartTime(), GetFrameClock().m_fCurrent);
            const std::vector<NiAVObject*> kGlyphs = Glyphs(kGroup);
            if (kExpected.m_iWord >= 0) {
                ASSERT_EQ(kGlyphs.size(), 1u);
                EXPECT_TRUE(IsWord(kGlyphs[0], static_cast<Numbers::Word>(kExpected.m_iWord)));
                EXPECT_FALSE(kGlyphs[0]->GetAppCulled()) << "a word shows at once";
                EXPECT_EQ(kGroup.GetLife(), Numbers::kWordLife);
                continue;
            }
            const std::string kDigits = kExpected.m_pcDigits;
            ASSERT_EQ(kGlyphs.size(), kDigits.size());
            const bool bCritical = (kCase.m_uiValue & Numbers::kCriticalBit) != 0;
            // A critical has wider gaps between digits even when the set stays the player's: 310
            // stands at 0, 30 and 60, and the row is 90 wide.
            const std::uint32_t uiAdvance =
                kSampleDigitWidth + (bCritical ? Numbers::kCriticalSpacing : 0);
            for (std::size_t i = 0; i < kDigits.size(); i++) {
                EXPECT_TRUE(IsDigit(kGlyphs[i], kExpected.m_uiSet,
                                    static_cast<std::uint32_t>(kDigits[i] - '0')))
                    << "digit " << i;
                EXPECT_EQ(kGlyphs[i]->GetTranslate().x, static_cast<float>(i * uiAdvance));
                EXPECT_TRUE(kGlyphs[i]->GetAppCulled()) << "digits wait for the first update";
            }
            EXPECT_EQ(kGroup.GetXAdvance(), kDigits.size() * uiAdvance);
            EXPECT_EQ(kGroup.GetHeight(), kSampleDigitHeight);
            EXPECT_EQ(kGroup.GetLife(), bCritical ? kSampleCriticalHitLife : kSampleNormalHitLife);
        }
        // Clears the list so that the next case counts its own groups alone.
        s_fTime += 10.0f;
        Frame();
        EXPECT_TRUE(Numbers::GetGroups().empty()) << "every group outlives its life";
    }
}

// A glyph flies with clones of the hit controllers of its kind, each on its own node or
// material, waiting until the group's first update starts them at its start time.
TEST_F(DamageNumbersTest, GlyphsFlyWithTheirOwnClonesOfTheHitControllers) {
    // Both cases show a 3 over the player, so both use set 2 and can be compared with the same
    // loaded digit.
    const struct {
        bool m_bCritical;
        std::uint32_t m_uiValue;
        NiTimeController* m_pkMove;
        NiTimeController* m_pkFade;
    } akCases[] = {
        {false, 3, Numbers::GetNormalMove(), Numbers::GetNormalFade()},
        {true, Numbers::kCriticalBit | 3, Numbers::GetCriticalMove(), Numbers::GetCriticalFade()},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_bCritical ? "critical" : "normal");
        Numbers::Show(kPlayerHandle, kCase.m_uiValue);
        ASSERT_EQ(Numbers::GetGroups().size(), 1u);
        const NumberGroup& kGroup = *Numbers::GetGroups().front();
        NiNode* pkGlyph = NiDynamicCast<NiNode>(Glyphs(kGroup).at(0));
        ASSERT_NE(pkGlyph, nullptr);
        // The glyph node's translation holds its place in the row. A move controller here would
        // overwrite that offset, so the movement sits on the node below.
        EXPECT_EQ(pkGlyph->GetControllers(), nullptr);
        NiNode* pkMove = NiDynamicCast<NiNode>(pkGlyph->GetAt(0));
        ASSERT_NE(pkMove, nullptr);
        NiTimeController* pkMoving = pkMove->GetControllers();
        ASSERT_NE(pkMoving, nullptr);
        // The controller must be a clone, since starting the loaded one would tie all later
        // numbers to this number's start time.
        EXPECT_NE(pkMoving, kCase.m_pkMove) << "a clone";
        EXPECT_EQ(pkMoving->GetNext(), nullptr);
        EXPECT_EQ(pkMoving->GetHiKeyTime(), kCase.m_pkMove->GetHiKeyTime());
        EXPECT_FALSE(pkMoving->GetActive());
        NiAVObject* pkBelow = pkMove->GetAt(0);
        if (kCase.m_bCritical) {
            NiNode* pkShake = NiDynamicCast<NiNode>(pkBelow);
            ASSERT_NE(pkShake, nullptr);
            ASSERT_NE(pkShake->GetControllers(), nullptr);
            // Size and noise share a node of their own below the moving one, so the shaking adds
            // to the rise instead of replacing it.
            EXPECT_EQ(pkShake->GetControllers()->GetChainLength(), 2u) << "size and noise";
            pkBelow = pkShake->GetAt(0);
        }
        NiScreenElements* pkElement = NiDynamicCast<NiScreenElements>(pkBelow);
        ASSERT_NE(pkElement, nullptr);
        NiProperty* pkMaterial = pkElement->GetProperty(NiProperty::MATERIAL);
        ASSERT_NE(pkMaterial, nullptr);
        // The fade works on the material's alpha; with a shared material one number's fade would
        // show on every glyph using that digit.
        EXPECT_NE(pkMaterial,
                  Numbers::GetDigit(2, 3).m_spElement->GetProperty(NiProperty::MATERIAL))
            << "a material of its own";
        NiTimeController* pkFading = pkMaterial->GetControllers();
        ASSERT_NE(pkFading, nullptr);
        EXPECT_NE(pkFading, kCase.m_pkFade);
        EXPECT_NE(NiDynamicCast<NiAlphaController>(pkFading), nullptr);

        // The group's first update starts the controllers, but with the group's start time from
        // Show and not the time of this frame.
        Frame();
        EXPECT_TRUE(pkMoving->GetActive());
        EXPECT_TRUE(pkFading->GetActive());
        EXPECT_EQ(pkMoving->GetStartTime(), kGroup.GetStartTime());
        EXPECT_FALSE(kCase.m_pkMove->GetActive()) << "the loaded controller stays as it was";
        // The group ends here, so kGroup and the node pointers taken from it must not be used
        // afterwards.
        s_fTime += 10.0f;
        Frame();
    }
}

// Characters reach the numbers through this hook, so the test goes through it too; 42 gives one
// group of two digits.
TEST_F(DamageNumbersTest, TheCharactersHudHookShowsTheNumber) {
    GetCharHudHooks().ShowDamageNumber(kMonsterHandle, 42);
    ASSERT_EQ(Numbers::GetGroups().size(), 1u);
    EXPECT_EQ(Glyphs(*Numbers::GetGroups().front()).size(), 2u);
}

TEST_F(DamageNumbersTest, ACriticalOnAMonsterFlashesSoundsAndStartsTheChestEffect) {
    // Silences the sound layer first, so that the critical sound found playing below comes from
    // this Show.
    SoundLayerScope::Quiet();
    const std::uint32_t uiEffects = EffectManager::GetCount();
    DebugOutputCapture kDebug;
    // 65535 is the largest amount the low 16 bits hold. A critical over a monster takes set 0,
    // which the table of value words does not reach.
    Numbers::Show(kMonsterHandle, Numbers::kCriticalBit | 65535);

    ASSERT_EQ(Numbers::GetGroups().size(), 1u);
    const NumberGroup& kGroup = *Numbers::GetGroups().front();
    const std::vector<NiAVObject*> kGlyphs = Glyphs(kGroup);
    ASSERT_EQ(kGlyphs.size(), 5u);
    const char acDigits[] = "65535";
    for (std::size_t i = 0; i < kGlyphs.size(); i++) {
        EXPECT_TRUE(IsDigit(kGlyphs[i], 0, static_cast<std::uint32_t>(acDigits[i] - '0'))) << i;
        EXPECT_EQ(kGlyphs[i]->GetTranslate().x, static_cast<float>(i * 30));
    }
    EXPECT_EQ(kGroup.GetLife(), kSampleCriticalHitLife);

    EXPECT_TRUE(Numbers::IsFlashActive());
    EXPECT_EQ(Numbers::GetFlashOwner(), kMonsterHandle);
    ASSERT_NE(Numbers::GetFlash(), nullptr);
    EXPECT_TRUE(Numbers::GetFlash()->IsRunning());
    EXPECT_EQ(Numbers::GetFlash()->GetNode()->GetParent(), Numbers::GetScreenRoot());
    EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(Numbers::kCriticalSound));

    // The chest effect is the one new entry, and as the newest it is the last in the list. It
    // hangs in the world, while the flash hangs under the screen root.
    ASSERT_EQ(EffectManager::GetCount(), uiEffects + 1);
    AttachEff* pkChest = NiDynamicCast<AttachEff>(EffectManager::GetEffects().back());
    ASSERT_NE(pkChest, nullptr);
    EXPECT_EQ(pkChest->GetModel()->GetParent(), TheWorld().GetEffectRoot());
    // The same capture is searched again below, so the line has to be absent up to here for the
    // later find to mean anything.
    EXPECT_EQ(kDebug.Text().find("don't exist Critical Effect"), std::string::npos);

    // The flash follows the monster's head until its animation has run out.
    Frame();
    NiNode* pkFlash = Numbers::GetFlash()->GetNode();
    EXPECT_FALSE(pkFlash->GetAppCulled());
    NiPoint3 kHead;
    s_pkMonster->GetNameTagPosition(kHead);
    kHead.z += Numbers::kFlashRaise;
    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(TheWorld().GetMainCamera()->WorldPointToScreen(kHead, fX, fY));
    // The projected y counts up from the bottom of the picture and the screen root's y down from
    // the top, hence 1 - fY: a head at 0.75 lands a quarter of the height below the top edge.
    EXPECT_NEAR(pkFlash->GetTranslate().x, kWidth * fX, 1e-3f);
    EXPECT_NEAR(pkFlash->GetTranslate().y, (1.0f - fY) * kHeight, 1e-3f);
    EXPECT_EQ(pkFlash->GetTranslate().z, 0.0f);
    // The limit of 30 frames, one second, makes a flash that does not end fail the test instead of
    // hanging it.
    for (int i = 0; i < 30 && Numbers::IsFlashActive(); i++) {
        Frame();
    }
    EXPECT_FALSE(Numbers::IsFlashActive());
    EXPECT_EQ(pkFlash->GetParent(), nullptr);

    // Without the chest effect's model only the debug line tells.
    EffectManager::SetEffectsEnabled(false);
    Numbers::Show(kMonsterHandle, Numbers::kCriticalBit | 1);
    // Switched back on directly after Show, because the switch is shared with the tests that
    // follow.
    EffectManager::SetEffectsEnabled(true);
    EXPECT_NE(kDebug.Text().find("don't exist Critical Effect by /resmenu/critical_chest.nif"),
              std::string::npos);
    EXPECT_TRUE(Numbers::IsFlashActive());
}

TEST_F(DamageNumbersTest, ACharacterBeyond3100UnitsGetsNothing) {
    const struct {
        // The two distances lie one unit either side of the range. In range, Show and ShowMiss
        // give one group each, which makes two.
        float m_fDistance;
        std::size_t m_uiGroups;
    } akCases[] = {{3101.0f, 0}, {3099.0f, 2}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fDistance);
        // Read anew in each pass, since the frame at the end of a pass may move the camera. No
        // frame runs between placing the monster and Show, so the distance is still exact.
        const NiPoint3 kCamera = CameraAt();
        s_pkMonster->SetPosition(kCamera + NiPoint3(kCase.m_fDistance, 0.0f, 0.0f),
                                 NiPoint3(0.0f, -1.0f, 0.0f));
        Numbers::Show(kMonsterHandle, 77);
        Numbers::ShowMiss(kMonsterHandle);
        EXPECT_EQ(Numbers::GetGroups().size(), kCase.m_uiGroups);
        s_fTime += 10.0f;
        Frame();
    }
    // Nobody under the handle: nothing either.
    Numbers::Show(4321, 77);
    Numbers::ShowBlock(4321);
    EXPECT_TRUE(Numbers::GetGroups().empty());
}

TEST_F(DamageNumbersTest, ANumberFollowsItsCharacterUntilItWalksOutOfRange) {
    Numbers::Show(kMonsterHandle, 808);
    Frame();
    ASSERT_EQ(Numbers::GetGroups().size(), 1u);
    const NumberGroup& kGroup = *Numbers::GetGroups().front();
    EXPECT_TRUE(kGroup.GetAlive());
    EXPECT_FALSE(kGroup.GetNode()->GetAppCulled());
    for (NiAVObject* pkGlyph : Glyphs(kGroup)) {
        EXPECT_FALSE(pkGlyph->GetAppCulled()) << "shown and started at the first update";
    }
    // Placed over the name tag raised by 10, centred, its height above the point, at the
    // anchor's depth laid over the screen camera's range.
    NiCamera* pkCamera = TheWorld().GetMainCamera();
    NiPoint3 kAnchor;
    s_pkMonster->GetNameTagPosition(kAnchor);
    kAnchor.z += NumberGroup::kAnchorRaise;
    float fX = 0.0f;
    float fY = 0.0f;
    ASSERT_TRUE(pkCamera->WorldPointToScreen(kAnchor, fX, fY));
    const NiFrustum& kFrustum = pkCamera->GetViewFrustum();
    const float fDistance = (kAnchor - pkCamera->GetWorldLocation()).Length();
    // This is the hyperbolic depth of a perspective view: 0 at the near plane and 1 at the far
    // one, rising fastest close to the camera. With near 1 and far 100, a distance of 2 already
    // gives 100 x 1 / (2 x 99), about 0.505.
    const float fDepth = kFrustum.m_fFar * (fDistance - kFrustum.m_fNear) /
                         (fDistance * (kFrustum.m_fFar - kFrustum.m_fNear));
    const NiPoint3& kAt = kGroup.GetNode()->GetTranslate();
    // 808 has three digits, so centring it moves the left edge back by one and a half digit
    // widths. The y is that of the digits' top, one digit height above the point because y counts
    // downwards.
    EXPECT_NEAR(kAt.x, kWidth * fX - 1.5f * kSampleDigitWidth, 1e-3f);
    EXPECT_NEAR(kAt.y, (1.0f - fY) * kHeight - kSampleDigitHeight, 1e-3f);
    EXPECT_NEAR(kAt.z,
                KtUiCamera::kNearDepth + fDepth * (KtUiCamera::kFarDepth - KtUiCamera::kNearDepth),
                1e-2f);
    EXPECT_GT(fDepth, 0.0f);
    EXPECT_LT(fDepth, 1.0f);

    // Still alive within its life; then the monster walks away beyond the range.
    Frame();
    EXPECT_TRUE(Numbers::GetGroups().front()->GetAlive());
    s_pkMonster->SetPosition(CameraAt() + NiPoint3(0.0f, 3200.0f, 0.0f),
                             NiPoint3(0.0f, -1.0f, 0.0f));
    // Leaving the range takes two updates: this one marks the group as dead but keeps it in the
    // list, and the next one removes it.
    Frame();
    ASSERT_EQ(Numbers::GetGroups().size(), 1u);
    EXPECT_FALSE(Numbers::GetGroups().front()->GetAlive());
    Frame();
    EXPECT_TRUE(Numbers::GetGroups().empty());
    // Counts the occupied places only; the child array itself may keep empty slots.
    EXPECT_EQ(Numbers::GetScreenRoot()->GetEffectiveChildCount(), 0u);
}

// A group knows its owner by handle and looks it up at each update, so it can outlast the
// character. pkPasser is not used after Remove.
TEST_F(DamageNumbersTest, ADeletedCharactersNumbersVanish) {
    Char* pkPasser = zonetest::PlaceMob(kPasserHandle, 110.0f, 135.0f);
    ASSERT_NE(pkPasser, nullptr);
    Numbers::Show(kPasserHandle, 5);
    Numbers::ShowImmune(kPasserHandle);
    Numbers::Show(kMonsterHandle, 6);
    Frame();
    ASSERT_EQ(Numbers::GetGroups().size(), 3u);
    CharManager::GetInstance().Remove(pkPasser);
    // The first frame finds the owner gone and ends its two groups, the second takes them out of
    // the list, and the monster's number is left.
    Frame();
    Frame();
    ASSERT_EQ(Numbers::GetGroups().size(), 1u);
    EXPECT_EQ(Numbers::GetGroups().front()->GetOwner(), kMonsterHandle);
}

// A long fight reuses the slots its ended numbers left: the screen root's child array stays as
// large as the most numbers shown at once.
TEST_F(DamageNumbersTest, EndedNumbersLeaveTheirSlotsToTheNext) {
    ASSERT_TRUE(Numbers::GetGroups().empty());
    // GetChildCount includes empty slots, so this is the array's size as the earlier tests left
    // it.
    const std::uint32_t uiSlotsBefore = Numbers::GetScreenRoot()->GetChildCount();
    for (int i = 0; i < 50; i++) {
        Char* pkPasser = zonetest::PlaceMob(kPasserHandle, 110.0f, 135.0f);
        ASSERT_NE(pkPasser, nullptr);
        Numbers::Show(kPasserHandle, static_cast<std::uint32_t>(i + 1));
        Numbers::Show(kPasserHandle, 7);
        Frame();
        CharManager::GetInstance().Remove(pkPasser);
        Frame();
        Frame();
        ASSERT_TRUE(Numbers::GetGroups().empty()) << i;
    }
    // Fifty rounds show two groups each; without reuse that would take 100 slots. The 2 covers a
    // run in which this test comes first and the array starts out smaller than one round needs.
    EXPECT_LE(Numbers::GetScreenRoot()->GetChildCount(), std::max(uiSlotsBefore, 2u));
}

TEST(NumberGroupTest, AliveUntilItsLifeHasPassed) {
    NumberGroup kGroup;
    EXPECT_EQ(kGroup.GetOwner(), NumberGroup::kNoOwner);
    EXPECT_EQ(kGroup.GetLife(), 1.0f);
    kGroup.SetLife(1.5f);
    kGroup.Start(2.0f);
    // Started at 2.0 with a life of 1.5, the group is alive up to and including 3.5.
    const struct {
        float m_fTime;
        bool m_bAlive;
    } akCases[] = {{2.0f, true}, {3.5f, true}, {3.5001f, false}, {10.0f, false}};
    for (const auto& kCase : akCases) {
        EXPECT_EQ(kGroup.IsAlive(kCase.m_fTime), kCase.m_bAlive) << kCase.m_fTime;
    }
    // An owner nobody has ends the group at its update, whatever its life.
    kGroup.Update(2.1f, nullptr, nullptr);
    // At 2.1 the life would still last until 3.5, so it is the update that ended the group.
    EXPECT_FALSE(kGroup.IsAlive(2.1f));
}

TEST(NumberGroupTest, GlyphsLineUpAndTheTallestSetsTheHeight) {
    NumberGroup kGroup;
    NiNodePtr aspGlyphs[3] = {new NiNode, new NiNode, new NiNode};
    // Widths 20, 30 and 12 put the glyphs at 0, 20 and 50 and leave an advance of 62. The height
    // goes from 28, through the 10 that is not taller and changes nothing, to 28 + 40 = 68.
    kGroup.AddGlyph(aspGlyphs[0], 20, 28);
    kGroup.AddGlyph(aspGlyphs[1], 30, 10);
    kGroup.AddSign(aspGlyphs[2], 12, 40);
    EXPECT_EQ(aspGlyphs[0]->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(aspGlyphs[1]->GetTranslate(), NiPoint3(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(aspGlyphs[2]->GetTranslate(), NiPoint3(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(kGroup.GetXAdvance(), 62u);
    // A taller glyph adds its height to the group's.
    EXPECT_EQ(kGroup.GetHeight(), 68u);
    EXPECT_TRUE(aspGlyphs[0]->GetAppCulled());
    EXPECT_TRUE(aspGlyphs[1]->GetAppCulled());
    // AddSign leaves its glyph visible at once, while AddGlyph hides it until the group's first
    // update.
    EXPECT_FALSE(aspGlyphs[2]->GetAppCulled());
    EXPECT_EQ(aspGlyphs[2]->GetParent(), kGroup.GetNode());
}

} // namespace
