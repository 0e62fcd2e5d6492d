/*
 * Checks the layer's call log, which counts calls under "Interface::Method" names, records their
 * arguments and results when told to, and can make chosen calls fail. The tests set the log up
 * through Calls(), drive the device or the Direct3D object, and then compare the counts and
 * records with the state the calls left behind. A failure has to be armed before the call it is
 * meant for.
 */
#include "platform/d3d9/tests/D3D9TestSupport.h"

using d3d9::CallLog;
using d3d9::Calls;
using d3d9test::LayerTest;
using d3d9test::Ref;

namespace {

class CallLogTest : public LayerTest {};

} // namespace

TEST_F(CallLogTest, CountsWithoutRecordingByDefault) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    // Drops whatever creating the device logged, so the counts below belong to this test's own
    // calls.
    Calls().Clear();
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRS_ZENABLE, TRUE);
    DWORD value = 0;
    m_device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(Calls().Count("IDirect3DDevice9::SetRenderState"), 2u);
    EXPECT_EQ(Calls().Count("IDirect3DDevice9::GetRenderState"), 1u);
    // A name that was not called counts as 0.
    EXPECT_EQ(Calls().Count("IDirect3DDevice9::Clear"), 0u);
    EXPECT_TRUE(Calls().Records().empty());
}

TEST_F(CallLogTest, RecordsArgumentsAndResults) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    Calls().Clear();
    Calls().SetRecording(true);
    m_device->SetRenderState(D3DRS_FOGEND, 0x3F800000);
    // Expected to be refused, yet still recorded along with its error result.
    m_device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(3), 1);
    m_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
    m_device->SetCursorPosition(-3, 4, D3DCURSOR_IMMEDIATE_UPDATE);

    const auto states = Calls().RecordsOf("IDirect3DDevice9::SetRenderState");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].Args, (std::vector<std::uint64_t>{D3DRS_FOGEND, 0x3F800000}));
    EXPECT_EQ(states[0].Result, D3D_OK);
    EXPECT_EQ(states[1].Result, D3DERR_INVALIDCALL);

    const auto clears = Calls().RecordsOf("IDirect3DDevice9::Clear");
    ASSERT_EQ(clears.size(), 1u);
    // Index 4 is the depth argument. A float is logged by its bit pattern; converting the value
    // 0.5 to an integer would have logged 0.
    EXPECT_EQ(clears[0].Args[4], 0x3F000000u); // 0.5 by its bits
    const auto moves = Calls().RecordsOf("IDirect3DDevice9::SetCursorPosition");
    ASSERT_EQ(moves.size(), 1u);
    // Negative arguments are sign-extended to 64 bits: -3 becomes 0xFFFFFFFFFFFFFFFD, not
    // 0x00000000FFFFFFFD.
    EXPECT_EQ(moves[0].Args[0], static_cast<std::uint64_t>(-3));
    EXPECT_EQ(Calls().Records().size(), 4u);
}

TEST_F(CallLogTest, FailsOnceAfterSkippingAndAlwaysUntilStopped) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    // The last argument is the number of calls let through first: with 1, the first succeeds, the
    // second fails and the third succeeds again.
    Calls().FailNext("IDirect3DDevice9::SetTexture", E_OUTOFMEMORY, 1);
    EXPECT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(m_device->SetTexture(0, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);

    Calls().FailAlways("IDirect3DDevice9::BeginScene", D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_device->BeginScene(), D3DERR_INVALIDCALL);
    Calls().Clear(); // counts go, the injection stays
    EXPECT_EQ(m_device->BeginScene(), D3DERR_INVALIDCALL);
    Calls().StopFailing("IDirect3DDevice9::BeginScene");
    // Success here also shows that no failed attempt opened a scene, since Direct3D refuses a
    // BeginScene inside another.
    EXPECT_EQ(m_device->BeginScene(), D3D_OK);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
    // Clear dropped the first two; the failed call after it and the successful one make 2, so
    // failed calls count as well.
    EXPECT_EQ(Calls().Count("IDirect3DDevice9::BeginScene"), 2u);
}

TEST_F(CallLogTest, AnInjectedFailureChangesNothing) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    // Without a skip count the very next call fails.
    Calls().FailNext("IDirect3DDevice9::SetRenderState", E_FAIL);
    EXPECT_EQ(m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), E_FAIL);
    DWORD value = 0;
    ASSERT_EQ(m_device->GetRenderState(D3DRS_CULLMODE, &value), D3D_OK);
    // Counter-clockwise culling is Direct3D's default, so the refused D3DCULL_NONE never reached
    // the device's state.
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));

    Calls().SetRecording(true);
    Calls().FailNext("IDirect3D9::GetAdapterCount", E_FAIL);
    // This method returns a number, not an HRESULT, so the caller sees 0 and only the record
    // carries E_FAIL.
    EXPECT_EQ(m_d3d->GetAdapterCount(), 0u);
    ASSERT_EQ(Calls().Records().size(), 1u);
    EXPECT_EQ(Calls().Records()[0].Result, E_FAIL);
    Calls().StopAllFailures();
    EXPECT_EQ(m_d3d->GetAdapterCount(), 1u);
}

TEST_F(CallLogTest, CallsAnsweringNoResultSkipTheirWorkUnlessTheyCannotFail) {
    ASSERT_EQ(CreateDevice(), D3D_OK);
    Calls().SetRecording(true);

    // A call that answers nothing does nothing on a failure.
    Calls().FailNext("IDirect3DDevice9::SetCursorPosition", E_FAIL);
    m_device->SetCursorPosition(5, 6, 0);
    // Still the start position; the 5 and 6 were not taken over.
    EXPECT_EQ(Control().Cursor().X, 0);
    EXPECT_EQ(Control().Cursor().Y, 0);

    // ShowCursor answers the visibility it found, which a failure leaves as it was.
    Calls().FailNext("IDirect3DDevice9::ShowCursor", E_FAIL);
    EXPECT_EQ(m_device->ShowCursor(TRUE), FALSE);
    EXPECT_FALSE(Control().Cursor().Visible);

    // A call that cannot fail in Direct3D does its work; the record keeps the failure.
    Ref<IDirect3DTexture9> texture;
    ASSERT_EQ(m_device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture.Out(),
                                      nullptr),
              D3D_OK);
    Calls().FailNext("IDirect3DTexture9::SetPriority", E_FAIL);
    // The old priority, 0, is the answer even though a failure was injected, and the new one is in
    // place afterwards.
    EXPECT_EQ(texture->SetPriority(7), 0u);
    EXPECT_EQ(texture->GetPriority(), 7u);
    const auto priorities = Calls().RecordsOf("IDirect3DTexture9::SetPriority");
    ASSERT_EQ(priorities.size(), 1u);
    EXPECT_EQ(priorities[0].Result, E_FAIL);
    // The failure injected at the start of the test is on record too, though SetCursorPosition has
    // no result to hand its caller.
    EXPECT_EQ(Calls().RecordsOf("IDirect3DDevice9::SetCursorPosition").at(0).Result, E_FAIL);
}
