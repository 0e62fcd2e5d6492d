#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"

namespace {

HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Indices
//   The 16-bit indices a buffer holds.
std::vector<std::uint16_t> Indices(IDirect3DIndexBuffer9* pkBuffer) {
    D3DINDEXBUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    std::vector<std::uint16_t> kIndices(kDesc.Size / 2);
    void* pvData = nullptr;
    if (SUCCEEDED(pkBuffer->Lock(0, 0, &pvData, D3DLOCK_READONLY)) && pvData) {
        std::memcpy(kIndices.data(), pvData, kIndices.size() * 2);
        pkBuffer->Unlock();
    }
    return kIndices;
}

class NiDX9IndexBufferManagerTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        ASSERT_TRUE(m_spRenderer);
        ASSERT_NE(m_spRenderer->GetIBManager(), nullptr);
        ASSERT_NE(m_spRenderer->GetVBManager(), nullptr);
    }
    void TearDown() override {
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    NiDX9RendererPtr m_spRenderer;
};

} // namespace

TEST_F(NiDX9IndexBufferManagerTest, CreateIndexBufferHoldsTheIndices) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    const std::uint16_t ausIndices[] = {0, 1, 2, 2, 1, 3, 65535};
    IDirect3DIndexBuffer9* pkBuffer = kManager.CreateIndexBuffer(ausIndices, 7);
    ASSERT_NE(pkBuffer, nullptr);
    EXPECT_EQ(Indices(pkBuffer), std::vector<std::uint16_t>(ausIndices, ausIndices + 7));
    D3DINDEXBUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Format, D3DFMT_INDEX16);
    pkBuffer->Release();

    EXPECT_EQ(kManager.CreateIndexBuffer(ausIndices, 0), nullptr);
    EXPECT_EQ(kManager.CreateIndexBuffer(nullptr, 3), nullptr);
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(kManager.CreateIndexBuffer(ausIndices, 3), nullptr);
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(kManager.CreateIndexBuffer(ausIndices, 3), nullptr);
}

TEST_F(NiDX9IndexBufferManagerTest, PointConnectivityGivesTwoTrianglesPerQuadAndGrows) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    std::uint32_t uiCount = 99;
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(3, uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);

    IDirect3DIndexBuffer9* pkSmall = kManager.ResizeTempPointConnectivity(9, uiCount);
    ASSERT_NE(pkSmall, nullptr);
    EXPECT_EQ(uiCount, 12u);
    EXPECT_EQ(Indices(pkSmall), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    // Fewer quads reuse the buffer; more make a bigger one.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(4, uiCount), pkSmall);
    EXPECT_EQ(uiCount, 6u);
    IDirect3DIndexBuffer9* pkBig = kManager.ResizeTempPointConnectivity(400, uiCount);
    ASSERT_NE(pkBig, nullptr);
    EXPECT_EQ(uiCount, 600u);
    const std::vector<std::uint16_t> kIndices = Indices(pkBig);
    ASSERT_EQ(kIndices.size(), 600u);
    EXPECT_EQ(kIndices[594], 396u);
    EXPECT_EQ(kIndices[599], 399u);

    // Past 16-bit indices: none.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(0x10004, uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
}
