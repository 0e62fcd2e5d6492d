/*
 * Builds a sample zone on disk, opens a session on it, and gives tests the means to populate, step
 * and capture that zone. SampleZone::Open comes first and LoadMap after it, since LoadMap needs
 * the session that Open makes. The free functions then work on the World and CharManager
 * singletons, while the drawing ones also take the session for its renderer and frame size.
 * Failures in SampleZone come back as false with a text; the free functions report theirs through
 * gtest.
 */
#include "tools/zoneshot/tests/ZoneTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/services/Name12.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "platform/sound/MssOutput.h"
#include "testkit/BriefRecordBuilders.h"
#include "tools/headless/HeadlessPicture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMonsters.h"
#include "tools/sampledata/SampleZone.h"

namespace zonetest {

SampleZone::SoundOutput::SoundOutput(std::uint32_t uiDevicelessRate)
    : m_bDeviceless(uiDevicelessRate != 0) {
    if (m_bDeviceless) {
        MssUseDevicelessOutput(uiDevicelessRate);
    }
}

SampleZone::SoundOutput::~SoundOutput() {
    // Rate 0 is set back only if the constructor set another, so a zone made with 0 never touches
    // the output setting.
    if (m_bDeviceless) {
        MssUseDevicelessOutput(0);
    }
}

SampleZone::SampleZone(std::uint32_t uiDevicelessRate) : m_kOutput(uiDevicelessRate) {}

bool SampleZone::Open(std::string& rkError, const std::function<bool()>& kBeforeOpen) {
    NiInit();
    if (!m_kFolder.IsValid()) {
        rkError = "the temporary folder was not made";
        return false;
    }
    if (!WriteSampleData(m_kFolder.Path(), 4, rkError)) {
        return false;
    }
    m_spSession = std::make_unique<ZoneSession>(m_kFolder.Path(), kWidth, kHeight);
    // An empty std::function tests false, so the default argument skips this step.
    if (kBeforeOpen && !kBeforeOpen()) {
        rkError = "the step before the session's opening failed";
        return false;
    }
    return m_spSession->Open(rkError);
}

bool SampleZone::LoadMap(std::string& rkError) {
    if (m_spSession == nullptr || g_PKMAINCHAR == nullptr) {
        rkError = "no session or no player's character";
        return false;
    }
    g_PKMAINCHAR->SetPosition(ZoneSession::MapStartPoint(Name12(kSampleZoneMapName)),
                              NiPoint3(0.0f, 1.0f, 0.0f));
    return m_spSession->LoadZone(Name12(kSampleZoneMapName), rkError);
}

NiPoint3 Ground(float x, float y) {
    NiPoint3 kPoint(x, y, 0.0f);
    EXPECT_TRUE(World::GetInstance().GetGroundHeight(x, y, kPoint)) << x << ", " << y;
    return kPoint;
}

Char* PlaceMob(std::uint16_t usHandle, float x, float y, const NiPoint3& kFacing) {
    MobBriefBuilder kBrief;
    // The casts drop the fraction: x = 10.75 goes into the brief as 10, and SetPosition below then
    // places the monster at 10.75. Negative coordinates must not be passed, as converting them to
    // an unsigned type is undefined.
    kBrief.Handle(usHandle)
        .MobId(kSampleMonsterId)
        .Position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    CharManager& kManager = CharManager::GetInstance();
    Char* pkMob = kManager.CreateMobFromBody(kBrief.Bytes().data(), kBrief.Bytes().size());
    EXPECT_NE(pkMob, nullptr);
    if (pkMob != nullptr) {
        kManager.FlushPendingBuild(pkMob);
        pkMob->SetPosition(Ground(x, y), kFacing);
    }
    return pkMob;
}

void StepWorld(float fTime) {
    // Published ahead of both updates, so whatever reads the frame time during them gets this
    // step's value.
    PublishFrameTime(fTime);
    CharManager::GetInstance().Update(fTime);
    World::GetInstance().Update(fTime);
}

void DrawWorld(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage) {
    std::vector<std::uint8_t> kPixels;
    std::string kError;
    // ASSERT_TRUE returns from this function only, leaving rkImage as it was; the caller runs on
    // unless it checks for a fatal failure.
    ASSERT_TRUE(rkSession.DrawFrame(kPixels, kError)) << kError;
    rkImage.Width = rkSession.GetWidth();
    rkImage.Height = rkSession.GetHeight();
    rkImage.Pixels = std::move(kPixels);
}

void DrawWorldAndNumbers(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage) {
    DrawWorldAnd(rkSession, rkImage, [] { DamageNumbers::Render(); });
}

void DrawWorldAnd(ZoneSession& rkSession, d3d9test::RgbaImage& rkImage,
                  const std::function<void()>& kAfterWorld) {
    NiDX9Renderer& rkRenderer = *rkSession.GetRenderer();
    rkRenderer.SetBackgroundColor(World::GetInstance().GetBackgroundColor());
    // The && chain stops at the first failure, so the target group is begun only in a begun frame.
    bool bDrawn = rkRenderer.BeginFrame() &&
                  rkRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    if (bDrawn) {
        World::GetInstance().Render();
        if (kAfterWorld) {
            kAfterWorld();
        }
        bDrawn = rkRenderer.EndUsingRenderTargetGroup() && rkRenderer.EndFrame();
    }
    ASSERT_TRUE(bDrawn) << "the frame is drawn";
    std::string kError;
    // Read before DisplayFrame, because Direct3D 9 need not keep the back buffer's contents once
    // it is presented.
    ASSERT_TRUE(ReadBackBufferRgba(&rkRenderer, rkSession.GetWidth(), rkSession.GetHeight(),
                                   rkImage.Pixels, kError))
        << kError;
    rkImage.Width = rkSession.GetWidth();
    rkImage.Height = rkSession.GetHeight();
    ASSERT_TRUE(rkRenderer.DisplayFrame());
}

} // namespace zonetest
