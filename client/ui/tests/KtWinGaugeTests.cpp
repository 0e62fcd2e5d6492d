// The straight gauge: the fill rule for each direction (the side cut and the size kept), a
// maximum of 0, fills past the maximum or below 0, SetFill acting only on a change, and the
// two factories with their failures.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/ui/KtImageSet.h"
#include "client/ui/KtWinGauge.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/ImageSetTestSupport.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/geometry/NiScreenElementsData.h"

namespace {

using ImageSetTestSupport::MakeRgbaTexture;

// Fixture for the gauge tests. Gauges given to m_kTopWindows are left to TearDown, so a test that
// makes one without Gauge() has to add it there itself.
class WinGaugeTest : public testwindows::WinTest {
protected:
    // Gauge
    //   A top-level gauge over a 200 x 100 texture rectangle that TearDown destroys.
    KtWinGauge* Gauge(std::uint32_t uiDirection) {
        KtWinGauge* pkWin =
            KtWinGauge::CreateGaugeFromTextureRect(5, 6, MakeRgbaTexture(256, 128), false, 0, 0,
                                                   200, 100, nullptr, uiDirection, "Gauge", 4);
        // A failed creation is not recorded, so the list holds no null window; the null is still
        // returned and stops the test at its own ASSERT_NE.
        if (pkWin) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }

    // Tests compare this count before and after a call, which shows whether a factory left a
    // window behind in the manager.
    static std::size_t Registered() {
        return KtWindowManager::GetInstance().GetRegisteredWindows().size();
    }
};

// The position of the selected frame's corner usCorner (0 top left, 2 bottom right).
NiPoint3 Corner(const KtWinGauge& kWin, std::uint16_t usCorner) {
    // Reads the geometry of the frame the gauge currently shows. The window needs an image set and
    // a valid frame index: a negative index would turn into a huge unsigned one in the cast.
    const NiScreenElementsData& kData =
        *kWin.GetImageSet()
             ->GetFrame(static_cast<std::uint32_t>(kWin.GetFrameIndex()))
             ->GetScreenElementsData();
    return kData.GetVertices(0)[usCorner];
}

// These defaults matter to SetFill, which compares against them: on a new gauge a fill of 100 of
// 100 is no change.
TEST_F(WinGaugeTest, StartsAnchoredLeftAtOneHundredOfOneHundred) {
    KtWinGauge kGauge;
    EXPECT_EQ(kGauge.GetDirection(), 2u);
    EXPECT_FLOAT_EQ(kGauge.GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(kGauge.GetMaximum(), 100.0f);
}

// The cut is value / maximum of the full size. 30 of 120 is a quarter, so 200 wide becomes 50 and
// 100 high becomes 25. The side that stays fixed decides the corners: direction 0 keeps the right
// edge, so its left edge moves to 200 - 50 = 150, and direction 1 keeps the bottom, so its top
// moves to 100 - 25 = 75.
TEST_F(WinGaugeTest, FillCropsTheSideOfEachDirection) {
    struct Case {
        const char* pcName;
        std::uint32_t uiDirection;
        float fValue;
        float fMaximum;
        std::uint32_t uiWidth, uiHeight;
        float fLeft, fTop, fRight, fBottom;
    };
    // In the last row 200 x 1 / 3 is 66.67 and must give 66. The rows with a maximum of 0 or a
    // negative value still keep the full height, as only the cut axis shrinks.
    const Case akCases[] = {
        {"2: left 50 of 200", 2, 30, 120, 50, 100, 0, 0, 50, 100},
        {"0: right 50 of 200", 0, 30, 120, 50, 100, 150, 0, 200, 100},
        {"3: top 25 of 100", 3, 30, 120, 200, 25, 0, 0, 200, 25},
        {"1: bottom 25 of 100", 1, 30, 120, 200, 25, 0, 75, 200, 100},
        {"maximum 0 shows nothing", 2, 30, 0, 0, 100, 0, 0, 0, 100},
        {"past the maximum stays full", 2, 500, 120, 200, 100, 0, 0, 200, 100},
        {"below 0 shows nothing", 2, -30, 120, 0, 100, 0, 0, 0, 100},
        {"truncated, not rounded", 2, 1, 3, 66, 100, 0, 0, 66, 100},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // A new gauge for each case keeps the crop and the stored fill of one row out of the next.
        KtWinGauge* pkGauge = Gauge(kCase.uiDirection);
        ASSERT_NE(pkGauge, nullptr);
        EXPECT_EQ(pkGauge->GetDirection(), kCase.uiDirection);
        pkGauge->SetFill(kCase.fValue, kCase.fMaximum);
        // The size alone cannot tell direction 2 from 0, or 3 from 1; the two opposite corners
        // below show which side was cut.
        EXPECT_EQ(pkGauge->GetWidth(), kCase.uiWidth);
        EXPECT_EQ(pkGauge->GetHeight(), kCase.uiHeight);
        EXPECT_FLOAT_EQ(Corner(*pkGauge, 0).x, kCase.fLeft);
        EXPECT_FLOAT_EQ(Corner(*pkGauge, 0).y, kCase.fTop);
        EXPECT_FLOAT_EQ(Corner(*pkGauge, 2).x, kCase.fRight);
        EXPECT_FLOAT_EQ(Corner(*pkGauge, 2).y, kCase.fBottom);
    }
}

TEST_F(WinGaugeTest, SetFillActsOnlyWhenValueOrMaximumChanges) {
    KtWinGauge* pkGauge = Gauge(2);
    ASSERT_NE(pkGauge, nullptr);
    // 100 of 100 is the gauge's own state: nothing is cropped, even a frame drawn narrower.
    pkGauge->SetDrawWidth(10);
    // Had this call cropped, the width would be back at 200 instead of the 10 set by hand.
    pkGauge->SetFill(100.0f, 100.0f);
    EXPECT_EQ(pkGauge->GetWidth(), 10u);
    // Half of the full 200 is 100: the crop starts from the whole frame, not from the narrowed
    // width of 10.
    pkGauge->SetFill(50.0f, 100.0f);
    EXPECT_EQ(pkGauge->GetWidth(), 100u);
    EXPECT_FLOAT_EQ(pkGauge->GetValue(), 50.0f);
    // Only the maximum differs here, and that is enough to crop again. 50 of 200 is a quarter of
    // the full 200, so 50, not a quarter of the 100 shown before.
    pkGauge->SetFill(50.0f, 200.0f);
    EXPECT_EQ(pkGauge->GetWidth(), 50u);
    EXPECT_FLOAT_EQ(pkGauge->GetMaximum(), 200.0f);
}

TEST_F(WinGaugeTest, FactoriesMakeRegisteredGaugesOrNothing) {
    const std::size_t uiBefore = Registered();
    KtImageSetPtr spSet =
        KtImageSet::CreateFromTexture(MakeRgbaTexture(64, 64), false, 0, 0, 40, 20);
    KtWinGauge* pkGauge = KtWinGauge::CreateGauge(3, 4, spSet, nullptr, 3);
    ASSERT_NE(pkGauge, nullptr);
    m_kTopWindows.push_back(pkGauge);
    EXPECT_EQ(pkGauge->GetDirection(), 3u);
    EXPECT_EQ(pkGauge->GetX(), 3);
    // The gauge uses the very set it was given, compared here by pointer.
    EXPECT_EQ(pkGauge->GetImageSet(), spSet);
    EXPECT_EQ(Registered(), uiBefore + 1);

    // Without an image set, or without a texture to make one from, the factories return null.
    EXPECT_EQ(KtWinGauge::CreateGauge(3, 4, nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(KtWinGauge::CreateGaugeFromTextureRect(0, 0, nullptr, false, 0, 0, 10, 10, nullptr, 0,
                                                     nullptr, 0),
              nullptr);
    // Still one more than at the start, so neither failed call left a window registered.
    EXPECT_EQ(Registered(), uiBefore + 1);
}

} // namespace
