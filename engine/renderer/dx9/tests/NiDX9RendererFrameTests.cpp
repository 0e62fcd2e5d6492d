/*
 * Runs whole frames, render-target switches, clears, camera set-up and device loss through an
 * NiDX9Renderer and checks the results in pixels, in the renderer's own state and in a log of the
 * Direct3D calls. The fixture builds a fresh 800 x 600 renderer for each test and reaches the
 * device beneath it through a control object that can lose the device and allow its reset. The
 * call log is shared state reached through d3d9::Calls(): tests inject failures into it, empty it
 * before a measured step and count what follows. Callbacks and a counting shader record what the
 * renderer reports around a reset. A frame must run as BeginFrame, a begin and end of a target
 * group, EndFrame, then DisplayFrame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/render/NiPixelRect.h"
#include "engine/core/scene/NiDynamicEffectState.h"
#include "engine/core/scene/NiFrustum.h"
#include "engine/core/scene/NiPointLight.h"
#include "engine/core/scene/NiViewportRect.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiRenderTargetGroup.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/texture/NiVertexColorProperty.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer/dx9/NiDX9LightManager.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/shader/NiD3DShaderInterface.h"
#include "engine/renderer/shader/NiD3DShaderProgram.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// The address of a static serves as a window handle that is not null and is the same on every
// call, so the device and focus window arguments agree. No real window stands behind it.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// The Direct3D clear and its arguments as the call log keeps them.
struct ClearCall {
    // These are arguments 0, 2 and 3 of IDirect3DDevice9::Clear. Argument 1, the rectangle
    // pointer, is left out, so a test can check how many rectangles were passed but not where they
    // lie.
    std::uint64_t uiCount;
    std::uint64_t uiFlags;
    std::uint64_t uiColor;
};

class NiDX9RendererFrameTest : public ni_dx9_test::EnumerationTest {
protected:
    // The base fixture is set up before the renderer is created. A failed ASSERT here makes
    // GoogleTest skip the test body but still run TearDown, so TearDown has to cope with a null
    // renderer.
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        // A windowed 800 x 600 renderer whose back buffer can be read (anti-aliasing
        // argument 1).
        m_spRenderer =
            NiDX9Renderer::Create(800, 600, NiDX9Renderer::USE_STENCIL, TestWindow(), TestWindow(),
                                  0, NiDX9Renderer::DEVDESC_PURE, 0, 0, 0, 0, 1);
        ASSERT_TRUE(m_spRenderer);
        m_pkDevice = m_spRenderer->GetD3DDevice();
        m_pkControl = d3d9::ControlOf(m_pkDevice);
        ASSERT_NE(m_pkControl, nullptr);
    }

    // Injected failures are lifted first so that the calls made while the renderer is destroyed do
    // not fail too. The renderer is then released before the base fixture is taken down;
    // m_pkDevice and m_pkControl must not be used after that.
    void TearDown() override {
        d3d9::Calls().StopAllFailures();
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // BackBufferData / BackSurface
    //   The default group's back-buffer data and its surface.
    NiDX92DBufferData* BackBufferData() const {
        // The pointer is fetched anew on each call and not kept, because a reset may replace the
        // surface behind it. The cast is unchecked and relies on buffer 0 of the default group
        // carrying NiDX92DBufferData.
        return static_cast<NiDX92DBufferData*>(
            m_spRenderer->GetDefaultRenderTargetGroup()->GetBuffer(0)->GetRendererData());
    }

    // Pixel
    //   The back buffer's pixel at (x, y) as a 32-bit value (16-bit formats widened as read).
    std::uint32_t Pixel(std::uint32_t uiX, std::uint32_t uiY) const {
        IDirect3DSurface9* pkSurface = BackBufferData()->GetSurface();
        D3DLOCKED_RECT kLock{};
        // The read-only lock covers the whole surface. If it fails, the test is marked as failed
        // and 0 is returned, which looks like a black pixel; read the first failure message, not
        // the colour mismatch after it.
        if (FAILED(pkSurface->LockRect(&kLock, nullptr, D3DLOCK_READONLY))) {
            ADD_FAILURE() << "the back buffer cannot be locked";
            return 0;
        }
        const std::uint32_t uiBytes = BackBufferData()->GetPixelFormat()->GetBitsPerPixel() / 8u;
        // Rows are Pitch bytes apart, which may be more than width times pixel size. With 4-byte
        // pixels, (10, 10) lies at 10 * Pitch + 40.
        const std::uint8_t* pucRow = static_cast<const std::uint8_t*>(kLock.pBits) +
                                     static_cast<std::size_t>(kLock.Pitch) * uiY;
        // Starting from zero matters for 2-byte formats: memcpy then fills just the low half on
        // this little-endian platform and the upper half stays 0.
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, pucRow + uiX * uiBytes, uiBytes);
        pkSurface->UnlockRect();
        return uiValue;
    }

    // Packed
    //   An opaque ARGB colour as the back buffer's format holds it.
    std::uint32_t Packed(std::uint32_t uiARGB) const {
        // The 16-bit branch assumes 5-6-5 and drops the low bits of each channel. Green 0xFF00FF00
        // gives R = 0, G = 0x3F, B = 0, so 0x07E0; in a 32-bit format the same colour is
        // 0x0000FF00.
        if (BackBufferData()->GetPixelFormat()->GetBitsPerPixel() == 16) {
            const std::uint32_t uiR = (uiARGB >> 19) & 0x1F;
            const std::uint32_t uiG = (uiARGB >> 10) & 0x3F;
            const std::uint32_t uiB = (uiARGB >> 3) & 0x1F;
            return (uiR << 11) | (uiG << 5) | uiB;
        }
        return uiARGB & 0x00FFFFFFu;
    }

    // The top byte of a 32-bit pixel is masked off to match Packed, which drops it as well, so a
    // comparison does not depend on what the format keeps in its alpha or unused byte.
    std::uint32_t PixelRGB(std::uint32_t uiX, std::uint32_t uiY) const {
        const std::uint32_t uiValue = Pixel(uiX, uiY);
        return BackBufferData()->GetPixelFormat()->GetBitsPerPixel() == 16 ? uiValue
                                                                           : uiValue & 0xFFFFFF;
    }

    // ClearCalls
    //   The recorded device clears.
    static std::vector<ClearCall> ClearCalls() {
        // Copies the records out, so the result stays valid when the log is cleared later. The log
        // must be recording arguments; the test that uses this calls SetRecording(true) first.
        std::vector<ClearCall> kCalls;
        for (const d3d9::CallRecord& kRecord : d3d9::Calls().RecordsOf("IDirect3DDevice9::Clear")) {
            kCalls.push_back({kRecord.Args[0], kRecord.Args[2], kRecord.Args[3]});
        }
        return kCalls;
    }

    // OffscreenBuffer
    //   A render-target texture's level 0 as a buffer of this renderer (the texture lives in
    //   the default pool, so a test with one must not reset the device).
    Ni2DBufferPtr OffscreenBuffer(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                  D3DFORMAT eFormat = D3DFMT_X8R8G8B8) const {
        IDirect3DTexture9* pkTexture = nullptr;
        if (FAILED(m_pkDevice->CreateTexture(uiWidth, uiHeight, 1, D3DUSAGE_RENDERTARGET, eFormat,
                                             D3DPOOL_DEFAULT, &pkTexture, nullptr))) {
            ADD_FAILURE() << "no render-target texture";
            return nullptr;
        }
        Ni2DBufferPtr spBuffer;
        // The result is kept in a flag so that the texture is released before anything is checked.
        // Releasing gives up the creation reference whether or not Create worked, so on success
        // the buffer's data is what keeps the texture alive, and on failure nothing leaks.
        const bool bMade = NiDX9TextureBufferData::Create(pkTexture, spBuffer) != nullptr;
        pkTexture->Release();
        EXPECT_TRUE(bMade);
        return spBuffer;
    }

    // RunFrame
    //   One whole frame on the default group with every buffer cleared.
    void RunFrame() {
        // The ASSERT macros leave RunFrame alone, not the calling test, so a caller carries on
        // after a failed step and may report follow-up failures. Every step is expected to answer
        // true on a lost device as well; callers rely on that to run frames while nothing can be
        // drawn.
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    // This is the owner; the two raw pointers below are borrowed from the device it holds. A test
    // that replaces the renderer must fetch both again, and one that drops it must not use them
    // any more.
    NiDX9RendererPtr m_spRenderer;
    IDirect3DDevice9* m_pkDevice = nullptr;
    d3d9::DeviceControl* m_pkControl = nullptr;
};

// What the notification functions were told, in order.
struct NotificationLog {
    std::vector<std::string> m_kEvents;
    // The value both logging callbacks return. Setting it to false makes them report failure to
    // the renderer while still recording the call.
    bool m_bAnswer = true;
};

// pvData must be the NotificationLog given at registration, since the cast cannot check it. The
// event is stored before answering, so a failing call shows up in the log too.
bool LogReset(bool bBeforeReset, void* pvData) {
    NotificationLog* pkLog = static_cast<NotificationLog*>(pvData);
    pkLog->m_kEvents.push_back(bBeforeReset ? "before" : "after");
    return pkLog->m_bAnswer;
}

bool LogLost(void* pvData) {
    NotificationLog* pkLog = static_cast<NotificationLog*>(pvData);
    pkLog->m_kEvents.push_back("lost");
    return pkLog->m_bAnswer;
}

// What a reset notification saw of the renderer's textures just before the device reset.
struct ResetProbe {
    // The first four members are filled by position when the probe is built with braces, so their
    // order must stay as it is. The flags start false, which makes the test fail if the probe is
    // never called.
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiRenderedTexture* m_pkRendered = nullptr;
    NiRenderedCubeMap* m_pkCubeMap = nullptr;
    NiDynamicTexture* m_pkDynamic = nullptr;
    bool m_bSeen = false;
    bool m_bEntriesKept = false;
    bool m_bDataGone = false;
};

// Looks at the textures at the one moment the test itself cannot reach: after the renderer has let
// go of its default-pool resources and before the device is reset. The call after the reset is
// ignored.
bool ProbeReset(bool bBeforeReset, void* pvData) {
    ResetProbe* pkProbe = static_cast<ResetProbe*>(pvData);
    if (bBeforeReset) {
        NiDX9RenderedTextureData* pkRendered = nullptr;
        NiDX9RenderedCubeMapData* pkCube = nullptr;
        NiDX9DynamicTextureData* pkDynamic = nullptr;
        pkProbe->m_bSeen = true;
        // GetAt answering true shows that the texture still has an entry in the map, and the null
        // value that its data is gone. Both are needed: an entry that had been removed would leave
        // the pointer null as well.
        pkProbe->m_bEntriesKept =
            pkProbe->m_pkRenderer->GetRenderedTextures().GetAt(pkProbe->m_pkRendered, pkRendered) &&
            !pkRendered &&
            pkProbe->m_pkRenderer->GetRenderedCubeMaps().GetAt(pkProbe->m_pkCubeMap, pkCube) &&
            !pkCube &&
            pkProbe->m_pkRenderer->GetDynamicTextures().GetAt(pkProbe->m_pkDynamic, pkDynamic) &&
            !pkDynamic;
        // The textures' own pointers must be cleared along with the map values, for the buffers as
        // much as for the textures; otherwise they would point at destroyed data. One cube face
        // stands for all six.
        pkProbe->m_bDataGone = !pkProbe->m_pkRendered->GetRendererData() &&
                               !pkProbe->m_pkRendered->GetBuffer()->GetRendererData() &&
                               !pkProbe->m_pkCubeMap->GetRendererData() &&
                               !pkProbe->m_pkCubeMap->GetFaceBuffer(0)->GetRendererData() &&
                               !pkProbe->m_pkDynamic->GetRendererData();
    }
    // Answers true in both phases, because a false answer would stop the reset this probe is only
    // watching.
    return true;
}

TEST_F(NiDX9RendererFrameTest, AHundredFramesSurviveALostDeviceAndItsReset) {
    // A small window keeps a hundred clears quick.
    m_spRenderer = nullptr;
    // The fixture's renderer was released on the line before, so the two never exist together.
    // Assigning the new one directly would create it while the old one was still alive.
    m_spRenderer =
        NiDX9Renderer::Create(160, 120, NiDX9Renderer::USE_STENCIL, TestWindow(), TestWindow());
    ASSERT_TRUE(m_spRenderer);
    // Both pointers still refer to the device of the released renderer and have to be fetched from
    // the new one.
    m_pkDevice = m_spRenderer->GetD3DDevice();
    m_pkControl = d3d9::ControlOf(m_pkDevice);
    ASSERT_NE(m_pkControl, nullptr);

    NotificationLog kLog;
    m_spRenderer->AddResetNotificationFunc(LogReset, &kLog);
    m_spRenderer->AddLostDeviceNotificationFunc(LogLost, &kLog);

    // Rendered, cube-map and dynamic textures live in the default pool: they let go before the
    // reset, keep their map entries through it and are made again after it.
    NiRefPtr<NiRenderedTexture> spRendered = NiRenderedTexture::Create(64, 64, m_spRenderer);
    NiRefPtr<NiRenderedCubeMap> spCubeMap = NiRenderedCubeMap::Create(32, m_spRenderer);
    NiRefPtr<NiDynamicTexture> spDynamic = NiDynamicTexture::Create(16, 16);
    ASSERT_TRUE(spRendered);
    ASSERT_TRUE(spCubeMap);
    ASSERT_TRUE(spDynamic);
    ResetProbe kProbe{m_spRenderer, spRendered, spCubeMap, spDynamic};
    m_spRenderer->AddResetNotificationFunc(ProbeReset, &kProbe);

    // An additional depth/stencil buffer lives through the reset: the layer refuses a reset
    // while its surface exists, so the reset succeeding shows it was let go.
    const NiPixelFormat* pkBackFormat = BackBufferData()->GetPixelFormat();
    const std::unique_ptr<NiPixelFormat> spDepthFormat = NewPixelFormatFromD3DFormat(D3DFMT_D24S8);
    NiDepthStencilBufferPtr spExtraDepth =
        NiDepthStencilBuffer::Create(256, 256, m_spRenderer, spDepthFormat.get());
    ASSERT_TRUE(spExtraDepth);
    ASSERT_NE(pkBackFormat, nullptr);

    // A state changed before the loss is back at its default after the reset.
    m_spRenderer->GetRenderState()->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, false);

    // The renderer may already have cleared or presented while being created, so the totals are
    // compared with these starting values.
    const std::size_t uiClearsBefore = d3d9::Calls().Count("IDirect3DDevice9::Clear");
    const UINT uiPresentsBefore = m_pkControl->PresentCount();
    // The device is lost from frame 30 and may be reset from frame 40. Frames 0 to 29 and 40 to 99
    // draw, 30 + 60 = 90, and the ten between them run without touching the screen.
    for (int iFrame = 0; iFrame < 100; iFrame++) {
        if (iFrame == 30) {
            m_pkControl->LoseDevice();
        }
        if (iFrame == 40) {
            m_pkControl->AllowReset();
        }
        // This runs at frames 0, 25, 50 and 75, between two frames, when no frame and no target
        // group is open and there is no finished frame to display.
        if (iFrame % 25 == 0) {
            // Calls in the wrong state are refused and change nothing.
            EXPECT_FALSE(m_spRenderer->EndFrame());
            EXPECT_FALSE(m_spRenderer->DisplayFrame());
            EXPECT_FALSE(m_spRenderer->EndUsingRenderTargetGroup());
        }
        RunFrame();
        // The state is checked after the frame: the loss is noticed within frame 30 itself, and
        // the reset is done within frame 40, so that frame already counts as drawn.
        EXPECT_EQ(m_spRenderer->IsDeviceLost(), iFrame >= 30 && iFrame < 40) << iFrame;
    }
    // Ten frames ran lost: nothing was cleared or presented in them.
    EXPECT_EQ(m_pkControl->PresentCount() - uiPresentsBefore, 90u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::Clear") - uiClearsBefore, 90u);
    EXPECT_EQ(m_pkControl->ResetCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetResetCounter(), 1u);
    // The loss is reported once although ten frames ran on the lost device, and the single reset
    // gives one call before it and one after.
    EXPECT_EQ(kLog.m_kEvents, (std::vector<std::string>{"lost", "before", "after"}));

    // Everything came back: the back buffer, the automatic and the additional depth buffer.
    EXPECT_NE(BackBufferData()->GetSurface(), nullptr);
    EXPECT_NE(static_cast<NiDX92DBufferData*>(
                  m_spRenderer->GetDefaultDepthStencilBuffer()->GetRendererData())
                  ->GetSurface(),
              nullptr);
    EXPECT_NE(static_cast<NiDX92DBufferData*>(spExtraDepth->GetRendererData())->GetSurface(),
              nullptr);
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->GetRenderState()->GetRenderState(D3DRS_ALPHABLENDENABLE),
              static_cast<std::uint32_t>(FALSE));

    EXPECT_TRUE(kProbe.m_bSeen);
    EXPECT_TRUE(kProbe.m_bEntriesKept);
    EXPECT_TRUE(kProbe.m_bDataGone);
    NiDX9RenderedTextureData* pkRenderedData = nullptr;
    // The map must hold data again, and the texture must point at that same object. If the two
    // differed, a later release through one of them would leave the other stale.
    ASSERT_TRUE(m_spRenderer->GetRenderedTextures().GetAt(spRendered, pkRenderedData));
    EXPECT_NE(pkRenderedData, nullptr);
    EXPECT_EQ(spRendered->GetRendererData(), pkRenderedData);
    EXPECT_NE(spRendered->GetBuffer()->GetRendererData(), nullptr);
    for (std::uint32_t uiFace = 0; uiFace < 6; uiFace++) {
        EXPECT_NE(spCubeMap->GetFaceBuffer(uiFace)->GetRendererData(), nullptr) << uiFace;
    }
    ASSERT_NE(spDynamic->GetRendererData(), nullptr);
    std::int32_t iPitch = 0;
    // Locking shows that the remade dynamic texture can be written to, which a non-null data
    // pointer alone would not. The lock has to be undone before the texture is used or destroyed.
    EXPECT_NE(m_spRenderer->LockDynamicTexture(spDynamic->GetRendererData(), iPitch), nullptr);
    EXPECT_GT(iPitch, 0);
    EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(spDynamic->GetRendererData()));
    // A count of one shows that remaking the data filled the old map entry and did not add a
    // second.
    EXPECT_EQ(m_spRenderer->GetRenderedTextures().GetCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetDynamicTextures().GetCount(), 1u);
}

// Source textures differ from rendered and dynamic ones: the reset drops their data and does not
// rebuild it. PrepareTextureForRendering makes it from the source pixels when the texture is next
// needed.
TEST_F(NiDX9RendererFrameTest, SourceTexturesAreMadeAgainOnTheirFirstUseAfterAReset) {
    NiRefPtr<NiPixelData> spPixels = new NiPixelData(8, 8, NiPixelFormat::RGBA32);
    ASSERT_NE(spPixels->GetPixels(), nullptr);
    NiTexture::FormatPrefs kPrefs;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
    ASSERT_TRUE(spTexture);
    NiDX9TextureManager* pkManager = m_spRenderer->GetTextureManager();
    bool bChanged = false;
    bool bMipmap = false;
    bool bNonPow2 = false;
    // Made when the texture was made (its preloading step), or here.
    ASSERT_NE(pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2),
              nullptr);
    ASSERT_NE(spTexture->GetRendererData(), nullptr);

    m_pkControl->LoseDevice();
    // Losing the device leaves it in a state where a reset is refused. AllowReset moves it on, so
    // the LostDeviceRestore that follows can finish without running a frame.
    m_pkControl->AllowReset();
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_NE(pkManager->PrepareTextureForRendering(spTexture, bChanged, bMipmap, bNonPow2),
              nullptr);
    EXPECT_TRUE(bChanged);
    EXPECT_NE(spTexture->GetRendererData(), nullptr);
}

TEST_F(NiDX9RendererFrameTest, RendersIntoATexture) {
    NiRefPtr<NiRenderedTexture> spTexture = NiRenderedTexture::Create(32, 32, m_spRenderer);
    ASSERT_TRUE(spTexture);
    // The null last argument makes a group with no depth/stencil buffer, so the back-buffer flag
    // is all the clear below asks for.
    NiRenderTargetGroupPtr spGroup =
        NiRenderTargetGroup::Create(spTexture->GetBuffer(), m_spRenderer, nullptr);
    ASSERT_TRUE(spGroup);

    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
    // The colour is set before the group is begun because the clear happens inside this call.
    // Expecting a 32-pixel viewport then shows that it follows the bound target, not the 800 x 600
    // window.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spGroup, NiRenderer::CLEAR_BACKBUFFER));
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), spGroup);
    EXPECT_EQ(m_spRenderer->GetViewport().Width, 32u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // A texture is never presented.
    EXPECT_TRUE(m_spRenderer->GetDisplayList().IsEmpty());

    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_BACKBUFFER));
    // The texture's green, stretched onto the top-left corner of the back buffer.
    const NiPixelRect kCorner(0, 64, 0, 64);
    // The null source rectangle takes the whole 32 x 32 texture, which is doubled in each
    // direction to fill 64 x 64. The copy happens after the back buffer was cleared to black,
    // otherwise the clear would wipe it out.
    ASSERT_TRUE(m_spRenderer->Copy(spTexture->GetBuffer(), m_spRenderer->GetDefaultBackBuffer(),
                                   nullptr, &kCorner, NiRenderer::COPY_FILTER_NONE));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(PixelRGB(10, 10), Packed(0xFF00FF00));
    EXPECT_EQ(PixelRGB(63, 63), Packed(0xFF00FF00));
    EXPECT_EQ(PixelRGB(64, 64), Packed(0xFF000000));
}

TEST_F(NiDX9RendererFrameTest, AFailingNotificationEndsTheCallsAndTheReset) {
    NotificationLog kFirst;
    NotificationLog kSecond;
    // Only the first log answers false, and it is registered first in both lists. The second log
    // therefore shows whether the renderer goes on calling after a failure.
    kFirst.m_bAnswer = false;
    m_spRenderer->AddLostDeviceNotificationFunc(LogLost, &kFirst);
    m_spRenderer->AddLostDeviceNotificationFunc(LogLost, &kSecond);
    m_spRenderer->AddResetNotificationFunc(LogReset, &kFirst);
    m_spRenderer->AddResetNotificationFunc(LogReset, &kSecond);

    DebugOutputCapture kDebug;
    m_pkControl->LoseDevice();
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
    // The second attempt checks that a loss already reported is not reported again, even though
    // the function had failed.
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
    // Told once, and the second function not at all.
    EXPECT_EQ(kFirst.m_kEvents, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(kSecond.m_kEvents.empty());
    EXPECT_NE(kDebug.Text().find("NiDX9Renderer::LostDeviceRestore> Lost device notification "
                                 "function failed\n"),
              std::string::npos);

    m_pkControl->AllowReset();
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    // The function fails in the phase before the reset, so the device must not have been touched:
    // no reset is counted and the renderer remains lost, ready for another try.
    EXPECT_EQ(m_pkControl->ResetCount(), 0u);
    EXPECT_NE(kDebug.Text().find("NiDX9Renderer::Recreate> Reset notification function failed "
                                 "before device reset - FAILING\n"),
              std::string::npos);

    // Removed, the failing function is skipped and the reset goes through.
    EXPECT_TRUE(m_spRenderer->RemoveResetNotificationFunc(LogReset, &kFirst));
    EXPECT_FALSE(m_spRenderer->RemoveResetNotificationFunc(LogReset, &kFirst));
    // The loss callback that answers false is still registered, but this loss has already been
    // reported, so it does not get in the way.
    EXPECT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    // The second log holds neither a loss nor a trace of the earlier failed reset, because the
    // calls stopped at the first function both times.
    EXPECT_EQ(kSecond.m_kEvents, (std::vector<std::string>{"before", "after"}));
}

TEST_F(NiDX9RendererFrameTest, TheDisplayListHoldsEachOnscreenBufferOnceUntilAUsableFrame) {
    const UINT uiPresents = m_pkControl->PresentCount();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The default group is used twice within one frame. The list must still hold the back buffer
    // once, or DisplayFrame would present it twice.
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    }
    EXPECT_EQ(m_spRenderer->GetDisplayList().GetSize(), 1u);
    EXPECT_EQ(m_spRenderer->GetDisplayList().GetHead(), BackBufferData());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_TRUE(m_spRenderer->GetDisplayList().IsEmpty());
    EXPECT_EQ(m_pkControl->PresentCount(), uiPresents + 1);

    // A frame on a lost device records the buffer but presents nothing.
    m_pkControl->LoseDevice();
    // Two lost frames in a row check that the list does not grow from frame to frame: the buffer
    // stays listed because nothing was presented, and is not added again.
    for (int i = 0; i < 2; i++) {
        RunFrame();
        EXPECT_EQ(m_spRenderer->GetDisplayList().GetSize(), 1u);
    }
    EXPECT_EQ(m_pkControl->PresentCount(), uiPresents + 1);

    // The first frame on the reset device starts with an empty list.
    m_pkControl->AllowReset();
    // BeginFrame itself performs the reset here, and the entry left from the lost frames has to be
    // gone afterwards. A stale one would be presented although this frame had not drawn to it.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->GetDisplayList().IsEmpty());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(m_pkControl->PresentCount(), uiPresents + 2);
}

TEST_F(NiDX9RendererFrameTest, ClearsTheRectangleOfTheCurrentTarget) {
    d3d9::Calls().SetRecording(true);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // Zero flags bind the group without clearing, so each clear in this test is one it issues
    // itself.
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->Clear(nullptr, NiRenderer::CLEAR_BACKBUFFER));
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    // The arguments run left, right, top, bottom in fractions of the target, with y upwards, so
    // top is 1 and bottom 0. The right edge is 0.5 * 800 = 400, which makes column 399 the last
    // red one and 400 the first blue one.
    const NiViewportRect kLeftHalf(0.0f, 0.5f, 1.0f, 0.0f);
    ASSERT_TRUE(m_spRenderer->Clear(&kLeftHalf, NiRenderer::CLEAR_BACKBUFFER));

    // The left half (0, 0, 400, 600) is red, the right half still blue.
    EXPECT_EQ(PixelRGB(0, 0), Packed(0xFFFF0000));
    EXPECT_EQ(PixelRGB(399, 599), Packed(0xFFFF0000));
    EXPECT_EQ(PixelRGB(400, 0), Packed(0xFF0000FF));
    EXPECT_EQ(PixelRGB(799, 599), Packed(0xFF0000FF));
    // The viewport covers the whole target again.
    EXPECT_EQ(m_spRenderer->GetViewport().Width, 800u);
    EXPECT_EQ(m_spRenderer->GetViewport().Height, 600u);

    // A screenshot across the edge of the two halves shows both colours.
    const NiPixelRect kAcross(398, 401, 10, 10);
    NiRefPtr<NiPixelData> spShot = m_spRenderer->TakeScreenShot(&kAcross);
    ASSERT_TRUE(spShot);
    ASSERT_EQ(spShot->GetWidth(), 4u);
    ASSERT_EQ(spShot->GetHeight(), 1u);
    const std::uint32_t uiBytes = BackBufferData()->GetPixelFormat()->GetBitsPerPixel() / 8u;
    // Reads from the first row only, which is the whole shot here. As in PixelRGB, the top byte of
    // 4-byte pixels is dropped so that the value can be compared with Packed.
    const auto ShotPixel = [&](std::uint32_t uiX) {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, spShot->GetPixels() + uiX * uiBytes, uiBytes);
        return uiBytes == 2 ? uiValue : uiValue & 0xFFFFFFu;
    };
    // Column x of the shot is column 398 + x of the screen, so 1 and 2 are 399 and 400, the pixels
    // on either side of the edge.
    EXPECT_EQ(ShotPixel(1), Packed(0xFFFF0000));
    EXPECT_EQ(ShotPixel(2), Packed(0xFF0000FF));

    // Depth and stencil go with the target when the group's depth buffer has them.
    d3d9::Calls().Clear();
    ASSERT_TRUE(m_spRenderer->Clear(nullptr, NiRenderer::CLEAR_ALL));
    std::vector<ClearCall> kCalls = ClearCalls();
    ASSERT_EQ(kCalls.size(), 1u);
    // One rectangle is passed even for a clear of the whole target. The colour is red because that
    // was the last background set, and it arrives as full ARGB whatever format the back buffer
    // has.
    EXPECT_EQ(kCalls[0].uiCount, 1u);
    EXPECT_EQ(kCalls[0].uiFlags, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    EXPECT_EQ(kCalls[0].uiColor, 0xFFFF0000u);

    // No flags: no clear at all.
    d3d9::Calls().Clear();
    ASSERT_TRUE(m_spRenderer->Clear(nullptr, 0));
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::Clear"), 0u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());

    // A group without depth/stencil data: the viewport is still set and the clear issued with
    // no Direct3D flags.
    NiRenderTargetGroupPtr spNoDepth = NiRenderTargetGroup::Create(
        m_spRenderer->GetDefaultRenderTargetGroup()->GetBuffer(0), m_spRenderer, nullptr);
    ASSERT_TRUE(spNoDepth);
    // This group shares the back buffer with the default group but was made with a null depth
    // buffer. The previous group had to be ended before it could be begun.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spNoDepth, 0));
    d3d9::Calls().Clear();
    ASSERT_TRUE(m_spRenderer->Clear(nullptr, NiRenderer::CLEAR_ZBUFFER));
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetViewport"), 1u);
    kCalls = ClearCalls();
    ASSERT_EQ(kCalls.size(), 1u);
    EXPECT_EQ(kCalls[0].uiFlags, 0u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}

// ExpectMatrix
//   Compares a Direct3D matrix with the rows expected.
void ExpectMatrix(const D3DMATRIX& kActual, const float (&afExpected)[4][4], const char* pcName) {
    // EXPECT is used and not ASSERT so that a wrong matrix reports every bad element at once. The
    // comparison allows 4 units in the last place, enough for entries such as 1.01 that are
    // computed by a different route.
    for (int iRow = 0; iRow < 4; iRow++) {
        for (int iCol = 0; iCol < 4; iCol++) {
            EXPECT_FLOAT_EQ(kActual.m[iRow][iCol], afExpected[iRow][iCol])
                << pcName << " [" << iRow << "][" << iCol << "]";
        }
    }
}

TEST_F(NiDX9RendererFrameTest, TheCameraGivesViewProjectionAndViewport) {
    const NiPoint3 kLoc(1.0f, 2.0f, 3.0f);
    const NiPoint3 kDir(0.0f, 0.0f, -1.0f);
    const NiPoint3 kUp(0.0f, 1.0f, 0.0f);
    const NiPoint3 kRight(1.0f, 0.0f, 0.0f);
    // The arguments run left, right, top, bottom, near, far. Left and right are uneven on purpose
    // for the test's sake: with a centred frustum the l + r terms would be zero and their sign
    // would go unchecked.
    const NiFrustum kFrustum(-0.5f, 1.5f, 1.0f, -1.0f, 1.0f, 101.0f);
    const NiViewportRect kPort(0.25f, 0.75f, 0.75f, 0.25f);

    struct Case {
        bool bMirror;
        bool bOrtho;
    };
    // Mirroring is tried with perspective only, so s is 1 in the orthographic case.
    for (const Case& kCase : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(kCase.bMirror) + std::to_string(kCase.bOrtho));
        m_spRenderer->SetLeftRightSwap(kCase.bMirror);
        EXPECT_EQ(m_spRenderer->GetRenderState()->GetLeftRightSwap(), kCase.bMirror);
        NiFrustum kUsed = kFrustum;
        kUsed.SetOrtho(kCase.bOrtho);
        m_spRenderer->SetCameraData(kLoc, kDir, kUp, kRight, kUsed, kPort);

        // R.L = 1, U.L = 2, D.L = -3.
        const float afView[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {-1, -2, 3, 1}};
        // Direct3D multiplies row vectors, so the translation stands in the last row. The view
        // matrix has right, up and direction as columns and the negated dot products with the
        // location below them; the inverse has the axes as rows and the location (1, 2, 3) itself.
        const float afInvView[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {1, 2, 3, 1}};
        ExpectMatrix(m_spRenderer->GetD3DView(), afView, "view");
        ExpectMatrix(m_spRenderer->GetInvView(), afInvView, "inverse view");

        // r - l = 2, t - b = 2, f - n = 100, l + r = 1.
        const float s = kCase.bMirror ? -1.0f : 1.0f;
        if (kCase.bOrtho) {
            // The scales are 2 / (r - l) = 1 and 2 / (t - b) = 1, depth is 1 / (f - n) = 0.01, and
            // the last row holds -(l + r) / (r - l) = -0.5 and -n / (f - n) = -0.01. Mirroring
            // would negate the first column.
            const float afProj[4][4] = {
                {s * 1.0f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.01f, 0}, {-s * 0.5f, 0, -0.01f, 1}};
            ExpectMatrix(m_spRenderer->GetD3DProj(), afProj, "orthographic");
        } else {
            // With near 1, 2n / (r - l) = 1 and the off-centre term -(l + r) / (r - l) = -0.5 sits
            // in the third row, to be scaled by depth. Depth uses f / (f - n) = 1.01 and -n * f /
            // (f - n) = -1.01. Mirroring flips the first column, giving -1 and +0.5.
            const float afProj[4][4] = {
                {s * 1.0f, 0, 0, 0}, {0, 1, 0, 0}, {-s * 0.5f, 0, 1.01f, 1}, {0, 0, -1.01f, 0}};
            ExpectMatrix(m_spRenderer->GetD3DProj(), afProj, "perspective");
        }
        const D3DVIEWPORT9& kViewport = m_spRenderer->GetViewport();
        // Viewport fractions have y upwards while Direct3D counts rows from the top, so Y = (1 -
        // 0.75) * 600 = 150. The others are X = 0.25 * 800 = 200, Width = 0.5 * 800 = 400 and
        // Height = 0.5 * 600 = 300.
        EXPECT_EQ(kViewport.X, 200u);
        EXPECT_EQ(kViewport.Y, 150u);
        EXPECT_EQ(kViewport.Width, 400u);
        EXPECT_EQ(kViewport.Height, 300u);
        EXPECT_EQ(kViewport.MinZ, 0.0f);
        EXPECT_EQ(kViewport.MaxZ, 1.0f);
        EXPECT_EQ(m_spRenderer->GetCameraRight(), kRight);
        EXPECT_EQ(m_spRenderer->GetCameraUp(), kUp);
    }

    // The screen-space camera: y downwards, half a pixel of shift.
    m_spRenderer->SetScreenSpaceCameraData(nullptr);
    const float afView[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {-0.5f, 0.5f, 1, 1}};
    const float afInvView[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, -1, 1}};
    // Clip space is 2 units wide over 800 pixels, so half a pixel is 1/800 across and 1/600 down.
    // The depth terms 1/9999 and -1/9999 match a near plane at 1 and a far plane at 10000.
    const float afProj[4][4] = {{2, 0, 0, 0},
                                {0, 2, 0, 0},
                                {0, 0, 1.0f / 9999.0f, 0},
                                {-1.0f / 800.0f, 1.0f / 600.0f, -1.0f / 9999.0f, 1}};
    ExpectMatrix(m_spRenderer->GetD3DView(), afView, "screen view");
    ExpectMatrix(m_spRenderer->GetInvView(), afInvView, "screen inverse view");
    ExpectMatrix(m_spRenderer->GetD3DProj(), afProj, "screen projection");
    EXPECT_EQ(m_spRenderer->GetViewport().X, 0u);
    EXPECT_EQ(m_spRenderer->GetViewport().Width, 800u);
    EXPECT_EQ(m_spRenderer->GetViewport().Height, 600u);
    EXPECT_EQ(m_spRenderer->GetCameraUp(), NiPoint3(0.0f, -1.0f, 0.0f));
    m_spRenderer->SetScreenSpaceCameraData(&kPort);
    EXPECT_EQ(m_spRenderer->GetViewport().X, 200u);
    EXPECT_EQ(m_spRenderer->GetViewport().Height, 300u);

    // While the device is lost nothing changes.
    m_pkControl->LoseDevice();
    // This call makes the renderer notice the loss. It answers false because the device has not
    // been allowed to reset, and from then on SetCameraData has to be ignored.
    ASSERT_FALSE(m_spRenderer->LostDeviceRestore());
    d3d9::Calls().Clear();
    m_spRenderer->SetCameraData(kLoc, kDir, kUp, kRight, kFrustum, NiViewportRect());
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetTransform"), 0u);
    // X is still 200 from kPort, the last viewport set while the device was usable; the rectangle
    // passed during the loss left no mark.
    EXPECT_EQ(m_spRenderer->GetViewport().X, 200u);
}

TEST_F(NiDX9RendererFrameTest, BackgroundColourChannelsAreTruncatedAndWrap) {
    struct Case {
        NiColorRGBA kColor;
        std::uint32_t uiARGB;
    };
    // Channels are multiplied by 255 and cut off, not rounded: 0.5 gives 127.5, so 0x7F, and 0.25
    // gives 63.75, so 0x3F. In the last row 382 is 0x17E and leaves 0x7E, -127 leaves 0x81, and
    // 0.999 gives 254, 0xFE.
    const Case akCases[] = {
        {NiColorRGBA(1.0f, 0.5f, 0.25f, 1.0f), 0xFFFF7F3F},
        {NiColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 0x00000000},
        // 1.5 x 255 = 382 keeps its low byte; -0.5 x 255 truncates to -127.
        {NiColorRGBA(1.5f, -0.5f, 0.999f, 0.5f), 0x7F7E81FE},
    };
    for (const Case& kCase : akCases) {
        m_spRenderer->SetBackgroundColor(kCase.kColor);
        EXPECT_EQ(m_spRenderer->GetBackgroundColorARGB(), kCase.uiARGB);
    }
    // A colour without alpha is stored as opaque. The components become 51, 102 and 153, which are
    // 0x33, 0x66 and 0x99.
    m_spRenderer->SetBackgroundColor(NiColor(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(m_spRenderer->GetBackgroundColorARGB(), 0xFF336699u);
    NiColorRGBA kBack;
    m_spRenderer->GetBackgroundColor(kBack);
    // Reading the colour back gives the stored byte divided by 255, not the float that was set, so
    // any precision lost in packing shows up here.
    EXPECT_FLOAT_EQ(kBack.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(kBack.a, 1.0f);

    m_spRenderer->SetMaxFogValue(0.0f);
    // A maximum of zero is replaced with 0.00001 when it is set, so readers of the value do not
    // see zero. The render-state cache is expected to report the same value as the renderer.
    EXPECT_FLOAT_EQ(m_spRenderer->GetMaxFogValue(), 0.00001f);
    m_spRenderer->SetMaxFogValue(0.75f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetRenderState()->GetMaxFogValue(), 0.75f);
}

TEST_F(NiDX9RendererFrameTest, AFailedBindRestoresThePreviousGroupOnce) {
    Ni2DBufferPtr spFirst = OffscreenBuffer(64, 64);
    Ni2DBufferPtr spSecond = OffscreenBuffer(64, 64);
    Ni2DBufferPtr spOther = OffscreenBuffer(64, 64);
    // The previous group has two buffers and the next one has one. Switching between them
    // therefore has to empty render target 1, and going back has to fill it again, which is what
    // the restore check depends on.
    NiRenderTargetGroupPtr spPrevious = NiRenderTargetGroup::Create(2, m_spRenderer);
    ASSERT_TRUE(spPrevious);
    ASSERT_TRUE(spPrevious->SetBuffer(spFirst, 0));
    ASSERT_TRUE(spPrevious->SetBuffer(spSecond, 1));
    NiRenderTargetGroupPtr spNext = NiRenderTargetGroup::Create(spOther, m_spRenderer, nullptr);
    ASSERT_TRUE(spNext);
    // The On... method is called directly, without BeginFrame and without a matching end call, so
    // the binding and its fallback are tested apart from the frame's state checks.
    ASSERT_TRUE(m_spRenderer->OnBeginUsingRenderTargetGroup(spPrevious, 0));
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), spPrevious);
    // An off-screen group is not the on-screen one.
    EXPECT_EQ(m_spRenderer->GetCurrentOnscreenRenderTargetGroup(),
              m_spRenderer->GetDefaultRenderTargetGroup());

    // The next group's buffer fails (after render target 1 was emptied); binding the
    // previous group again works.
    DebugOutputCapture kDebug;
    // The last argument lets one call through before the failure. The first SetRenderTarget
    // empties slot 1 and succeeds; the second, which binds the new buffer, fails, leaving the
    // device half switched.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetRenderTarget", D3DERR_INVALIDCALL, 1);
    EXPECT_FALSE(m_spRenderer->OnBeginUsingRenderTargetGroup(spNext, 0));
    EXPECT_EQ(kDebug.Text(), "NiDX9Renderer::BeginUsingRenderTargetGroup> Failed - Setting an "
                             "output target failed. Resetting to previous target.");
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), spPrevious);
    // Slot 1 must hold the second buffer's surface again. Restoring slot 0 alone would leave the
    // group current but incompletely bound.
    EXPECT_EQ(NiDX92DBufferData::GetCurrentRenderTarget(1),
              static_cast<NiDX92DBufferData*>(spSecond->GetRendererData())->GetSurface());

    // When the previous group cannot be bound either, the answer is false after one try.
    d3d9::Calls().Clear();
    d3d9::Calls().FailAlways("IDirect3DDevice9::SetRenderTarget", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_spRenderer->OnBeginUsingRenderTargetGroup(spNext, 0));
    // With every call failing, a fallback that tried to restore itself would go on without end.
    // The upper bound allows for one attempt at each group without fixing the exact number of
    // calls.
    EXPECT_LE(d3d9::Calls().Count("IDirect3DDevice9::SetRenderTarget"), 6u);
    d3d9::Calls().StopAllFailures();

    // Depth/stencil failures report their own texts.
    const std::unique_ptr<NiPixelFormat> spDepthFormat = NewPixelFormatFromD3DFormat(D3DFMT_D16);
    NiDepthStencilBufferPtr spDepth =
        NiDepthStencilBuffer::Create(64, 64, m_spRenderer, spDepthFormat.get());
    ASSERT_TRUE(spDepth);
    NiRenderTargetGroupPtr spWithDepth =
        NiRenderTargetGroup::Create(spOther, m_spRenderer, spDepth);
    ASSERT_TRUE(spWithDepth);
    kDebug.Clear();
    // The colour target is bound normally and the first depth call fails, so this reaches the
    // depth branch and its own message.
    d3d9::Calls().FailNext("IDirect3DDevice9::SetDepthStencilSurface", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_spRenderer->OnBeginUsingRenderTargetGroup(spWithDepth, 0));
    EXPECT_NE(kDebug.Text().find("Setting the depth/stencil buffer failed. Resetting to previous "
                                 "target."),
              std::string::npos);

    // The group with a depth buffer has to be current first. Only then does moving on to spNext,
    // which has none, require the device's depth surface to be set to null, the call made to fail
    // next.
    ASSERT_TRUE(m_spRenderer->OnBeginUsingRenderTargetGroup(spWithDepth, 0));
    kDebug.Clear();
    d3d9::Calls().FailNext("IDirect3DDevice9::SetDepthStencilSurface", D3DERR_INVALIDCALL);
    EXPECT_FALSE(m_spRenderer->OnBeginUsingRenderTargetGroup(spNext, 0));
    EXPECT_NE(kDebug.Text().find("Setting the depth/stencil buffer to NULL failed. Resetting to "
                                 "previous target."),
              std::string::npos);
    // The default group is bound again at the end so that the off-screen buffers, which the test
    // is about to release, are no longer the current targets.
    ASSERT_TRUE(m_spRenderer->OnBeginUsingRenderTargetGroup(
        m_spRenderer->GetDefaultRenderTargetGroup(), 0));
}

TEST_F(NiDX9RendererFrameTest, TheRendererMakesItsHelpersAndTheFilterTables) {
    EXPECT_NE(m_spRenderer->GetLightManager(), nullptr);
    EXPECT_NE(m_spRenderer->GetTextureManager(), nullptr);
    struct FilterCase {
        std::uint32_t uiMode;
        std::uint32_t auiFilters[3];
    };
    // The three values are compared in the order the table stores them. Modes 0 and 1 end in
    // D3DTEXF_NONE, while the other four pair point or linear filtering with a real third filter.
    const FilterCase akFilters[] = {
        {0, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE}},
        {1, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE}},
        {2, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR}},
        {3, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT}},
        {4, {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR}},
        {5, {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT}},
    };
    for (const FilterCase& kCase : akFilters) {
        const std::uint32_t* puiFilters = m_spRenderer->GetTextureFilter(kCase.uiMode);
        ASSERT_NE(puiFilters, nullptr);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(puiFilters[i], kCase.auiFilters[i]) << kCase.uiMode;
        }
    }
    // Mode 6 is the first value past the table; the lookup must answer null and not read beyond
    // the end. The clamp table does the same at 4.
    EXPECT_EQ(m_spRenderer->GetTextureFilter(6), nullptr);
    EXPECT_EQ(m_spRenderer->GetTextureClamp(1)[0], static_cast<std::uint32_t>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(m_spRenderer->GetTextureClamp(1)[1], static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
    EXPECT_EQ(m_spRenderer->GetTextureClamp(2)[0], static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
    EXPECT_EQ(m_spRenderer->GetTextureClamp(4), nullptr);
    // The expected flags depend on what the device reports: with projected textures supported,
    // three coordinates are sent and the division is left to the hardware; otherwise plain
    // two-coordinate transforms are expected.
    const bool bProjected =
        (m_spRenderer->GetDeviceCaps().TextureCaps & D3DPTEXTURECAPS_PROJECTED) != 0;
    EXPECT_EQ(m_spRenderer->GetProjectedTextureFlags(),
              bProjected ? static_cast<std::uint32_t>(D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                         : static_cast<std::uint32_t>(D3DTTFF_COUNT2));
}

TEST_F(NiDX9RendererFrameTest, ADestroyedLightLeavesTheLightManager) {
    NiPointLightPtr spLight = new NiPointLight;
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
    spEffects->AddEffect(spLight);
    NiVertexColorPropertyPtr spVertexColor = new NiVertexColorProperty;
    // The manager gives a light its renderer data when it first meets it in an effect state.
    // Without this step the light would be unknown to the manager and its destruction would
    // disable nothing.
    m_spRenderer->GetLightManager()->SetState(spEffects, nullptr, spVertexColor);
    ASSERT_NE(spLight->GetRendererData(), nullptr);
    // Recording starts after SetState, so the calls that enabled the light are not among the
    // records counted below.
    d3d9::Calls().SetRecording(true);
    // The effect state was given the light, so both pointers are dropped to let the light be
    // destroyed. Its destruction has to reach the manager, which would otherwise keep an entry for
    // a light that no longer exists.
    spEffects = nullptr;
    spLight = nullptr;
    // The light's Direct3D light was disabled as it went.
    const std::vector<d3d9::CallRecord> kEnables =
        d3d9::Calls().RecordsOf("IDirect3DDevice9::LightEnable");
    ASSERT_EQ(kEnables.size(), 1u);
    // Argument 1 of LightEnable is the enable flag, so 0 means the light was switched off.
    EXPECT_EQ(kEnables[0].Args[1], 0u);
    // A reset purges every light the manager holds: none is left to touch.
    m_pkControl->LoseDevice();
    m_pkControl->AllowReset();
    EXPECT_TRUE(m_spRenderer->LostDeviceRestore());
}

// A shader that counts what the renderer tells it.
class CountingShader : public NiD3DShaderInterface {
public:
    void OnDeviceLost() override { m_iLost++; }
    void OnDeviceReset() override { m_iReset++; }
    void DestroyRendererData() override {
        m_iDestroyed++;
        // The base version still has to run after the count; without it the shader would keep its
        // renderer data and the checks made after the renderer is gone would not hold.
        NiD3DShaderInterface::DestroyRendererData();
    }
    int m_iLost = 0;
    int m_iReset = 0;
    int m_iDestroyed = 0;
};

TEST_F(NiDX9RendererFrameTest, RegisteredShadersHearOfResetsAndArePurgedWithTheRenderer) {
    NiRefPtr<CountingShader> spKept = new CountingShader;
    NiRefPtr<CountingShader> spReleased = new CountingShader;
    for (CountingShader* pkShader :
         {static_cast<CountingShader*>(spKept), static_cast<CountingShader*>(spReleased)}) {
        // Initialize gives the shader its renderer, device and render state; registering it is a
        // separate step that makes the renderer tell it about resets and its own end.
        ASSERT_TRUE(pkShader->Initialize(m_spRenderer));
        m_spRenderer->RegisterD3DShader(pkShader);
    }
    EXPECT_EQ(spKept->GetD3DDevice(), m_pkDevice);
    EXPECT_EQ(spKept->GetD3DRenderState(), m_spRenderer->GetRenderState());

    m_pkControl->LoseDevice();
    m_pkControl->AllowReset();
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(spKept->m_iLost, 1);
    EXPECT_EQ(spKept->m_iReset, 1);

    // Releasing takes the shader off the renderer's list and clears its renderer and device
    // pointers. DestroyRendererData is not called for it, neither here nor when the renderer goes,
    // hence the count of 0 at the end.
    m_spRenderer->ReleaseD3DShader(spReleased);
    EXPECT_EQ(spReleased->GetD3DRenderer(), nullptr);
    EXPECT_EQ(spReleased->GetD3DDevice(), nullptr);

    // The shaders outlive the renderer here. The one still registered must be told to destroy its
    // data exactly once and lose its pointers, or it would be left with a dangling device.
    m_spRenderer = nullptr;
    EXPECT_EQ(spKept->m_iDestroyed, 1);
    EXPECT_FALSE(spKept->IsInitialized());
    EXPECT_EQ(spKept->GetD3DRenderer(), nullptr);
    EXPECT_EQ(spKept->GetD3DDevice(), nullptr);
    EXPECT_EQ(spReleased->m_iDestroyed, 0);
    // The device went with the renderer: the shaders held no reference past it.
    EXPECT_EQ(d3d9::NewestDevice(), nullptr);
}

TEST_F(NiDX9RendererFrameTest, ReleasingAProgramUnbindsAndReleasesItsShader) {
    const std::vector<DWORD> kVs11 = {0xFFFE0101, 0x0000001F, 0x80000000, 0x900F0000, 0x00000014,
                                      0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF};
    const std::vector<DWORD> kPs20 = {0xFFFF0200, 0x05000051, 0xA00F0000, 0x3F800000,
                                      0x00000000, 0x00000000, 0x3F800000, 0x02000001,
                                      0x800F0800, 0xA0E40000, 0x0000FFFF};
    IDirect3DVertexShader9* pkVs = nullptr;
    IDirect3DPixelShader9* pkPs = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVs11.data(), &pkVs), D3D_OK);
    ASSERT_EQ(m_pkDevice->CreatePixelShader(kPs20.data(), &pkPs), D3D_OK);
    NiDX9RenderStateCache* pkCache = m_spRenderer->GetRenderState();
    // Both shaders are made current through the cache, so that releasing the programs has
    // something to unbind.
    pkCache->SetVertexShader(pkVs, false);
    pkCache->SetPixelShader(pkPs, false);

    NiRefPtr<NiD3DVertexShader> spVertex = new NiD3DVertexShader;
    NiRefPtr<NiD3DPixelShader> spPixel = new NiD3DPixelShader;
    // The program takes over a reference when the shader is set. This extra one belongs to the
    // test and keeps the vertex shader alive for the final count: 2 references, 1 after the
    // program's release, 0 after the test's own. The pixel shader gets no extra reference and must
    // not be touched afterwards.
    pkVs->AddRef();
    spVertex->SetVertexShader(pkVs);
    spPixel->SetPixelShader(pkPs);
    m_spRenderer->ReleaseVertexShader(spVertex);
    m_spRenderer->ReleasePixelShader(spPixel);
    EXPECT_EQ(spVertex->GetVertexShader(), nullptr);
    EXPECT_EQ(spPixel->GetPixelShader(), nullptr);
    EXPECT_EQ(pkCache->GetVertexShader(), nullptr);
    EXPECT_EQ(pkCache->GetPixelShader(), nullptr);
    // The program's reference went; the test's own is the last one.
    EXPECT_EQ(pkVs->Release(), 0u);

    // A program without a shader only unbinds.
    m_spRenderer->ReleaseVertexShader(spVertex);
    // A null program is accepted as well as an empty one.
    m_spRenderer->ReleasePixelShader(nullptr);
}

} // namespace

// Answers false once, after the device was reset: the renderer's reset then fails although the
// device itself is usable again.
bool FailOnceAfterReset(bool bBeforeReset, void* pvData) {
    // The flag lives in the caller and must outlast the registration. The call before a reset
    // passes; the first call after one sets the flag and fails; later ones pass, so the retry in
    // the next frame succeeds.
    bool* pbFailed = static_cast<bool*>(pvData);
    if (bBeforeReset || *pbFailed) {
        return true;
    }
    *pbFailed = true;
    return false;
}

TEST_F(NiDX9RendererFrameTest, AFailedResetLeavesTheRendererLostUntilAResetSucceeds) {
    // Each road that resets the device, made to fail once: the renderer reports the failure,
    // stays lost (nothing is drawn), and the next frame's reset makes it draw again.
    enum class Road { Restore, RestoreAfterNotification, Recreate, RecreateLostDuringReset };
    struct Case {
        const char* pcWhat;
        Road eRoad;
    };
    const Case akCases[] = {
        {"the device refuses the reset of a lost device", Road::Restore},
        {"a notification fails after the device was reset", Road::RestoreAfterNotification},
        {"the device refuses both parameter sets of a recreate", Road::Recreate},
        {"the device is lost while a recreate resets it", Road::RecreateLostDuringReset},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        bool bNotificationFailed = false;
        switch (kCase.eRoad) {
        case Road::Restore:
        case Road::RestoreAfterNotification:
            m_pkControl->LoseDevice();
            // A frame on the lost device lets the renderer notice the loss before the reset is
            // allowed, so that LostDeviceRestore starts from a renderer that already knows it is
            // lost.
            RunFrame();
            m_pkControl->AllowReset();
            if (kCase.eRoad == Road::Restore) {
                // One failure is enough on this road, and it is used up by the LostDeviceRestore
                // below, so the next frame's reset goes through.
                d3d9::Calls().FailNext("IDirect3DDevice9::Reset", D3DERR_INVALIDCALL);
            } else {
                m_spRenderer->AddResetNotificationFunc(FailOnceAfterReset, &bNotificationFailed);
            }
            EXPECT_FALSE(m_spRenderer->LostDeviceRestore());
            break;
        case Road::Recreate:
        case Road::RecreateLostDuringReset:
            // Recreate may try a second parameter set after the first is refused, so every Reset
            // has to fail until the call returns; a single failure would let the second attempt
            // succeed. The failure is lifted straight afterwards so that the next frame can
            // recover.
            d3d9::Calls().FailAlways("IDirect3DDevice9::Reset", kCase.eRoad == Road::Recreate
                                                                    ? D3DERR_INVALIDCALL
                                                                    : D3DERR_DEVICELOST);
            EXPECT_EQ(m_spRenderer->Recreate(0, 0, 0, nullptr), 0u);
            d3d9::Calls().StopFailing("IDirect3DDevice9::Reset");
            break;
        }
        EXPECT_TRUE(m_spRenderer->IsDeviceLost());

        // The next frame resets the device again and draws; so does every frame after it.
        const UINT uiPresents = m_pkControl->PresentCount();
        const std::uint32_t uiResets = m_spRenderer->GetResetCounter();
        RunFrame();
        EXPECT_FALSE(m_spRenderer->IsDeviceLost());
        EXPECT_EQ(m_spRenderer->GetResetCounter(), uiResets + 1);
        RunFrame();
        EXPECT_EQ(m_pkControl->PresentCount(), uiPresents + 2);
        EXPECT_NE(BackBufferData()->GetSurface(), nullptr);
        // The registered pointer refers to a variable of this loop pass, so it must be removed
        // before the next pass begins. On the roads that never registered the function there is
        // nothing to remove, and the answer is ignored.
        m_spRenderer->RemoveResetNotificationFunc(FailOnceAfterReset, &bNotificationFailed);
    }
}
