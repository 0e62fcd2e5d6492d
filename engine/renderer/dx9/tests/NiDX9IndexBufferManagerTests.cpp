/*
 * Tests the manager that makes 16-bit index buffers: fresh ones, ones packed into a caller's
 * earlier buffer, and the temporary point and line buffers it keeps for itself. Each test runs on
 * a renderer created in SetUp, and the d3d9 call log and device control let it count or record
 * calls, make the next call fail and watch live default-pool resources. Buffers from
 * CreateIndexBuffer and PackBuffer belong to the caller, who releases them, while the temporary
 * ones stay with the manager until it replaces or releases them. The last tests cover device
 * reset, destruction and a manager with no device.
 */
#include "engine/renderer/dx9/NiDX9IndexBufferManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "testkit/DebugOutputCapture.h"

namespace {

// The address of a static serves as a non-null handle that stays the same for the whole run; no
// real window stands behind it.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Indices
//   The 16-bit indices a buffer holds.
std::vector<std::uint16_t> Indices(IDirect3DIndexBuffer9* pkBuffer) {
    D3DINDEXBUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    // Size is in bytes, two per index. The vector starts zeroed, so a failed lock yields zeros and
    // not an error.
    std::vector<std::uint16_t> kIndices(kDesc.Size / 2);
    void* pvData = nullptr;
    // An offset and size of 0 lock the whole buffer.
    if (SUCCEEDED(pkBuffer->Lock(0, 0, &pvData, D3DLOCK_READONLY)) && pvData) {
        std::memcpy(kIndices.data(), pvData, kIndices.size() * 2);
        pkBuffer->Unlock();
    }
    return kIndices;
}

class NiDX9IndexBufferManagerTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        // The base is set up before the renderer is created, and TearDown lets the renderer go
        // before the base. A failed assertion here keeps the test body from running, so the tests
        // can use both managers without a null check.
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
    // Here creation works and only the lock fails, and the caller still gets null rather than a
    // buffer that was never filled.
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(kManager.CreateIndexBuffer(ausIndices, 3), nullptr);
}

TEST_F(NiDX9IndexBufferManagerTest, PointConnectivityGivesTwoTrianglesPerQuadAndGrows) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    std::uint32_t uiCount = 99;
    // This overload takes a vertex count and groups it by four. Three vertices make no quad, so
    // there is no buffer and the count is overwritten with 0.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(3, uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);

    // Nine vertices give 9 / 4 = 2 quads and 12 indices; the ninth vertex is left out. A quad
    // starting at vertex v is cut into v, v + 1, v + 2 and v, v + 2, v + 3.
    IDirect3DIndexBuffer9* pkSmall = kManager.ResizeTempPointConnectivity(9, uiCount);
    ASSERT_NE(pkSmall, nullptr);
    EXPECT_EQ(uiCount, 12u);
    EXPECT_EQ(Indices(pkSmall), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    // Fewer quads reuse the buffer; more make a bigger one.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(4, uiCount), pkSmall);
    EXPECT_EQ(uiCount, 6u);
    // 400 / 4 = 100 quads, so 600 indices. The last quad starts at index 99 * 6 = 594 with vertex
    // 99 * 4 = 396 and ends at index 599 with vertex 399. The manager has replaced pkSmall by
    // then, so it must not be used any more.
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

namespace {

// LockRecords
//   The (offset, size, flags) of every index-buffer lock recorded so far.
std::vector<std::vector<std::uint64_t>> LockRecords() {
    std::vector<std::vector<std::uint64_t>> kLocks;
    for (const d3d9::CallRecord& kRecord : d3d9::Calls().RecordsOf("IDirect3DIndexBuffer9::Lock")) {
        // Argument 2 is the address that receives the data pointer; it has no fixed value to
        // compare, so it is skipped.
        kLocks.push_back({kRecord.Args.at(0), kRecord.Args.at(1), kRecord.Args.at(3)});
    }
    return kLocks;
}

// RefCount
//   The buffer's reference count, left as it was.
ULONG RefCount(IUnknown* pkObject) {
    // Release returns the count that remains, so after the matching AddRef it equals the count
    // before both calls. The object must still be alive.
    pkObject->AddRef();
    return pkObject->Release();
}

// MakeBuffer
//   A bare 16-bit index buffer of the device, or null.
IDirect3DIndexBuffer9* MakeBuffer(IDirect3DDevice9* pkDevice, UINT uiBytes, DWORD uiUsage,
                                  D3DPOOL ePool, D3DFORMAT eFormat = D3DFMT_INDEX16) {
    IDirect3DIndexBuffer9* pkBuffer = nullptr;
    // Sizes are in bytes here, while PackBuffer takes index counts. The caller gets the creation
    // reference and must release it.
    if (FAILED(pkDevice->CreateIndexBuffer(uiBytes, uiUsage, eFormat, ePool, &pkBuffer, nullptr))) {
        return nullptr;
    }
    return pkBuffer;
}

// Desc
//   The buffer's description.
D3DINDEXBUFFER_DESC Desc(IDirect3DIndexBuffer9* pkBuffer) {
    D3DINDEXBUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    return kDesc;
}

} // namespace

TEST_F(NiDX9IndexBufferManagerTest, PackBufferReusesOnlyAFittingBufferOfTheSameKind) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    const std::uint16_t ausIndices[] = {5, 4, 3, 2, 1, 0};

    // Six indices are packed with a capacity of twelve, so a reusable buffer needs at least 12 * 2
    // = 24 bytes and the same pool, usage and format. The 22-byte case could hold the six indices
    // copied, but it is still refused because the capacity decides.
    struct ReuseCase {
        const char* m_pcName;
        UINT m_uiBytes;
        DWORD m_uiUsage;
        D3DPOOL m_ePool;
        D3DFORMAT m_eFormat;
        bool m_bReused;
    };
    const ReuseCase akCases[] = {
        {"same kind, room", 24, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFMT_INDEX16, true},
        {"same kind, more room", 64, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFMT_INDEX16, true},
        {"other pool", 24, D3DUSAGE_WRITEONLY, D3DPOOL_SYSTEMMEM, D3DFMT_INDEX16, false},
        {"other usage", 24, D3DUSAGE_WRITEONLY | D3DUSAGE_DONOTCLIP, D3DPOOL_MANAGED,
         D3DFMT_INDEX16, false},
        {"too small", 22, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFMT_INDEX16, false},
        {"32-bit indices", 24, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED, D3DFMT_INDEX32, false},
    };
    for (const ReuseCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        IDirect3DIndexBuffer9* pkOld =
            MakeBuffer(pkDevice, kCase.m_uiBytes, kCase.m_uiUsage, kCase.m_ePool, kCase.m_eFormat);
        if (!pkOld) {
            continue; // a device without 32-bit indices cannot offer the case
        }
        // Cleared after MakeBuffer, so the creation count below covers only what PackBuffer does.
        d3d9::Calls().Clear();
        d3d9::Calls().SetRecording(true);
        // The odd start value shows whether the size is written: reuse leaves 777, a new buffer
        // sets 24.
        std::uint32_t uiSize = 777;
        IDirect3DIndexBuffer9* pkBuffer = kManager.PackBuffer(ausIndices, 6, 12, pkOld, uiSize,
                                                              D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
        d3d9::Calls().SetRecording(false);
        ASSERT_NE(pkBuffer, nullptr);
        // Only the indices given are locked and copied.
        EXPECT_EQ(LockRecords(), (std::vector<std::vector<std::uint64_t>>{{0, 12, 0}}));
        const std::vector<std::uint16_t> kHeld = Indices(pkBuffer);
        EXPECT_EQ(std::vector<std::uint16_t>(kHeld.begin(), kHeld.begin() + 6),
                  std::vector<std::uint16_t>(ausIndices, ausIndices + 6));
        // On reuse the result is the caller's own buffer, released once through pkOld at the end
        // of the loop; a new buffer needs its own release.
        if (kCase.m_bReused) {
            EXPECT_EQ(pkBuffer, pkOld);
            EXPECT_EQ(uiSize, 777u);
            EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateIndexBuffer"), 0u);
        } else {
            EXPECT_NE(pkBuffer, pkOld);
            EXPECT_EQ(uiSize, 24u);
            const D3DINDEXBUFFER_DESC kDesc = Desc(pkBuffer);
            EXPECT_EQ(kDesc.Size, 24u);
            EXPECT_EQ(kDesc.Format, D3DFMT_INDEX16);
            EXPECT_EQ(kDesc.Pool, D3DPOOL_MANAGED);
            EXPECT_EQ(kDesc.Usage, static_cast<DWORD>(D3DUSAGE_WRITEONLY));
            // The previous buffer is still the caller's.
            EXPECT_EQ(RefCount(pkOld), 1u);
            pkBuffer->Release();
        }
        pkOld->Release();
    }

    // A previous buffer whose description fails is not trusted.
    IDirect3DIndexBuffer9* pkOld = MakeBuffer(pkDevice, 24, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    ASSERT_NE(pkOld, nullptr);
    // The buffer would fit by size, pool, usage and format, so the failed description alone forces
    // a new one.
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::GetDesc", D3DERR_INVALIDCALL);
    std::uint32_t uiSize = 0;
    IDirect3DIndexBuffer9* pkBuffer =
        kManager.PackBuffer(ausIndices, 6, 12, pkOld, uiSize, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
    ASSERT_NE(pkBuffer, nullptr);
    EXPECT_NE(pkBuffer, pkOld);
    pkBuffer->Release();

    // No indices to copy: a buffer of the capacity, never locked.
    d3d9::Calls().Clear();
    // The size output follows the capacity, 3 * 2 = 6 bytes, and not the zero indices given.
    pkBuffer =
        kManager.PackBuffer(ausIndices, 0, 3, nullptr, uiSize, D3DPOOL_DEFAULT, D3DUSAGE_WRITEONLY);
    ASSERT_NE(pkBuffer, nullptr);
    EXPECT_EQ(uiSize, 6u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DIndexBuffer9::Lock"), 0u);
    pkBuffer->Release();
    pkOld->Release();
}

TEST_F(NiDX9IndexBufferManagerTest, PackBufferRefusesBadCountsAndFailedCalls) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(pkDevice);
    const std::uint16_t ausIndices[] = {0, 1, 2};
    std::uint32_t uiSize = 5;

    // No data, more indices than the capacity, a capacity past 32-bit sizes.
    EXPECT_EQ(kManager.PackBuffer(nullptr, 3, 3, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_EQ(kManager.PackBuffer(ausIndices, 3, 2, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    // 0x80000000 indices of two bytes need 0x100000000 bytes, which a 32-bit size would wrap to 0.
    EXPECT_EQ(kManager.PackBuffer(ausIndices, 3, 0x80000000u, nullptr, uiSize, D3DPOOL_MANAGED, 0),
              nullptr);
    EXPECT_EQ(uiSize, 5u);

    DebugOutputCapture kDebug;
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(kManager.PackBuffer(ausIndices, 3, 3, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    // The first message comes from the creation step and has no line break, so the second follows
    // it directly; the comparison is exact in text and order.
    EXPECT_EQ(kDebug.Text(),
              "NiDX9IndexBufferManager::CreateIndexBuffer FAILED"
              "NiDX9IndexBufferManager::PackBuffer> Failed to create index buffer\n");

    // A failed lock lets go of a buffer made for the call...
    kDebug.Clear();
    // The default pool is used because the device control counts its live resources; an unchanged
    // count shows that the new buffer was released.
    const UINT uiLive = pkControl->LiveDefaultPoolResources();
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(
        kManager.PackBuffer(ausIndices, 3, 3, nullptr, uiSize, D3DPOOL_DEFAULT, D3DUSAGE_WRITEONLY),
        nullptr);
    EXPECT_EQ(kDebug.Text(), "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
    EXPECT_EQ(pkControl->LiveDefaultPoolResources(), uiLive);

    // ...but leaves a reused one with its caller.
    IDirect3DIndexBuffer9* pkOld = MakeBuffer(pkDevice, 6, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    ASSERT_NE(pkOld, nullptr);
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(
        kManager.PackBuffer(ausIndices, 3, 3, pkOld, uiSize, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY),
        nullptr);
    EXPECT_EQ(RefCount(pkOld), 1u);
    pkOld->Release();
}

TEST_F(NiDX9IndexBufferManagerTest, TempPointBufferHoldsTwoTrianglesPerPointAndRefillsOnRequest) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    // This overload counts points, not vertices: each point is a quad of four vertices and six
    // indices, 12 bytes, so two points take 24.
    IDirect3DIndexBuffer9* pkTwo =
        kManager.ResizeTempPointConnectivity(2, true, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED);
    ASSERT_NE(pkTwo, nullptr);
    EXPECT_EQ(Indices(pkTwo), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(kManager.GetTempPointBuffer(), pkTwo);
    EXPECT_EQ(kManager.GetTempPointSize(), 24u);

    // Fewer points without a refill: the stored buffer, not locked.
    d3d9::Calls().Clear();
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(1, false, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED),
              pkTwo);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DIndexBuffer9::Lock"), 0u);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateIndexBuffer"), 0u);
    EXPECT_EQ(kManager.GetTempPointSize(), 24u);

    // With a refill it is locked for the bytes asked and the stored size follows.
    d3d9::Calls().SetRecording(true);
    // The buffer itself keeps its room for two points; only the stored size drops from 24 to 12
    // bytes.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(1, true, D3DUSAGE_WRITEONLY, D3DPOOL_MANAGED),
              pkTwo);
    d3d9::Calls().SetRecording(false);
    EXPECT_EQ(LockRecords(), (std::vector<std::vector<std::uint64_t>>{{0, 12, 0}}));
    EXPECT_EQ(kManager.GetTempPointSize(), 12u);

    // Another pool or more points replace it.
    IDirect3DIndexBuffer9* pkOther =
        kManager.ResizeTempPointConnectivity(2, false, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    ASSERT_NE(pkOther, nullptr);
    EXPECT_EQ(Desc(pkOther).Pool, D3DPOOL_DEFAULT);
    // 16384 points use vertices up to 16384 * 4 - 1 = 65535. The refill flag is false, yet the
    // last index is in place: a newly made buffer is filled in any case.
    IDirect3DIndexBuffer9* pkMost =
        kManager.ResizeTempPointConnectivity(16384, false, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    ASSERT_NE(pkMost, nullptr);
    EXPECT_EQ(Desc(pkMost).Size, 16384u * 12);
    const std::vector<std::uint16_t> kIndices = Indices(pkMost);
    EXPECT_EQ(kIndices.back(), 65535u);

    // No points, or more than 16-bit indices reach: none, and the stored buffer stays.
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(0, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
              nullptr);
    // One point more would need vertex 65539. The refusal leaves the stored buffer alone, so
    // GetTempPointBuffer still gives pkMost although the call returned null.
    EXPECT_EQ(
        kManager.ResizeTempPointConnectivity(16385, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
        nullptr);
    EXPECT_EQ(kManager.GetTempPointBuffer(), pkMost);
}

TEST_F(NiDX9IndexBufferManagerTest, TempBufferFailuresStoreNone) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    const UINT uiLive = pkControl->LiveDefaultPoolResources();
    const std::uint8_t aucFlags[] = {1, 1, 1};
    std::uint32_t uiCount = 9;
    DebugOutputCapture kDebug;

    // The device refuses the buffer.
    ASSERT_NE(kManager.ResizeTempPointConnectivity(1, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
              nullptr);
    // The one-point buffer is too small for two points. It is given up even though its replacement
    // fails, so the manager ends with none stored and the live count returns to its starting
    // value.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(2, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
              nullptr);
    EXPECT_EQ(kManager.GetTempPointBuffer(), nullptr);
    EXPECT_EQ(kDebug.Text(),
              "NiDX9IndexBufferManager::CreateIndexBuffer FAILED"
              "NiDX9IndexBufferManager::ResizeTempPointConnectivity> Failed to create index "
              "buffer\n");
    kDebug.Clear();
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateIndexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(3, aucFlags, uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(kManager.GetTempLineBuffer(), nullptr);
    EXPECT_EQ(kDebug.Text(),
              "NiDX9IndexBufferManager::CreateIndexBuffer FAILED"
              "NiDX9IndexBufferManager::ResizeTempLineConnectivity> Failed to create index "
              "buffer\n");
    EXPECT_EQ(pkControl->LiveDefaultPoolResources(), uiLive);

    // The buffer cannot be locked: released, not stored.
    kDebug.Clear();
    // Now the buffer is created and fails only at the lock. The log text shows a single message
    // per attempt, from PackBuffer, which both kinds of temporary buffer go through.
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(2, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
              nullptr);
    EXPECT_EQ(kManager.GetTempPointBuffer(), nullptr);
    EXPECT_EQ(kManager.GetTempPointSize(), 0u);
    d3d9::Calls().FailNext("IDirect3DIndexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(3, aucFlags, uiCount), nullptr);
    EXPECT_EQ(kManager.GetTempLineBuffer(), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(kDebug.Text(), "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n"
                             "NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
    EXPECT_EQ(pkControl->LiveDefaultPoolResources(), uiLive);
}

TEST_F(NiDX9IndexBufferManagerTest, TempLineBufferJoinsFlaggedVertices) {
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    // Flag i joins vertex i to i + 1, and the last flag joins the last vertex back to the first.
    // With flags 1, 0, 1, 1 the pairs are 0-1, 2-3 and 3-0.
    struct LineCase {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kFlags;
        std::vector<std::uint16_t> m_kIndices;
    };
    const LineCase akCases[] = {
        {"open and closing", {1, 0, 1, 1}, {0, 1, 2, 3, 3, 0}},
        {"strip", {1, 1, 1, 0}, {0, 1, 1, 2, 2, 3}},
        {"loop", {1, 1, 1}, {0, 1, 1, 2, 2, 0}},
        {"any non-zero flag", {0, 0x80}, {1, 0}},
        {"one vertex to itself", {1}, {0, 0}},
        {"nothing joined", {0, 0, 0}, {}},
    };
    for (const LineCase& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const auto uiVertices = static_cast<std::uint32_t>(kCase.m_kFlags.size());
        std::uint32_t uiCount = 99;
        IDirect3DIndexBuffer9* pkBuffer =
            kManager.ResizeTempLineConnectivity(uiVertices, kCase.m_kFlags.data(), uiCount);
        // Even with nothing joined a buffer is returned; only the count of 0 tells the caller that
        // it holds no lines.
        ASSERT_NE(pkBuffer, nullptr);
        EXPECT_EQ(uiCount, kCase.m_kIndices.size());
        EXPECT_EQ(kManager.GetTempLineBuffer(), pkBuffer);
        // Room for one pair of 2-byte indices per vertex plus one more pair: four vertices give 4
        // * 4 + 4 = 20 bytes, whatever the flags are.
        EXPECT_EQ(kManager.GetTempLineSize(), uiVertices * 4 + 4);
        const D3DINDEXBUFFER_DESC kDesc = Desc(pkBuffer);
        EXPECT_EQ(kDesc.Pool, D3DPOOL_DEFAULT);
        // The cases share one manager, so a larger buffer from an earlier case may still be in
        // place: the first needs 20 bytes, the three-vertex loop only 16.
        EXPECT_GE(kDesc.Size, uiVertices * 4 + 4);
        const std::vector<std::uint16_t> kHeld = Indices(pkBuffer);
        EXPECT_EQ(std::vector<std::uint16_t>(kHeld.begin(), kHeld.begin() + uiCount),
                  kCase.m_kIndices);
    }

    // The largest set 16-bit indices reach, and what is refused.
    std::vector<std::uint8_t> kFlags(65537, 1);
    std::uint32_t uiCount = 7;
    IDirect3DIndexBuffer9* pkBig =
        kManager.ResizeTempLineConnectivity(65536, kFlags.data(), uiCount);
    ASSERT_NE(pkBig, nullptr);
    EXPECT_EQ(uiCount, 2u * 65536);
    const std::vector<std::uint16_t> kHeld = Indices(pkBig);
    // With every flag set, each vertex owns two entries, so 2 * 65535 - 1 = 131069 closes the
    // segment from 65534 to 65535, and the final pair leads from 65535 back to 0.
    EXPECT_EQ(kHeld[2 * 65535 - 1], 65535u);
    EXPECT_EQ(kHeld[2 * 65535], 65535u);
    EXPECT_EQ(kHeld[2 * 65535 + 1], 0u);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(65537, kFlags.data(), uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(0, kFlags.data(), uiCount), nullptr);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(3, nullptr, uiCount), nullptr);
    EXPECT_EQ(kManager.GetTempLineBuffer(), pkBig);
}

TEST_F(NiDX9IndexBufferManagerTest, ReleaseAllFreesTheFirstMapAndTheTempBuffersBeforeAReset) {
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(pkDevice);
    const std::uint8_t aucFlags[] = {1, 1};
    std::uint32_t uiCount = 0;
    {
        // A manager of its own, with a record in each map.
        auto spManager = std::make_unique<NiDX9IndexBufferManager>(pkDevice);
        NiDX9IndexBufferManager& kManager = *spManager;
        IDirect3DIndexBuffer9* apkHeld[3][2];
        for (std::uint32_t uiMap = 0; uiMap < 3; uiMap++) {
            auto* pkBlock = new NiDX9IndexBufferManager::RecordBlock;
            for (std::uint32_t uiSlot = 0; uiSlot < 2; uiSlot++) {
                apkHeld[uiMap][uiSlot] = MakeBuffer(pkDevice, 8, 0, D3DPOOL_MANAGED);
                ASSERT_NE(apkHeld[uiMap][uiSlot], nullptr);
                apkHeld[uiMap][uiSlot]->AddRef(); // the test's own hold
                // Adopt takes over the creation reference without adding one, so each buffer now
                // has a count of 2, one for the record and one for the test. Using records 0 and 4
                // with different resource slots means that a release has to look beyond the first
                // entry.
                pkBlock->m_akRecords[uiSlot == 0 ? 0 : 4].m_aspResources[uiSlot] =
                    d3d9::ComRef<IDirect3DResource9>::Adopt(apkHeld[uiMap][uiSlot]);
            }
            kManager.GetRecordMap(uiMap).SetAt(uiMap + 1, pkBlock);
        }
        ASSERT_NE(
            kManager.ResizeTempPointConnectivity(4, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT),
            nullptr);
        ASSERT_NE(kManager.ResizeTempLineConnectivity(2, aucFlags, uiCount), nullptr);

        // Of the record maps, only map 0 is emptied here. Maps 1 and 2 keep their records, shown
        // by counts of 2, until the manager is destroyed.
        kManager.ReleaseAll();
        EXPECT_TRUE(kManager.GetRecordMap(0).IsEmpty());
        EXPECT_EQ(RefCount(apkHeld[0][0]), 1u);
        EXPECT_EQ(RefCount(apkHeld[0][1]), 1u);
        EXPECT_EQ(kManager.GetRecordMap(1).GetCount(), 1u);
        EXPECT_EQ(RefCount(apkHeld[1][0]), 2u);
        EXPECT_EQ(RefCount(apkHeld[2][1]), 2u);
        EXPECT_EQ(kManager.GetTempPointBuffer(), nullptr);
        EXPECT_EQ(kManager.GetTempLineBuffer(), nullptr);
        EXPECT_EQ(kManager.GetTempPointSize(), 0u);

        // Made again after the release.
        EXPECT_NE(kManager.ResizeTempLineConnectivity(2, aucFlags, uiCount), nullptr);
        // Binding the manager's buffer gives the destructor something to unbind. It happens before
        // the log is cleared, so the one SetIndices counted below is the destructor's.
        pkDevice->SetIndices(kManager.GetTempLineBuffer());

        // Destruction frees the other maps, unbinds the indices and lets go of the device.
        const ULONG ulDeviceRefs = RefCount(pkDevice);
        d3d9::Calls().Clear();
        spManager.reset();
        EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::SetIndices"), 1u);
        // The non-null start value shows that GetIndices wrote the null itself.
        IDirect3DIndexBuffer9* pkBound = reinterpret_cast<IDirect3DIndexBuffer9*>(1);
        pkDevice->GetIndices(&pkBound);
        EXPECT_EQ(pkBound, nullptr);
        EXPECT_EQ(RefCount(pkDevice), ulDeviceRefs - 1);
        for (std::uint32_t uiMap = 0; uiMap < 3; uiMap++) {
            for (IDirect3DIndexBuffer9* pkHeld : apkHeld[uiMap]) {
                EXPECT_EQ(RefCount(pkHeld), 1u);
                pkHeld->Release();
            }
        }
    }

    // The renderer's own manager lets its default-pool buffers go before a device reset,
    // which the device refuses while any are alive.
    NiDX9IndexBufferManager& kManager = *m_spRenderer->GetIBManager();
    ASSERT_NE(kManager.ResizeTempPointConnectivity(4, uiCount), nullptr);
    ASSERT_NE(kManager.ResizeTempLineConnectivity(2, aucFlags, uiCount), nullptr);
    EXPECT_GE(pkControl->LiveDefaultPoolResources(), 2u);
    // The restore can reset the device only once both temporary buffers are gone. The manager then
    // has to make new ones on request, which the last call checks.
    pkControl->LoseDevice();
    pkControl->AllowReset();
    EXPECT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(pkControl->ResetCount(), 1u);
    EXPECT_EQ(kManager.GetTempPointBuffer(), nullptr);
    EXPECT_EQ(kManager.GetTempLineBuffer(), nullptr);
    EXPECT_NE(kManager.ResizeTempPointConnectivity(4, uiCount), nullptr);
}

TEST_F(NiDX9IndexBufferManagerTest, AManagerWithoutADeviceMakesNothing) {
    // Without a device each request returns null, and the line count is still set to 0.
    // ReleaseAll, and the destructor at the end of the test, must also run with nothing stored and
    // no device to call.
    NiDX9IndexBufferManager kManager(nullptr);
    const std::uint16_t ausIndices[] = {0, 1, 2};
    const std::uint8_t aucFlags[] = {1, 1, 1};
    std::uint32_t uiSize = 0;
    std::uint32_t uiCount = 5;
    EXPECT_EQ(kManager.PackBuffer(ausIndices, 3, 3, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_EQ(kManager.CreateIndexBuffer(ausIndices, 3), nullptr);
    EXPECT_EQ(kManager.ResizeTempPointConnectivity(1, true, 0, D3DPOOL_MANAGED), nullptr);
    EXPECT_EQ(kManager.ResizeTempLineConnectivity(3, aucFlags, uiCount), nullptr);
    EXPECT_EQ(uiCount, 0u);
    kManager.ReleaseAll();
}
