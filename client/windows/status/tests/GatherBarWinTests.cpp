// The gathering bar on the interface data the writer makes: its making (zone image, bar width,
// hit effect, place, shown list) and the failure without its layout; Start's fields and the
// zone's place from the seeded rand, a zone wider than the bar cut to it; the fill over the
// cycles (even cycles fill, odd ones drain, the end cap stays lit, no end by time); the clicks
// (hit and the misses by click place, fill edge and window height, one evaluated click per
// cycle); the hit's events and effect; the end by sequence family 500000; the fade.

#include "client/windows/status/GatherBarWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/MainChar.h"
#include "client/shell/KtFrameClock.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/tests/MsgBoxTestSupport.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "client/world/effects/EffectManager.h"
#include "client/world/effects/NodeAniTimer.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "tools/sampledata/SampleProjectiles.h"

namespace {

// Records what reaches it: the notify and bubble slots of a listener, or the notify slot of
// an event target.
class EventRecorder : public KtEventNode {
public:
    struct Heard {
        std::uint32_t uiCode;
        void* pvData;
        KtEventNode* pkSender;
    };

    void Notify(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        m_kNotified.push_back({uiCode, pvData, pkSender});
    }
    void BubbleUp(std::uint32_t uiCode, void* pvData, KtEventNode* pkSender) override {
        m_kBubbled.push_back({uiCode, pvData, pkSender});
    }

    std::vector<Heard> m_kNotified;
    std::vector<Heard> m_kBubbled;
};

constexpr float kStart = 20.0f;
constexpr std::int32_t kFillWidth = 184;

class GatherBarWinTest : public wmtest::WindowManagerTest {
protected:
    void SetUp() override {
        wmtest::WindowManagerTest::SetUp();
        m_kUiData.emplace();
        ASSERT_TRUE(m_kUiData->IsReady());
        // The hit effect's controller is an animation class.
        m_bStartedAnimation = !NiAnimationLibrary::IsInitialized();
        if (m_bStartedAnimation) {
            NiAnimationLibrary::Init();
        }
        ASSERT_TRUE(EffectManager::Init());
        m_pkPlayerBefore = g_PKMAINCHAR;
        g_PKMAINCHAR = &m_kPlayer;
        PublishFrameTime(10.0f);
    }

    void TearDown() override {
        g_PKMAINCHAR = m_pkPlayerBefore;
        EffectManager::Clear();
        if (m_bStartedAnimation) {
            NiAnimationLibrary::Shutdown();
        }
        m_kUiData.reset();
        wmtest::WindowManagerTest::TearDown();
    }

    // MakeBar
    //   A bar listened to by m_kListener, with m_kTarget as its event target.
    GatherBarWin* MakeBar() {
        GatherBarWin* pkBar = CreateGatherBarWin(nullptr);
        if (pkBar != nullptr) {
            pkBar->SetListener(&m_kListener);
            pkBar->SetEventTarget(&m_kTarget);
        }
        return pkBar;
    }

    // StartAt
    //   Start at kStart with 1000 ms cycles, six of them, the zone iWidth wide, rand seeded
    //   with uiSeed.
    static void StartAt(GatherBarWin* pkBar, std::int32_t iWidth, unsigned int uiSeed = 7) {
        PublishFrameTime(kStart);
        std::srand(uiSeed);
        pkBar->Start(1000, 6, iWidth);
    }

    static void Frame(GatherBarWin* pkBar, float fTime) {
        PublishFrameTime(fTime);
        pkBar->Update(fTime);
    }

    // TimeOfEdge
    //   A time in cycle 0 at which the fill edge stands at window x iEdge.
    static float TimeOfEdge(const GatherBarWin* pkBar, std::int32_t iEdge) {
        const std::int32_t iFromGauge = iEdge - pkBar->GetFillGauge()->GetX();
        return kStart + (static_cast<float>(iFromGauge) + 0.5f) / kFillWidth;
    }

    // Click
    //   A left press at window position (iX, iY), handed on as the controller does.
    static void Click(GatherBarWin* pkBar, std::int32_t iX, std::int32_t iY) {
        pkBar->LocalToScreen(iX, iY);
        std::int32_t aiPosition[2] = {iX, iY};
        pkBar->OnEvent(GatherBarWin::kClickEvent, aiPosition, nullptr);
    }

    std::size_t Hits() const { return m_kListener.m_kNotified.size(); }

    static bool CapShown(const KtWinGauge* pkCap) { return pkCap != nullptr && pkCap->IsShow(); }

    // IsListed
    //   In the window manager's shown list.
    static bool IsListed(const KtWin* pkWin) {
        const std::vector<KtWin*>& kShown = KtWindowManager::GetInstance().GetShownWindows();
        return std::find(kShown.begin(), kShown.end(), pkWin) != kShown.end();
    }

    std::optional<MsgBoxDataScope> m_kUiData;
    MainChar m_kPlayer;
    MainChar* m_pkPlayerBefore = nullptr;
    bool m_bStartedAnimation = false;
    EventRecorder m_kListener;
    EventRecorder m_kTarget;
};

TEST_F(GatherBarWinTest, CreateMakesAHiddenBarWithItsZoneAndEffect) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    EXPECT_FALSE(pkBar->IsShow());
    EXPECT_FALSE(pkBar->IsEnable());
    EXPECT_FALSE(pkBar->IsDraggable());
    EXPECT_FALSE(pkBar->IsPlaySound());
    EXPECT_TRUE(IsListed(pkBar)) << "listed for Start to show";
    ASSERT_NE(pkBar->GetFillGauge(), nullptr);
    ASSERT_NE(pkBar->GetStartCap(), nullptr);
    ASSERT_NE(pkBar->GetEndCap(), nullptr);
    EXPECT_EQ(pkBar->GetFillGauge()->GetDirection(), KtWinGauge::DIRECTION_FROM_LEFT);
    EXPECT_EQ(pkBar->GetBarWidth(), kFillWidth);
    ASSERT_NE(pkBar->GetZoneImage(), nullptr);
    EXPECT_FALSE(pkBar->GetZoneImage()->IsEnable());
    ASSERT_NE(pkBar->GetHitEffect(), nullptr);
    ASSERT_NE(pkBar->GetHitEffect()->GetNode(), nullptr);
    EXPECT_NE(pkBar->GetHitEffect()->GetNode(), EffectManager::LoadEffectModel("MineSuc"))
        << "a copy plays; the cached model stays";
    EXPECT_EQ(pkBar->GetStartTime(), TimedBarWin::kNoStart);
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
    EXPECT_EQ(pkBar->GetFade(), 0.0f);
    const KtScreenSize& kScreen = KtGetScreenSize();
    EXPECT_NEAR(pkBar->GetX() + static_cast<std::int32_t>(pkBar->GetWidth() / 2),
                kScreen.m_uiWidth / 2.0, 2.0);
    EXPECT_NEAR(pkBar->GetY() + static_cast<std::int32_t>(pkBar->GetHeight() / 2),
                kScreen.m_uiHeight * 0.7, 2.0);
    // Unstarted, the first frame keeps it hidden.
    Frame(pkBar, 10.5f);
    EXPECT_FALSE(pkBar->IsShow());
}

TEST_F(GatherBarWinTest, WithoutItsLayoutNoBarIsMadeAndWithoutTheEffectItStillIs) {
    ASSERT_TRUE(std::filesystem::remove(m_kUiData->Folder().PathOf("ResEffect/MineSuc.nif")));
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    EXPECT_EQ(pkBar->GetHitEffect(), nullptr);
    // A hit without the effect still reports.
    StartAt(pkBar, 5);
    PublishFrameTime(TimeOfEdge(pkBar, pkBar->GetZoneStart() + 1));
    Click(pkBar, pkBar->GetZoneStart() + 1, 1);
    EXPECT_EQ(Hits(), 1u);

    ASSERT_TRUE(std::filesystem::remove(m_kUiData->Folder().PathOf("ResMenu/Game/ProductBar.nif")));
    const std::size_t uiWindows = KtWindowManager::GetInstance().GetRegisteredWindows().size();
    EXPECT_EQ(CreateGatherBarWin(nullptr), nullptr);
    EXPECT_EQ(KtWindowManager::GetInstance().GetRegisteredWindows().size(), uiWindows);
}

TEST_F(GatherBarWinTest, StartPlacesTheZoneByTheSeededRandAndCutsItToTheBar) {
    struct Case {
        std::int32_t iWidth;
        unsigned int uiSeed;
        std::int32_t iExpectedWidth;
    };
    const Case akCases[] = {
        {3, 1, 3},
        {4, 99, 4},
        {5, 12345, 5},
        {kFillWidth - 1, 3, kFillWidth - 1},
        // As wide as the bar or wider: the whole bar, from the gauge's x.
        {kFillWidth, 5, kFillWidth},
        {500, 5, kFillWidth},
        // A negative width is an empty zone.
        {-4, 5, 0},
    };
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    const std::int32_t iGaugeX = pkBar->GetFillGauge()->GetX();
    for (const Case& kCase : akCases) {
        std::srand(kCase.uiSeed);
        const std::int32_t iRoom = kFillWidth - kCase.iExpectedWidth;
        const std::int32_t iOffset = iRoom > 0 ? std::rand() % iRoom : 0;
        pkBar->ClearProgress();
        StartAt(pkBar, kCase.iWidth, kCase.uiSeed);
        EXPECT_EQ(pkBar->GetZoneStart(), iGaugeX + iOffset) << kCase.iWidth;
        EXPECT_EQ(pkBar->GetZoneEnd(), pkBar->GetZoneStart() + kCase.iExpectedWidth)
            << kCase.iWidth;
        const KtWinImage* pkZone = pkBar->GetZoneImage();
        EXPECT_EQ(pkZone->GetX(), pkBar->GetZoneStart()) << kCase.iWidth;
        EXPECT_EQ(pkZone->GetY(), 0) << kCase.iWidth;
        EXPECT_EQ(pkZone->GetWidth(), static_cast<std::uint32_t>(kCase.iExpectedWidth))
            << kCase.iWidth;
        EXPECT_TRUE(pkZone->IsShow()) << kCase.iWidth;
    }
    // Different seeds give different places.
    StartAt(pkBar, 4, 1);
    const std::int32_t iFirst = pkBar->GetZoneStart();
    StartAt(pkBar, 4, 2);
    EXPECT_NE(pkBar->GetZoneStart(), iFirst);
}

TEST_F(GatherBarWinTest, StartSetsTheTimingAndShowsAnEmptyBar) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 4);
    Frame(pkBar, kStart + 1.5f);
    Click(pkBar, 0, 0);
    ASSERT_EQ(pkBar->GetCycleCounter(), 2);
    pkBar->SetAlpha(0.3f);
    PublishFrameTime(30.0f);
    pkBar->Start(1000, 3, 4);
    EXPECT_EQ(pkBar->GetStartTime(), 30.0f);
    EXPECT_FLOAT_EQ(pkBar->GetDuration(), 3.0f);
    EXPECT_FLOAT_EQ(pkBar->GetCycle(), 1.0f);
    EXPECT_EQ(pkBar->GetCycleCounter(), 0);
    EXPECT_TRUE(pkBar->IsShow());
    EXPECT_EQ(pkBar->GetAlpha(), 1.0f);
    EXPECT_EQ(pkBar->GetFillGauge()->GetValue(), 0.0f);
    EXPECT_EQ(pkBar->GetFillGauge()->GetMaximum(), 1.0f);
    EXPECT_FALSE(CapShown(pkBar->GetStartCap()));
    EXPECT_FALSE(CapShown(pkBar->GetEndCap()));
    // The duration's product is taken as unsigned: 2^31 ms does not turn negative.
    pkBar->Start(0x10000u, 0x8000u, 4);
    EXPECT_FLOAT_EQ(pkBar->GetDuration(), 2147483.648f);
    // No cycles: no game.
    pkBar->Start(1000, 0, 4);
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
}

TEST_F(GatherBarWinTest, EvenCyclesFillOddCyclesDrainAndTheGameHasNoEndByTime) {
    struct Step {
        float fAt;
        float fValue;
        float fMaximum;
        bool bEndCap;
        std::int32_t iCounter;
    };
    const Step akSteps[] = {
        {0.5f, 0.5f, 0.95f, false, 0},
        {0.96f, 0.96f, 0.95f, true, 0},
        // Cycle 1 runs back from full; the end cap stays lit.
        {1.01f, 0.99f, 0.95f, true, 1},
        {1.25f, 0.75f, 0.95f, true, 1},
        {1.9f, 0.1f, 0.95f, true, 1},
        {2.25f, 0.25f, 0.95f, true, 2},
        {3.75f, 0.25f, 0.95f, true, 3},
        // Past the duration of six cycles the bar goes on.
        {100.5f, 0.5f, 0.95f, true, 100},
    };
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 4);
    for (const Step& kStep : akSteps) {
        Frame(pkBar, kStart + kStep.fAt);
        EXPECT_NEAR(pkBar->GetFillGauge()->GetValue(), kStep.fValue, 1e-3f) << kStep.fAt;
        EXPECT_FLOAT_EQ(pkBar->GetFillGauge()->GetMaximum(), kStep.fMaximum) << kStep.fAt;
        EXPECT_TRUE(CapShown(pkBar->GetStartCap())) << kStep.fAt;
        EXPECT_EQ(CapShown(pkBar->GetEndCap()), kStep.bEndCap) << kStep.fAt;
        EXPECT_EQ(pkBar->GetCycleCounter(), kStep.iCounter) << kStep.fAt;
        EXPECT_GT(pkBar->GetDuration(), 0.0f) << kStep.fAt;
        EXPECT_TRUE(pkBar->IsShow()) << kStep.fAt;
        EXPECT_TRUE(pkBar->GetZoneImage()->IsShow()) << kStep.fAt;
    }
}

TEST_F(GatherBarWinTest, AClickHitsOnlyWithItAndTheFillEdgeInTheZoneInsideTheWindow) {
    // x positions from the zone's start (the zone is 5 wide); y from the window's top, or
    // with bFromBottom from its bottom edge (the first row below the window).
    struct Case {
        const char* pcName;
        std::int32_t iClickX;
        std::int32_t iClickY;
        bool bFromBottom;
        std::int32_t iEdgeX;
        bool bHit;
    };
    const Case akCases[] = {
        {"both inside", 2, 1, false, 2, true},
        {"both at the zone's first pixel", 0, 0, false, 0, true},
        {"both at the zone's last pixel", 4, 1, false, 4, true},
        {"click before the zone", -1, 1, false, 2, false},
        {"click at the zone's end", 5, 1, false, 2, false},
        {"fill edge before the zone", 2, 1, false, -1, false},
        {"fill edge at the zone's end", 2, 1, false, 5, false},
        {"click above the window", 2, -1, false, 2, false},
        {"click on the last row", 2, -1, true, 2, true},
        {"click on the window's bottom edge", 2, 0, true, 2, false},
    };
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    const std::int32_t iHeight = static_cast<std::int32_t>(pkBar->GetHeight());
    for (const Case& kCase : akCases) {
        m_kListener.m_kNotified.clear();
        StartAt(pkBar, 5, 11);
        const std::int32_t iZone = pkBar->GetZoneStart();
        ASSERT_GT(iZone, pkBar->GetFillGauge()->GetX()) << "room for an edge before the zone";
        const std::int32_t iY = kCase.bFromBottom ? iHeight + kCase.iClickY : kCase.iClickY;
        PublishFrameTime(TimeOfEdge(pkBar, iZone + kCase.iEdgeX));
        Click(pkBar, iZone + kCase.iClickX, iY);
        EXPECT_EQ(Hits(), kCase.bHit ? 1u : 0u) << kCase.pcName;
        EXPECT_EQ(pkBar->GetCycleCounter(), 1) << kCase.pcName << ": hit or miss uses the cycle";
    }
}

TEST_F(GatherBarWinTest, OneClickIsEvaluatedInEachCycle) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 5, 11);
    const std::int32_t iAt = pkBar->GetZoneStart() + 2;
    // Cycle 0: a miss (the click in the zone, the edge before it) uses the cycle; a hitting
    // click later in the same cycle is not evaluated.
    PublishFrameTime(TimeOfEdge(pkBar, iAt - 10));
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 0u);
    EXPECT_EQ(pkBar->GetCycleCounter(), 1);
    PublishFrameTime(TimeOfEdge(pkBar, iAt));
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 0u);
    EXPECT_EQ(pkBar->GetCycleCounter(), 1);
    // Cycle 1 drains: the edge passes the same place at 1 - share; that click is evaluated.
    const float fShare = TimeOfEdge(pkBar, iAt) - kStart;
    PublishFrameTime(kStart + 1.0f + (1.0f - fShare));
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 1u);
    EXPECT_EQ(pkBar->GetCycleCounter(), 2);
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 1u) << "the second in cycle 1";
    // Frames raise the counter to the current cycle: a cycle without a click is not saved up.
    Frame(pkBar, kStart + 4.0f + fShare);
    EXPECT_EQ(pkBar->GetCycleCounter(), 4);
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 2u);
    Click(pkBar, iAt, 1);
    EXPECT_EQ(Hits(), 2u);
    // Other events and events without a position are not clicks.
    pkBar->OnEvent(GatherBarWin::kClickEvent, nullptr, nullptr);
    Frame(pkBar, kStart + 5.0f + fShare);
    std::int32_t aiPosition[2] = {iAt, 1};
    pkBar->LocalToScreen(aiPosition[0], aiPosition[1]);
    pkBar->OnEvent(KtWin::EVENT_LEFT_PRESSED, aiPosition, nullptr);
    EXPECT_EQ(pkBar->GetCycleCounter(), 5);
    EXPECT_EQ(Hits(), 2u);
}

TEST_F(GatherBarWinTest, AHitReportsToTheListenerAndPlaysTheEffectUnderTheFill) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 4, 3);
    const std::int32_t iAt = pkBar->GetZoneStart() + 1;
    const float fHitTime = TimeOfEdge(pkBar, iAt);
    PublishFrameTime(fHitTime);
    Click(pkBar, iAt, 2);

    ASSERT_EQ(m_kListener.m_kNotified.size(), 1u);
    ASSERT_EQ(m_kListener.m_kBubbled.size(), 1u);
    for (const EventRecorder::Heard& kHeard :
         {m_kListener.m_kNotified[0], m_kListener.m_kBubbled[0]}) {
        EXPECT_EQ(kHeard.uiCode, GatherBarWin::kHitEvent);
        EXPECT_EQ(kHeard.pvData, nullptr);
        EXPECT_EQ(kHeard.pkSender, static_cast<KtEventNode*>(pkBar));
    }
    // The bar's own bubbling reaches its event target.
    ASSERT_EQ(m_kTarget.m_kNotified.size(), 1u);
    EXPECT_EQ(m_kTarget.m_kNotified[0].uiCode, GatherBarWin::kHitEvent);
    EXPECT_EQ(m_kTarget.m_kNotified[0].pkSender, static_cast<KtEventNode*>(pkBar));

    const NodeAniTimer* pkEffect = pkBar->GetHitEffect();
    ASSERT_NE(pkEffect, nullptr);
    EXPECT_TRUE(pkEffect->IsRunning());
    NiNode* pkNode = pkEffect->GetNode();
    EXPECT_EQ(pkNode->GetParent(), pkBar->GetFillGauge());
    const KtWinImage* pkZone = pkBar->GetZoneImage();
    EXPECT_EQ(pkNode->GetTranslate().x, static_cast<float>(pkZone->GetX() - 7));
    EXPECT_EQ(pkNode->GetTranslate().y, static_cast<float>(pkZone->GetY() + 4));
    EXPECT_EQ(pkNode->GetTranslate().z, -8.0f);
    // The bar's frames run the effect's timer: it comes down once played.
    Frame(pkBar, fHitTime + 0.5f * kSampleMineSucSeconds);
    EXPECT_EQ(pkNode->GetParent(), pkBar->GetFillGauge());
    Frame(pkBar, fHitTime + kSampleMineSucSeconds + 0.1f);
    EXPECT_EQ(pkNode->GetParent(), nullptr);
    EXPECT_FALSE(pkEffect->IsRunning());
}

TEST_F(GatherBarWinTest, SequenceFamily500000EndsTheGame) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 4);
    Frame(pkBar, kStart + 0.5f);
    m_kPlayer.m_iSequenceId = 500010;
    Frame(pkBar, kStart + 0.6f);
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
    EXPECT_NEAR(pkBar->GetFade(), 0.8f, 1e-5f);
    EXPECT_FALSE(pkBar->GetZoneImage()->IsShow());
    EXPECT_NEAR(pkBar->GetFillGauge()->GetValue(), 0.5f, 1e-5f) << "it fades with its fill";
    // Every frame in the family restarts the fade.
    Frame(pkBar, kStart + 0.7f);
    EXPECT_NEAR(pkBar->GetFade(), 0.8f, 1e-5f);
    // A click after the end is not evaluated.
    Click(pkBar, pkBar->GetZoneStart(), 1);
    EXPECT_EQ(pkBar->GetCycleCounter(), 0);
    EXPECT_EQ(Hits(), 0u);
    m_kPlayer.m_iSequenceId = 200010;
    Frame(pkBar, kStart + 0.8f);
    EXPECT_NEAR(pkBar->GetFade(), 0.6f, 1e-5f);
}

TEST_F(GatherBarWinTest, ClearProgressFadesTheBarOutInHalfASecond) {
    GatherBarWin* pkBar = MakeBar();
    ASSERT_NE(pkBar, nullptr);
    StartAt(pkBar, 4);
    Frame(pkBar, kStart + 0.25f);
    pkBar->ClearProgress();
    EXPECT_EQ(pkBar->GetDuration(), 0.0f);
    EXPECT_EQ(pkBar->GetFade(), 1.0f);
    Frame(pkBar, kStart + 0.5f);
    EXPECT_FLOAT_EQ(pkBar->GetFade(), 0.5f);
    EXPECT_FLOAT_EQ(pkBar->GetAlpha(), std::sin(3.14159265f / 4.0f));
    EXPECT_FALSE(pkBar->GetZoneImage()->IsShow());
    EXPECT_TRUE(pkBar->IsShow());
    Frame(pkBar, kStart + 0.75f);
    EXPECT_EQ(pkBar->GetFade(), 0.0f);
    EXPECT_EQ(pkBar->GetAlpha(), 0.0f);
    EXPECT_TRUE(pkBar->IsShow()) << "hidden on the next update";
    Frame(pkBar, kStart + 1.0f);
    EXPECT_FALSE(pkBar->IsShow());
    EXPECT_TRUE(IsListed(pkBar)) << "still listed for Start";
}

} // namespace
