// A damage number over the monster of the sample zone on the headless Direct3D 9 device: the
// sample data folder opened like the client opens it, the map loaded with the player's own
// character at the start point and a monster in front of it, "1234" of the monsters' red set
// shown over the monster's name tag and a third of a second later (risen by a third of its
// climb) drawn by DamageNumbers::Render right after World::Render in the same frame, against
// the reviewed reference picture "damage_number_over_zone_monster"
// (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/KtOrbitCamera.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectManager.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "tools/sampledata/SampleHitNumbers.h"
#include "tools/zoneshot/tests/ZoneTestSupport.h"

namespace {

using zonetest::kHeight;
using zonetest::kWidth;

constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kMonsterHandle = 502;

World& TheWorld() {
    return World::GetInstance();
}

class DamageNumbersPicture : public testing::Test {
protected:
    void SetUp() override {
        m_spZone = std::make_unique<zonetest::SampleZone>();
        std::string kError;
        ASSERT_TRUE(m_spZone->Open(kError)) << kError;
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(60000);
        ASSERT_TRUE(m_spZone->LoadMap(kError)) << kError;
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        g_PKMAINCHAR->StopFade();

        m_pkMonster = zonetest::PlaceMob(kMonsterHandle, 100.0f, 140.0f);
        ASSERT_NE(m_pkMonster, nullptr);
        ASSERT_FALSE(HasFailure()) << "the monster stands on the ground";
        ASSERT_TRUE(EffectManager::Init());
        ASSERT_TRUE(DamageNumbers::Init());
        // The start view of a fresh client: facing north, 35 degrees down.
        KtOrbitCamera& kOrbit = TheWorld().GetOrbitCamera();
        kOrbit.SetRates(-kOrbit.GetYaw(), 35.0f - kOrbit.GetPitch());
        TheWorld().SetCameraDistance(260.0f);
    }

    void TearDown() override {
        DamageNumbers::Clear();
        EffectManager::Clear();
        m_spZone.reset();
    }

    void Frame() {
        m_fTime += kFrameStep;
        zonetest::StepWorld(m_fTime);
        DamageNumbers::Update(m_fTime, TheWorld().GetMainCamera());
    }

    void Draw(d3d9test::RgbaImage& rkImage) {
        zonetest::DrawWorldAndNumbers(m_spZone->Session(), rkImage);
    }

    std::unique_ptr<zonetest::SampleZone> m_spZone;
    Char* m_pkMonster = nullptr;
    float m_fTime = 0.0f;
};

TEST_F(DamageNumbersPicture, ARedNumberRisesOverTheMonster) {
    for (int i = 0; i < 30; i++) {
        Frame();
    }
    d3d9test::RgbaImage kBefore;
    Draw(kBefore);

    DamageNumbers::Show(kMonsterHandle, 1234);
    ASSERT_EQ(DamageNumbers::GetGroups().size(), 1u);
    for (int i = 0; i < 10; i++) {
        Frame();
    }
    d3d9test::RgbaImage kImage;
    Draw(kImage);
    ASSERT_EQ(kImage.Width, kWidth);
    ASSERT_EQ(kImage.Height, kHeight);

    // The digits' red (set 1) shows where the group stands, and only there: the row's left
    // edge at x - advance / 2, a third of its rise up from the name tag.
    const NumberGroup& kGroup = *DamageNumbers::GetGroups().front();
    const NiPoint3& kAt = kGroup.GetNode()->GetTranslate();
    const float fRise = kSampleNormalHitRise * 10.0f * kFrameStep / kSampleNormalHitLife;
    std::uint32_t uiRed = 0;
    std::uint32_t uiRedOutside = 0;
    for (std::uint32_t uiY = 0; uiY < kHeight; uiY++) {
        for (std::uint32_t uiX = 0; uiX < kWidth; uiX++) {
            const std::uint8_t* pucPixel = kImage.At(uiX, uiY);
            const std::uint8_t* pucBefore = kBefore.At(uiX, uiY);
            const bool bRed = pucPixel[0] > 200 && pucPixel[1] < 90 && pucPixel[2] < 90 &&
                              (pucBefore[0] != pucPixel[0] || pucBefore[1] != pucPixel[1]);
            if (!bRed) {
                continue;
            }
            uiRed++;
            const float fX = static_cast<float>(uiX);
            const float fY = static_cast<float>(uiY);
            if (fX < kAt.x - 1.0f || fX > kAt.x + 4.0f * kSampleDigitWidth + 1.0f ||
                fY < kAt.y - fRise - 2.0f || fY > kAt.y - fRise + kSampleDigitHeight + 2.0f) {
                uiRedOutside++;
            }
        }
    }
    EXPECT_GT(uiRed, 400u) << "the four digits are drawn";
    EXPECT_EQ(uiRedOutside, 0u);
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "damage_number_over_zone_monster", 4));
}

} // namespace
