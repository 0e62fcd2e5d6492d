/*
 * Creates renderers on a described Direct3D 9 system and checks what comes out: device type and
 * flags, presentation parameters, texture format tables, error texts and a full clean-up.
 * CreateArgs holds the default request, a test changes the fields it cares about, and
 * CreateRenderer passes them on together with the window. Many tests are tables whose preparation
 * functions may also replace the system description or arm device failures, and this must happen
 * before creation because the renderer queries the system while it is being made. The description,
 * the armed failures, the last error text and the registered D3D9 module live outside the
 * renderer, so the fixture or the test has to restore them between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/D3D9Module.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"
#include "platform/system/DynamicLibrary.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// TestWindow
//   The window handle the renderers draw into.
HWND TestWindow() {
    // The address of a static serves as a handle that is not null and is the same on each call.
    // The look-up through GetOnscreenRenderTargetGroup depends on getting the same value again.
    static int iWindow = 0;
    return &iWindow;
}

// The arguments of one creation, with the defaults a windowed 800 x 600 renderer takes.
struct CreateArgs {
    std::uint32_t uiWidth = 800;
    std::uint32_t uiHeight = 600;
    std::uint32_t uiFlags = 0;
    std::uint32_t uiAdapter = 0;
    // The first entry of the hardware fallback order, so a default request tries the pure device
    // before the plainer ones.
    std::uint32_t uiDevice = NiDX9Renderer::DEVDESC_PURE;
    std::uint32_t uiFrameBufferFormat = 0;
    std::uint32_t uiDepthStencilFormat = 0;
    // Full screen, 2 gives D3DPRESENT_INTERVAL_TWO and an unknown value such as 9 gives ONE. In a
    // window, 1 still ends as IMMEDIATE.
    std::uint32_t uiInterval = 0;
    // 2 selects flip and 3 copy, while a value such as 9 becomes discard. Real multisampling
    // overrides a requested flip.
    std::uint32_t uiSwapEffect = 0;
    // 1 asks for a lockable back buffer without multisampling, and larger values for that many
    // samples. With the top bit set the rest is a quality for the non-maskable type.
    std::uint32_t uiMultiSample = 0;
    // Brought into the range 1 to 3: 0 becomes 1 and 5 becomes 3.
    std::uint32_t uiBackBuffers = 1;
    // 0 leaves the rate at the default; any other full-screen request is matched to the closest
    // rate the mode offers.
    std::uint32_t uiRefresh = 0;
};

NiDX9RendererPtr CreateRenderer(const CreateArgs& k) {
    return NiDX9Renderer::Create(k.uiWidth, k.uiHeight, k.uiFlags, TestWindow(), TestWindow(),
                                 k.uiAdapter, k.uiDevice, k.uiFrameBufferFormat,
                                 k.uiDepthStencilFormat, k.uiInterval, k.uiSwapEffect,
                                 k.uiMultiSample, k.uiBackBuffers, k.uiRefresh);
}

// PresentParams
//   The presentation parameters the renderer's back buffer keeps.
const D3DPRESENT_PARAMETERS& PresentParams(const NiDX9Renderer& kRenderer) {
    // The cast relies on the default back buffer carrying NiDX9ImplicitBufferData. The result is a
    // reference into the renderer's data, so it follows later resets and must not outlive the
    // renderer; copy the struct to compare before and after.
    return static_cast<NiDX9ImplicitBufferData*>(
               kRenderer.GetDefaultBackBuffer()->GetRendererData())
        ->GetPresentParams();
}

class NiDX9RendererCreateTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        // Taken before any renderer exists, as the baseline for the leak checks. They compare with
        // this number and not with zero, so objects that were already alive do not count as leaks.
        m_uiLiveObjects = NiRefObject::GetLiveObjectCount();
        // A marker text that shows whether a failing creation wrote an error of its own or left
        // the old one in place.
        NiDX9Renderer::SetLastErrorString("earlier text");
    }
    void TearDown() override {
        // Failures armed with FailAlways last until they are stopped and would otherwise strike in
        // the next test.
        d3d9::Calls().StopAllFailures();
        ni_dx9_test::EnumerationTest::TearDown();
    }

    std::uint32_t m_uiLiveObjects = 0;
};

} // namespace

TEST_F(NiDX9RendererCreateTest, CreatesOnTheDefaultSystemAndLeavesNothingBehind) {
    // Declared outside the block because it is compared after the renderer has been destroyed.
    std::size_t uiStreams = 0;
    {
        DebugOutputCapture kDebug;
        NiDX9RendererPtr spRenderer = CreateRenderer({});
        ASSERT_TRUE(spRenderer);
        uiStreams = spRenderer->GetMaxStreams();
        EXPECT_GT(uiStreams, 0u);
        EXPECT_NE(kDebug.Text().find("Create D3D9 instance...SUCCESSFUL\n"), std::string::npos);
        EXPECT_NE(spRenderer->GetD3DDevice(), nullptr);
        EXPECT_EQ(spRenderer->GetDevType(), NiDX9Renderer::DEVTYPE_HAL);
        EXPECT_EQ(spRenderer->GetBehaviorFlags(),
                  D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING);
        EXPECT_FALSE(spRenderer->GetSWVertexProcessing());
        EXPECT_FALSE(spRenderer->GetMixedVertexProcessing());
        // Windowed without the 16-bit flag: the first 32-bit format that runs windowed, the
        // desktop's, although the device would convert a 16-bit back buffer listed before it.
        EXPECT_EQ(spRenderer->GetAdapterFormat(), D3DFMT_X8R8G8B8);
        EXPECT_EQ(PresentParams(*spRenderer).BackBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(std::string(spRenderer->GetDriverInfo()),
                  "Zorvik Direct3D 9 Display Adapter (HAL-PURE HWVP)");

        // The caps of the default device: four blend matrices, four targets.
        EXPECT_EQ(spRenderer->GetMaxBoneCount(), 4u);
        EXPECT_TRUE(spRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING);
        EXPECT_EQ(spRenderer->GetMaxBuffersPerRenderTargetGroup(), 4u);
        EXPECT_EQ(spRenderer->GetMaxBuffersPerRenderTargetGroup(),
                  spRenderer->GetDeviceCaps().NumSimultaneousRTs);
        EXPECT_EQ(spRenderer->GetIndependentBufferBitDepths(),
                  (spRenderer->GetDeviceCaps().PrimitiveMiscCaps &
                   D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0);

        // The default group: the 800 x 600 back buffer with the automatic depth buffer.
        NiRenderTargetGroup* pkGroup = spRenderer->GetDefaultRenderTargetGroup();
        ASSERT_NE(pkGroup, nullptr);
        EXPECT_EQ(spRenderer->GetCurrentRenderTargetGroup(), pkGroup);
        EXPECT_EQ(spRenderer->GetOnscreenRenderTargetGroup(TestWindow()), pkGroup);
        EXPECT_EQ(spRenderer->GetOnscreenRenderTargetGroup(nullptr), nullptr);
        EXPECT_EQ(pkGroup->GetWidth(0), 800u);
        EXPECT_EQ(pkGroup->GetHeight(0), 600u);
        EXPECT_NE(spRenderer->GetDefaultDepthStencilBuffer(), nullptr);
        // The conversion to the link base can change the address, so the comparison has to be made
        // between two pointers of the link type.
        const NiDX92DBufferRendererLink* pkLink = static_cast<NiDX9Renderer*>(spRenderer);
        EXPECT_EQ(NiDX92DBufferData::GetRendererLink(), pkLink);
        EXPECT_NE(spRenderer->GetRenderState(), nullptr);

        // The helpers made after the device; the packing-group manager is the one in place.
        EXPECT_NE(spRenderer->GetVBManager(), nullptr);
        EXPECT_NE(spRenderer->GetIBManager(), nullptr);
        NiDX9GeometryGroupManager* pkPacking = spRenderer->GetPackingGroupManager();
        ASSERT_NE(pkPacking, nullptr);
        EXPECT_EQ(NiPackingGroupManager::GetManager(), pkPacking);
        EXPECT_TRUE(pkPacking->GetHardwareSkinning());
        EXPECT_EQ(pkPacking->GetPackingGroup(NiPackingGroupManager::STATIC_GROUP),
                  spRenderer->GetStaticPackingGroup());
        EXPECT_EQ(pkPacking->GetPackingGroup(NiPackingGroupManager::VOLATILE_GROUP),
                  spRenderer->GetVolatilePackingGroup());
        EXPECT_NE(spRenderer->GetStaticPackingGroup(), spRenderer->GetVolatilePackingGroup());

        // Construction defaults that creation leaves alone.
        EXPECT_EQ(spRenderer->GetBackgroundColorARGB(), 0xFF808080u);
        EXPECT_EQ(spRenderer->GetDepthClear(), 1.0f);
        EXPECT_EQ(spRenderer->GetStencilClear(), 0u);
        EXPECT_FALSE(spRenderer->IsDeviceLost());
        EXPECT_EQ(spRenderer->GetResetCounter(), 0u);
        // The last statement before the renderer goes out of scope, so the counts below belong to
        // its destruction alone.
        d3d9::Calls().Clear();
    }
    // Both global registrations must be withdrawn on destruction, or a later user would follow a
    // pointer to a dead renderer.
    EXPECT_EQ(NiDX92DBufferData::GetRendererLink(), nullptr);
    EXPECT_EQ(NiPackingGroupManager::GetManager(), nullptr);
    // Every stream and the indices were unbound before the device went.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetStreamSource"), uiStreams);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetIndices"), 1u);
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveObjects);
    EXPECT_EQ(d3d9::NewestDevice(), nullptr);
}

TEST_F(NiDX9RendererCreateTest, AHardwareRequestFallsBackThroughDeviceNumbersZeroToThree) {
    // Recording has to be on before creation, as the arguments of each attempt are examined
    // afterwards.
    d3d9::Calls().SetRecording(true);
    d3d9::Calls().FailAlways("IDirect3D9::CreateDevice", D3DERR_NOTAVAILABLE);
    DebugOutputCapture kDebug;
    EXPECT_FALSE(CreateRenderer({}));
    const std::vector<d3d9::CallRecord> kCalls =
        d3d9::Calls().RecordsOf("IDirect3D9::CreateDevice");
    // Four attempts and no fifth: the fallback stays with hardware device numbers 0 to 3 and does
    // not move on to the reference device at 4.
    ASSERT_EQ(kCalls.size(), 4u);
    const std::uint64_t aullFlags[] = {D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       D3DCREATE_MIXED_VERTEXPROCESSING,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    for (std::size_t ui = 0; ui < kCalls.size(); ui++) {
        // CreateDevice's arguments are logged in order, so 1 is the device type and 3 the
        // behaviour flags.
        EXPECT_EQ(kCalls[ui].Args[1], static_cast<std::uint64_t>(D3DDEVTYPE_HAL)) << ui;
        EXPECT_EQ(kCalls[ui].Args[3], aullFlags[ui]) << ui;
    }
    EXPECT_NE(kDebug.Text().find("Could not create hardware device of any type - FAILING\n"),
              std::string::npos);
    // That failure names no text of its own.
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "earlier text");

    // One failure: the plain hardware device is made.
    d3d9::Calls().StopAllFailures();
    // A single failure uses up number 0, the pure device. Number 1 then succeeds, and both the
    // behaviour flags and the driver text lose their pure part.
    d3d9::Calls().FailNext("IDirect3D9::CreateDevice", D3DERR_NOTAVAILABLE);
    NiDX9RendererPtr spRenderer = CreateRenderer({});
    ASSERT_TRUE(spRenderer);
    EXPECT_EQ(spRenderer->GetBehaviorFlags(), D3DCREATE_HARDWARE_VERTEXPROCESSING);
    EXPECT_EQ(std::string(spRenderer->GetDriverInfo()),
              "Zorvik Direct3D 9 Display Adapter (HAL- HWVP)");
}

TEST_F(NiDX9RendererCreateTest, EachFailureLeavesItsLastErrorText) {
    // The preparation may edit the arguments, the system description, the failure list or the
    // module registration; the loop runs it directly before creation.
    struct Case {
        const char* pcWhat;
        std::function<void(CreateArgs&)> kPrepare;
        const char* pcError;
    };
    const Case akCases[] = {
        {"no D3D9.DLL", [](CreateArgs&) { ASSERT_TRUE(UnregisterBuiltInModule("D3D9.DLL")); },
         "Creation failed: Could not initialize DirectX9"},
        {"device number 7", [](CreateArgs& k) { k.uiDevice = 7; },
         "Creation failed: Invalid 3D device type"},
        {"adapter = count", [](CreateArgs& k) { k.uiAdapter = 1; },
         "Creation failed: Invalid Adapter"},
        {"no reference device", [](CreateArgs& k) { k.uiDevice = NiDX9Renderer::DEVDESC_REF; },
         "Creation failed: Invalid 3D device type"},
        {"reference device refused",
         [](CreateArgs& k) {
             d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
             // The default system has no reference device, as the previous case shows. Adding one
             // moves the failure on from the device-type check to CreateDevice itself.
             kSystem.Adapters[0].Ref = d3d9::ReferenceDevice(0);
             d3d9::SetSystemDescription(kSystem);
             d3d9::Calls().FailAlways("IDirect3D9::CreateDevice", D3DERR_NOTAVAILABLE);
             k.uiDevice = NiDX9Renderer::DEVDESC_REF;
         },
         "Creation failed: Could not create reference device"},
        {"reference 5 falls back to 6 and then to an invalid number",
         [](CreateArgs& k) {
             d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
             kSystem.Adapters[0].Ref = d3d9::ReferenceDevice(0);
             d3d9::SetSystemDescription(kSystem);
             d3d9::Calls().FailAlways("IDirect3D9::CreateDevice", D3DERR_NOTAVAILABLE);
             // Numbers 5 and 6 are refused by the device and the next, 7, maps to no device type.
             // The reported text is therefore the one for an invalid type, not the one for a
             // refused reference device.
             k.uiDevice = NiDX9Renderer::DEVDESC_REF_HWVERTEX;
         },
         "Creation failed: Invalid 3D device type"},
        {"no full-screen mode",
         [](CreateArgs& k) {
             // 1000 x 700 is not among the described full-screen modes. The size matters here
             // because a full-screen request needs a matching mode.
             k.uiFlags = NiDX9Renderer::USE_FULLSCREEN;
             k.uiWidth = 1000;
             k.uiHeight = 700;
         },
         "Creation failed: Could not match desired fullscreen mode"},
        {"no frame-buffer format",
         [](CreateArgs&) {
             d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
             kSystem.Adapters[0].Hal.BackBuffers.clear();
             d3d9::SetSystemDescription(kSystem);
         },
         "Creation failed: Could not find desired framebuffer format"},
        {"caps unreadable",
         [](CreateArgs&) {
             // This failure comes after the device has been made, so creation has to undo more
             // than in the earlier cases. The object count in the loop checks that it does.
             d3d9::Calls().FailNext("IDirect3DDevice9::GetDeviceCaps", D3DERR_INVALIDCALL);
         },
         "Creation failed: Could not query device caps"},
        {"one texture stage",
         [](CreateArgs&) {
             d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
             // Single-pass multi-texture needs at least two blend stages, so 1 is the highest
             // value that must be refused.
             kSystem.Adapters[0].Hal.Caps.MaxTextureBlendStages = 1;
             d3d9::SetSystemDescription(kSystem);
         },
         "Creation failed: Device does not support single-pass multi-texture"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Running the pair by hand gives each case the default system and the marker text;
        // otherwise a case that wrote nothing could pass on its predecessor's identical text. The
        // calls stay balanced: the first TearDown closes the framework's SetUp, and the
        // framework's TearDown closes the last SetUp.
        TearDown();
        SetUp();
        CreateArgs kArgs;
        kCase.kPrepare(kArgs);
        EXPECT_FALSE(CreateRenderer(kArgs));
        EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), kCase.pcError);
        d3d9::Calls().StopAllFailures();
        // The first case removes the D3D9 module, and without this call no later creation could
        // find it.
        d3d9::RegisterDirect3D9Module();
        // A failed creation must free whatever it had already built, however far it got.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveObjects);
    }
}

TEST_F(NiDX9RendererCreateTest, PresentationParametersFollowTheCreationRules) {
    // Each row pairs a change to the default request with a check on the parameters the back
    // buffer ends up holding, so the rules are tested by their result and not by the calls made.
    struct Case {
        const char* pcWhat;
        std::function<void(CreateArgs&)> kPrepare;
        std::function<void(const D3DPRESENT_PARAMETERS&)> kCheck;
    };
    const Case akCases[] = {
        {"5 back buffers become 3", [](CreateArgs& k) { k.uiBackBuffers = 5; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.BackBufferCount, 3u); }},
        {"0 back buffers become 1", [](CreateArgs& k) { k.uiBackBuffers = 0; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.BackBufferCount, 1u); }},
        {"multisample 1: lockable, swap effect kept",
         [](CreateArgs& k) {
             k.uiMultiSample = 1;
             k.uiSwapEffect = 2;
         },
         [](const D3DPRESENT_PARAMETERS& p) {
             EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE);
             // The lockable flag goes together with a multisample type of NONE, since Direct3D 9
             // does not allow a multisampled back buffer to be lockable.
             EXPECT_EQ(p.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
             EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_FLIP);
         }},
        {"copy swap effect", [](CreateArgs& k) { k.uiSwapEffect = 3; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_COPY); }},
        {"other swap effects discard", [](CreateArgs& k) { k.uiSwapEffect = 9; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD); }},
        {"multisample 4 with flip: discard",
         [](CreateArgs& k) {
             k.uiMultiSample = 4;
             k.uiSwapEffect = 2;
         },
         [](const D3DPRESENT_PARAMETERS& p) {
             EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
             // Direct3D 9 accepts multisampling with the discard swap effect alone, so the
             // requested flip has to give way.
             EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
             EXPECT_EQ(p.Flags, 0u);
         }},
        {"unsupported 3 samples disabled", [](CreateArgs& k) { k.uiMultiSample = 3; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONE); }},
        {"non-maskable quality above the levels: the highest level",
         [](CreateArgs& k) { k.uiMultiSample = 0x80000000u | 9; },
         [](const D3DPRESENT_PARAMETERS& p) {
             EXPECT_EQ(p.MultiSampleType, D3DMULTISAMPLE_NONMASKABLE);
             // Quality levels count from 0, so the request for 9 is lowered to 3, the last one
             // this device offers.
             EXPECT_EQ(p.MultiSampleQuality, 3u);
         }},
        {"windowed interval 1: immediate", [](CreateArgs& k) { k.uiInterval = 1; },
         [](const D3DPRESENT_PARAMETERS& p) {
             EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
             // Direct3D 9 requires a refresh rate of 0 for a windowed device.
             EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
             EXPECT_TRUE(p.Windowed);
         }},
        {"full screen refresh 70: the closest, 75",
         [](CreateArgs& k) {
             k.uiFlags = NiDX9Renderer::USE_FULLSCREEN;
             k.uiRefresh = 70;
             k.uiInterval = 2;
         },
         [](const D3DPRESENT_PARAMETERS& p) {
             EXPECT_FALSE(p.Windowed);
             // The requested 70 is not offered, and 75, only 5 away, is chosen over the other
             // rates of the mode.
             EXPECT_EQ(p.FullScreen_RefreshRateInHz, 75u);
             EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_TWO);
         }},
        {"full screen default interval: one",
         [](CreateArgs& k) {
             k.uiFlags = NiDX9Renderer::USE_FULLSCREEN;
             k.uiInterval = 9;
         },
         [](const D3DPRESENT_PARAMETERS& p) {
             // 9 names no known interval. Full screen then waits for one refresh, and since no
             // rate was requested the refresh field stays 0.
             EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_ONE);
             EXPECT_EQ(p.FullScreen_RefreshRateInHz, 0u);
         }},
        {"stencil flag: D24S8", [](CreateArgs& k) { k.uiFlags = NiDX9Renderer::USE_STENCIL; },
         [](const D3DPRESENT_PARAMETERS& p) {
             // The stencil flag alone leads to this format, as the request leaves the
             // depth/stencil format at 0.
             EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
             EXPECT_TRUE(p.EnableAutoDepthStencil);
         }},
        {"manual depth/stencil",
         [](CreateArgs& k) { k.uiFlags = NiDX9Renderer::USE_MANUALDEPTHSTENCIL; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_FALSE(p.EnableAutoDepthStencil); }},
        {"16-bit full screen frame buffer",
         [](CreateArgs& k) {
             k.uiFlags = NiDX9Renderer::USE_FULLSCREEN | NiDX9Renderer::USE_16BITBUFFERS;
         },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5); }},
        {"16-bit windowed frame buffer",
         [](CreateArgs& k) { k.uiFlags = NiDX9Renderer::USE_16BITBUFFERS; },
         [](const D3DPRESENT_PARAMETERS& p) { EXPECT_EQ(p.BackBufferFormat, D3DFMT_R5G6B5); }},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CreateArgs kArgs;
        kCase.kPrepare(kArgs);
        // Local to the loop, so each renderer is destroyed before the next case creates its own.
        NiDX9RendererPtr spRenderer = CreateRenderer(kArgs);
        ASSERT_TRUE(spRenderer) << NiDX9Renderer::GetLastErrorString();
        kCase.kCheck(PresentParams(*spRenderer));
    }
}

TEST_F(NiDX9RendererCreateTest, MultisamplingAllowsOneBufferPerGroup) {
    CreateArgs kArgs;
    // The same device allows four buffers per group without multisampling; two samples bring that
    // down to one.
    kArgs.uiMultiSample = 2;
    NiDX9RendererPtr spRenderer = CreateRenderer(kArgs);
    ASSERT_TRUE(spRenderer);
    EXPECT_EQ(spRenderer->GetMaxBuffersPerRenderTargetGroup(), 1u);
}

TEST_F(NiDX9RendererCreateTest, RecreateAnswersTwoOneAndZero) {
    NiDX9RendererPtr spRenderer = CreateRenderer({});
    ASSERT_TRUE(spRenderer);

    // 2 means that the new parameters took effect, 1 that they failed and the old ones were
    // restored, and 0 that the request was not carried out and no restoring reset succeeded
    // either.
    EXPECT_EQ(spRenderer->Recreate(640, 480, 0, nullptr), 2u);
    EXPECT_EQ(PresentParams(*spRenderer).BackBufferWidth, 640u);
    EXPECT_EQ(spRenderer->GetDefaultRenderTargetGroup()->GetWidth(0), 640u);
    EXPECT_EQ(spRenderer->GetResetCounter(), 1u);

    // The new parameters fail once: the old ones come back.
    d3d9::Calls().FailNext("IDirect3DDevice9::Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(spRenderer->Recreate(1024, 768, 0, nullptr), 1u);
    EXPECT_EQ(PresentParams(*spRenderer).BackBufferWidth, 640u);
    // The counter rises by one although Reset ran twice, first failing with 1024 x 768 and then
    // succeeding with the old 640 x 480.
    EXPECT_EQ(spRenderer->GetResetCounter(), 2u);

    // Every reset fails: 0, the parameters as they were.
    const D3DPRESENT_PARAMETERS kBefore = PresentParams(*spRenderer);
    // Unlike the single failure above, this one also hits the attempt to restore the old
    // parameters.
    d3d9::Calls().FailAlways("IDirect3DDevice9::Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(spRenderer->Recreate(1024, 768, 0, nullptr), 0u);
    EXPECT_EQ(PresentParams(*spRenderer).BackBufferWidth, kBefore.BackBufferWidth);
    EXPECT_EQ(PresentParams(*spRenderer).BackBufferHeight, kBefore.BackBufferHeight);
    d3d9::Calls().StopAllFailures();

    // An unsupported full-screen mode: 0 without a reset.
    d3d9::Calls().Clear();
    // The mode is looked up before anything is changed, so the renderer stays windowed at its old
    // size and the device sees no Reset.
    EXPECT_EQ(spRenderer->Recreate(1000, 700, NiDX9Renderer::USE_FULLSCREEN, nullptr), 0u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::Reset"), 0u);
    EXPECT_EQ(PresentParams(*spRenderer).BackBufferWidth, kBefore.BackBufferWidth);
    EXPECT_TRUE(PresentParams(*spRenderer).Windowed);
}

TEST_F(NiDX9RendererCreateTest, TextureFormatTablesAskForTheirUsage) {
    // The format checks run during creation, so recording must start first.
    d3d9::Calls().SetRecording(true);
    NiDX9RendererPtr spRenderer = CreateRenderer({});
    ASSERT_TRUE(spRenderer);

    // 20 checks per table (kinds 6 and 7 are never asked), in table order.
    std::vector<d3d9::CallRecord> kChecks;
    for (const d3d9::CallRecord& kCall : d3d9::Calls().RecordsOf("IDirect3D9::CheckDeviceFormat")) {
        // Argument 4 is the resource type. Keeping the two texture types drops any check made for
        // other resources, such as surfaces, which would upset the count.
        const std::uint64_t ullType = kCall.Args[4];
        if (ullType == D3DRTYPE_TEXTURE || ullType == D3DRTYPE_CUBETEXTURE) {
            kChecks.push_back(kCall);
        }
    }
    // Four tables of 20 checks each: textures, rendered textures, cube textures and rendered cube
    // textures.
    ASSERT_EQ(kChecks.size(), 80u);
    for (std::size_t ui = 0; ui < kChecks.size(); ui++) {
        // The position alone tells the table. Check 45 falls in table 2, a cube texture without
        // usage; check 65 falls in table 3, a cube texture with render-target usage.
        const std::size_t uiTable = ui / 20;
        EXPECT_EQ(kChecks[ui].Args[3], (uiTable % 2) == 1 ? D3DUSAGE_RENDERTARGET : 0u) << ui;
        EXPECT_EQ(kChecks[ui].Args[4], uiTable < 2 ? D3DRTYPE_TEXTURE : D3DRTYPE_CUBETEXTURE) << ui;
        // Argument 2 is the adapter format, so the checks have to come after that format has been
        // chosen.
        EXPECT_EQ(kChecks[ui].Args[2], static_cast<std::uint64_t>(spRenderer->GetAdapterFormat()))
            << ui;
    }

    const NiPixelFormat* const* apkTable =
        spRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE);
    EXPECT_EQ(apkTable[6], nullptr);
    EXPECT_EQ(apkTable[7], nullptr);
    for (std::uint32_t ui = 0; ui < NI_DX9_TEXTURE_FORMAT_KINDS; ui++) {
        // A kind the device lacks leaves a null entry, so entries must be tested before use.
        if (apkTable[ui]) {
            // A format's extra data holds its own slot number, which leads from a format back to
            // its place in the table.
            EXPECT_EQ(apkTable[ui]->GetExtraData(), ui);
        }
    }
    ASSERT_NE(apkTable[1], nullptr);
    // The renderer hint carries the matching D3DFORMAT value.
    EXPECT_EQ(apkTable[1]->GetRendererHint(), static_cast<std::uint32_t>(D3DFMT_R5G6B5));
    // 5-6-5 is tried first for the default; the generated images take it.
    EXPECT_EQ(spRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEX_TABLE_TEXTURE), apkTable[1]);
    // Compared by value, since the generated images keep a format object of their own, while the
    // default format above is the table's own pointer.
    EXPECT_TRUE(GetGeneratedPixelFormat() == *apkTable[1]);
    NiPixelData* pkData = spRenderer->GetDefaultTextureData(NiDX9Renderer::TEX_TABLE_TEXTURE);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetWidth(), 4u);
    EXPECT_EQ(pkData->GetHeight(), 4u);
    for (std::uint32_t ui = 0; ui < pkData->GetSizeInBytes(); ui++) {
        // Two 0xFF bytes make the 5-6-5 pixel 0xFFFF, so the default image is plain white.
        EXPECT_EQ(pkData->GetPixels()[ui], 0xFF) << ui;
    }
}

TEST_F(NiDX9RendererCreateTest, RenderTargetTablesLeaveOutFormatsThatCannotBeRenderedInto) {
    // The device renders into no 16-bit 5-5-5 texture.
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    // The loop variable is a reference, so the change lands in kSystem; a copy would be lost. The
    // device sees it once SetSystemDescription has run, which must be before creation.
    for (d3d9::FormatSupport& kFormat : kSystem.Adapters[0].Hal.Formats) {
        if (kFormat.Format == D3DFMT_X1R5G5B5) {
            // Clearing this one bit leaves the format usable as an ordinary texture. Slot 0 is
            // therefore filled in the plain table and null in the rendered one.
            kFormat.Usages &= ~D3DUSAGE_RENDERTARGET;
        }
    }
    d3d9::SetSystemDescription(kSystem);
    NiDX9RendererPtr spRenderer = CreateRenderer({});
    ASSERT_TRUE(spRenderer) << NiDX9Renderer::GetLastErrorString();
    EXPECT_NE(spRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE)[0], nullptr);
    EXPECT_EQ(spRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_TEXTURE)[0],
              nullptr);
    // Slot 1, the 5-6-5 format, is still present: a refused format empties its own slot and not
    // the whole table.
    EXPECT_NE(spRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_TEXTURE)[1],
              nullptr);
}

TEST_F(NiDX9RendererCreateTest, DeviceNumbersMapToTypeAndVertexProcessing) {
    struct Case {
        std::uint32_t uiDevice;
        // 1 and 2 are the values of D3DDEVTYPE_HAL and D3DDEVTYPE_REF.
        std::uint32_t uiType;
        std::uint32_t uiFlags;
    };
    const Case akCases[] = {
        {0, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
        {1, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {2, 1, D3DCREATE_MIXED_VERTEXPROCESSING},
        {3, 1, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {4, 2, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {5, 2, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {6, 2, D3DCREATE_MIXED_VERTEXPROCESSING},
    };
    for (const Case& kCase : akCases) {
        std::uint32_t uiType = 0;
        // Other behaviour flags stay; the earlier vertex processing goes.
        std::uint32_t uiFlags =
            D3DCREATE_MULTITHREADED | D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING;
        ASSERT_TRUE(NiDX9Renderer::MapDeviceType(kCase.uiDevice, uiType, uiFlags));
        EXPECT_EQ(uiType, kCase.uiType) << kCase.uiDevice;
        // For device 1 the pure and software bits go in and the hardware bit comes out, with the
        // multithreaded bit kept. Leaving an old bit in place would hand CreateDevice
        // contradictory vertex processing flags.
        EXPECT_EQ(uiFlags, kCase.uiFlags | D3DCREATE_MULTITHREADED) << kCase.uiDevice;
    }
    // Arbitrary starting values show that a refused number leaves both outputs untouched, so a
    // caller keeps what it had.
    std::uint32_t uiType = 9;
    std::uint32_t uiFlags = 0x1234;
    EXPECT_FALSE(NiDX9Renderer::MapDeviceType(7, uiType, uiFlags));
    EXPECT_EQ(uiType, 9u);
    EXPECT_EQ(uiFlags, 0x1234u);
}

TEST_F(NiDX9RendererCreateTest, CreationFlagsReachTheBehaviourFlags) {
    CreateArgs kArgs;
    kArgs.uiFlags = NiDX9Renderer::USE_MULTITHREADED | NiDX9Renderer::USE_FPU_PRESERVE;
    kArgs.uiDevice = NiDX9Renderer::DEVDESC_HAL_SWVERTEX;
    NiDX9RendererPtr spRenderer = CreateRenderer(kArgs);
    ASSERT_TRUE(spRenderer);
    // The two creation flags join the vertex processing mode. The pure bit is absent because
    // device number 3 stands for software processing.
    EXPECT_EQ(spRenderer->GetBehaviorFlags(), D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE |
                                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_TRUE(spRenderer->GetSWVertexProcessing());
    EXPECT_EQ(spRenderer->GetMaxBoneCount(), 4u);
    EXPECT_EQ(std::string(spRenderer->GetDriverInfo()),
              "Zorvik Direct3D 9 Display Adapter (HAL- MT SWVP)");
}

TEST_F(NiDX9RendererCreateTest, PurgingAMaterialFreesItsDeviceMaterial) {
    NiDX9RendererPtr spRenderer = CreateRenderer({});
    ASSERT_TRUE(spRenderer);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    // Applying the material is what creates its device material, so this step is needed for the
    // purge to have something to free.
    spRenderer->GetRenderState()->ApplyMaterial(spMaterial);
    ASSERT_NE(spMaterial->GetRendererData(), nullptr) << "the state cache made a device material";
    spRenderer->PurgeMaterial(spMaterial);
    // The property itself lives on; its pointer to the freed device material must be cleared, or
    // the next use would follow it.
    EXPECT_EQ(spMaterial->GetRendererData(), nullptr);
    // A null material is accepted and does nothing.
    spRenderer->PurgeMaterial(nullptr);
}

TEST_F(NiDX9RendererCreateTest, AHelperThatCannotBeMadeFailsCreationWithItsText) {
    struct Case {
        NiDX9Renderer::Helper eHelper;
        const char* pcName;
    };
    const Case akCases[] = {
        {NiDX9Renderer::HELPER_RENDER_STATE, "render state cache"},
        {NiDX9Renderer::HELPER_DEFAULT_SHADER, "default shader"},
        {NiDX9Renderer::HELPER_VERTEX_BUFFERS, "vertex buffer manager"},
        {NiDX9Renderer::HELPER_INDEX_BUFFERS, "index buffer manager"},
        {NiDX9Renderer::HELPER_TEXTURES, "texture manager"},
        {NiDX9Renderer::HELPER_PACKING_GROUPS, "packing group manager"},
        {NiDX9Renderer::HELPER_LIGHTS, "light manager"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The switch is static and outlasts the failed creation, so it is set back to HELPER_NONE
        // straight after the call, before the results are checked.
        NiDX9Renderer::SetHelperFailureForTesting(kCase.eHelper);
        DebugOutputCapture kDebug;
        CreateArgs kSmall;
        kSmall.uiWidth = 64;
        kSmall.uiHeight = 64;
        EXPECT_FALSE(CreateRenderer(kSmall));
        NiDX9Renderer::SetHelperFailureForTesting(NiDX9Renderer::HELPER_NONE);
        // The helper's name appears in both the last error and the debug text, each with its own
        // wording around it, so renaming one means changing both.
        EXPECT_EQ(std::string(NiDX9Renderer::GetLastErrorString()),
                  std::string("Creation failed: Could not create ") + kCase.pcName);
        EXPECT_NE(kDebug.Text().find(std::string("NiDX9Renderer::Initialize> Could not create ") +
                                     kCase.pcName + " - FAILING\n"),
                  std::string::npos)
            << kDebug.Text();
        // The device and everything made before the helper went with the renderer.
        EXPECT_EQ(d3d9::NewestDevice(), nullptr);
        // The helpers are made one after another, so each row stops creation at a different depth,
        // and each partial build must be taken down completely.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveObjects);
    }
    // With the switch off an ordinary creation succeeds, so none of the forced failures left
    // anything behind that blocks a new renderer.
    EXPECT_TRUE(CreateRenderer({}));
}
