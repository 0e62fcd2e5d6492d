// The blind overlay without a renderer: the quad Start builds (one polygon over the screen, its
// texture coordinates, colour and properties), the alpha that follows the time gone, the quad's
// growth near the end, the overlay going off, and Rescale.

#include "client/world/effects/BlindOverlay.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/ExecutablePath.h"
#include "engine/core/geometry/NiScreenElementsData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"

namespace {

// Feeds an overlay hand-picked clock values and reads the result back through its getters and the
// quad's vertex data, so no picture is drawn. Start sets the remaining and total time and builds
// the quad; the first Update with a clock other than 0 records that time, and later ones take the
// time since then off the remaining part. Colour and rectangle are both kept in the quad's
// screen-element data, which the two Expect helpers read through Data. When the overlay goes off
// it drops the quad, so a test has to look the quad up again instead of keeping a pointer across
// updates.
constexpr float kNear = 1e-4f;

// The engine library is started once for the suite, while the overlay and its folder are made anew
// for each test. No time, alpha or grown rectangle can therefore carry over from one test to the
// next.
class BlindOverlayTest : public testing::Test {
protected:
    // The library has to be up before the first overlay builds its quad and properties, and stays
    // up until the last test has released its own.
    static void SetUpTestSuite() { NiInit(); }
    static void TearDownTestSuite() { NiShutdown(); }

    void SetUp() override {
        ASSERT_TRUE(m_kFolder.IsValid());
        // The client's directories are derived from the path given here, so the effect folder
        // becomes the temp folder plus "/ResEffect\". Nothing writes a texture there: these tests
        // check the texture's file name and not its pixels.
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spOverlay = new BlindOverlay;
    }

    void TearDown() override {
        m_spOverlay = nullptr;
        // The directories are process-wide, so they are set up again without the temp path;
        // otherwise a later test would still get paths below this test's folder.
        InitClientDirectories();
    }

    // Data
    //   The quad's screen-element data; the test stops without one.
    NiScreenElementsData* Data() const {
        // An overlay that is off has no quad, and the null is handed on for the caller to assert
        // on.
        NiScreenElements* pkQuad = m_spOverlay->GetQuad();
        return pkQuad ? pkQuad->GetScreenElementsData() : nullptr;
    }

    // ExpectColour
    //   Every vertex black with alpha fAlpha.
    void ExpectColour(float fAlpha) const {
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // with its next statement.
        NiScreenElementsData* pkData = Data();
        ASSERT_NE(pkData, nullptr);
        const NiColorRGBA* pkColours = pkData->GetColors();
        ASSERT_NE(pkColours, nullptr);
        for (int i = 0; i < 4; i++) {
            // The colour parts are compared exactly because they are plain zeros, while the alpha
            // comes out of a division and gets the tolerance.
            EXPECT_EQ(pkColours[i].r, 0.0f) << "vertex " << i;
            EXPECT_EQ(pkColours[i].g, 0.0f) << "vertex " << i;
            EXPECT_EQ(pkColours[i].b, 0.0f) << "vertex " << i;
            EXPECT_NEAR(pkColours[i].a, fAlpha, kNear) << "vertex " << i;
        }
    }

    // ExpectRectangle
    //   The quad's (left, top, width, height).
    void ExpectRectangle(float fLeft, float fTop, float fWidth, float fHeight) const {
        NiScreenElementsData* pkData = Data();
        ASSERT_NE(pkData, nullptr);
        float afRect[4] = {};
        // Polygon 0 is the whole quad. The return value is asserted first so that the zeros in
        // afRect are not compared as if they were a rectangle.
        ASSERT_TRUE(pkData->GetRectangle(0, afRect[0], afRect[1], afRect[2], afRect[3]));
        EXPECT_NEAR(afRect[0], fLeft, kNear) << "left";
        EXPECT_NEAR(afRect[1], fTop, kNear) << "top";
        EXPECT_NEAR(afRect[2], fWidth, kNear) << "width";
        EXPECT_NEAR(afRect[3], fHeight, kNear) << "height";
    }

    TempFolder m_kFolder;
    BlindOverlayPtr m_spOverlay;
};

// The three steps build on the same overlay: fresh, then after an Update, then after a Rescale as
// well.
TEST_F(BlindOverlayTest, ANewOverlayIsOffAndStaysOffThroughUpdateAndRescale) {
    for (int iStep = 0; iStep < 3; iStep++) {
        if (iStep == 1) {
            m_spOverlay->Update(5.0f);
        } else if (iStep == 2) {
            m_spOverlay->Rescale();
        }
        SCOPED_TRACE(iStep);
        EXPECT_EQ(m_spOverlay->GetRemaining(), 0.0f);
        EXPECT_EQ(m_spOverlay->GetTotal(), 0.0f);
        // Still 0 after Update(5.0): an overlay that is off does not record the clock.
        EXPECT_EQ(m_spOverlay->GetLastTime(), 0.0f);
        EXPECT_EQ(m_spOverlay->GetQuad(), nullptr);
        EXPECT_EQ(m_spOverlay->GetShown(), 0);
    }
}

// The alpha after Start is a fixed 0.1 and does not come from the time formula, which for 8 s of
// 12 s would give (12 - 8 + 1) / 13, about 0.385.
TEST_F(BlindOverlayTest, StartBuildsOneFullScreenQuadAtAlphaOneTenth) {
    m_spOverlay->Start(8.0f, 12.0f);
    EXPECT_EQ(m_spOverlay->GetRemaining(), 8.0f);
    EXPECT_EQ(m_spOverlay->GetTotal(), 12.0f);
    EXPECT_EQ(m_spOverlay->GetLastTime(), 0.0f);
    EXPECT_EQ(m_spOverlay->GetShown(), 1);

    NiScreenElementsData* pkData = Data();
    ASSERT_NE(pkData, nullptr);
    ASSERT_EQ(pkData->GetNumPolygons(), 1);
    const NiScreenElementsData::Polygon* pkPolygon = pkData->GetPolygon(0);
    ASSERT_NE(pkPolygon, nullptr);
    EXPECT_EQ(pkPolygon->m_usNumVertices, 4);
    ExpectRectangle(0.0f, 0.0f, 1.0f, 1.0f);
    // The coordinates in the vertices' order: (left, top), (left, bottom), (right, bottom),
    // (right, top).
    const NiPoint2 akCoordinates[4] = {NiPoint2(-2.0f, -0.7f), NiPoint2(-2.0f, 1.7f),
                                       NiPoint2(3.0f, 1.7f), NiPoint2(3.0f, -0.7f)};
    // Across the screen u runs from -2 to 3, a span of 5, so the texture itself fills only 2/5 to
    // 3/5 of the width; v runs from -0.7 to 1.7, a span of 2.4, which puts it between about 0.29
    // and 0.71 of the height. The rest of the screen lies outside 0..1 and depends on the clamp
    // mode.
    for (int i = 0; i < 4; i++) {
        NiPoint2 kCoordinate;
        ASSERT_TRUE(pkData->GetTexture(0, i, 0, kCoordinate));
        EXPECT_NEAR(kCoordinate.x, akCoordinates[i].x, kNear) << "vertex " << i;
        EXPECT_NEAR(kCoordinate.y, akCoordinates[i].y, kNear) << "vertex " << i;
    }
    ExpectColour(0.1f);
}

TEST_F(BlindOverlayTest, StartGivesTheQuadItsPropertiesAndUpdatesThem) {
    m_spOverlay->Start(8.0f, 8.0f);
    NiScreenElements* pkQuad = m_spOverlay->GetQuad();
    ASSERT_NE(pkQuad, nullptr);

    auto* pkColours =
        NiDynamicCast<NiVertexColorProperty>(pkQuad->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkColours, nullptr);
    // With this pair of modes the vertex colour, alpha included, acts as the emitted light, so the
    // quad needs no light in the scene.
    EXPECT_EQ(pkColours->GetSourceMode(), NiVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkColours->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);

    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkQuad->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_EQ(pkAlpha->GetFlags(), 0x00CF);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    // The factors are the reverse of ordinary blending: source x (1 - alpha) + screen x alpha. The
    // source is black and adds nothing, so the alpha is the share of the scene that stays visible:
    // 0.1 leaves a tenth of it and 1.0 all of it.
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_FALSE(pkAlpha->GetAlphaTesting());

    auto* pkTexturing =
        NiDynamicCast<NiTexturingProperty>(pkQuad->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_EQ(pkTexturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
    ASSERT_NE(pkBase, nullptr);
    // Clamping stretches the texture's edge texels over the part of the quad outside 0..1;
    // wrapping would repeat the picture across the screen instead.
    EXPECT_EQ(pkBase->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_EQ(pkBase->GetFilterMode(), NiTexturingProperty::FILTER_NEAREST);
    auto* pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
    ASSERT_NE(pkTexture, nullptr);
    ASSERT_NE(pkTexture->GetFileName(), nullptr);
    EXPECT_EQ(std::string(pkTexture->GetFileName()),
              std::string(GetEffectDir()) + "BlindEffect.dds");
    EXPECT_EQ(std::string(GetEffectDir()), m_kFolder.Path() + "/ResEffect\\");

    // The drawing state holds the quad's own properties.
    NiPropertyState* pkState = pkQuad->GetPropertyState();
    ASSERT_NE(pkState, nullptr);
    // Attaching a property does not by itself change the state used for drawing; the same pointers
    // here show that Start also updated the properties.
    EXPECT_EQ(pkState->GetAlpha(), pkAlpha);
    EXPECT_EQ(pkState->GetTexturing(), pkTexturing);
    EXPECT_EQ(pkState->GetVertexColor(), pkColours);
}

// The alpha is (total - remaining + 1) / (total + 1), within 0..1, while total is above
// remaining; each row's update follows the one before.
TEST_F(BlindOverlayTest, TheAlphaFollowsTheTimeGone) {
    struct Step {
        float fTime;
        float fRemaining;
        float fAlpha;
    };
    // The five steps run in order on one overlay, and fTime is the clock's reading, not the time
    // since the step before.
    struct Case {
        const char* pcName;
        float fDuration;
        float fTotal;
        Step akSteps[5];
    };
    // In the first case 100.0 is only recorded; 100.01 leaves 9.99, so the alpha is (10 - 9.99 +
    // 1) / 11, about 0.092 and slightly below the starting 0.1. At 110.5 the formula gives 11.5 /
    // 11, which is held at 1, and the overlay is still shown although nothing remains. In the last
    // case a recorded time of 0 still counts as not yet updated, so 3.0 takes nothing off and 3.5
    // takes off 0.5.
    const Case kCases[] = {
        {"total as long as the duration",
         10.0f,
         10.0f,
         {{100.0f, 10.0f, 0.1f},
          {100.01f, 9.99f, 1.01f / 11.0f},
          {103.0f, 7.0f, 4.0f / 11.0f},
          {108.0f, 2.0f, 9.0f / 11.0f},
          {110.5f, -0.5f, 1.0f}}},
        {"total longer than the duration",
         4.0f,
         10.0f,
         {{50.0f, 4.0f, 7.0f / 11.0f},
          {51.0f, 3.0f, 8.0f / 11.0f},
          {52.0f, 2.0f, 9.0f / 11.0f},
          {52.5f, 1.5f, 9.5f / 11.0f},
          {55.0f, -1.0f, 1.0f}}},
        {"a clock that starts at 0 waits for the next update",
         2.0f,
         2.0f,
         {{0.0f, 2.0f, 0.1f},
          {3.0f, 2.0f, 0.1f},
          {3.5f, 1.5f, 1.5f / 3.0f},
          {3.75f, 1.25f, 1.75f / 3.0f},
          {4.0f, 1.0f, 2.0f / 3.0f}}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        // Start is called on an overlay that is still shown and must clear the recorded time too:
        // with 110.5 kept from the first case, the update at 50.0 would raise the remaining 4 s by
        // 60.5.
        m_spOverlay->Start(kCase.fDuration, kCase.fTotal);
        for (const Step& kStep : kCase.akSteps) {
            SCOPED_TRACE(kStep.fTime);
            m_spOverlay->Update(kStep.fTime);
            EXPECT_EQ(m_spOverlay->GetLastTime(), kStep.fTime);
            EXPECT_NEAR(m_spOverlay->GetRemaining(), kStep.fRemaining, kNear);
            EXPECT_EQ(m_spOverlay->GetTotal(), kCase.fTotal);
            EXPECT_EQ(m_spOverlay->GetShown(), 1);
            ExpectColour(kStep.fAlpha);
        }
    }
}

// Holds because the total equals the duration. With a longer total the first update already sets
// the alpha by the formula, as for 4 s of 10 s, where it becomes 7 / 11.
TEST_F(BlindOverlayTest, TheFirstUpdateChangesNothingVisible) {
    m_spOverlay->Start(5.0f, 5.0f);
    m_spOverlay->Update(12.0f);
    EXPECT_EQ(m_spOverlay->GetLastTime(), 12.0f);
    EXPECT_EQ(m_spOverlay->GetRemaining(), 5.0f);
    ExpectColour(0.1f);
    ExpectRectangle(0.0f, 0.0f, 1.0f, 1.0f);
}

// Past an alpha of 0.88 the quad grows by (0.275, 0.125, 0.55, 0.25) times the alpha's root
// at every update, from where the update before left it.
TEST_F(BlindOverlayTest, PastAlphaPointEightEightTheQuadGrowsEveryUpdate) {
    m_spOverlay->Start(10.0f, 10.0f);
    m_spOverlay->Update(20.0f);
    // At 28.5 the alpha is about 0.864 and the quad stays as it is. At 29.0 it is 10 / 11 with a
    // root of 0.9535, so the left edge moves by 0.275 x 0.9535 = 0.2622 and the width grows by
    // twice that, which keeps the quad centred. The last two rows have the same time: no time
    // passes, yet the quad grows again, because growth goes by updates and not by seconds.
    const struct {
        float fTime;
        float fAlpha;
        float afRect[4];
    } kFrames[] = {
        {28.5f, 9.5f / 11.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {29.0f, 10.0f / 11.0f, {-0.262202f, -0.119183f, 1.524404f, 1.238366f}},
        {29.1f, 10.1f / 11.0f, {-0.525712f, -0.238960f, 2.051424f, 1.477920f}},
        {29.5f, 10.5f / 11.0f, {-0.794389f, -0.361086f, 2.588779f, 1.722172f}},
        {29.5f, 10.5f / 11.0f, {-1.063067f, -0.483212f, 3.126134f, 1.966424f}},
    };
    for (const auto& kFrame : kFrames) {
        SCOPED_TRACE(kFrame.fTime);
        m_spOverlay->Update(kFrame.fTime);
        ExpectColour(kFrame.fAlpha);
        ExpectRectangle(kFrame.afRect[0], kFrame.afRect[1], kFrame.afRect[2], kFrame.afRect[3]);
    }
}

TEST_F(BlindOverlayTest, RunningOutReleasesTheQuadAndKeepsRemainingAndTotal) {
    // In the last case 7.0 is recorded, 8.5 brings the remaining time to -0.5 with the quad still
    // there, and 9.0 finds nothing left and turns the overlay off without taking off another 0.5.
    const struct {
        const char* pcName;
        float fDuration;
        float fTotal;
        float afTimes[3];
        float fRemaining;
    } kCases[] = {
        {"a duration of 0, off at the first update", 0.0f, 6.0f, {3.0f, 0.0f, 0.0f}, 0.0f},
        {"a negative duration", -2.0f, 6.0f, {3.0f, 0.0f, 0.0f}, -2.0f},
        {"run out, off at the update after", 1.0f, 1.0f, {7.0f, 8.5f, 9.0f}, -0.5f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        m_spOverlay->Start(kCase.fDuration, kCase.fTotal);
        for (float fTime : kCase.afTimes) {
            // A time of 0 marks an unused place in the table and is skipped.
            if (fTime != 0.0f) {
                m_spOverlay->Update(fTime);
            }
        }
        EXPECT_EQ(m_spOverlay->GetQuad(), nullptr);
        EXPECT_EQ(m_spOverlay->GetShown(), 0);
        // Going off clears the recorded time, so the first update after another Start only records
        // the clock again.
        EXPECT_EQ(m_spOverlay->GetLastTime(), 0.0f);
        EXPECT_EQ(m_spOverlay->GetRemaining(), kCase.fRemaining);
        EXPECT_EQ(m_spOverlay->GetTotal(), kCase.fTotal);
    }
}

// Going off drops the quad for good, so the next Start has to build one and begins again at alpha
// 0.1.
TEST_F(BlindOverlayTest, AStartAfterGoingOffBuildsANewQuad) {
    m_spOverlay->Start(0.0f, 3.0f);
    m_spOverlay->Update(1.0f);
    ASSERT_EQ(m_spOverlay->GetQuad(), nullptr);
    m_spOverlay->Start(3.0f, 3.0f);
    EXPECT_NE(m_spOverlay->GetQuad(), nullptr);
    EXPECT_EQ(m_spOverlay->GetShown(), 1);
    ExpectColour(0.1f);
}

TEST_F(BlindOverlayTest, RescaleKeepsTheRemainingShareOfATotalOfOne) {
    // Remaining becomes remaining / total and the total becomes 1: 6 of 10 gives 0.6, and 12 of 10
    // would give 1.2 but is held at 1. With less than 1 s remaining, or a total below 1, both
    // values stay as they are.
    const struct {
        const char* pcName;
        float fDuration;
        float fTotal;
        float fRemaining;
        float fNewTotal;
    } kCases[] = {
        {"6 s of 10 s", 6.0f, 10.0f, 0.6f, 1.0f},
        {"1 s of 4 s, the least remaining that rescales", 1.0f, 4.0f, 0.25f, 1.0f},
        {"more remaining than the total", 12.0f, 10.0f, 1.0f, 1.0f},
        {"less than 1 s remaining", 0.9f, 10.0f, 0.9f, 10.0f},
        {"a total below 1.0", 6.0f, 0.8f, 6.0f, 0.8f},
    };
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        m_spOverlay->Start(kCase.fDuration, kCase.fTotal);
        NiScreenElements* pkQuad = m_spOverlay->GetQuad();
        m_spOverlay->Rescale();
        EXPECT_NEAR(m_spOverlay->GetRemaining(), kCase.fRemaining, kNear);
        EXPECT_EQ(m_spOverlay->GetTotal(), kCase.fNewTotal);
        // Rescale changes only the two times; quad and colour stay as Start left them.
        EXPECT_EQ(m_spOverlay->GetQuad(), pkQuad);
        EXPECT_EQ(m_spOverlay->GetShown(), 1);
        ExpectColour(0.1f);
    }
}

} // namespace
