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
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/KtOrbitCamera.h"
#include "client/services/Name12.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/effects/EffectManager.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleHitNumbers.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/sampledata/SampleZone.h"
#include "tools/zoneshot/ZoneSession.h"

namespace {

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;
constexpr float kFrameStep = 1.0f / 30.0f;
constexpr std::uint16_t kMonsterHandle = 502;

World& TheWorld() {
    return World::GetInstance();
}

class DamageNumbersPicture : public testing::Test {
protected:
    void SetUp() override {
        NiInit();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        m_spSession = std::make_unique<ZoneSession>(m_kFolder.Path(), kWidth, kHeight);
        ASSERT_TRUE(m_spSession->Open(kError)) << kError;
        ASSERT_TRUE(CharManager::GetInstance().CreateMainChar());
        g_PKMAINCHAR->SetHandle(60000);
        g_PKMAINCHAR->SetPosition(ZoneSession::MapStartPoint(Name12(kSampleZoneMapName)),
                                  NiPoint3(0.0f, 1.0f, 0.0f));
        ASSERT_TRUE(m_spSession->LoadZone(Name12(kSampleZoneMapName), kError)) << kError;
        ASSERT_TRUE(TheWorld().AddCharNode(g_PKMAINCHAR));
        g_PKMAINCHAR->StopFade();

        MobBriefBuilder kBrief;
        kBrief.Handle(kMonsterHandle).MobId(kSampleMonsterId).Position(100, 140);
        CharManager& kManager = CharManager::GetInstance();
        m_pkMonster = kManager.CreateMobFromBody(kBrief.Bytes().data(), kBrief.Bytes().size());
        ASSERT_NE(m_pkMonster, nullptr);
        kManager.FlushPendingBuild(m_pkMonster);
        NiPoint3 kGround(100.0f, 140.0f, 0.0f);
        ASSERT_TRUE(TheWorld().GetGroundHeight(100.0f, 140.0f, kGround));
        m_pkMonster->SetPosition(kGround, NiPoint3(0.0f, -1.0f, 0.0f));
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
        m_spSession.reset();
    }

    void Frame() {
        m_fTime += kFrameStep;
        PublishFrameTime(m_fTime);
        CharManager::GetInstance().Update(m_fTime);
        TheWorld().Update(m_fTime);
        DamageNumbers::Update(m_fTime, TheWorld().GetMainCamera());
    }

    // Draw
    //   World::Render and then the damage numbers inside one frame over the world's background,
    //   the back buffer read back.
    void Draw(d3d9test::RgbaImage& rkImage) {
        NiDX9Renderer& rkRenderer = *m_spSession->GetRenderer();
        rkRenderer.SetBackgroundColor(TheWorld().GetBackgroundColor());
        bool bDrawn = rkRenderer.BeginFrame() &&
                      rkRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        if (bDrawn) {
            TheWorld().Render();
            DamageNumbers::Render();
            bDrawn = rkRenderer.EndUsingRenderTargetGroup();
        }
        ASSERT_TRUE(bDrawn) << "the frame is drawn";
        NiDX92DBufferData* pkData =
            NiDX92DBufferData::FromBuffer(rkRenderer.GetDefaultBackBuffer());
        ASSERT_NE(pkData, nullptr);
        ASSERT_TRUE(d3d9test::ReadTarget(rkRenderer.GetD3DDevice(), pkData->GetSurface(), rkImage));
        ASSERT_TRUE(rkRenderer.EndFrame());
        ASSERT_TRUE(rkRenderer.DisplayFrame());
    }

    TempFolder m_kFolder;
    std::unique_ptr<ZoneSession> m_spSession;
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
