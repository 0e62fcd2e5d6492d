// The window manager's life, layers and drawing: start-up and shutdown, an already shown
// window, the background layer, equal layers and BringToFront, higher layers, modal windows and
// the modal stack, popups and their clamping, compaction of the UI root, the UI pass on the
// test renderer, the screen size and the overlay animation.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/services/ScreenSize.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtScreenQuad.h"
#include "client/ui/tests/WindowManagerTestSupport.h"
#include "engine/core/render/NiAccumulator.h"
#include "engine/core/texture/NiMaterialProperty.h"

namespace {

using namespace wmtest;

using Windows = std::vector<const KtWin*>;
using Objects = std::vector<const NiAVObject*>;

Windows ShownList() {
    const std::vector<KtWin*>& kShown = KtWindowManager::GetInstance().GetShownWindows();
    return Windows(kShown.begin(), kShown.end());
}

TEST_F(WindowManagerTest, InitMakesTheCameraTheOverlayAndReadsTheScreen) {
    KtUiCamera* pkCamera = Manager().GetUiCamera();
    ASSERT_NE(pkCamera, nullptr);
    EXPECT_TRUE(Manager().IsInitialized());
    EXPECT_EQ(KtGetUiCamera(), pkCamera);
    // The camera puts the UI root at z 1; the manager moves it 10 further.
    EXPECT_FLOAT_EQ(Manager().GetUiRoot()->GetTranslate().z, 11.0f);
    ASSERT_NE(Manager().GetOverlayRoot(), nullptr);
    EXPECT_EQ(Manager().GetOverlayRoot()->GetChildCount(), 0u);
    EXPECT_EQ(KtGetScreenSize().m_uiWidth, 1024u);
    // The services read the same size through their hook.
    const ScreenSizeHook kBefore = SetScreenSizeHook(KtGetServicesScreenSize);
    EXPECT_EQ(GetScreenSize().uiWidth, 1024u);
    EXPECT_EQ(GetScreenSize().uiHeight, 768u);
    SetScreenSizeHook(kBefore);
    EXPECT_FALSE(Manager().IsPointerOverWindow());
}

TEST_F(WindowManagerTest, ShutdownDestroysEveryWindowAndReleasesWhatInitMade) {
    MgrWin* pkShown = Shown(0, 0, 10, 10);
    MgrWin* pkHidden = Win(0, 0, 10, 10);
    NiRefPtr<KtWin> spShown = pkShown;
    NiRefPtr<KtWin> spHidden = pkHidden;
    Manager().Shutdown();
    EXPECT_FALSE(Manager().IsInitialized());
    EXPECT_EQ(KtGetUiCamera(), nullptr);
    EXPECT_EQ(Manager().GetMouse(), nullptr);
    EXPECT_EQ(Manager().GetKeyboard(), nullptr);
    EXPECT_EQ(Manager().GetCursor(), nullptr);
    EXPECT_EQ(Manager().GetOverlayRoot(), nullptr);
    EXPECT_TRUE(Manager().GetRegisteredWindows().empty());
    EXPECT_EQ(WindowsOf("OnHide"), Windows{pkShown});
    EXPECT_EQ(WindowsOf("OnDestroy"), (Windows{pkShown, pkHidden}));
    EXPECT_FALSE(pkShown->IsShow());
    // Operations before Init fail.
    EXPECT_FALSE(Manager().ShowWindow(pkHidden));
    EXPECT_FALSE(Manager().HideWindow(pkShown));
}

TEST_F(WindowManagerTest, ShowingAnAlreadyShownWindowChangesNothing) {
    MgrWin* pkA = Shown(0, 0, 10, 10);
    MgrWin* pkB = Shown(0, 0, 10, 10);
    Calls().clear();
    EXPECT_TRUE(Manager().ShowWindow(pkA));
    EXPECT_TRUE(CallsNamed("OnShow").empty());
    EXPECT_EQ(ShownList(), (Windows{pkA, pkB}));
    EXPECT_EQ(RootChildren(), (Objects{pkA, pkB}));
    EXPECT_FALSE(Manager().ShowWindow(nullptr));
}

TEST_F(WindowManagerTest, TheBackgroundLayerIsDrawnBehindAndRoutedLast) {
    MgrWin* pkFront = Shown(10, 10, 100, 100);
    MgrWin* pkBack = Win(10, 10, 200, 200);
    ASSERT_TRUE(Manager().ShowWindowAtBack(pkBack));
    EXPECT_EQ(pkBack->GetLayer(), KtWin::kBackgroundLayer);
    EXPECT_EQ(RootChildren(), (Objects{pkBack, pkFront}));
    EXPECT_EQ(ShownList(), (Windows{pkBack, pkFront}));
    // Over both, the front window takes the pointer; the background is not reached.
    Frame(50, 50);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkFront});
    // Over the background only, it is reached after the front window (which then sees the
    // pointer leave it at the origin).
    Frame(150, 150);
    EXPECT_EQ(WindowsOf("ProcessMouse"), (Windows{pkFront, pkBack, pkFront}));
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkBack});
    // BringToFront on it does nothing but answers true.
    Calls().clear();
    EXPECT_TRUE(Manager().BringToFront(pkBack));
    EXPECT_TRUE(CallsNamed("OnBringToFront").empty());
    EXPECT_EQ(RootChildren(), (Objects{pkBack, pkFront}));
    EXPECT_EQ(ShownList(), (Windows{pkBack, pkFront}));
}

TEST_F(WindowManagerTest, OfEqualLayersTheLaterIsInFrontUntilTheFirstIsBroughtForward) {
    MgrWin* pkFirst = Shown(10, 10, 100, 100);
    MgrWin* pkSecond = Shown(10, 10, 100, 100);
    Frame(20, 20);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkSecond});
    EXPECT_EQ(Manager().GetTopWindow(), pkSecond);

    Calls().clear();
    EXPECT_TRUE(Manager().BringToFront(pkFirst));
    EXPECT_EQ(WindowsOf("OnBringToFront"), Windows{pkFirst});
    EXPECT_EQ(ShownList(), (Windows{pkSecond, pkFirst}));
    EXPECT_EQ(RootChildren(), (Objects{pkSecond, pkFirst}));
    Frame(20, 20);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkFirst});
    // Already in front: nothing.
    EXPECT_FALSE(Manager().BringToFront(pkFirst));
    EXPECT_FALSE(Manager().BringToFront(nullptr));
    // A child window brings its top-level window forward.
    MgrWin* pkChild = Win(5, 5, 10, 10, pkSecond);
    Calls().clear();
    EXPECT_TRUE(Manager().BringToFront(pkChild));
    EXPECT_EQ(WindowsOf("OnBringToFront"), Windows{pkSecond});
    EXPECT_EQ(Manager().GetTopWindow(), pkSecond);
}

TEST_F(WindowManagerTest, AHigherLayerGoesBehindInTheShownListButIsDrawnLast) {
    MgrWin* pkA = Shown(0, 0, 100, 100);
    MgrWin* pkB = Win(0, 0, 100, 100);
    pkB->SetLayer(5);
    ASSERT_TRUE(Manager().ShowWindow(pkB));
    MgrWin* pkC = Shown(0, 0, 100, 100);
    EXPECT_EQ(ShownList(), (Windows{pkB, pkA, pkC}));
    EXPECT_EQ(RootChildren(), (Objects{pkA, pkB, pkC}));
    EXPECT_TRUE(Manager().ShowWindowAtLayer0(Win(0, 0, 1, 1)));
    EXPECT_EQ(Manager().GetShownWindows().size(), 4u);
}

TEST_F(WindowManagerTest, AModalWindowAloneTakesTheMouseAndTheStackUnwinds) {
    MgrWin* pkPlain = Shown(0, 0, 300, 300);
    MgrWin* pkFirst = Win(400, 0, 100, 100);
    MgrWin* pkSecond = Win(600, 0, 100, 100);
    ASSERT_TRUE(Manager().ShowModal(pkFirst));
    ASSERT_TRUE(Manager().ShowModal(pkSecond));
    EXPECT_EQ(Manager().GetModalWindow(), pkSecond);
    EXPECT_EQ(Manager().GetModalStack(), (std::vector<KtWin*>{pkSecond, pkFirst}));
    EXPECT_FALSE(Manager().ShowModal(nullptr));

    // Not even the captured window is processed, and no tooltip is shown.
    MgrWin* pkTip = Shown(0, 0, 10, 10);
    pkPlain->SetToolTipWin(pkTip);
    g_pkCapturedWin = pkPlain;
    Frame(50, 50, true);
    EXPECT_EQ(WindowsOf("ProcessMouse"), Windows{pkSecond});
    EXPECT_EQ(g_akMouseButton[KT_MOUSE_LEFT_PRESSED].m_iCount, 1);
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
    Frame(50, 50, false);
    g_pkCapturedWin = nullptr;

    ASSERT_TRUE(Manager().HideWindow(pkSecond));
    EXPECT_EQ(Manager().GetModalWindow(), pkFirst);
    ASSERT_TRUE(Manager().HideWindow(pkFirst));
    EXPECT_EQ(Manager().GetModalWindow(), nullptr);
    EXPECT_TRUE(Manager().GetModalStack().empty());
    Frame(50, 50);
    EXPECT_EQ(WindowsOf("OnMouseOver"), Windows{pkPlain});
}

class WindowManagerPopupTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        m_pkNotAPopup = Shown(900, 700, 10, 10);
        // Each popup is opened from the one before, which that closes.
        for (std::int32_t i = 0; i < 3; i++) {
            m_apkPopups[i] = Win(100 * i, 0, 50, 50);
            Manager().ShowPopup(i == 0 ? nullptr : m_apkPopups[i - 1], m_apkPopups[i]);
        }
    }

    // OpenThree
    //   Opens the three popups side by side, each from no popup to close.
    void OpenThree() {
        Manager().ClosePopupsFrom(nullptr);
        for (MgrWin* pkPopup : m_apkPopups) {
            Manager().ShowPopup(m_pkNotAPopup, pkPopup);
        }
    }

    static Windows Open() {
        const std::vector<KtWin*>& kPopups = KtWindowManager::GetInstance().GetPopups();
        return Windows(kPopups.begin(), kPopups.end());
    }

    MgrWin* m_apkPopups[3] = {};
    MgrWin* m_pkNotAPopup = nullptr;
};

TEST_F(WindowManagerPopupTest, OpeningAPopupFromAnotherClosesThatOneAndTheLaterOnes) {
    // Only the last of the chain is open.
    EXPECT_EQ(Open(), Windows{m_apkPopups[2]});
    EXPECT_FALSE(m_apkPopups[0]->IsShow());

    struct Case {
        const char* m_pcName;
        int m_iFrom; // -1 null, 3 a window that is no popup
        Windows m_kOpenAfter;
    };
    MgrWin* pkNew = Win(500, 0, 50, 50);
    const Case akCases[] = {
        {"null closes all", -1, {pkNew}},
        {"the middle one closes it and the later", 1, {m_apkPopups[0], pkNew}},
        {"a window that is no popup closes none",
         3,
         {m_apkPopups[0], m_apkPopups[1], m_apkPopups[2], pkNew}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        OpenThree();
        ASSERT_EQ(Open().size(), 3u);
        KtWin* pkFrom = kCase.m_iFrom < 0   ? nullptr
                        : kCase.m_iFrom > 2 ? static_cast<KtWin*>(m_pkNotAPopup)
                                            : m_apkPopups[kCase.m_iFrom];
        Manager().ShowPopup(pkFrom, pkNew);
        EXPECT_EQ(Open(), kCase.m_kOpenAfter);
        EXPECT_EQ(Manager().GetTopWindow(), pkNew);
        for (MgrWin* pkPopup : m_apkPopups) {
            const bool bOpen = std::find(kCase.m_kOpenAfter.begin(), kCase.m_kOpenAfter.end(),
                                         pkPopup) != kCase.m_kOpenAfter.end();
            EXPECT_EQ(pkPopup->IsShow(), bOpen);
        }
        Manager().ClosePopupsFrom(pkNew);
    }
}

TEST_F(WindowManagerPopupTest, AReleaseOutsideEveryPopupClosesThemAndOneOverAPopupNone) {
    OpenThree();
    Click(125, 25); // over the second popup
    EXPECT_EQ(Open().size(), 3u);
    Click(125, 400); // over none
    EXPECT_TRUE(Open().empty());
    for (MgrWin* pkPopup : m_apkPopups) {
        EXPECT_FALSE(pkPopup->IsShow());
        EXPECT_EQ(std::find(Manager().GetShownWindows().begin(), Manager().GetShownWindows().end(),
                            pkPopup),
                  Manager().GetShownWindows().end());
    }
}

TEST_F(WindowManagerTest, APopupIsKeptOnTheScreen) {
    struct Case {
        std::int32_t m_iX, m_iY;
        std::int32_t m_iExpectedX, m_iExpectedY;
    };
    const Case akCases[] = {
        {1000, 10, 1000, 10}, // right edge at 1023: stays
        {1001, 10, 1000, 10}, // right edge at the screen width: one back
        {-5, -7, 0, 0},       // left and top below 0
        {10, 740, 10, 718},   // bottom beyond the screen
    };
    for (const Case& kCase : akCases) {
        MgrWin* pkPopup = Win(kCase.m_iX, kCase.m_iY, 24, 50);
        Manager().ShowPopup(nullptr, pkPopup);
        EXPECT_EQ(pkPopup->GetX(), kCase.m_iExpectedX) << kCase.m_iX;
        EXPECT_EQ(pkPopup->GetY(), kCase.m_iExpectedY) << kCase.m_iY;
    }
    EXPECT_EQ(Manager().GetPopups().size(), 1u);
    Manager().ShowPopup(nullptr, nullptr);
    EXPECT_EQ(Manager().GetPopups().size(), 1u);
}

TEST_F(WindowManagerTest, TenHolesInTheUiRootAreCompactedByTheNextRender) {
    std::vector<MgrWin*> kWindows;
    for (std::size_t ui = 0; ui < 11; ui++) {
        kWindows.push_back(Shown(0, 0, 10, 10));
    }
    NiNode* pkRoot = Manager().GetUiRoot();
    for (std::size_t ui = 0; ui < 9; ui++) {
        ASSERT_TRUE(Manager().HideWindow(kWindows[ui]));
    }
    Manager().Render(m_spRenderer);
    EXPECT_EQ(pkRoot->GetChildCount(), 11u); // nine holes stay
    ASSERT_TRUE(Manager().HideWindow(kWindows[9]));
    EXPECT_FALSE(Manager().HideWindow(kWindows[9]));
    Manager().Render(m_spRenderer);
    EXPECT_EQ(pkRoot->GetChildCount(), 1u);
    EXPECT_EQ(pkRoot->GetAt(0), kWindows[10]);
}

// Counts the calls of an accumulator installed on the renderer.
class CountingSorter : public NiAccumulator {
public:
    void AddVisibleArray(NiVisibleArray&) override { m_uiAdded++; }
    std::uint32_t m_uiAdded = 0;
};

TEST_F(WindowManagerTest, RenderDrawsInSceneOrderWithoutTheSorterAndHidesTheFrameTooltip) {
    MgrWin* pkBack = Win(0, 0, 50, 50);
    MgrWin* pkFirst = Shown(0, 0, 50, 50);
    MgrWin* pkSecond = Shown(0, 0, 50, 50);
    ASSERT_TRUE(Manager().ShowWindowAtBack(pkBack));
    NiRefPtr<NiScreenElements> aspQuads[3] = {Quad(50, 50), Quad(50, 50), Quad(50, 50)};
    pkBack->AttachChild(aspQuads[0]);
    pkFirst->AttachChild(aspQuads[1]);
    pkSecond->AttachChild(aspQuads[2]);
    Manager().Update(0.0f);

    MgrWin* pkTip = Shown(0, 0, 10, 10);
    g_pkFrameToolTip = pkTip;
    g_pkHoveredWin = pkFirst;
    NiRefPtr<CountingSorter> spSorter = new CountingSorter;
    m_spRenderer->SetAccumulator(spSorter);
    ASSERT_TRUE(m_spRenderer->BeginTestFrame());
    m_spRenderer->m_kCalls.clear();
    Manager().Render(m_spRenderer);

    EXPECT_EQ(m_spRenderer->CallsOf("Clear").size(), 1u);
    EXPECT_EQ(m_spRenderer->CallsOf("RenderShape"),
              (std::vector<const void*>{aspQuads[0], aspQuads[1], aspQuads[2]}));
    EXPECT_EQ(spSorter->m_uiAdded, 0u);
    EXPECT_EQ(m_spRenderer->GetAccumulator(), spSorter);
    EXPECT_FALSE(pkTip->IsShow());
    EXPECT_EQ(g_pkFrameToolTip, nullptr);
    EXPECT_EQ(g_pkHoveredWin, nullptr);
    m_spRenderer->SetAccumulator(nullptr);

    // Outside a frame the depth buffer is left alone.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    m_spRenderer->m_kCalls.clear();
    Manager().Render(m_spRenderer);
    EXPECT_TRUE(m_spRenderer->CallsOf("Clear").empty());
}

TEST_F(WindowManagerTest, DeliveryRereadsTheScreenSize) {
    m_spRenderer->SetScreenSize(800, 600);
    Manager().DispatchPostedMessages();
    EXPECT_EQ(KtGetScreenSize().m_uiWidth, 800u);
    EXPECT_EQ(KtGetScreenSize().m_uiMaxY, 599u);
    Manager().ReadScreenSize(nullptr);
    EXPECT_EQ(KtGetScreenSize().m_uiHeight, 600u);
}

TEST_F(WindowManagerTest, UpdateRunsEveryShownTreeAndTheOverlayEmptiesWhenItsTimeIsUp) {
    MgrWin* pkTop = Shown(0, 0, 50, 50);
    MgrWin* pkChild = Win(0, 0, 10, 10, pkTop);
    Win(0, 0, 10, 10); // not shown: not updated
    Manager().Update(1.0f);
    EXPECT_EQ(WindowsOf("Update"), (Windows{pkTop, pkChild}));

    NiRefPtr<NiNode> spOverlay = new NiNode;
    Manager().PlayOverlayAnimation(2.0f, spOverlay);
    NiNode* pkOverlayRoot = Manager().GetOverlayRoot();
    EXPECT_EQ(spOverlay->GetParent(), pkOverlayRoot);
    EXPECT_FLOAT_EQ(pkOverlayRoot->GetTranslate().z, 100.0f);
    // Without controllers the animation ends at once: the next update past its start empties.
    Manager().Update(2.0f);
    EXPECT_EQ(spOverlay->GetParent(), pkOverlayRoot);
    Manager().Update(2.5f);
    EXPECT_EQ(spOverlay->GetParent(), nullptr);
    EXPECT_EQ(pkOverlayRoot->GetEffectiveChildCount(), 0u);
    Manager().PlayOverlayAnimation(3.0f, nullptr);
    EXPECT_EQ(pkOverlayRoot->GetEffectiveChildCount(), 0u);
}

TEST_F(WindowManagerTest, AnOverlayLastsAsLongAsItsLatestControllerAndStartsItAtTheStartTime) {
    // A pulsing material whose keys end at 1.4 s: the overlay played at 2.0 stays until the
    // first update past 3.4 and the controller runs from 2.0.
    NiRefPtr<NiNode> spOverlay = new NiNode;
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spOverlay->AttachPropertyRef(spMaterial);
    NiRefPtr<NiAlphaController> spPulse = KtScreenQuad::CreatePulseAlphaController();
    spPulse->SetTarget(spMaterial);
    ASSERT_FALSE(spPulse->GetActive());

    Manager().PlayOverlayAnimation(2.0f, spOverlay);
    EXPECT_TRUE(spPulse->GetActive());
    EXPECT_FLOAT_EQ(spPulse->GetStartTime(), 2.0f);
    NiNode* pkOverlayRoot = Manager().GetOverlayRoot();
    for (float fTime : {2.0f, 2.7f, 3.3f}) {
        Manager().Update(fTime);
        EXPECT_EQ(spOverlay->GetParent(), pkOverlayRoot) << fTime;
    }
    // At the key 0.7 s into the pulse the material is fully opaque.
    Manager().Update(2.7f);
    EXPECT_NEAR(spMaterial->GetAlpha(), 1.0f, 1e-4f);
    Manager().Update(3.5f);
    EXPECT_EQ(spOverlay->GetParent(), nullptr);
    EXPECT_EQ(pkOverlayRoot->GetEffectiveChildCount(), 0u);
}

} // namespace
