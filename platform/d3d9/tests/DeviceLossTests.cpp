/*
 * Drives a device through loss and recovery and checks what each condition allows. LoseDevice
 * makes it Lost, AllowReset moves it to NotReset, and a successful Reset makes it Operational
 * again; a Reset that fails on a working device also leaves it NotReset. Before a reset can
 * succeed, the test must release its default-pool resources and any reference to the implicit back
 * buffer, depth buffer or swap chain. Control() forces the conditions and exposes the counters,
 * while the Direct3D calls show the same changes as an application would see them.
 */
#include <cstdint>
#include <cstring>

#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9::Calls;
using d3d9::DeviceCondition;
using d3d9test::LayerTest;
using d3d9test::PresentParameters;
using d3d9test::Ref;

namespace {

class DeviceLoss : public LayerTest {
protected:
    // Every test here begins with a working device, so a loss is always something the test caused.
    // The base set-up runs before the device is made.
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
    }

    // The parameters are local, so whatever Reset writes back is lost. Tests that need the
    // rewritten values call Reset themselves.
    HRESULT ResetTo(UINT width, UINT height) {
        D3DPRESENT_PARAMETERS pp = PresentParameters(width, height);
        return m_device->Reset(&pp);
    }
};

} // namespace

// Lost, then resettable, a reset refused while a default-pool texture lives, accepted once it
// is released; the managed texture comes through with its pixels.
TEST_F(DeviceLoss, TheWholeCycle) {
    Ref<IDirect3DTexture9> managed;
    ASSERT_EQ(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, managed.Out(),
                                      nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // One row of the 4x4 texture is 4 texels of 4 bytes, so 16 bytes fill the first row exactly.
    // Byte 15, the last of them, is read again after the reset.
    std::memset(locked.pBits, 0x3C, 16);
    managed->UnlockRect(0);
    Ref<IDirect3DTexture9> target;
    ASSERT_EQ(m_device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                      D3DPOOL_DEFAULT, target.Out(), nullptr),
              D3D_OK);
    // Only the render target counts: the managed texture and the device's own back buffer and
    // depth buffer are not included.
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 1u);
    ASSERT_EQ(m_device->TestCooperativeLevel(), D3D_OK);

    Control().LoseDevice();
    EXPECT_EQ(Control().Condition(), DeviceCondition::Lost);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    // While the device is lost, Reset reports the loss itself, whatever resources are alive.
    EXPECT_EQ(ResetTo(800, 600), D3DERR_DEVICELOST);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);

    Control().AllowReset();
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Resetting is now allowed, but the render target still lives, so the call is refused and the
    // device stays as it was. ResetCount counts successful resets only and remains 0.
    EXPECT_EQ(ResetTo(800, 600), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(Control().ResetCount(), 0u);

    target.Reset();
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
    ASSERT_EQ(ResetTo(1024, 768), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(Control().Condition(), DeviceCondition::Operational);
    EXPECT_EQ(Control().ResetCount(), 1u);
    EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits)[15], 0x3C);
    managed->UnlockRect(0);

    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 768u);
    // The viewport follows the reset and covers the new back buffer, without being set by the
    // test.
    D3DVIEWPORT9 viewport{};
    m_device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 1024u);
}

TEST_F(DeviceLoss, ALostDeviceDrawsAndClearsNothingButKeepsStates) {
    Ref<IDirect3DVertexBuffer9> vertices;
    // 36 bytes hold three vertices of 12 bytes each, just enough for one triangle.
    ASSERT_EQ(
        m_device->CreateVertexBuffer(36, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, vertices.Out(), nullptr),
        D3D_OK);
    m_device->SetStreamSource(0, vertices.Get(), 0, 12);
    m_device->SetFVF(D3DFVF_XYZ);
    // Logging is switched on before the loss, so the empty log at the end means that the draws
    // were dropped, not that nobody was recording.
    Control().SetDrawLogEnabled(true);
    ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    Control().LoseDevice();
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // A hundred triangles would need 300 vertices, or 3600 bytes, from a 36-byte buffer. The call
    // still succeeds, because a lost device skips the draw before looking at its data.
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 100), D3D_OK) << "not even checked";
    EXPECT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
    EXPECT_EQ(m_device->BeginScene(), D3D_OK);
    EXPECT_TRUE(Control().Draws().empty());

    ASSERT_EQ(m_device->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK);
    DWORD fog = 0;
    m_device->GetRenderState(D3DRS_FOGENABLE, &fog);
    EXPECT_EQ(fog, static_cast<DWORD>(TRUE));

    // Creating and locking go on as usual.
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                      texture.Out(), nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    texture->UnlockRect(0);

    Ref<IDirect3DSurface9> copy;
    // As large as the back buffer, so that a size mismatch cannot be the reason for the refusal
    // below.
    ASSERT_EQ(m_device->CreateOffscreenPlainSurface(800, 600, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                    copy.Out(), nullptr),
              D3D_OK);
    Ref<IDirect3DSurface9> back;
    m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out());
    // Reading back from the render target cannot pretend to succeed as drawing does: the caller
    // would take the pixels for real, so the loss is reported.
    EXPECT_EQ(m_device->GetRenderTargetData(back.Get(), copy.Get()), D3DERR_DEVICELOST);
}

TEST_F(DeviceLoss, AHeldBackBufferOrDepthBufferRefusesTheReset) {
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    EXPECT_EQ(ResetTo(640, 480), D3DERR_INVALIDCALL);
    // The device was working before this call. The refused reset alone puts it in NotReset, and
    // the later attempts start from there.
    EXPECT_EQ(Control().Condition(), DeviceCondition::NotReset);
    back.Reset();

    Ref<IDirect3DSurface9> depth;
    ASSERT_EQ(m_device->GetDepthStencilSurface(depth.Out()), D3D_OK);
    EXPECT_EQ(ResetTo(640, 480), D3DERR_INVALIDCALL);
    depth.Reset();

    // Holding the implicit swap chain blocks the reset just as holding one of its surfaces does.
    Ref<IDirect3DSwapChain9> chain;
    ASSERT_EQ(m_device->GetSwapChain(0, chain.Out()), D3D_OK);
    EXPECT_EQ(ResetTo(640, 480), D3DERR_INVALIDCALL);
    chain.Reset();

    ASSERT_EQ(ResetTo(640, 480), D3D_OK);
    EXPECT_EQ(Control().Condition(), DeviceCondition::Operational);
}

TEST_F(DeviceLoss, AResetDropsBindingsAndStates) {
    // A default-pool buffer that only the device still holds goes with the reset.
    Ref<IDirect3DVertexBuffer9> buffer;
    ASSERT_EQ(m_device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, buffer.Out(),
                                           nullptr),
              D3D_OK);
    ASSERT_EQ(m_device->SetStreamSource(0, buffer.Get(), 0, 16), D3D_OK);
    buffer.Reset();
    // The test's reference is gone, but the stream binding keeps the buffer alive, so the count is
    // still 1.
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 1u);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // An all-zero matrix differs from the identity, so reading 1.0 at [0][0] after the reset shows
    // that the default came back.
    D3DMATRIX view{};
    m_device->SetTransform(D3DTS_VIEW, &view);

    ASSERT_EQ(ResetTo(640, 480), D3D_OK);
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
    DWORD cull = 0;
    m_device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));
    m_device->GetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(view.m[0][0], 1.0f);
    Ref<IDirect3DSurface9> target;
    ASSERT_EQ(m_device->GetRenderTarget(0, target.Out()), D3D_OK);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
}

TEST_F(DeviceLoss, BadParametersLeaveTheDeviceToBeReset) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(640, 480);
    // Four is one above the limit. As at creation, the count is lowered to 3 in pp and the call
    // still fails, so passing the same pp again succeeds.
    pp.BackBufferCount = 4;
    EXPECT_EQ(m_device->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(pp.BackBufferCount, 3u);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The old buffers are still bound, and a good reset recovers.
    Ref<IDirect3DSurface9> target;
    ASSERT_EQ(m_device->GetRenderTarget(0, target.Out()), D3D_OK);
    // This reference was taken only to show that the target is still bound. It has to go before
    // the reset, which a held back buffer would block.
    target.Reset();
    ASSERT_EQ(m_device->Reset(&pp), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(m_device->Reset(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceLoss, FailureInjectionOnReset) {
    Control().LoseDevice();
    Control().AllowReset();
    // The device could be reset at this point, so the failure comes from the injection alone, and
    // the next plain attempt succeeds.
    Calls().FailNext("IDirect3DDevice9::Reset", D3DERR_INVALIDCALL);
    EXPECT_EQ(ResetTo(800, 600), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(ResetTo(800, 600), D3D_OK);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3D_OK);

    // A reset that fails on a working device leaves it to be reset, as Direct3D does.
    Calls().FailNext("IDirect3DDevice9::Reset", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(ResetTo(800, 600), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(m_device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Counts calls and not successes: one injected failure, one reset that worked and a second
    // injected failure make 3. ResetCount below gives 2, for the two that worked.
    EXPECT_EQ(Calls().Count("IDirect3DDevice9::Reset"), 3u);
    ASSERT_EQ(ResetTo(800, 600), D3D_OK);
    EXPECT_EQ(Control().ResetCount(), 2u);
}

TEST_F(DeviceLoss, AdditionalSwapChainsAreDefaultPoolResources) {
    D3DPRESENT_PARAMETERS pp = PresentParameters(200, 100);
    Ref<IDirect3DSwapChain9> chain;
    ASSERT_EQ(m_device->CreateAdditionalSwapChain(&pp, chain.Out()), D3D_OK);
    // The chain counts as one resource and its back buffer is not added: the count falls to 0 once
    // the chain is released, even while that buffer is still held.
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 1u);
    Ref<IDirect3DSurface9> back;
    ASSERT_EQ(chain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, back.Out()), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 200u);
    // Only the implicit chain is included in this number, so an additional one does not raise it.
    EXPECT_EQ(m_device->GetNumberOfSwapChains(), 1u);
    EXPECT_EQ(ResetTo(800, 600), D3DERR_INVALIDCALL);
    chain.Reset();
    EXPECT_EQ(Control().LiveDefaultPoolResources(), 0u);
    // The back buffer outlives its chain while held, and then goes too.
    EXPECT_EQ(back->GetDesc(&desc), D3D_OK);
    back.Reset();
    ASSERT_EQ(ResetTo(800, 600), D3D_OK);
}
