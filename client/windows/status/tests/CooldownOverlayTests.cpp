// The cooldown sweep: its run on the frame clock, showing with its slot, stopping, the fan's
// shape and properties, the collapse of the swept triangles and the moving vertex along the
// square's edge, and ReduceDuration and the end of a cooldown taking a skill's cooldown entry
// out.

#include "client/windows/status/CooldownOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/ui/KtWindowManager.h"
#include "client/ui/tests/TestWindows.h"
#include "client/windows/status/ItemWinHooks.h"
#include "client/windows/travel/SkillList.h"
#include "client/windows/travel/SkillWinHooks.h"
#include "engine/core/geometry/NiGeometryData.h"
#include "engine/core/math/NiBound.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/core/texture/NiVertexColorProperty.h"

namespace {

// The program's skill windows' hooks, with every cooldown entry removal recorded.
class RecordingSkillHooks : public KtSkillWinHooks {
public:
    bool RemoveCooldown(std::uint32_t uiId) override {
        m_kRemoved.push_back(uiId);
        return SkillWinHooks::Instance().RemoveCooldown(uiId);
    }

    std::vector<std::uint32_t> m_kRemoved;
};

class CooldownOverlayTest : public testwindows::WinTest {
protected:
    void SetUp() override {
        testwindows::WinTest::SetUp();
        SkillList::GetInstance().ClearAll();
        // The program's skill windows answer the sweep, as at start-up.
        SetSkillWinHooks(&SkillWinHooks::Instance());
        m_pkSlot = Top(100, 100, 32, 32);
        ASSERT_NE(m_pkSlot, nullptr);
    }
    void TearDown() override {
        testwindows::WinTest::TearDown();
        SetSkillWinHooks(nullptr);
        SkillList::GetInstance().ClearAll();
    }

    // Sweep
    //   A new sweep under the slot; null (and a failure) when none is made.
    CooldownOverlay* Sweep() {
        CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
        EXPECT_NE(pkSweep, nullptr);
        EXPECT_NE(pkSweep ? pkSweep->GetGeometry() : nullptr, nullptr);
        return pkSweep;
    }

    KtWin* m_pkSlot = nullptr;
};

// Start (now, duration, elapsed), then the window update at a frame time.
struct RunCase {
    float m_fNow;
    float m_fDuration;
    float m_fElapsed;
    float m_fFrameTime;
    bool m_bRunningAfter;
};

// The template as the text of the fan gives it: per triangle the moving vertex, the centre and
// the third vertex.
constexpr float kTemplate[5][3][2] = {
    {{16, 0}, {16, 16}, {32, 0}}, {{32, 0}, {16, 16}, {32, 32}}, {{32, 32}, {16, 16}, {0, 32}},
    {{0, 32}, {16, 16}, {0, 0}},  {{0, 0}, {16, 16}, {16, 0}},
};

// ExpectTemplateTriangle
//   Triangle uiTriangle of the vertices is the template's.
void ExpectTemplateTriangle(const NiPoint3* pkVertices, std::uint32_t uiTriangle) {
    for (std::uint32_t uiCorner = 0; uiCorner < 3; uiCorner++) {
        const NiPoint3& kVertex = pkVertices[uiTriangle * 3 + uiCorner];
        EXPECT_EQ(kVertex.x, kTemplate[uiTriangle][uiCorner][0])
            << "triangle " << uiTriangle << " vertex " << uiCorner;
        EXPECT_EQ(kVertex.y, kTemplate[uiTriangle][uiCorner][1])
            << "triangle " << uiTriangle << " vertex " << uiCorner;
        EXPECT_EQ(kVertex.z, 0.0f);
    }
}

// ExpectCollapsed
//   Triangle uiTriangle's first vertex lies on its third, the rest as the template.
void ExpectCollapsed(const NiPoint3* pkVertices, std::uint32_t uiTriangle) {
    const NiPoint3* pkTriangle = pkVertices + uiTriangle * 3;
    EXPECT_EQ(pkTriangle[0].x, kTemplate[uiTriangle][2][0]) << "triangle " << uiTriangle;
    EXPECT_EQ(pkTriangle[0].y, kTemplate[uiTriangle][2][1]) << "triangle " << uiTriangle;
    EXPECT_EQ(pkTriangle[1].x, 16.0f);
    EXPECT_EQ(pkTriangle[2].x, kTemplate[uiTriangle][2][0]);
    EXPECT_EQ(pkTriangle[2].y, kTemplate[uiTriangle][2][1]);
}

// EdgePoint
//   Where the ray from the square's centre at fTurns of a clockwise turn from twelve o'clock
//   meets the square's edge (y downward), worked out on its own in double precision.
void EdgePoint(double dTurns, double& rdX, double& rdY) {
    const double dAngle = 2.0 * 3.14159265358979323846 * dTurns;
    const double dDx = std::sin(dAngle);
    const double dDy = -std::cos(dAngle);
    const double dScale = 16.0 / std::fmax(std::fabs(dDx), std::fabs(dDy));
    rdX = 16.0 + dDx * dScale;
    rdY = 16.0 + dDy * dScale;
}

} // namespace

TEST_F(CooldownOverlayTest, ASweepRunsUntilItsDurationHasPassedOnTheFrameClock) {
    const RunCase akCases[] = {
        {10.0f, 5.0f, 2.0f, 12.75f, true}, // starts at 8, ends at 13
        {10.0f, 5.0f, 2.0f, 13.0f, false},
        {10.0f, 5.0f, 2.0f, 20.0f, false},
        {10.0f, 5.0f, 0.0f, 14.5f, true},
        {10.0f, 5.0f, 5.0f, 10.0f, false}, // already over when it starts
        {10.0f, 0.0f, 0.0f, 10.0f, false},
    };
    for (const RunCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fFrameTime);
        CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
        ASSERT_NE(pkSweep, nullptr);
        EXPECT_EQ(pkSweep->GetParent(), m_pkSlot);
        EXPECT_EQ(pkSweep->GetWidth(), 32u);
        EXPECT_EQ(pkSweep->GetHeight(), 32u);
        EXPECT_FALSE(pkSweep->IsShow()) << "hidden until it starts";
        EXPECT_FALSE(pkSweep->IsRunning());
        EXPECT_FALSE(pkSweep->IsEnable()) << "the sweep takes no input";
        EXPECT_TRUE(pkSweep->IsMayShow());
        EXPECT_EQ(pkSweep->GetCooldownId(), CooldownOverlay::kNoCooldownId);

        // Start only arms the sweep; the next update decides what shows.
        pkSweep->Start(kCase.m_fNow, kCase.m_fDuration, kCase.m_fElapsed);
        EXPECT_FLOAT_EQ(pkSweep->GetStartTime(), kCase.m_fNow - kCase.m_fElapsed);
        EXPECT_FLOAT_EQ(pkSweep->GetDuration(), kCase.m_fDuration);
        EXPECT_TRUE(pkSweep->IsRunning());
        EXPECT_FALSE(pkSweep->IsShow());

        // The window manager's update of the slot's tree reaches the sweep.
        m_pkSlot->UpdateTree(kCase.m_fFrameTime);
        EXPECT_EQ(pkSweep->IsRunning(), kCase.m_bRunningAfter);
        EXPECT_EQ(pkSweep->IsShow(), kCase.m_bRunningAfter);
        KtWindowManager::GetInstance().DestroyWindow(pkSweep);
        m_pkSlot->DetachChild(pkSweep);
    }
}

TEST_F(CooldownOverlayTest, AStartWithNothingLeftHidesAShownSweepOnTheFirstUpdate) {
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    pkSweep->Start(0.0f, 4.0f, 0.0f);
    pkSweep->Update(1.0f);
    ASSERT_TRUE(pkSweep->IsShow());

    // A restart whose elapsed time is the whole duration.
    pkSweep->Start(2.0f, 3.0f, 3.0f);
    EXPECT_TRUE(pkSweep->IsRunning());
    EXPECT_TRUE(pkSweep->IsShow()) << "Start leaves the window as it is";
    pkSweep->Update(2.0f);
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow());
}

TEST_F(CooldownOverlayTest, ARunningSweepShowsOnlyWhileItsSlotIsShownAndStopHidesIt) {
    CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    KtCooldownSweep* pkAsSweep = pkSweep;
    EXPECT_EQ(pkAsSweep->GetWin(), pkSweep);

    pkSweep->SetMayShow(false);
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->Start(1.0f, 10.0f, 0.0f);
    EXPECT_TRUE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow()) << "its slot is hidden";
    pkSweep->Update(2.0f);
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->SetMayShow(true);
    EXPECT_TRUE(pkSweep->IsShow());
    pkSweep->SetMayShow(false);
    EXPECT_FALSE(pkSweep->IsShow());
    EXPECT_TRUE(pkSweep->IsRunning()) << "hiding the slot does not stop the cooldown";
    pkSweep->Update(3.0f);
    EXPECT_FALSE(pkSweep->IsShow()) << "the update keeps to the show flag";
    pkSweep->SetMayShow(true);

    pkSweep->Stop();
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow());
    pkSweep->SetMayShow(true);
    EXPECT_FALSE(pkSweep->IsShow()) << "a stopped sweep stays hidden";
    pkSweep->Update(3.0f);
    EXPECT_FALSE(pkSweep->IsShow());
}

TEST_F(CooldownOverlayTest, TheFanIsFifteenPositionsOfFiveTrianglesFromTheTemplate) {
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    NiTriShape* pkFan = pkSweep->GetGeometry();
    EXPECT_EQ(pkFan->GetParent(), pkSweep) << "attached under the window's node";
    ASSERT_EQ(pkFan->GetVertexCount(), CooldownOverlay::kVertices);
    ASSERT_EQ(pkFan->GetTriangleCount(), CooldownOverlay::kTriangles);
    ASSERT_EQ(pkFan->GetTriListLength(), 15u);
    for (std::uint16_t us = 0; us < 15; us++) {
        EXPECT_EQ(pkFan->GetTriList()[us], us);
    }
    EXPECT_EQ(pkFan->GetNormals(), nullptr);
    EXPECT_EQ(pkFan->GetColors(), nullptr);
    EXPECT_EQ(pkFan->GetTextures(), nullptr);
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        ExpectTemplateTriangle(CooldownOverlay::GetTemplate(), ui);
        ExpectTemplateTriangle(pkFan->GetVertices(), ui);
    }
    EXPECT_EQ(CooldownOverlay::GetTemplate(), CooldownOverlay::GetTemplate()) << "one table";

    // Black at three quarters, blended, lit by its emissive colour alone.
    auto* pkAlpha = static_cast<NiAlphaProperty*>(pkFan->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_EQ(pkAlpha->GetFlags(), 0xEC | NiAlphaProperty::ALPHA_BLEND_MASK);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkAlpha->GetAlphaTesting());
    auto* pkColours =
        static_cast<NiVertexColorProperty*>(pkFan->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkColours, nullptr);
    EXPECT_EQ(pkColours->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkColours->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    auto* pkMaterial = static_cast<NiMaterialProperty*>(pkFan->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetEmittance().r, 0.0f);
    EXPECT_EQ(pkMaterial->GetEmittance().g, 0.0f);
    EXPECT_EQ(pkMaterial->GetEmittance().b, 0.0f);
    EXPECT_FLOAT_EQ(pkMaterial->GetAlpha(), 0.75f);

    // The model bound is the template's, and a sweep does not move it.
    NiBound kTemplateBound;
    kTemplateBound.ComputeFromData(15, CooldownOverlay::GetTemplate());
    const auto ExpectTemplateBound = [&] {
        const NiBound kBound = pkFan->GetModelBound();
        EXPECT_FLOAT_EQ(kBound.GetCenter().x, kTemplateBound.GetCenter().x);
        EXPECT_FLOAT_EQ(kBound.GetCenter().y, kTemplateBound.GetCenter().y);
        EXPECT_FLOAT_EQ(kBound.GetRadius(), kTemplateBound.GetRadius());
    };
    EXPECT_GE(kTemplateBound.GetRadius(), 16.0f);
    ExpectTemplateBound();
    pkSweep->Start(0.0f, 1.0f, 0.0f);
    pkSweep->Update(0.95f);
    ExpectTemplateBound();
}

TEST_F(CooldownOverlayTest, SetSweepVertexMovesATrianglesFirstVertexAndFlagsTheChange) {
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    NiTriShape* pkFan = pkSweep->GetGeometry();
    NiGeometryData* pkData = pkFan->GetModelData();
    pkData->ClearRevisionID();
    pkSweep->SetSweepVertex(2, 20.5f, 31.0f);
    EXPECT_NE(pkData->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);
    EXPECT_EQ(pkFan->GetVertices()[6].x, 20.5f);
    EXPECT_EQ(pkFan->GetVertices()[6].y, 31.0f);
    EXPECT_EQ(pkFan->GetVertices()[6].z, 0.0f);
    ExpectTemplateTriangle(pkFan->GetVertices(), 1);
    ExpectTemplateTriangle(pkFan->GetVertices(), 3);

    // A triangle past the fifth is no triangle of the fan.
    pkData->ClearRevisionID();
    pkSweep->SetSweepVertex(5, 1.0f, 1.0f);
    EXPECT_EQ(pkData->GetDirtyFlags(), 0);
    ExpectTemplateTriangle(pkFan->GetVertices(), 4);
}

// The moving vertex through the turn: the triangle being swept, the ones before it collapsed,
// the ones after it as the template, and its first vertex where the sweep meets the edge.
TEST_F(CooldownOverlayTest, TheMovingVertexRunsAlongTheEdgeAndTheSweptTrianglesCollapse) {
    struct SweepCase {
        float m_fNow; // of a 16 s cooldown started at 0
        std::uint32_t m_uiSwept;
        float m_fX;
        float m_fY;
    };
    const SweepCase akCases[] = {
        {1.0f, 0, 22.627417f, 0.0f},  // t = 0.0625: halfway along the top right
        {4.0f, 1, 32.0f, 16.0f},      // t = 0.25: three o'clock
        {4.8f, 1, 32.0f, 21.198715f}, // t = 0.3
        {8.0f, 2, 16.0f, 32.0f},      // t = 0.5: six o'clock
        {8.8f, 2, 10.801285f, 32.0f}, // t = 0.55
        {12.0f, 3, 0.0f, 16.0f},      // t = 0.75: nine o'clock
        {12.8f, 3, 0.0f, 10.801285f}, // t = 0.8
        {15.2f, 4, 10.801285f, 0.0f}, // t = 0.95
    };
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    const NiPoint3* pkVertices = pkSweep->GetGeometry()->GetVertices();
    for (const SweepCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_fNow);
        // Each case from a fresh start, so that no earlier frame leaves its mark.
        pkSweep->Start(0.0f, 16.0f, 0.0f);
        pkSweep->Update(kCase.m_fNow);
        EXPECT_TRUE(pkSweep->IsShow());
        double dX = 0.0;
        double dY = 0.0;
        EdgePoint(kCase.m_fNow / 16.0, dX, dY);
        EXPECT_NEAR(kCase.m_fX, dX, 1e-4) << "the table agrees with the edge";
        EXPECT_NEAR(kCase.m_fY, dY, 1e-4) << "the table agrees with the edge";
        for (std::uint32_t ui = 0; ui < kCase.m_uiSwept; ui++) {
            ExpectCollapsed(pkVertices, ui);
        }
        const NiPoint3& kMoving = pkVertices[kCase.m_uiSwept * 3];
        EXPECT_NEAR(kMoving.x, kCase.m_fX, 1e-3);
        EXPECT_NEAR(kMoving.y, kCase.m_fY, 1e-3);
        EXPECT_EQ(kMoving.z, 0.0f);
        EXPECT_EQ(pkVertices[kCase.m_uiSwept * 3 + 1].x, 16.0f);
        EXPECT_EQ(pkVertices[kCase.m_uiSwept * 3 + 1].y, 16.0f);
        for (std::uint32_t ui = kCase.m_uiSwept + 1; ui < 5; ui++) {
            ExpectTemplateTriangle(pkVertices, ui);
        }
    }
}

// On the boundaries the geometry is the same either way (the moving vertex sits on a corner),
// so a marker on the next triangle's first vertex tells which triangle the update swept.
TEST_F(CooldownOverlayTest, TriangleZeroIsKeptAtAnEighthAndTriangleThreeGoneAtSevenEighths) {
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    const NiPoint3* pkVertices = pkSweep->GetGeometry()->GetVertices();

    // t = 0.125 exactly: triangle 0 is still swept, its vertex on the corner (32, 0).
    pkSweep->Start(0.0f, 8.0f, 0.0f);
    pkSweep->SetSweepVertex(1, 99.0f, 99.0f);
    pkSweep->Update(1.0f);
    EXPECT_NEAR(pkVertices[0].x, 32.0f, 1e-4);
    EXPECT_NEAR(pkVertices[0].y, 0.0f, 1e-4);
    EXPECT_EQ(pkVertices[3].x, 99.0f) << "triangle 1 is not swept yet";
    EXPECT_EQ(pkVertices[3].y, 99.0f);

    // t = 0.875 exactly: triangle 3 has collapsed and triangle 4 is swept from (0, 0).
    pkSweep->Start(0.0f, 8.0f, 0.0f);
    pkSweep->SetSweepVertex(4, 99.0f, 99.0f);
    pkSweep->Update(7.0f);
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        ExpectCollapsed(pkVertices, ui);
    }
    EXPECT_NEAR(pkVertices[12].x, 0.0f, 1e-4) << "triangle 4 is swept";
    EXPECT_NEAR(pkVertices[12].y, 0.0f, 1e-4);
}

TEST_F(CooldownOverlayTest, ARestartWhileRunningResetsAllFiveTriangles) {
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    NiTriShape* pkFan = pkSweep->GetGeometry();
    pkSweep->Start(0.0f, 10.0f, 0.0f);
    pkSweep->Update(9.5f);
    ASSERT_TRUE(pkSweep->IsRunning());
    ASSERT_NE(pkFan->GetVertices()[0].x, 16.0f) << "the sweep has run";

    pkFan->GetModelData()->ClearRevisionID();
    pkSweep->Start(20.0f, 5.0f, 0.0f);
    for (std::uint32_t ui = 0; ui < 5; ui++) {
        ExpectTemplateTriangle(pkFan->GetVertices(), ui);
    }
    EXPECT_NE(pkFan->GetModelData()->GetDirtyFlags() & NiGeometryData::VERTEX_MASK, 0);
    pkSweep->Update(20.0f);
    EXPECT_TRUE(pkSweep->IsShow());
    ExpectTemplateTriangle(pkFan->GetVertices(), 1);
}

TEST_F(CooldownOverlayTest, ReduceDurationShortensBySecondsAndTakesTheEntryOutAtExactlyZero) {
    CooldownOverlay* pkSweep = CreateCooldownOverlay(0, 0, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    SkillList& kList = SkillList::GetInstance();
    ASSERT_TRUE(kList.AddCooldown(7));
    ASSERT_TRUE(kList.AddCooldown(8));

    pkSweep->Start(0.0f, 2.0f, 0.0f);
    pkSweep->ReduceDuration(7);
    EXPECT_EQ(pkSweep->GetCooldownId(), 7u);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 1.0f);
    EXPECT_TRUE(kList.HasCooldown(7));
    pkSweep->ReduceDuration(7);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_FALSE(kList.HasCooldown(7)) << "the duration ran out";
    EXPECT_TRUE(kList.HasCooldown(8)) << "only the given id goes";

    // A duration of 0 is not shortened and removes nothing more.
    ASSERT_TRUE(kList.AddCooldown(7));
    pkSweep->ReduceDuration(7);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_TRUE(kList.HasCooldown(7));

    // A duration that steps over 0 without meeting it leaves the entry.
    pkSweep->Start(0.0f, 1.5f, 0.0f);
    pkSweep->ReduceDuration(8);
    pkSweep->ReduceDuration(8);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), -0.5f);
    EXPECT_TRUE(kList.HasCooldown(8));

    // Without the skill windows' hooks the duration still runs out, and no list is touched.
    SetSkillWinHooks(nullptr);
    pkSweep->Start(0.0f, 1.0f, 0.0f);
    pkSweep->ReduceDuration(8);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_TRUE(kList.HasCooldown(8));
}

TEST_F(CooldownOverlayTest, ReducingAOneSecondCooldownRemovesItsEntryAtOnceAndHidesNextUpdate) {
    RecordingSkillHooks kHooks;
    SetSkillWinHooks(&kHooks);
    SkillList& kList = SkillList::GetInstance();
    ASSERT_TRUE(kList.AddCooldown(12));
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);
    pkSweep->Start(50.0f, 1.0f, 0.0f);
    pkSweep->Update(50.25f);
    ASSERT_TRUE(pkSweep->IsShow());

    pkSweep->ReduceDuration(12);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_FALSE(kList.HasCooldown(12)) << "removed at once";
    EXPECT_EQ(kHooks.m_kRemoved, std::vector<std::uint32_t>{12});
    EXPECT_TRUE(pkSweep->IsShow()) << "until the next update";
    EXPECT_TRUE(pkSweep->IsRunning());

    pkSweep->Update(50.3f);
    EXPECT_FALSE(pkSweep->IsShow());
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_EQ(pkSweep->GetCooldownId(), CooldownOverlay::kNoCooldownId);
    EXPECT_EQ(kHooks.m_kRemoved, (std::vector<std::uint32_t>{12, 12}))
        << "the end removes the id's entries once more";
    pkSweep->Update(50.4f);
    EXPECT_EQ(kHooks.m_kRemoved.size(), 2u) << "then the id is gone";
    SetSkillWinHooks(nullptr);
}

TEST_F(CooldownOverlayTest, TheEndRemovesTheEntriesOfItsIdAndOnlyWhenItHasOne) {
    RecordingSkillHooks kHooks;
    SetSkillWinHooks(&kHooks);
    SkillList& kList = SkillList::GetInstance();
    ASSERT_TRUE(kList.AddCooldown(5));
    ASSERT_TRUE(kList.AddCooldown(6));
    CooldownOverlay* pkSweep = Sweep();
    ASSERT_NE(pkSweep, nullptr);

    // Without an id: the cooldown runs out and the skill list is left alone.
    pkSweep->Start(0.0f, 3.0f, 0.0f);
    pkSweep->Update(1.0f);
    pkSweep->Update(3.0f);
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_FALSE(pkSweep->IsShow());
    EXPECT_TRUE(kHooks.m_kRemoved.empty());
    EXPECT_EQ(kList.GetCooldownCount(), 2u);
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 3.0f);

    // With an id from a shortening that left time: the end takes the id's entry out.
    pkSweep->Start(10.0f, 5.0f, 0.0f);
    pkSweep->ReduceDuration(6);
    EXPECT_TRUE(kHooks.m_kRemoved.empty());
    pkSweep->Update(13.0f);
    EXPECT_TRUE(pkSweep->IsRunning()) << "4 s of the shortened cooldown";
    pkSweep->Update(14.0f);
    EXPECT_FALSE(pkSweep->IsRunning());
    EXPECT_FLOAT_EQ(pkSweep->GetDuration(), 0.0f);
    EXPECT_EQ(pkSweep->GetCooldownId(), CooldownOverlay::kNoCooldownId);
    EXPECT_EQ(kHooks.m_kRemoved, std::vector<std::uint32_t>{6});
    EXPECT_FALSE(kList.HasCooldown(6));
    EXPECT_TRUE(kList.HasCooldown(5));

    // A stopped sweep with an id ends its entry at the next update as well.
    pkSweep->Start(20.0f, 5.0f, 0.0f);
    pkSweep->ReduceDuration(5);
    pkSweep->Stop();
    pkSweep->Update(21.0f);
    EXPECT_EQ(kHooks.m_kRemoved, (std::vector<std::uint32_t>{6, 5}));
    EXPECT_FALSE(kList.HasCooldown(5));
    SetSkillWinHooks(nullptr);
}

TEST_F(CooldownOverlayTest, TheInstalledHooksMakeSweeps) {
    EXPECT_EQ(GetItemWinHooks().CreateCooldownOverlay(0, 0, m_pkSlot), nullptr);
    SetItemWinHooks(&ItemWinHooks::Instance());
    KtCooldownSweep* pkSweep = GetItemWinHooks().CreateCooldownOverlay(2, 3, m_pkSlot);
    ASSERT_NE(pkSweep, nullptr);
    EXPECT_TRUE(KtWindowManager::GetInstance().IsWindowAlive(pkSweep->GetWin()));
    EXPECT_EQ(pkSweep->GetWin()->GetParent(), m_pkSlot);
    EXPECT_EQ(pkSweep->GetWin()->GetX(), 2);
    EXPECT_EQ(pkSweep->GetWin()->GetY(), 3);
    SetItemWinHooks(nullptr);
    EXPECT_EQ(dynamic_cast<ItemWinHooks*>(&GetItemWinHooks()), nullptr);
}
