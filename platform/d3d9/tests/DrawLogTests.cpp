// The draw log is off until a test switches it on; a draw with it off allocates nothing. The
// allocations of this test program are counted by the allocation counter, which replaces the
// global operator new.

#include <cstdint>

#include "platform/d3d9/tests/D3D9TestSupport.h"
#include "testkit/AllocationCounter.h"

namespace {

using d3d9test::LayerTest;
using d3d9test::Ref;

class DrawLog : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        ASSERT_EQ(CreateDevice(), D3D_OK);
        ASSERT_EQ(m_device->CreateVertexBuffer(3 * 12, D3DUSAGE_WRITEONLY, D3DFVF_XYZ,
                                               D3DPOOL_MANAGED, m_vertices.Out(), nullptr),
                  D3D_OK);
        ASSERT_EQ(m_device->SetStreamSource(0, m_vertices.Get(), 0, 12), D3D_OK);
        ASSERT_EQ(m_device->SetFVF(D3DFVF_XYZ), D3D_OK);
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    void TearDown() override {
        m_device->EndScene();
        m_vertices.Reset();
        LayerTest::TearDown();
    }

    Ref<IDirect3DVertexBuffer9> m_vertices;
};

TEST_F(DrawLog, IsOffUntilSwitchedOnAndKeepsDrawsOnlyWhileOn) {
    EXPECT_FALSE(Control().IsDrawLogEnabled());
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_TRUE(Control().Draws().empty());
    Control().SetDrawLogEnabled(true);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(Control().Draws().size(), 1u);
    Control().SetDrawLogEnabled(false);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(Control().Draws().size(), 1u) << "what was kept stays until ClearDraws";
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL)
        << "the checks run with the log off";
}

TEST_F(DrawLog, ADrawWithTheLogOffAllocatesNothing) {
    // The first draw brings the buffer to GL; the second has nothing to upload.
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    const std::uint64_t before = AllocationCounter::GetAllocationCount();
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(AllocationCounter::GetAllocationCount() - before, 0u);
    Control().SetDrawLogEnabled(true);
    const std::uint64_t logged = AllocationCounter::GetAllocationCount();
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_GT(AllocationCounter::GetAllocationCount() - logged, 0u)
        << "the counter sees the log's record";
}

} // namespace
