// Two dropped items of the sample ground model and icon sheet, of different icon cells, added
// through the ground items as the ground-item list adds them and drawn headless from above
// against the reviewed reference picture "grounditems" (ZORVIK_UPDATE_REFERENCES=1 rewrites
// it): each square shows its own cell's colour through the one shared icon shader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/CharWorldHooks.h"
#include "client/characters/GroundItemManager.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/texture/NiFogProperty.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "platform/system/LittleEndian.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleGroundItems.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

constexpr unsigned int kSize = 128;

// The two items: their ids, handles, cells and where they lie.
struct DroppedItem {
    std::uint16_t m_usId;
    std::uint16_t m_usHandle;
    std::uint32_t m_uiCell;
    std::uint32_t m_uiX;
};
constexpr DroppedItem kItems[] = {
    {31, 1, 9, 88},
    {32, 2, 46, 112},
};
// The items lie along y = 100; the camera looks down at (100, 100, 0).
constexpr float kCentre = 100.0f;

// A world whose ground is flat at height 0 and whose ground-item node is the test's scene,
// under the map's fog (the icon shader fogs: without the map's fog settings every pixel would
// be the fog's).
class SceneWorld : public CharWorldHooks {
public:
    bool GetGroundPoint(float fX, float fY, NiPoint3& kOut) override {
        kOut = NiPoint3(fX, fY, 0.0f);
        return true;
    }
    void AddGroundItemNode(NiNode* pkNode) override { m_spScene->AttachChild(pkNode); }
    void RemoveGroundItemNode(NiNode* pkNode) override { m_spScene->DetachChild(pkNode); }

    NiNodePtr m_spScene = new NiNode;
};

class GroundItemsPicture : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleGroundItems(m_kFolder.Path(), kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        std::vector<std::vector<std::uint8_t>> kRows;
        for (const DroppedItem& kItem : kItems) {
            kRows.push_back(
                SampleGroundItemViewRow(kItem.m_usId, kItem.m_uiCell, kSampleIconSheet, 0.5f));
        }
        const std::string kPath = m_kFolder.PathOf(ItemViewInfoHolder::kFileName);
        ASSERT_TRUE(WriteTableRows(kPath, ItemViewInfoHolder::kVersion, kRows));
        ASSERT_TRUE(ItemViewInfoHolder::Load(kPath.c_str()));
        m_pkPreviousWorld = SetCharWorldHooks(&m_kWorld);
        MakeRenderer(kSize, kSize);
        m_spCamera = new NiCamera;
    }

    void TearDown() override {
        m_kGroundItems.ReleaseAll();
        SetCharWorldHooks(m_pkPreviousWorld);
        m_kWorld.m_spScene = nullptr;
        m_spCamera = nullptr;
        ItemViewInfoHolder::ReleaseInstance();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    // Draw
    //   The scene seen from above, a little to the south, over a dark green background.
    void Draw(d3d9test::RgbaImage& rkImage) {
        NiNode* pkScene = m_kWorld.m_spScene;
        NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
        spFog->SetFog(true);
        spFog->SetDepth(0.5f);
        spFog->SetFogColor(NiColor(0.6f, 0.6f, 0.7f));
        pkScene->AttachPropertyRef(spFog);
        pkScene->Update(0.0f);
        pkScene->UpdateProperties();
        pkScene->UpdateEffects();

        // The camera looks along its own x axis (its y axis up, its z axis right).
        const NiPoint3 kEye(kCentre, kCentre - 20.0f, 60.0f);
        NiPoint3 kLook = NiPoint3(kCentre, kCentre, 0.0f) - kEye;
        kLook = kLook * (1.0f / kLook.Length());
        const NiPoint3 kRight = NiPoint3::NormalizedCross(kLook, NiPoint3(0.0f, 0.0f, 1.0f));
        NiMatrix3 kTurn;
        kTurn.SetCol(0, kLook);
        kTurn.SetCol(1, NiPoint3::Cross(kRight, kLook));
        kTurn.SetCol(2, kRight);
        m_spCamera->SetRotate(kTurn);
        m_spCamera->SetTranslate(kEye);
        m_spCamera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 400.0f));
        m_spCamera->Update(0.0f);

        m_spRenderer->SetBackgroundColor(NiColor(0.15f, 0.3f, 0.15f));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        NiVisibleArray kVisible;
        NiFrustumPlaneSet kCuller(&kVisible);
        NiDrawScene(m_spCamera, pkScene, kCuller);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        IDirect3DSurface9* pkBack = nullptr;
        ASSERT_EQ(
            m_spRenderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
            D3D_OK);
        EXPECT_TRUE(d3d9test::ReadTarget(m_spRenderer->GetD3DDevice(), pkBack, rkImage));
        pkBack->Release();
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
        ASSERT_EQ(rkImage.Width, kSize);
    }

    TempFolder m_kFolder;
    SceneWorld m_kWorld;
    GroundItemManager m_kGroundItems;
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    CharWorldHooks* m_pkPreviousWorld = nullptr;
    NiRefPtr<NiCamera> m_spCamera;
};

TEST_F(GroundItemsPicture, TwoDroppedItemsShowTheirOwnIconCells) {
    ASSERT_TRUE(m_kGroundItems.Init());
    std::vector<std::uint8_t> kList{static_cast<std::uint8_t>(std::size(kItems))};
    for (const DroppedItem& kItem : kItems) {
        std::vector<std::uint8_t> kRecord(GroundItemRecord::kSize, 0);
        LittleEndian::StoreU16(kRecord.data() + GroundItemRecord::kHandle, kItem.m_usHandle);
        LittleEndian::StoreU16(kRecord.data() + GroundItemRecord::kItemId, kItem.m_usId);
        LittleEndian::StoreU32(kRecord.data() + GroundItemRecord::kX, kItem.m_uiX);
        LittleEndian::StoreU32(kRecord.data() + GroundItemRecord::kY,
                               static_cast<std::uint32_t>(kCentre));
        kList.insert(kList.end(), kRecord.begin(), kRecord.end());
    }
    ASSERT_TRUE(m_kGroundItems.ReceiveGroundItemList(kList.data(), kList.size()));
    ASSERT_EQ(m_kWorld.m_spScene->GetChildCount(), 2u);
    NiGeometry* apkSquares[2] = {};
    for (std::size_t i = 0; i < 2; i++) {
        NiNode* pkModel = NiDynamicCast<NiNode>(
            m_kGroundItems.FindByHandle(kItems[i].m_usHandle)->m_spNode->GetAt(0));
        ASSERT_NE(pkModel, nullptr);
        apkSquares[i] = NiDynamicCast<NiGeometry>(pkModel->GetAt(0));
        ASSERT_NE(apkSquares[i], nullptr);
    }
    EXPECT_EQ(apkSquares[0]->GetShader(), m_kGroundItems.GetIconShader());
    EXPECT_EQ(apkSquares[1]->GetShader(), m_kGroundItems.GetIconShader()) << "one shared shader";

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    // Each square's middle shows its own cell's colour of the sheet; between them the ground.
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        SampleIconColour m_kColour;
    } kSpots[] = {
        {"cell 9", 38, 64, SampleIconCellColour(kItems[0].m_uiCell)},
        {"cell 46", 88, 64, SampleIconCellColour(kItems[1].m_uiCell)},
        {"between", 64, 64, {38, 76, 38}},
    };
    for (const auto& kSpot : kSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSpot.m_uiX, kSpot.m_uiY);
        EXPECT_NEAR(pucPixel[0], kSpot.m_kColour.red, 4) << kSpot.m_pcWhat;
        EXPECT_NEAR(pucPixel[1], kSpot.m_kColour.green, 4) << kSpot.m_pcWhat;
        EXPECT_NEAR(pucPixel[2], kSpot.m_kColour.blue, 4) << kSpot.m_pcWhat;
    }
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "grounditems", 4));
}

} // namespace
