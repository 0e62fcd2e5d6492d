/*
 * Checks how the vertex buffer manager turns mesh data into Direct3D 9 vertex bytes, and how it
 * locks, reuses, replaces and releases the buffers behind them. The fixture builds a fresh
 * renderer for each test and borrows the manager, the group manager and the device from it; meshes
 * come from MakeData, whose values follow from the vertex index, so an expected byte can be worked
 * out by hand. A packing goes either into a real buffer, read back with Bytes, or into memory the
 * test passes in, filled beforehand with a marker that shows what was left unwritten. The
 * d3d9::Calls() log counts device calls and makes chosen ones fail. The texture stage limit and
 * the AVX2 switch are static settings that outlive a test, so the fixture puts them back.
 */
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "engine/renderer/shader/NiD3DTextureStage.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"

namespace {

// The components one at a time, as a packing of every component at once must match.
constexpr std::uint32_t kEachPart[] = {
    NiDX9VertexBufferManager::DIRTY_POSITIONS, NiDX9VertexBufferManager::DIRTY_NORMALS,
    NiDX9VertexBufferManager::DIRTY_COLORS, NiDX9VertexBufferManager::DIRTY_TEXTURES};

// Colours in range, outside it, not a number and infinite, for every place of a block.
const NiColorRGBA kMixedColors[] = {{0.0f, 0.25f, 0.5f, 1.0f},
                                    {-1.0f, 2.0f, 0.998f, 0.002f},
                                    {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 0.5f},
                                    {0.3f, 0.6f, 0.9f, 0.1f},
                                    {1.0f, 1.0f, 1.0f, std::numeric_limits<float>::infinity()}};

// The address of a static int serves as the handle: it is never null, and both window arguments in
// SetUp get the same value.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Bytes
//   What a vertex buffer holds, read back through a read-only lock.
std::vector<std::uint8_t> Bytes(IDirect3DVertexBuffer9* pkVB) {
    // The buffer's own description gives the size, so the caller need not know it. If the lock
    // fails, the result is still that many zero bytes and not an empty vector, so a correct size
    // alone does not prove that the read worked.
    D3DVERTEXBUFFER_DESC kDesc{};
    pkVB->GetDesc(&kDesc);
    std::vector<std::uint8_t> kBytes(kDesc.Size);
    void* pvData = nullptr;
    // Offset 0 with size 0 locks the whole buffer in Direct3D 9.
    if (SUCCEEDED(pkVB->Lock(0, 0, &pvData, D3DLOCK_READONLY)) && pvData) {
        std::memcpy(kBytes.data(), pvData, kBytes.size());
        pkVB->Unlock();
    }
    return kBytes;
}

// FloatAt / U32At
//   A value at a byte offset.
float FloatAt(const std::uint8_t* pucBytes, std::size_t uiOffset) {
    // The copy goes through memcpy because the offset need not be a multiple of four: some tests
    // pack to a destination that starts one or two bytes into the vector, where a cast to float*
    // would be a misaligned read.
    float fValue = 0.0f;
    std::memcpy(&fValue, pucBytes + uiOffset, sizeof(fValue));
    return fValue;
}

std::uint32_t U32At(const std::uint8_t* pucBytes, std::size_t uiOffset) {
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, pucBytes + uiOffset, sizeof(uiValue));
    return uiValue;
}

// MakeData
//   Triangle-shape data of uiVertices vertices at (i, 2i, 3i), with normals (0, 0, i), colours
//   and ucSets texture sets (set s of vertex i at (s, i)) as asked.
NiRefPtr<NiTriShapeData> MakeData(std::uint16_t uiVertices, bool bNormals, bool bColors,
                                  std::uint8_t ucSets) {
    // The arrays are passed on to the NiTriShapeData constructor and are not deleted here. An
    // absent component is passed as a null pointer, which is how the layout code learns that it
    // has no normals or colours.
    NiPoint3* pkVertex = new NiPoint3[uiVertices];
    NiPoint3* pkNormal = bNormals ? new NiPoint3[uiVertices] : nullptr;
    NiColorRGBA* pkColor = bColors ? new NiColorRGBA[uiVertices] : nullptr;
    // One array holds the sets one after another, not interleaved by vertex: with 3 vertices and 2
    // sets, vertex 2 of set 1 lies at 1 * 3 + 2 = 5.
    NiPoint2* pkTexture = ucSets ? new NiPoint2[std::size_t{uiVertices} * ucSets] : nullptr;
    for (std::uint16_t ui = 0; ui < uiVertices; ui++) {
        const float f = static_cast<float>(ui);
        pkVertex[ui] = NiPoint3(f, 2.0f * f, 3.0f * f);
        if (pkNormal) {
            pkNormal[ui] = NiPoint3(0.0f, 0.0f, f);
        }
        if (pkColor) {
            // Each vertex gets the same colour, which packs to 0x40FF8000 in the tests that read
            // it back. Its four channels differ, so a swapped channel order would show.
            pkColor[ui] = NiColorRGBA(1.0f, 0.5f, 0.0f, 0.25f);
        }
        for (std::uint8_t uc = 0; uc < ucSets; uc++) {
            pkTexture[std::size_t{uc} * uiVertices + ui] = NiPoint2(static_cast<float>(uc), f);
        }
    }
    return new NiTriShapeData(uiVertices, pkVertex, pkNormal, pkColor, pkTexture, ucSets, 0, 0,
                              nullptr);
}

// Owns one renderer per test. The manager, group manager and device are raw pointers taken from
// that renderer and are valid only until TearDown drops it, so buffer data and groups must be
// finished with inside the test body.
class NiDX9VertexBufferManagerTest : public ni_dx9_test::EnumerationTest {
protected:
    // The base fixture is set up first and torn down last, so the renderer lives entirely within
    // it. A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        ASSERT_TRUE(m_spRenderer);
        m_pkManager = m_spRenderer->GetVBManager();
        ASSERT_NE(m_pkManager, nullptr);
        m_pkGroups = m_spRenderer->GetPackingGroupManager();
        ASSERT_NE(m_pkGroups, nullptr);
        m_pkDevice = m_spRenderer->GetD3DDevice();
        // The limit is read before it is overwritten, as TearDown needs the old value. Eight
        // stages leave room for the texture sets the packing tests use; a lower limit would drop
        // sets and change the strides they expect.
        m_uiStages = NiD3DTextureStage::GetMaxTextureBlendStages();
        NiD3DTextureStage::SetMaxTextureBlendStages(8);
    }
    void TearDown() override {
        NiD3DTextureStage::SetMaxTextureBlendStages(m_uiStages);
        // Tests that switch AVX2 off turn it on again at their end, but a failed ASSERT returns
        // before that point. Repeating it here keeps the setting from leaking into the next test.
        NiDX9VertexBufferManager::SetAVX2Allowed(true);
        // A failure that was armed but never reached would otherwise hit the next test's device
        // calls.
        d3d9::Calls().StopAllFailures();
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // AddToUnshared
    //   Puts the data into the unshared group with one stream; its buffer data.
    NiDX9GeometryBufferData* AddToUnshared(NiGeometryData* pkData) {
        // The data must join the group before its renderer data is read, since that is the buffer
        // data the packing calls work on. The checks are EXPECT and not ASSERT because ASSERT can
        // only be used in a function returning void; callers therefore test the result for null
        // themselves.
        NiDX9GeometryGroup* pkGroup = m_pkGroups->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
        EXPECT_TRUE(m_pkGroups->AddObjectToGroup(pkData, pkGroup));
        auto* pkBuffData = static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData());
        // One stream is enough for an interleaved layout, and the packing calls put their chip and
        // stride into stream 0. The null test comes first so that a failed add is reported and not
        // dereferenced.
        EXPECT_TRUE(pkBuffData && pkBuffData->SetStreamCount(1));
        return pkBuffData;
    }

    // MakeVB
    //   A managed vertex buffer of uiSize bytes with the vertex code (the caller releases it).
    IDirect3DVertexBuffer9* MakeVB(std::uint32_t uiSize, std::uint32_t uiFVF,
                                   std::uint32_t uiUsage = D3DUSAGE_WRITEONLY,
                                   D3DPOOL ePool = D3DPOOL_MANAGED) {
        // Stays null if the creation fails, so the caller can check the pointer after the EXPECT
        // has recorded the error.
        IDirect3DVertexBuffer9* pkVB = nullptr;
        EXPECT_EQ(m_pkDevice->CreateVertexBuffer(uiSize, uiUsage, uiFVF, ePool, &pkVB, nullptr),
                  D3D_OK);
        return pkVB;
    }

    NiDX9RendererPtr m_spRenderer;
    NiDX9VertexBufferManager* m_pkManager = nullptr;
    NiDX9GeometryGroupManager* m_pkGroups = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    // The stage limit found by SetUp, kept so that TearDown can restore it.
    std::uint32_t m_uiStages = 0;
};

} // namespace

// Runs one table of meshes, partitions and stage limits through CalculateFVF and checks the flags,
// the stride and each offset. The layout order is position, blend weights, normal, colour, texture
// sets.
TEST_F(NiDX9VertexBufferManagerTest, CalculateFVFLaysOutEveryComponent) {
    NiRefPtr<NiTriShapeData> spPlain = MakeData(3, false, false, 0);
    NiRefPtr<NiTriShapeData> spFull = MakeData(3, true, true, 2);
    NiRefPtr<NiTriShapeData> spMany = MakeData(3, false, false, 12);
    // The two partitions differ only in m_usBones, so a bone count above zero is what brings in
    // the three blend weights; merely passing a partition is not enough.
    NiSkinPartition::Partition kBones;
    kBones.m_usBones = 2;
    NiSkinPartition::Partition kNoBones;

    // An offset of 0 means that the component is absent. The value is free for that because the
    // position always takes the start of the vertex.
    struct Case {
        const char* pcName;
        NiGeometryData* pkData;
        const NiSkinPartition::Partition* pkPartition;
        std::uint32_t uiStages;
        std::uint32_t uiFVF;
        std::uint32_t uiStride;
        std::uint32_t uiNormal;
        std::uint32_t uiColor;
        std::uint32_t uiTexture;
        std::uint32_t uiSets;
    };
    // The strides add up from 12 bytes each for position, weights and normal, 4 for the colour and
    // 8 per texture set. For "full" that is 12 + 12 + 4 + 2 * 8 = 44; "bones" adds 12 of weights,
    // giving 56 and moving the normal from 12 to 24. The set count is the smallest of the data's
    // sets, the stage limit and 8, so twelve sets with sixteen stages give 8 and a stride of 12 +
    // 64 = 76.
    const Case akCases[] = {
        // A geometry without sets still gets one.
        {"plain", spPlain, nullptr, 8, D3DFVF_XYZ | D3DFVF_TEX1, 20, 0, 0, 12, 1},
        {"full", spFull, nullptr, 8, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44,
         12, 24, 28, 2},
        {"full, one stage", spFull, nullptr, 1,
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36, 12, 24, 28, 1},
        {"no stages", spFull, nullptr, 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, 28, 12, 24,
         0, 0},
        {"twelve sets", spMany, nullptr, 16, D3DFVF_XYZ | (8u << D3DFVF_TEXCOUNT_SHIFT), 76, 0, 0,
         12, 8},
        {"bones", spFull, &kBones, 8, D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2,
         56, 24, 36, 40, 2},
        {"partition without bones", spPlain, &kNoBones, 8, D3DFVF_XYZ | D3DFVF_TEX1, 20, 0, 0, 12,
         1},
    };
    for (const Case& kCase : akCases) {
        // The limit is part of each row, so it must be set before the call; CalculateFVF takes it
        // from this static setting and not from an argument.
        NiD3DTextureStage::SetMaxTextureBlendStages(kCase.uiStages);
        NiDX9VertexBufferManager::FVFLayout kLayout;
        ASSERT_TRUE(
            NiDX9VertexBufferManager::CalculateFVF(kCase.pkData, kCase.pkPartition, kLayout))
            << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiFVF, kCase.uiFVF) << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiStride, kCase.uiStride) << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiNormalOffset, kCase.uiNormal) << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiColorOffset, kCase.uiColor) << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiTextureOffset, kCase.uiTexture) << kCase.pcName;
        EXPECT_EQ(kLayout.m_uiTextureSets, kCase.uiSets) << kCase.pcName;
    }
    NiDX9VertexBufferManager::FVFLayout kLayout;
    // Null data is refused, while a null partition is accepted, as most rows above show.
    EXPECT_FALSE(NiDX9VertexBufferManager::CalculateFVF(nullptr, nullptr, kLayout));
}

// Follows the manager's lock state through success, refusal and failure. At each step the buffer
// lock, IsLocked and the critical section count must agree, because a section left held would
// block any other thread that packs.
TEST_F(NiDX9VertexBufferManagerTest, LockWritesThroughTheScratchBufferAndRefusesASecondLock) {
    IDirect3DVertexBuffer9* pkFirst = MakeVB(64, 0);
    IDirect3DVertexBuffer9* pkSecond = MakeVB(64, 0);
    ASSERT_TRUE(pkFirst && pkSecond);

    // Size 0 at offset 0 asks for everything up to the end, which is why the memset may fill all
    // 64 bytes.
    auto* pucFirst = static_cast<std::uint8_t*>(m_pkManager->Lock(pkFirst, 0, 0, 0));
    ASSERT_NE(pucFirst, nullptr);
    EXPECT_TRUE(m_pkManager->IsLocked());
    // The critical section is entered by Lock and held until the matching Unlock, not just for the
    // length of the call.
    EXPECT_EQ(m_pkManager->GetCriticalSection().GetLockCount(), 1u);
    std::memset(pucFirst, 0xAB, 64);

    // The one scratch buffer is the first lock's: a second lock is refused and leaves it be.
    EXPECT_EQ(m_pkManager->Lock(pkSecond, 0, 16, 0), nullptr);
    EXPECT_EQ(m_pkManager->Lock(pkFirst, 0, 16, 0), nullptr);
    // Unlock accepts only the buffer that is locked now. Naming the other one fails and must leave
    // the first lock standing, or the count checked next would have dropped.
    EXPECT_FALSE(m_pkManager->Unlock(pkSecond));
    // The refused calls must leave the count at exactly 1: one entry too many would survive the
    // single Unlock below, and one too few would mean the first lock had lost its protection.
    EXPECT_EQ(m_pkManager->GetCriticalSection().GetLockCount(), 1u);
    EXPECT_TRUE(m_pkManager->Unlock(pkFirst));
    EXPECT_FALSE(m_pkManager->IsLocked());
    EXPECT_EQ(m_pkManager->GetCriticalSection().GetLockCount(), 0u);
    // The bytes written through the returned pointer are in the real buffer only once Unlock has
    // succeeded, so they are read back after it.
    EXPECT_EQ(Bytes(pkFirst), std::vector<std::uint8_t>(64, 0xAB));

    // A partial lock without discard starts from the buffer's bytes, so the rest survives.
    auto* pucRange = static_cast<std::uint8_t*>(m_pkManager->Lock(pkFirst, 8, 8, 0));
    ASSERT_NE(pucRange, nullptr);
    // The pointer refers to the start of the locked range and not of the buffer, so index 0 here
    // is byte 8 of the buffer.
    EXPECT_EQ(pucRange[0], 0xAB);
    pucRange[0] = 0x11;
    EXPECT_TRUE(m_pkManager->Unlock(pkFirst));
    std::vector<std::uint8_t> kExpected(64, 0xAB);
    kExpected[8] = 0x11;
    EXPECT_EQ(Bytes(pkFirst), kExpected);

    // A failed Direct3D lock or a range past the end leaves the manager unlocked.
    d3d9::Calls().FailNext("IDirect3DVertexBuffer9::Lock", D3DERR_INVALIDCALL);
    // This call uses up the armed failure, so the refusals after it come from the manager's own
    // checks.
    EXPECT_EQ(m_pkManager->Lock(pkSecond, 0, 16, 0), nullptr);
    // With 64 bytes in the buffer, 60 + 16 = 76 runs past the end. Offset 64 with size 0 asks for
    // the rest of the buffer when nothing is left, and is refused as well.
    EXPECT_EQ(m_pkManager->Lock(pkSecond, 60, 16, 0), nullptr);
    EXPECT_EQ(m_pkManager->Lock(pkSecond, 64, 0, 0), nullptr);
    EXPECT_EQ(m_pkManager->Lock(nullptr, 0, 16, 0), nullptr);
    EXPECT_FALSE(m_pkManager->IsLocked());
    EXPECT_EQ(m_pkManager->GetCriticalSection().GetLockCount(), 0u);
    EXPECT_FALSE(m_pkManager->Unlock(nullptr));
    // A normal lock of the same buffer works right after the failures, which shows that none of
    // them left the scratch buffer or the section taken.
    EXPECT_NE(m_pkManager->Lock(pkSecond, 0, 16, 0), nullptr);
    EXPECT_TRUE(m_pkManager->Unlock(pkSecond));

    // MakeVB hands its reference to the test, so each buffer is released here.
    pkFirst->Release();
    pkSecond->Release();
}

// Follows one mesh through its first packing, two partial repackings into the same buffer and a
// repacking as volatile data. Which components are written depends both on the dirty flags and on
// whether the buffer is new.
TEST_F(NiDX9VertexBufferManagerTest, PackUntransformedRepacksOnlyDirtyComponentsInAReusedBuffer) {
    NiRefPtr<NiTriShapeData> spData = MakeData(4, true, true, 1);
    NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData);
    ASSERT_NE(pkBuffData, nullptr);

    // No chip is passed, so a buffer has to be made. The flag asks for positions only, and the
    // loop below shows that the other components are written all the same.
    NiDX9VBChip* pkChip =
        m_pkManager->PackUntransformedVB(spData, nullptr, 0x001, nullptr, nullptr);
    ASSERT_NE(pkChip, nullptr);
    // The new chip is recorded in stream 0 of the buffer data as well as returned.
    EXPECT_EQ(pkBuffData->GetChip(0), pkChip);
    const std::uint32_t uiFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    EXPECT_EQ(pkBuffData->GetFVF(), uiFVF);
    EXPECT_EQ(pkBuffData->GetStride(0), 36u);
    D3DVERTEXBUFFER_DESC kDesc{};
    pkChip->m_spVB->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.FVF, uiFVF);
    // 36 bytes per vertex: 12 for the position, 12 for the normal, 4 for the colour and 8 for the
    // set. Four vertices take 144.
    EXPECT_EQ(kDesc.Size, 4u * 36u);

    // A new buffer gets every component, whatever was dirty.
    std::vector<std::uint8_t> kBytes = Bytes(pkChip->m_spVB);
    // Within a vertex the normal starts at 12, so its z is at 20; the colour is at 24 and the set
    // at 28. Only z of the normal is checked, as MakeData leaves x and y at zero.
    for (std::uint32_t ui = 0; ui < 4; ui++) {
        const std::uint8_t* pucVertex = kBytes.data() + ui * 36;
        const float f = static_cast<float>(ui);
        EXPECT_EQ(FloatAt(pucVertex, 0), f);
        EXPECT_EQ(FloatAt(pucVertex, 4), 2.0f * f);
        EXPECT_EQ(FloatAt(pucVertex, 8), 3.0f * f);
        EXPECT_EQ(FloatAt(pucVertex, 20), f);
        // (1, 0.5, 0, 0.25) rounds to A 64, R 255, G 128, B 0.
        EXPECT_EQ(U32At(pucVertex, 24), 0x40FF8000u);
        EXPECT_EQ(FloatAt(pucVertex, 28), 0.0f);
        EXPECT_EQ(FloatAt(pucVertex, 32), f);
    }

    // Positions only into the reused buffer: the other components stay as they were, even
    // though the data's normals and colours changed.
    NiPoint3* pkVertex = spData->GetVertices();
    pkVertex[1] = NiPoint3(9.0f, 9.0f, 9.0f);
    spData->GetNormals()[1] = NiPoint3(7.0f, 7.0f, 7.0f);
    spData->GetColors()[1] = NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    // Getting the same chip back does not prove that its buffer was kept, so the count of
    // creations is compared too.
    const std::size_t uiCreated = d3d9::Calls().Count("IDirect3DDevice9::CreateVertexBuffer");
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0x001, pkChip, nullptr), pkChip);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateVertexBuffer"), uiCreated);
    // Bytes returns a copy, so it has to be read again after each packing.
    kBytes = Bytes(pkChip->m_spVB);
    // Vertex 1 starts at byte 36. Its position is the new 9, while its normal z is still 1 and not
    // 7, and its colour still the old one.
    EXPECT_EQ(FloatAt(kBytes.data(), 36 + 0), 9.0f);
    EXPECT_EQ(FloatAt(kBytes.data(), 36 + 20), 1.0f);
    EXPECT_EQ(U32At(kBytes.data(), 36 + 24), 0x40FF8000u);

    // Colours alone now.
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0x004, pkChip, nullptr), pkChip);
    kBytes = Bytes(pkChip->m_spVB);
    // (0, 0, 1, 1) packs to A 255, R 0, G 0, B 255. The normal is still the one from the first
    // packing, although the data has held 7 since before the previous call.
    EXPECT_EQ(U32At(kBytes.data(), 36 + 24), 0xFF0000FFu);
    EXPECT_EQ(FloatAt(kBytes.data(), 36 + 20), 1.0f);

    // Volatile data never reuses its buffer.
    spData->SetConsistency(NiGeometryData::VOLATILE);
    // The old chip is offered for reuse and has the right layout and size, so only the volatile
    // setting can be what causes the one extra creation.
    NiDX9VBChip* pkVolatile =
        m_pkManager->PackUntransformedVB(spData, nullptr, 0x001, pkChip, nullptr);
    ASSERT_NE(pkVolatile, nullptr);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DDevice9::CreateVertexBuffer"), uiCreated + 1);
    EXPECT_FALSE(m_pkManager->IsLocked());

    // The data leaves its group while the manager and the device still exist; TearDown would be
    // too late for it.
    EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spData));
}

// Offers the packer chips whose buffers do not fit and then walks through the cases that give no
// new chip: no vertices, null data, no group, and a failure at each device call.
TEST_F(NiDX9VertexBufferManagerTest, PackUntransformedReplacesABufferOfAnotherLayout) {
    NiRefPtr<NiTriShapeData> spData = MakeData(3, false, true, 0);
    NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData);
    ASSERT_NE(pkBuffData, nullptr);

    struct Case {
        const char* pcName;
        std::uint32_t uiSize;
        std::uint32_t uiFVF;
    };
    // Position 12, colour 4 and one set of 8 make a stride of 24. The set is part of the layout
    // although the data has none.
    const std::uint32_t uiFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    // Each row breaks one condition for reuse. The first has the full 72 bytes but lacks the
    // colour flag; the second has the right flags but only 48 bytes, enough for 2 of the 3
    // vertices.
    const Case akCases[] = {
        {"another layout", 3 * 24, D3DFVF_XYZ | D3DFVF_TEX1},
        {"too small", 2 * 24, uiFVF},
    };
    for (const Case& kCase : akCases) {
        IDirect3DVertexBuffer9* pkOther = MakeVB(kCase.uiSize, kCase.uiFVF);
        ASSERT_NE(pkOther, nullptr);
        // This chip lives on the stack and belongs to no group, so the packer may look at it but
        // must return another.
        NiDX9VBChip kForeign;
        kForeign.m_spVB = pkOther;
        kForeign.m_uiSize = kCase.uiSize;
        NiDX9VBChip* pkChip =
            m_pkManager->PackUntransformedVB(spData, nullptr, 0x001, &kForeign, nullptr);
        ASSERT_NE(pkChip, nullptr) << kCase.pcName;
        EXPECT_NE(pkChip, &kForeign) << kCase.pcName;
        EXPECT_NE(pkChip->m_spVB, pkOther) << kCase.pcName;
        // Everything was packed again: the colours too, and the set the data lacks is left
        // as the new buffer had it.
        const std::vector<std::uint8_t> kBytes = Bytes(pkChip->m_spVB);
        ASSERT_EQ(kBytes.size(), 3u * 24u) << kCase.pcName;
        // Vertex 2 starts at byte 48. The colour at 48 + 12 is there although only positions were
        // flagged, because the replacement is a new buffer; z at 48 + 8 is 3 * 2 = 6.
        EXPECT_EQ(U32At(kBytes.data(), 2 * 24 + 12), 0x40FF8000u) << kCase.pcName;
        EXPECT_EQ(FloatAt(kBytes.data(), 2 * 24 + 8), 6.0f) << kCase.pcName;
        EXPECT_EQ(FloatAt(kBytes.data(), 2 * 24 + 16), 0.0f) << kCase.pcName;
        pkOther->Release();
    }

    // No vertices: the chip comes back untouched; failures give null.
    NiDX9VBChip kGiven;
    // Empties the data while it stays in its group, so that the next call differs from the earlier
    // ones only in having nothing to pack.
    spData->Replace(0, nullptr, nullptr, nullptr, nullptr, 0, 0);
    // The given chip has no buffer. It comes back as it is because the vertex count is looked at
    // before any buffer is needed.
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0xFFF, &kGiven, nullptr), &kGiven);
    EXPECT_EQ(m_pkManager->PackUntransformedVB(nullptr, nullptr, 0xFFF, &kGiven, nullptr), nullptr);
    EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spData));

    NiRefPtr<NiTriShapeData> spLoose = MakeData(3, false, false, 0);
    // This data has not been added to a group yet, so it has no buffer data to record a layout or
    // a chip in, and the packer returns null.
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spLoose, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    NiDX9GeometryBufferData* pkLoose = AddToUnshared(spLoose);
    ASSERT_NE(pkLoose, nullptr);
    // The three armed failures hit the steps of a packing in turn: creating the buffer, locking it
    // and unlocking it. Each is used up by the call after it, and each must make the whole packing
    // return null and not a half-finished chip.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spLoose, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    d3d9::Calls().FailNext("IDirect3DVertexBuffer9::Lock", D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spLoose, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    d3d9::Calls().FailNext("IDirect3DVertexBuffer9::Unlock", D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spLoose, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    // Also covers the failed unlock, after which the manager must still count itself as unlocked;
    // otherwise the packing on the next line would be refused.
    EXPECT_FALSE(m_pkManager->IsLocked());
    EXPECT_NE(m_pkManager->PackUntransformedVB(spLoose, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spLoose));
}

// With a destination given, the packer writes there and leaves the device alone, but it still
// records the layout in the buffer data and returns the chip it was passed.
TEST_F(NiDX9VertexBufferManagerTest, PackUntransformedWritesAGivenDestinationWithoutLocking) {
    NiRefPtr<NiTriShapeData> spData = MakeData(2, false, false, 0);
    NiDX9GeometryBufferData kBuffData;
    // The data now points at a local. It has to be detached at the end, because kBuffData is
    // declared after spData and is destroyed before it.
    spData->SetRendererData(&kBuffData);
    ASSERT_TRUE(kBuffData.SetStreamCount(1));

    // A geometry without sets has one set of 8 bytes, which stays unwritten.
    std::vector<float> kDest(2 * 5, -7.0f);
    const std::size_t uiLocks = d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock");
    NiDX9VBChip kChip;
    // All flags are set, yet components the data lacks cannot be written: the set's two floats
    // keep their marker in both vertices.
    EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0xFFF, &kChip, kDest.data()),
              &kChip);
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), uiLocks);
    EXPECT_EQ(kBuffData.GetFVF(), D3DFVF_XYZ | D3DFVF_TEX1);
    EXPECT_EQ(kBuffData.GetStride(0), 20u);
    EXPECT_EQ(kDest, (std::vector<float>{0, 0, 0, -7, -7, 1, 2, 3, -7, -7}));
    spData->SetRendererData(nullptr);
}

// Packs a partition, whose vertices are picked from the mesh through a map and carry blend
// weights. Covers the number of weights stored for 1 to 4 bones, the report about a bad weight
// sum, and the partitions that are refused.
TEST_F(NiDX9VertexBufferManagerTest, PackSkinnedWritesMappedVerticesAndTheirWeights) {
    NiRefPtr<NiTriShapeData> spData = MakeData(3, true, false, 1);
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));

    struct Case {
        std::uint16_t usBonesPerVertex;
        std::uint32_t uiWritten;
    };
    // 1 bone writes 1 weight, 2 bones 1, 3 bones 3, 4 bones 3.
    const Case akCases[] = {{1, 1}, {2, 1}, {3, 3}, {4, 3}};
    for (const Case& kCase : akCases) {
        NiSkinPartition::Partition kPartition;
        // The partition has its own vertex count, smaller than the mesh's 3, and its own order.
        // The weights are indexed by partition vertex, while positions, normals and sets go
        // through the map.
        kPartition.m_usVertices = 2;
        kPartition.m_usBones = 4;
        kPartition.m_usBonesPerVertex = kCase.usBonesPerVertex;
        kPartition.m_pusVertexMap.reset(new std::uint16_t[2]{2, 0});
        const std::uint32_t uiWeights = 2u * kCase.usBonesPerVertex;
        kPartition.m_pfWeights.reset(new float[uiWeights]);
        for (std::uint32_t ui = 0; ui < uiWeights; ui++) {
            kPartition.m_pfWeights[ui] = 0.0f;
        }
        // Each vertex's weights sum to 1: the first weight takes what the others leave.
        for (std::uint32_t uiVertex = 0; uiVertex < 2; uiVertex++) {
            float* pfWeights = &kPartition.m_pfWeights[uiVertex * kCase.usBonesPerVertex];
            // The other weights are multiples of 1/8 and exact in a float, so the sum has no
            // rounding error. With 4 bones they are 0.125, 0.25 and 0.375, which leaves 0.25 for
            // the first; with 2 bones they are 0.875 and 0.125.
            pfWeights[0] = 1.0f;
            for (std::uint32_t ui = 1; ui < kCase.usBonesPerVertex; ui++) {
                pfWeights[ui] = 0.125f * static_cast<float>(ui);
                pfWeights[0] -= pfWeights[ui];
            }
        }
        // A partition is packed with its own buffer data. The mesh data in this test has no
        // renderer data at all, so the layout can only be recorded here.
        kPartition.m_pkBuffData = &kBuffData;

        // 2 vertices of XYZB3 | NORMAL | TEX1: 12 + 12 + 12 + 8 = 44 bytes.
        std::vector<float> kDest(2 * 11, -7.0f);
        NiDX9VBChip kChip;
        EXPECT_EQ(
            m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, 0xFFF, &kChip, kDest.data()),
            &kChip);
        EXPECT_EQ(kBuffData.GetFVF(), D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX1);
        EXPECT_EQ(kBuffData.GetStride(0), 44u);
        // Partition vertex 0 is mesh vertex 2.
        EXPECT_EQ(kDest[0], 2.0f);
        EXPECT_EQ(kDest[2], 6.0f);
        // Index 11 is the start of the second partition vertex, which the map sends to mesh vertex
        // 0 at the origin.
        EXPECT_EQ(kDest[11], 0.0f);
        EXPECT_EQ(kDest[6 + 2], 2.0f); // its normal (0, 0, 2)
        EXPECT_EQ(kDest[9], 0.0f);     // its texture set (0, 2)
        EXPECT_EQ(kDest[10], 2.0f);
        for (std::uint32_t ui = 0; ui < 3; ui++) {
            // The layout has three weight slots whatever the bone count. Slots beyond the written
            // ones keep their marker, and a fourth weight has no slot, so it is checked in the sum
            // but not stored.
            const float fExpected = ui < kCase.uiWritten ? kPartition.m_pfWeights[ui] : -7.0f;
            EXPECT_EQ(kDest[3 + ui], fExpected) << kCase.usBonesPerVertex << " weight " << ui;
        }
    }
    // None of the four partitions had a weight sum off 1, so no report may have been made.
    EXPECT_STREQ(m_pkManager->GetWeightDiagnostic(), "");

    // Weights (0.5, 0.4) sum to 0.9: the vertex is reported and still packed.
    NiSkinPartition::Partition kBad;
    kBad.m_usVertices = 2;
    kBad.m_usBones = 2;
    kBad.m_usBonesPerVertex = 2;
    kBad.m_pusVertexMap.reset(new std::uint16_t[2]{0, 1});
    // Vertex 0 has 0.75 + 0.25 = 1 and passes, so the report must name vertex 1, counted within
    // the partition.
    kBad.m_pfWeights.reset(new float[4]{0.75f, 0.25f, 0.5f, 0.4f});
    kBad.m_pkBuffData = &kBuffData;
    std::vector<float> kDest(2 * 11, -7.0f);
    NiDX9VBChip kChip;
    EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kBad, 0xFFF, &kChip, kDest.data()),
              &kChip);
    // The text holds the partition vertex, its sum, and in brackets the difference from 1: 1 - 0.9
    // = 0.1. Widths and decimals are compared too, so a change of the format has to be made here
    // as well.
    EXPECT_STREQ(m_pkManager->GetWeightDiagnostic(),
                 "ILLEGAL WEIGHTS! Vertex    1 - Weight Sum  0.90000  ( 0.10000)\n");
    EXPECT_EQ(kDest[11 + 0], 1.0f);
    // The weight is stored as given and not scaled to make the sum 1.
    EXPECT_EQ(kDest[11 + 3], 0.5f);

    // A map entry past the mesh's vertices, or more weights than fit, refuse the partition.
    kBad.m_pusVertexMap[1] = 3;
    EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kBad, 0xFFF, &kChip, kDest.data()),
              nullptr);
    // The map is made valid again so that the next refusal is due to the bone count alone. Five
    // weights for each of two vertices would be 10 floats where the array has 4, so the count must
    // be refused before the weights are read.
    kBad.m_pusVertexMap[1] = 1;
    kBad.m_usBonesPerVertex = 5;
    EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kBad, 0xFFF, &kChip, kDest.data()),
              nullptr);
    kBad.m_pkBuffData = nullptr;
    EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kBad, 0xFFF, &kChip, kDest.data()),
              nullptr);
}

TEST_F(NiDX9VertexBufferManagerTest, PackSkinnedRefusesAMapEntryPastTheMeshWhereverItIs) {
    // The map is checked eight entries at a time and then one at a time: an entry past the
    // mesh refuses the partition in either part, up to the largest index there is.
    constexpr std::uint16_t kVertices = 20;
    constexpr std::uint16_t kMapped = 19;
    NiRefPtr<NiTriShapeData> spData = MakeData(kVertices, true, false, 1);
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));
    // No bones are set, so the layout has no weights and no weight array is needed. The stride is
    // 12 + 12 + 8 = 32 bytes.
    NiSkinPartition::Partition kPartition;
    kPartition.m_usVertices = kMapped;
    kPartition.m_pusVertexMap.reset(new std::uint16_t[kMapped]);
    kPartition.m_pkBuffData = &kBuffData;
    std::vector<std::uint8_t> kDest(std::size_t{kMapped} * 32u);
    NiDX9VBChip kChip;

    // usAt picks the map entry to overwrite, usIndex the mesh vertex put there, and bPacked tells
    // whether the partition must still be accepted.
    struct Case {
        std::uint16_t usAt;
        std::uint16_t usIndex;
        bool bPacked;
    };
    // The positions are the first and last entries of both groups and of the rest. 0x8000 and
    // 0xFFFF have the top bit set and would look negative in a signed 16-bit comparison, so they
    // check that indices are compared as unsigned.
    const Case akCases[] = {
        {0, 19, true},       {0, 20, false},  {7, 0xFFFF, false}, {8, 20, false},
        {15, 0x8000, false}, {16, 20, false}, {18, 20, false},    {18, 19, true},
    };
    for (const Case& kCase : akCases) {
        // The map is rebuilt for each row; a bad entry left over from the row before would refuse
        // the partition for the wrong reason.
        for (std::uint16_t ui = 0; ui < kMapped; ui++) {
            kPartition.m_pusVertexMap[ui] = ui;
        }
        kPartition.m_pusVertexMap[kCase.usAt] = kCase.usIndex;
        NiDX9VBChip* pkPacked =
            m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, 0xFFF, &kChip, kDest.data());
        EXPECT_EQ(pkPacked != nullptr, kCase.bPacked) << kCase.usAt << ": " << kCase.usIndex;
    }
    // The last mesh vertex, mapped last, is packed whole.
    EXPECT_EQ(FloatAt(kDest.data(), std::size_t{kMapped - 1} * 32u), 19.0f);
}

// Uses the packer as its own reference: the bytes of one call with all flags must equal those of
// four calls with one flag each. A few values worked out by hand guard against both ways being
// wrong alike.
TEST_F(NiDX9VertexBufferManagerTest, PackingEveryComponentAtOnceWritesWhatOneAtATimeWrites) {
    // Every component at once takes the loop of joined stores; one at a time each takes a
    // loop of its own. Colours outside 0..1 and not a number, the data's last vertex packed
    // (nothing read past the arrays), weights of 1 to 4 bones and 1 or 2 texture sets.
    constexpr std::uint16_t kVertices = 5;
    for (std::uint8_t ucSets = 1; ucSets <= 2; ucSets++) {
        NiRefPtr<NiTriShapeData> spData = MakeData(kVertices, true, true, ucSets);
        const NiColorRGBA akColors[kVertices] = {
            {0.0f, 0.25f, 0.5f, 1.0f},
            {-1.0f, 2.0f, 0.998f, 0.002f},
            {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 0.5f},
            {0.3f, 0.6f, 0.9f, 0.1f},
            {1.0f, 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()}};
        std::copy(std::begin(akColors), std::end(akColors), spData->GetColors());
        NiDX9GeometryBufferData kMeshData;
        ASSERT_TRUE(kMeshData.SetStreamCount(1));
        spData->SetRendererData(&kMeshData);

        // Position, normal, colour and the sets: 12 + 12 + 4 + 8 a set.
        const std::size_t uiPlainBytes = std::size_t{kVertices} * (28u + 8u * ucSets);
        // Both destinations start with the same filler, so a byte that only one of the two ways
        // writes makes the comparison fail.
        std::vector<std::uint8_t> kJoined(uiPlainBytes, 0xA5);
        std::vector<std::uint8_t> kApart(uiPlainBytes, 0xA5);
        NiDX9VBChip kChip;
        EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0xFFF, &kChip, kJoined.data()),
                  &kChip);
        // Each call adds one component to the same destination, and together they must fill in the
        // whole vertex. This works because a given destination gets only the flagged components,
        // unlike a new buffer.
        for (std::uint32_t uiPart : kEachPart) {
            EXPECT_EQ(
                m_pkManager->PackUntransformedVB(spData, nullptr, uiPart, &kChip, kApart.data()),
                &kChip);
        }
        EXPECT_EQ(kJoined, kApart) << int{ucSets} << " sets";
        // 0.25 * 255 = 63.75 rounds to 0x40 and 0.5 * 255 = 127.5 to 0x80, with alpha at FF and
        // red at 0.
        EXPECT_EQ(U32At(kJoined.data(), 24), 0xFF004080u); // (0, 0.25, 0.5, 1)

        for (std::uint16_t usBones = 1; usBones <= 4; usBones++) {
            // The partition records its layout in buffer data of its own, made anew for each bone
            // count, so it does not touch what the mesh packing recorded in kMeshData.
            NiDX9GeometryBufferData kBuffData;
            ASSERT_TRUE(kBuffData.SetStreamCount(1));
            NiSkinPartition::Partition kPartition;
            kPartition.m_usVertices = kVertices;
            kPartition.m_usBones = 4;
            kPartition.m_usBonesPerVertex = usBones;
            // Puts the mesh's last vertex first, so a wide read beginning there would leave the
            // arrays straight away. Each mesh vertex appears once.
            kPartition.m_pusVertexMap.reset(new std::uint16_t[kVertices]{4, 0, 3, 1, 2});
            kPartition.m_pfWeights.reset(new float[std::size_t{kVertices} * usBones]);
            for (std::uint32_t uiVertex = 0; uiVertex < kVertices; uiVertex++) {
                float* pfWeights = &kPartition.m_pfWeights[uiVertex * usBones];
                pfWeights[0] = 1.0f;
                for (std::uint32_t ui = 1; ui < usBones; ui++) {
                    // Multiples of 1/16 stay exact, so the sum is exactly 1. With 4 bones, vertex
                    // 4 gets 0.3125, 0.375 and 0.4375, which together are 1.125 and leave -0.125
                    // for the first weight: a negative weight is accepted as long as the sum is
                    // right.
                    pfWeights[ui] = 0.0625f * static_cast<float>(ui + uiVertex);
                    pfWeights[0] -= pfWeights[ui];
                }
            }
            kPartition.m_pkBuffData = &kBuffData;
            // Position, three weights, normal, colour and the sets.
            const std::size_t uiSkinnedBytes = std::size_t{kVertices} * (40u + 8u * ucSets);
            std::vector<std::uint8_t> kSkinJoined(uiSkinnedBytes, 0xA5);
            std::vector<std::uint8_t> kSkinApart(uiSkinnedBytes, 0xA5);
            EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, 0xFFF, &kChip,
                                                 kSkinJoined.data()),
                      &kChip);
            for (std::uint32_t uiPart : kEachPart) {
                EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, uiPart, &kChip,
                                                     kSkinApart.data()),
                          &kChip);
            }
            EXPECT_EQ(kSkinJoined, kSkinApart) << usBones << " bones, " << int{ucSets} << " sets";
            // Partition vertex 0 is mesh vertex 4; the weights it does not write stay.
            EXPECT_EQ(FloatAt(kSkinJoined.data(), 0), 4.0f);
            EXPECT_EQ(FloatAt(kSkinJoined.data(), 12), kPartition.m_pfWeights[0]);
            if (usBones >= 3) {
                EXPECT_EQ(FloatAt(kSkinJoined.data(), 20), kPartition.m_pfWeights[2]);
            } else {
                // With 1 or 2 bones only the first weight is stored, so the third slot, at byte
                // 20, still holds the filler.
                EXPECT_EQ(U32At(kSkinJoined.data(), 20), 0xA5A5A5A5u);
            }
            EXPECT_EQ(FloatAt(kSkinJoined.data(), 32), 4.0f); // its normal (0, 0, 4)
        }
        EXPECT_STREQ(m_pkManager->GetWeightDiagnostic(), "");
        // Stream 0 is emptied and the data detached before kChip and kMeshData, both locals of
        // this pass, are destroyed.
        kMeshData.SetChip(0, nullptr);
        spData->SetRendererData(nullptr);
    }
}

// Varies the vertex count and the alignment of the destination for the 36-byte layout, and
// compares one whole packing with the same packing done a component at a time, once with AVX2
// allowed and once without.
TEST_F(NiDX9VertexBufferManagerTest, PlainMeshesOfAnyLengthPackAsTheirPartsDo) {
    // The plain layout whole goes four (or, with AVX2, eight) vertices at a time up to the
    // group before the last vertex, the rest one at a time: lengths around the group
    // boundaries, colours of every kind in every place of a group, destinations at any byte.
    struct Case {
        std::uint16_t usVertices;
        std::uint32_t uiOffset;
    };
    // Most lengths sit on a multiple of four or eight or one to either side of it, where the
    // switch from groups to single vertices moves. The offsets 1 and 2 make the destination
    // unaligned even for a float.
    const Case akCases[] = {{1, 0},  {3, 0},  {4, 0},  {5, 0},  {7, 0},  {8, 0},  {9, 0},
                            {12, 0}, {13, 0}, {15, 0}, {16, 0}, {17, 0}, {24, 0}, {25, 0},
                            {26, 0}, {17, 1}, {17, 4}, {25, 2}, {26, 12}};
    // With the AVX2 forms and without them (the SSE2 groups and one vertex at a time).
    for (const bool bAVX2 : {true, false}) {
        // The setting is static and applies to the packings that follow, so it is set before the
        // table is run.
        NiDX9VertexBufferManager::SetAVX2Allowed(bAVX2);
        for (const Case& kCase : akCases) {
            const std::uint16_t usVertices = kCase.usVertices;
            NiRefPtr<NiTriShapeData> spData = MakeData(usVertices, true, true, 1);
            for (std::uint16_t ui = 0; ui < usVertices; ui++) {
                // Five colours do not divide evenly into groups of four or eight, so they move to
                // another place from group to group: vertex 0 gets colour 0, vertex 4 colour 4 and
                // vertex 8 colour 3.
                spData->GetColors()[ui] = kMixedColors[ui % std::size(kMixedColors)];
            }
            NiDX9GeometryBufferData kMeshData;
            ASSERT_TRUE(kMeshData.SetStreamCount(1));
            spData->SetRendererData(&kMeshData);
            // The bytes before the destination and after its vertices stay as they were.
            const std::size_t uiBytes = kCase.uiOffset + std::size_t{usVertices} * 36u + 4u;
            std::vector<std::uint8_t> kWhole(uiBytes, 0xA5);
            std::vector<std::uint8_t> kApart(uiBytes, 0xA5);
            NiDX9VBChip kChip;
            EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, 0xFFF, &kChip,
                                                       kWhole.data() + kCase.uiOffset),
                      &kChip);
            for (std::uint32_t uiPart : kEachPart) {
                EXPECT_EQ(m_pkManager->PackUntransformedVB(spData, nullptr, uiPart, &kChip,
                                                           kApart.data() + kCase.uiOffset),
                          &kChip);
            }
            EXPECT_EQ(kWhole, kApart)
                << usVertices << " vertices at " << kCase.uiOffset << (bAVX2 ? " with AVX2" : "");
            // Checked apart from the comparison above, which would not notice if both ways wrote
            // past the end with the same bytes.
            EXPECT_EQ(U32At(kWhole.data(), uiBytes - 4u), 0xA5A5A5A5u);
            // The 1u keeps the subtraction unsigned; a signed result inside the braces would be a
            // narrowing conversion and would not compile.
            const std::size_t uiLast = kCase.uiOffset + std::size_t{usVertices - 1u} * 36u;
            EXPECT_EQ(FloatAt(kWhole.data(), uiLast + 8),
                      3.0f * static_cast<float>(usVertices - 1));
            EXPECT_EQ(FloatAt(kWhole.data(), uiLast + 32), static_cast<float>(usVertices - 1));
            // kMeshData is destroyed at the end of this pass and before spData, so the data must
            // let go of it first.
            spData->SetRendererData(nullptr);
        }
    }
    NiDX9VertexBufferManager::SetAVX2Allowed(true);
}

// Does for 48-byte skinned vertices what the test before does for plain ones, and also checks that
// the weight report is the same whichever way the vertices are packed.
TEST_F(NiDX9VertexBufferManagerTest, FourBonePartitionsOfAnyLengthPackAsTheirPartsDo) {
    // A four-bone partition in the skinned layout whole goes in blocks of eight where AVX2 is
    // there, a block that maps a vertex to the mesh's last one and the rest one at a time:
    // lengths around the blocks, the last mesh vertex in every kind of block, weights that are
    // off in a block or after the blocks (the diagnostic names the last, as one vertex at a
    // time does), destinations at any byte.
    constexpr std::uint16_t kMeshVertices = 40;
    // The mesh stays at 40 vertices while the partitions have 7 to 40, so the vertex count of the
    // partition and the bound for its map entries are separate numbers.
    NiRefPtr<NiTriShapeData> spData = MakeData(kMeshVertices, true, true, 1);
    for (std::uint16_t ui = 0; ui < kMeshVertices; ui++) {
        spData->GetColors()[ui] = kMixedColors[ui % std::size(kMixedColors)];
    }
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));

    // The map decides where mesh vertex 39, the last one, turns up. REVERSED puts it at partition
    // vertex 0 in the first block, LAST_AT_10 in the second block, and IDENTITY reaches it only
    // when all 40 vertices are mapped.
    enum Map { IDENTITY, REVERSED, LAST_AT_10 };
    struct Case {
        std::uint16_t usVertices;
        Map eMap;
        // Partition vertices whose weights sum to 1.25 (kNone: none).
        std::uint16_t ausOff[2];
        std::uint32_t uiOffset;
    };
    // Cannot match a partition vertex, as the table has no more than 40 of them.
    constexpr std::uint16_t kNone = 0xFFFF;
    // Where a row has two bad vertices, the later one comes second, and the check further down
    // depends on that order. In the row of 17, vertices 9 and 14 lie in the same block and the
    // report must name 14.
    const Case akCases[] = {
        {7, IDENTITY, {kNone, kNone}, 0}, {8, IDENTITY, {3, kNone}, 0},
        {9, REVERSED, {kNone, kNone}, 0}, {16, IDENTITY, {kNone, kNone}, 0},
        {17, REVERSED, {9, 14}, 0},       {23, LAST_AT_10, {12, kNone}, 0},
        {24, LAST_AT_10, {kNone, 23}, 1}, {40, IDENTITY, {5, 39}, 0},
        {40, REVERSED, {33, kNone}, 4},   {33, LAST_AT_10, {0, kNone}, 2},
    };
    // With the AVX2 forms and without them (the SSE2 groups and one vertex at a time).
    for (const bool bAVX2 : {true, false}) {
        NiDX9VertexBufferManager::SetAVX2Allowed(bAVX2);
        for (const Case& kCase : akCases) {
            const std::uint16_t usVertices = kCase.usVertices;
            NiSkinPartition::Partition kPartition;
            kPartition.m_usVertices = usVertices;
            kPartition.m_usBones = 4;
            kPartition.m_usBonesPerVertex = 4;
            kPartition.m_pusVertexMap.reset(new std::uint16_t[usVertices]);
            kPartition.m_pfWeights.reset(new float[std::size_t{usVertices} * 4]);
            for (std::uint16_t ui = 0; ui < usVertices; ui++) {
                std::uint16_t usSource = ui;
                if (kCase.eMap == REVERSED) {
                    // Partition vertex 0 gets mesh vertex 39 and vertex 16 gets 23.
                    usSource = static_cast<std::uint16_t>(kMeshVertices - 1 - ui);
                } else if (kCase.eMap == LAST_AT_10 && (ui == 10 || ui == kMeshVertices - 1)) {
                    // Entries 10 and 39 are exchanged, so no mesh vertex is used twice. Partitions
                    // of 39 vertices or fewer never reach the second half of the exchange.
                    usSource = static_cast<std::uint16_t>(ui == 10 ? kMeshVertices - 1 : 10);
                }
                kPartition.m_pusVertexMap[ui] = usSource;
                // Weights of a few binary places, so that they sum to 1 exactly.
                float* pfWeights = &kPartition.m_pfWeights[std::size_t{ui} * 4];
                // For vertex 7 the weights are 0.1875, 0.125 and 0.03125, which leave 0.65625 for
                // the first. The remainders by 4 and 3 vary the weights from one vertex to the
                // next, so weights taken from a neighbour would show.
                pfWeights[1] = 0.0625f * static_cast<float>(ui % 4);
                pfWeights[2] = 0.125f;
                pfWeights[3] = 0.03125f * static_cast<float>(ui % 3);
                pfWeights[0] = 1.0f - pfWeights[1] - pfWeights[2] - pfWeights[3];
                if (ui == kCase.ausOff[0] || ui == kCase.ausOff[1]) {
                    // Raises the sum to 1.25, well outside any rounding, so the vertex must be
                    // reported.
                    pfWeights[0] += 0.25f;
                }
            }
            kPartition.m_pkBuffData = &kBuffData;

            // Position, three weights, normal, colour and one set: 48 bytes; the bytes around the
            // destination stay as they were.
            const std::size_t uiBytes = kCase.uiOffset + std::size_t{usVertices} * 48u + 4u;
            std::vector<std::uint8_t> kWhole(uiBytes, 0xA5);
            std::vector<std::uint8_t> kApart(uiBytes, 0xA5);
            NiDX9VBChip kChip;
            // The report stays in place from one packing to the next: a partition with good
            // weights does not clear it. The text from before the call is kept so that such a row
            // can be checked for no change.
            const std::string kBefore = m_pkManager->GetWeightDiagnostic();
            EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, 0xFFF, &kChip,
                                                 kWhole.data() + kCase.uiOffset),
                      &kChip);
            // Copied into a string now, because the calls below run the same partition again and
            // may write the report anew.
            const std::string kWholeDiagnostic = m_pkManager->GetWeightDiagnostic();
            for (std::uint32_t uiPart : kEachPart) {
                EXPECT_EQ(m_pkManager->PackSkinnedVB(spData, nullptr, &kPartition, uiPart, &kChip,
                                                     kApart.data() + kCase.uiOffset),
                          &kChip);
            }
            const std::string kLabel = std::to_string(usVertices) + " vertices, map " +
                                       std::to_string(kCase.eMap) + " at " +
                                       std::to_string(kCase.uiOffset) + (bAVX2 ? " with AVX2" : "");
            EXPECT_EQ(kWhole, kApart) << kLabel;
            EXPECT_EQ(U32At(kWhole.data(), uiBytes - 4u), 0xA5A5A5A5u) << kLabel;
            // After the four calls with one component each, the report must read the same as after
            // the single call with all of them.
            EXPECT_EQ(kWholeDiagnostic, m_pkManager->GetWeightDiagnostic()) << kLabel;
            // The second entry wins if it is set, being the later vertex; otherwise the first one
            // counts, which may itself be kNone.
            const std::uint16_t usLastOff =
                kCase.ausOff[1] != kNone ? kCase.ausOff[1] : kCase.ausOff[0];
            if (usLastOff == kNone) {
                EXPECT_EQ(kWholeDiagnostic, kBefore) << kLabel;
            } else {
                char acVertex[32];
                // Builds the part of the report that names the vertex, with the number padded to
                // four places: 14 gives "Vertex   14 -".
                std::snprintf(acVertex, sizeof(acVertex), "Vertex %4d -", int{usLastOff});
                EXPECT_NE(kWholeDiagnostic.find(acVertex), std::string::npos)
                    << kLabel << ": " << kWholeDiagnostic;
            }
            // The position of the partition's last vertex comes from its mesh vertex.
            const std::uint16_t usSource = kPartition.m_pusVertexMap[usVertices - 1];
            EXPECT_EQ(
                FloatAt(kWhole.data(), kCase.uiOffset + std::size_t{usVertices - 1u} * 48u + 8),
                3.0f * static_cast<float>(usSource))
                << kLabel;
        }
    }
    NiDX9VertexBufferManager::SetAVX2Allowed(true);
}

// Covers vertices already in screen space, which come from plain arrays and not from mesh data.
// Colours and texture coordinates are optional, and a null array removes the component from the
// layout.
TEST_F(NiDX9VertexBufferManagerTest, PackTransformedLaysOutScreenVertices) {
    const NiPoint2 akPoints[2] = {NiPoint2(10.0f, 20.0f), NiPoint2(30.0f, 40.0f)};
    const NiColorRGBA akColors[2] = {NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f),
                                     NiColorRGBA(1.0f, 1.0f, 1.0f, 0.0f)};
    const NiPoint2 akTex[2] = {NiPoint2(0.25f, 0.5f), NiPoint2(0.75f, 1.0f)};

    struct Case {
        const char* pcName;
        const NiColorRGBA* pkColors;
        const NiPoint2* pkTex;
        std::uint32_t uiFVF;
        std::uint32_t uiStride;
    };
    // The position takes four floats, 16 bytes; a colour adds 4 and a texture set 8, so both
    // together give 28.
    const Case akCases[] = {
        {"points", nullptr, nullptr, D3DFVF_XYZRHW, 16},
        {"colours", akColors, nullptr, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {"texture", nullptr, akTex, D3DFVF_XYZRHW | D3DFVF_TEX1, 24},
        {"both", akColors, akTex, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
    };
    for (const Case& kCase : akCases) {
        NiDX9GeometryBufferData kBuffData;
        ASSERT_TRUE(kBuffData.SetStreamCount(1));
        std::vector<std::uint8_t> kDest(2 * kCase.uiStride, 0);
        NiDX9VBChip kChip;
        EXPECT_EQ(m_pkManager->PackTransformedVB(&kBuffData, 2, akPoints, kCase.pkColors,
                                                 kCase.pkTex, 0xFFF, &kChip, kDest.data()),
                  &kChip)
            << kCase.pcName;
        EXPECT_EQ(kBuffData.GetFVF(), kCase.uiFVF) << kCase.pcName;
        EXPECT_EQ(kBuffData.GetStride(0), kCase.uiStride) << kCase.pcName;
        // The second vertex is checked, since finding it at all needs the right stride.
        const std::uint8_t* pucSecond = kDest.data() + kCase.uiStride;
        EXPECT_EQ(FloatAt(pucSecond, 0), 30.0f) << kCase.pcName;
        EXPECT_EQ(FloatAt(pucSecond, 4), 40.0f) << kCase.pcName;
        // The points have only x and y. The packer supplies z as 0 and the fourth value, the
        // reciprocal of w, as 1.
        EXPECT_EQ(FloatAt(pucSecond, 8), 0.0f) << kCase.pcName;
        EXPECT_EQ(FloatAt(pucSecond, 12), 1.0f) << kCase.pcName;
        // The texture coordinates follow the colour if there is one, so they start at 16 in
        // "texture" and at 20 in "both".
        std::uint32_t uiOffset = 16;
        if (kCase.pkColors) {
            // (0, 1, 0, 1) packs to A 255, R 0, G 255, B 0, and the second colour, white with
            // alpha 0, to 0x00FFFFFF.
            EXPECT_EQ(U32At(kDest.data(), uiOffset), 0xFF00FF00u) << kCase.pcName;
            EXPECT_EQ(U32At(pucSecond, uiOffset), 0x00FFFFFFu) << kCase.pcName;
            uiOffset += 4;
        }
        if (kCase.pkTex) {
            EXPECT_EQ(FloatAt(pucSecond, uiOffset), 0.75f) << kCase.pcName;
            EXPECT_EQ(FloatAt(pucSecond, uiOffset + 4), 1.0f) << kCase.pcName;
        }
    }

    // Texture coordinates are bit 1 here; no vertices or no points return at once.
    NiDX9GeometryBufferData kBuffData;
    ASSERT_TRUE(kBuffData.SetStreamCount(1));
    std::vector<std::uint8_t> kDest(2 * 24, 0);
    NiDX9VBChip kChip;
    // The stride is 24 with the texture at 16. With positions not flagged, x of the second vertex
    // keeps the 0 from the fill, not 30, while its texture value of 0.75 arrives.
    m_pkManager->PackTransformedVB(&kBuffData, 2, akPoints, nullptr, akTex, 0x002, &kChip,
                                   kDest.data());
    EXPECT_EQ(FloatAt(kDest.data(), 24 + 0), 0.0f);
    EXPECT_EQ(FloatAt(kDest.data(), 24 + 16), 0.75f);
    // The null destination does not matter here: the call returns the given chip before it needs
    // anywhere to write.
    EXPECT_EQ(m_pkManager->PackTransformedVB(&kBuffData, 0, akPoints, nullptr, nullptr, 0xFFF,
                                             &kChip, nullptr),
              &kChip);
    EXPECT_EQ(m_pkManager->PackTransformedVB(&kBuffData, 2, nullptr, nullptr, nullptr, 0xFFF,
                                             &kChip, nullptr),
              &kChip);
    // Missing buffer data is an error and gives null, unlike missing points or a count of 0, which
    // hand the given chip back.
    EXPECT_EQ(m_pkManager->PackTransformedVB(nullptr, 2, akPoints, nullptr, nullptr, 0xFFF, &kChip,
                                             nullptr),
              nullptr);
    // Without an owner group no chip can be made.
    EXPECT_EQ(m_pkManager->PackTransformedVB(&kBuffData, 2, akPoints, nullptr, nullptr, 0xFFF,
                                             nullptr, nullptr),
              nullptr);
}

// Follows the streams of one buffer data object: creating their buffers, indices past the end,
// shrinking, a failed creation and the index buffer. The use count of the chip pool shows whether
// chips are really given back.
TEST_F(NiDX9VertexBufferManagerTest, BufferDataStreamsAndCreateStreamBuffer) {
    NiRefPtr<NiTriShapeData> spData = MakeData(4, false, false, 0);
    NiDX9GeometryBufferData* pkBuffData = AddToUnshared(spData);
    ASSERT_NE(pkBuffData, nullptr);
    // The one stream that AddToUnshared set up has no chip yet, and completeness needs a chip in
    // each stream.
    EXPECT_FALSE(pkBuffData->IsComplete());
    ASSERT_TRUE(pkBuffData->SetStreamCount(3));
    // CreateStreamBuffer is told only the buffer data and the stream number, so the format, the
    // vertex count and that stream's stride have to be in place before it is called.
    pkBuffData->SetFVF(D3DFVF_XYZ);
    pkBuffData->SetVertCount(4);
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        pkBuffData->SetStride(ui, 12);
        ASSERT_TRUE(m_pkManager->CreateStreamBuffer(pkBuffData, ui)) << ui;
    }
    EXPECT_TRUE(pkBuffData->IsComplete());
    // Three streams have the numbers 0 to 2, so 3 is the first one refused.
    EXPECT_FALSE(m_pkManager->CreateStreamBuffer(pkBuffData, 3));
    EXPECT_FALSE(m_pkManager->CreateStreamBuffer(nullptr, 0));
    // A stride for a stream that does not exist is ignored, and reading it back gives 0 and not an
    // error.
    pkBuffData->SetStride(99, 12);
    EXPECT_EQ(pkBuffData->GetStride(99), 0u);
    EXPECT_EQ(pkBuffData->GetChip(99), nullptr);

    // Shrinking to one stream gives the chips of streams 1 and 2 back (their buffers go).
    NiDX9VBChip* pkFirst = pkBuffData->GetChip(0);
    // Taken while the three streams each hold a chip, and used as the base for both later counts.
    const std::uint32_t uiInUse = NiDX9GeometryGroup::GetChipPool().GetInUseCount();
    ASSERT_TRUE(pkBuffData->SetStreamCount(1));
    EXPECT_EQ(NiDX9GeometryGroup::GetChipPool().GetInUseCount(), uiInUse - 2);
    EXPECT_EQ(pkBuffData->GetChip(0), pkFirst);
    EXPECT_EQ(pkBuffData->GetStride(0), 12u);
    EXPECT_TRUE(pkBuffData->IsComplete());

    // A failed chip keeps the stream empty.
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    // Stream 0 already had a chip. Asking for a new one gives the old chip up first, so the
    // failure leaves the stream without any and does not bring the old one back.
    EXPECT_FALSE(m_pkManager->CreateStreamBuffer(pkBuffData, 0));
    EXPECT_EQ(pkBuffData->GetChip(0), nullptr);
    EXPECT_FALSE(pkBuffData->IsComplete());

    // The index buffer goes with ReleaseIndexBuffer.
    IDirect3DIndexBuffer9* pkIB = nullptr;
    ASSERT_EQ(m_pkDevice->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                            &pkIB, nullptr),
              D3D_OK);
    // The 12 bytes hold 6 indices of 16 bits. The buffer data takes over the reference: the test
    // does not release pkIB itself, and ReleaseIndexBuffer gives it up.
    pkBuffData->SetIB(pkIB, 6);
    EXPECT_EQ(pkBuffData->GetIndexCount(), 6u);
    pkBuffData->ReleaseIndexBuffer();
    EXPECT_EQ(pkBuffData->GetIndexCount(), 0u);
    EXPECT_EQ(pkBuffData->GetIB(), nullptr);

    EXPECT_TRUE(m_pkGroups->RemoveObjectFromGroup(spData));
    // Two chips went with the shrinking and the third with the failed creation, so all three are
    // back in the pool.
    EXPECT_EQ(NiDX9GeometryGroup::GetChipPool().GetInUseCount(), uiInUse - 3);
}

// Fills the manager's pools by hand and releases one of them. The device's count of live
// default-pool resources shows whether the buffers were really released, which the entry counts
// alone would not.
TEST_F(NiDX9VertexBufferManagerTest, ReleasePoolLetsGoOfEveryChip) {
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_pkDevice);
    ASSERT_NE(pkControl, nullptr);
    // The device may already hold default-pool resources of its own, so later counts are compared
    // with this one and not with zero.
    const UINT uiLive = pkControl->LiveDefaultPoolResources();
    for (std::uint32_t ui = 0; ui < NiDX9VertexBufferManager::MAX_ENTRY_CHIPS; ui++) {
        IDirect3DVertexBuffer9* pkVB =
            MakeVB(64, 0, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
        // An accepted buffer belongs to the pool: the test does not release it, and the live count
        // falls only when the pool lets go. All of these go into the same entry, 7, until it is
        // full.
        EXPECT_TRUE(m_pkManager->AddPoolBuffer(D3DPOOL_DEFAULT, 7, pkVB, 0, 64, 0));
    }
    IDirect3DVertexBuffer9* pkExtra =
        MakeVB(64, 0, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    // Entry 7 is full, so this one is refused. A refusal leaves the reference with the caller,
    // which is why the same buffer can be offered again below and is taken under entry 8.
    EXPECT_FALSE(m_pkManager->AddPoolBuffer(D3DPOOL_DEFAULT, 7, pkExtra, 0, 64, 0));
    // 3 is past the pools the manager keeps. Adding there is refused, while releasing it or asking
    // for its count further down is allowed and gives nothing.
    EXPECT_FALSE(m_pkManager->AddPoolBuffer(3, 7, pkExtra, 0, 64, 0));
    EXPECT_FALSE(m_pkManager->AddPoolBuffer(D3DPOOL_DEFAULT, 7, nullptr, 0, 64, 0));
    EXPECT_TRUE(m_pkManager->AddPoolBuffer(D3DPOOL_DEFAULT, 8, pkExtra, 0, 64, 0));
    IDirect3DVertexBuffer9* pkManaged = MakeVB(64, 0);
    EXPECT_TRUE(m_pkManager->AddPoolBuffer(D3DPOOL_MANAGED, 7, pkManaged, 0, 64, 0));
    // Entries are counted and not buffers: 7 and 8 make two, however many chips each one holds.
    EXPECT_EQ(m_pkManager->GetPoolEntryCount(D3DPOOL_DEFAULT), 2u);
    // The six are the buffers of the loop and pkExtra, so the number fits a MAX_ENTRY_CHIPS of 5
    // and has to change with it. The managed buffer is not in this count.
    EXPECT_EQ(pkControl->LiveDefaultPoolResources(), uiLive + 6);

    m_pkManager->ReleasePool(D3DPOOL_DEFAULT);
    m_pkManager->ReleasePool(3);
    EXPECT_EQ(m_pkManager->GetPoolEntryCount(D3DPOOL_DEFAULT), 0u);
    // Releasing one pool must leave the others alone, even where they use the same entry number,
    // here 7.
    EXPECT_EQ(m_pkManager->GetPoolEntryCount(D3DPOOL_MANAGED), 1u);
    EXPECT_EQ(m_pkManager->GetPoolEntryCount(3), 0u);
    EXPECT_EQ(pkControl->LiveDefaultPoolResources(), uiLive);
    // The managed pool goes with the manager.
}

// The counter moves by one for a direct AdvanceFrame and by one more for a whole BeginFrame and
// EndFrame pair, which shows that the renderer drives it exactly once per frame.
TEST_F(NiDX9VertexBufferManagerTest, TheEndOfAFrameAdvancesTheFrameCounter) {
    const std::uint32_t uiFrame = m_pkManager->GetFrameID();
    m_pkManager->AdvanceFrame();
    EXPECT_EQ(m_pkManager->GetFrameID(), uiFrame + 1);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_pkManager->GetFrameID(), uiFrame + 2);
}
