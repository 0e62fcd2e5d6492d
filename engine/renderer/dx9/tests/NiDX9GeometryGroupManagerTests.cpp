/*
 * Follows geometry from entering a packing group to owning a piece of a vertex buffer and giving
 * it back. The manager hands out groups and attaches buffer data to geometry, skin partitions and
 * screen textures; the vertex-buffer manager then asks the buffer data's group for a chip per
 * stream. Shared groups carve chips out of large chunks, the unshared group makes a buffer per
 * stream, and the dynamic group streams through rings. Stream count, stride, FVF and vertex count
 * must be set before a chip is requested, since they decide its size and which buffer it may come
 * from.
 */
#include "engine/renderer/dx9/NiDX9GeometryGroupManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/renderer/dx9/NiDX9DynamicGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/NiDX9SharedGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9UnsharedGeometryGroup.h"
#include "engine/renderer/dx9/NiDX9VBList.h"
#include "engine/renderer/dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer/dx9/tests/NiDX9EnumerationTestSupport.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"

namespace {

// The address of a static serves as the handle: it is not null and stays the same from call to
// call, so both window arguments of Create match.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// MakeData
//   Triangle-shape data of uiVertices vertices at the origin, with normals and colours when
//   asked and ucSets texture sets.
NiRefPtr<NiTriShapeData> MakeData(std::uint16_t uiVertices, bool bNormals = false,
                                  bool bColors = false, std::uint8_t ucSets = 0) {
    // An array that was not asked for goes in as null. The texture array holds one point per
    // vertex and set, so 3 vertices with 2 sets need 6.
    return new NiTriShapeData(
        uiVertices, new NiPoint3[uiVertices], bNormals ? new NiPoint3[uiVertices] : nullptr,
        bColors ? new NiColorRGBA[uiVertices] : nullptr,
        ucSets ? new NiPoint2[std::size_t{uiVertices} * ucSets] : nullptr, ucSets, 0, 0, nullptr);
}

// BufferDataOf
//   The data's buffer data.
NiDX9GeometryBufferData* BufferDataOf(const NiGeometryData* pkData) {
    // The cast is unchecked, so it fits just geometry whose renderer data came from this
    // renderer's group manager. Null stays null, which the tests use to see that the data is gone.
    return static_cast<NiDX9GeometryBufferData*>(pkData->GetRendererData());
}

// DescribeChip
//   The description of a chip's buffer.
D3DVERTEXBUFFER_DESC DescribeChip(const NiDX9VBChip* pkChip) {
    // The zeroed description means a missing chip or buffer shows up as a size of 0 in the
    // expectations instead of a null access.
    D3DVERTEXBUFFER_DESC kDesc{};
    if (pkChip && pkChip->m_spVB) {
        pkChip->m_spVB->GetDesc(&kDesc);
    }
    return kDesc;
}

// Gives each test a renderer with its manager, device and device control. The renderer is the one
// owner here; the other three pointers are borrowed from it.
class NiDX9GeometryGroupManagerTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        // The base must run first, because it resets the layer and starts the library that Create
        // works with.
        ni_dx9_test::EnumerationTest::SetUp();
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(m_spRenderer);
        m_pkManager = m_spRenderer->GetPackingGroupManager();
        ASSERT_NE(m_pkManager, nullptr);
        m_pkDevice = m_spRenderer->GetD3DDevice();
        m_pkControl = d3d9::ControlOf(m_pkDevice);
        ASSERT_NE(m_pkControl, nullptr);
    }
    void TearDown() override {
        // Order matters: a failure still armed must not hit the calls made during clean-up, and
        // the renderer has to let go of its device before the base shuts the library down and
        // resets the layer.
        d3d9::Calls().StopAllFailures();
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // AddWithStreams
    //   Puts the data into the group and gives its buffer data uiStreams streams of uiStride
    //   bytes with the FVF and the data's vertex count.
    NiDX9GeometryBufferData* AddWithStreams(NiGeometryData* pkData, NiDX9GeometryGroup* pkGroup,
                                            std::uint32_t uiFVF, std::uint32_t uiStride,
                                            std::uint32_t uiStreams = 1) {
        // EXPECT and not ASSERT, since ASSERT can't be used in a function that returns a value. A
        // failed add therefore goes on to the check of the buffer data below.
        EXPECT_TRUE(m_pkManager->AddObjectToGroup(pkData, pkGroup));
        NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData);
        // The stream count comes first because the strides set below are stored per stream.
        if (!pkBuffData || !pkBuffData->SetStreamCount(uiStreams)) {
            ADD_FAILURE() << "no buffer data";
            return nullptr;
        }
        pkBuffData->SetFVF(uiFVF);
        pkBuffData->SetVertCount(pkData->GetVertexCount());
        for (std::uint32_t ui = 0; ui < uiStreams; ui++) {
            pkBuffData->SetStride(ui, uiStride);
        }
        return pkBuffData;
    }

    // Allocate
    //   A new chip for the stream through the vertex-buffer manager; null when none comes.
    NiDX9VBChip* Allocate(NiDX9GeometryBufferData* pkBuffData, std::uint32_t uiStream = 0) {
        // The size follows from what AddWithStreams set: 500 vertices of stride 20 ask for 10000
        // bytes. The manager leaves the chip in the buffer data, and it is read back from there.
        if (!m_spRenderer->GetVBManager()->CreateStreamBuffer(pkBuffData, uiStream)) {
            return nullptr;
        }
        return pkBuffData->GetChip(uiStream);
    }

    NiDX9RendererPtr m_spRenderer;
    // Borrowed from m_spRenderer, like the device and its control, and not to be used after
    // TearDown clears the renderer.
    NiDX9GeometryGroupManager* m_pkManager = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    d3d9::DeviceControl* m_pkControl = nullptr;
};

} // namespace

// The unshared and the dynamic group exist once and are handed out again, whereas shared groups
// multiply with each request. Destroying depends on two conditions: the manager must know the
// group, and the group must be empty.
TEST_F(NiDX9GeometryGroupManagerTest, MakesGroupsByKindAndDestroysOnlyEmptyOnes) {
    EXPECT_EQ(NiPackingGroupManager::GetManager(), m_pkManager);
    // The renderer's static group is the unshared group, its volatile group the dynamic one.
    auto* pkUnshared = static_cast<NiDX9GeometryGroup*>(m_spRenderer->GetStaticPackingGroup());
    auto* pkDynamic = static_cast<NiDX9GeometryGroup*>(m_spRenderer->GetVolatilePackingGroup());
    EXPECT_EQ(m_pkManager->GetPackingGroup(NiPackingGroupManager::STATIC_GROUP), pkUnshared);
    // CreateGroup returns the group that exists already, so the count below stays at 2.
    EXPECT_EQ(m_pkManager->CreateGroup(NiDX9GeometryGroupManager::UNSHARED), pkUnshared);
    EXPECT_EQ(m_pkManager->GetPackingGroup(NiPackingGroupManager::VOLATILE_GROUP), pkDynamic);
    EXPECT_FALSE(pkUnshared->IsDynamic());
    EXPECT_TRUE(pkDynamic->IsDynamic());
    EXPECT_EQ(m_pkManager->GetGroupCount(), 2u);
    EXPECT_EQ(pkUnshared->GetDevice(), m_pkDevice);

    // Every request of kind 0 is a new shared group.
    NiPackingGroupManager::PackingGroup* pkShared = m_pkManager->GetPackingGroup(0);
    NiPackingGroupManager::PackingGroup* pkOtherShared = m_pkManager->GetPackingGroup(0);
    ASSERT_NE(pkShared, nullptr);
    EXPECT_NE(pkShared, pkOtherShared);
    EXPECT_FALSE(static_cast<NiDX9GeometryGroup*>(pkShared)->IsDynamic());
    EXPECT_EQ(m_pkManager->GetGroupCount(), 4u);
    // An unknown kind gives null, and so does index 4 when the four groups have indices 0 to 3.
    EXPECT_EQ(m_pkManager->GetPackingGroup(3), nullptr);
    EXPECT_EQ(m_pkManager->GetGroup(4), nullptr);

    // A group holding an object is kept; empty and foreign groups are told apart.
    NiRefPtr<NiTriShapeData> spData = MakeData(3);
    EXPECT_TRUE(m_pkManager->AddModelData(pkShared, spData, nullptr));
    EXPECT_FALSE(m_pkManager->IsPackingGroupEmpty(pkShared));
    // A refused destroy leaves the group usable, and the object is released from it further down.
    EXPECT_FALSE(m_pkManager->DestroyPackingGroup(pkShared));
    EXPECT_TRUE(m_pkManager->IsPackingGroupEmpty(pkOtherShared));
    EXPECT_TRUE(m_pkManager->DestroyPackingGroup(pkOtherShared));
    EXPECT_EQ(m_pkManager->GetGroupCount(), 3u);
    // The group lives on the stack and was never given to the manager. Had the manager accepted it
    // for destruction, it would delete memory that was not allocated.
    NiDX9SharedGeometryGroup kForeign;
    EXPECT_FALSE(m_pkManager->DestroyPackingGroup(&kForeign));
    EXPECT_FALSE(m_pkManager->DestroyPackingGroup(nullptr));
    // Null counts as empty but can't be destroyed, so an empty answer does not promise that a
    // destroy will succeed.
    EXPECT_TRUE(m_pkManager->IsPackingGroupEmpty(nullptr));
    EXPECT_FALSE(m_pkManager->AddModelData(&kForeign, spData, nullptr));

    // The first release empties pkShared, which is what allows its destruction two lines on; the
    // second finds no buffer data left and says so.
    EXPECT_TRUE(m_pkManager->ReleaseModelData(spData, nullptr));
    EXPECT_FALSE(m_pkManager->ReleaseModelData(spData, nullptr));
    EXPECT_TRUE(m_pkManager->DestroyPackingGroup(pkShared));

    // A destroyed singleton is made anew on the next request.
    EXPECT_TRUE(m_pkManager->DestroyGroup(pkDynamic));
    EXPECT_NE(m_pkManager->CreateGroup(NiDX9GeometryGroupManager::DYNAMIC), nullptr);
}

// Where the buffer data hangs depends on the skinning: on the geometry itself without a skin or
// with software skinning, on the partitions with hardware skinning. In each case a second add is
// refused and a second removal reports false.
TEST_F(NiDX9GeometryGroupManagerTest, BufferDataTakesItsKindFromTheData) {
    NiDX9GeometryGroup* pkGroup = m_pkManager->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
    NiRefPtr<NiTriShapeData> spShape = MakeData(3);
    // One strip of length 3 over the vertices 0, 1 and 2, the smallest strip that holds a
    // triangle.
    NiRefPtr<NiTriStripsData> spStrips =
        new NiTriStripsData(3, new NiPoint3[3], nullptr, nullptr, nullptr, 0, 0, 1, 1,
                            new std::uint16_t[1]{3}, new std::uint16_t[3]{0, 1, 2});
    ASSERT_TRUE(m_pkManager->AddObjectToGroup(spShape, pkGroup));
    ASSERT_TRUE(m_pkManager->AddObjectToGroup(spStrips, pkGroup));
    // The data already has buffer data, so it can't enter a group again, not even the one it is
    // in.
    EXPECT_FALSE(m_pkManager->AddObjectToGroup(spShape, pkGroup));
    EXPECT_FALSE(m_pkManager->AddObjectToGroup(nullptr, pkGroup));
    EXPECT_FALSE(m_pkManager->AddObjectToGroup(spShape, nullptr));
    EXPECT_EQ(BufferDataOf(spShape)->GetType(), D3DPT_TRIANGLELIST);
    EXPECT_EQ(BufferDataOf(spStrips)->GetType(), D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(BufferDataOf(spShape)->GetFlags(), 0x1400000u);
    EXPECT_EQ(BufferDataOf(spShape)->GetGroup(), pkGroup);
    EXPECT_EQ(pkGroup->GetObjectCount(), 2u);
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spShape));
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spStrips));
    EXPECT_FALSE(m_pkManager->RemoveObjectFromGroup(spStrips));
    // Leaving the group takes the buffer data off the geometry, and with it the sign that it
    // belongs to a group.
    EXPECT_EQ(spShape->GetRendererData(), nullptr);
    EXPECT_TRUE(pkGroup->IsEmpty());

    // Software skinning: the data's skinned buffer data, made once, with the data's arrays in
    // its flags. The dynamic group makes the data volatile and marks everything changed.
    NiRefPtr<NiTriShapeData> spSkinned = MakeData(3, true, true, 2);
    NiSkinInstancePtr spSkin = new NiSkinInstance;
    NiPackingGroupManager::PackingGroup* pkDynamic = m_spRenderer->GetVolatilePackingGroup();
    // The setting has to precede AddModelData, which reads it to choose between the geometry and
    // the partitions.
    m_pkManager->SetHardwareSkinning(false);
    ASSERT_TRUE(m_pkManager->AddModelData(pkDynamic, spSkinned, spSkin));
    EXPECT_FALSE(m_pkManager->AddModelData(pkDynamic, spSkinned, spSkin));
    EXPECT_EQ(BufferDataOf(spSkinned)->GetFlags(), 0x2C00000u);
    // Entering the dynamic group changes the geometry itself. With everything marked dirty, the
    // next pack writes the whole vertex data and not just a part of it.
    EXPECT_EQ(spSkinned->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(spSkinned->GetDirtyFlags(), NiGeometryData::DIRTY_MASK);
    EXPECT_TRUE(m_pkManager->RemoveSkinnedObjectFromGroup(spSkinned, spSkin));
    EXPECT_FALSE(m_pkManager->RemoveSkinnedObjectFromGroup(spSkinned, spSkin));

    // Hardware skinning: one buffer data per partition, strips where the partition has them.
    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    // The strip count is set before the array is moved into the partition object. After the move
    // spParts must not be used, so the partitions are read back through GetPartitions.
    std::unique_ptr<NiSkinPartition::Partition[]> spParts(new NiSkinPartition::Partition[2]);
    spParts[1].m_usStrips = 1;
    spPartition->SetPartitions(2, std::move(spParts));
    spSkin->SetSkinPartition(spPartition);
    m_pkManager->SetHardwareSkinning(true);
    ASSERT_TRUE(m_pkManager->AddModelData(pkDynamic, spSkinned, spSkin));
    EXPECT_FALSE(m_pkManager->AddModelData(pkDynamic, spSkinned, spSkin));
    NiSkinPartition::Partition* pkParts = spPartition->GetPartitions();
    ASSERT_NE(pkParts[0].m_pkBuffData, nullptr);
    ASSERT_NE(pkParts[1].m_pkBuffData, nullptr);
    // The geometry has no buffer data of its own now, so code that looks for it there must expect
    // null with hardware skinning.
    EXPECT_EQ(spSkinned->GetRendererData(), nullptr);
    EXPECT_EQ(static_cast<NiDX9GeometryBufferData*>(pkParts[1].m_pkBuffData)->GetType(),
              D3DPT_TRIANGLESTRIP);
    // One geometry counts as two objects, one for each partition.
    EXPECT_EQ(static_cast<NiDX9GeometryGroup*>(pkDynamic)->GetObjectCount(), 2u);
    // The partition object is passed because the buffer data hangs on it. Releasing takes it from
    // both partitions at once, which leaves the group empty.
    EXPECT_TRUE(m_pkManager->ReleaseModelData(spSkinned, spPartition));
    EXPECT_EQ(pkParts[0].m_pkBuffData, nullptr);
    EXPECT_FALSE(m_pkManager->ReleaseModelData(spSkinned, spPartition));
    EXPECT_TRUE(static_cast<NiDX9GeometryGroup*>(pkDynamic)->IsEmpty());
    spSkin->SetSkinPartition(nullptr);

    // Screen textures get buffer data of their own, once.
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture;
    NiPackingGroupManager::PackingGroup* pkStatic = m_spRenderer->GetStaticPackingGroup();
    // Screen textures count as content of the group: it is not empty while one is in it, and so
    // could not be destroyed.
    EXPECT_TRUE(m_pkManager->AddScreenTexture(pkStatic, spScreen));
    EXPECT_FALSE(m_pkManager->AddScreenTexture(pkStatic, spScreen));
    EXPECT_FALSE(m_pkManager->IsPackingGroupEmpty(pkStatic));
    EXPECT_TRUE(m_pkManager->ReleaseScreenTexture(spScreen));
    EXPECT_FALSE(m_pkManager->ReleaseScreenTexture(spScreen));
    EXPECT_FALSE(m_pkManager->ReleaseScreenTexture(nullptr));
    EXPECT_TRUE(m_pkManager->IsPackingGroupEmpty(pkStatic));
}

// Reused memory must be set back to its start values when buffer data is made, or streams and
// chips of earlier geometry would turn up in new geometry.
TEST_F(NiDX9GeometryGroupManagerTest, BufferDataMadeAfterOthersWentIsFresh) {
    // Buffer data leaving a group leaves its memory for the next one made: geometry entering
    // again, or other geometry, starts from nothing of what the earlier one held.
    NiDX9GeometryGroup* pkGroup = m_pkManager->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
    std::vector<NiRefPtr<NiTriShapeData>> kData;
    for (std::uint32_t ui = 0; ui < 3; ui++) {
        kData.push_back(MakeData(4));
    }
    // The first round works on new memory; the second and third can find what the round before
    // left behind.
    for (std::uint32_t uiRound = 0; uiRound < 3; uiRound++) {
        for (NiTriShapeData* pkData : kData) {
            ASSERT_TRUE(m_pkManager->AddObjectToGroup(pkData, pkGroup));
            NiDX9GeometryBufferData* pkBuffData = BufferDataOf(pkData);
            // These checks must come before the values are set below, since they look at the state
            // in which the buffer data was handed out.
            EXPECT_EQ(pkBuffData->GetStreamCount(), 0u) << uiRound;
            EXPECT_EQ(pkBuffData->GetFVF(), 0u) << uiRound;
            EXPECT_EQ(pkBuffData->GetVertCount(), 0u) << uiRound;
            EXPECT_EQ(pkBuffData->GetIndexCount(), 0u) << uiRound;
            EXPECT_EQ(pkBuffData->GetBaseVertexIndex(), 0u) << uiRound;
            EXPECT_EQ(pkBuffData->GetFlags(), 0x1400000u) << uiRound;
            EXPECT_EQ(pkBuffData->GetGroup(), pkGroup) << uiRound;
            // What this one holds, for the next to find gone.
            ASSERT_TRUE(pkBuffData->SetStreamCount(2));
            pkBuffData->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
            pkBuffData->SetVertCount(4);
            // Position and normal take 12 bytes each, hence a stride of 24. The chip then covers
            // 96 bytes for 4 vertices, and the second stream stays without one.
            pkBuffData->SetStride(0, 24);
            ASSERT_NE(Allocate(pkBuffData), nullptr);
        }
        EXPECT_EQ(pkGroup->GetObjectCount(), 3u);
        // Out in another order than in.
        EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(kData[1]));
        EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(kData[0]));
        EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(kData[2]));
        EXPECT_TRUE(pkGroup->IsEmpty());
    }
}

// Follows the bookkeeping of a chunk. The fill level is the end of the last piece carved and moves
// down when that piece is freed; the unused bytes count freed pieces below the level too. The
// lists are kept per key, made from FVF or stride and the software-processing bit.
TEST_F(NiDX9GeometryGroupManagerTest, SharedGroupCarvesChunksAndFreesThem) {
    NiDX9GeometryGroup* pkGroup = m_pkManager->CreateGroup(NiDX9GeometryGroupManager::SHARED);
    auto* pkShared = static_cast<NiDX9SharedGeometryGroup*>(pkGroup);
    // Position of 12 bytes and one texture set of 8 give the stride of 20 used below.
    const std::uint32_t uiFVF = D3DFVF_XYZ | D3DFVF_TEX1;

    // Two objects of 10000 bytes (500 vertices of 20) share one 65536-byte chunk.
    NiRefPtr<NiTriShapeData> spFirst = MakeData(500);
    NiRefPtr<NiTriShapeData> spSecond = MakeData(500);
    NiRefPtr<NiTriShapeData> spThird = MakeData(2500);
    NiDX9GeometryBufferData* pkFirst = AddWithStreams(spFirst, pkGroup, uiFVF, 20);
    NiDX9GeometryBufferData* pkSecond = AddWithStreams(spSecond, pkGroup, uiFVF, 20);
    NiDX9GeometryBufferData* pkThird = AddWithStreams(spThird, pkGroup, uiFVF, 20);
    ASSERT_TRUE(pkFirst && pkSecond && pkThird);
    NiDX9VBChip* pkChipA = Allocate(pkFirst);
    NiDX9VBChip* pkChipB = Allocate(pkSecond);
    ASSERT_TRUE(pkChipA && pkChipB);
    EXPECT_EQ(pkChipA->m_spVB, pkChipB->m_spVB);
    EXPECT_EQ(pkChipA->m_uiOffset, 0u);
    EXPECT_EQ(pkChipB->m_uiOffset, 10000u);
    EXPECT_EQ(pkChipB->m_uiSize, 10000u);
    // The chip starts at byte 10000, which at stride 20 is vertex 500. Drawing from a shared
    // buffer needs this base, because the indices of the geometry still start at 0.
    EXPECT_EQ(pkSecond->GetBaseVertexIndex(), 500u);
    const D3DVERTEXBUFFER_DESC kDesc = DescribeChip(pkChipA);
    EXPECT_EQ(kDesc.Size, 65536u);
    EXPECT_EQ(kDesc.FVF, uiFVF);
    EXPECT_EQ(kDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(kDesc.Usage, D3DUSAGE_WRITEONLY);

    // A third of 50000 bytes does not fit the 45536 left: a new chunk.
    NiDX9VBChip* pkChipC = Allocate(pkThird);
    ASSERT_NE(pkChipC, nullptr);
    EXPECT_NE(pkChipC->m_spVB, pkChipA->m_spVB);
    EXPECT_EQ(pkChipC->m_uiOffset, 0u);
    NiDX9VBList* pkList = pkShared->GetList(uiFVF);
    ASSERT_NE(pkList, nullptr);
    EXPECT_EQ(pkList->GetChunkCount(), 2u);

    // Freeing the last-carved chip lowers the fill level; freeing every chip of a chunk lets
    // its buffer go.
    NiDX9VBChunk* pkChunk = pkChipA->m_pkChunk;
    EXPECT_EQ(pkChunk->m_uiFillLevel, 20000u);
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spSecond));
    EXPECT_EQ(pkChunk->m_uiFillLevel, 10000u);
    // With 10000 bytes still in use, 65536 - 10000 leaves 55536. Free and unused bytes agree here
    // because there is no hole below the fill level.
    EXPECT_EQ(pkChunk->m_uiFreeBytes, 55536u);
    EXPECT_EQ(pkChunk->m_uiUnusedBytes, 55536u);
    IDirect3DVertexBuffer9* pkShared0 = pkChipA->m_spVB;
    // The extra reference keeps the buffer alive past the removal, which ends the life of pkChipA
    // and its chunk. When the Release below returns 0, the test held the last reference, so the
    // group had let go of its own.
    pkShared0->AddRef();
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spFirst));
    EXPECT_EQ(pkShared0->Release(), 0u);
    EXPECT_EQ(pkList->GetChunkCount(), 1u);

    // Freeing a chip below the fill level leaves the level alone.
    NiRefPtr<NiTriShapeData> spFourth = MakeData(500);
    NiRefPtr<NiTriShapeData> spFifth = MakeData(500);
    NiDX9GeometryBufferData* pkFourth = AddWithStreams(spFourth, pkGroup, uiFVF, 20);
    NiDX9GeometryBufferData* pkFifth = AddWithStreams(spFifth, pkGroup, uiFVF, 20);
    ASSERT_TRUE(pkFourth && pkFifth);
    // The third object's chunk is filled to 50000; 10000 more bring it to 60000 and leave 5536,
    // too little for another 10000.
    NiDX9VBChip* pkChipD = Allocate(pkFourth);
    NiDX9VBChip* pkChipE = Allocate(pkFifth);
    ASSERT_TRUE(pkChipD && pkChipE);
    EXPECT_EQ(pkChipD->m_spVB, pkChipC->m_spVB);
    EXPECT_EQ(pkChipD->m_uiOffset, 50000u);
    // 5536 were left: the fifth takes a new chunk.
    EXPECT_NE(pkChipE->m_spVB, pkChipC->m_spVB);
    pkChunk = pkChipC->m_pkChunk;
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spThird));
    // The fourth object's chip ends at 60000, so the level can't drop. The freed 50000 bytes show
    // up in the unused count alone: 65536 - 10000 in use is 55536.
    EXPECT_EQ(pkChunk->m_uiFillLevel, 60000u);
    EXPECT_EQ(pkChunk->m_uiUnusedBytes, 55536u);

    // Buffer data of several streams always gets a chunk of its own per stream.
    NiRefPtr<NiTriShapeData> spMulti = MakeData(10);
    // An FVF of 0 means the vertices are described by a declaration. The stride then makes the
    // key: 16 is 0x10, and with bit 31 that gives 0x80000010. Each stream takes 160 bytes and
    // still gets a chunk to itself.
    NiDX9GeometryBufferData* pkMulti = AddWithStreams(spMulti, pkGroup, 0, 16, 2);
    ASSERT_NE(pkMulti, nullptr);
    NiDX9VBChip* pkStream0 = Allocate(pkMulti, 0);
    NiDX9VBChip* pkStream1 = Allocate(pkMulti, 1);
    ASSERT_TRUE(pkStream0 && pkStream1);
    EXPECT_NE(pkStream0->m_spVB, pkStream1->m_spVB);
    // Declaration-based vertices are keyed by their stride with bit 31; the buffer has no FVF.
    ASSERT_NE(pkShared->GetList(0x80000010u), nullptr);
    EXPECT_EQ(pkShared->GetList(0x80000010u)->GetChunkCount(), 2u);
    EXPECT_EQ(DescribeChip(pkStream0).FVF, 0u);

    // Software vertex processing keys apart (bit 30) and uses software-processing buffers.
    NiRefPtr<NiTriShapeData> spSoftware = MakeData(10);
    NiDX9GeometryBufferData* pkSoftware = AddWithStreams(spSoftware, pkGroup, uiFVF, 20);
    ASSERT_NE(pkSoftware, nullptr);
    // Has to be set before the chip is requested, because the key and the buffer's usage are
    // chosen at that moment. The key bit stays out of the buffer's FVF, as the last check of this
    // block shows.
    pkSoftware->SetSoftwareVP(true);
    NiDX9VBChip* pkSoftwareChip = Allocate(pkSoftware);
    ASSERT_NE(pkSoftwareChip, nullptr);
    ASSERT_NE(pkShared->GetList(uiFVF | 0x40000000u), nullptr);
    EXPECT_EQ(DescribeChip(pkSoftwareChip).Usage, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
    EXPECT_EQ(DescribeChip(pkSoftwareChip).FVF, uiFVF);

    // A chunk the device refuses gives no chip; a stream of 0 bytes neither.
    NiRefPtr<NiTriShapeData> spRefused = MakeData(4000);
    // 4000 vertices of 20 bytes are 80000, more than a whole chunk of 65536. No existing chunk can
    // take them, so a new buffer must be created and the armed failure is sure to be met.
    NiDX9GeometryBufferData* pkRefused = AddWithStreams(spRefused, pkGroup, uiFVF, 20);
    ASSERT_NE(pkRefused, nullptr);
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Allocate(pkRefused), nullptr);
    // A stride of 0 makes the stream 0 bytes long whatever the vertex count.
    pkRefused->SetStride(0, 0);
    EXPECT_EQ(Allocate(pkRefused), nullptr);

    // The casts bring the different pointers to one type for the list. spRefused never got a chip
    // but is still an object of the group, so it has to be removed as well before the group counts
    // as empty.
    for (NiGeometryData* pkData :
         {static_cast<NiGeometryData*>(spFourth), static_cast<NiGeometryData*>(spFifth),
          static_cast<NiGeometryData*>(spMulti), static_cast<NiGeometryData*>(spSoftware),
          static_cast<NiGeometryData*>(spRefused)}) {
        EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(pkData));
    }
    // The empty group was purged.
    EXPECT_EQ(pkShared->GetList(uiFVF), nullptr);
    EXPECT_TRUE(m_pkManager->DestroyGroup(pkGroup));
}

// Uses a list directly, without group or buffer data. Chunks with room for more are kept sorted by
// free bytes, and the list looks for space there.
TEST_F(NiDX9GeometryGroupManagerTest, ChunksWithLittleRoomAreNotOfferedAgain) {
    NiDX9VBList kList(NiDX9VBList::DEFAULT_CHUNK_SIZE, m_pkDevice, D3DFVF_XYZ, 0);
    // 65436 bytes leave 100, under the 128 kept: the next small request gets a new chunk.
    NiDX9VBChip* pkLarge = kList.Allocate(65436, false);
    ASSERT_NE(pkLarge, nullptr);
    // The chunk still exists and counts, but it has left the sorted order, so its last 100 bytes
    // will not be offered.
    EXPECT_EQ(kList.GetFirstSorted(), nullptr);
    NiDX9VBChip* pkSmall = kList.Allocate(48, false);
    ASSERT_NE(pkSmall, nullptr);
    EXPECT_NE(pkSmall->m_spVB, pkLarge->m_spVB);
    EXPECT_EQ(kList.GetChunkCount(), 2u);

    // The sorted chunks run from the fewest free bytes up.
    NiDX9VBChip* pkMiddle = kList.Allocate(60000, true);
    ASSERT_NE(pkMiddle, nullptr);
    ASSERT_NE(kList.GetFirstSorted(), nullptr);
    // The new chunk has 65536 - 60000 = 5536 bytes free and comes before the one with 65536 - 48 =
    // 65488.
    EXPECT_EQ(kList.GetFirstSorted()->m_uiFreeBytes, 5536u);
    ASSERT_NE(kList.GetFirstSorted()->m_pkNext, nullptr);
    EXPECT_EQ(kList.GetFirstSorted()->m_pkNext->m_uiFreeBytes, 65488u);
    // The smallest chunk that fits is taken.
    NiDX9VBChip* pkFit = kList.Allocate(5000, false);
    ASSERT_NE(pkFit, nullptr);
    EXPECT_EQ(pkFit->m_spVB, pkMiddle->m_spVB);
    EXPECT_EQ(kList.Allocate(0, false), nullptr);

    // Freeing the large chip empties its chunk: it goes with its buffer.
    kList.Free(pkLarge);
    EXPECT_EQ(kList.GetChunkCount(), 2u);
    // Freeing null is allowed and does nothing.
    kList.Free(nullptr);
}

// Nothing is shared here, so the chips start at offset 0 and the buffer has exactly the stream's
// size: 10 vertices of 12 bytes make 120, with no rounding up to a chunk.
TEST_F(NiDX9GeometryGroupManagerTest, UnsharedGroupGivesEveryStreamItsOwnBuffer) {
    NiDX9GeometryGroup* pkGroup = m_pkManager->CreateGroup(NiDX9GeometryGroupManager::UNSHARED);
    NiRefPtr<NiTriShapeData> spData = MakeData(10);
    NiDX9GeometryBufferData* pkBuffData = AddWithStreams(spData, pkGroup, D3DFVF_XYZ, 12, 2);
    ASSERT_NE(pkBuffData, nullptr);
    pkBuffData->SetSoftwareVP(true);
    NiDX9VBChip* pkChip0 = Allocate(pkBuffData, 0);
    NiDX9VBChip* pkChip1 = Allocate(pkBuffData, 1);
    ASSERT_TRUE(pkChip0 && pkChip1);
    EXPECT_NE(pkChip0->m_spVB, pkChip1->m_spVB);
    const D3DVERTEXBUFFER_DESC kDesc = DescribeChip(pkChip0);
    EXPECT_EQ(kDesc.Size, 120u);
    EXPECT_EQ(kDesc.FVF, D3DFVF_XYZ);
    EXPECT_EQ(kDesc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(kDesc.Usage, D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING);
    EXPECT_EQ(pkChip0->m_uiOffset, 0u);
    EXPECT_EQ(pkChip0->m_uiSize, 120u);

    // Freeing a stream releases its buffer.
    IDirect3DVertexBuffer9* pkVB = pkChip1->m_spVB;
    // The added reference outlives FreeStream, after which pkChip1 must not be used; a count of 0
    // at the Release below means that the group dropped its own.
    pkVB->AddRef();
    pkGroup->FreeStream(pkBuffData, 1);
    EXPECT_EQ(pkBuffData->GetChip(1), nullptr);
    EXPECT_EQ(pkBuffData->GetVertexBufferAt(1), nullptr);
    EXPECT_EQ(pkVB->Release(), 0u);
    // Stream 0 still has its chip at this point; removing the object has to cope with one stream
    // freed and one not.
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spData));
}

// A ring hands out successive pieces of one dynamic buffer. D3DLOCK_NOOVERWRITE promises to leave
// the data already written alone, so it goes with a piece behind the last one; D3DLOCK_DISCARD
// goes with each return to the start, where older data may still be in use.
TEST_F(NiDX9GeometryGroupManagerTest, DynamicRingsGrowAndRotate) {
    // A ring of 2048 asked for 3000 grows to 3024 (2992 + 32), for 4096 to exactly 4096.
    NiDX9VBRing kRing(D3DFVF_XYZ, m_pkDevice);
    EXPECT_EQ(kRing.GetSize(), 2048u);
    // Starts at 99 so that the expected 0 must have been written by the ring.
    std::uint32_t uiOffset = 99;
    std::uint32_t uiFlags = 0;
    ASSERT_TRUE(kRing.Allocate(3000, false, false, uiOffset, uiFlags));
    EXPECT_EQ(kRing.GetSize(), 3024u);
    EXPECT_EQ(uiOffset, 0u);
    EXPECT_EQ(uiFlags, D3DLOCK_DISCARD);
    D3DVERTEXBUFFER_DESC kDesc{};
    kRing.GetVB()->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Size, 3024u);
    EXPECT_EQ(kDesc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(kDesc.Usage, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    // The 24 bytes end exactly at 3024, so a piece may reach the very end of the ring.
    ASSERT_TRUE(kRing.Allocate(24, false, false, uiOffset, uiFlags));
    EXPECT_EQ(uiOffset, 3000u);
    EXPECT_EQ(uiFlags, D3DLOCK_NOOVERWRITE);
    // Past the end, or asked to discard: back to the start.
    ASSERT_TRUE(kRing.Allocate(12, false, false, uiOffset, uiFlags));
    EXPECT_EQ(uiOffset, 0u);
    EXPECT_EQ(uiFlags, D3DLOCK_DISCARD);
    // 12 bytes behind the last piece would have fitted; the first true alone sends the ring back
    // to the start.
    ASSERT_TRUE(kRing.Allocate(12, true, false, uiOffset, uiFlags));
    EXPECT_EQ(uiOffset, 0u);
    EXPECT_EQ(uiFlags, D3DLOCK_DISCARD);
    ASSERT_TRUE(kRing.Allocate(4096, false, false, uiOffset, uiFlags));
    EXPECT_EQ(kRing.GetSize(), 4096u);
    EXPECT_FALSE(kRing.Allocate(0, false, false, uiOffset, uiFlags));
    d3d9::Calls().FailNext("IDirect3DDevice9::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
    // 5000 bytes exceed the 4096 of the ring, so it has to create a larger buffer. When the device
    // refuses, the call reports false and the outputs are not to be used.
    EXPECT_FALSE(kRing.Allocate(5000, false, false, uiOffset, uiFlags));

    // A single-stream object streams through its key's ring without discarding.
    NiDX9GeometryGroup* pkGroup = m_pkManager->CreateGroup(NiDX9GeometryGroupManager::DYNAMIC);
    auto* pkDynamic = static_cast<NiDX9DynamicGeometryGroup*>(pkGroup);
    NiRefPtr<NiTriShapeData> spData = MakeData(10);
    NiDX9GeometryBufferData* pkBuffData = AddWithStreams(spData, pkGroup, D3DFVF_XYZ, 12);
    ASSERT_NE(pkBuffData, nullptr);
    EXPECT_EQ(spData->GetDirtyFlags(), NiGeometryData::DIRTY_MASK);
    NiDX9VBChip* pkChip = Allocate(pkBuffData);
    ASSERT_NE(pkChip, nullptr);
    EXPECT_EQ(pkChip->m_uiOffset, 0u);
    EXPECT_EQ(pkChip->m_uiLockFlags, D3DLOCK_DISCARD);
    // The same chip object comes back with new contents. An offset or lock flag that a caller
    // noted before the second request no longer describes the chip.
    EXPECT_EQ(Allocate(pkBuffData), pkChip);
    EXPECT_EQ(pkChip->m_uiOffset, 120u);
    EXPECT_EQ(pkChip->m_uiLockFlags, D3DLOCK_NOOVERWRITE);
    // Byte 120 at stride 12 is vertex 10. The base vertex has to follow the chip on each
    // allocation.
    EXPECT_EQ(pkBuffData->GetBaseVertexIndex(), 10u);
    ASSERT_NE(pkDynamic->GetRing(D3DFVF_XYZ), nullptr);
    EXPECT_EQ(pkDynamic->GetRing(D3DFVF_XYZ)->GetSize(), 2048u);

    // A multi-stream object takes the rings in rotation and always discards.
    NiRefPtr<NiTriShapeData> spMulti = MakeData(10);
    NiDX9GeometryBufferData* pkMulti = AddWithStreams(spMulti, pkGroup, 0, 16, 2);
    ASSERT_NE(pkMulti, nullptr);
    for (int i = 0; i < 3; i++) {
        for (std::uint32_t uiStream = 0; uiStream < 2; uiStream++) {
            NiDX9VBChip* pkStreamChip = Allocate(pkMulti, uiStream);
            ASSERT_NE(pkStreamChip, nullptr);
            EXPECT_EQ(pkStreamChip->m_uiOffset, 0u);
            EXPECT_EQ(pkStreamChip->m_uiLockFlags, D3DLOCK_DISCARD);
        }
        EXPECT_NE(pkMulti->GetChip(0)->m_spVB, pkMulti->GetChip(1)->m_spVB);
    }
    // Three rounds over two streams still need just two rings, so the count follows the streams
    // and does not grow with each request.
    EXPECT_EQ(pkDynamic->GetMultiStreamRingCount(), 2u);

    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spData));
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spMulti));
}

// A Direct3D 9 reset fails while resources in the default pool exist, and the rings live there.
// The group must therefore release its buffers when the device is lost and make them again at the
// next pack.
TEST_F(NiDX9GeometryGroupManagerTest, DynamicGroupLetsGoBeforeAResetAndStreamsAgainAfter) {
    // Taken before anything is packed, so the renderer's own default-pool resources are part of
    // the base value.
    const UINT uiLive = m_pkControl->LiveDefaultPoolResources();
    NiRefPtr<NiTriShapeData> spData = MakeData(8, true, false, 1);
    ASSERT_TRUE(
        m_pkManager->AddModelData(m_spRenderer->GetVolatilePackingGroup(), spData, nullptr));
    NiDX9GeometryBufferData* pkBuffData = BufferDataOf(spData);
    ASSERT_TRUE(pkBuffData->SetStreamCount(1));
    NiDX9VertexBufferManager* pkVBManager = m_spRenderer->GetVBManager();
    ASSERT_NE(pkVBManager->PackUntransformedVB(spData, nullptr, 0xFFF, nullptr, nullptr), nullptr);
    EXPECT_TRUE(pkBuffData->IsComplete());
    EXPECT_GT(m_pkControl->LiveDefaultPoolResources(), uiLive);

    // The reset at the next frame succeeds: nothing of the group is left in the default pool.
    const UINT uiResets = m_pkControl->ResetCount();
    // The device is first lost and then declared ready for a reset, which BeginFrame carries out.
    // The test does not call a reset itself.
    m_pkControl->LoseDevice();
    m_pkControl->AllowReset();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_pkControl->ResetCount(), uiResets + 1);
    EXPECT_EQ(m_pkControl->LiveDefaultPoolResources(), uiLive);
    // The geometry stays in its group, but its buffer data no longer counts as complete. That is
    // the sign for the caller to pack again before drawing.
    EXPECT_FALSE(pkBuffData->IsComplete());

    // Packing again makes a new ring buffer.
    NiDX9VBChip* pkChip =
        pkVBManager->PackUntransformedVB(spData, nullptr, 0xFFF, pkBuffData->GetChip(0), nullptr);
    ASSERT_NE(pkChip, nullptr);
    EXPECT_NE(pkChip->m_spVB, nullptr);
    EXPECT_TRUE(pkBuffData->IsComplete());
    EXPECT_TRUE(m_pkManager->RemoveObjectFromGroup(spData));
}
