/*
 * Checks the quad geometry, the one-pixel texture and the pulsing alpha controller that
 * KtScreenQuad builds. Each test calls a factory and reads the result back through the engine's
 * own getters, without drawing anything. Two helpers hold what both kinds of quad share: the
 * buffer layout, and the corner order of top left, bottom left, bottom right, top right that the
 * texture coordinates follow too.
 */
#include "client/ui/KtScreenQuad.h"

#include <gtest/gtest.h>

#include "client/ui/tests/UiRenderTestSupport.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/image/NiPixelData.h"

namespace {

// Compares x and y only, so a change in z goes unnoticed here. The ASSERT leaves just this helper,
// and the calling test carries on after it fails.
void ExpectVertices(const NiScreenElementsData& kData, const NiPoint2 (&akExpected)[4]) {
    const NiPoint3* pkVertex = kData.GetVertices(0);
    ASSERT_NE(pkVertex, nullptr);
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(pkVertex[i].x, akExpected[i].x) << i;
        EXPECT_FLOAT_EQ(pkVertex[i].y, akExpected[i].y) << i;
    }
}

// Pins the storage as well as the shape: one polygon of four vertices and two triangles, one
// texture set, and a colour array that must exist.
void ExpectLayout(const NiScreenElementsData& kData) {
    EXPECT_EQ(kData.GetNumPolygons(), 1u);
    EXPECT_EQ(kData.GetMaxPQuantity(), 1u);
    EXPECT_EQ(kData.GetMaxVQuantity(), 4u);
    EXPECT_EQ(kData.GetPGrowBy(), 1u);
    EXPECT_EQ(kData.GetVGrowBy(), 1u);
    EXPECT_EQ(kData.GetTextureSets(), 1u);
    EXPECT_NE(kData.GetColors(), nullptr);
    EXPECT_EQ(kData.GetPolygon(0)->m_usNumTriangles, 2u);
}

TEST_F(UiRenderTest, ARectQuadCoversItsSizeFromTheOrigin) {
    NiRefPtr<NiScreenElementsData> spData = KtScreenQuad::CreateRectQuad(100, 50);
    ExpectLayout(*spData);
    ExpectVertices(*spData, {{0, 0}, {0, 50}, {100, 50}, {100, 0}});
}

TEST_F(UiRenderTest, ATexturedQuadShowsItsTexelRectangle) {
    NiRefPtr<NiScreenElementsData> spData =
        KtScreenQuad::CreateTexturedQuad(256, 128, 64, 32, 100, 48);
    ExpectLayout(*spData);
    ExpectVertices(*spData, {{0, 0}, {0, 48}, {100, 48}, {100, 0}});
    // Texel edges divided by the texture size: left 64/256 = 0.25, right (64+100)/256 = 0.640625,
    // top 32/128 = 0.25, bottom (32+48)/128 = 0.625.
    const NiPoint2 akTexture[4] = {
        {0.25f, 0.25f}, {0.25f, 0.625f}, {0.640625f, 0.625f}, {0.640625f, 0.25f}};
    for (int i = 0; i < 4; i++) {
        NiPoint2 kCoord;
        ASSERT_TRUE(spData->GetTexture(0, i, 0, kCoord));
        EXPECT_FLOAT_EQ(kCoord.x, akTexture[i].x) << i;
        EXPECT_FLOAT_EQ(kCoord.y, akTexture[i].y) << i;
    }

    // A texture without size gives no coordinates to divide by; a rectangle at the end of the
    // range does not wrap.
    spData = KtScreenQuad::CreateTexturedQuad(0, 0, 4, 4, 8, 8);
    // Starts away from zero, so the check shows that (0, 0) was really read back. Index 2 is the
    // far corner, where offset and size are added.
    NiPoint2 kCoord(1, 1);
    ASSERT_TRUE(spData->GetTexture(0, 2, 0, kCoord));
    EXPECT_EQ(kCoord, NiPoint2(0, 0));
    // The right edge is 0xFFFFFFFF + 1; in 32-bit unsigned arithmetic the sum would be 0 and fail
    // the check below.
    spData = KtScreenQuad::CreateTexturedQuad(1, 1, 0xFFFFFFFFu, 0, 1, 1);
    ASSERT_TRUE(spData->GetTexture(0, 2, 0, kCoord));
    EXPECT_GT(kCoord.x, 4.0e9f);
}

TEST_F(UiRenderTest, ASolidTextureIsOnePixelOfTheFourBytes) {
    NiRefPtr<NiSourceTexture> spTexture = KtScreenQuad::CreateSolidTexture(10, 20, 30, 40);
    ASSERT_NE(spTexture, nullptr);
    EXPECT_EQ(spTexture->GetFormatPreferences(), KtScreenQuad::kSolidTexturePrefs);
    // Literal values beside the constant: the comparison above would still pass if the constant
    // itself changed.
    EXPECT_EQ(spTexture->GetFormatPreferences().m_ePixelLayout, 6u);
    EXPECT_EQ(spTexture->GetFormatPreferences().m_eAlphaFmt, 3u);
    EXPECT_EQ(spTexture->GetFormatPreferences().m_eMipMapped, 0u);
    NiPixelData* pkPixels = spTexture->GetSourcePixelData();
    ASSERT_NE(pkPixels, nullptr);
    EXPECT_EQ(pkPixels->GetWidth(), 1u);
    EXPECT_EQ(pkPixels->GetHeight(), 1u);
    EXPECT_EQ(pkPixels->GetPixelFormat(), NiPixelFormat::RGBA32);
    const std::uint8_t* pucPixel = pkPixels->GetPixels();
    // Four different values, so swapped channels would show.
    EXPECT_EQ(pucPixel[0], 10);
    EXPECT_EQ(pucPixel[1], 20);
    EXPECT_EQ(pucPixel[2], 30);
    EXPECT_EQ(pucPixel[3], 40);

    // Not drawn yet: no device texture.
    EXPECT_EQ(KtScreenQuad::GetDeviceTexture(spTexture), nullptr);
    EXPECT_EQ(KtScreenQuad::GetDeviceTexture(nullptr), nullptr);
}

TEST_F(UiRenderTest, ThePulseRisesAndFallsOverOnePointFourSeconds) {
    NiRefPtr<NiAlphaController> spPulse = KtScreenQuad::CreatePulseAlphaController();
    EXPECT_FLOAT_EQ(spPulse->GetLoKeyTime(), 0.0f);
    EXPECT_FLOAT_EQ(spPulse->GetHiKeyTime(), 1.4f);
    EXPECT_EQ(spPulse->GetAnimType(), NiTimeController::APP_INIT);
    EXPECT_EQ(spPulse->GetCycleType(), NiTimeController::LOOP);
    EXPECT_FALSE(spPulse->GetActive());

    // The keys are sampled on the interpolator directly, which needs neither a running controller
    // nor its time mapping.
    auto* pkInterpolator = dynamic_cast<NiFloatInterpolator*>(spPulse->GetInterpolator());
    ASSERT_NE(pkInterpolator, nullptr);
    EXPECT_EQ(pkInterpolator->GetKeyType(0), NiKeyLibrary::LINKEY);
    // Linear from 0.2 up to 1.0 at 0.7 and back: at 0.35, halfway up, 0.2 + 0.8 / 2 = 0.6. Both
    // ends are 0.2, so the loop restarts without a jump.
    const struct {
        float fTime;
        float fAlpha;
    } akCases[] = {{0.0f, 0.2f}, {0.35f, 0.6f}, {0.7f, 1.0f}, {1.05f, 0.6f}, {1.4f, 0.2f}};
    for (const auto& kCase : akCases) {
        // Outside the range of the pulse, so an output left unwritten fails the comparison.
        float fAlpha = -1.0f;
        ASSERT_TRUE(pkInterpolator->UpdateFloat(kCase.fTime, nullptr, fAlpha)) << kCase.fTime;
        EXPECT_NEAR(fAlpha, kCase.fAlpha, 1e-5f) << kCase.fTime;
    }
}

} // namespace
