// The draw log is off until a test switches it on; a draw with it off allocates nothing. The
// allocations of this test program are counted through the replaced global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/d3d9/tests/D3D9TestSupport.h"

namespace {

std::atomic<long> g_allocations{0};

void* CountedAllocation(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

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
    const long before = g_allocations.load();
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(g_allocations.load() - before, 0);
    Control().SetDrawLogEnabled(true);
    const long logged = g_allocations.load();
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_GT(g_allocations.load() - logged, 0) << "the counter sees the log's record";
}

} // namespace
