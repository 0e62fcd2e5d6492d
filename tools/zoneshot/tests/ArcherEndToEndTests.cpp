// An archer's shot on the sample zone Village01, through the real layers: the sample data folder
// opened headless as the client opens it, the map loaded, the player's character an archer
// holding the sample bow, a monster of the sample in front of it. An attack with its damage is
// queued on the archer's battle queue as the battle messages queue one; the frames of the
// characters and the world then swing the bow, launch the "Arrow" projectile at the bow's hit
// key through the effect manager, fly it to the monster and, on arrival, release the damage,
// whose number the head-up hooks are asked to show once and the damage numbers draw over the
// monster. The monster's HP takes the attack's value once. Pictures of the arrow in flight and
// of the number after it landed are compared with reviewed references (tests/reference;
// ZORVIK_UPDATE_REFERENCES=1 rewrites them).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/BattleActionQueue.h"
#include "client/characters/Char.h"
#include "client/characters/CharAppearance.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharLook.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/KtOrbitCamera.h"
#include "client/shell/KtSessionInfo.h"
#include "client/world/World.h"
#include "client/world/effects/ArrowEff.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/Effect.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/sound/SoundManager.h"
#include "engine/core/scene/NiNode.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "tools/sampledata/SampleHitNumbers.h"
#include "tools/sampledata/SampleLookGear.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

namespace {

using zonetest::Ground;

// Frames of a 120 Hz display: the arrow covers under 7 units a frame, and its short flight
// (the monster stands within the map's view distance of 100) spans many of them.
constexpr float kFrameStep = 1.0f / 120.0f;
// The server hour of noon in the game day of four hours.
constexpr std::uint8_t kNoonHour = 2;
// The archer class and its attack pose (the queue's pose of the archer class line).
constexpr std::uint8_t kArcherClass = 11;
constexpr std::uint8_t kArcherAttackPose = 1;
// The characters' handles and the shot's key.
constexpr std::uint16_t kPlayerHandle = 60000;
constexpr std::uint16_t kMonsterHandle = 502;
constexpr std::uint16_t kShotKey = 41;
// Where the archer stands, and the monster north-east of it in the camera's view.
constexpr float kArcherX = 60.0f;
constexpr float kArcherY = 90.0f;
constexpr float kMonsterX = 125.0f;
constexpr float kMonsterY = 155.0f;
// The shot: its amount, the HP the server gives the monster after it and its update sequence.
constexpr std::uint32_t kAmount = 37;
constexpr std::uint32_t kHPSeq = 1;
// The server's duration of the attack, seconds, and the first "Hit" key of the sample
// characters' swings, seconds into the swing.
constexpr float kAttackDuration = 1.0f;
constexpr float kSwingHitKey = 0.4f;
// The projectile's speed for every attack (the characters' own constant).
constexpr float kArrowSpeed = 800.0f;
// The orbit camera's distance to the archer, and its pitch, degrees.
constexpr float kCameraDistance = 130.0f;
constexpr float kCameraPitch = 15.0f;

// The range of the shot, and the way from the monster to the archer.
const float kRange = std::hypot(kMonsterX - kArcherX, kMonsterY - kArcherY);
const NiPoint3 kTowardArcher((kArcherX - kMonsterX) / kRange, (kArcherY - kMonsterY) / kRange,
                             0.0f);

World& TheWorld() {
    return World::GetInstance();
}

// The head-up hooks the wiring installed, with the damage numbers they are asked for recorded
// on the way through.
class NumberRecorder : public CharHudHooks {
public:
    struct Number {
        std::uint16_t usHandle;
        std::uint32_t uiFlags;
    };

    explicit NumberRecorder(CharHudHooks& rkNext) : m_rkNext(rkNext) {}

    void RefreshNameLine(std::uint16_t usHandle) override { m_rkNext.RefreshNameLine(usHandle); }
    void UpdateNameLine(std::uint16_t usHandle) override { m_rkNext.UpdateNameLine(usHandle); }
    void OnCharTurned(Char* pkChar) override { m_rkNext.OnCharTurned(pkChar); }
    void ShowDamageNumber(std::uint16_t usHandle, std::uint32_t uiFlags) override {
        m_kNumbers.push_back({usHandle, uiFlags});
        m_rkNext.ShowDamageNumber(usHandle, uiFlags);
    }

    std::vector<Number> m_kNumbers;

private:
    CharHudHooks& m_rkNext;
};

// The pixels of the sample arrow's shaft, lit to about (242, 204, 165), in a picture; nothing
// else in the village has that colour.
std::uint32_t CountShaftPixels(const d3d9test::RgbaImage& kImage) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t y = 0; y < kImage.Height; y++) {
        for (std::uint32_t x = 0; x < kImage.Width; x++) {
            const std::uint8_t* pucPixel = kImage.At(x, y);
            if (std::abs(pucPixel[0] - 242) <= 10 && std::abs(pucPixel[1] - 204) <= 10 &&
                std::abs(pucPixel[2] - 165) <= 10) {
                uiCount++;
            }
        }
    }
    return uiCount;
}

// The pixels of the monsters' red digits (set 1 of the sample numbers) in a picture.
std::uint32_t CountNumberPixels(const d3d9test::RgbaImage& kImage) {
    const std::uint8_t* pucRed = kSampleDigitColours[1];
    std::uint32_t uiCount = 0;
    for (std::uint32_t y = 0; y < kImage.Height; y++) {
        for (std::uint32_t x = 0; x < kImage.Width; x++) {
            const std::uint8_t* pucPixel = kImage.At(x, y);
            if (std::abs(pucPixel[0] - pucRed[0]) <= 20 &&
                std::abs(pucPixel[1] - pucRed[1]) <= 20 &&
                std::abs(pucPixel[2] - pucRed[2]) <= 20) {
                uiCount++;
            }
        }
    }
    return uiCount;
}

class ArcherEndToEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_spZone = std::make_unique<zonetest::SampleZone>(44100);
        std::string kError;
        ASSERT_TRUE(s_spZone->Open(kError)) << kError;
        // The effect manager and the damage numbers as the start-up makes them.
        ASSERT_TRUE(EffectManager::Init());
        ASSERT_TRUE(DamageNumbers::Init());
        // The numbers asked of the head-up text, recorded on their way to it.
        s_pkNumbers = new NumberRecorder(GetCharHudHooks());
        s_pkHudBefore = SetCharHudHooks(s_pkNumbers);
        // The camera looks north at the archer from behind it and low, so that the arrow's
        // flight, the monster and the space over its head are in the picture.
        KtOrbitCamera& kOrbit = TheWorld().GetOrbitCamera();
        kOrbit.SetRates(-kOrbit.GetYaw(), kCameraPitch - kOrbit.GetPitch());
        kOrbit.SetDistance(kCameraDistance);
        // The player's character: a male archer holding the sample bow.
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(kPlayerHandle);
        CharAppearance kAppearance = CharAppearance::MakeCreationStart();
        kAppearance.SetClassId(kArcherClass);
        EquipLook kEquipment;
        kEquipment.SetId(LOOK_WEAPON, kSampleBowId);
        g_PKMAINCHAR->SetEquipPart(kAppearance, &kEquipment);
        ASSERT_TRUE(g_PKMAINCHAR->BuildModelWithCDNode(true, 0) || g_PKMAINCHAR->GetRootNode());
        g_PKMAINCHAR->PlayIdle(0);
        ASSERT_TRUE(s_spZone->LoadMap(kError)) << kError;
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        g_PKMAINCHAR->StopFade();
        KtSessionInfo::Get().SetServerTime(kNoonHour, 0, 0, 0.0f);
        s_pkMonster = Mob(kMonsterHandle, kMonsterX, kMonsterY, kTowardArcher);
        s_bLoaded = s_pkMonster != nullptr;
    }

    static void TearDownTestSuite() {
        // The numbers, the effects and their cached models go before the renderer does.
        DamageNumbers::Clear();
        EffectManager::Clear();
        SetCharHudHooks(s_pkHudBefore);
        delete s_pkNumbers;
        s_pkNumbers = nullptr;
        s_spZone.reset();
    }

    void SetUp() override { ASSERT_TRUE(s_bLoaded) << "the sample zone did not load"; }

    // Frame
    //   One frame of the game's clock: the characters' step, the world's (which steps the
    //   effect manager) and the damage numbers'.
    static void Frame() {
        s_fTime += kFrameStep;
        zonetest::StepWorld(s_fTime);
        DamageNumbers::Update(s_fTime, TheWorld().GetMainCamera());
        SoundManager::GetInstance().Update(s_fTime, TheWorld().GetMainCamera());
    }

    // Mob
    //   A monster of the sample id standing at (x, y) facing the way given at full HP, its model
    //   built.
    static Char* Mob(std::uint16_t usHandle, float x, float y, const NiPoint3& kFacing) {
        Char* pkMob = zonetest::PlaceMob(usHandle, x, y, kFacing);
        if (pkMob != nullptr) {
            // Unhurt, as the zone server reports it.
            pkMob->SetHP(pkMob->GetMaxHP());
        }
        return pkMob;
    }

    // Draw
    //   The frame drawn as the game draws it: World::Render and then the damage numbers.
    static void Draw(d3d9test::RgbaImage& rkImage) {
        zonetest::DrawWorldAndNumbers(s_spZone->Session(), rkImage);
    }

    // QueueShot
    //   The attack on the monster as the battle messages queue it: the attack with its key,
    //   start time and the server's duration, its damage (the amount shown, the HP after it)
    //   arrived with it.
    static void QueueShot(std::uint32_t uiHPAfter) {
        auto spAction = std::make_unique<BattleAction>();
        spAction->m_ucAttackPose = kArcherAttackPose;
        spAction->m_fStartTime = s_fTime;
        spAction->m_fDuration = kAttackDuration;
        spAction->m_usKey = kShotKey;
        spAction->m_bDamageArrived = 1;
        BattleActionQueue::AddBattleDamage(spAction->m_kDamage, kAmount, kMonsterHandle, kHPSeq,
                                           uiHPAfter, 1, 0, BattleDamage::kNoExtra);
        g_PKMAINCHAR->PushAction(std::move(spAction));
    }

    static std::unique_ptr<zonetest::SampleZone> s_spZone;
    static NumberRecorder* s_pkNumbers;
    static CharHudHooks* s_pkHudBefore;
    static bool s_bLoaded;
    static float s_fTime;
    static Char* s_pkMonster;
};

std::unique_ptr<zonetest::SampleZone> ArcherEndToEndTest::s_spZone;
NumberRecorder* ArcherEndToEndTest::s_pkNumbers = nullptr;
CharHudHooks* ArcherEndToEndTest::s_pkHudBefore = nullptr;
bool ArcherEndToEndTest::s_bLoaded = false;
float ArcherEndToEndTest::s_fTime = 0.0f;
Char* ArcherEndToEndTest::s_pkMonster = nullptr;

TEST_F(ArcherEndToEndTest, TheArchersShotFliesToTheMonsterAndHitsItOnce) {
    // The archer on the ground facing the monster; the camera eases in.
    g_PKMAINCHAR->StopMove(false);
    g_PKMAINCHAR->PlaceAt(Ground(kArcherX, kArcherY));
    g_PKMAINCHAR->SetPosition(Ground(kArcherX, kArcherY), -kTowardArcher);
    for (int i = 0; i < 120; i++) {
        Frame();
    }
    ASSERT_EQ(g_PKMAINCHAR->GetAttackerWeaponKind(), 10u) << "the bow is shown";
    ASSERT_TRUE(g_PKMAINCHAR->HasRangedAttack());
    ASSERT_EQ(s_pkMonster->GetHP(), s_pkMonster->GetMaxHP());
    ASSERT_GT(s_pkMonster->GetMaxHP(), kAmount);
    const std::uint32_t uiFullHP = s_pkMonster->GetHP();
    const std::uint32_t uiHPAfter = uiFullHP - kAmount;
    EXPECT_EQ(EffectManager::FindProjectile(kShotKey, kPlayerHandle), nullptr);

    QueueShot(uiHPAfter);
    // The HP the message carries is the monster's at once; the number waits for the arrow.
    EXPECT_EQ(s_pkMonster->GetHP(), uiHPAfter);
    EXPECT_TRUE(s_pkNumbers->m_kNumbers.empty());

    NiPoint3 kChest;
    std::vector<std::uint32_t> kHPs;
    std::vector<float> kDistances;
    ArrowEff* pkArrow = nullptr;
    bool bPictured = false;
    int iLaunchFrame = -1;
    int iArrivalFrame = -1;
    for (int i = 0; i < 360 && iArrivalFrame < 0; i++) {
        Frame();
        kHPs.push_back(s_pkMonster->GetHP());
        ArrowEff* pkFlying = EffectManager::FindProjectile(kShotKey, kPlayerHandle);
        if (pkArrow == nullptr && pkFlying != nullptr) {
            pkArrow = pkFlying;
            iLaunchFrame = i;
            // The sample arrow drags its after-image trail.
            EXPECT_NE(pkArrow->GetTrail(), nullptr);
        }
        if (pkArrow == nullptr) {
            EXPECT_TRUE(s_pkNumbers->m_kNumbers.empty()) << "frame " << i << ": nothing flew yet";
            continue;
        }
        if (pkFlying == nullptr) {
            EXPECT_FALSE(EffectManager::IsRegistered(pkArrow)) << "removed on arrival";
            iArrivalFrame = i;
            break;
        }
        ASSERT_EQ(pkFlying, pkArrow) << "one projectile for the shot";
        EXPECT_TRUE(s_pkNumbers->m_kNumbers.empty()) << "frame " << i << ": still in flight";
        s_pkMonster->GetChestPoint(kChest);
        kDistances.push_back((pkArrow->GetPosition() - kChest).Length());
        // The picture of the arrow halfway.
        if (!bPictured && kDistances.back() < 0.6f * kRange && kDistances.back() > 0.3f * kRange) {
            d3d9test::RgbaImage kImage;
            Draw(kImage);
            EXPECT_GT(CountShaftPixels(kImage), 20u) << "the arrow shows";
            EXPECT_TRUE(d3d9test::MatchesReference(kImage, "archer_arrow_in_flight", 4));
            bPictured = true;
        }
    }
    ASSERT_GE(iLaunchFrame, 0) << "the swing launched the arrow";
    // The swing starts on the first frame at the speed of 1 (its length is the attack's
    // duration) and fires at its first "Hit" key.
    EXPECT_NEAR(static_cast<float>(iLaunchFrame) * kFrameStep, kSwingHitKey, 2.0f * kFrameStep);
    ASSERT_GE(iArrivalFrame, 0) << "the arrow arrived";
    EXPECT_TRUE(bPictured);
    // At 800 units a second over the range, a frame apart each: several frames of flight,
    // nearer every frame.
    EXPECT_GE(kDistances.size(), 4u);
    for (std::size_t i = 1; i < kDistances.size(); i++) {
        EXPECT_LT(kDistances[i], kDistances[i - 1]) << "flight frame " << i;
        EXPECT_NEAR(kDistances[i - 1] - kDistances[i], kArrowSpeed * kFrameStep, 1.0f)
            << "flight frame " << i;
    }

    // The arrival: one number of the shot's amount over the monster, its two digits in the
    // monsters' red, the HP unchanged since the message.
    ASSERT_EQ(s_pkNumbers->m_kNumbers.size(), 1u);
    EXPECT_EQ(s_pkNumbers->m_kNumbers[0].usHandle, kMonsterHandle);
    EXPECT_EQ(s_pkNumbers->m_kNumbers[0].uiFlags & BattleDamage::kAmountMask, kAmount);
    ASSERT_EQ(DamageNumbers::GetGroups().size(), 1u);
    const NumberGroup& kGroup = *DamageNumbers::GetGroups().front();
    EXPECT_EQ(kGroup.GetOwner(), kMonsterHandle);
    EXPECT_EQ(kGroup.GetNode()->GetChildCount(), 2u) << "\"37\"";
    EXPECT_EQ(kGroup.GetXAdvance(), 2 * kSampleDigitWidth);
    // A quarter of a second on, the number has risen over the monster.
    for (int i = 0; i < 30; i++) {
        Frame();
        kHPs.push_back(s_pkMonster->GetHP());
    }
    d3d9test::RgbaImage kImage;
    Draw(kImage);
    EXPECT_EQ(CountShaftPixels(kImage), 0u) << "the arrow is gone";
    EXPECT_GT(CountNumberPixels(kImage), 100u) << "the number shows";
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "archer_number_on_arrival", 4));

    // The swing plays out, its second hit key passes, the queue finishes the attack: nothing
    // more flies, shows or changes.
    for (int i = 0; i < 240; i++) {
        Frame();
        kHPs.push_back(s_pkMonster->GetHP());
        EXPECT_EQ(EffectManager::FindProjectile(kShotKey, kPlayerHandle), nullptr) << i;
    }
    EXPECT_EQ(s_pkNumbers->m_kNumbers.size(), 1u) << "the damage is applied once";
    EXPECT_TRUE(DamageNumbers::GetGroups().empty()) << "the number's life has passed";
    for (std::size_t i = 0; i < kHPs.size(); i++) {
        EXPECT_EQ(kHPs[i], uiHPAfter) << "frame " << i;
    }
    // The player's last attack waits in the queue for the next one, its damage gone with the
    // arrow.
    const BattleDamageList* pkLeft = g_PKMAINCHAR->FindActionDamage(kShotKey);
    EXPECT_TRUE(pkLeft == nullptr || pkLeft->empty());
}

} // namespace
