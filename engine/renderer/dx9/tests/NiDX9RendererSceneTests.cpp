// A scene file made by the engine's own writer, loaded, updated, culled and drawn through
// NiDrawScene and the alpha accumulator by the Direct3D 9 renderer; the device's draw log is
// compared with a reviewed reference log kept beside the tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiLinesData.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiParticlesData.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/image/NiPixelData.h"
#include "engine/core/image/NiSourceTexture.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/core/object/NiObjectStream.h"
#include "engine/core/scene/NiAlphaAccumulator.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/core/scene/NiDirectionalLight.h"
#include "engine/core/scene/NiDrawScene.h"
#include "engine/core/scene/NiFrustumPlaneSet.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiVisibleArray.h"
#include "engine/core/target/NiScreenTexture.h"
#include "engine/core/texture/NiAlphaProperty.h"
#include "engine/core/texture/NiTexturingProperty.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9LoginFrame.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/system/DebugOutput.h"
#include "testkit/TempFolder.h"

#ifndef ZORVIK_DX9_REFERENCE_DIR
#error "the reference folder is given by the build"
#endif

namespace {

// Scene objects are built in memory, written to a temporary file and read back, so what gets drawn
// is what the stream restored and not what the helpers made. The helpers for shapes return raw
// pointers that MakeScene attaches to one root, while the screen texture travels as a second
// top-level object. The scene test fixes the device's capabilities before creating the renderer,
// and switches on the draw log and its watches before the frame, because DescribeDraws can print
// just what the records captured. The login test shares the fixture but checks the draw records
// directly instead of through text.
HWND SceneWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// The pixel data is made in memory, so using this texture relies on the image converter that
// SetUpTestSuite installs. The log tells only whether a texture is bound, so the texels have no
// influence on the comparison.
NiRefPtr<NiSourceTexture> Texture() {
    NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1);
    return NiSourceTexture::CreateFromPixelData(spPixels, NiTexture::FormatPrefs());
}

// Each call makes a new property with a texture of its own, so no two shapes share one. The caller
// takes the raw pointer and hands it to a shape or to the screen texture.
NiTexturingProperty* BaseTexturing() {
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetBaseTexture(Texture());
    return pkTexturing;
}

// Square
//   A textured square facing the camera (looking along +X), centred at kCentre.
NiTriShape* Square(const char* pcName, const NiPoint3& kCentre) {
    // The corners run round the edge of a 2 by 2 square in the plane x = 0, so triangles 0,1,2 and
    // 0,2,3 share the diagonal from 0 to 2. The edges 0-1 = (0,0,2) and 0-2 = (0,2,2) have the
    // cross product (-4,0,0), so the winding agrees with the stored normals along -X. Changing the
    // corner order means changing the index list with it.
    NiPoint3* pkVertex = new NiPoint3[4]{NiPoint3(0, -1, -1), NiPoint3(0, -1, 1), NiPoint3(0, 1, 1),
                                         NiPoint3(0, 1, -1)};
    NiPoint3* pkNormal = new NiPoint3[4]{NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0), NiPoint3(-1, 0, 0),
                                         NiPoint3(-1, 0, 0)};
    NiPoint2* pkUV =
        new NiPoint2[4]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    // The null argument stands where vertex colours would go: the squares have normals and one set
    // of coordinates but no colours. The arrays are handed to the data object and are not freed
    // here.
    NiTriShape* pkShape = new NiTriShape(
        new NiTriShapeData(4, pkVertex, pkNormal, nullptr, pkUV, 1, 0, 2, pusTriangles));
    pkShape->SetName(pcName);
    pkShape->SetTranslate(kCentre);
    pkShape->AttachPropertyRef(BaseTexturing());
    return pkShape;
}

// Strips
//   Two strips of lengths 5 and 4 over six vertices.
NiTriStrips* Strips(const NiPoint3& kCentre) {
    NiPoint3* pkVertex = new NiPoint3[6];
    for (int i = 0; i < 6; i++) {
        // i / 3 picks the column and i % 3 the height: vertices 0 to 2 lie at y = -0.5 and 3 to 5
        // at y = 0.5, with z running -1, 0, 1 in each. Vertex 4, for example, is (0, 0.5, 0).
        pkVertex[i] =
            NiPoint3(0.0f, static_cast<float>(i / 3) - 0.5f, static_cast<float>(i % 3) - 1.0f);
    }
    // The lengths must add up to the size of the index list, 5 + 4 = 9. A strip of n indices gives
    // n - 2 triangles, so these give 3 + 2 = 5, the triangle count passed to the constructor
    // below.
    std::uint16_t* pusLengths = new std::uint16_t[2]{5, 4};
    std::uint16_t* pusLists = new std::uint16_t[9]{0, 3, 1, 4, 2, 0, 3, 1, 4};
    NiTriStrips* pkStrips = new NiTriStrips(new NiTriStripsData(
        6, pkVertex, nullptr, nullptr, nullptr, 0, 0, 5, 2, pusLengths, pusLists));
    pkStrips->SetName("strips");
    pkStrips->SetTranslate(kCentre);
    return pkStrips;
}

// Skinned
//   A square skinned to five bones of the root, in two partitions: one of all five bones and
//   one of three.
NiTriShape* Skinned(NiNode* pkRoot, const NiPoint3& kCentre) {
    NiTriShape* pkShape = Square("skinned", kCentre);
    constexpr std::uint16_t usBones = 5;
    auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(usBones);
    auto spWeights = std::make_unique<NiSkinData::BoneVertData[]>(4);
    // All four vertices hang on bone 0 with full weight; the other four bones have no vertices and
    // serve to bring the bone count to five.
    for (std::uint16_t ui = 0; ui < 4; ui++) {
        spWeights[ui].m_usVert = ui;
        spWeights[ui].m_fWeight = 1.0f;
    }
    spBoneData[0].m_pkBoneVertData = std::move(spWeights);
    spBoneData[0].m_usVerts = 4;
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData(usBones, std::move(spBoneData), NiTransform());
    auto spBones = std::make_unique<NiAVObject*[]>(usBones);
    for (std::uint16_t ui = 0; ui < usBones; ui++) {
        NiNode* pkBone = new NiNode;
        // The bones become children of the root, so the scene graph keeps them alive while the
        // skin's array holds plain pointers. They are attached before the skinned shape itself,
        // since this function runs before MakeScene attaches its result.
        pkRoot->AttachChild(pkBone);
        spBones[ui] = pkBone;
    }
    NiSkinInstance* pkSkin = new NiSkinInstance(spSkinData, pkRoot, std::move(spBones));
    // The two counts lie on either side of the limit of four blend matrices that the test sets:
    // five bones are refused, three can be drawn.
    const std::uint16_t ausBones[2] = {5, 3};
    auto spParts = std::make_unique<NiSkinPartition::Partition[]>(2);
    for (std::size_t uiPart = 0; uiPart < 2; uiPart++) {
        NiSkinPartition::Partition& kPart = spParts[uiPart];
        // Both partitions describe the same four vertices and two triangles, so they differ only
        // in their number of bones.
        kPart.m_usVertices = 4;
        kPart.m_usTriangles = 2;
        kPart.m_usBones = ausBones[uiPart];
        kPart.m_usBonesPerVertex = 1;
        kPart.m_pusBones = std::make_unique<std::uint16_t[]>(kPart.m_usBones);
        for (std::uint16_t ui = 0; ui < kPart.m_usBones; ui++) {
            // Slot n of the partition stands for bone n of the skin. With five and three entries
            // the indices stay below usBones.
            kPart.m_pusBones[ui] = ui;
        }
        kPart.m_pusVertexMap = std::unique_ptr<std::uint16_t[]>(new std::uint16_t[4]{0, 1, 2, 3});
        kPart.m_pfWeights = std::unique_ptr<float[]>(new float[4]{1, 1, 1, 1});
        // One palette entry per vertex, as m_usBonesPerVertex is 1. The empty braces zero them, so
        // each vertex refers to slot 0, which maps to bone 0 and matches the weights in the skin
        // data.
        kPart.m_pucBonePalette = std::unique_ptr<std::uint8_t[]>(new std::uint8_t[4]{});
        kPart.m_pusTriList =
            std::unique_ptr<std::uint16_t[]>(new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
    }
    NiSkinPartition* pkPartition = new NiSkinPartition;
    pkPartition->SetPartitions(2, std::move(spParts));
    pkSkin->SetSkinPartition(pkPartition);
    pkShape->SetSkinInstance(pkSkin);
    return pkShape;
}

// Particles
//   Two coloured particles with rotation angles 0 and a quarter turn.
NiParticles* Particles(const NiPoint3& kCentre) {
    NiPoint3* pkVertex = new NiPoint3[2]{NiPoint3(0, -0.5f, 0), NiPoint3(0, 0.5f, 0)};
    NiColorRGBA* pkColor =
        new NiColorRGBA[2]{NiColorRGBA(1, 0, 0, 1), NiColorRGBA(0, 0.5f, 1, 0.25f)};
    NiParticlesData* pkData = new NiParticlesData(2, pkVertex, nullptr, pkColor, nullptr, 0, 0);
    // These arrays are parallel to the vertices: two entries each, as many as the vertex count
    // given to the constructor. A further particle needs an entry in all of them and a higher
    // active count.
    pkData->SetRadii(new float[2]{0.25f, 0.5f});
    pkData->SetSizes(new float[2]{1.0f, 2.0f});
    pkData->SetRotationAngles(new float[2]{0.0f, 1.5707964f});
    pkData->SetActiveVertexCount(2);
    NiParticles* pkParticles = new NiParticles(pkData);
    pkParticles->SetName("particles");
    pkParticles->SetTranslate(kCentre);
    return pkParticles;
}

// Lines
//   A pair of joined vertices with colours and coordinates as asked.
NiLines* Lines(const char* pcName, bool bColors, bool bCoordinates, const NiPoint3& kCentre) {
    NiPoint3* pkVertex = new NiPoint3[2]{NiPoint3(0, -1, 0), NiPoint3(0, 1, 0)};
    NiColorRGBA* pkColor =
        bColors ? new NiColorRGBA[2]{NiColorRGBA(0, 1, 0, 1), NiColorRGBA(0, 0, 1, 1)} : nullptr;
    NiPoint2* pkUV = bCoordinates ? new NiPoint2[2]{NiPoint2(0, 0), NiPoint2(1, 1)} : nullptr;
    // One flag per vertex tells whether it is joined to the next. Here 0 joins to 1 and the last
    // vertex joins to nothing, which makes a single segment.
    std::uint8_t* pucFlags = new std::uint8_t[2]{1, 0};
    // The number of coordinate sets must follow pkUV: 1 when the array exists, 0 when it is null.
    NiLines* pkLines =
        new NiLines(new NiLinesData(2, pkVertex, pkColor, pkUV, bCoordinates ? 1 : 0, pucFlags));
    pkLines->SetName(pcName);
    pkLines->SetTranslate(kCentre);
    return pkLines;
}

// MakeScene
//   The root of everything the file holds but the screen texture.
NiNode* MakeScene() {
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("root");
    pkRoot->AttachChild(Square("square", NiPoint3(10, 2, 0)));
    pkRoot->AttachChild(Strips(NiPoint3(10, -2, 0)));
    // The argument is evaluated first, so the five bones enter the root's child list ahead of the
    // skinned square.
    pkRoot->AttachChild(Skinned(pkRoot, NiPoint3(12, 0, 3)));
    pkRoot->AttachChild(Particles(NiPoint3(12, 0, -3)));
    pkRoot->AttachChild(Lines("lines", false, false, NiPoint3(14, 0, -4)));
    pkRoot->AttachChild(Lines("coloured lines", true, false, NiPoint3(14, 0, -2)));
    pkRoot->AttachChild(Lines("textured lines", false, true, NiPoint3(14, 0, 2)));
    pkRoot->AttachChild(Lines("coloured textured lines", true, true, NiPoint3(14, 0, 4)));
    // Two blended squares: the alpha accumulator draws the farther one first, after the rest.
    for (float fX : {20.0f, 30.0f}) {
        // The near square at x = 20 is attached before the far one at x = 30, the reverse of the
        // expected drawing order. Drawing in plain child order would therefore show up as a
        // difference in the log.
        NiTriShape* pkGlass = Square(fX < 25.0f ? "near glass" : "far glass", NiPoint3(fX, 0, 0));
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkGlass->AttachPropertyRef(pkAlpha);
        pkRoot->AttachChild(pkGlass);
    }
    NiDirectionalLight* pkLight = new NiDirectionalLight;
    // The two calls do different jobs: this one names the root as the node the light affects, and
    // the next makes the light part of the graph.
    pkLight->AttachAffectedNode(pkRoot);
    pkRoot->AttachChild(pkLight);
    return pkRoot;
}

NiScreenTexture* MakeScreenTexture() {
    NiScreenTexture* pkScreen = new NiScreenTexture;
    pkScreen->SetTexturingProperty(BaseTexturing());
    pkScreen->AddNewScreenRect(0, 0, 16, 16, 0, 0);
    // This rectangle carries its own half-transparent colour, while the first one uses the default
    // colour.
    pkScreen->AddNewScreenRect(20, 30, 8, 4, 0, 0, NiColorRGBA(1, 1, 1, 0.5f));
    return pkScreen;
}

std::string Hex(std::uint32_t uiValue) {
    char acText[16];
    std::snprintf(acText, sizeof(acText), "0x%X", uiValue);
    return acText;
}

std::string Number(float fValue) {
    char acText[32];
    // Three significant digits keep small rounding differences out of the log: 12.3456 becomes
    // 12.3. Magnitudes below 0.0005 are printed as 0, so -0.0001 gives neither a tiny number nor
    // "-0".
    std::snprintf(acText, sizeof(acText), "%.3g", std::fabs(fValue) < 5e-4f ? 0.0f : fValue);
    return acText;
}

// DescribeDraws
//   One line per draw: the call, primitive type and counts, streams and strides, the vertex
//   layout, the watched states, whether a texture is bound, and the world translation.
std::string DescribeDraws(const std::vector<d3d9::DrawRecord>& kDraws) {
    std::ostringstream kOut;
    for (const d3d9::DrawRecord& kDraw : kDraws) {
        kOut << kDraw.Call << " type " << kDraw.PrimitiveType << " count " << kDraw.PrimitiveCount
             << " base " << kDraw.BaseVertexIndex << " min " << kDraw.MinVertexIndex << " vertices "
             << kDraw.NumVertices << " start " << kDraw.StartIndex;
        for (const d3d9::StreamRecord& kStream : kDraw.Streams) {
            kOut << " stream " << kStream.Stream << " stride " << kStream.Stride;
        }
        // Indices, declarations and textures are reduced to words because their addresses would
        // differ from run to run, and the text has to compare equal byte for byte.
        kOut << (kDraw.Indices ? " indexed" : " unindexed");
        // The vertex format code is printed only for draws without a declaration, as either one
        // describes the layout.
        kOut << (kDraw.Declaration ? " declaration" : " fvf " + Hex(kDraw.FVF));
        const D3DRENDERSTATETYPE aeStates[] = {D3DRS_ALPHABLENDENABLE, D3DRS_ZENABLE,
                                               D3DRS_ZWRITEENABLE, D3DRS_LIGHTING,
                                               D3DRS_VERTEXBLEND};
        const char* apcStates[] = {"blend", "z", "zwrite", "lighting", "vertexblend"};
        // The two arrays are read in parallel, so their order and the bound of 5 belong together.
        // The scene test watches these same five states; a state added here needs a watch there
        // too. "-" means the record holds no value, which is different from a value of 0.
        for (std::size_t ui = 0; ui < 5; ui++) {
            const std::optional<DWORD> kValue = kDraw.RenderState(aeStates[ui]);
            kOut << " " << apcStates[ui] << " " << (kValue ? std::to_string(*kValue) : "-");
        }
        const std::optional<DWORD> kColorOp = kDraw.TextureStageState(0, D3DTSS_COLOROP);
        kOut << " colorop0 " << (kColorOp ? std::to_string(*kColorOp) : "-");
        const std::optional<IDirect3DBaseTexture9*> kTexture = kDraw.Texture(0);
        // The optional and the pointer inside it are tested separately: "no" covers both a record
        // without a value and a null texture.
        kOut << " texture0 " << (kTexture && *kTexture ? "yes" : "no");
        const std::optional<D3DMATRIX> kWorld = kDraw.Transform(D3DTS_WORLD);
        if (kWorld) {
            // Direct3D matrices work on row vectors, so the translation stands in the fourth row,
            // m[3][0] to m[3][2].
            kOut << " world " << Number(kWorld->m[3][0]) << " " << Number(kWorld->m[3][1]) << " "
                 << Number(kWorld->m[3][2]);
        }
        kOut << "\n";
    }
    return kOut.str();
}

class NiDX9RendererSceneTest : public ni_dx9_test::EnumerationTest {
protected:
    // The application installs the renderer's image converter, which converts the pixel
    // data of textures made in memory.
    static void SetUpTestSuite() {
        // The engine has to be running before the converter, itself an engine object, is created.
        // Both last for the whole suite, while the renderer belongs to a single test.
        NiInit();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
    }
    static void TearDownTestSuite() { NiShutdown(); }

    void TearDown() override {
        // The fixture's members would otherwise be destroyed only after TearDown had finished.
        // Clearing the pointer drops this reference to the renderer before the base class takes
        // down its part.
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    NiDX9RendererPtr m_spRenderer;
};

TEST_F(NiDX9RendererSceneTest, ASceneFileDrawsAsTheReferenceLogSays) {
    TempFolder kFolder;
    ASSERT_TRUE(kFolder.IsValid());
    const std::string kPath = kFolder.PathOf("scene.nif");
    {
        // The writer lives in its own block, so it is gone before the file is loaded.
        NiObjectStream kWriter;
        // The order of insertion fixes the order on reading: the root comes back as object 0 and
        // the screen texture as object 1.
        kWriter.InsertObject(MakeScene());
        kWriter.InsertObject(MakeScreenTexture());
        ASSERT_TRUE(kWriter.Save(kPath.c_str())) << kWriter.GetErrorText();
    }
    NiObjectStream kReader;
    ASSERT_TRUE(kReader.Load(kPath.c_str())) << kReader.GetErrorText();
    ASSERT_EQ(kReader.GetObjectCount(), 2u);
    NiRefPtr<NiNode> spRoot = NiDynamicCast<NiNode>(kReader.GetObjectAt(0));
    NiRefPtr<NiScreenTexture> spScreen = NiDynamicCast<NiScreenTexture>(kReader.GetObjectAt(1));
    ASSERT_TRUE(spRoot);
    ASSERT_TRUE(spScreen);
    // Culling and the logged world translations depend on world transforms, and drawing depends on
    // the properties and lights that apply to each shape. These three passes therefore come before
    // NiDrawScene.
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();

    // A device that blends four matrices: the five-bone partition cannot be drawn.
    d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
    kSystem.Adapters[0].Hal.Caps.MaxVertexBlendMatrices = 4;
    // The description must be in place before Create, since the renderer reads the capabilities of
    // the device it is made on.
    d3d9::SetSystemDescription(std::move(kSystem));
    m_spRenderer = NiDX9Renderer::Create(128, 128, 0, SceneWindow(), SceneWindow());
    ASSERT_TRUE(m_spRenderer);
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkControl, nullptr);
    pkControl->SetDrawLogEnabled(true);
    for (D3DRENDERSTATETYPE eState : {D3DRS_ALPHABLENDENABLE, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE,
                                      D3DRS_LIGHTING, D3DRS_VERTEXBLEND}) {
        // A draw record can be asked only for what was watched when the draw took place, so the
        // watches are set before the frame begins.
        pkControl->WatchRenderState(eState);
    }
    pkControl->WatchTextureStageState(0, D3DTSS_COLOROP);
    pkControl->WatchTexture(0);
    pkControl->WatchTransform(D3DTS_WORLD);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // With the side planes at 1 and the near plane at 1, the view reaches as far sideways as it
    // does forwards: at x = 10 it covers y and z from -10 to 10. The square at y = 2 spans 1 to 3,
    // and the outermost lines, at x = 14, have z = 4 or -4, so the shapes lie well inside and none
    // should be culled.
    spCamera->SetViewFrustum(NiFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f));
    spCamera->Update(0.0f);
    // Blended shapes need an accumulator to be held back and sorted by depth; it has to be set
    // before the scene is drawn.
    m_spRenderer->SetAccumulator(new NiAlphaAccumulator);

    std::vector<std::string> kDebug;
    // The sink goes in after the renderer has been created, so kDebug collects the messages of the
    // frame and none from start-up.
    const DebugOutputSink kOldSink =
        SetDebugOutputSink([&kDebug](const char* pcText) { kDebug.emplace_back(pcText); });
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    NiVisibleArray kVisible;
    NiFrustumPlaneSet kCuller(&kVisible);
    NiDrawScene(spCamera, spRoot, kCuller);
    // The screen texture is not below spRoot, so the scene traversal does not reach it. It is
    // drawn separately, inside the same render target group.
    spScreen->Draw(m_spRenderer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    m_spRenderer->SetAccumulator(nullptr);
    SetDebugOutputSink(kOldSink);
    // The whole text must match, including the line break at its end. The message shows that the
    // five-bone partition was turned away for its bone count.
    EXPECT_NE(std::find(kDebug.begin(), kDebug.end(),
                        "DrawSkinnedPrimitive> Cannot render partition with 5 bones without a "
                        "shader!\n"),
              kDebug.end());

    const std::string kLog = DescribeDraws(pkControl->Draws());
    const std::string kReference = std::string(ZORVIK_DX9_REFERENCE_DIR) + "/scene_draw_log.txt";
    // When the variable is set, whatever its value, the run rewrites the reference and returns
    // without comparing anything.
    if (std::getenv("ZORVIK_UPDATE_REFERENCES")) {
        // Binary mode here and in the reading below keeps line ends as they are; text mode on
        // Windows would turn "\n" into two characters in the file.
        std::ofstream kFile(kReference, std::ios::binary);
        kFile << kLog;
        ASSERT_TRUE(kFile.good()) << "cannot write " << kReference;
        return;
    }
    std::ifstream kFile(kReference, std::ios::binary);
    ASSERT_TRUE(kFile.good()) << "no reference " << kReference << "; the log was:\n" << kLog;
    std::ostringstream kExpected;
    kExpected << kFile.rdbuf();
    EXPECT_EQ(kLog, kExpected.str());
}

} // namespace

namespace {

// The login-like frame: one screen-texture draw of the background's sixteen rectangles, then
// one draw per interface quad, blended and without the depth test.
TEST_F(NiDX9RendererSceneTest, TheLoginFrameDrawsItsBackgroundThenEveryQuad) {
    m_spRenderer =
        NiDX9Renderer::Create(ni_dx9_test::LoginFrame::WIDTH, ni_dx9_test::LoginFrame::HEIGHT, 0,
                              SceneWindow(), SceneWindow());
    ASSERT_TRUE(m_spRenderer);
    d3d9::DeviceControl* pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkControl, nullptr);
    pkControl->SetDrawLogEnabled(true);
    pkControl->WatchRenderState(D3DRS_ALPHABLENDENABLE);
    pkControl->WatchRenderState(D3DRS_ZENABLE);
    pkControl->WatchTexture(0);

    ni_dx9_test::LoginFrame kFrame;
    // The second pass repeats the checks with a renderer that has already drawn and displayed a
    // frame, so state left over from the first must not change the result.
    for (int iFrame = 0; iFrame < 2; iFrame++) {
        // The log grows with every draw. Without clearing it, the second frame's count would
        // include the first frame's draws.
        pkControl->ClearDraws();
        ASSERT_TRUE(kFrame.Draw(m_spRenderer)) << iFrame;
        ASSERT_TRUE(m_spRenderer->DisplayFrame()) << iFrame;
        const std::vector<d3d9::DrawRecord>& kDraws = pkControl->Draws();
        ASSERT_EQ(kDraws.size(), 1u + ni_dx9_test::LoginFrame::QUADS) << iFrame;
        // XYZRHW positions are already in screen space, so the device applies no world, view or
        // projection transform to the background.
        EXPECT_EQ(kDraws[0].FVF, DWORD{D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1});
        // Sixteen rectangles of two triangles each make 32 primitives, all in this one draw.
        EXPECT_EQ(kDraws[0].PrimitiveCount, 32u);
        // Draw 0 is the background, so the quads start at 1.
        for (std::size_t ui = 1; ui < kDraws.size(); ui++) {
            ASSERT_EQ(kDraws[ui].PrimitiveCount, 2u) << ui;
            ASSERT_EQ(kDraws[ui].RenderState(D3DRS_ALPHABLENDENABLE), std::optional<DWORD>(TRUE))
                << ui;
            ASSERT_EQ(kDraws[ui].RenderState(D3DRS_ZENABLE), std::optional<DWORD>(FALSE)) << ui;
            // The first test asks whether the record holds a value for stage 0, the second whether
            // that value is a real texture and not null.
            ASSERT_TRUE(kDraws[ui].Texture(0) && *kDraws[ui].Texture(0)) << ui;
        }
    }
}

} // namespace
