/*
 * Runs the renderer's draw, batch, skinning and precache paths against a d3d9 layer that records
 * its calls, and checks the records instead of pixels. The fixture holds a renderer, a property
 * state, the device's control object and the captured debug text. A test first calls Make, which
 * leaves it inside a frame with an empty draw log, then renders shapes built by Square or
 * SkinnedSquare and reads Draws(). Precaching only queues work, so those tests end one frame and
 * begin the next to get the packing done before they look at the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry/NiLines.h"
#include "engine/core/geometry/NiParticles.h"
#include "engine/core/geometry/NiSkinData.h"
#include "engine/core/geometry/NiSkinInstance.h"
#include "engine/core/geometry/NiSkinPartition.h"
#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/NiTriShapeData.h"
#include "engine/core/geometry/NiTriStrips.h"
#include "engine/core/geometry/NiTriStripsData.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/scene/NiPropertyState.h"
#include "engine/renderer/dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"
#include "engine/renderer/dx9/tests/NiDX9RendererTargetTestSupport.h"
#include "engine/renderer/shader/NiD3DDefaultShader.h"
#include "engine/renderer/shader/NiD3DShader.h"
#include "platform/d3d9/CallLog.h"
#include "platform/d3d9/DeviceControl.h"
#include "platform/system/DebugOutput.h"

namespace {

// The address of a static serves as a window handle: it is non-null and the same on each call, and
// no real window has to be created.
HWND TestWindow() {
    static int iWindow = 0;
    return &iWindow;
}

// Positions, normals and one coordinate set for a square of four vertices.
struct SquareArrays {
    NiPoint3* m_pkVertex =
        new NiPoint3[4]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), NiPoint3(0, 1, 0)};
    NiPoint3* m_pkNormal =
        new NiPoint3[4]{NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1), NiPoint3(0, 0, 1)};
    NiPoint2* m_pkTexture =
        new NiPoint2[4]{NiPoint2(0, 0), NiPoint2(1, 0), NiPoint2(1, 1), NiPoint2(0, 1)};
};

// Each call allocates fresh arrays, because packing can make a data object drop its own; squares
// that shared arrays would affect one another. The two triangles, 0-1-2 and 0-2-3, share the
// diagonal from vertex 0 to vertex 2. The shape comes back as a raw pointer, which the tests put
// into a NiRefPtr at once.
NiTriShape* Square() {
    SquareArrays kArrays;
    std::uint16_t* pusTriangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    return new NiTriShape(new NiTriShapeData(4, kArrays.m_pkVertex, kArrays.m_pkNormal, nullptr,
                                             kArrays.m_pkTexture, 1, 0, 2, pusTriangles));
}

// A shader of one pass that counts the calls of the draw protocol it gets.
class CountingShader : public NiD3DShader {
public:
    CountingShader() {
        SetPass(0, NiD3DPass::CreateNewPass());
        SetPassCount(1);
        SetUsesNiRenderState(true);
    }
    // Counts the call, then forwards to the base class so that the draw still goes through the
    // normal path. A batch is expected to make this call once, however many geometries it holds.
    std::uint32_t PreProcessPipeline(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                     NiDX9GeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState,
                                     const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld,
                                     const NiBound& kWorldBound) override {
        m_iPreProcess++;
        return NiD3DShader::PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects,
                                               kWorld, kWorldBound);
    }
    std::uint32_t SetupTransformations(NiGeometry* pkGeometry, NiSkinInstance* pkSkin,
                                       NiSkinPartition::Partition* pkPartition,
                                       NiDX9GeometryBufferData* pkBuffData,
                                       const NiPropertyState* pkState,
                                       const NiDynamicEffectState* pkEffects,
                                       const NiTransform& kWorld,
                                       const NiBound& kWorldBound) override {
        // Keeps the order of the calls as well as their number, so a test can compare it with the
        // order in which geometries were added to the batch.
        m_kTransformed.push_back(pkGeometry);
        return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData,
                                                 pkState, pkEffects, kWorld, kWorldBound);
    }
    int m_iPreProcess = 0;
    // Plain pointers without a reference: they are meant for comparing addresses while the test
    // still holds the shapes.
    std::vector<NiGeometry*> m_kTransformed;
};

// Fixture that owns the renderer and the frame state. Objects that refer to the renderer, such as
// shapes and shaders, are locals of the tests and are gone before TearDown releases it.
class NiDX9RendererDrawTest : public ni_dx9_test::EnumerationTest {
protected:
    void SetUp() override {
        ni_dx9_test::EnumerationTest::SetUp();
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture is destroyed.
        m_kOldSink = SetDebugOutputSink([this](const char* pcText) { m_kDebug.push_back(pcText); });
    }

    void TearDown() override {
        SetDebugOutputSink(m_kOldSink);
        // A test may finish in the middle of a frame, and most do. The frame is closed here so
        // that the renderer is not released inside one.
        if (m_spRenderer && m_bInFrame) {
            m_spRenderer->EndFrame();
            m_spRenderer->DisplayFrame();
        }
        // Released by hand because members are destroyed only after TearDown has returned;
        // otherwise the renderer would outlive the base class's TearDown.
        m_spState = nullptr;
        m_spRenderer = nullptr;
        ni_dx9_test::EnumerationTest::TearDown();
    }

    // Make
    //   A 64 x 64 renderer on a device blending that many matrices, inside a frame, with the
    //   draw log on and a property state current.
    void Make(std::uint32_t uiBlendMatrices = 4,
              DWORD uiVertexShaderVersion = D3DVS_VERSION(3, 0)) {
        // The capabilities must be in place before Create, since the device is made from the
        // system description that is set at that moment.
        d3d9::SystemDescription kSystem = d3d9::DefaultSystemDescription();
        kSystem.Adapters[0].Hal.Caps.MaxVertexBlendMatrices = uiBlendMatrices;
        kSystem.Adapters[0].Hal.Caps.VertexShaderVersion = uiVertexShaderVersion;
        d3d9::SetSystemDescription(std::move(kSystem));
        m_spRenderer = NiDX9Renderer::Create(64, 64, 0, TestWindow(), TestWindow());
        // The ASSERT macros return from the enclosing function without a value, so helpers that
        // use them have to return void.
        ASSERT_TRUE(m_spRenderer);
        m_pkControl = d3d9::ControlOf(m_spRenderer->GetD3DDevice());
        ASSERT_NE(m_pkControl, nullptr);
        m_pkControl->SetDrawLogEnabled(true);
        m_spState = new NiPropertyState;
        m_spRenderer->SetCurrentStates(m_spState, nullptr);
        BeginFrame();
    }

    void BeginFrame() {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        m_bInFrame = true;
        // Cleared after the frame has begun, so that counts start at zero for what the test itself
        // draws.
        m_pkControl->ClearDraws();
    }
    void EndFrame() {
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
        // Tells TearDown that no frame is open, so it does not end the same frame twice.
        m_bInFrame = false;
    }

    // The log grows until ClearDraws or the next BeginFrame, so a test that counts a second time
    // clears it first.
    const std::vector<d3d9::DrawRecord>& Draws() const { return m_pkControl->Draws(); }

    // Compares whole texts, including the closing newline, so the expected string must match the
    // renderer's message exactly.
    bool HasDebugText(const std::string& kText) const {
        for (const std::string& kLine : m_kDebug) {
            if (kLine == kText) {
                return true;
            }
        }
        return false;
    }

    // SkinnedSquare
    //   A square skinned by one partition per entry of kBones (that many bones, every vertex
    //   on bone 0 of it), each holding both triangles.
    NiTriShape* SkinnedSquare(const std::vector<std::uint16_t>& kBones) {
        NiTriShape* pkShape = Square();
        // The skin needs as many bones as its largest partition: {5, 3} gives 5, and the second
        // partition uses the first 3 of them. kBones needs at least one nonzero entry, because
        // bone 0 is written below.
        std::uint16_t usBones = 0;
        for (std::uint16_t usCount : kBones) {
            usBones = std::max(usBones, usCount);
        }
        auto spBoneData = std::make_unique<NiSkinData::BoneData[]>(usBones);
        auto spWeights = std::make_unique<NiSkinData::BoneVertData[]>(4);
        for (std::uint16_t ui = 0; ui < 4; ui++) {
            spWeights[ui].m_usVert = ui;
            spWeights[ui].m_fWeight = 1.0f;
        }
        // Bone 0 carries all four vertices with weight 1. The other bones exist to raise the count
        // and influence nothing.
        spBoneData[0].m_pkBoneVertData = std::move(spWeights);
        spBoneData[0].m_usVerts = 4;
        NiRefPtr<NiSkinData> spSkinData =
            new NiSkinData(usBones, std::move(spBoneData), NiTransform());
        auto spBones = std::make_unique<NiAVObject*[]>(usBones);
        for (std::uint16_t ui = 0; ui < usBones; ui++) {
            // The skin instance is handed an array of plain pointers, so the fixture holds the
            // references that keep the nodes alive.
            m_kBones.push_back(new NiNode);
            spBones[ui] = m_kBones.back();
        }
        // One node beyond the bones, so {5, 3} makes six in all. It is read with back() because
        // the list keeps growing when a test builds several squares.
        m_kBones.push_back(new NiNode);
        NiSkinInstance* pkSkin =
            new NiSkinInstance(spSkinData, m_kBones.back(), std::move(spBones));

        auto spParts = std::make_unique<NiSkinPartition::Partition[]>(kBones.size());
        for (std::size_t uiPart = 0; uiPart < kBones.size(); uiPart++) {
            NiSkinPartition::Partition& kPart = spParts[uiPart];
            kPart.m_usVertices = 4;
            kPart.m_usTriangles = 2;
            kPart.m_usBones = kBones[uiPart];
            // With one bone per vertex, the weight and palette arrays need 4 x 1 = 4 entries.
            kPart.m_usBonesPerVertex = 1;
            kPart.m_pusBones = std::make_unique<std::uint16_t[]>(kPart.m_usBones);
            for (std::uint16_t ui = 0; ui < kPart.m_usBones; ui++) {
                // Local bone i is skin bone i, which holds because no partition has more bones
                // than the skin.
                kPart.m_pusBones[ui] = ui;
            }
            kPart.m_pusVertexMap = std::make_unique<std::uint16_t[]>(4);
            kPart.m_pfWeights = std::make_unique<float[]>(4);
            kPart.m_pucBonePalette = std::make_unique<std::uint8_t[]>(4);
            for (std::uint16_t ui = 0; ui < 4; ui++) {
                kPart.m_pusVertexMap[ui] = ui;
                kPart.m_pfWeights[ui] = 1.0f;
                kPart.m_pucBonePalette[ui] = 0;
            }
            // Two triangles of three indices. They index the partition's own vertices, which match
            // the shape's because the vertex map above is the identity.
            kPart.m_pusTriList =
                std::unique_ptr<std::uint16_t[]>(new std::uint16_t[6]{0, 1, 2, 0, 2, 3});
        }
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        spPartition->SetPartitions(static_cast<std::uint32_t>(kBones.size()), std::move(spParts));
        pkSkin->SetSkinPartition(spPartition);
        pkShape->SetSkinInstance(pkSkin);
        return pkShape;
    }

    NiDX9RendererPtr m_spRenderer;
    NiRefPtr<NiPropertyState> m_spState;
    // Obtained from the renderer's device, so it is to be used only while that renderer lives;
    // Make fetches it again for a new one.
    d3d9::DeviceControl* m_pkControl = nullptr;
    bool m_bInFrame = false;
    // Gathers text over the whole test unless cleared, so a message from an earlier draw would
    // still be found later.
    std::vector<std::string> m_kDebug;
    DebugOutputSink m_kOldSink;
    std::vector<NiRefPtr<NiNode>> m_kBones;
};

} // namespace

TEST_F(NiDX9RendererDrawTest, AShapeIsOneIndexedDrawThroughTheDefaultShader) {
    Make();
    NiRefPtr<NiTriShape> spShape = Square();
    m_spRenderer->RenderShape(spShape);
    ASSERT_EQ(Draws().size(), 1u);
    const d3d9::DrawRecord& kDraw = Draws()[0];
    EXPECT_EQ(kDraw.Call, "DrawIndexedPrimitive");
    EXPECT_EQ(kDraw.PrimitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(kDraw.PrimitiveCount, 2u);
    EXPECT_EQ(kDraw.NumVertices, 4u);
    EXPECT_EQ(kDraw.StartIndex, 0u);
    ASSERT_EQ(kDraw.Streams.size(), 1u);
    EXPECT_NE(kDraw.Indices, nullptr);
    EXPECT_NE(kDraw.FVF, 0u);

    // A lost device, or data without vertices to draw, draws nothing.
    m_pkControl->ClearDraws();
    // The flag is set back before the empty shape is rendered, so that the second case rests on
    // the missing vertices and not on the lost device.
    ni_dx9_test::RendererFlags::SetDeviceLost(*m_spRenderer, true);
    m_spRenderer->RenderShape(spShape);
    ni_dx9_test::RendererFlags::SetDeviceLost(*m_spRenderer, false);
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    m_spRenderer->RenderShape(spEmpty);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(NiDX9RendererDrawTest, StripsDrawOneIndexedStripEach) {
    Make();
    // Lengths 5 and 4: three and two triangles, the second strip's indices from 5.
    NiPoint3* pkVertex = new NiPoint3[6]{};
    // Lays the six vertices out as a grid of three columns and two rows: i = 4 becomes (1, 1).
    for (int i = 0; i < 6; i++) {
        pkVertex[i] = NiPoint3(static_cast<float>(i % 3), static_cast<float>(i / 3), 0.0f);
    }
    // A strip of n indices holds n - 2 triangles, so 5 and 4 give 3 + 2 = 5, the total passed to
    // the data. Both lists lie back to back in one array of nine, which is why the second starts
    // at index 5.
    std::uint16_t* pusLengths = new std::uint16_t[2]{5, 4};
    std::uint16_t* pusLists = new std::uint16_t[9]{0, 3, 1, 4, 2, 0, 3, 1, 4};
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(new NiTriStripsData(
        6, pkVertex, nullptr, nullptr, nullptr, 0, 0, 5, 2, pusLengths, pusLists));
    m_spRenderer->RenderStrips(spStrips);
    ASSERT_EQ(Draws().size(), 2u);
    const UINT auiCounts[] = {3, 2};
    const UINT auiStarts[] = {0, 5};
    for (std::size_t ui = 0; ui < 2; ui++) {
        EXPECT_EQ(Draws()[ui].Call, "DrawIndexedPrimitive") << ui;
        EXPECT_EQ(Draws()[ui].PrimitiveType, D3DPT_TRIANGLESTRIP) << ui;
        EXPECT_EQ(Draws()[ui].PrimitiveCount, auiCounts[ui]) << ui;
        EXPECT_EQ(Draws()[ui].StartIndex, auiStarts[ui]) << ui;
        // Both strips address the same vertex array, so each draw reports all six vertices.
        EXPECT_EQ(Draws()[ui].NumVertices, 6u) << ui;
    }
}

TEST_F(NiDX9RendererDrawTest, PartitionsPastTheBoneLimitAreSkippedByTheDefaultShader) {
    Make(4);
    // The limit is 4 blend matrices: the partition with 5 bones exceeds it and the one with 3
    // fits. The skipped one comes first, which shows that the loop goes on after it.
    NiRefPtr<NiTriShape> spShape = SkinnedSquare({5, 3});
    m_spRenderer->RenderShape(spShape);
    EXPECT_TRUE(HasDebugText("DrawSkinnedPrimitive> Cannot render partition with 5 bones without "
                             "a shader!\n"));
    // The 3-bone partition is drawn, as a list of its own vertices.
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].PrimitiveType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(Draws()[0].PrimitiveCount, 2u);
    EXPECT_EQ(Draws()[0].NumVertices, 4u);
    NiSkinPartition::Partition* pkParts =
        spShape->GetSkinInstance()->GetSkinPartition()->GetPartitions();
    // The skipped partition has buffer data too: the bone limit stops its draw, not the creation
    // of that data.
    EXPECT_NE(pkParts[0].m_pkBuffData, nullptr);
    EXPECT_NE(pkParts[1].m_pkBuffData, nullptr);
    // Skinned on the device: the data itself has no buffers, and its dirty bits are cleared.
    EXPECT_EQ(spShape->GetModelData()->GetRendererData(), nullptr);
    EXPECT_EQ(spShape->GetModelData()->GetDirtyFlags(), 0u);

    // In a batch the text names EndBatch.
    m_kDebug.clear();
    // Both logs are emptied, so the checks below see the batch alone and not the direct draw
    // above.
    m_pkControl->ClearDraws();
    m_spRenderer->BeginBatch(m_spState, nullptr);
    m_spRenderer->BatchRenderShape(spShape);
    m_spRenderer->EndBatch();
    EXPECT_TRUE(HasDebugText("EndBatch> Cannot render partition with 5 bones without a shader!\n"));
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(NiDX9RendererDrawTest, SkinningRunsOnTheDeviceOnlyWhenItCan) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiBlendMatrices;
        DWORD m_uiVertexShaderVersion;
        bool m_bHardware;
    };
    const Case akCases[] = {
        {"four blend matrices", 4, D3DVS_VERSION(3, 0), true},
        // A shader without passes yet counts as running programs in every pass.
        {"programs", 2, D3DVS_VERSION(2, 0), true},
        {"neither", 2, D3DVS_VERSION(0, 0), false},
    };
    for (const Case& kCase : akCases) {
        // The first case uses the state SetUp left. Later ones close the frame and release the
        // renderer before the layer is reset, then restart the renderer library so that Make
        // begins from a clean start with other capabilities.
        if (m_spRenderer) {
            EndFrame();
            m_spRenderer = nullptr;
            d3d9::ResetLayer();
            NiDX9RendererShutdown();
            NiDX9RendererInit();
        }
        Make(kCase.m_uiBlendMatrices, kCase.m_uiVertexShaderVersion);
        // Two bones equal the limit of two blend matrices in the last case, which still expects
        // software skinning. The choice therefore does not come from comparing this partition's
        // bones with the limit.
        NiRefPtr<NiTriShape> spShape = SkinnedSquare({2});
        m_spRenderer->RenderShape(spShape);
        NiSkinPartition::Partition* pkPart =
            spShape->GetSkinInstance()->GetSkinPartition()->GetPartitions();
        NiGeometryData* pkData = spShape->GetModelData();
        // Buffers end up in one of two places: on the partition when the device skins, or on the
        // geometry data when the CPU does. Either way there is one draw.
        EXPECT_EQ(pkPart->m_pkBuffData != nullptr, kCase.m_bHardware) << kCase.m_pcName;
        EXPECT_EQ(pkData->GetRendererData() != nullptr, !kCase.m_bHardware) << kCase.m_pcName;
        EXPECT_EQ(Draws().size(), 1u) << kCase.m_pcName;
    }
}

TEST_F(NiDX9RendererDrawTest, ABatchDrawsEveryGeometryWithTheFirstOnesShader) {
    Make();
    NiRefPtr<CountingShader> spFirst = new CountingShader;
    NiRefPtr<CountingShader> spSecond = new CountingShader;
    ASSERT_TRUE(spFirst->Initialize(m_spRenderer));
    ASSERT_TRUE(spSecond->Initialize(m_spRenderer));
    NiRefPtr<NiTriShape> spA = Square();
    NiRefPtr<NiTriShape> spB = Square();
    spA->SetShader(spFirst);
    spB->SetShader(spSecond);

    m_spRenderer->BeginBatch(m_spState, nullptr);
    m_spRenderer->BatchRenderShape(spA);
    m_spRenderer->BatchRenderShape(spB);
    // Adding to a batch draws nothing; the draws happen in EndBatch.
    EXPECT_TRUE(Draws().empty());
    m_spRenderer->EndBatch();
    EXPECT_EQ(Draws().size(), 2u);
    // The pipeline is prepared once for the batch, while transformations are set up per geometry
    // in the order added. The second shape's own shader is not called at all.
    EXPECT_EQ(spFirst->m_iPreProcess, 1);
    EXPECT_EQ(spFirst->m_kTransformed, (std::vector<NiGeometry*>{spA, spB}));
    EXPECT_EQ(spSecond->m_iPreProcess, 0);

    // The batch is empty again: a second EndBatch draws nothing.
    m_pkControl->ClearDraws();
    m_spRenderer->EndBatch();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(NiDX9RendererDrawTest, AnEmptyBatchLetsItsShaderGo) {
    Make();
    NiRefPtr<CountingShader> spShader = new CountingShader;
    ASSERT_TRUE(spShader->Initialize(m_spRenderer));
    // A geometry without vertices decides the shader but adds nothing to draw.
    NiRefPtr<NiTriShape> spEmpty = new NiTriShape(new NiTriShapeData);
    spEmpty->SetShader(spShader);
    // Taken after SetShader, so the difference comes from the batch alone. If it is 2 here, it
    // must read 3 while the batch is open and 2 after EndBatch, even though nothing was drawn.
    const std::uint32_t uiRefs = spShader->GetRefCount();
    m_spRenderer->BeginBatch(m_spState, nullptr);
    m_spRenderer->BatchRenderShape(spEmpty);
    EXPECT_EQ(spShader->GetRefCount(), uiRefs + 1);
    m_spRenderer->EndBatch();
    EXPECT_EQ(spShader->GetRefCount(), uiRefs);
    EXPECT_EQ(spShader->m_iPreProcess, 0);
    EXPECT_TRUE(Draws().empty());

    // The next batch decides its shader anew.
    NiRefPtr<NiTriShape> spShape = Square();
    m_spRenderer->BeginBatch(m_spState, nullptr);
    // This shape has no shader set. Had the earlier one stayed with the renderer, its counter
    // would rise above zero here.
    m_spRenderer->BatchRenderShape(spShape);
    m_spRenderer->EndBatch();
    EXPECT_EQ(spShader->m_iPreProcess, 0);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(NiDX9RendererDrawTest, PrecachedStaticDataKeepsOnlyWhatItsKeepFlagsProtect) {
    Make();
    struct Case {
        std::uint8_t m_ucKeep;
        bool m_bPositions;
        bool m_bNormals;
        bool m_bTextures;
        bool m_bTriangles;
    };
    // The keep flags are a bit mask with bits for the separate arrays: 0x0A sets two bits, 0x02
    // and 0x08, and two arrays survive, the normals and the texture coordinates.
    const Case akCases[] = {
        {0x00, false, false, false, false},
        {0x01, true, false, false, false},
        {0x0A, false, true, true, false},
        {0x10, false, false, false, true},
    };
    for (const Case& kCase : akCases) {
        NiRefPtr<NiTriShape> spShape = Square();
        auto* pkData = static_cast<NiTriShapeData*>(spShape->GetModelData());
        pkData->SetConsistency(NiGeometryData::STATIC);
        pkData->SetKeepFlags(kCase.m_ucKeep);
        ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spShape, 0, 0));
        // Queued, not packed: the arrays are all there until the next frame begins.
        EXPECT_NE(pkData->GetVertices(), nullptr);
        EndFrame();
        BeginFrame();
        // Widened to int because a uint8_t would be printed as a character in the failure text.
        const int iKeep = kCase.m_ucKeep;
        EXPECT_EQ(pkData->GetVertices() != nullptr, kCase.m_bPositions) << iKeep;
        EXPECT_EQ(pkData->GetNormals() != nullptr, kCase.m_bNormals) << iKeep;
        EXPECT_EQ(pkData->GetTextures() != nullptr, kCase.m_bTextures) << iKeep;
        // The number of sets falls to zero together with the array, whereas the triangle count
        // checked below stays at 2 after the list is gone, as the later draw still needs it.
        EXPECT_EQ(pkData->GetTextureSets(), kCase.m_bTextures ? 1u : 0u) << iKeep;
        EXPECT_EQ(pkData->GetTriList() != nullptr, kCase.m_bTriangles) << iKeep;
        EXPECT_EQ(pkData->GetTriangleCount(), 2u) << iKeep;
        EXPECT_EQ(pkData->GetDirtyFlags(), 0u) << iKeep;

        // Packed ahead, it still draws.
        m_pkControl->ClearDraws();
        // With flags 0x00 none of the arrays checked above is left, so this draw has to come from
        // the packed buffers.
        m_spRenderer->RenderShape(spShape);
        ASSERT_EQ(Draws().size(), 1u) << iKeep;
        EXPECT_EQ(Draws()[0].PrimitiveCount, 2u) << iKeep;
    }
}

TEST_F(NiDX9RendererDrawTest, OnlyTriangleGeometryIsPrecached) {
    Make();
    NiRefPtr<NiLines> spLines = new NiLines;
    NiRefPtr<NiParticles> spParticles = new NiParticles;
    EXPECT_FALSE(m_spRenderer->PrecacheGeometry(spLines, 0, 0));
    EXPECT_FALSE(m_spRenderer->PrecacheGeometry(spParticles, 0, 0));
    EXPECT_FALSE(m_spRenderer->PrecacheGeometry(nullptr, 0, 0));

    // Skinned on the CPU: made VOLATILE, and nothing is queued.
    NiRefPtr<NiTriShape> spShape = Square();
    spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spShape, 0, 0));
    NiRefPtr<NiTriShape> spSoft = Square();
    spSoft->SetSkinInstance(new NiSkinInstance);
    // Returns true although nothing is queued, so the result says that the geometry is accepted,
    // not that a pack is pending.
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spSoft, 0, 0));
    EXPECT_EQ(spSoft->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
}

TEST_F(NiDX9RendererDrawTest, DataPurgedBeforeTheFrameLeavesNoPendingRecord) {
    Make();
    NiRefPtr<NiTriShape> spShape = Square();
    spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    NiRefPtr<NiTriShape> spKept = Square();
    spKept->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spShape, 0, 0));
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spKept, 0, 0));
    // The renderer data exists as soon as the shape is queued, before any packing, so there is a
    // record that could be left behind.
    ASSERT_NE(spShape->GetModelData()->GetRendererData(), nullptr);
    // The data dies with its geometry; its record must go with it.
    spShape = nullptr;
    // Cleared just before the frame change, so the count covers the locks made by packing the
    // queue.
    d3d9::Calls().Clear();
    EndFrame();
    BeginFrame();
    // Only the other data is packed: one vertex buffer locked.
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 1u);
    // The positions are dropped once packed, which shows that the one lock belonged to the shape
    // that was kept.
    EXPECT_EQ(spKept->GetModelData()->GetVertices(), nullptr);
}

TEST_F(NiDX9RendererDrawTest, ASkinInstanceThatDiesTakesItsQueuedPacksAlong) {
    Make();
    NiRefPtr<NiTriShape> spShape = SkinnedSquare({2});
    spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spShape, 0, 0));
    // The partition lives on (a clone could share it); the instance goes.
    NiRefPtr<NiSkinPartition> spPartition = spShape->GetSkinInstance()->GetSkinPartition();
    ASSERT_NE(spPartition->GetPartitions()[0].m_pkBuffData, nullptr);
    // The shape held the last reference to the instance, so this destroys it. The partition and
    // its buffer data stay alive through spPartition, so the queued packs have to be removed by
    // the instance's end and not by the partition's.
    spShape->SetSkinInstance(nullptr);
    d3d9::Calls().Clear();
    EndFrame();
    BeginFrame();
    EXPECT_EQ(d3d9::Calls().Count("IDirect3DVertexBuffer9::Lock"), 0u);
}
