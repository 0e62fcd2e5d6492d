// The world's frame on the headless Direct3D 9 device: a code-built terrain of rolling hills
// hung under the terrain sort node and a Fighter of the sample data standing on it, built by
// World::Build over the sample folder, placed by World::Update (the camera orbiting the
// player's look-at point just behind the Fighter) and drawn by World::Render with the world's own
// lights, against the reviewed reference picture "world_fighter_on_green_hills"
// (ZORVIK_UPDATE_REFERENCES=1 rewrites it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/Char.h"
#include "client/characters/CharManager.h"
#include "client/characters/MainChar.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "client/shell/KtFrameClock.h"
#include "client/world/World.h"
#include "engine-ext/KtRdTerrain.h"
#include "engine/core/scene/NiSortAdjustNode.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/tests/PixelTestSupport.h"
#include "testkit/BriefRecordBuilders.h"
#include "testkit/ImageFileWriter.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "testkit/TerrainFileWriter.h"
#include "tools/sampledata/SampleData.h"

namespace {

constexpr unsigned int kWidth = 160;
constexpr unsigned int kHeight = 120;

// The terrain: 33 x 33 samples 10 apart (0 to 320 each way), hills a few units high.
constexpr std::uint32_t kSamples = 33;
constexpr float kSpacing = 10.0f;
// The Fighter stands in the middle, the player's own character (no model) just behind it.
const NiPoint3 kFighterAt(160.0f, 160.0f, 0.0f);
const NiPoint3 kPlayerAt(160.0f, 130.0f, 0.0f);

float HillHeight(std::uint32_t uiColumn, std::uint32_t uiRow) {
    return 6.0f * std::sin(0.45f * static_cast<float>(uiColumn)) +
           4.0f * std::cos(0.35f * static_cast<float>(uiRow));
}

World& TheWorld() {
    return World::GetInstance();
}

class WorldPicture : public HeadlessRendererTest {
protected:
    void SetUp() override {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        ModelPartCache::GetInstance().ReleaseAll();
        CharManager::GetInstance().RemoveEverything();
        for (const TableId eId : {TableId::ClassName, TableId::ItemInfo, TableId::ItemViewInfo,
                                  TableId::ItemViewEquipTypeInfo, TableId::UpEffect,
                                  TableId::HairInfo, TableId::HairColorInfo, TableId::FaceInfo}) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)))
                << kInfo.facts->fileName;
        }
        ASSERT_TRUE(LoadPlayerActionFiles());
        MakeRenderer(kWidth, kHeight);
        m_spShaderCamera = new NiCamera;
        ASSERT_TRUE(InitShaders(m_spShaderCamera));
        PublishFrameTime(0.0f);
    }

    void TearDown() override {
        TheWorld().Shutdown();
        CharManager::GetInstance().RemoveEverything();
        m_spShaderCamera = nullptr;
        FreeActionFiles();
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseShaders();
        ReleaseAllDataTableHolders();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    // LoadTerrain
    //   The hills' files (heights, a colour texture, a full blend image and grass-green vertex
    //   colours) written into the folder and loaded into the world's terrain, its root under
    //   the terrain sort node, the ground light switched on.
    void LoadTerrain() {
        std::vector<float> kHeights;
        for (std::uint32_t uiRow = 0; uiRow < kSamples; uiRow++) {
            for (std::uint32_t uiColumn = 0; uiColumn < kSamples; uiColumn++) {
                kHeights.push_back(HillHeight(uiColumn, uiRow));
            }
        }
        TerrainDescriptorText kText;
        kText.width = kText.height = kSamples;
        kText.quadsWide = kText.quadsHigh = 2;
        kText.quadWidth = kText.quadHeight = kSpacing;
        kText.vertexColorFile = "colors.tga";
        TerrainLayerText kLayer;
        kLayer.width = kLayer.height = static_cast<float>(kSamples);
        kText.layers.push_back(kLayer);
        const std::string kTerrainFolder = m_kFolder.Path() + "/hills";
        ASSERT_TRUE(m_kFolder.WriteFile("hills/map.ini", WriteTerrainDescriptor(kText)));
        ASSERT_TRUE(m_kFolder.WriteFile(
            "hills/map.HTD",
            WriteTerrainHeights(static_cast<std::uint32_t>(kHeights.size()), kHeights)));
        // Two blend texels per quad: every quad shows.
        ASSERT_TRUE(m_kFolder.WriteFile("hills/blend0.tga", WriteTerrainFlatBlendImage(64, 255)));
        TgaWriteOptions kColours;
        kColours.width = kColours.height = static_cast<std::uint16_t>(kSamples);
        for (std::uint32_t uiRow = 0; uiRow < kSamples; uiRow++) {
            for (std::uint32_t uiColumn = 0; uiColumn < kSamples; uiColumn++) {
                // Grass, lighter on the hill tops (stored blue, green, red).
                const float fLift = (HillHeight(uiColumn, uiRow) + 10.0f) / 20.0f;
                kColours.pixels.push_back(static_cast<std::uint8_t>(20 + 15 * fLift));
                kColours.pixels.push_back(static_cast<std::uint8_t>(60 + 50 * fLift));
                kColours.pixels.push_back(static_cast<std::uint8_t>(30 + 25 * fLift));
            }
        }
        ASSERT_TRUE(m_kFolder.WriteFile("hills/colors.tga", WriteTga(kColours)));
        TgaWriteOptions kGrass;
        kGrass.width = kGrass.height = 4;
        for (int i = 0; i < 16; i++) {
            kGrass.pixels.insert(kGrass.pixels.end(), {40, 150, 60});
        }
        ASSERT_TRUE(m_kFolder.WriteFile("hills/d.tga", WriteTga(kGrass)));

        KtRdTerrain* pkTerrain = TheWorld().GetTerrain();
        ASSERT_NE(pkTerrain, nullptr);
        pkTerrain->m_kPath.m_kBaseFolder = kTerrainFolder + "/";
        ASSERT_TRUE(pkTerrain->Load((kTerrainFolder + "/map.ini").c_str()));
        ASSERT_TRUE(pkTerrain->m_spRootNode);
        TheWorld().GetTerrainSortNode()->AttachChild(pkTerrain->m_spRootNode, true);
        // The map's settings switch the ground light on.
        TheWorld().GetWorldConfig().SetGroundLightEnable(true);
    }

    // OnGround
    //   The point with the terrain's height under it.
    static NiPoint3 OnGround(const NiPoint3& kAt) {
        NiPoint3 kPoint = kAt;
        EXPECT_TRUE(TheWorld().GetTerrain()->GetGroundPoint(kAt.x, kAt.y, kPoint, nullptr));
        return kPoint;
    }

    // Frame
    //   The character manager's step of the Fighter and the world's frame at the time.
    void Frame(float fTime) {
        PublishFrameTime(fTime);
        m_pkFighter->UpdateNearMainChar(fTime);
        TheWorld().Update(fTime);
    }

    // Draw
    //   World::Render inside the renderer's frame over a grey blue background, the back buffer
    //   read back into rkImage.
    void Draw(d3d9test::RgbaImage& rkImage) {
        NiDX9Renderer& rkRenderer = *m_spRenderer;
        rkRenderer.SetBackgroundColor(NiColor(0.55f, 0.6f, 0.7f));
        bool bDrawn = rkRenderer.BeginFrame() &&
                      rkRenderer.BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        if (bDrawn) {
            TheWorld().Render();
            bDrawn = rkRenderer.EndUsingRenderTargetGroup() && rkRenderer.EndFrame();
        }
        ASSERT_TRUE(bDrawn) << "the frame is drawn";
        IDirect3DSurface9* pkBack = nullptr;
        ASSERT_EQ(rkRenderer.GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack),
                  D3D_OK);
        EXPECT_TRUE(d3d9test::ReadTarget(rkRenderer.GetD3DDevice(), pkBack, rkImage));
        pkBack->Release();
        EXPECT_TRUE(rkRenderer.DisplayFrame());
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    NiRefPtr<NiCamera> m_spShaderCamera;
    Char* m_pkFighter = nullptr;
};

TEST_F(WorldPicture, AFighterStandsLitOnCodeBuiltHills) {
    World& kWorld = TheWorld();
    ASSERT_TRUE(kWorld.Build(static_cast<float>(kWidth), static_cast<float>(kHeight)));
    EXPECT_EQ(kWorld.GetCameraRenderer(), static_cast<NiRenderer*>(m_spRenderer));
    LoadTerrain();

    CharManager& kManager = CharManager::GetInstance();
    ASSERT_TRUE(kManager.CreateMainChar());
    g_PKMAINCHAR->SetHandle(60000);
    g_PKMAINCHAR->SetPosition(OnGround(kPlayerAt), NiPoint3(0.0f, 1.0f, 0.0f));
    PlayerBriefBuilder kPlayer;
    kPlayer.Handle(7).Name("Aria").Position(0, 0).State(1).Class(1);
    m_pkFighter = kManager.AddPlayerFromBody(kPlayer.Bytes().data(), kPlayer.Bytes().size());
    ASSERT_NE(m_pkFighter, nullptr);
    ASSERT_TRUE(kManager.FlushPendingBuild(m_pkFighter)) << "the model is built from the record";
    const NiPoint3 kStand = OnGround(kFighterAt);
    m_pkFighter->SetPosition(kStand, NiPoint3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(kWorld.AddCharNode(m_pkFighter));
    kWorld.GetSceneRoot()->Update(0.0f);
    kWorld.GetSceneRoot()->UpdateProperties();
    kWorld.GetSceneRoot()->UpdateEffects();

    // The camera a little nearer than its start distance, so the Fighter fills the picture;
    // the queued pitch of the start turns it down onto the hills.
    kWorld.SetCameraDistance(130.0f);
    Frame(0.0f);
    m_pkFighter->StopFade();
    for (int i = 1; i <= 30; i++) {
        Frame(static_cast<float>(i) / 30.0f);
    }
    EXPECT_EQ(m_pkFighter->GetRootNode()->GetParent(), kWorld.GetCharLayer())
        << "the Fighter is in view and hung under the character layer";
    EXPECT_NEAR(m_pkFighter->GetPosition().z, kStand.z, 0.01f) << "it stands on the ground";

    d3d9test::RgbaImage kImage;
    Draw(kImage);
    ASSERT_EQ(kImage.Width, kWidth);
    // The sky's background above the hills, the Fighter's pale body and face in the middle,
    // the grass in front lit by the ground light and a valley behind the Fighter in shade.
    const struct {
        const char* m_pcWhat;
        std::uint32_t m_uiX;
        std::uint32_t m_uiY;
        int m_aiRgb[3];
    } akSpots[] = {
        {"background", 5, 5, {140, 153, 178}}, {"body", 80, 55, {166, 186, 196}},
        {"face", 81, 30, {141, 134, 117}},     {"near grass", 80, 110, {70, 139, 44}},
        {"valley", 40, 50, {37, 75, 25}},
    };
    for (const auto& kSpot : akSpots) {
        const std::uint8_t* pucPixel = kImage.At(kSpot.m_uiX, kSpot.m_uiY);
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(pucPixel[c], kSpot.m_aiRgb[c], 16) << kSpot.m_pcWhat << " channel " << c;
        }
    }
    EXPECT_TRUE(d3d9test::MatchesReference(kImage, "world_fighter_on_green_hills", 4));
}

} // namespace
