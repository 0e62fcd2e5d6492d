/*
 * Checks how the application picks, applies and leaves display modes on a simulated desktop and
 * Direct3D adapter. SetDisplayModesForTesting describes the desktop and the modes Windows can
 * switch to, while Redescribe describes what the device supports, and a test sets whichever of
 * them matters before it creates the application. The requested size, full screen and
 * anti-aliasing go in through the global graphic option block, and the application writes
 * corrected values back into it. Construction makes the first choice; the later tests bring up
 * windows and a renderer through Start, change the options and then apply, enter or leave a mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/Fonts.h"
#include "client/services/JoinPath.h"
#include "client/services/OptionSettings.h"
#include "client/shell/app/KtGameApp.h"
#include "client/shell/app/KtStartupTexts.h"
#include "client/shell/app/tests/GameAppTestSupport.h"
#include "client/ui/KtScreenGlobals.h"
#include "client/ui/KtWindowManager.h"
#include "client/world/World.h"
#include "client/world/effects/DamageNumbers.h"
#include "client/world/headup/HeadUpTextManager.h"
#include "engine-ext/CGlowScreenEffect.h"
#include "engine-ext/PropertyRegistry.h"
#include "engine-ext/ScreenEffectManager.h"
#include "engine-ext/tests/ScreenEffectTestSupport.h"
#include "engine/app/NiDeviceSelection.h"
#include "platform/win32/Win32Testing.h"
#include "testkit/MessageBoxCapture.h"

namespace {

using Sizes = std::vector<std::pair<UINT, UINT>>;

// Returns the captured texts in the order in which the boxes were shown, so a comparison checks
// their sequence as well. The caption check runs as a side effect and doesn't stop the loop.
std::vector<std::string> BoxTexts(const MessageBoxCapture& kBoxes) {
    std::vector<std::string> kTexts;
    for (const MessageBoxCall& kCall : kBoxes.Calls()) {
        kTexts.push_back(kCall.Text);
        EXPECT_EQ(kCall.Caption, kCall.Text) << "the text is its own caption";
    }
    return kTexts;
}

// The machine with the HAL device's multisample support replaced: the types given for the
// 32-bit display formats and the depth formats the game's 32-bit back buffer may take.
d3d9::SystemDescription WithMultiSamples(const std::vector<D3DMULTISAMPLE_TYPE>& kTypes) {
    d3d9::SystemDescription kDescription = d3d9::DefaultSystemDescription();
    std::vector<d3d9::MultiSampleSupport>& kSupport = kDescription.Adapters[0].Hal.MultiSamples;
    // The default support is dropped first, so that a case with an empty type list really
    // describes a device without multisampling.
    kSupport.clear();
    for (D3DFORMAT eFormat :
         {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8}) {
        // Every type is entered for all five formats, so two types give ten entries. A type
        // missing for one of the formats could be refused for that reason alone.
        for (D3DMULTISAMPLE_TYPE eType : kTypes) {
            kSupport.push_back({eFormat, eType, 1, true, true});
        }
    }
    return kDescription;
}

// Owns the application that Start creates and takes down the screen layers a test may have built.
// Tests that hold an application in a local pointer leave m_spApp null.
class DisplayModeTest : public GameAppTest {
protected:
    void TearDown() override {
        // The UI camera, the head-up layer and the damage numbers are let go first, while the
        // application still exists. These calls also run for tests that never set the layers up.
        KtSetUiCamera(nullptr);
        HeadUpTextManager::GetInstance().Shutdown();
        DamageNumbers::Clear();
        if (m_spApp != nullptr) {
            m_spApp->Terminate();
            m_spApp.reset();
        }
        GameAppTest::TearDown();
    }

    // Start
    //   The application with its windows and renderer, its window layout saved, as start-up
    //   leaves it before the display mode is applied.
    KtGameApp* Start() {
        // m_spApp owns the new application. Create also publishes it in ms_pkGameApp, which gives
        // the derived type, so the returned pointer is borrowed and ends with m_spApp.
        m_spApp.reset(KtGameApp::Create());
        KtGameApp* pkApp = KtGameApp::ms_pkGameApp;
        EXPECT_NE(CreateWindows(pkApp), nullptr);
        EXPECT_TRUE(pkApp->CreateRenderer());
        // Saved while the window still has its start-up style, the one that
        // EnteringAndLeavingFullScreen expects to find again after leaving.
        pkApp->SaveWindowLayout();
        return pkApp;
    }

    static DEVMODEA CurrentMode() {
        DEVMODEA kMode{};
        // EnumDisplaySettingsA needs the structure's size filled in before the call. A null device
        // name means the current display.
        kMode.dmSize = sizeof(DEVMODEA);
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &kMode);
        return kMode;
    }

    std::unique_ptr<NiApplication> m_spApp;
};

} // namespace

// Each case gives a desktop, the adapter's modes and the wished options, and then the window size,
// the option size and the boxes expected once the constructor has run.
TEST_F(DisplayModeTest, ConstructionChoosesTheWindowSizeFromTheModeLists) {
    struct Case {
        const char* m_pcName;
        DisplayModeSpec m_kDesktop;
        Sizes m_kModes; // of the adapter
        bool m_bFullScreen;
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        // What follows.
        std::uint32_t m_uiWindowWidth;
        std::uint32_t m_uiWindowHeight;
        std::uint32_t m_uiOptionWidth;
        std::uint32_t m_uiOptionHeight;
        std::vector<std::string> m_kBoxes;
    };
    const DisplayModeSpec kWide = {1920, 1080, 32, 60};
    const std::string kError = KtGameApp::kDisplayModeErrorText;
    const std::string kError2 = KtGameApp::kDisplayModeFallbackErrorText;
    // Full screen in a mode the adapter lacks falls back to 800 x 600 without a box. A window must
    // fit the desktop in both directions: 1024 x 768 fails on 1280 x 720 by its height and on 1000
    // x 800 by its width, and becomes 800 x 600. A windowed size missing from the modes brings up
    // the first box and stays; if 800 x 600 is missing too, the second box follows and the option
    // turns to 800 x 600 while the window keeps 1280 x 1024.
    const Case akCases[] = {
        {"full screen in a listed mode",
         kWide,
         {{800, 600}, {1024, 768}},
         true,
         1024,
         768,
         1024,
         768,
         1024,
         768,
         {}},
        {"full screen in a missing mode",
         kWide,
         {{800, 600}},
         true,
         1280,
         1024,
         800,
         600,
         800,
         600,
         {}},
        {"windowed in a listed mode",
         kWide,
         {{1024, 768}},
         false,
         1024,
         768,
         1024,
         768,
         1024,
         768,
         {}},
        {"windowed on a 1280 x 720 desktop",
         {1280, 720, 32, 60},
         {{1024, 768}, {1280, 720}},
         false,
         1024,
         768,
         800,
         600,
         800,
         600,
         {}},
        {"windowed on a 1000 x 800 desktop",
         {1000, 800, 32, 60},
         {{1024, 768}},
         false,
         1024,
         768,
         800,
         600,
         800,
         600,
         {}},
        {"windowed in a missing mode",
         kWide,
         {{800, 600}},
         false,
         1280,
         1024,
         1280,
         1024,
         1280,
         1024,
         {kError}},
        {"windowed, 800 x 600 missing too",
         kWide,
         {{640, 480}},
         false,
         1280,
         1024,
         1280,
         1024,
         800,
         600,
         {kError, kError2}},
        {"full screen on a small desktop keeps its size",
         {1280, 720, 32, 60},
         {{1024, 768}},
         true,
         1024,
         768,
         1024,
         768,
         1024,
         768,
         {}},
    };
    for (const Case& kCase : akCases) {
        // Desktop and adapter are described separately and both before Create, because the
        // constructor compares the wished size with each of them.
        SetDisplayModesForTesting(kCase.m_kDesktop, {});
        Redescribe(WithModes(kCase.m_kModes));
        OptionBlock& kOption = GetGraphicOptionBlock();
        // kOption refers to the global block. It starts every case from defaults, and after Create
        // it shows what the constructor wrote back.
        kOption = OptionBlock();
        kOption.SetFullScreen(kCase.m_bFullScreen);
        kOption.m_uiScreenWidth = kCase.m_uiWidth;
        kOption.m_uiScreenHeight = kCase.m_uiHeight;
        // The capture has to exist before Create, which is where the boxes appear. A new one for
        // each case starts with an empty list.
        MessageBoxCapture kBoxes;
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        EXPECT_EQ(spApp->GetAppWindow()->GetWidth(), kCase.m_uiWindowWidth) << kCase.m_pcName;
        EXPECT_EQ(spApp->GetAppWindow()->GetHeight(), kCase.m_uiWindowHeight) << kCase.m_pcName;
        EXPECT_EQ(kOption.m_uiScreenWidth, kCase.m_uiOptionWidth) << kCase.m_pcName;
        EXPECT_EQ(kOption.m_uiScreenHeight, kCase.m_uiOptionHeight) << kCase.m_pcName;
        EXPECT_EQ(BoxTexts(kBoxes), kCase.m_kBoxes) << kCase.m_pcName;
        // The window is always made windowed; the option keeps the wish for full screen.
        EXPECT_FALSE(spApp->GetFullscreen()) << kCase.m_pcName;
        EXPECT_EQ(kOption.IsFullScreen(), kCase.m_bFullScreen) << kCase.m_pcName;
        // What is saved is the desktop's mode, whatever size was chosen for the window.
        EXPECT_EQ(KtGameApp::ms_pkGameApp->GetSavedDisplayMode().dmPelsWidth,
                  kCase.m_kDesktop.Width);
    }
}

TEST_F(DisplayModeTest, WithoutAUsableDeviceEveryCheckFails) {
    d3d9::SystemDescription kDescription = d3d9::DefaultSystemDescription();
    // Without the HAL device no mode can pass, not even for a window. The wished size and the 800
    // x 600 fallback both fail, which gives the two boxes in this order.
    kDescription.Adapters[0].Hal.Present = false;
    Redescribe(kDescription);
    SetDisplayModesForTesting({1920, 1080, 32, 60}, {});
    GetGraphicOptionBlock().SetFullScreen(false);
    MessageBoxCapture kBoxes;
    std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
    EXPECT_EQ(BoxTexts(kBoxes),
              (std::vector<std::string>{KtGameApp::kDisplayModeErrorText,
                                        KtGameApp::kDisplayModeFallbackErrorText}));
    // A direct call fails as well, so the refusal doesn't depend on the path through the
    // constructor.
    EXPECT_FALSE(KtGameApp::ms_pkGameApp->CheckDisplayMode(1024, 768, 0, false));
}

TEST_F(DisplayModeTest, TheCheckChoosesTheFirstSupportedMultisampleType) {
    struct Case {
        const char* m_pcName;
        std::vector<D3DMULTISAMPLE_TYPE> m_kTypes;
        std::uint32_t m_uiAntiAlias;
        std::uint32_t m_uiChosen;
        bool m_bAvailable;
    };
    // The lowest supported count wins, not the first one listed: 8 and 4 give 4. The non-maskable
    // type doesn't count as support. Availability needs both the wish and the support, so a device
    // with 2 samples still reports false when the option is 0.
    const Case akCases[] = {
        {"4 and 8 supported", {D3DMULTISAMPLE_8_SAMPLES, D3DMULTISAMPLE_4_SAMPLES}, 1, 4, true},
        {"16 alone", {D3DMULTISAMPLE_16_SAMPLES}, 1, 16, true},
        {"not asked for", {D3DMULTISAMPLE_2_SAMPLES}, 0, 0, false},
        {"none supported", {}, 1, 0, false},
        {"only the non-maskable type", {D3DMULTISAMPLE_NONMASKABLE}, 1, 0, false},
    };
    for (const Case& kCase : akCases) {
        Redescribe(WithMultiSamples(kCase.m_kTypes));
        OptionBlock& kOption = GetGraphicOptionBlock();
        kOption = OptionBlock();
        kOption.m_uiMultiSample = kCase.m_uiAntiAlias;
        std::unique_ptr<NiApplication> spApp(KtGameApp::Create());
        // The chosen type ends up in the engine's device selection, from which it can be read as
        // soon as Create returns.
        EXPECT_EQ(NiDeviceSelection::Get().m_uiMultisample, kCase.m_uiChosen) << kCase.m_pcName;
        // The option is written back: a wish of 1 that can't be met becomes 0.
        EXPECT_EQ(kOption.m_uiMultiSample, kCase.m_bAvailable ? 1u : 0u) << kCase.m_pcName;
        EXPECT_EQ(KtGameApp::ms_pkGameApp->IsAntiAliasAvailable(), kCase.m_bAvailable)
            << kCase.m_pcName;
    }
}

// Separates what was asked for at construction from what is asked for when the mode is applied,
// since the notice depends on both.
TEST_F(DisplayModeTest, AntiAliasingThatCannotBeHadShowsItsText) {
    struct Case {
        const char* m_pcName;
        std::vector<D3DMULTISAMPLE_TYPE> m_kTypes;
        std::uint32_t m_uiAskedAtStart;
        std::uint32_t m_uiAskedNow;
        bool m_bNotice;
    };
    // In the second case the device supports 4 samples, yet the notice appears: with 0 asked at
    // the start, construction recorded anti-aliasing as unavailable, and asking for it later
    // doesn't change that.
    const Case akCases[] = {
        {"no multisample types", {}, 1, 1, true},
        {"asked for later, unavailable since start-up", {D3DMULTISAMPLE_4_SAMPLES}, 0, 1, true},
        {"available", {D3DMULTISAMPLE_4_SAMPLES}, 1, 1, false},
        {"not asked for", {}, 0, 0, false},
    };
    for (const Case& kCase : akCases) {
        Redescribe(WithMultiSamples(kCase.m_kTypes));
        GetGraphicOptionBlock() = OptionBlock();
        GetGraphicOptionBlock().SetFullScreen(false);
        // This value has to be in place before Start, because the constructor decides on
        // availability from it.
        GetGraphicOptionBlock().m_uiMultiSample = kCase.m_uiAskedAtStart;
        KtGameApp* pkApp = Start();
        ASSERT_TRUE(LoadTextData(JoinPath(GetDataDir(), "TextData.brn")));
        // What the notice's box is built with: the window manager and the fonts.
        ASSERT_TRUE(KtWindowManager::GetInstance().Init());
        ASSERT_TRUE(InitFonts());
        // Set after Start, since construction may already have turned the option to 0.
        // ApplyDisplayMode then meets the wish afresh.
        GetGraphicOptionBlock().m_uiMultiSample = kCase.m_uiAskedNow;
        MessageBoxCapture kBoxes;
        pkApp->ApplyDisplayMode();
        const std::string kNotice = GetTextData(kAntiAliasUnavailableTextId);
        const std::vector<std::string> kExpected =
            kCase.m_bNotice ? std::vector<std::string>{"1:" + kNotice} : std::vector<std::string>{};
        // The notice is a modal one-button box, not a system message box.
        EXPECT_EQ(ModalMessageBoxes(), kExpected) << kCase.m_pcName;
        EXPECT_TRUE(kBoxes.Calls().empty()) << kCase.m_pcName;
        EXPECT_FALSE(kNotice.empty()) << "the sample data has the text";
        // The fixture's TearDown runs once after the whole loop, so each case clears up for itself
        // before the next one calls Start. The null pointer left behind tells TearDown that there
        // is nothing more to terminate.
        KtWindowManager::GetInstance().Shutdown();
        ReleaseFonts();
        ResetFontState();
        m_spApp->Terminate();
        m_spApp.reset();
    }
}

TEST_F(DisplayModeTest, TheScreenCameraFrustumIsTheScreenShiftedByHalfAPixel) {
    struct Case {
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
        std::uint32_t m_uiStartHeight;
        float m_afFrustum[4]; // left, right, top, bottom
    };
    // The top edge comes from the start-up height and the bottom edge lies one screen height below
    // it. For 800 x 600 after a start at 768, top is 768 - 0.5 = 767.5 and bottom is 767.5 - 600 =
    // 167.5. A screen taller than at the start puts the bottom below zero: 767.5 - 1024 = -256.5.
    const Case akCases[] = {
        {1024, 768, 768, {0.5f, 1024.5f, 767.5f, -0.5f}},
        {800, 600, 768, {0.5f, 800.5f, 767.5f, 167.5f}},
        {1280, 1024, 768, {0.5f, 1280.5f, 767.5f, -256.5f}},
        {1280, 1024, 600, {0.5f, 1280.5f, 599.5f, -424.5f}},
    };
    for (const Case& kCase : akCases) {
        const NiFrustum kFrustum = KtGameApp::GetScreenCameraFrustum(
            kCase.m_uiWidth, kCase.m_uiHeight, kCase.m_uiStartHeight);
        // Halves of this size are exact in a float, so the edges can be compared without a
        // tolerance.
        EXPECT_EQ(kFrustum.m_fLeft, kCase.m_afFrustum[0]);
        EXPECT_EQ(kFrustum.m_fRight, kCase.m_afFrustum[1]);
        EXPECT_EQ(kFrustum.m_fTop, kCase.m_afFrustum[2]);
        EXPECT_EQ(kFrustum.m_fBottom, kCase.m_afFrustum[3]);
        EXPECT_EQ(kFrustum.m_fNear, 1.0f);
        EXPECT_EQ(kFrustum.m_fFar, 10000.0f);
        EXPECT_TRUE(kFrustum.GetOrtho());
        EXPECT_EQ(kFrustum.m_fRight - kFrustum.m_fLeft, static_cast<float>(kCase.m_uiWidth));
        EXPECT_EQ(kFrustum.m_fTop - kFrustum.m_fBottom, static_cast<float>(kCase.m_uiHeight));
    }
}

// Applies 800 x 600 to a window that started 768 high, and follows the new size through the
// window, the screen globals, three cameras, the world and the glow effect.
TEST_F(DisplayModeTest, ApplyingAWindowedModeLaysOutTheScreen) {
    SetDisplayModesForTesting({1920, 1080, 32, 60}, {});
    GetGraphicOptionBlock().SetFullScreen(false);
    KtGameApp* pkApp = Start();
    // The start-up height that the expected frustum further down is computed with.
    ASSERT_EQ(pkApp->GetRenderWindowHeight(), 768u);
    // The UI camera is made here, while the other two slots are filled by the layers that own
    // those cameras. All three must exist before the mode is applied.
    NiRefPtr<NiCamera> aspCameras[] = {new NiCamera, nullptr, nullptr};
    KtSetUiCamera(aspCameras[0]);
    // The head-up text layer's camera is made first by its Build, whatever follows.
    HeadUpTextManager::GetInstance().Build();
    aspCameras[1] = HeadUpTextManager::GetInstance().GetCamera();
    ASSERT_NE(aspCameras[1], nullptr);
    // The damage numbers' screen camera exists from Init on, whether or not their files load.
    DamageNumbers::Init();
    aspCameras[2] = DamageNumbers::GetScreenCamera();
    ASSERT_NE(aspCameras[2], nullptr);
    HWND hMain = pkApp->GetAppWindow()->GetWindowReference();
    const LONG_PTR iStyle = GetWindowLongA(hMain, GWL_STYLE);

    // With the glow's shaders at hand and the glow option on, the reset glow comes back on.
    ASSERT_NE(screen_effect_test::InstallLibrary(screen_effect_test::GlowShaderNames()), nullptr);
    // Holding a reference keeps the old glow alive through the reset. Its address can't be used
    // again, so the later pointer comparison really tells a new object from the old one.
    NiRefPtr<CScreenEffect> spOldGlow = ScreenEffectManager::Get()->GetEffectAt(0);
    ASSERT_NE(spOldGlow, nullptr);
    GetGraphicOptionBlock().m_ucGlowEffect = 1;

    // The new size is requested through the options, from which ApplyDisplayMode takes it.
    GetGraphicOptionBlock().m_uiScreenWidth = 800;
    GetGraphicOptionBlock().m_uiScreenHeight = 600;
    pkApp->ApplyDisplayMode();

    EXPECT_EQ(pkApp->GetRequestedWidth(), 800u);
    EXPECT_EQ(pkApp->GetRequestedHeight(), 600u);
    EXPECT_EQ(GetWindowLongA(hMain, GWL_STYLE), iStyle);
    EXPECT_EQ(CurrentMode().dmPelsWidth, 1920u) << "the desktop mode";
    RECT kWindow{};
    ASSERT_TRUE(GetWindowRect(hMain, &kWindow));
    EXPECT_EQ(kWindow.left, 0);
    EXPECT_EQ(kWindow.top, 0);
    // The client area is 800 x 600, and the window's frame comes on top: an edge and a border on
    // both sides, plus the caption in the height.
    EXPECT_EQ(kWindow.right - kWindow.left,
              800 + 2 * (GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXBORDER)));
    EXPECT_EQ(kWindow.bottom - kWindow.top,
              600 + GetSystemMetrics(SM_CYCAPTION) +
                  2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER)));

    // Everything after the change takes the render window's new size.
    const std::uint32_t uiWidth = pkApp->GetAppWindow()->GetWidth();
    const std::uint32_t uiHeight = pkApp->GetAppWindow()->GetHeight();
    EXPECT_EQ(KtGetScreenSize().m_uiWidth, uiWidth);
    EXPECT_EQ(KtGetScreenSize().m_uiHeight, uiHeight);
    // The maximum is the last pixel and not the size, so a width of 800 gives 799.
    EXPECT_EQ(KtGetScreenSize().m_uiMaxX, uiWidth - 1);
    EXPECT_EQ(KtGetScreenSize().m_uiMaxY, uiHeight - 1);
    EXPECT_EQ(KtGetCursorClipRect().right, static_cast<LONG>(uiWidth));
    EXPECT_EQ(KtGetCursorClipRect().bottom, static_cast<LONG>(uiHeight));
    // The third argument stays the start-up height and not the new one. The top edge therefore
    // remains at 767.5, and the change of height shows at the bottom.
    const NiFrustum kExpected = KtGameApp::GetScreenCameraFrustum(uiWidth, uiHeight, 768);
    for (const NiRefPtr<NiCamera>& spCamera : aspCameras) {
        const NiFrustum& kFrustum = spCamera->GetViewFrustum();
        EXPECT_EQ(kFrustum.m_fLeft, kExpected.m_fLeft);
        EXPECT_EQ(kFrustum.m_fRight, kExpected.m_fRight);
        EXPECT_EQ(kFrustum.m_fTop, kExpected.m_fTop);
        EXPECT_EQ(kFrustum.m_fBottom, kExpected.m_fBottom);
        EXPECT_EQ(kFrustum.m_fNear, 1.0f);
        EXPECT_EQ(kFrustum.m_fFar, 10000.0f);
        EXPECT_TRUE(kFrustum.GetOrtho());
    }
    EXPECT_EQ(World::GetInstance().GetScreenWidth(), static_cast<float>(uiWidth));
    EXPECT_EQ(World::GetInstance().GetScreenHeight(), static_cast<float>(uiHeight));
    ASSERT_TRUE(ScreenEffectManager::Exists());
    ScreenEffectManager* pkEffects = ScreenEffectManager::Get();
    ASSERT_EQ(pkEffects->GetEffectCount(), 1u);
    CScreenEffect* pkGlow = pkEffects->GetEffectAt(0);
    EXPECT_NE(pkGlow, spOldGlow) << "a fresh glow";
    // The registered name must lead to the new glow although the old one is still alive. The casts
    // go down to the glow class and up to CBaseObject, so that the pointers compare as the same
    // base.
    EXPECT_EQ(PropertyRegistry::Get().FindObject("GlowScreenEffect"),
              static_cast<CBaseObject*>(static_cast<CGlowScreenEffect*>(pkGlow)));
    EXPECT_TRUE(pkGlow->IsEnabled());
    ASSERT_NE(pkGlow->GetTexture(), nullptr);
    EXPECT_EQ(pkGlow->GetTexture()->GetWidth(), uiWidth) << "the reset back buffer";
    EXPECT_EQ(pkGlow->GetTexture()->GetHeight(), uiHeight);
    // The effects and the test's shaders go while the renderer still lists them.
    spOldGlow = nullptr;
    ScreenEffectManager::Destroy();
    NiD3DShaderFactory::GetD3DShaderFactory()->RemoveLibrary("ScreenEffectTestLibrary");
    // The option block is global, so the glow is switched off again for whatever runs next.
    GetGraphicOptionBlock().m_ucGlowEffect = 0;
    EXPECT_TRUE(pkApp->GetDisplayChanged());
}

// Walks one window through a refused mode, an accepted mode, the way back to the desktop and
// minimizing, checking the style and the desktop mode on the way.
TEST_F(DisplayModeTest, EnteringAndLeavingFullScreen) {
    SetDisplayModesForTesting({1920, 1080, 32, 60},
                              {{800, 600, 32, 60}, {1024, 768, 32, 60}, {1920, 1080, 32, 60}});
    GetGraphicOptionBlock().SetFullScreen(false);
    KtGameApp* pkApp = Start();
    HWND hMain = pkApp->GetAppWindow()->GetWindowReference();
    const LONG_PTR iStyle = GetWindowLongA(hMain, GWL_STYLE);
    // WS_CAPTION covers more than one bit, so the masked value is compared with the whole
    // constant. The window must start with a caption for its later absence to mean anything.
    ASSERT_EQ(iStyle & WS_CAPTION, static_cast<LONG_PTR>(WS_CAPTION));

    // A mode the display does not have changes nothing.
    GetGraphicOptionBlock().m_uiScreenWidth = 1280;
    GetGraphicOptionBlock().m_uiScreenHeight = 1024;
    // 1280 x 1024 isn't among the display's three modes. The refusal has to come before the style
    // is touched, or a window without a caption would be left on the desktop.
    EXPECT_EQ(pkApp->EnterFullScreen(), DISP_CHANGE_BADMODE);
    EXPECT_EQ(GetWindowLongA(hMain, GWL_STYLE), iStyle);
    EXPECT_EQ(CurrentMode().dmPelsWidth, 1920u);

    GetGraphicOptionBlock().m_uiScreenWidth = 1024;
    GetGraphicOptionBlock().m_uiScreenHeight = 768;
    EXPECT_EQ(pkApp->EnterFullScreen(), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(CurrentMode().dmPelsWidth, 1024u);
    EXPECT_EQ(CurrentMode().dmPelsHeight, 768u);
    const LONG_PTR iFullStyle = GetWindowLongA(hMain, GWL_STYLE);
    // The mask joins WS_CAPTION (0xC00000) and WS_SYSMENU (0x80000).
    EXPECT_EQ(iFullStyle & 0xC80000, 0) << "no caption, no system menu";
    EXPECT_EQ(iFullStyle & 0x80, 0x80);
    RECT kWindow{};
    ASSERT_TRUE(GetWindowRect(hMain, &kWindow));
    EXPECT_EQ(kWindow.left, 0);
    EXPECT_EQ(kWindow.top, 0);
    EXPECT_EQ(kWindow.right, 1024);
    EXPECT_EQ(kWindow.bottom, 768);

    EXPECT_EQ(pkApp->LeaveFullScreen(), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(CurrentMode().dmPelsWidth, 1920u);
    EXPECT_EQ(GetWindowLongA(hMain, GWL_STYLE), iStyle);
    // 1024 x 768 fits the 1920 x 1080 desktop, so the requested size outlives the way back to a
    // window.
    EXPECT_EQ(pkApp->GetRequestedWidth(), 1024u);
    EXPECT_EQ(pkApp->GetRequestedHeight(), 768u);

    pkApp->Minimize();
    EXPECT_TRUE(IsIconic(hMain));
}

TEST_F(DisplayModeTest, LeavingFullScreenKeepsTheWindowWithinTheDesktop) {
    SetDisplayModesForTesting({1280, 720, 32, 60}, {{1024, 768, 32, 60}, {1280, 720, 32, 60}});
    GetGraphicOptionBlock().SetFullScreen(true);
    KtGameApp* pkApp = Start();
    // Set after Start, so that LeaveFullScreen meets exactly this size whatever construction
    // chose.
    GetGraphicOptionBlock().m_uiScreenWidth = 1024;
    GetGraphicOptionBlock().m_uiScreenHeight = 768;
    EXPECT_EQ(pkApp->LeaveFullScreen(), DISP_CHANGE_SUCCESSFUL);
    // 768 is more than the desktop's 720, and the whole desktop size replaces the request. The
    // width becomes 1280 as well, although 1024 would have fitted.
    EXPECT_EQ(pkApp->GetRequestedWidth(), 1280u);
    EXPECT_EQ(pkApp->GetRequestedHeight(), 720u);
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, 1280u);
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenHeight, 720u);
}

TEST_F(DisplayModeTest, FullScreenInAModeTheDeviceLacksTakesTheDesktopSize) {
    SetDisplayModesForTesting({1280, 720, 32, 60}, {{1024, 768, 32, 60}, {1280, 720, 32, 60}});
    // The device gets the same two modes as the display, so 1600 x 1200 is missing from both.
    Redescribe(WithModes({{1024, 768}, {1280, 720}}));
    GetGraphicOptionBlock().SetFullScreen(true);
    KtGameApp* pkApp = Start();
    // The impossible size is asked for after start-up. Construction would answer a missing
    // full-screen mode with 800 x 600, whereas ApplyDisplayMode takes the desktop's 1280 x 720 and
    // writes it back to the options.
    GetGraphicOptionBlock().m_uiScreenWidth = 1600;
    GetGraphicOptionBlock().m_uiScreenHeight = 1200;
    pkApp->ApplyDisplayMode();
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenWidth, 1280u);
    EXPECT_EQ(GetGraphicOptionBlock().m_uiScreenHeight, 720u);
    EXPECT_EQ(pkApp->GetRequestedWidth(), 1280u);
    EXPECT_EQ(pkApp->GetRequestedHeight(), 720u);
    EXPECT_EQ(CurrentMode().dmPelsWidth, 1280u);
    HWND hMain = pkApp->GetAppWindow()->GetWindowReference();
    // The fallback still ends in full screen: the caption and the system menu are gone although
    // the size is the desktop's.
    EXPECT_EQ(GetWindowLongA(hMain, GWL_STYLE) & 0xC80000, 0);
    EXPECT_TRUE(pkApp->GetDisplayChanged());
}
