/*
 * Checks how a Direct3D 9 renderer makes, tracks, locks, purges and removes the device-side data
 * of textures, using a Direct3D layer that records calls and can be told to fail them. The fixture
 * builds the renderer through MakeRenderer; a test then creates textures, reads the recorded calls
 * and compares the textures' data with the renderer's maps. MakeRenderer has to run first, since
 * it creates the device and starts the log afresh. Armed failures are shared state that TearDown
 * clears before it checks that the count of live objects is back at its starting value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/NiRefObject.h"
#include "engine/core/target/NiDepthStencilBuffer.h"
#include "engine/core/target/NiDynamicTexture.h"
#include "engine/core/target/NiGeneratedPixelData.h"
#include "engine/core/target/NiRenderedCubeMap.h"
#include "engine/core/target/NiRenderedTexture.h"
#include "engine/core/target/NiSourceCubeMap.h"
#include "engine/renderer/dx9/NiDX92DBufferData.h"
#include "engine/renderer/dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer/dx9/NiDX9RenderStateCache.h"
#include "engine/renderer/dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9TextureData.h"
#include "engine/renderer/dx9/NiDX9TextureManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/LayerSettings.h"
#include "platform/d3d9/SystemDescription.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// TestWindow
//   The window handle the renderers draw into.
HWND TestWindow() {
    // The address of a static is non-null and the same on every call, which is all that is asked
    // of the handle here; no real window stands behind it.
    static int iWindow = 0;
    return &iWindow;
}

// Data some other renderer made: no Direct3D 9 texture data at all.
class ForeignData : public NiTextureRendererData {
public:
    std::uint32_t GetWidth() const override { return 1; }
    std::uint32_t GetHeight() const override { return 1; }
};

// Data
//   A texture's renderer data as the Direct3D 9 renderer's texture data; null for none.
NiDX9TextureData* Data(const NiTexture* pkTexture) {
    // The cast gives null in two cases: the texture has no data, or it has data of another kind
    // such as ForeignData. Callers that dereference the result must know that neither applies.
    return dynamic_cast<NiDX9TextureData*>(pkTexture->GetRendererData());
}

// Records
//   The kept calls of that name.
std::vector<d3d9::CallRecord> Records(const char* pcName) {
    return d3d9::Calls().RecordsOf(pcName);
}

// Arg
//   Argument uiIndex of a call as a 64-bit value, for comparisons with Direct3D values.
template <class T>
std::uint64_t Arg(T tValue) {
    // The log keeps arguments as wide unsigned numbers, while the expected values are enums, flags
    // or pointer-sized integers. One common type lets EXPECT_EQ compare them without mixed signs.
    return static_cast<std::uint64_t>(tValue);
}

// A windowed 800 x 600 renderer on the system the test describes, with recording on once it
// exists.
class NiDX9TextureRendererDataTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        // The engine's replacement images are kept between tests; they are no leak.
        ReleaseGeneratedPixelData();
        // The baseline is taken after the release above. Were it taken before, two images left by
        // an earlier test would make it N + 2, and the check in TearDown, which counts after its
        // own release, would see N and fail.
        m_uiLiveObjects = NiRefObject::GetLiveObjectCount();
    }
    void TearDown() override {
        // Failures still armed by a test must not strike the calls made while the renderer is torn
        // down, so they go first.
        d3d9::Calls().StopAllFailures();
        // The test body has ended, so its local smart pointers are already gone. The fixture's
        // reference to the renderer has to be dropped before the count below, or the renderer and
        // what it holds would look like a leak.
        m_spRenderer = nullptr;
        ReleaseGeneratedPixelData();
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveObjects);
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // MakeRenderer
    //   The renderer, on a device with or without dynamic textures.
    NiDX9Renderer* MakeRenderer(bool bDynamicTextures = true) {
        if (!bDynamicTextures) {
            // The changed description has to be in place before Create, because the renderer takes
            // its capabilities from the system it is created on.
            d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
            // Clears one capability bit and leaves the rest of the default adapter as it is, so a
            // test with false differs from one with true in dynamic textures alone.
            kSystem.Adapters[0].Hal.Caps.Caps2 &= ~static_cast<DWORD>(D3DCAPS2_DYNAMICTEXTURES);
            d3d9::SetSystemDescription(kSystem);
        }
        m_spRenderer = NiDX9Renderer::Create(800, 600, 0, TestWindow(), TestWindow());
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is
        // reported here but does not stop the test.
        EXPECT_TRUE(m_spRenderer);
        // Drops what was logged while the renderer was being created. Tests rely on this when they
        // expect exactly one or two CreateTexture calls.
        d3d9::Calls().Clear();
        d3d9::Calls().SetRecording(true);
        // The caller gets a plain pointer; the fixture's smart pointer owns the renderer and keeps
        // it alive until TearDown.
        return m_spRenderer;
    }

    // RenderedCount / CubeCount / DynamicCount
    //   The entries of the renderer's maps.
    std::uint32_t RenderedCount() const { return m_spRenderer->GetRenderedTextures().GetCount(); }
    std::uint32_t CubeCount() const { return m_spRenderer->GetRenderedCubeMaps().GetCount(); }
    std::uint32_t DynamicCount() const { return m_spRenderer->GetDynamicTextures().GetCount(); }

    NiDX9RendererPtr m_spRenderer;
    std::uint32_t m_uiLiveObjects = 0;
};

} // namespace

TEST_F(NiDX9TextureRendererDataTest, ARenderedTextureGetsARenderTargetAndItsBufferTheLevel) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(64, 32, pkRenderer);
    ASSERT_TRUE(spTexture);

    // One render-target texture of one level in the default pool, in the format the default
    // preferences choose from the render-target table.
    const NiPixelFormat* pkExpected = ChooseTargetFormat(
        NiTexture::FormatPrefs(),
        pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_TEXTURE));
    ASSERT_NE(pkExpected, nullptr);
    const std::vector<d3d9::CallRecord> kCreates = Records("IDirect3DDevice9::CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // The arguments are logged in the order of the Direct3D call: width, height, levels, usage,
    // format, pool. Index 3 is therefore the usage and index 5 the pool.
    EXPECT_EQ(kCreates[0].Args[0], 64u);
    EXPECT_EQ(kCreates[0].Args[1], 32u);
    EXPECT_EQ(kCreates[0].Args[2], 1u);
    EXPECT_EQ(kCreates[0].Args[3], Arg(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(kCreates[0].Args[4], Arg(DetermineD3DFormat(*pkExpected)));
    EXPECT_EQ(kCreates[0].Args[5], Arg(D3DPOOL_DEFAULT));

    NiDX9TextureData* pkData = Data(spTexture);
    ASSERT_NE(pkData, nullptr);
    // The three GetAs calls tell the kinds of data apart: the one that matches returns the same
    // object, the others null. The renderer's lock and unlock checks further down depend on such
    // an answer.
    EXPECT_EQ(pkData->GetAsRenderedTexture(), pkData);
    EXPECT_EQ(pkData->GetAsDynamicTexture(), nullptr);
    EXPECT_EQ(pkData->GetAsSourceTexture(), nullptr);
    EXPECT_EQ(pkData->GetTexture(), spTexture);
    EXPECT_EQ(pkData->GetWidth(), 64u);
    EXPECT_EQ(pkData->GetHeight(), 32u);
    EXPECT_EQ(pkData->GetLevels(), 1u);
    EXPECT_EQ(*pkData->GetPixelFormat(), *pkExpected);
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    EXPECT_EQ(pkData->GetD3DTexture()->GetType(), D3DRTYPE_TEXTURE);

    // The buffer draws into level 0 of that texture.
    Ni2DBuffer* pkBuffer = spTexture->GetBuffer();
    ASSERT_NE(pkBuffer, nullptr);
    NiDX9TextureBufferData* pkBufferData =
        dynamic_cast<NiDX9TextureBufferData*>(pkBuffer->GetRendererData());
    ASSERT_NE(pkBufferData, nullptr);
    // The buffer has no texture of its own. It refers to the one that the texture's data holds,
    // which is why both must be given up together when the texture is purged.
    EXPECT_EQ(pkBufferData->GetTexture(), pkData->GetD3DTexture());
    EXPECT_NE(pkBufferData->GetSurface(), nullptr);

    // Tracked until the texture goes.
    NiDX9RenderedTextureData* pkEntry = nullptr;
    // The map is keyed by the texture and writes the entry it finds to the second argument, which
    // starts null so that a miss could not pass the comparison below.
    EXPECT_TRUE(pkRenderer->GetRenderedTextures().GetAt(spTexture, pkEntry));
    EXPECT_EQ(pkEntry, pkData->GetAsRenderedTexture());
    EXPECT_EQ(RenderedCount(), 1u);
    // Asking again keeps the data.
    EXPECT_TRUE(pkRenderer->CreateRenderedTextureRendererData(spTexture));
    EXPECT_EQ(Data(spTexture), pkData);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateTexture"), 1u);

    // This drops the test's reference, the last one, so the texture is destroyed. Its entry must
    // go with it, because a map entry left behind would point at a texture that no longer exists.
    spTexture = nullptr;
    EXPECT_EQ(RenderedCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, ADestroyedTextureLeavesNoStageHoldingIt) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, pkRenderer);
    ASSERT_TRUE(spTexture);
    // A plain pointer without a reference of its own. Once the texture is gone it must not be
    // followed, and the checks at the end compare the cache with null instead.
    IDirect3DBaseTexture9* pkD3DTexture = Data(spTexture)->GetD3DTexture();
    NiDX9RenderStateCache* pkCache = pkRenderer->GetRenderState();
    pkCache->SetTexture(0, pkD3DTexture);
    // A second stage, away from the first, shows that the clean-up goes through the stages and
    // does not stop at the first match.
    pkCache->SetTexture(3, pkD3DTexture);
    // Shows that the cache really took the texture; without this the null found at the end would
    // prove nothing.
    ASSERT_EQ(pkCache->GetTexture(3), pkD3DTexture);
    spTexture = nullptr;
    EXPECT_EQ(pkCache->GetTexture(0), nullptr);
    EXPECT_EQ(pkCache->GetTexture(3), nullptr);
}

TEST_F(NiDX9TextureRendererDataTest, ARenderedTextureThatCannotBeMadeHasNoDataAndNoEntry) {
    struct Case {
        const char* pcName;
        NiTexture::FormatPrefs kPrefs;
        std::function<void()> pfnArrange;
        const char* pcDebug; // null: no text
    };
    // The three cases fail at successive steps: choosing a format, creating the texture, and
    // fetching its level surface for the buffer. The last expected text ends after the dash, so
    // the name of the error is left unchecked there.
    const Case akCases[] = {
        {"no format for layout 14", NiTexture::FormatPrefs(14, 0, 0), [] {}, nullptr},
        {"texture refused", NiTexture::FormatPrefs(),
         [] { d3d9::Calls().FailNext("IDirect3DDevice9::CreateTexture", D3DERR_OUTOFVIDEOMEMORY); },
         "NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - "
         "D3DERR_OUTOFVIDEOMEMORY"},
        {"level surface refused", NiTexture::FormatPrefs(),
         [] { d3d9::Calls().FailNext("IDirect3DTexture9::GetSurfaceLevel", D3DERR_INVALIDCALL); },
         "NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create - "},
    };
    NiDX9Renderer* pkRenderer = MakeRenderer();
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // The failure is armed right before the creation it is meant for. Building the table only
        // stored the functions, so nothing was armed while the renderer was being made.
        kCase.pfnArrange();
        DebugOutputCapture kDebug;
        EXPECT_FALSE(NiRenderedTexture::Create(64, 64, pkRenderer, kCase.kPrefs));
        if (kCase.pcDebug) {
            EXPECT_NE(kDebug.Text().find(kCase.pcDebug), std::string::npos) << kDebug.Text();
        }
        EXPECT_EQ(RenderedCount(), 0u);
        // Keeps a failure that was not used up in one case from striking the next.
        d3d9::Calls().StopAllFailures();
    }
    // The first case asks for no texture, the second has its request refused and the third has it
    // granted: 0 + 1 + 1 = 2. A refused call is counted like any other.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateTexture"), 2u)
        << "no texture is asked for without a format";
}

TEST_F(NiDX9TextureRendererDataTest, ARenderedCubeMapGetsSixFaceBuffersOfOneCubeTexture) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(32, pkRenderer);
    ASSERT_TRUE(spCube);

    const NiPixelFormat* pkChosen = ChooseTargetFormat(
        NiTexture::FormatPrefs(),
        pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_RENDERED_CUBE));
    ASSERT_NE(pkChosen, nullptr);
    const std::vector<d3d9::CallRecord> kCreates = Records("IDirect3DDevice9::CreateCubeTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // CreateCubeTexture takes one edge length in place of width and height, so the later arguments
    // sit one place lower than in CreateTexture: usage is index 2, format 3 and pool 4.
    EXPECT_EQ(kCreates[0].Args[0], 32u);
    EXPECT_EQ(kCreates[0].Args[1], 1u);
    EXPECT_EQ(kCreates[0].Args[2], Arg(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(kCreates[0].Args[3], Arg(DetermineD3DFormat(*pkChosen)));
    EXPECT_EQ(kCreates[0].Args[4], Arg(D3DPOOL_DEFAULT));

    NiDX9TextureData* pkData = Data(spCube);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetAsRenderedTexture(), pkData);
    EXPECT_EQ(pkData->GetWidth(), 32u);
    EXPECT_EQ(pkData->GetHeight(), 32u);
    EXPECT_EQ(pkData->GetLevels(), 1u);
    // The cube's data keeps the default record.
    EXPECT_EQ(*pkData->GetPixelFormat(), NiPixelFormat());
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    EXPECT_EQ(pkData->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);

    // Every face's surface is compared with those of the faces before it. With six faces that
    // makes 0 + 1 + 2 + 3 + 4 + 5 = 15 comparisons, enough to show that no two faces share a
    // surface.
    std::vector<IDirect3DSurface9*> kSurfaces;
    for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_NUM; uiFace++) {
        NiDX9TextureBufferData* pkFace =
            dynamic_cast<NiDX9TextureBufferData*>(spCube->GetFaceBuffer(uiFace)->GetRendererData());
        // An assertion, not an expectation, because the lines below dereference the pointer.
        ASSERT_NE(pkFace, nullptr) << uiFace;
        EXPECT_EQ(pkFace->GetTexture(), pkData->GetD3DTexture()) << uiFace;
        ASSERT_NE(pkFace->GetSurface(), nullptr) << uiFace;
        for (IDirect3DSurface9* pkEarlier : kSurfaces) {
            EXPECT_NE(pkFace->GetSurface(), pkEarlier) << uiFace;
        }
        kSurfaces.push_back(pkFace->GetSurface());
    }

    EXPECT_EQ(CubeCount(), 1u);
    EXPECT_EQ(RenderedCount(), 0u) << "a cube map is tracked as a cube map only";
    spCube = nullptr;
    EXPECT_EQ(CubeCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, ACubeMapWhoseFourthFaceFailsIsNotMade) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    // The last argument is the number of calls let through first. With 3, the surfaces of faces 0
    // to 2 are handed out and the request for face 3 fails.
    d3d9::Calls().FailNext("IDirect3DCubeTexture9::GetCubeMapSurface", D3DERR_INVALIDCALL, 3);
    DebugOutputCapture kDebug;
    // By now three faces have succeeded, so the refused map has work to undo. Counted objects it
    // left behind would show in TearDown.
    EXPECT_FALSE(NiRenderedCubeMap::Create(32, pkRenderer));
    EXPECT_NE(kDebug.Text().find(
                  "NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace - "),
              std::string::npos);
    EXPECT_EQ(CubeCount(), 0u);

    // The same capture goes on collecting, so the text of the first failure is still in it. The
    // second search cannot be met by it, since the two messages name different functions.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateCubeTexture", E_OUTOFMEMORY);
    EXPECT_FALSE(NiRenderedCubeMap::Create(32, pkRenderer));
    EXPECT_NE(
        kDebug.Text().find(
            "NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - E_OUTOFMEMORY"),
        std::string::npos);
    EXPECT_EQ(CubeCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, ADynamicTextureWithDynamicTexturesLocksItsOwnTexture) {
    NiDX9Renderer* pkRenderer = MakeRenderer(true);
    ASSERT_TRUE(pkRenderer->GetDynamicTexturesCapable());
    // No renderer is passed here, unlike for rendered textures and cube maps, yet the data ends up
    // in this renderer's map. The renderer must therefore exist before the texture is created.
    NiDynamicTexturePtr spTexture = NiDynamicTexture::Create(16, 8);
    ASSERT_TRUE(spTexture);

    const std::vector<d3d9::CallRecord> kCreates = Records("IDirect3DDevice9::CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    EXPECT_EQ(kCreates[0].Args[0], 16u);
    EXPECT_EQ(kCreates[0].Args[1], 8u);
    EXPECT_EQ(kCreates[0].Args[2], 1u);
    EXPECT_EQ(kCreates[0].Args[3], Arg(D3DUSAGE_DYNAMIC));
    EXPECT_EQ(kCreates[0].Args[5], Arg(D3DPOOL_DEFAULT));

    NiDX9TextureData* pkData = Data(spTexture);
    ASSERT_NE(pkData, nullptr);
    NiDX9DynamicTextureData* pkDynamic = pkData->GetAsDynamicTexture();
    // The base pointer and the dynamic one must be the same object, since the test goes on to read
    // the lock state through the latter.
    ASSERT_EQ(pkDynamic, pkData);
    EXPECT_EQ(pkData->GetAsRenderedTexture(), nullptr);
    EXPECT_EQ(pkDynamic->GetStagingTexture(), nullptr);
    EXPECT_FALSE(pkDynamic->GetLocked());
    EXPECT_EQ(*pkData->GetPixelFormat(),
              *ChooseTargetFormat(NiTexture::FormatPrefs(), pkRenderer->GetTextureFormatTable(
                                                                NiDX9Renderer::TEX_TABLE_TEXTURE)));
    EXPECT_EQ(DynamicCount(), 1u);
    EXPECT_TRUE(pkRenderer->CreateDynamicTextureRendererData(spTexture));
    EXPECT_EQ(Data(spTexture), pkData) << "dynamic data is kept";

    // Starts at a value no lock would give, so that the check below sees what Lock wrote.
    std::int32_t iPitch = -1;
    void* pvTexels = spTexture->Lock(iPitch);
    ASSERT_NE(pvTexels, nullptr);
    // A row holds 16 texels of 4 bytes, 64 in all. The pitch may be larger because a driver can
    // pad rows, so writers must step by the pitch and not by the width.
    EXPECT_GE(iPitch, 16 * 4);
    EXPECT_TRUE(pkDynamic->GetLocked());
    const std::vector<d3d9::CallRecord> kLocks = Records("IDirect3DTexture9::LockRect");
    ASSERT_EQ(kLocks.size(), 1u);
    // LockRect takes level, locked rectangle, region and flags, which makes index 0 the level and
    // index 3 the flags.
    EXPECT_EQ(kLocks[0].Args[0], 0u);
    // Discarding lets the driver hand out fresh memory instead of waiting for the device, so the
    // old texels are lost and the caller has to write the whole image again.
    EXPECT_EQ(kLocks[0].Args[3], Arg(D3DLOCK_DISCARD));

    // A second lock is refused and says pitch 0.
    iPitch = -1;
    EXPECT_EQ(spTexture->Lock(iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    // The refusal comes from the renderer's own lock state: the count is still 1, so the second
    // request did not reach Direct3D.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DTexture9::LockRect"), 1u);

    EXPECT_TRUE(spTexture->UnLock());
    EXPECT_FALSE(pkDynamic->GetLocked());
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DTexture9::UnlockRect"), 1u);
    // The locked texture is the one drawn from, so there is nothing to copy after unlocking.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::UpdateTexture"), 0u);

    spTexture = nullptr;
    EXPECT_EQ(DynamicCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, ADynamicTextureWithoutDynamicTexturesWritesAStagingCopy) {
    NiDX9Renderer* pkRenderer = MakeRenderer(false);
    ASSERT_FALSE(pkRenderer->GetDynamicTexturesCapable());
    NiDynamicTexturePtr spTexture = NiDynamicTexture::Create(16, 16);
    ASSERT_TRUE(spTexture);

    const std::vector<d3d9::CallRecord> kCreates = Records("IDirect3DDevice9::CreateTexture");
    // A default-pool texture without the dynamic usage cannot be locked. Writing therefore needs a
    // second texture in system memory, and the order seen here, drawn texture first and staging
    // second, is what the failure test below builds on.
    ASSERT_EQ(kCreates.size(), 2u);
    EXPECT_EQ(kCreates[0].Args[3], 0u);
    EXPECT_EQ(kCreates[0].Args[5], Arg(D3DPOOL_DEFAULT));
    EXPECT_EQ(kCreates[1].Args[3], 0u);
    EXPECT_EQ(kCreates[1].Args[5], Arg(D3DPOOL_SYSTEMMEM));
    // UpdateTexture copies without converting, so both textures must have the same format.
    EXPECT_EQ(kCreates[0].Args[4], kCreates[1].Args[4]);

    NiDX9DynamicTextureData* pkDynamic = Data(spTexture)->GetAsDynamicTexture();
    ASSERT_NE(pkDynamic, nullptr);
    IDirect3DTexture9* pkStaging = pkDynamic->GetStagingTexture();
    ASSERT_NE(pkStaging, nullptr);
    // The staging texture is cast to the base interface so that both sides of the comparison have
    // the same type.
    EXPECT_NE(static_cast<IDirect3DBaseTexture9*>(pkStaging), pkDynamic->GetD3DTexture());

    std::int32_t iPitch = 0;
    void* pvTexels = spTexture->Lock(iPitch);
    ASSERT_NE(pvTexels, nullptr);
    EXPECT_GE(iPitch, 16 * 4);
    const std::vector<d3d9::CallRecord> kLocks = Records("IDirect3DTexture9::LockRect");
    ASSERT_EQ(kLocks.size(), 1u);
    EXPECT_EQ(kLocks[0].Args[3], 0u) << "the staging texture is locked without flags";

    EXPECT_TRUE(spTexture->UnLock());
    const std::vector<d3d9::CallRecord> kUpdates = Records("IDirect3DDevice9::UpdateTexture");
    ASSERT_EQ(kUpdates.size(), 1u);
    // UpdateTexture takes the source first and the destination second. Both pointers are compared
    // as addresses of the base interface, the type in which the call receives them.
    EXPECT_EQ(kUpdates[0].Args[0], Arg(reinterpret_cast<std::uintptr_t>(
                                       static_cast<IDirect3DBaseTexture9*>(pkStaging))));
    EXPECT_EQ(kUpdates[0].Args[1],
              Arg(reinterpret_cast<std::uintptr_t>(pkDynamic->GetD3DTexture())));
    EXPECT_FALSE(pkDynamic->GetLocked());
}

TEST_F(NiDX9TextureRendererDataTest, ADynamicTextureFailsWhenEitherTextureIsRefused) {
    // Dynamic textures have to be off: with them a single texture is created, and a failure that
    // skips one call would find nothing to strike.
    MakeRenderer(false);
    // Skipping 0 calls refuses the drawn texture; skipping 1 grants it and refuses the staging
    // texture, so the data is given up half made. Both must end with the same message and no entry
    // in the map.
    for (unsigned uiSkip : {0u, 1u}) {
        SCOPED_TRACE(uiSkip);
        d3d9::Calls().FailNext("IDirect3DDevice9::CreateTexture", D3DERR_OUTOFVIDEOMEMORY, uiSkip);
        DebugOutputCapture kDebug;
        EXPECT_FALSE(NiDynamicTexture::Create(16, 16));
        EXPECT_NE(kDebug.Text().find("NiDX9DynamicTextureData::CreateSurf> Failed "
                                     "CreateImageSurface - D3DERR_OUTOFVIDEOMEMORY"),
                  std::string::npos);
        EXPECT_EQ(DynamicCount(), 0u);
    }
}

TEST_F(NiDX9TextureRendererDataTest, LockAndUnlockRefuseWhatTheyCannotUse) {
    // Without dynamic textures an unlock uploads through UpdateTexture, the call that the last
    // part of this test makes fail.
    NiDX9Renderer* pkRenderer = MakeRenderer(false);
    NiDynamicTexturePtr spTexture = NiDynamicTexture::Create(8, 8);
    ASSERT_TRUE(spTexture);
    NiRenderedTexturePtr spRendered = NiRenderedTexture::Create(8, 8, pkRenderer);
    ASSERT_TRUE(spRendered);
    ForeignData kForeign;
    // Creating the two textures logged calls of its own. They are dropped so that the check for an
    // empty log covers the refusals alone.
    d3d9::Calls().Clear();

    // An arbitrary value other than 0, set again before further calls, shows that a refused lock
    // writes 0 and does not just leave the pitch alone.
    std::int32_t iPitch = 5;
    EXPECT_EQ(pkRenderer->LockDynamicTexture(nullptr, iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    iPitch = 5;
    // This is Direct3D 9 data, but for a rendered texture; being made by this renderer is not
    // enough, it must be dynamic data. The foreign object below fails one step earlier, as it is
    // no Direct3D 9 data at all.
    EXPECT_EQ(pkRenderer->LockDynamicTexture(spRendered->GetRendererData(), iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    EXPECT_EQ(pkRenderer->LockDynamicTexture(&kForeign, iPitch), nullptr);
    EXPECT_FALSE(pkRenderer->UnLockDynamicTexture(nullptr));
    EXPECT_FALSE(pkRenderer->UnLockDynamicTexture(spRendered->GetRendererData()));
    EXPECT_FALSE(pkRenderer->UnLockDynamicTexture(&kForeign));
    // Not locked: nothing reaches Direct3D.
    EXPECT_FALSE(spTexture->UnLock());
    EXPECT_TRUE(d3d9::Calls().Records().empty());

    // A failed lock leaves the data unlocked.
    d3d9::Calls().FailNext("IDirect3DTexture9::LockRect", D3DERR_INVALIDCALL);
    DebugOutputCapture kDebug;
    iPitch = 5;
    EXPECT_EQ(spTexture->Lock(iPitch), nullptr);
    EXPECT_EQ(iPitch, 0);
    EXPECT_NE(kDebug.Text().find(
                  "NiDX9Renderer::LockDynamicTexture Failed> LockRect - D3DERR_INVALIDCALL"),
              std::string::npos);
    EXPECT_FALSE(Data(spTexture)->GetAsDynamicTexture()->GetLocked());

    // A failed upload is reported and the data stays locked.
    ASSERT_NE(spTexture->Lock(iPitch), nullptr);
    d3d9::Calls().FailNext("IDirect3DDevice9::UpdateTexture", D3DERR_INVALIDCALL);
    EXPECT_FALSE(spTexture->UnLock());
    EXPECT_NE(kDebug.Text().find(
                  "NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - D3DERR_INVALIDCALL"),
              std::string::npos);
    // False from UnLock thus has two meanings: the texture was not locked, or its upload failed
    // and it still counts as locked. A caller that must know which has to ask GetLocked.
    EXPECT_TRUE(Data(spTexture)->GetAsDynamicTexture()->GetLocked());
}

TEST_F(NiDX9TextureRendererDataTest, PurgeTextureLetsTheBuffersDataGoWithTheTexturesData) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, pkRenderer);
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, pkRenderer);
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8);
    ASSERT_TRUE(spTexture && spCube && spDynamic);

    EXPECT_TRUE(pkRenderer->PurgeTexture(spTexture));
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    // Purging takes the device data away and leaves the engine's objects: the texture keeps its
    // buffer, which merely loses its own data.
    ASSERT_NE(spTexture->GetBuffer(), nullptr);
    EXPECT_EQ(spTexture->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_EQ(RenderedCount(), 0u);

    EXPECT_TRUE(pkRenderer->PurgeTexture(spCube));
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    for (std::uint32_t uiFace = 0; uiFace < NiRenderedCubeMap::FACE_NUM; uiFace++) {
        EXPECT_EQ(spCube->GetFaceBuffer(uiFace)->GetRendererData(), nullptr) << uiFace;
    }
    EXPECT_EQ(CubeCount(), 0u);

    EXPECT_TRUE(pkRenderer->PurgeTexture(spDynamic));
    EXPECT_EQ(spDynamic->GetRendererData(), nullptr);
    EXPECT_EQ(DynamicCount(), 0u);

    // Null and a texture that has nothing left are both answered with true, so the result does not
    // tell whether any data was dropped.
    EXPECT_TRUE(pkRenderer->PurgeTexture(nullptr));
    EXPECT_TRUE(pkRenderer->PurgeTexture(spTexture)) << "a texture without data";

    // The data can be made again.
    EXPECT_TRUE(pkRenderer->CreateRenderedTextureRendererData(spTexture));
    EXPECT_NE(spTexture->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_EQ(RenderedCount(), 1u);
}

TEST_F(NiDX9TextureRendererDataTest, PurgeAllTexturesDropsTheDataOfEveryTexture) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, pkRenderer);
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, pkRenderer);
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8);
    ASSERT_TRUE(spTexture && spCube && spDynamic);
    // The test still holds all three textures, so their data goes because of the purge and not
    // because the textures were destroyed.
    EXPECT_TRUE(pkRenderer->PurgeAllTextures(false));
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    EXPECT_EQ(spDynamic->GetRendererData(), nullptr);
    // The counts are unsigned, so their sum is 0 when each of the three maps is empty.
    EXPECT_EQ(RenderedCount() + CubeCount() + DynamicCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, RemoveAnswersWhetherTheTextureWasTracked) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, pkRenderer);
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, pkRenderer);
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8);
    ASSERT_TRUE(spTexture && spCube && spDynamic);

    // Unlike PurgeTexture, the remove calls answer false for null and for a texture that is not
    // tracked.
    EXPECT_FALSE(pkRenderer->RemoveRenderedTextureData(nullptr));
    EXPECT_FALSE(pkRenderer->RemoveRenderedCubeMapData(nullptr));
    EXPECT_FALSE(pkRenderer->RemoveDynamicTextureData(nullptr));

    // Removing clears the texture's data; a second removal finds nothing.
    EXPECT_TRUE(pkRenderer->RemoveRenderedTextureData(spTexture));
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_FALSE(pkRenderer->RemoveRenderedTextureData(spTexture));
    EXPECT_TRUE(pkRenderer->RemoveRenderedCubeMapData(spCube));
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    EXPECT_FALSE(pkRenderer->RemoveRenderedCubeMapData(spCube));
    EXPECT_TRUE(pkRenderer->RemoveDynamicTextureData(spDynamic));
    EXPECT_EQ(spDynamic->GetRendererData(), nullptr);
    EXPECT_FALSE(pkRenderer->RemoveDynamicTextureData(spDynamic));
    EXPECT_EQ(RenderedCount() + CubeCount() + DynamicCount(), 0u);

    // A cube map is never among the rendered textures.
    ASSERT_TRUE(pkRenderer->CreateRenderedCubeMapRendererData(spCube));
    EXPECT_FALSE(pkRenderer->RemoveRenderedTextureData(spCube));
}

TEST_F(NiDX9TextureRendererDataTest, SourceDataCreationLeavesTheTextureLockFree) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiSourceCubeMapPtr spCube = new NiSourceCubeMap;
    NiRendererLock& kLock = pkRenderer->GetTextureLock();

    // A cube map whose cube texture cannot be made gets no data.
    d3d9::Calls().FailAlways("IDirect3DDevice9::CreateCubeTexture", E_OUTOFMEMORY);
    EXPECT_FALSE(pkRenderer->CreateSourceCubeMapRendererData(spCube));
    // The count is checked after the failing calls as well as the succeeding ones. A path that
    // returned without releasing the lock would leave it above 0.
    EXPECT_EQ(kLock.GetLockCount(), 0u);
    EXPECT_FALSE(pkRenderer->CreateSourceTextureRendererData(spCube));
    EXPECT_EQ(kLock.GetLockCount(), 0u);
    EXPECT_FALSE(pkRenderer->CreateSourceCubeMapRendererData(nullptr));
    d3d9::Calls().StopFailing("IDirect3DDevice9::CreateCubeTexture");

    // A cube map that has data keeps it.
    ForeignData* pkData = new ForeignData;
    spCube->SetRendererData(pkData);
    EXPECT_TRUE(pkRenderer->CreateSourceCubeMapRendererData(spCube));
    EXPECT_EQ(kLock.GetLockCount(), 0u);
    EXPECT_TRUE(pkRenderer->CreateSourceTextureRendererData(spCube));
    EXPECT_EQ(kLock.GetLockCount(), 0u);
    EXPECT_EQ(spCube->GetRendererData(), pkData);

    // Both flags start as true, so finding false shows that the refused call wrote them.
    bool bChanged = true;
    bool bMipmap = true;
    // Having data let the creation calls succeed, but preparing needs data of the Direct3D 9 kind,
    // and a ForeignData is not that.
    EXPECT_FALSE(pkRenderer->PrepareSourceTexture(spCube, bChanged, bMipmap));
    EXPECT_FALSE(bChanged);
    EXPECT_FALSE(bMipmap);
    EXPECT_EQ(kLock.GetLockCount(), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, DepthStencilFormatsComeFromTheDeviceForTheBackBuffer) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    EXPECT_EQ(pkRenderer->FindClosestDepthStencilFormat(nullptr, 24, 8), nullptr);

    const NiPixelFormat* pkBackFormat = pkRenderer->GetDefaultBackBuffer()->GetPixelFormat();
    ASSERT_NE(pkBackFormat, nullptr);
    struct Case {
        std::uint32_t uiDepth;
        std::uint32_t uiStencil;
        D3DFORMAT eExpected;
    };
    // The pairs are depth and stencil bits: 24 and 8 must give D24S8, 16 and 0 must give D16.
    for (const Case& kCase : {Case{24, 8, D3DFMT_D24S8}, Case{16, 0, D3DFMT_D16}}) {
        SCOPED_TRACE(kCase.uiDepth);
        // The returned format belongs to the caller, who has to delete it; the smart pointer does
        // so. FindClosestPixelFormat, in contrast, returns an entry of the renderer's table, which
        // must not be deleted.
        const std::unique_ptr<const NiPixelFormat> spFormat(
            pkRenderer->FindClosestDepthStencilFormat(pkBackFormat, kCase.uiDepth,
                                                      kCase.uiStencil));
        ASSERT_NE(spFormat, nullptr);
        EXPECT_EQ(spFormat->GetFormat(), NiPixelFormat::FORMAT_DEPTH_STENCIL);
        EXPECT_EQ(DetermineD3DFormat(*spFormat), kCase.eExpected);
    }
    // The default asks for 32 depth and 8 stencil bits.
    const std::unique_ptr<const NiPixelFormat> spDefault(
        pkRenderer->GetDefaultDepthStencilFormat(pkBackFormat));
    ASSERT_NE(spDefault, nullptr);
    // The result is the nearest format and not an exact match: 32 depth bits were asked for and 24
    // come back, so callers should read the depth from the format they get.
    EXPECT_EQ(DetermineD3DFormat(*spDefault), D3DFMT_D24S8);

    // A depth/stencil buffer gets an additional surface in that format.
    NiDepthStencilBufferPtr spDepth =
        NiDepthStencilBuffer::Create(64, 32, pkRenderer, spDefault.get());
    ASSERT_TRUE(spDepth);
    NiDX9AdditionalDepthStencilBufferData* pkDepthData =
        dynamic_cast<NiDX9AdditionalDepthStencilBufferData*>(spDepth->GetRendererData());
    ASSERT_NE(pkDepthData, nullptr);
    EXPECT_EQ(pkDepthData->GetD3DFormat(), D3DFMT_D24S8);
    EXPECT_FALSE(pkRenderer->CreateDepthStencilRendererData(nullptr, spDefault.get()));
    // The buffer already has data at this point, and a null format is refused all the same.
    EXPECT_FALSE(pkRenderer->CreateDepthStencilRendererData(spDepth, nullptr));
}

TEST_F(NiDX9TextureRendererDataTest, TheClosestPixelFormatIsThePlainTableEntryThePrefsChoose) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    // The pointers themselves are compared below, so the test shows that the renderer returns the
    // table's own entry and not an equal copy.
    const NiPixelFormat* const* apkTable =
        pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEX_TABLE_TEXTURE);
    // Default preferences take 32-bit colour without alpha first; 16-bit with binary alpha
    // takes A1R5G5B5 first.
    EXPECT_EQ(pkRenderer->FindClosestPixelFormat(NiTexture::FormatPrefs()), apkTable[2]);
    EXPECT_EQ(pkRenderer->FindClosestPixelFormat(NiTexture::FormatPrefs(1, 1, 0)), apkTable[3]);
    // No entry suits this layout, and the answer is null rather than some fallback, so callers
    // have to check it.
    EXPECT_EQ(pkRenderer->FindClosestPixelFormat(NiTexture::FormatPrefs(20, 0, 0)), nullptr);
}

TEST_F(NiDX9TextureRendererDataTest, TheTextureManagerAnswersFromRenderedAndDynamicData) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiDX9TextureManager* pkManager = pkRenderer->GetTextureManager();
    ASSERT_NE(pkManager, nullptr);
    // The name does not mean equal sides: what counts is that 256 and 128 are both powers of two.
    NiRenderedTexturePtr spSquare = NiRenderedTexture::Create(256, 128, pkRenderer);
    // One side is enough to make the texture non-power-of-two: 128 is a power of two, 100 lies
    // between 64 and 128.
    NiRenderedTexturePtr spOdd = NiRenderedTexture::Create(100, 128, pkRenderer);
    NiRenderedCubeMapPtr spCube = NiRenderedCubeMap::Create(16, pkRenderer);
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(64, 64);
    ASSERT_TRUE(spSquare && spOdd && spCube && spDynamic);

    struct Case {
        const char* pcName;
        NiTexture* pkTexture;
        bool bNonPow2;
    };
    const Case akCases[] = {
        {"256 x 128", spSquare, false},
        {"100 x 128", spOdd, true},
        {"cube", spCube, false},
        {"dynamic", spDynamic, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        bool bChanged = true;
        bool bMipmap = true;
        // Starts as the opposite of the expected answer, so the check fails if the manager leaves
        // the flag unwritten.
        bool bNonPow2 = !kCase.bNonPow2;
        EXPECT_EQ(
            pkManager->PrepareTextureForRendering(kCase.pkTexture, bChanged, bMipmap, bNonPow2),
            Data(kCase.pkTexture)->GetD3DTexture());
        EXPECT_FALSE(bChanged);
        EXPECT_FALSE(bMipmap);
        EXPECT_EQ(bNonPow2, kCase.bNonPow2);
        // The data exists already, so precaching has nothing to create and succeeds.
        EXPECT_TRUE(pkManager->PrecacheTexture(kCase.pkTexture, 0, 0));
    }
    // The kind of the chosen format; the cube's data keeps the default record.
    EXPECT_EQ(pkManager->GetTextureFormatIndex(spSquare),
              Data(spSquare)->GetPixelFormat()->GetExtraData());
    EXPECT_EQ(pkManager->GetTextureFormatIndex(spSquare), 2u);
    EXPECT_EQ(pkManager->GetTextureFormatIndex(spDynamic), 2u);
    // The 0 comes from the default record in the cube map's data and says nothing about the format
    // its cube texture was created with.
    EXPECT_EQ(pkManager->GetTextureFormatIndex(spCube), 0u);
}

TEST_F(NiDX9TextureRendererDataTest, TheTextureManagerMakesNoDataButForSourceTextures) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    NiDX9TextureManager* pkManager = pkRenderer->GetTextureManager();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(32, 32, pkRenderer);
    ASSERT_TRUE(spTexture);
    // Takes the data away but keeps the texture, which gives the loop a rendered texture that has
    // nothing to draw from.
    ASSERT_TRUE(pkRenderer->PurgeTexture(spTexture));
    // A source cube map gets data unless its cube texture cannot be made.
    NiSourceCubeMapPtr spSource = new NiSourceCubeMap;
    // Has to hold for the whole loop, because several calls in it may try to make data for the
    // source cube map.
    d3d9::Calls().FailAlways("IDirect3DDevice9::CreateCubeTexture", E_OUTOFMEMORY);
    NiSourceCubeMapPtr spForeign = new NiSourceCubeMap;
    spForeign->SetRendererData(new ForeignData);

    // The casts give the list a single element type. The four entries are no texture, a rendered
    // texture without data, a source cube map whose data cannot be made, and one with foreign
    // data.
    for (NiTexture* pkTexture :
         {static_cast<NiTexture*>(nullptr), static_cast<NiTexture*>(spTexture),
          static_cast<NiTexture*>(spSource), static_cast<NiTexture*>(spForeign)}) {
        bool bChanged = true;
        bool bMipmap = true;
        bool bNonPow2 = true;
        EXPECT_EQ(pkManager->PrepareTextureForRendering(pkTexture, bChanged, bMipmap, bNonPow2),
                  nullptr);
        EXPECT_FALSE(bChanged);
        EXPECT_FALSE(bMipmap);
        EXPECT_FALSE(bNonPow2);
        EXPECT_FALSE(pkManager->PrecacheTexture(pkTexture, 0, 0));
        // The number of kinds serves as the answer for no kind. It is one past the last index of
        // an array of that size, so it has to be tested for before it is used to look something
        // up.
        EXPECT_EQ(pkManager->GetTextureFormatIndex(pkTexture), NI_DX9_TEXTURE_FORMAT_KINDS);
        EXPECT_EQ(pkRenderer->GetTextureLock().GetLockCount(), 0u);
    }
    EXPECT_EQ(spTexture->GetRendererData(), nullptr) << "a rendered texture is not remade here";
}

TEST_F(NiDX9TextureRendererDataTest, InitializeFromD3DTextureReadsLevelZeroWithoutKeepingIt) {
    NiDX9Renderer* pkRenderer = MakeRenderer();
    // The dynamic texture only supplies a data object to read into; its own size of 8 x 8 differs
    // from both textures read below, so old values cannot pass for new ones.
    NiDynamicTexturePtr spDynamic = NiDynamicTexture::Create(8, 8);
    ASSERT_TRUE(spDynamic);
    NiDX9TextureData* pkData = Data(spDynamic);
    IDirect3DBaseTexture9* pkOwn = pkData->GetD3DTexture();

    IDirect3DTexture9* pkTexture = nullptr;
    // Created directly on the device, so the test owns the reference and has to release it. Three
    // levels of 64 x 32 are 64 x 32, 32 x 16 and 16 x 8, and the size read must be that of the
    // first.
    ASSERT_EQ(pkRenderer->GetD3DDevice()->CreateTexture(64, 32, 3, 0, D3DFMT_A8R8G8B8,
                                                        D3DPOOL_MANAGED, &pkTexture, nullptr),
              D3D_OK);
    IDirect3DCubeTexture9* pkCube = nullptr;
    ASSERT_EQ(pkRenderer->GetD3DDevice()->CreateCubeTexture(16, 1, 0, D3DFMT_R5G6B5,
                                                            D3DPOOL_MANAGED, &pkCube, nullptr),
              D3D_OK);

    EXPECT_FALSE(pkData->InitializeFromD3DTexture(nullptr));
    EXPECT_TRUE(pkData->InitializeFromD3DTexture(pkTexture));
    EXPECT_EQ(pkData->GetWidth(), 64u);
    EXPECT_EQ(pkData->GetHeight(), 32u);
    EXPECT_EQ(pkData->GetLevels(), 3u);
    EXPECT_EQ(DetermineD3DFormat(*pkData->GetPixelFormat()), D3DFMT_A8R8G8B8);
    EXPECT_EQ(pkData->GetPixelFormat()->GetExtraData(), 0u);
    // The description changes while the held texture does not, so after such a read the size and
    // format in the data no longer describe the texture it returns.
    EXPECT_EQ(pkData->GetD3DTexture(), pkOwn) << "the texture read is not kept";

    // Reading the cube texture replaces all that the first read left: 16 in place of 64, one level
    // in place of three and the other format.
    EXPECT_TRUE(pkData->InitializeFromD3DTexture(pkCube));
    EXPECT_EQ(pkData->GetWidth(), 16u);
    EXPECT_EQ(pkData->GetLevels(), 1u);
    EXPECT_EQ(DetermineD3DFormat(*pkData->GetPixelFormat()), D3DFMT_R5G6B5);

    // The same texture was read without trouble above, so the false below is due to the failed
    // level query.
    d3d9::Calls().FailNext("IDirect3DTexture9::GetLevelDesc", D3DERR_INVALIDCALL);
    EXPECT_FALSE(pkData->InitializeFromD3DTexture(pkTexture));

    // The data took over neither texture, so the references from the two create calls are still
    // the test's to give back.
    pkTexture->Release();
    pkCube->Release();
}
