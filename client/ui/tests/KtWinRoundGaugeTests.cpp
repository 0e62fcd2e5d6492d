// The circular gauge: creation over an 8-triangle fan (size, expanded copies, properties,
// attached drawn shape), the refused start angles and layout shapes that cannot be read, and
// the sweep at half and at nothing: shown sectors, the cut sector and the collapsed ones.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "client/ui/KtWinRoundGauge.h"
#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/math/NiPoint2.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/core/texture/NiAlphaProperty.h"

namespace {

// The fan's centre (vertex 0) and its rim (vertices 1 to 8) on a 32 x 32 square, going round
// from the top middle (y grows upwards); triangle i is (centre, rim i + 1, rim i).
constexpr float kRim[8][2] = {{16, 32}, {0, 32}, {0, 16},  {0, 0},
                              {16, 0},  {32, 0}, {32, 16}, {32, 32}};

// MakeFan
//   The fan with texture coordinates position / 32 and an alpha property; usBadIndex, when
//   below 24, names a vertex past the nine there are.
NiRefPtr<NiTriShape> MakeFan(std::uint16_t usBadIndex = 24) {
    NiPoint3* pkVertex = new NiPoint3[9];
    NiPoint2* pkUv = new NiPoint2[9];
    std::uint16_t* pusList = new std::uint16_t[24];
    pkVertex[0] = NiPoint3(16, 16, 0);
    for (int i = 0; i < 8; i++) {
        pkVertex[i + 1] = NiPoint3(kRim[i][0], kRim[i][1], 0);
    }
    for (int i = 0; i < 9; i++) {
        pkUv[i] = NiPoint2(pkVertex[i].x / 32.0f, pkVertex[i].y / 32.0f);
    }
    for (int i = 0; i < 8; i++) {
        pusList[3 * i] = 0;
        pusList[3 * i + 1] = static_cast<std::uint16_t>(1 + (i + 1) % 8);
        pusList[3 * i + 2] = static_cast<std::uint16_t>(1 + i);
    }
    if (usBadIndex < 24) {
        pusList[usBadIndex] = 9;
    }
    NiRefPtr<NiTriShape> spFan =
        new NiTriShape(new NiTriShapeData(9, pkVertex, nullptr, nullptr, pkUv, 1, 0, 8, pusList));
    spFan->AttachPropertyRef(new NiAlphaProperty);
    return spFan;
}

class WinRoundGaugeTest : public testwindows::WinTest {
protected:
    KtWinRoundGauge* Gauge(NiTriShape* pkShape, float fStart = 0.0f, float fEnd = 360.0f,
                           std::uint32_t uiDirection = 0) {
        KtWinRoundGauge* pkWin =
            KtWinRoundGauge::CreateRoundGauge(7, 8, pkShape, uiDirection, fStart, fEnd, nullptr);
        if (pkWin) {
            m_kTopWindows.push_back(pkWin);
        }
        return pkWin;
    }

    static std::size_t Registered() {
        return KtWindowManager::GetInstance().GetRegisteredWindows().size();
    }

    // ExpectTriangleAsSource
    //   Triangle i of the drawn shape holds the source's positions and coordinates.
    static void ExpectTriangleAsSource(const KtWinRoundGauge& kGauge, int i) {
        for (int j = 3 * i; j < 3 * i + 3; j++) {
            EXPECT_EQ(kGauge.GetDrawnShape()->GetVertices()[j],
                      kGauge.GetSourceShape()->GetVertices()[j])
                << "vertex " << j;
            EXPECT_EQ(kGauge.GetDrawnShape()->GetTextures()[j],
                      kGauge.GetSourceShape()->GetTextures()[j])
                << "vertex " << j;
        }
    }

    // ExpectCollapsed
    //   Triangle i of the drawn shape has all three corners at its first.
    static void ExpectCollapsed(const KtWinRoundGauge& kGauge, int i) {
        const NiPoint3* pkDrawn = kGauge.GetDrawnShape()->GetVertices() + 3 * i;
        EXPECT_EQ(pkDrawn[1], pkDrawn[0]) << "triangle " << i;
        EXPECT_EQ(pkDrawn[2], pkDrawn[0]) << "triangle " << i;
    }
};

TEST_F(WinRoundGaugeTest, CreateMakesExpandedCopiesOfTheFan) {
    NiRefPtr<NiTriShape> spFan = MakeFan();
    const std::size_t uiBefore = Registered();
    KtWinRoundGauge* pkGauge = Gauge(spFan);
    ASSERT_NE(pkGauge, nullptr);
    EXPECT_EQ(Registered(), uiBefore + 1);
    EXPECT_EQ(pkGauge->GetX(), 7);
    EXPECT_EQ(pkGauge->GetWidth(), 32u);
    EXPECT_EQ(pkGauge->GetHeight(), 32u);
    EXPECT_FLOAT_EQ(pkGauge->GetValue(), 100.0f);
    EXPECT_FLOAT_EQ(pkGauge->GetMaximum(), 100.0f);
    for (NiTriShape* pkShape : {pkGauge->GetDrawnShape(), pkGauge->GetSourceShape()}) {
        ASSERT_NE(pkShape, nullptr);
        EXPECT_NE(pkShape, spFan);
        EXPECT_EQ(pkShape->GetVertexCount(), 24u);
        EXPECT_EQ(pkShape->GetTriangleCount(), 8u);
        for (std::uint16_t us = 0; us < 24; us++) {
            EXPECT_EQ(pkShape->GetTriList()[us], us);
            const std::uint16_t usFrom = spFan->GetTriList()[us];
            EXPECT_EQ(pkShape->GetVertices()[us], spFan->GetVertices()[usFrom]);
            EXPECT_EQ(pkShape->GetTextures()[us], spFan->GetTextures()[usFrom]);
        }
        EXPECT_NE(pkShape->GetProperty(NiProperty::ALPHA), nullptr);
    }
    EXPECT_EQ(pkGauge->GetDrawnShape()->GetParent(), pkGauge);
    EXPECT_FALSE(pkGauge->GetDrawnShape()->GetAppCulled());
    EXPECT_EQ(pkGauge->GetSourceShape()->GetParent(), nullptr);
}

TEST_F(WinRoundGaugeTest, RefusesStartAnglesOutsideTheFirstSectorAndUnreadableShapes) {
    struct Case {
        const char* pcName;
        float fStart;
        std::uint16_t usBadIndex;
        bool bMade;
    };
    const Case akCases[] = {
        {"start 90", 90.0f, 24, false},
        {"start 45", 45.0f, 24, false},
        {"start 315", 315.0f, 24, false},
        {"start 44.9", 44.9f, 24, true},
        {"start 316", 316.0f, 24, true},
        {"index past the vertices", 0.0f, 5, false},
        {"last index past them", 0.0f, 23, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        const std::size_t uiBefore = Registered();
        NiRefPtr<NiTriShape> spFan = MakeFan(kCase.usBadIndex);
        KtWinRoundGauge* pkGauge = Gauge(spFan, kCase.fStart);
        EXPECT_EQ(pkGauge != nullptr, kCase.bMade);
        EXPECT_EQ(Registered(), uiBefore + (kCase.bMade ? 1 : 0));
    }
    const std::size_t uiBefore = Registered();
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    EXPECT_EQ(Gauge(spEmpty), nullptr);
    EXPECT_EQ(Gauge(nullptr), nullptr);
    EXPECT_EQ(Registered(), uiBefore);
}

TEST_F(WinRoundGaugeTest, HalfOfTheSweepShowsFourSectorsASliverAndNoMore) {
    KtWinRoundGauge* pkGauge = Gauge(MakeFan());
    ASSERT_NE(pkGauge, nullptr);
    pkGauge->SetValue(50.0f);
    pkGauge->SetMaximum(100.0f);
    pkGauge->UpdateSweep();
    for (int i = 0; i < 4; i++) {
        ExpectTriangleAsSource(*pkGauge, i);
    }
    // Triangle 4 (centre, bottom right, bottom middle): the bottom-right corner moves onto
    // the bottom middle by tan(180 degrees with pi as 3.14), leaving a sliver.
    const float fT = std::tan(180.0f * 0.017444444f);
    const NiPoint3* pkCut = pkGauge->GetDrawnShape()->GetVertices() + 12;
    const NiPoint2* pkCutUv = pkGauge->GetDrawnShape()->GetTextures() + 12;
    EXPECT_EQ(pkCut[0], NiPoint3(16, 16, 0));
    EXPECT_FLOAT_EQ(pkCut[1].x, 16.0f * fT + 16.0f);
    EXPECT_FLOAT_EQ(pkCut[1].y, 0.0f);
    EXPECT_NEAR(pkCut[1].x, 16.0f, 0.05f);
    EXPECT_FLOAT_EQ(pkCutUv[1].x, 0.5f * fT + 0.5f);
    EXPECT_EQ(pkCut[2], NiPoint3(16, 0, 0));
    for (int i = 5; i < 8; i++) {
        ExpectCollapsed(*pkGauge, i);
    }
    // The source copy is untouched.
    EXPECT_EQ(pkGauge->GetSourceShape()->GetVertices()[13], NiPoint3(32, 0, 0));
}

TEST_F(WinRoundGaugeTest, ANewValueRedrawsFromTheSource) {
    KtWinRoundGauge* pkGauge = Gauge(MakeFan());
    ASSERT_NE(pkGauge, nullptr);
    pkGauge->SetValue(50.0f);
    pkGauge->UpdateSweep();
    // Nothing left: triangle 0's top-left corner sits on the top middle, the rest collapse.
    pkGauge->SetValue(0.0f);
    pkGauge->UpdateSweep();
    const NiPoint3* pkFirst = pkGauge->GetDrawnShape()->GetVertices();
    EXPECT_FLOAT_EQ(pkFirst[1].x, 16.0f);
    EXPECT_FLOAT_EQ(pkFirst[1].y, 32.0f);
    for (int i = 1; i < 8; i++) {
        ExpectCollapsed(*pkGauge, i);
    }
    // A maximum of 0 sweeps to the start angle as well.
    pkGauge->SetValue(80.0f);
    pkGauge->SetMaximum(0.0f);
    pkGauge->UpdateSweep();
    EXPECT_FLOAT_EQ(pkGauge->GetDrawnShape()->GetVertices()[1].x, 16.0f);
    ExpectCollapsed(*pkGauge, 4);
    // Full again: every sector but the last shown as the source.
    pkGauge->SetMaximum(100.0f);
    pkGauge->SetValue(100.0f);
    pkGauge->UpdateSweep();
    for (int i = 0; i < 7; i++) {
        ExpectTriangleAsSource(*pkGauge, i);
    }
}

} // namespace
